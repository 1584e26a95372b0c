#include "gaugepatcher/channels.h"

#include "common/files.h"
#include "common/profile.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "common/windows_macros.h"  // the profile reads used here are ours
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>

namespace gaugepatcher {

InstallLog::InstallLog(std::string_view simRoot) {
  path_.append(simRoot).append("\\").append(kLogFolder).append("\\").append(kLogFileName);
}

InstallLog::~InstallLog() { Close(); }

namespace {

// The line that tells why the log is not written: REASON.
std::string LogProblemLine(std::string_view reason) {
  std::string line = "The install log ";
  line.append(kLogFolder).append("\\").append(kLogFileName);
  line.append(" cannot be written: ").append(reason).append(". The run goes on without it.");
  return line;
}

// The same when KIND stands at the log's name.
std::string StandsAtItsName(std::string_view kind) {
  std::string reason(kind);
  return LogProblemLine(reason.append(" stands at its name"));
}

}  // namespace

#ifdef _WIN32

bool InstallLog::Open() {
  if (file_ != nullptr) return true;
  const auto native = common::NativePath(path_);
  // Opened without emptying first: a pipe or a device is recognised before a
  // byte is written, and is not waited on.
  const HANDLE h =
      CreateFileW(native.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    problem_.clear();
    // Refused for good: the end of the run must not point to this log. (A
    // missing folder is not: a later line may find it.)
    if (common::IsFolder(native)) {
      problem_ = StandsAtItsName("a folder");
    } else if (error == ERROR_WRITE_PROTECT) {
      problem_ = LogProblemLine(kReadOnlyDisk);
    } else if (error == ERROR_ACCESS_DENIED) {
      problem_ = LogProblemLine(common::IsReadOnlyFile(path_)    ? kReadOnlyFile
                                : common::PathEntryExists(path_) ? kFileAccessDenied
                                                                 : kFolderAccessDenied);
    }
    return false;
  }
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    problem_ = StandsAtItsName("a pipe or a device, not a file,");
    return false;
  }
  problem_.clear();
  SetEndOfFile(h);                                                                     // emptied, as a new log
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_TEXT);  // CR LF line breaks
  if (fd < 0) {
    CloseHandle(h);
    return false;
  }
  file_ = _fdopen(fd, "w");
  if (file_ == nullptr) _close(fd);
  return file_ != nullptr;
}

#else

bool InstallLog::Open() {
  if (file_ != nullptr) return true;
  const auto native = common::NativePath(path_);
  // Without waiting for a reader of a FIFO; emptied only once it is known to
  // be a regular file.
  const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  struct stat st {};
  if (fd < 0) {
    const int error = errno;
    problem_.clear();
    if (error == ENXIO) problem_ = StandsAtItsName("a FIFO");  // one without a reader
    if (error == EISDIR) problem_ = StandsAtItsName("a folder");
    // Refused for good: the end of the run must not point to this log. (A
    // missing folder is not: a later line may find it.)
    if (error == EROFS) problem_ = LogProblemLine(kReadOnlyDisk);
    if (error == EACCES || error == EPERM)
      problem_ = LogProblemLine(common::IsReadOnlyFile(path_)    ? kReadOnlyFile
                                : common::PathEntryExists(path_) ? kFileAccessDenied
                                                                 : kFolderAccessDenied);
    return false;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    problem_ = StandsAtItsName(S_ISFIFO(st.st_mode)   ? "a FIFO"
                               : S_ISSOCK(st.st_mode) ? "a socket"
                                                      : "a device, not a file,");
    return false;
  }
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    // Read-only, as the attribute on Windows: left alone even by root.
    ::close(fd);
    problem_ = LogProblemLine(kReadOnlyFile);
    return false;
  }
  problem_.clear();
  if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return false;
  }
  file_ = ::fdopen(fd, "w");
  if (file_ == nullptr) ::close(fd);
  return file_ != nullptr;
}

#endif

void InstallLog::LogLine(std::string_view text) {
  if (ended_ || !Open()) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
  if (std::fflush(file_) == 0 && std::ferror(file_) == 0) return;
  // A log with a gap would mislead: it ends here, and the run says why.
  const common::WriteFailureCause cause = common::WriteFailureCauseOfErrno(errno, path_);
  const std::string_view sentence = common::WriteFailureSentence(cause);
  problem_ = "The install log ";
  problem_.append(kLogFolder).append("\\").append(kLogFileName).append(" could not be written. ");
  problem_.append(sentence.empty() ? "The system refused a line." : sentence).append(" The run goes on without it.");
  ended_ = true;
  Close();
}

void InstallLog::Close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

void InstallerChannels::AddLine(std::string_view text) {
  if (first_) {
    // The first line says when the log cannot be written at all.
    first_ = false;
    if (!log_.Open() && !log_.Problem().empty()) window_.ShowLine(log_.Problem());
  }
  window_.ShowLine(text);
  LogLine(text);
}

void InstallerChannels::LogLine(std::string_view text) { log_.LogLine(text); }

void InstallerChannels::ReportError(std::string_view text, std::string_view caption) {
  std::string line = "ERROR: ";
  line.append(text);
  LogLine(line);
  window_.ShowError(text, caption);
}

namespace {

const std::vector<common::ProfileWrite> kUpgradeKeys = {{"Electrical", "electric_always_available", "0"},
                                                        {"Radios", "Adf.2", "1"}};

}  // namespace

void UpdateAircraftCfg(std::string_view cfgPath, OutputChannels& out, FileOperations& files) {
  files.WriteProfile(std::string(cfgPath), kUpgradeKeys);
  out.AddLine("Aircraft updated (ADF2 added).");
}

bool AircraftCfgUpgraded(std::string_view cfgPath) {
  for (const common::ProfileWrite& key : kUpgradeKeys) {
    if (common::GetProfileString(cfgPath, key.section, key.key, common::kUndefined, 4096) != key.value) return false;
  }
  return true;
}

}  // namespace gaugepatcher
