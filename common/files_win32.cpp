// The file functions on Windows: wide paths, the system's share modes and
// byte-range locks, renames through an open handle.
#include "common/files.h"

#include "common/files_internal.h"
#include "common/places.h"
#include "common/text.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace common {

using namespace internal;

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

NativeString NativePath(std::string_view path) { return Widen(path); }

std::string DisplayNativePath(const NativeString& path) { return CollapseDots(Narrow(path)); }

namespace {
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
}  // namespace

NativeString FolderOf(const NativeString& path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  if (end == 0) return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : NativeString();
  // "C:\name" and "\name": the root keeps its separator.
  const bool root = end == 1 || (end == 3 && path[1] == L':');
  return path.substr(0, root ? end : end - 1);
}

bool IsFolder(const NativeString& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PathEntryExists(std::string_view path) {
  return GetFileAttributesW(NativePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsReadOnlyFile(std::string_view path) {
  const DWORD attributes = GetFileAttributesW(NativePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

namespace {

// The existing file NATIVE opened for reading, sharing it as the C run-time's
// "r" mode does, and its deletion, so that a write of ours can put a new file
// in its place meanwhile; INVALID_HANDLE_VALUE when it cannot be opened.
HANDLE OpenExistingForReading(const NativeString& native) {
  return CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The same, INVALID_HANDLE_VALUE for a folder too.
HANDLE OpenForReading(const NativeString& native) {
  return IsFolder(native) ? INVALID_HANDLE_VALUE : OpenExistingForReading(native);
}

}  // namespace

namespace internal {

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), chunk, &written, nullptr);
    if (ok && written == chunk) {
      bytes.remove_prefix(written);
      continue;
    }
    // A disk file takes fewer bytes than given only when it has no room for
    // more, and the call need not say so (Wine fails with no error code).
    if (ok || GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_DISK_FULL);
    return false;
    bytes.remove_prefix(written);
  }
  return true;
}

void CloseFile(HANDLE file) { CloseHandle(file); }

}  // namespace internal

// Something that is not a file on disk nor a folder: a device ("CON", "NUL"...)
// or a pipe.
bool IsSpecialFile(std::string_view path) {
  const NativeString native = NativePath(path);
  if (IsFolder(native)) return false;
  const HANDLE h = CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  return type != FILE_TYPE_DISK;
}

// Programs built for Windows have never followed symbolic links: the file
// written is the one named, with its name as the folder holds it (asked of
// the folder's entry, which a link does not change), so that the hidden files
// beside it are named as the Linux build names them.
NativeString WriteTarget(const NativeString& native) {
  const std::size_t nameStart = native.find_last_of(L"\\/:") + 1;  // 0 when there is no folder part
  if (nameStart >= native.size() || native.find_first_of(L"*?", nameStart) != NativeString::npos) return native;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(native.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return native;
  FindClose(search);
  const std::wstring_view name = found.cFileName;
  // Only a name that differs in letter case: never one the system shortened.
  if (name.size() != native.size() - nameStart ||
      CompareStringOrdinal(name.data(), static_cast<int>(name.size()), native.data() + nameStart,
                           static_cast<int>(name.size()), TRUE) != CSTR_EQUAL) {
    return native;
  }
  return native.substr(0, nameStart) + NativeString(name);
}

bool FileExists(std::string_view path) {
  const HANDLE file = OpenForReading(NativePath(path));
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

namespace {

// The size of the open FILE; nothing for what is not a file on disk, or one
// too large to be read whole.
std::optional<std::size_t> DiskFileSize(HANDLE file) {
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart >= 0x7fffffff) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(size.QuadPart);
}

// Reads the open FILE into DATA, up to SIZE bytes, in as many reads as it
// takes; how many bytes were read before the end or an error.
std::size_t ReadUpTo(HANDLE file, char* data, std::size_t size) {
  DWORD total = 0;
  bool ok = true;
  while (ok && total < size) {
    DWORD n = 0;
    ok = ReadFile(file, data + total, static_cast<DWORD>(size - total), &n, nullptr) && n > 0;
    total += n;
  }
  return total;
}

// The whole of the open FILE: one allocation of the file's size and one
// read. Nothing for what is not a file on disk.
std::optional<std::string> ReadHandle(HANDLE file) {
  const std::optional<std::size_t> size = DiskFileSize(file);
  if (!size) return std::nullopt;
  std::string bytes(*size, '\0');
  const std::size_t total = ReadUpTo(file, bytes.data(), bytes.size());
  // A file that shrank while it was read gives what was there.
  if (total == 0 && total != bytes.size()) return std::nullopt;
  bytes.resize(total);
  return bytes;
}

}  // namespace

std::optional<std::string> internal::ReadNative(const NativeString& native) {
  const HANDLE file = OpenForReading(native);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> content = ReadHandle(file);
  CloseHandle(file);
  return content;
}

void ReadWholeFileInto(std::string_view path, const std::function<void(std::optional<std::string_view>)>& read) {
  const std::optional<std::string> content = ReadNative(NativePath(path));
  read(content ? std::optional<std::string_view>(*content) : std::nullopt);
}

namespace {

// A file we may replace, by its attributes: absent, or neither read-only nor
// a folder.
bool Replaceable(DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// The system's text for ERROR.
std::string ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = n > 0 && text != nullptr ? Narrow(std::wstring_view(text, n)) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  return out;
}

// The file's index on its volume (what GetFileInformationByHandle gives as
// nFileIndexHigh/Low), asked of the file system alone: the full record also
// looks up the volume's serial number, which costs Wine more than the rest of
// a write together.
std::optional<LONGLONG> FileIndex(HANDLE h) {
  IO_STATUS_BLOCK status{};
  LARGE_INTEGER index{};
  if (NtQueryInformationFile(h, &status, &index, sizeof index, FileInternalInformation) != 0) return std::nullopt;
  return index.QuadPart;
}

// True when the name NATIVE denotes the open file H. Both were opened by the
// same path, so they lie on one volume and the index tells them apart.
bool NameDenotes(const NativeString& native, HANDLE h) {
  const std::optional<LONGLONG> held = FileIndex(h);
  if (!held) return false;
  const HANDLE other = CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (other == INVALID_HANDLE_VALUE) return false;
  const bool same = FileIndex(other) == held;
  CloseHandle(other);
  return same;
}

// Gives the open file H the name TARGET, replacing the file there.
bool RenameHandle(HANDLE h, const NativeString& target) {
  const std::size_t nameBytes = target.size() * sizeof(wchar_t);
  std::vector<char> info(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(info.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  std::copy(target.begin(), target.end(), rename->FileName);
  return SetFileInformationByHandle(h, FileRenameInfo, rename, static_cast<DWORD>(info.size())) != 0;
}

// Removes the open file H when its last handle closes.
void DeleteOnClose(HANDLE h) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
}

// Gives the open staging file H (named STAGING) the name TARGET, replacing
// the file there: through the handle we hold, or by name where the file
// system cannot rename an open handle.
// A file that another program (a reader) holds open cannot be replaced
// until it is closed: the rename is tried again for a while.
bool RenameStaging(HANDLE h, const NativeString& staging, const NativeString& target) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (RenameHandle(h, target)) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || GetTickCount64() - start >= 10000) break;
    Sleep(2);
  }
  return MoveFileExW(staging.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// What a Windows holder writes into the lock file before it lets it go.
constexpr std::string_view kReleasedMark = "let go by its last holder\r\n";
// The time of last write that marks an empty lock file as let go where the
// disk had no room for the mark's bytes: one second after 1970 began, which
// no lock file in use bears (a lock file written at that time by someone
// else only costs a look at its name).
constexpr ULONGLONG kReleasedTicks = 116444736000000000ull + 10000000ull;  // 100 ns ticks since 1601
constexpr FILETIME kReleasedTime{.dwLowDateTime = static_cast<DWORD>(kReleasedTicks),
                                 .dwHighDateTime = static_cast<DWORD>(kReleasedTicks >> 32)};

// True when the empty lock file H bears kReleasedTime.
bool MarkedByTime(HANDLE h) {
  FILE_BASIC_INFO info{};
  return GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info) &&
         info.LastWriteTime.LowPart == kReleasedTime.dwLowDateTime &&
         static_cast<DWORD>(info.LastWriteTime.HighPart) == kReleasedTime.dwHighDateTime;
}

enum class LockFile { Current, Gone, Foreign };

// Whether the lock file H, just locked, is still the lock of LOCKPATH. A
// holder of the Windows build marks it before it renames it away, one of the
// Linux build removes it: an empty file with a name is still the lock, asked
// of the open handle alone, unless it bears the time that marks it let go
// (see ReleaseLock). Only such a file, or one with content, needs its name looked
// up: marked and moved away (Gone), marked but still there because its holder
// was killed in between (emptied, then Current), or someone else's (Foreign).
LockFile LockFileState(HANDLE h, const NativeString& lockPath) {
  FILE_STANDARD_INFO info{};
  if (!GetFileInformationByHandleEx(h, FileStandardInfo, &info, sizeof info)) {
    return NameDenotes(lockPath, h) ? LockFile::Current : LockFile::Gone;
  }
  if (info.NumberOfLinks == 0) return LockFile::Gone;
  if (info.NumberOfLinks > 1) return LockFile::Foreign;
  if (info.EndOfFile.QuadPart == 0) {
    return !MarkedByTime(h) || NameDenotes(lockPath, h) ? LockFile::Current : LockFile::Gone;
  }
  if (!NameDenotes(lockPath, h)) return LockFile::Gone;
  if (info.EndOfFile.QuadPart != static_cast<LONGLONG>(kReleasedMark.size())) return LockFile::Foreign;
  std::string bytes(kReleasedMark.size(), '\0');
  OVERLAPPED at{};
  DWORD n = 0;
  if (!ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, &at) || bytes != kReleasedMark) {
    return LockFile::Foreign;
  }
  SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  return SetEndOfFile(h) ? LockFile::Current : LockFile::Foreign;
}

// A new empty file of ours at a numbered name beside the staging file
// STAGING ("STAGING.<process>.<n>", the first free one), created exclusively,
// so never through a link, sharing SHARE; INVALID_HANDLE_VALUE, with the
// system's error, when none can be made.
HANDLE CreateNumberedFile(const NativeString& staging, DWORD share) {
  for (unsigned n = 0; n < 1000; ++n) {
    const NativeString name = staging + L'.' + std::to_wstring(GetCurrentProcessId()) + L'.' + std::to_wstring(n);
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, share, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

// Removes whatever stands at NAME without following it: a new empty file of
// ours takes its place by a rename, which replaces a symbolic link itself
// (under Wine a deletion by name deletes the file a link points to), and
// goes when it is closed. STAGING names the numbered file.
bool RemoveByReplacing(const NativeString& staging, const NativeString& name) {
  const HANDLE h = CreateNumberedFile(staging, FILE_SHARE_DELETE);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = RenameHandle(h, name);
  DeleteOnClose(h);
  CloseHandle(h);
  return ok;
}

// The path of the open file or folder H on its volume ("\folder\name"), as
// the system names it: for a file opened through a symbolic link, the file
// the link points to.
std::optional<std::wstring> OpenedPath(HANDLE h) {
  std::vector<char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
  if (!GetFileInformationByHandleEx(h, FileNameInfo, info, static_cast<DWORD>(buffer.size()))) return std::nullopt;
  return std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t));
}

// True when the open file H is the one that stands at PATH in its folder, and
// not the file that a symbolic link standing there points to.
bool StandsAt(HANDLE h, const NativeString& path) {
  NativeString folderPath = FolderOf(path);
  if (folderPath.empty()) folderPath = L".";
  const HANDLE folder = CreateFileW(folderPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  std::optional<std::wstring> expected = OpenedPath(folder);
  CloseHandle(folder);
  const std::optional<std::wstring> opened = OpenedPath(h);
  if (!expected || !opened) return false;
  if (expected->empty() || !IsSeparator(expected->back())) *expected += L'\\';
  *expected += path.substr(path.find_last_of(L"\\/:") + 1);
  return CompareStringOrdinal(expected->data(), static_cast<int>(expected->size()), opened->data(),
                              static_cast<int>(opened->size()), TRUE) == CSTR_EQUAL;
}

// True when a pipe or a device stands at PATH.
bool StandsSpecial(const NativeString& path) {
  const HANDLE probe = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  const bool special = GetFileType(probe) != FILE_TYPE_DISK;
  CloseHandle(probe);
  return special;
}

// What TakeLock does when something that is not a lock file of ours stands at
// the lock name.
enum class Replaced { Held, Retry, Refused };

// Puts a new lock file of ours, locked before it bears the name, in the
// place of what stands at LOCK_PATH (a symbolic link, a FIFO, a file we may
// not open) by a rename, never following it. A lock file that another Windows
// program of ours holds is open there, and Wine and Windows refuse to replace
// an open file: we try again for a moment (a file being removed), then say
// what to do.
Replaced ReplaceLockFile(const NativeString& lockPath, const NativeString& staging, bool mayOpen, HANDLE& lock,
                         std::string& why) {
  const HANDLE h =
      CreateNumberedFile(staging, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);  // shared as a lock file
  DWORD error = GetLastError();
  if (h != INVALID_HANDLE_VALUE) {
    OVERLAPPED first{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first) &&
        RenameHandle(h, lockPath)) {
      lock = h;
      return Replaced::Held;
    }
    error = GetLastError();
    DeleteOnClose(h);
    CloseHandle(h);
  }
  if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) return Replaced::Retry;
  why = "the lock file " + Narrow(lockPath) + " cannot be used" +
        (mayOpen ? ": something other than a lock file stands there; remove it"
                 : " (left by another user, or read-only): remove it or ask its owner") +
        " (" + ErrorText(error) + ")";
  return Replaced::Refused;
}

}  // namespace

