// The file functions on Linux and other POSIX systems: byte paths matched
// without regard to case as Windows would, open-file-description locks, and
// renames that make the new file durable.
#include "common/files.h"

#include "common/files_internal.h"
#include "common/places.h"
#include "common/text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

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

std::string DisplayNativePath(const NativeString& path) { return CollapseDots(path, '/'); }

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

}  // namespace

namespace internal {

// Absent, or a regular file we may replace.
bool MayReplace(const NativeString& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return Writable(st);
  return errno == ENOENT;
}

}  // namespace internal

bool FileExists(std::string_view path) {
  struct stat st {};
  const int fd = OpenRegularFile(NativePath(path), st);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

namespace {

// The name part of PATH and its folder ("" for a bare name).
std::string_view NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}
std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Takes the lock of byte 0 of the open file FD, waiting while another holds it.
bool LockFirstByte(int fd, int command = F_OFD_SETLKW) {
  struct flock first {};
  first.l_type = F_WRLCK;
  first.l_whence = SEEK_SET;
  first.l_start = 0;
  first.l_len = 1;
  int locked;
  while ((locked = ::fcntl(fd, command, &first)) != 0 && errno == EINTR) {
  }
  return locked == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether some process holds a lock on the file numbered INODE, as the system
// lists the locks (Wine's locks for Windows programs included); nothing when
// the list cannot be read. Only the number is compared: some file systems
// show another device number there than stat does, and a file of another
// device with the same number only makes us wait longer.
std::optional<bool> InodeLocked(ino_t inode) {
  const std::optional<std::string> list = ReadNative("/proc/locks");
  if (!list) return std::nullopt;
  // "1: OFDLCK ADVISORY WRITE -1 08:01:1234 0 0"; a request still waiting
  // has "->" after the number and holds nothing.
  const std::string wanted = ":" + std::to_string(inode) + " ";
  std::size_t start = 0;
  while (start < list->size()) {
    std::size_t end = list->find('\n', start);
    if (end == std::string::npos) end = list->size();
    const std::string_view line = std::string_view(*list).substr(start, end - start);
    start = end + 1;
    if (line.find("->") != std::string_view::npos) continue;
    // The inode is the third part of the sixth field, before the range.
    std::size_t field = 0, pos = 0;
    for (; field < 5 && pos != std::string_view::npos; ++field) {
      pos = line.find_first_not_of(' ', line.find(' ', pos));
    }
    if (pos == std::string_view::npos) continue;
    const std::size_t devEnd = line.rfind(':', line.find(' ', pos));
    if (devEnd != std::string_view::npos && devEnd > pos && line.substr(devEnd, wanted.size()) == wanted) return true;
  }
  return false;
}

enum class Replaced { Held, Retry, Refused };

// Puts a new lock file of ours, locked before it bears the name, in the place
// of what stands at LOCK_PATH and is not a lock file we can use (a symbolic
// link, a FIFO, a hard link, a file left by another user or read-only),
// without following it. What stood there may still be a lock file that a
// writer holds (another user's, or one that became ours meanwhile): the two
// trade names in one step, so nobody can take a lock on either under the lock
// name while we look, and only when no one holds a lock on the old file any
// more (we wait for that) do we count our lock as held, if our file still
// bears the name. A holder of the old file has then finished its write, and a
// writer that locks the old file later finds it no longer bears the lock name
// and lets it go. The old file is then removed under its temporary name.
// Held: FD is the lock. Retry: the name changed meanwhile. Refused: WHY says
// what stands there and what to do.
Replaced ReplaceLockFile(const std::string& lockPath, const std::string& staging, const struct stat& seen, int& fd,
                         std::string& why) {
  const bool foreignFile = S_ISREG(seen.st_mode) && seen.st_nlink == 1;
  const std::string refusal = "the lock file " + lockPath + " cannot be used" +
                              (foreignFile ? " (left by another user, or read-only): remove it or ask its owner"
                                           : ": something other than a lock file stands there; remove it");
  // A file we cannot open can only be watched through the list of locks.
  if (foreignFile && !InodeLocked(seen.st_ino).has_value()) {
    why = refusal;
    return Replaced::Refused;
  }
  std::string temp;
  for (int n = 0; fd < 0; ++n) {
    temp = staging + "." + std::to_string(::getpid()) + "." + std::to_string(n);
    fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && (errno != EEXIST || n >= 1000)) {
      why = refusal + " (" + std::strerror(errno) + ")";
      return Replaced::Refused;
    }
  }
  auto fails = [&](Replaced result) {
    ::unlink(temp.c_str());
    ::close(fd);
    fd = -1;
    return result;
  };
  if (!LockFirstByte(fd, F_OFD_SETLK)) return fails(Replaced::Retry);
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, lockPath.c_str(), RENAME_EXCHANGE) != 0) {
    const int error = errno;
    if (error == ENOENT) return fails(Replaced::Retry);
    // Without an exchange (a file system that has none), what no writer of
    // ours can hold (a link, a FIFO) is removed by its name.
    if ((error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) && !S_ISREG(seen.st_mode) &&
        ::unlink(lockPath.c_str()) == 0) {
      return fails(Replaced::Retry);
    }
    why = refusal + " (" + std::strerror(error) + ")";
    return fails(Replaced::Refused);
  }
  // TEMP now names what stood at the lock name at the moment of the exchange.
  struct stat old {};
  if (::lstat(temp.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    const int oldFd = ::open(temp.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (oldFd >= 0) {
      LockFirstByte(oldFd);  // waits for its holder, if any
      ::close(oldFd);
    } else {
      while (InodeLocked(old.st_ino).value_or(false)) ::usleep(2000);
    }
  }
  ::unlink(temp.c_str());
  struct stat mine {
  }, named{};
  if (::fstat(fd, &mine) == 0 && ::lstat(lockPath.c_str(), &named) == 0 && SameFile(mine, named)) {
    return Replaced::Held;
  }
  ::close(fd);
  fd = -1;
  return Replaced::Retry;
}

}  // namespace

