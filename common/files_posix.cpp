// The file functions on Linux and other POSIX systems: byte paths matched
// without regard to case as Windows would, open-file-description locks, and
// renames that make the new file durable.
#include "common/files.h"

#include "common/files_internal.h"
#include "common/text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace common {

using namespace internal;

namespace {

// PATH followed by the name PART.
std::string Joined(const std::string& path, std::string_view part) {
  std::string joined = path;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined.append(part);
  return joined;
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The name in FOLDER that equals PART without regard to ASCII case.
std::optional<std::string> NameIgnoringCase(const std::string& folder, std::string_view part) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(dir)) {
    if (EqualsIgnoreCase(entry->d_name, part)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

NativeString NativePath(std::string_view path) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '\\', '/');
  std::string result;
  std::size_t pos = 0;
  if (!text.empty() && text.front() == '/') {
    result.push_back('/');  // not result = "/": GCC 12 at -O3 warns of an overlap that cannot happen (-Wrestrict)
    pos = 1;
  }
  bool parentExists = true;
  while (pos <= text.size()) {
    std::size_t slash = text.find('/', pos);
    if (slash == std::string::npos) slash = text.size();
    const std::string_view part = std::string_view(text).substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty()) continue;  // doubled separators name the same folder
    const std::string exact = Joined(result, part);
    if (part == "." || part == ".." || !parentExists || EntryExists(exact)) {
      result = exact;
      continue;
    }
    // No exact match: look for one that differs only in case, as Windows would.
    if (const std::optional<std::string> name = NameIgnoringCase(result, part)) {
      result = Joined(result, *name);
    } else {
      result = exact;
      parentExists = false;
    }
  }
  return result;
}

std::string DisplayNativePath(const NativeString& path) { return path; }

NativeString FolderOf(const NativeString& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  std::size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? std::string("/") : path.substr(0, end);
}

