// What the portable part of the file functions (files.cpp) and the two
// system parts (files_posix.cpp, files_win32.cpp) share. Not for other code.
//
// A write is orchestrated once, in files.cpp (EditWithoutBackup): it clears
// the last failure, refuses what may not be replaced, takes the lock, makes
// the staging file, reads the current file, runs the edit, flushes, places
// the new file, syncs and releases. Each step that asks the system is a leaf
// declared below, where the write lock's handshake is stated; a leaf calls
// nothing of the orchestration back.
#pragma once

#include "common/files.h"

#include <cstdint>
#include <map>
#include <memory>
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

// --- The portable half (files.cpp, write_failure.cpp) ---------------------

// EditFileAtomically without the backup it keeps (see backups.h): the one
// orchestration of every write.
bool EditWithoutBackup(std::string_view path, const FileEdit& edit);

// Why a write refuses a file that it may not replace (read-only, a folder or
// a special file), as each build has always said it.
#ifdef _WIN32
inline constexpr std::string_view kRefusedWrite = "the file is read-only or a folder";
#else
inline constexpr std::string_view kRefusedWrite = "the file is read-only or not a regular file";
#endif

// A file's bytes, in a buffer that is not cleared before they are read into
// it.
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view View() const { return {data.get(), size}; }
};

// Records WHY as the reason of the failing write, and CAUSE as what was in
// its way (see LastWriteFailure, LastWriteFailureCause); returns false.
bool WriteFails(std::string why, WriteFailureCause cause = WriteFailureCause::Unknown);

// The system's error code of the call that just failed (errno; on Windows
// GetLastError()).
unsigned long LastSystemError();
// Forgets the reason of an earlier failure, as a write starts.
void ClearWriteFailure();

// The cause of a write to TARGET that failed with the system's error code
// ERROR (errno; on Windows GetLastError()). An error that names no cause is
// taken for NoSpace when TARGET's disk has no room left: a write that the
// disk took only in part can end with no error code at all.
WriteFailureCause WriteFailureCauseOf(unsigned long error, const NativeString& target);

// The cause of a write refused before it began because TARGET may not be
// replaced: ReadOnly for a regular file (the refusal's only reason for one),
// Unknown for a folder or a special file.
WriteFailureCause RefusedWriteCause(const NativeString& target);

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

// The hidden names beside a file written, TARGET (as WriteTarget gives it).
struct HiddenNames {
  NativeString lock;     // LockPath(TARGET)
  NativeString staging;  // StagingPath(TARGET)
};
HiddenNames HiddenNamesOf(const NativeString& target);

// True when NAME is one of the numbered temporary names of a write whose
// staging file is named STAGING_NAME: that name, a dot and a number (digits
// and dots), without regard to letter case.
bool IsNumberedTemporary(std::basic_string_view<NativeString::value_type> name,
                         std::basic_string_view<NativeString::value_type> stagingName);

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

// --- The system's leaves (files_posix.cpp, files_win32.cpp) ----------------
//
// The write lock's handshake, which the writers of the Linux and of the
// Windows build (under Wine: the same files, the same locks) promise each
// other; only both sides together keep the writes of one file serialised:
//  1. The lock of the writes to TARGET (a name as WriteTarget gives it) is an
//     exclusive lock on byte 0 of the lock file LockPath(TARGET),
//     ".NAME.fleet-lock" beside it: an open-file-description lock on Linux,
//     LockFileEx on Windows, which Wine takes as that same Linux lock. The
//     system releases it when its holder ends, however it ends; another
//     writer waits for it.
//  2. NAME is TARGET's name as the folder holds it, whatever the letter case
//     the file was given in. A lock file that stands there in another letter
//     case is used rather than a second one made beside it: only the exact
//     name is ever created, exclusively and never through a link.
//  3. A lock counts only while the locked file still bears the lock file's
//     name. A writer whose wait ends on a file that has lost the name (step 5)
//     takes the lock anew. Nothing is written into a lock file but the mark
//     of step 5.
//  4. Whatever stands at the lock file's name and is not a lock file of ours
//     (a symbolic link, dangling or not, a FIFO, a hard link, a lock file of
//     another user or a read-only one) is replaced, never followed, by a new
//     lock file that is locked before it takes the name; a lock that someone
//     holds on what stood there is still waited for (the Linux build swaps
//     the two names and waits; a lock file open in a Windows program cannot
//     be replaced, and the Windows build tries again for a moment). Where it
//     cannot be replaced (the Windows build also leaves alone a hard link and
//     a file with content of someone else's) the write fails, naming the lock
//     file and what to do.
//  5. The holder takes the lock file off its name before it releases the
//     lock. The Linux build removes it. The Windows build (under Wine a
//     removal waits for the last handle of every process) first marks it let
//     go, with the bytes of its released mark or, where the disk has no room
//     for them, with the empty file's time of last write set to one second
//     after 1970 began, then renames it onto the staging name and lets it go
//     when it closes. A lock file that still bears the name is the lock,
//     whether empty (new, or emptied by a holder that could not mark it) or
//     marked (its holder was killed before the rename); the Windows build
//     empties a marked one that it takes.
//  6. Holding the lock, a writer that may find what earlier writes left (the
//     lock file stood there before it, or something else stood at its name)
//     first removes, without following them, the numbered temporary files
//     ".NAME.fleet-new.<n>" and the staging name in another letter case; then
//     it removes whatever stands at the staging name ".NAME.fleet-new", never
//     following it, creates the staging file there anew and exclusively,
//     writes and flushes it, renames it onto TARGET and only then lets go of
//     the lock as step 5 says.
//
// The leaves, in the order in which a write calls them:

