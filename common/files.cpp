#include "common/files.h"

#include "common/text.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#endif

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

NativeString NativePath(std::string_view path) { return Widen(path); }

std::string DisplayNativePath(const NativeString& path) { return Narrow(path); }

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

#else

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
    result = "/";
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

#endif

std::string PrefsPathFor(std::string_view simRoot) {
  std::string path(simRoot);
  path += "\\Tessary\\Vantor\\Prefs.cfg";
  return path;
}

std::string DisplayPath(std::string_view path) { return DisplayNativePath(NativePath(path)); }

namespace {

std::optional<std::string> ReadNative(const NativeString& native);

#ifdef _WIN32
using StagingHandle = HANDLE;
constexpr std::wstring_view kSeparators = L"\\/";
const HANDLE kNoHandle = INVALID_HANDLE_VALUE;
#else
using StagingHandle = int;
constexpr std::string_view kSeparators = "/";
constexpr int kNoHandle = -1;
#endif

// Why the last write of this thread failed.
thread_local std::string lastWriteFailure;

// Records WHY as the reason of the failing write; returns false.
bool WriteFails(std::string why) {
  lastWriteFailure = std::move(why);
  return false;
}

// The lock of the writes to TARGET, taken: waits while another writer holds
// it; kNoHandle, with WHY, when it cannot be had.
StagingHandle TakeLock(const NativeString& target, std::string& why);

// Removes the lock file of TARGET, whose lock LOCK this process holds, and
// releases the lock.
void ReleaseLock(const NativeString& target, StagingHandle lock);

// Under the lock: removes whatever stands at STAGING without following it
// and, when CREATE, creates a new empty file there exclusively (FILE); false,
// with WHY, when the name cannot be made free or the file not created.
bool MakeStagingFile(const NativeString& staging, bool create, StagingHandle& file, std::string& why);

// Removes the staging file FILE (named STAGING) that did not reach its place,
// and closes it.
void DiscardStagingFile(const NativeString& staging, StagingHandle file);

// The write locks that FileWriteLock objects of this process hold and no
// write has used yet, by the file they are for.
std::map<NativeString, StagingHandle>& HeldLocks() {
  static std::map<NativeString, StagingHandle> held;
  return held;
}

// The held lock on TARGET, which the caller now owns (and closes).
std::optional<StagingHandle> BorrowHeldLock(const NativeString& target) {
  const auto it = HeldLocks().find(target);
  if (it == HeldLocks().end()) return std::nullopt;
  const StagingHandle handle = it->second;
  HeldLocks().erase(it);
  return handle;
}

// Collects the pieces of a new content and writes them to the staging file
// in large blocks; a piece at least as large as the block goes straight
// through. Remembers the first failure.
class StagingSink final : public FileSink {
 public:
  explicit StagingSink(StagingHandle handle) : handle_(handle) {}

  void Append(std::string_view bytes) override {
    if (!ok_) return;
    if (used_ + bytes.size() <= kBlock) {
      std::copy(bytes.begin(), bytes.end(), block_.get() + used_);
      used_ += bytes.size();
      return;
    }
    Flush();
    if (bytes.size() >= kBlock) {
      ok_ = ok_ && WriteAll(bytes);
    } else {
      std::copy(bytes.begin(), bytes.end(), block_.get());
      used_ = bytes.size();
    }
  }