bool IsFolder(const NativeString& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathEntryExists(std::string_view path) { return EntryExists(NativePath(path)); }

bool IsReadOnlyFile(std::string_view path) {
  struct stat st {};
  return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

void SyncFolder(const NativeString& folder) {
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

bool IsSpecialFile(std::string_view path) {
  struct stat st {};
  if (::stat(NativePath(path).c_str(), &st) != 0) return false;
  return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

NativeString WriteTarget(const NativeString& native) {
  NativeString p = native;
  // As many links as the system itself follows; a longer chain is a loop, and
  // the write to the link left then fails.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256), '\0');
    for (;;) {
      const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
      if (n < 0) return p;
      if (static_cast<std::size_t>(n) < link.size()) {
        link.resize(static_cast<std::size_t>(n));
        break;
      }
      link.resize(link.size() * 2);  // the link changed meanwhile
    }
    if (link.empty()) return p;
    const std::size_t slash = p.rfind('/');
    p = link.front() == '/' || slash == std::string::npos ? link : p.substr(0, slash + 1) + link;
  }
  return p;
}

namespace {

// Opens NATIVE for reading when it is a regular file (without waiting on a
// FIFO); -1 otherwise. ST receives its status.
int OpenRegularFile(const NativeString& native, struct stat& st) {
  const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A file's bytes, in a buffer that is not cleared before they are read into
// it.
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view View() const { return {data.get(), size}; }
};

// The open file FD, SIZE bytes long when it was opened, read whole: one
// allocation of that size, and a small buffer past it that finds the end (or
// what a growing file added). Nothing on a read error.
std::optional<FileBytes> ReadOpenFile(int fd, std::size_t size) {
  FileBytes bytes{std::make_unique_for_overwrite<char[]>(size == 0 ? 1 : size), 0};
  std::size_t capacity = size;
  for (;;) {
    char more[4096];
    const bool full = bytes.size == capacity;
    const ssize_t n =
        full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data.get() + bytes.size, capacity - bytes.size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    if (full) {
      capacity = capacity * 2 + sizeof more;
      auto grown = std::make_unique_for_overwrite<char[]>(capacity);
      std::copy(bytes.data.get(), bytes.data.get() + bytes.size, grown.get());
      std::copy(more, more + n, grown.get() + bytes.size);
      bytes.data = std::move(grown);
    }
    bytes.size += static_cast<std::size_t>(n);
  }
}

// The regular file NATIVE read whole; nothing when it cannot be opened or
// read, or is not a regular file.
std::optional<FileBytes> ReadRegularFile(const NativeString& native) {
  struct stat st {};
  const int fd = OpenRegularFile(native, st);
  if (fd < 0) return std::nullopt;
  std::optional<FileBytes> bytes = ReadOpenFile(fd, static_cast<std::size_t>(st.st_size));
  ::close(fd);
  return bytes;
}

}  // namespace

std::optional<std::string> internal::ReadNative(const NativeString& native) {
  const std::optional<FileBytes> bytes = ReadRegularFile(native);
  if (!bytes) return std::nullopt;
  return std::string(bytes->View());
}

void ReadWholeFileInto(std::string_view path, const std::function<void(std::optional<std::string_view>)>& read) {
  const std::optional<FileBytes> bytes = ReadRegularFile(NativePath(path));
  read(bytes ? std::optional<std::string_view>(bytes->View()) : std::nullopt);
}

bool internal::WriteAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(file, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void internal::CloseFile(int file) { ::close(file); }

namespace {

// Like the Windows read-only attribute: a file nobody may write is left
// alone, even by a user (root) whom permissions do not stop.
bool Writable(const struct stat& st) {
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Absent, or a regular file we may replace.
bool Replaceable(const NativeString& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return Writable(st);
  return errno == ENOENT;
}

}  // namespace

bool FileExists(std::string_view path) {
  struct stat st {};
  const int fd = OpenRegularFile(NativePath(path), st);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

namespace internal {

// The lock is an open-file-description lock on byte 0 of the lock file: the
// lock that Wine takes for a Windows program's lock of the same byte, so the
// Linux and the Windows programs exclude each other. A lock counts only while
// the locked file still bears the lock file's name (the previous holder
// removes it before it releases the lock).
int TakeLock(const NativeString& target, std::string& why) {
  const NativeString lockPath = LockPath(target);
  for (int oddThings = 0;;) {
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat held {};
    if (fd < 0 || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      // A symbolic link, a FIFO... at our name is no lock of ours: removed,
      // never followed.
      if ((fd >= 0 || error == ELOOP) && ++oddThings < 100 && ::unlink(lockPath.c_str()) == 0) continue;
      why = (error == EISDIR ? "a folder stands at the lock file's name " : "cannot open the lock file ") + lockPath +
            ": " + std::strerror(error);
      return -1;
    }
    struct flock first {};
    first.l_type = F_WRLCK;
    first.l_whence = SEEK_SET;
    first.l_start = 0;
    first.l_len = 1;
    int locked;
    while ((locked = ::fcntl(fd, F_OFD_SETLKW, &first)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
      why = "cannot lock " + lockPath + ": " + std::strerror(errno);
      ::close(fd);
      return -1;
    }
    struct stat named {};
    if (::lstat(lockPath.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) return fd;
    ::close(fd);  // the holder we waited for has removed it: the lock is taken anew
  }
}

void ReleaseLock(const NativeString& target, int lock) {
  ::unlink(LockPath(target).c_str());
  ::close(lock);
}

bool MakeStagingFile(const NativeString& staging, bool create, int& file, std::string& why) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (create) {
      file = ::open(staging.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
      if (file >= 0) return true;
      if (errno != EEXIST) {
        why = "cannot create the staging file " + staging + ": " + std::strerror(errno);
        return false;
      }
    }
    // Something stands at the name: removed, never followed nor written.
    if (::unlink(staging.c_str()) != 0 && errno != ENOENT) {
      why = (errno == EISDIR ? "a folder stands at the staging name "
                             : "cannot remove what stands at the staging name ") +
            staging + ": " + std::strerror(errno);
      return false;
    }
    if (!create) return true;
  }
  why = "the staging name " + staging + " is taken again and again";
  return false;
}

void DiscardStagingFile(const NativeString& staging, int file) {
  ::unlink(staging.c_str());  // ours while we hold the lock
  ::close(file);
}

}  // namespace internal

namespace {

// The regular file TARGET read whole, with its status in ST; nothing, with
// WHY, when it cannot be read whole (it changed while it was read).
std::optional<FileBytes> ReadWholeForEdit(const NativeString& target, struct stat& st, std::string& why) {
  const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::string("the file could not be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::optional<FileBytes> bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    bytes = ReadOpenFile(fd, static_cast<std::size_t>(st.st_size));
    struct stat after {};
    if (!bytes) {
      why = std::string("the file could not be read: ") + std::strerror(errno);
    } else if (::fstat(fd, &after) != 0 || after.st_size != st.st_size ||
               bytes->size != static_cast<std::size_t>(st.st_size)) {
      why = "the file changed while it was read";
      bytes.reset();
    }
  } else {
    why = "the file is not a regular file";
  }
  ::close(fd);
  return bytes;
}

}  // namespace

bool EditFileAtomically(std::string_view path, const FileEdit& edit) {
  ClearWriteFailure();
  const NativeString target = WriteTarget(NativePath(path));
  if (!Replaceable(target)) {  // refused before any staging file is made
    if (const auto held = BorrowHeldLock(target)) ReleaseLock(target, *held);
    return WriteFails("the file is read-only or not a regular file", RefusedWriteCause(target));
  }
  StagingFile staging(target);
  if (!staging.Ok()) return WriteFails(staging.Failure(), staging.Cause());

  // Under the lock: the file as the previous writer left it, read straight
  // into a buffer that the edit reads from (the unchanged parts of the file
  // go from there to the staging file). A file that is there but cannot be
  // read whole is not replaced.
  mode_t mode = 0644;
  std::optional<FileBytes> current;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (!Writable(st)) return WriteFails("the file is read-only or not a regular file", RefusedWriteCause(target));
    std::string why;
    current = ReadWholeForEdit(target, st, why);
    if (!current) return WriteFails(why);
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return WriteFails(std::string("the file could not be examined: ") + std::strerror(errno));
  }
  StagingSink sink(staging.Handle());
  if (!edit(current ? std::optional<std::string_view>(current->View()) : std::nullopt, sink)) return false;
  // A full disk can show itself at the write, or only at the fsync.
  if (!sink.Finish() || ::fchmod(staging.Handle(), mode) != 0 || ::fsync(staging.Handle()) != 0) {
    const int error = errno;
    return WriteFails(std::string("the new content could not be written: ") + std::strerror(error),
                      WriteFailureCauseOf(error, target));
  }
  if (::rename(staging.Path().c_str(), target.c_str()) != 0) {
    const int error = errno;
    return WriteFails(std::string("the new file could not take its place: ") + std::strerror(error),
                      WriteFailureCauseOf(error, target));
  }
  staging.Placed();
  SyncFolder(FolderOf(target));  // makes the rename itself durable
  return true;
}

}  // namespace common