namespace internal {

// Steps 1 to 4 of the handshake (files_internal.h), the Windows way: the
// system finds a lock file in another letter case itself; an existing one is
// used only when the file opened stands at the lock name itself (not the file
// a link there points to), LockFileState tells whether the file locked is
// still the lock, and whatever else stands there is replaced
// (ReplaceLockFile).
TakenLock TakeLock(const HiddenNames& names, std::string& why) {
  const NativeString& lockPath = names.lock;
  const ULONGLONG start = GetTickCount64();
  int vanished = 0;  // times the name was there to create but not to open
  for (;;) {
    HANDLE h = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool fresh = h != INVALID_HANDLE_VALUE;
    if (!fresh) {
      DWORD error = GetLastError();
      const bool exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
      if (exists) {
        h = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        // Opened through whatever stands there: a link leads elsewhere, a FIFO is no file.
        if (h != INVALID_HANDLE_VALUE && (GetFileType(h) != FILE_TYPE_DISK || !StandsAt(h, lockPath))) {
          CloseHandle(h);
          h = INVALID_HANDLE_VALUE;
        }
      }
      if (h == INVALID_HANDLE_VALUE) {
        const DWORD attributes = GetFileAttributesW(lockPath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          why = "a folder stands at the lock file's name " + Narrow(lockPath);
          return {};
        }
        // There to create, not there to open: removed meanwhile by its
        // holder, or a symbolic link that leads nowhere.
        if (error == ERROR_FILE_NOT_FOUND && ++vanished < 3) continue;
        const bool mayOpen = error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION;
        // Nothing there and none may be made (a protected folder): said at once.
        if (!exists || (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && mayOpen)) {
          why = "cannot open the lock file " + Narrow(lockPath) + ": " + ErrorText(error);
          return {};
        }
        switch (ReplaceLockFile(lockPath, names.staging, mayOpen, h, why)) {
          case Replaced::Held: return {h, true};
          case Replaced::Retry:
            if (GetTickCount64() - start < 1000) {
              Sleep(2);
              continue;
            }
            why = StandsSpecial(lockPath)
                      ? "something other than a lock file stands at the lock file's name " + Narrow(lockPath) +
                            ": remove it"
                      : "the lock file " + Narrow(lockPath) +
                            " cannot be used (left by another user, or read-only): remove it or ask its owner";
            return {};
          case Replaced::Refused: return {};
        }
      }
    }
    OVERLAPPED first{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &first)) {
      why = "cannot lock " + Narrow(lockPath) + ": " + ErrorText(GetLastError());
      CloseHandle(h);
      return {};
    }
    switch (LockFileState(h, lockPath)) {
      case LockFile::Current:
        if (!fresh) {
          // A read-only leftover (which only an administrator could open) could
          // not be removed at the end: the attribute goes now.
          FILE_BASIC_INFO basic{};
          if (GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) &&
              (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
            basic.FileAttributes = (basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL;
            SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
          }
        }
        return {h, !fresh};
      case LockFile::Gone:
        CloseHandle(h);  // the holder we waited for has removed it: the lock is taken anew
        continue;
      case LockFile::Foreign:
        // A file with someone else's content, or another name of a file elsewhere: never renamed nor removed.
        why = "something other than a lock file stands at the lock file's name " + Narrow(lockPath);
        CloseHandle(h);
        return {};
    }
  }
}

// Step 5 of the handshake, the Windows way: the lock file leaves its name at
// once, renamed onto the (now free) staging name, and goes when its last
// handle closes: under Wine a deletion waits for the last handle of every
// process, while a Linux writer that waited for the lock must see the name
// gone before the lock is released. The staging name is removed before it
// is used, so the next write takes away what is left.
// Before it leaves, it is marked as let go (see LockFileState); a lock file
// that cannot be marked stays where it is, empty, and serves the next writer.
// On a full disk the mark's bytes find no room (under Wine not even a
// longer length does): the file, still empty (under Wine even a truncation
// to its length needs room), is then marked by its time of last write, which
// needs none.
void ReleaseLock(const HiddenNames& names, HANDLE lock) {
  DWORD written = 0;
  if ((WriteFile(lock, kReleasedMark.data(), static_cast<DWORD>(kReleasedMark.size()), &written, nullptr) &&
       written == kReleasedMark.size()) ||
      ((written == 0 || (SetFilePointer(lock, 0, nullptr, FILE_BEGIN) == 0 && SetEndOfFile(lock))) &&
       SetFileTime(lock, nullptr, nullptr, &kReleasedTime))) {
    RenameHandle(lock, names.staging);
    DeleteOnClose(lock);
  } else {
    SetFilePointer(lock, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(lock);
  }
  CloseHandle(lock);
}

bool MakeStagingFile(const NativeString& staging, bool leftovers, bool create, HANDLE& file, std::string& why) {
  if (leftovers) {
    // Numbered files that earlier writes left (killed before they renamed
    // them): collected first, as removing them makes numbered files too.
    std::vector<NativeString> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((staging + L".*").c_str(), &found);
    const std::wstring stagingName = staging.substr(staging.find_last_of(L"\\/:") + 1);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        if (IsNumberedTemporary(found.cFileName, stagingName)) {
          names.push_back(staging.substr(0, staging.size() - stagingName.size()) + found.cFileName);
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    for (const NativeString& name : names) RemoveByReplacing(staging, name);
  }
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD error = ERROR_FILE_EXISTS;
    if (create) {
      // Sharing only deletion, for a rename by name where the handle cannot rename.
      file = CreateFileW(staging.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) return true;
      error = GetLastError();
    } else if (GetFileAttributesW(staging.c_str()) == INVALID_FILE_ATTRIBUTES) {
      error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND) return true;
    }
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED &&
        error != ERROR_SHARING_VIOLATION && error != ERROR_INVALID_PARAMETER) {
      why = "cannot create the staging file " + Narrow(staging) + ": " + ErrorText(error);
      return false;
    }
    // Something stands at the name. Deleting it by name could follow a
    // symbolic link to the file it points to (Wine does), so a new empty file
    // of ours takes its place by a rename, which replaces the link itself.
    const DWORD attributes = GetFileAttributesW(staging.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      why = "a folder stands at the staging name " + Narrow(staging);
      return false;
    }
    const HANDLE h = CreateNumberedFile(staging, FILE_SHARE_DELETE);
    if (h == INVALID_HANDLE_VALUE) {
      why = "cannot create the staging file " + Narrow(staging) + ": " + ErrorText(GetLastError());
      return false;
    }
    if (RenameHandle(h, staging)) {
      if (create) {
        file = h;
      } else {
        DeleteOnClose(h);
        CloseHandle(h);
      }
      return true;
    }
    error = GetLastError();
    DeleteOnClose(h);
    CloseHandle(h);
    const HANDLE probe = CreateFileW(staging.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool special = probe != INVALID_HANDLE_VALUE && GetFileType(probe) != FILE_TYPE_DISK;
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    if (special) {
      why = "a pipe or a device stands at the staging name " + Narrow(staging) + ": " + ErrorText(error);
      return false;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      SetFileAttributesW(staging.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);  // a read-only leftover
    } else if (GetTickCount64() - start >= 10000) {
      // A file being deleted keeps its name until its last handle is closed.
      why = "cannot replace what stands at the staging name " + Narrow(staging) + ": " + ErrorText(error);
      return false;
    } else {
      Sleep(2);
    }
  }
}

void DiscardStagingFile(const NativeString&, HANDLE file) {
  DeleteOnClose(file);
  CloseHandle(file);
}

bool MayReplace(const NativeString& target) { return Replaceable(GetFileAttributesW(target.c_str())); }

CurrentFile ReadCurrentFile(const NativeString& target) {
  CurrentFile current;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (!Replaceable(attributes)) {
    current.state = CurrentFile::State::Refused;
    return current;
  }
  if (attributes == INVALID_FILE_ATTRIBUTES) return current;
  const HANDLE file = OpenExistingForReading(target);  // not a folder: the attributes said so
  if (file == INVALID_HANDLE_VALUE) {
    current.state = CurrentFile::State::Unreadable;
    current.why = "the file could not be read: " + ErrorText(GetLastError());
    return current;
  }
  const std::optional<std::size_t> size = DiskFileSize(file);
  if (size) {
    current.bytes.data = std::make_unique_for_overwrite<char[]>(*size == 0 ? 1 : *size);
    current.bytes.size = ReadUpTo(file, current.bytes.data.get(), *size);
  }
  CloseHandle(file);
  if (!size || current.bytes.size != *size) {
    current.state = CurrentFile::State::Unreadable;
    current.why = "the file could not be read whole";
    return current;
  }
  current.state = CurrentFile::State::Read;
  return current;
}

bool FlushStagingFile(HANDLE file, const CurrentFile&) { return FlushFileBuffers(file) != 0; }

// Our handle allows deletion, so the staging file can be renamed while we
// hold it.
bool PlaceStagingFile(HANDLE file, const NativeString& staging, const NativeString& target) {
  return RenameStaging(file, staging, target);
}

void SyncPlacement(const NativeString&) {}

std::string SystemErrorText(unsigned long error) { return ErrorText(static_cast<DWORD>(error)); }

}  // namespace internal

}  // namespace common