  // True when every byte was written.
  bool Finish() {
    Flush();
    return ok_;
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;

  void Flush() {
    if (used_ > 0) ok_ = ok_ && WriteAll(std::string_view(block_.get(), used_));
    used_ = 0;
  }

  bool WriteAll(std::string_view bytes) const;

  StagingHandle handle_;
  std::unique_ptr<char[]> block_ = std::make_unique_for_overwrite<char[]>(kBlock);
  std::size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace

std::optional<std::string> ReadWholeFile(std::string_view path) { return ReadNative(NativePath(path)); }

namespace {

// The hidden name beside TARGET: "." TARGET's name SUFFIX.
NativeString HiddenSibling(const NativeString& target, std::string_view suffix) {
  const std::size_t slash = target.find_last_of(kSeparators);
  const std::size_t nameStart = slash == NativeString::npos ? 0 : slash + 1;
  NativeString sibling = target.substr(0, nameStart);
  sibling += '.';
  sibling.append(target, nameStart);
  for (const char c : suffix) sibling += static_cast<NativeString::value_type>(c);
  return sibling;
}

}  // namespace

NativeString StagingPath(const NativeString& target) { return HiddenSibling(target, ".fleet-new"); }

NativeString LockPath(const NativeString& target) { return HiddenSibling(target, ".fleet-lock"); }

std::string LastWriteFailure() { return lastWriteFailure; }

StagingFile::StagingFile(const NativeString& target, bool create)
    : target_(target), path_(StagingPath(target)), lock_(kNoHandle), file_(kNoHandle) {
  const std::optional<StagingHandle> held = BorrowHeldLock(target);
  lock_ = held ? *held : TakeLock(target, failure_);
  if (lock_ == kNoHandle) return;
  ok_ = MakeStagingFile(path_, create, file_, failure_);
}

StagingFile::~StagingFile() {
  if (lock_ == kNoHandle) return;
  if (file_ != kNoHandle) DiscardStagingFile(path_, file_);
  ReleaseLock(target_, lock_);
}

void StagingFile::Placed() {
  if (file_ == kNoHandle) return;
#ifdef _WIN32
  CloseHandle(file_);
#else
  ::close(file_);
#endif
  file_ = kNoHandle;
}

FileWriteLock::FileWriteLock(std::string_view path) : target_(WriteTarget(NativePath(path))) {
  if (HeldLocks().count(target_) != 0) return;  // held already by an outer lock of this process
  std::string why;
  const StagingHandle lock = TakeLock(target_, why);
  if (lock == kNoHandle) return;
  HeldLocks()[target_] = lock;
  held_ = true;
}

FileWriteLock::~FileWriteLock() {
  if (!held_) return;
  // Still there when no write has used it.
  if (const auto lock = BorrowHeldLock(target_)) ReleaseLock(target_, *lock);
}

bool ReplaceFileAtomically(std::string_view path, std::string_view content) {
  return EditFileAtomically(path, [content](std::optional<std::string_view>, FileSink& out) {
    out.Append(content);
    return true;
  });
}

#ifdef _WIN32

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

bool StagingSink::WriteAll(std::string_view bytes) const {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written != chunk) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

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
// written is the one named.
NativeString WriteTarget(const NativeString& native) { return native; }

bool FileExists(std::string_view path) {
  const HANDLE file = OpenForReading(NativePath(path));
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

namespace {

// The whole of the open FILE: one allocation of the file's size and one
// read. Nothing for what is not a file on disk.
// With EXACT, a file whose bytes could not all be read gives nothing.
std::optional<std::string> ReadHandle(HANDLE file, bool exact = false) {
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart >= 0x7fffffff) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD total = 0;
  bool ok = true;
  while (ok && total < bytes.size()) {
    DWORD n = 0;
    ok = ReadFile(file, bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &n, nullptr) && n > 0;
    total += n;
  }
  // A file that shrank while it was read gives what was there.
  if ((total == 0 || exact) && total != bytes.size()) return std::nullopt;
  bytes.resize(total);
  return bytes;
}

std::optional<std::string> ReadNative(const NativeString& native) {
  const HANDLE file = OpenForReading(native);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> content = ReadHandle(file);
  CloseHandle(file);
  return content;
}

}  // namespace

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

// True when the name NATIVE denotes the open file H (same volume, same file).
bool NameDenotes(const NativeString& native, HANDLE h) {
  BY_HANDLE_FILE_INFORMATION held{}, named{};
  if (!GetFileInformationByHandle(h, &held)) return false;
  const HANDLE other = CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (other == INVALID_HANDLE_VALUE) return false;
  const bool same = GetFileInformationByHandle(other, &named) &&
                    named.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
                    named.nFileIndexHigh == held.nFileIndexHigh && named.nFileIndexLow == held.nFileIndexLow;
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

// The lock is a byte-range lock on byte 0 of the lock file, which Wine
// passes on to the Linux lock of the same byte: the Linux and the Windows
// programs exclude each other. A lock counts only while the locked file
// still bears the lock file's name (the previous holder removes it).
HANDLE TakeLock(const NativeString& target, std::string& why) {
  const NativeString lockPath = LockPath(target);
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    const HANDLE h = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      const DWORD attributes = GetFileAttributesW(lockPath.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        why = "a folder stands at the lock file's name " + Narrow(lockPath);
        return INVALID_HANDLE_VALUE;
      }
      if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
          (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesW(lockPath.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);  // a leftover of ours
        continue;
      }
      // A lock file that its last holder removes cannot be opened until the
      // handles on it are closed.
      if ((error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) && GetTickCount64() - start < 60000) {
        Sleep(2);
        continue;
      }
      why = "cannot open the lock file " + Narrow(lockPath) + ": " + ErrorText(error);
      return INVALID_HANDLE_VALUE;
    }
    OVERLAPPED first{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &first)) {
      why = "cannot lock " + Narrow(lockPath) + ": " + ErrorText(GetLastError());
      CloseHandle(h);
      return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info) &&
        (info.nFileSizeLow != 0 || info.nFileSizeHigh != 0 || info.nNumberOfLinks > 1)) {
      // Not a lock file of ours (a link to another file?): never renamed nor removed.
      why = "something other than a lock file stands at the lock file's name " + Narrow(lockPath);
      CloseHandle(h);
      return INVALID_HANDLE_VALUE;
    }
    if (NameDenotes(lockPath, h)) return h;
    CloseHandle(h);  // the holder we waited for has removed it: the lock is taken anew
  }
}

