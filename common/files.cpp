#include "common/files.h"

#include "common/text.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

std::string PrefsPathFor(std::string_view simRoot) {
  std::string path(simRoot);
  path += "\\Tessary\\Vantor\\Prefs.cfg";
  return path;
}

std::string DisplayNativePath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string DisplayPath(std::string_view path) { return DisplayNativePath(NativePath(path)); }
namespace {

std::optional<std::string> ReadNative(const fs::path& native);

#ifdef _WIN32
using StagingHandle = HANDLE;
#else
using StagingHandle = int;
#endif

// The write locks that FileWriteLock objects of this process hold and no
// write has used yet, by the file they are for.
std::map<fs::path, StagingHandle>& HeldLocks() {
  static std::map<fs::path, StagingHandle> held;
  return held;
}

// The held lock on TARGET, which the caller now owns (and closes).
std::optional<StagingHandle> BorrowHeldLock(const fs::path& target) {
  const auto it = HeldLocks().find(target);
  if (it == HeldLocks().end()) return std::nullopt;
  const StagingHandle handle = it->second;
  HeldLocks().erase(it);
  return handle;
}

}  // namespace

bool IsSpecialFile(std::string_view path) {
  std::error_code ec;
  const fs::file_status st = fs::status(NativePath(path), ec);
  if (ec) return false;
  switch (st.type()) {
    case fs::file_type::regular:
    case fs::file_type::directory:
    case fs::file_type::not_found:
    case fs::file_type::none:
      return false;
    default:
      return true;
  }
}

std::optional<std::string> ReadWholeFile(std::string_view path) { return ReadNative(NativePath(path)); }

fs::path WriteTarget(const fs::path& native) {
  fs::path p = native;
  // As many links as the system itself follows; a longer chain is a loop, and
  // the write to the link left then fails.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) return p;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p;
}

fs::path StagingPath(const fs::path& target) {
  fs::path name = ".";
  name += target.filename();
  name += ".fleet-new";
  return target.parent_path() / name;
}

bool ReplaceFileAtomically(std::string_view path, std::string_view content) {
  return EditFileAtomically(path, [content](const std::optional<std::string>&) { return std::string(content); });
}

#ifdef _WIN32

