// What was in the way of a failed write: the system's error codes sorted into
// the causes a user can act on, and the sentence that names each.
#include "common/files.h"

#include "common/files_internal.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace common {

std::string_view WriteFailureSentence(WriteFailureCause cause) {
  switch (cause) {
    case WriteFailureCause::NoSpace: return "There is no space left on the disk.";
    case WriteFailureCause::ReadOnly: return "The file or the disk is read-only.";
    case WriteFailureCause::InUse: return "The file is in use by another program.";
    case WriteFailureCause::AccessDenied: return "Access to the file or its folder is denied.";
    case WriteFailureCause::Unknown: break;
  }
  return {};
}

namespace {

WriteFailureCause CauseOfErrno(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return WriteFailureCause::NoSpace;
    case EROFS: return WriteFailureCause::ReadOnly;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
      return WriteFailureCause::InUse;
    case EACCES:
    case EPERM: return WriteFailureCause::AccessDenied;
    default: return WriteFailureCause::Unknown;
  }
}

// Less room than this on a disk counts as none: a write of ours goes in
// blocks of up to 64 KiB, so a disk that stopped one has less left.
constexpr unsigned long long kNoRoom = 64 * 1024;

#ifdef _WIN32

WriteFailureCause CauseOfSystemError(unsigned long error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return WriteFailureCause::NoSpace;
    case ERROR_WRITE_PROTECT: return WriteFailureCause::ReadOnly;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return WriteFailureCause::InUse;
    case ERROR_ACCESS_DENIED: return WriteFailureCause::AccessDenied;
    default: return WriteFailureCause::Unknown;
  }
}

bool NoRoomOnDiskOf(const NativeString& target) {
  const NativeString folder = FolderOf(target);
  ULARGE_INTEGER available{};
  return GetDiskFreeSpaceExW(folder.empty() ? nullptr : folder.c_str(), &available, nullptr, nullptr) &&
         available.QuadPart < kNoRoom;
}

#else

WriteFailureCause CauseOfSystemError(unsigned long error) { return CauseOfErrno(static_cast<int>(error)); }

bool NoRoomOnDiskOf(const NativeString& target) {
  const NativeString folder = FolderOf(target);
  struct statvfs fs {};
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &fs) != 0) return false;
  // The blocks kept for the superuser are the superuser's room too.
  const unsigned long long blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
  return blocks * fs.f_frsize < kNoRoom;
}

#endif

}  // namespace

namespace internal {

unsigned long LastSystemError() {
#ifdef _WIN32
  return GetLastError();
#else
  return static_cast<unsigned long>(errno);
#endif
}

WriteFailureCause RefusedWriteCause(const NativeString& target) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool readOnlyFile = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                            (attributes & FILE_ATTRIBUTE_READONLY) != 0;
#else
  struct stat st {};
  const bool readOnlyFile = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
#endif
  return readOnlyFile ? WriteFailureCause::ReadOnly : WriteFailureCause::Unknown;
}

WriteFailureCause WriteFailureCauseOf(unsigned long error, const NativeString& target) {
  const WriteFailureCause cause = CauseOfSystemError(error);
  if (cause == WriteFailureCause::Unknown && NoRoomOnDiskOf(target)) return WriteFailureCause::NoSpace;
  return cause;
}

}  // namespace internal

WriteFailureCause WriteFailureCauseOfErrno(int error, std::string_view path) {
  const WriteFailureCause cause = CauseOfErrno(error);
  if (cause == WriteFailureCause::Unknown && NoRoomOnDiskOf(NativePath(path))) return WriteFailureCause::NoSpace;
  return cause;
}

}  // namespace common