// The lock file leaves its name at once, renamed onto the (now free) staging
// name, and goes when its last handle closes: under Wine a deletion waits for
// the last handle of every process, while a Linux writer that waited for the
// lock must see the name gone before the lock is released. The staging name
// is removed before it is used, so the next write takes away what is left.
void ReleaseLock(const NativeString& target, HANDLE lock) {
  RenameHandle(lock, StagingPath(target));
  DeleteOnClose(lock);
  CloseHandle(lock);
}

bool MakeStagingFile(const NativeString& staging, bool create, HANDLE& file, std::string& why) {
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
    NativeString fresh = staging;
    fresh += L'.' + std::to_wstring(GetCurrentProcessId());
    const HANDLE h = CreateFileW(fresh.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      why = "cannot create the staging file " + Narrow(fresh) + ": " + ErrorText(GetLastError());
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

}  // namespace

bool EditFileAtomically(std::string_view path, const FileEdit& edit) {
  lastWriteFailure.clear();
  const NativeString target = WriteTarget(NativePath(path));
  if (!Replaceable(GetFileAttributesW(target.c_str()))) {
    if (const auto held = BorrowHeldLock(target)) ReleaseLock(target, *held);
    return WriteFails("the file is read-only or a folder");
  }
  StagingFile staging(target);
  if (!staging.Ok()) return WriteFails(staging.Failure());
  // Under the lock: the file as the previous writer left it, read whole.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (!Replaceable(attributes)) return WriteFails("the file is read-only or a folder");
  std::optional<std::string> current;
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    const HANDLE file = OpenExistingForReading(target);  // not a folder: the attributes said so
    if (file == INVALID_HANDLE_VALUE) return WriteFails("the file could not be read: " + ErrorText(GetLastError()));
    current = ReadHandle(file, true);
    CloseHandle(file);
    if (!current) return WriteFails("the file could not be read whole");
  }
  StagingSink sink(staging.Handle());
  if (!edit(current ? std::optional<std::string_view>(*current) : std::nullopt, sink)) return false;
  if (!sink.Finish() || !FlushFileBuffers(staging.Handle())) {
    return WriteFails("the new content could not be written: " + ErrorText(GetLastError()));
  }
  // Our handle allows deletion, so the staging file can be renamed while we
  // hold it.
  if (!RenameStaging(staging.Handle(), staging.Path(), target)) {
    return WriteFails("the new file could not take its place: " + ErrorText(GetLastError()));
  }
  staging.Placed();
  return true;
}

#else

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

// A buffer of bytes that is not cleared when it grows (the bytes are read
// into it at once). A large one is asked of the system in huge pages where
// it has them: a few page faults instead of one per 4 KiB.
class ReadBuffer {
 public:
  ReadBuffer() = default;
  ~ReadBuffer() { std::free(bytes_); }
  ReadBuffer(const ReadBuffer&) = delete;
  ReadBuffer& operator=(const ReadBuffer&) = delete;

  char* Data() { return bytes_; }
  std::size_t Capacity() const { return capacity_; }
  // Grows to CAPACITY bytes, keeping the first USED.
  void Grow(std::size_t capacity, std::size_t used) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    void* grown = nullptr;
    if (capacity >= kHuge) {
      const std::size_t rounded = (capacity + kHuge - 1) / kHuge * kHuge;
      if (::posix_memalign(&grown, kHuge, rounded) == 0) {
#ifdef MADV_HUGEPAGE
        ::madvise(grown, rounded, MADV_HUGEPAGE);
#endif
      } else {
        grown = nullptr;
      }
    }
    if (grown == nullptr) grown = std::malloc(capacity == 0 ? 1 : capacity);
    if (grown == nullptr) throw std::bad_alloc();
    std::copy(bytes_, bytes_ + used, static_cast<char*>(grown));
    std::free(bytes_);
    bytes_ = static_cast<char*>(grown);
    capacity_ = capacity;
  }

 private:
  char* bytes_ = nullptr;
  std::size_t capacity_ = 0;
};

// The same interface over a string, cleared as it grows.
class StringBuffer {
 public:
  char* Data() { return text_.data(); }
  std::size_t Capacity() const { return text_.size(); }
  void Grow(std::size_t capacity, std::size_t) { text_.resize(capacity); }
  std::string Take(std::size_t used) {
    text_.resize(used);
    return std::move(text_);
  }

 private:
  std::string text_;
};

