// File tests, whole-file reads and atomic replacement, and the mapping of the
// simulator's backslash paths onto the local file system.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// A path in the local system's own form, as its file functions take it:
// UTF-16 on Windows, bytes (normally UTF-8) elsewhere.
#ifdef _WIN32
using NativeString = std::wstring;
#else
using NativeString = std::string;
#endif

// Maps a path written the simulator's way ("C:\FS9\Aircraft\..." or, on Linux,
// "/home/u/fs9\Aircraft\Tessary Zel A318\Aircraft.cfg") onto the local file
// system. On Windows the UTF-8 text is converted to the native wide path. On
// other systems backslashes become '/', and each component that does not exist
// with its exact name is matched case-insensitively against its folder, as
// Windows would. Components that match nothing are kept as written.
NativeString NativePath(std::string_view path);

// How a path is shown to the user: its local form as UTF-8 text, with "."
// and ".." taken out (see CollapseDots: "C:\FS9\Modules\Vantor\..\.." shows
// as "C:\FS9"), for display only: what the programs open keeps its own text. A
// path written the simulator's way goes through NativePath first.
std::string DisplayPath(std::string_view path);
std::string DisplayNativePath(const NativeString& path);

// The folder part of a local path: what comes before its last separator
// ("/" for a name in the root folder), or nothing for a bare name.
NativeString FolderOf(const NativeString& path);

// True when a folder stands at the local path (through symbolic links).
bool IsFolder(const NativeString& path);

// True when anything stands at PATH, a dangling symbolic link included.
bool PathEntryExists(std::string_view path);

// True when PATH is a regular file that may not be written (the read-only
// attribute on Windows; no write permission for anyone elsewhere).
bool IsReadOnlyFile(std::string_view path);

// True when the file can be opened for reading; it is closed again at once.
// Only a regular file counts (through symbolic links): a folder, a FIFO or a
// device is not a file, and testing one never waits.
bool FileExists(std::string_view path);

// True when something other than a regular file or a folder stands at PATH
// (through symbolic links): a FIFO, a socket, a device. Such a path is never
// read nor written; callers refuse it with a message.
bool IsSpecialFile(std::string_view path);

// The whole file, or nothing when it cannot be opened or is not a regular
// file (never waits on a FIFO or device).
std::optional<std::string> ReadWholeFile(std::string_view path);

// Calls READ once with the whole file's bytes, or with nothing when
// ReadWholeFile would give nothing. The bytes are valid during the call only;
// a large file is read with fewer page faults and no copy.
void ReadWholeFileInto(std::string_view path, const std::function<void(std::optional<std::string_view>)>& read);

// The file that a write to the local path NATIVE changes: NATIVE itself, or
// the end of its chain of symbolic links (which need not exist). A write goes
// there, so the links stay links.
// (Windows programs have never followed links: there the file is NATIVE,
// with its name in the letter case the folder holds it in, when it exists.)
NativeString WriteTarget(const NativeString& native);

// Where an edit writes a file's new content, piece after piece.
class FileSink {
 public:
  virtual void Append(std::string_view bytes) = 0;

 protected:
  ~FileSink() = default;
};

// Writes the new content of a file to OUT, given its current content
// (nothing when the file does not exist); returns false to leave the file as
// it is. The current bytes stay valid while the edit runs, so unchanged parts
// are passed on as they are, without a copy of the whole file.
using FileEdit = std::function<bool(std::optional<std::string_view> current, FileSink& out)>;

// Read-modify-write of one file, serialised among all our writers of that
// file (every process of ours, the Linux and the Windows programs alike on
// one machine): the current content is read, EDIT makes the new content, and
// the new bytes replace the file atomically. A writer first takes the write
// lock of the file written (see WriteTarget): a lock on the hidden lock file
// ".NAME.fleet-lock" beside it, which the system releases when the process
// ends, however it ends; a second writer waits for it. Holding the lock, it
// writes the bytes to the hidden staging file ".NAME.fleet-new", renames it
// to its place and last takes the lock file away. The handshake that all our
// writers keep over these names is stated once, where the system parts of
// the file functions are declared (files_internal.h). Whatever stands at the
// lock file's or the staging file's name and is not ours is replaced or
// removed without being followed, and a lock that someone holds is still
// waited for; where the lock file cannot be replaced, the write fails naming
// it and what to do. What a killed writer leaves is taken away by the next
// write, so none accumulates, no write fails because something stands at a
// name it would use, and nothing outside the file's folder is ever created,
// changed or removed, but for the backup that a write which changes an
// aircraft.cfg or the Prefs.cfg keeps of the file as it was (see backups.h).
// A read-only file, a folder or a special file is not replaced; a missing
// folder is not created; an existing file that cannot be read whole is not
// replaced either. Returns false, with the file untouched, on any failure;
// LastWriteFailure() then says why.
bool EditFileAtomically(std::string_view path, const FileEdit& edit);