namespace internal {

// Steps 1 to 4 of the handshake (files_internal.h), the Linux way: the lock
// is an open-file-description lock, the file's name as the folder holds it
// comes from NativePath, and one look at the folder finds a lock file in
// another letter case and tells whether leftovers of earlier writes stand
// beside the file.
TakenLock TakeLock(const HiddenNames& names, std::string& why) {
  const std::string folder = FolderPart(names.lock);
  int replacements = 0;
  for (;;) {
    if (replacements == 1000) {
      why = "the lock file " + names.lock + " is replaced again and again";
      return {};
    }
    NativeString lockPath = names.lock;
    bool mayCreate = true;
    bool otherNames = false;  // something that earlier writes leave stands beside the file
    if (!EntryExists(names.lock)) {
      // One look at the folder: a lock file in another letter case, and
      // leftovers for the staging file's maker to remove.
      if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
        const std::string_view lockName = NameOf(names.lock), stagingName = NameOf(names.staging);
        while (const dirent* entry = ::readdir(dir)) {
          const std::string_view name = entry->d_name;
          if (mayCreate && EqualsIgnoreCase(name, lockName)) {
            lockPath = folder + entry->d_name;
            mayCreate = false;
          } else if ((EqualsIgnoreCase(name, stagingName) && name != stagingName) ||
                     IsNumberedTemporary(name, stagingName)) {
            otherNames = true;
          }
        }
        ::closedir(dir);
      }
    }
    const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = mayCreate ? ::open(lockPath.c_str(), flags | O_CREAT | O_EXCL, 0600) : -1;
    const bool fresh = fd >= 0;
    // Only an existing name may vanish (removed meanwhile by its holder): a
    // creation that finds no folder fails.
    const bool existing = !fresh && (errno == EEXIST || !mayCreate);
    if (existing) fd = ::open(lockPath.c_str(), flags);
    if (fd < 0 && existing && errno == ENOENT) continue;
    const int error = errno;
    struct stat held {};
    const bool opened = fd >= 0;
    if (!opened || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_nlink != 1) {
      if (opened) ::close(fd);
      fd = -1;
      if (opened && S_ISREG(held.st_mode) && held.st_nlink == 0) continue;  // removed meanwhile by its holder
      struct stat seen {};
      // A symbolic link, a FIFO, a hard link or a file we may not open at our
      // name is no lock of ours (but may become one): replaced, never followed.
      if ((opened || error == ELOOP || error == EACCES || error == EPERM || error == ENXIO) &&
          ::lstat(lockPath.c_str(), &seen) == 0 && !S_ISDIR(seen.st_mode)) {
        switch (ReplaceLockFile(lockPath, names.staging, seen, fd, why)) {
          case Replaced::Held: return {fd, true};
          case Replaced::Retry: ++replacements; continue;
          case Replaced::Refused: return {};
        }
      }
      if (opened) continue;  // what we opened has left the name meanwhile
      why = (error == EISDIR ? "a folder stands at the lock file's name " : "cannot open the lock file ") + lockPath +
            ": " + std::strerror(error);
      return {};
    }
    if (!LockFirstByte(fd)) {
      why = "cannot lock " + lockPath + ": " + std::strerror(errno);
      ::close(fd);
      return {};
    }
    struct stat named {};
    if (::lstat(lockPath.c_str(), &named) == 0 && SameFile(named, held)) {
      return {fd, replacements > 0 || !fresh || otherNames};
    }
    ::close(fd);  // the holder we waited for has removed it: the lock is taken anew
  }
}

