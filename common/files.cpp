// The portable part of the file functions: names of the hidden files beside
// a file written, the write lock's bookkeeping, the staging file's life, the
// writes' sink and the one orchestration of a write. The system parts are
// files_posix.cpp and files_win32.cpp.
#include "common/files.h"

#include "common/files_internal.h"

#include <map>
#include <utility>

namespace common {

using namespace internal;

std::string PrefsPathFor(std::string_view simRoot) {
  std::string path(simRoot);
  path += "\\Tessary\\Vantor\\Prefs.cfg";
  return path;
}

std::string DisplayPath(std::string_view path) { return DisplayNativePath(NativePath(path)); }

std::optional<std::string> ReadWholeFile(std::string_view path) { return ReadNative(NativePath(path)); }

namespace internal {

namespace {

// Why the last write of this thread failed, and what was in its way.
thread_local std::string g_lastWriteFailure;
thread_local WriteFailureCause g_lastWriteFailureCause = WriteFailureCause::Unknown;

constexpr std::size_t kBlock = 1 << 16;

}  // namespace

bool WriteFails(std::string why, WriteFailureCause cause) {
  g_lastWriteFailure = std::move(why);
  g_lastWriteFailureCause = cause;
  return false;
}

void ClearWriteFailure() {
  g_lastWriteFailure.clear();
  g_lastWriteFailureCause = WriteFailureCause::Unknown;
}

std::map<NativeString, TakenLock>& HeldLocks() {
  static std::map<NativeString, TakenLock> held;
  return held;
}

std::optional<TakenLock> BorrowHeldLock(const NativeString& target) {
  const auto it = HeldLocks().find(target);
  if (it == HeldLocks().end()) return std::nullopt;
  const TakenLock lock = it->second;
  HeldLocks().erase(it);
  return lock;
}

bool IsNumberedTemporary(std::basic_string_view<NativeString::value_type> name,
                         std::basic_string_view<NativeString::value_type> stagingName) {
  if (name.size() < stagingName.size() + 2 || name[stagingName.size()] != '.') return false;
  for (std::size_t i = 0; i < stagingName.size(); ++i) {
    const auto a = name[i], b = stagingName[i];
    const auto lower = [](auto c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    if (lower(a) != lower(b)) return false;
  }
  for (std::size_t i = stagingName.size() + 1; i < name.size(); ++i) {
    if ((name[i] < '0' || name[i] > '9') && name[i] != '.') return false;
  }
  return true;
}

StagingSink::StagingSink(FileHandle handle) : handle_(handle) { block_.reserve(kBlock); }

StagingSink::~StagingSink() = default;

void StagingSink::Append(std::string_view bytes) {
  if (!ok_) return;
  if (block_.size() + bytes.size() <= kBlock) {
    block_.append(bytes);
    return;
  }
  Flush();
  if (bytes.size() >= kBlock) {
    ok_ = WriteAll(handle_, bytes);
  } else {
    block_.assign(bytes);
  }
}

bool StagingSink::Finish() {
  Flush();
  return ok_;
}

void StagingSink::Flush() {
  if (!block_.empty()) ok_ = ok_ && WriteAll(handle_, block_);
  block_.clear();
}

}  // namespace internal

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

HiddenNames internal::HiddenNamesOf(const NativeString& target) { return {LockPath(target), StagingPath(target)}; }

std::string LastWriteFailure() { return g_lastWriteFailure; }

WriteFailureCause LastWriteFailureCause() { return g_lastWriteFailureCause; }

StagingFile::StagingFile(const NativeString& target, bool create)
    : target_(target), path_(StagingPath(target)), lock_(kNoHandle), file_(kNoHandle) {
  const std::optional<TakenLock> held = BorrowHeldLock(target);
  const TakenLock lock = held ? *held : TakeLock(HiddenNamesOf(target), failure_);
  lock_ = lock.handle;
  if (lock_ != kNoHandle) ok_ = MakeStagingFile(path_, lock.leftovers, create, file_, failure_);
  // Asked at once, while the system's error is still that of the failed call.
  if (!ok_) cause_ = WriteFailureCauseOf(LastSystemError(), target);
}

StagingFile::~StagingFile() {
  if (lock_ == kNoHandle) return;
  if (file_ != kNoHandle) DiscardStagingFile(path_, file_);
  ReleaseLock(HiddenNamesOf(target_), lock_);
}

void StagingFile::Placed() {
  if (file_ == kNoHandle) return;
  CloseFile(file_);
  file_ = kNoHandle;
}

FileWriteLock::FileWriteLock(std::string_view path) : target_(WriteTarget(NativePath(path))) {
  if (HeldLocks().count(target_) != 0) return;  // held already by an outer lock of this process
  std::string why;
  const TakenLock lock = TakeLock(HiddenNamesOf(target_), why);
  if (lock.handle == kNoHandle) return;
  HeldLocks()[target_] = lock;
  held_ = true;
}

FileWriteLock::~FileWriteLock() {
  if (!held_) return;
  // Still there when no write has used it.
  if (const auto lock = BorrowHeldLock(target_)) ReleaseLock(HiddenNamesOf(target_), lock->handle);
}

namespace internal {

bool EditWithoutBackup(std::string_view path, const FileEdit& edit) {
  ClearWriteFailure();
  const NativeString target = WriteTarget(NativePath(path));
  if (!MayReplace(target)) {  // refused before any staging file is made
    if (const auto held = BorrowHeldLock(target)) ReleaseLock(HiddenNamesOf(target), held->handle);
    return WriteFails(std::string(kRefusedWrite), RefusedWriteCause(target));
  }
  StagingFile staging(target);
  if (!staging.Ok()) return WriteFails(staging.Failure(), staging.Cause());

  // Under the lock: the file as the previous writer left it, read straight
  // into a buffer that the edit reads from (the unchanged parts of the file
  // go from there to the staging file). A file that is there but cannot be
  // read whole is not replaced.
  const CurrentFile current = ReadCurrentFile(target);
  switch (current.state) {
    case CurrentFile::State::Refused: return WriteFails(std::string(kRefusedWrite), RefusedWriteCause(target));
    case CurrentFile::State::Unreadable: return WriteFails(current.why);
    case CurrentFile::State::Absent:
    case CurrentFile::State::Read: break;
  }
  StagingSink sink(staging.Handle());
  const bool exists = current.state == CurrentFile::State::Read;
  if (!edit(exists ? std::optional<std::string_view>(current.bytes.View()) : std::nullopt, sink)) return false;
  // A full disk can show itself at the write, or only at the flush.
  if (!sink.Finish() || !FlushStagingFile(staging.Handle(), current)) {
    const unsigned long error = LastSystemError();
    return WriteFails("the new content could not be written: " + SystemErrorText(error),
                      WriteFailureCauseOf(error, target));
  }
  if (!PlaceStagingFile(staging.Handle(), staging.Path(), target)) {
    const unsigned long error = LastSystemError();
    return WriteFails("the new file could not take its place: " + SystemErrorText(error),
                      WriteFailureCauseOf(error, target));
  }
  staging.Placed();
  SyncPlacement(target);
  return true;
}

}  // namespace internal

bool ReplaceFileAtomically(std::string_view path, std::string_view content) {
  return EditFileAtomically(path, [content](std::optional<std::string_view>, FileSink& out) {
    out.Append(content);
    return true;
  });
}

}  // namespace common