// Why the last write of this thread through EditFileAtomically,
// ReplaceFileAtomically or a profile write failed ("the file could not be
// read: ...", "a folder stands at the staging name ..."); empty after a
// write that succeeded.
std::string LastWriteFailure();

// What the system said was in the way of a failed write, as far as it said.
enum class WriteFailureCause {
  Unknown,       // no cause that the user could act on was reported
  NoSpace,       // the disk (or the user's quota on it) is full
  ReadOnly,      // the file is read-only, or the disk or file system is
  InUse,         // another program holds the file open or locked
  AccessDenied,  // the user may not write the file or its folder
};

// The cause of the last failed write of this thread (see LastWriteFailure);
// Unknown after a write that succeeded. A write that the disk took only in
// part is NoSpace even where the system gave no error code for it.
WriteFailureCause LastWriteFailureCause();

// The sentence that tells the user CAUSE ("There is no space left on the
// disk."), to be added to a message that says which file was not written;
// empty for Unknown.
std::string_view WriteFailureSentence(WriteFailureCause cause);

// The cause of a failed write to the file at PATH (written the simulator's
// way) that the C library reported as ERROR (errno): as for our own writes,
// an error that names no cause is NoSpace when PATH's disk has no room left.
WriteFailureCause WriteFailureCauseOfErrno(int error, std::string_view path);

// Holds the write lock of the file at PATH (the one EditFileAtomically takes)
// across a whole read-modify-write that reads through the usual functions
// and then writes the file once: our other writers of that file wait until
// the write is done or the object ends, and this process's next write to the
// file (the first one only) uses the lock instead of taking it again. Waits
// while another writer holds the lock. Within the scope of a lock on the same
// file, a second object does nothing.
class FileWriteLock {
 public:
  explicit FileWriteLock(std::string_view path);
  ~FileWriteLock();
  FileWriteLock(const FileWriteLock&) = delete;
  FileWriteLock& operator=(const FileWriteLock&) = delete;
  // False when the lock could not be taken (missing folder...) or an outer
  // lock holds it; a write then takes the lock itself as usual.
  bool Held() const { return held_; }

 private:
  NativeString target_;
  bool held_ = false;
};

// Replaces (or creates) the file with CONTENT, as EditFileAtomically does.
bool ReplaceFileAtomically(std::string_view path, std::string_view content);

// The name of the staging file through which a write to TARGET goes (TARGET
// as WriteTarget gives it).
NativeString StagingPath(const NativeString& target);

// The name of the lock file of the writes to TARGET (TARGET as WriteTarget
// gives it); one that stands there in another letter case is used instead.
NativeString LockPath(const NativeString& target);

#ifdef _WIN32
using FileHandle = void*;  // a HANDLE
#else
using FileHandle = int;  // a descriptor
#endif

// A new staging file of TARGET under the write lock of TARGET, for writers
// that fill it themselves: takes the lock (waiting for another writer), then
// removes what earlier writes left and whatever stands at StagingPath(TARGET)
// without following it (see EditFileAtomically) and creates the staging file
// there anew, empty and of its own. The caller
// writes it and renames it to its place; the end of the object removes a
// staging file still there, then releases the lock. With CREATE false only the
// name is made free (for a copy function that creates the file itself).
class StagingFile {
 public:
  explicit StagingFile(const NativeString& target, bool create = true);
  ~StagingFile();
  StagingFile(const StagingFile&) = delete;
  StagingFile& operator=(const StagingFile&) = delete;

  // False when the lock or the staging file could not be had; Failure() says
  // why, and Cause() what the system said was in the way.
  bool Ok() const { return ok_; }
  const std::string& Failure() const { return failure_; }
  WriteFailureCause Cause() const { return cause_; }
  FileHandle Handle() const { return file_; }
  const NativeString& Path() const { return path_; }
  // Tells that the staging file now bears its final name (renamed through the
  // handle or by name): it is closed and no longer removed at the end.
  void Placed();

 private:
  NativeString target_;
  NativeString path_;
  FileHandle lock_;
  FileHandle file_;
  bool ok_ = false;
  std::string failure_;
  WriteFailureCause cause_ = WriteFailureCause::Unknown;
};

#ifndef _WIN32
// Makes the names in FOLDER durable (after a rename, a link or an unlink).
void SyncFolder(const NativeString& folder);
#endif

// The shared preferences file of the add-on below the simulator's folder:
// SIM_ROOT followed by "\Tessary\Vantor\Prefs.cfg", used unchanged (a root
// ending in a separator gives a doubled one, which Windows accepts).
std::string PrefsPathFor(std::string_view simRoot);

#ifdef _WIN32
// UTF-8 <-> UTF-16 at the edge to the Windows API.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
#endif

}  // namespace common