// Step 5 of the handshake, the Linux way: removes the name of the lock file
// LOCK (the exact name, or the one in another letter case that TakeLock
// used), when it still denotes it.
void ReleaseLock(const HiddenNames& names, int lock) {
  struct stat mine {
  }, named{};
  if (::fstat(lock, &mine) == 0) {
    if (::lstat(names.lock.c_str(), &named) == 0 && SameFile(mine, named)) {
      ::unlink(names.lock.c_str());
    } else if (const auto other = NameIgnoringCase(FolderOf(names.lock), NameOf(names.lock))) {
      const std::string path = FolderPart(names.lock) + *other;
      if (::lstat(path.c_str(), &named) == 0 && SameFile(mine, named)) ::unlink(path.c_str());
    }
  }
  ::close(lock);
}

bool MakeStagingFile(const NativeString& staging, bool leftovers, bool create, int& file, std::string& why) {
  if (leftovers) {
    // Names that only earlier writes of the file make, removed by name (never
    // followed): numbered temporary files, the staging name in another case.
    const std::string folder = FolderPart(staging);
    const std::string_view stagingName = NameOf(staging);
    if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if ((EqualsIgnoreCase(name, stagingName) && name != stagingName) || IsNumberedTemporary(name, stagingName)) {
          ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
      }
      ::closedir(dir);
    }
  }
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

namespace internal {

CurrentFile ReadCurrentFile(const NativeString& target) {
  CurrentFile current;
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      current.state = CurrentFile::State::Unreadable;
      current.why = std::string("the file could not be examined: ") + std::strerror(errno);
    }
    return current;
  }
  if (!Writable(st)) {
    current.state = CurrentFile::State::Refused;
    return current;
  }
  std::optional<FileBytes> bytes = ReadWholeForEdit(target, st, current.why);
  if (!bytes) {
    current.state = CurrentFile::State::Unreadable;
    return current;
  }
  current.state = CurrentFile::State::Read;
  current.bytes = std::move(*bytes);
  current.permissions = st.st_mode & 07777;
  return current;
}

bool FlushStagingFile(int file, const CurrentFile& current) {
  return ::fchmod(file, static_cast<mode_t>(current.permissions)) == 0 && ::fsync(file) == 0;
}

bool PlaceStagingFile(int, const NativeString& staging, const NativeString& target) {
  return ::rename(staging.c_str(), target.c_str()) == 0;
}

void SyncPlacement(const NativeString& target) { SyncFolder(FolderOf(target)); }

std::string SystemErrorText(unsigned long error) { return std::strerror(static_cast<int>(error)); }

}  // namespace internal

}  // namespace common