namespace {

// The file at NATIVE opened for reading, sharing it as the C run-time's "r"
// mode does; INVALID_HANDLE_VALUE for a folder or a file that cannot be read.
HANDLE OpenForReading(const fs::path& native) {
  std::error_code ec;
  if (fs::is_directory(native, ec)) return INVALID_HANDLE_VALUE;
  return CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool FileExists(std::string_view path) {
  const HANDLE file = OpenForReading(NativePath(path));
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

namespace {

// One allocation of the file's size and one read for the whole file.
std::optional<std::string> ReadNative(const fs::path& native) {
  const HANDLE file = OpenForReading(native);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> content;
  LARGE_INTEGER size{};
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart < 0x7fffffff) {
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD total = 0;
    bool ok = true;
    while (ok && total < bytes.size()) {
      DWORD n = 0;
      ok = ReadFile(file, bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &n, nullptr) && n > 0;
      total += n;
    }
    // A file that shrank while it was read gives what was there.
    if (total > 0 || bytes.empty()) {
      bytes.resize(total);
      content = std::move(bytes);
    }
  }
  CloseHandle(file);
  return content;
}

// A file we may replace: absent, or neither read-only nor a folder.
bool Replaceable(const fs::path& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

}  // namespace

namespace {

// The lock is the system's own: the staging file opened with no sharing but
// deletion, so a second writer cannot open it until the first has closed it,
// and the system closes it when a process ends in any way. Emptied.
HANDLE OpenStagingHandle(const fs::path& target) {
  const fs::path staging = StagingPath(target);
  for (int waited = 0;; waited += 10) {
    HANDLE h = CreateFileW(staging.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      if (SetFilePointer(h, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER && SetEndOfFile(h)) return h;
      DeleteFileW(staging.c_str());
      CloseHandle(h);
      return INVALID_HANDLE_VALUE;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION || waited >= 60000) return INVALID_HANDLE_VALUE;
    Sleep(10);
  }
}

}  // namespace

FileWriteLock::FileWriteLock(std::string_view path) : target_(WriteTarget(NativePath(path))) {
  if (HeldLocks().count(target_) != 0) return;  // held already by an outer lock of this process
  const HANDLE h = OpenStagingHandle(target_);
  if (h == INVALID_HANDLE_VALUE) return;
  HeldLocks()[target_] = h;
  held_ = true;
}

FileWriteLock::~FileWriteLock() {
  if (!held_) return;
  // Still there when no write has used it: the staging file goes, unused.
  if (const auto h = BorrowHeldLock(target_)) {
    DeleteFileW(StagingPath(target_).c_str());
    CloseHandle(*h);
  }
}

bool EditFileAtomically(std::string_view path, const FileEdit& edit) {
  const fs::path target = WriteTarget(NativePath(path));
  if (!Replaceable(target)) return false;
  const fs::path staging = StagingPath(target);
  const std::optional<HANDLE> held = BorrowHeldLock(target);
  const HANDLE h = held ? *held : OpenStagingHandle(target);
  if (h == INVALID_HANDLE_VALUE) return false;
  // Under the lock: the file as the previous writer left it.
  bool ok = Replaceable(target);
  std::optional<std::string> current;
  if (ok && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
    current = ReadNative(target);
    ok = current.has_value();
  }
  std::optional<std::string> content;
  if (ok) content = edit(current);
  bool renamed = false;
  if (ok && content) {
    std::size_t done = 0;
    while (ok && done < content->size()) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content->size() - done, 1u << 20));
      DWORD written = 0;
      ok = WriteFile(h, content->data() + done, chunk, &written, nullptr) && written == chunk;
      done += written;
    }
    ok = ok && FlushFileBuffers(h);
    // Our handle allows deletion, so the staging file can be renamed while we
    // hold it: no other writer can slip in between.
    renamed = ok && MoveFileExW(staging.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    ok = renamed;
  }
  if (!renamed) DeleteFileW(staging.c_str());  // deleted when our handle closes
  CloseHandle(h);  // at once: readers cannot open the file while we hold it
  return ok;
}

#else

namespace {

std::optional<std::string> ReadNative(const fs::path& native) {
  // Non-blocking, so that a FIFO is refused instead of waited on.
  const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // Read straight into a string of the file's size (grown only if the file
  // grows meanwhile): the whole file is held once.
  std::string content(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t total = 0;
  for (;;) {
    // Past the expected size, a small buffer finds the end (or what a
    // growing file added) without doubling the string.
    char more[4096];
    const bool full = total == content.size();
    const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, content.data() + total, content.size() - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (full) content.append(more, static_cast<std::size_t>(n));
    total += static_cast<std::size_t>(n);
  }
  ::close(fd);
  content.resize(total);
  return content;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Like the Windows read-only attribute: a file nobody may write is left
// alone, even by a user (root) whom permissions do not stop.
bool Writable(const struct stat& st) { return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// Absent, or a regular file we may replace.
bool Replaceable(const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return Writable(st);
  return errno == ENOENT;
}

void SyncFolder(const fs::path& folder) {
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

bool FileExists(std::string_view path) {
  const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

int OpenStagingFile(const fs::path& target) {
  const fs::path staging = StagingPath(target);
  for (;;) {
    const int fd = ::open(staging.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat held {}, named {};
    if (locked != 0 || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return -1;
    }
    // The lock counts only while the locked file still bears the staging
    // name: the writer we waited for has usually renamed it to its place.
    if (::lstat(staging.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
      if (::ftruncate(fd, 0) == 0) return fd;
      ::unlink(staging.c_str());
      ::close(fd);
      return -1;
    }
    ::close(fd);
  }
}

FileWriteLock::FileWriteLock(std::string_view path) : target_(WriteTarget(NativePath(path))) {
  if (HeldLocks().count(target_) != 0) return;  // held already by an outer lock of this process
  const int fd = OpenStagingFile(target_);
  if (fd < 0) return;
  HeldLocks()[target_] = fd;
  held_ = true;
}

FileWriteLock::~FileWriteLock() {
  if (!held_) return;
  // Still there when no write has used it: the staging file goes, unused.
  if (const auto fd = BorrowHeldLock(target_)) {
    ::unlink(StagingPath(target_).c_str());
    ::close(*fd);
  }
}

bool EditFileAtomically(std::string_view path, const FileEdit& edit) {
  const fs::path target = WriteTarget(NativePath(path));
  const std::optional<int> held = BorrowHeldLock(target);
  if (!Replaceable(target)) {  // refused before any staging file is made
    if (held) {
      ::unlink(StagingPath(target).c_str());
      ::close(*held);
    }
    return false;
  }
  const int fd = held ? *held : OpenStagingFile(target);
  if (fd < 0) return false;
  const fs::path staging = StagingPath(target);

  // Under the lock: the file as the previous writer left it.
  mode_t mode = 0644;
  std::optional<std::string> current;
  struct stat st {};
  bool ok;
  if (::stat(target.c_str(), &st) == 0) {
    ok = Writable(st);
    mode = st.st_mode & 07777;
    if (ok) current = ReadNative(target);
    ok = ok && current.has_value();
  } else {
    ok = errno == ENOENT;
  }
  std::optional<std::string> content;
  if (ok) content = edit(current);
  bool renamed = false;
  if (ok && content) {
    ok = WriteAll(fd, *content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0 &&
         ::rename(staging.c_str(), target.c_str()) == 0;
    renamed = ok;
    if (renamed) SyncFolder(target.parent_path());  // makes the rename itself durable
  }
  if (!renamed) ::unlink(staging.c_str());
  ::close(fd);  // releases the lock
  return ok;
}

#endif

}  // namespace common
