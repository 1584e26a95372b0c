#include "gaugepatcher/signature.h"

#include "common/files.h"
#include "gaugepatcher/md5.h"

#include <array>
#include <cstdio>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gaugepatcher {
namespace {

std::FILE* OpenForBinaryRead(std::string_view path) {
  const auto native = common::NativePath(path);
#ifdef _WIN32
  return _wfopen(native.c_str(), L"rb");
#else
  // Non-blocking, so that a FIFO is refused instead of waited on. A folder
  // opens on this system but not on Windows: only a regular file counts.
  const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  std::FILE* file = nullptr;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
#endif
}

}  // namespace

bool FileExists(std::string_view path) { return common::FileExists(path); }

std::optional<std::string> FileDigestText(std::string_view path) {
  std::FILE* file = OpenForBinaryRead(path);
  if (file == nullptr) return std::nullopt;
  // Our own buffer is the only one: no second copy through the stream's.
  std::setvbuf(file, nullptr, _IONBF, 0);
  std::array<unsigned char, kSignatureBlockSize> buffer;
  Md5 md5;
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
    if (n == 0) break;
    md5.Update(buffer.data(), n);
  }
  std::fclose(file);
  return DigestText(md5.Finish());
}

int CheckSignature(std::string_view path, std::string_view expected) {
  const std::optional<std::string> digest = FileDigestText(path);
  if (!digest) return kSignatureUnreadable;
  return *digest == expected ? kSignatureMatch : kSignatureDiffers;
}

}  // namespace gaugepatcher
