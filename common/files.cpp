#include "common/files.h"

#include "common/text.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace fs = std::filesystem;

namespace common {

#ifdef _WIN32

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

fs::path NativePath(std::string_view path) { return fs::path(Widen(path)); }

#else

fs::path NativePath(std::string_view path) {
  std::string text(path);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  fs::path result;
  std::size_t pos = 0;
  if (!text.empty() && text.front() == '/') {
    result = "/";
    pos = 1;
  }
  bool parent_exists = true;
  while (pos <= text.size()) {
    std::size_t slash = text.find('/', pos);
    if (slash == std::string::npos) slash = text.size();
    std::string part = text.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty()) continue;  // doubled separators name the same folder
    if (part == "." || part == ".." || !parent_exists) {
      result /= part;
      continue;
    }
    std::error_code ec;
    fs::path exact = result.empty() ? fs::path(part) : result / part;
    if (fs::exists(fs::symlink_status(exact, ec))) {
      result = exact;
      continue;
    }
    // No exact match: look for one that differs only in case, as Windows would.
    bool found = false;
    fs::path folder = result.empty() ? fs::path(".") : result;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (EqualsIgnoreCase(name, part)) {
        result = result.empty() ? fs::path(name) : result / name;
        found = true;
        break;
      }
    }
    if (!found) {
      result = exact;
      parent_exists = false;
    }
  }
  return result;
}

#endif

std::string PrefsPathFor(std::string_view sim_root) {
  std::string path(sim_root);
  path += "\\Tessary\\Vantor\\Prefs.cfg";
  return path;
}

std::string DisplayNativePath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string DisplayPath(std::string_view path) { return DisplayNativePath(NativePath(path)); }

bool FileExists(std::string_view path) {
  const fs::path native = NativePath(path);
  std::error_code ec;
  if (fs::is_directory(native, ec)) return false;
  std::ifstream in(native);
  return in.is_open();
}

std::optional<std::string> ReadWholeFile(std::string_view path) {
  const fs::path native = NativePath(path);
  std::error_code ec;
  if (fs::is_directory(native, ec)) return std::nullopt;
  std::ifstream in(native, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return content;
}

#ifdef _WIN32

bool ReplaceFileAtomically(std::string_view path, std::string_view content) {
  const fs::path target = NativePath(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return false;
  }
  fs::path temp = target;
  temp += L".tmp-" + std::to_wstring(GetCurrentProcessId());
  HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < content.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
    DWORD written = 0;
    ok = WriteFile(h, content.data() + done, chunk, &written, nullptr) && written == chunk;
    done += written;
  }
  ok = ok && FlushFileBuffers(h);
  CloseHandle(h);
  if (ok) ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}

#else

bool ReplaceFileAtomically(std::string_view path, std::string_view content) {
  const fs::path target = NativePath(path);
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    // Like the Windows read-only attribute: a file nobody may write is left
    // alone, even by a user (root) whom permissions do not stop.
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    mode = st.st_mode & 07777;
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

#endif

}  // namespace common