// The open file FD of SIZE bytes (its size when opened), read whole into
// BUFFER (grown if the file grew meanwhile); the byte count, or nothing on a
// read error.
template <class Buffer>
std::optional<std::size_t> ReadOpenFile(int fd, std::size_t size, Buffer& buffer) {
  buffer.Grow(size, 0);
  std::size_t total = 0;
  for (;;) {
    // Past the expected size, a small buffer finds the end (or what a
    // growing file added) without a larger allocation up front.
    char more[4096];
    const bool full = total == buffer.Capacity();
    const ssize_t n =
        full ? ::read(fd, more, sizeof more) : ::read(fd, buffer.Data() + total, buffer.Capacity() - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return total;
    if (full) {
      buffer.Grow(total * 2 + sizeof more, total);
      std::copy(more, more + n, buffer.Data() + total);
    }
    total += static_cast<std::size_t>(n);
  }
}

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

// The regular file NATIVE read whole into BUFFER: the byte count, or nothing
// when it cannot be opened or read, or is not a regular file.
template <class Buffer>
std::optional<std::size_t> ReadRegularFile(const NativeString& native, Buffer& buffer) {
  struct stat st {};
  const int fd = OpenRegularFile(native, st);
  if (fd < 0) return std::nullopt;
  const std::optional<std::size_t> size = ReadOpenFile(fd, static_cast<std::size_t>(st.st_size), buffer);
  ::close(fd);
  return size;
}

std::optional<std::string> ReadNative(const NativeString& native) {
  StringBuffer buffer;
  const std::optional<std::size_t> size = ReadRegularFile(native, buffer);
  if (!size) return std::nullopt;
  return buffer.Take(*size);
}

}  // namespace

void ReadWholeFileInto(std::string_view path, const std::function<void(std::optional<std::string_view>)>& read) {
  ReadBuffer buffer;
  const std::optional<std::size_t> size = ReadRegularFile(NativePath(path), buffer);
  read(size ? std::optional<std::string_view>(std::string_view(buffer.Data(), *size)) : std::nullopt);
}

namespace {

bool StagingSink::WriteAll(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t n = ::write(handle_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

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

namespace {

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

// The regular file TARGET read whole into BUFFER, with its status in ST;
// nothing, with WHY, when it cannot be read whole.
std::optional<std::size_t> ReadWholeForEdit(const NativeString& target, ReadBuffer& buffer, struct stat& st,
                                            std::string& why) {
  const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::string("the file could not be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::optional<std::size_t> size;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    size = ReadOpenFile(fd, static_cast<std::size_t>(st.st_size), buffer);
    struct stat after {};
    if (!size) {
      why = std::string("the file could not be read: ") + std::strerror(errno);
    } else if (::fstat(fd, &after) != 0 || after.st_size != st.st_size ||
               *size != static_cast<std::size_t>(st.st_size)) {
      why = "the file changed while it was read";
      size.reset();
    }
  } else {
    why = "the file is not a regular file";
  }
  ::close(fd);
  return size;
}

}  // namespace

bool EditFileAtomically(std::string_view path, const FileEdit& edit) {
  lastWriteFailure.clear();
  const NativeString target = WriteTarget(NativePath(path));
  if (!Replaceable(target)) {  // refused before any staging file is made
    if (const auto held = BorrowHeldLock(target)) ReleaseLock(target, *held);
    return WriteFails("the file is read-only or not a regular file");
  }
  StagingFile staging(target);
  if (!staging.Ok()) return WriteFails(staging.Failure());

  // Under the lock: the file as the previous writer left it, read straight
  // into a buffer that the edit reads from (the unchanged parts of the file
  // go from there to the staging file). A file that is there but cannot be
  // read whole is not replaced.
  mode_t mode = 0644;
  ReadBuffer buffer;
  std::optional<std::size_t> size;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (!Writable(st)) return WriteFails("the file is read-only or not a regular file");
    std::string why;
    size = ReadWholeForEdit(target, buffer, st, why);
    if (!size) return WriteFails(why);
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return WriteFails(std::string("the file could not be examined: ") + std::strerror(errno));
  }
  StagingSink sink(staging.Handle());
  const std::optional<std::string_view> current =
      size ? std::optional<std::string_view>(std::string_view(buffer.Data(), *size)) : std::nullopt;
  if (!edit(current, sink)) return false;
  if (!sink.Finish() || ::fchmod(staging.Handle(), mode) != 0 || ::fsync(staging.Handle()) != 0) {
    return WriteFails(std::string("the new content could not be written: ") + std::strerror(errno));
  }
  if (::rename(staging.Path().c_str(), target.c_str()) != 0) {
    return WriteFails(std::string("the new file could not take its place: ") + std::strerror(errno));
  }
  staging.Placed();
  SyncFolder(FolderOf(target));  // makes the rename itself durable
  return true;
}

#endif

}  // namespace common
