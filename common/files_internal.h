// What the portable part of the file functions (files.cpp) and the two
// system parts (files_posix.cpp, files_win32.cpp) share. Not for other code.
#pragma once

#include "common/files.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace common::internal {

#ifdef _WIN32
inline const FileHandle kNoHandle =
    reinterpret_cast<FileHandle>(static_cast<std::intptr_t>(-1));  // INVALID_HANDLE_VALUE
inline constexpr std::wstring_view kSeparators = L"\\/";
#else
inline constexpr FileHandle kNoHandle = -1;
inline constexpr std::string_view kSeparators = "/";
#endif

// EditFileAtomically without the backup it keeps (see backups.h): the
// system's part of every write.
bool EditWithoutBackup(std::string_view path, const FileEdit& edit);

// The regular file NATIVE read whole; nothing when it cannot be opened or
// read, or is not a regular file (never waits on a FIFO or device).
std::optional<std::string> ReadNative(const NativeString& native);

// Records WHY as the reason of the failing write, and CAUSE as what was in
// its way (see LastWriteFailure, LastWriteFailureCause); returns false.
bool WriteFails(std::string why, WriteFailureCause cause = WriteFailureCause::Unknown);

// The cause of a write to TARGET that failed with the system's error code
// ERROR (errno; on Windows GetLastError()). An error that names no cause is
// taken for NoSpace when TARGET's disk has no room left: a write that the
// disk took only in part can end with no error code at all.
WriteFailureCause WriteFailureCauseOf(unsigned long error, const NativeString& target);

// The cause of a write refused before it began because TARGET may not be
// replaced: ReadOnly for a regular file (the refusal's only reason for one),
// Unknown for a folder or a special file.
WriteFailureCause RefusedWriteCause(const NativeString& target);

// The system's error code of the call that just failed (errno; on Windows
// GetLastError()).
unsigned long LastSystemError();
// Forgets the reason of an earlier failure, as a write starts.
void ClearWriteFailure();

// A write lock taken: the locked lock file, and whether what earlier writes
// left beside the file may stand there (the lock file was there before, left
// by a writer that was killed, or something else stood at its name).
struct TakenLock {
  FileHandle handle = kNoHandle;
  bool leftovers = true;
};

// The write locks that FileWriteLock objects of this process hold and no
// write has used yet, by the file they are for.
std::map<NativeString, TakenLock>& HeldLocks();

// The held lock on TARGET, which the caller now owns (and releases).
std::optional<TakenLock> BorrowHeldLock(const NativeString& target);

// The lock of the writes to TARGET, taken: waits while another writer holds
// it; kNoHandle, with WHY, when it cannot be had.
TakenLock TakeLock(const NativeString& target, std::string& why);

// Removes the lock file of TARGET, whose lock LOCK this process holds, and
// releases the lock.
void ReleaseLock(const NativeString& target, FileHandle lock);

// Under the lock: with LEFTOVERS, first removes what earlier writes of the
// file may have left (numbered temporary files, the staging name in another
// letter case); then removes whatever stands at STAGING without following it
// and, when CREATE, creates a new empty file there exclusively (FILE); false,
// with WHY, when the name cannot be made free or the file not created.
bool MakeStagingFile(const NativeString& staging, bool leftovers, bool create, FileHandle& file, std::string& why);

// True when NAME is one of the numbered temporary names of a write whose
// staging file is named STAGING_NAME: that name, a dot and a number (digits
// and dots), without regard to letter case.
bool IsNumberedTemporary(std::basic_string_view<NativeString::value_type> name,
                         std::basic_string_view<NativeString::value_type> stagingName);

// Removes the staging file FILE (named STAGING) that did not reach its place,
// and closes it.
void DiscardStagingFile(const NativeString& staging, FileHandle file);

// Closes FILE.
void CloseFile(FileHandle file);

// Writes all of BYTES to FILE; false on a failure.
bool WriteAll(FileHandle file, std::string_view bytes);

// Collects the pieces of a new content and writes them to the staging file
// in large blocks; a piece at least as large as the block goes straight
// through. Remembers the first failure.
class StagingSink final : public FileSink {
 public:
  explicit StagingSink(FileHandle handle);
  ~StagingSink();
  StagingSink(const StagingSink&) = delete;
  StagingSink& operator=(const StagingSink&) = delete;

  void Append(std::string_view bytes) override;
  // True when every byte was written.
  bool Finish();

 private:
  void Flush();

  FileHandle handle_;
  std::string block_;
  bool ok_ = true;
};

}  // namespace common::internal