// True when TARGET is absent or a file that a write may replace; asked before
// the lock is taken, and again (ReadCurrentFile) under it.
bool MayReplace(const NativeString& target);

// The lock of the writes to the file whose hidden names are NAMES, taken as
// steps 1 to 4 of the handshake say: waits while another writer holds it;
// kNoHandle, with WHY, when it cannot be had.
TakenLock TakeLock(const HiddenNames& names, std::string& why);

// Under the lock (step 6 of the handshake): with LEFTOVERS, first removes what
// earlier writes of the file may have left (numbered temporary files, the
// staging name in another letter case); then removes whatever stands at
// STAGING without following it and, when CREATE, creates a new empty file
// there exclusively (FILE); false, with WHY, when the name cannot be made
// free or the file not created.
bool MakeStagingFile(const NativeString& staging, bool leftovers, bool create, FileHandle& file, std::string& why);

// The file that a write replaces, as the writer found it under the lock.
struct CurrentFile {
  enum class State {
    Absent,      // nothing stands at the name: the write makes the file
    Read,        // BYTES hold the whole file
    Refused,     // the file may not be replaced (kRefusedWrite)
    Unreadable,  // there, but not read whole: WHY says why
  };
  State state = State::Absent;
  FileBytes bytes;
  std::string why;
  // The permission bits the new file is given where the system keeps them
  // with the file (POSIX): those of the file replaced, or 0644 for a new one.
  unsigned permissions = 0644;
};

// TARGET read whole for an edit, under its write lock: a file that changes
// while it is read, or cannot be read to its end, is Unreadable.
CurrentFile ReadCurrentFile(const NativeString& target);

// Writes all of BYTES to FILE; false on a failure.
bool WriteAll(FileHandle file, std::string_view bytes);

// Makes the staging file FILE, whose bytes are all written, durable with the
// permissions of CURRENT; false, with the system's error (LastSystemError),
// when the disk did not take it (a full disk can show itself at the writes,
// or only here).
bool FlushStagingFile(FileHandle file, const CurrentFile& current);

// Gives the open staging file FILE (named STAGING) the name TARGET, replacing
// the file there in one step; false, with the system's error, when it cannot.
bool PlaceStagingFile(FileHandle file, const NativeString& staging, const NativeString& target);

// Closes FILE.
void CloseFile(FileHandle file);

// Removes the staging file FILE (named STAGING) that did not reach its place,
// and closes it.
void DiscardStagingFile(const NativeString& staging, FileHandle file);

// Makes the new name of TARGET durable after its placement, where the system
// asks for it (the folder's own sync on POSIX; nothing on Windows).
void SyncPlacement(const NativeString& target);

// Takes the lock file NAMES.lock, whose lock LOCK this process holds, off its
// name and releases the lock (step 5 of the handshake).
void ReleaseLock(const HiddenNames& names, FileHandle lock);

// The system's text for its error code ERROR (see LastSystemError).
std::string SystemErrorText(unsigned long error);

// The regular file NATIVE read whole; nothing when it cannot be opened or
// read, or is not a regular file (never waits on a FIFO or device).
std::optional<std::string> ReadNative(const NativeString& native);

}  // namespace common::internal
