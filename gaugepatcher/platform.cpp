#include "gaugepatcher/platform.h"

#include "common/files.h"
#include "gaugepatcher/signature.h"

#include <array>
#include <vector>

#ifndef _WIN32
#include <cstdlib>
#include <filesystem>
#include <fstream>
#endif

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace gaugepatcher {

bool FileOperations::FileExists(const std::string& path) { return gaugepatcher::FileExists(path); }

int FileOperations::CheckSignature(const std::string& path, std::string_view expected) {
  return gaugepatcher::CheckSignature(path, expected);
}

bool FileOperations::WriteProfile(const std::string& path, const std::vector<common::ProfileWrite>& writes) {
  return common::WriteProfileBatch(path, writes);
}

std::string PatchCommandLine(const PatchCommand& command) {
  std::string line;
  auto quoted = [&line](std::string_view text) { line.append("\"").append(text).append("\""); };
  quoted(command.program);
  line.append(" -d -f -s ");
  quoted(command.backupPath);
  line.append(" ");
  quoted(command.packagePath);
  line.append(" ");
  quoted(command.gaugePath);
  return line;
}

#ifdef _WIN32

namespace {

using common::Widen;

void DeleteTemporary(const common::NativeString& temp) {
  SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);  // a copy of a read-only file is read-only
  DeleteFileW(temp.c_str());
}

}  // namespace

bool FileOperations::CopyWithoutOverwrite(const std::string& from, const std::string& to) {
  const common::NativeString source = common::NativePath(from);
  const common::NativeString target = common::NativePath(to);
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  // A fixed name: whatever a killed run left there is removed (never written
  // through), under the target's write lock, and the copy made anew.
  common::StagingFile staging(target, false);
  if (!staging.Ok()) return false;
  const common::NativeString& temp = staging.Path();
  if (!CopyFileW(source.c_str(), temp.c_str(), TRUE)) {
    DeleteTemporary(temp);
    return false;
  }
  bool ok = false;
  HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    ok = FlushFileBuffers(h) != 0;
    CloseHandle(h);
  } else {
    ok = true;  // a read-only copy cannot be opened for writing; it was written all the same
  }
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
  ok = ok && MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteTemporary(temp);
  return ok;
}

bool FileOperations::RenameWithoutOverwrite(const std::string& from, const std::string& to) {
  return MoveFileExW(common::NativePath(from).c_str(), common::NativePath(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool FileOperations::Remove(const std::string& path) { return DeleteFileW(common::NativePath(path).c_str()) != 0; }

std::optional<std::string> WhyPatcherCannotStart(const std::string&) { return std::nullopt; }

std::optional<std::string> WhyNotWritable(const std::string& path) {
  const common::NativeString native = common::NativePath(path);
  const DWORD attributes = GetFileAttributesW(native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!folder && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return std::string(kReadOnlyFile);
  // Opening asks the system's access check for the right to add files to the
  // folder, or to write the file; the handle is closed unused, so nothing
  // changes.
  const HANDLE h = CreateFileW(native.c_str(), folder ? FILE_ADD_FILE : GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               folder ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return std::nullopt;
  }
  switch (GetLastError()) {
    case ERROR_ACCESS_DENIED: return std::string(folder ? kFolderAccessDenied : kFileAccessDenied);
    case ERROR_WRITE_PROTECT: return std::string(kReadOnlyDisk);
    default: return std::nullopt;  // in use, or gone: nothing the user must change
  }
}

ProcessOutcome ProcessRunner::RunPatcher(const PatchCommand& command) {
  // The explicit application name: the program is never looked for on PATH.
  const std::wstring application = common::NativePath(command.program);
  std::wstring commandLine = Widen(PatchCommandLine(command));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return {};
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {true, static_cast<int>(status)};
}

#else

namespace {

bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }

// Gives FROM the name TO, failing when TO exists, atomically where the file
// system allows it.
bool RenameNoReplace(const common::NativeString& from, const common::NativeString& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (!Unsupported(errno)) return false;
  // No such rename on this file system: a hard link cannot replace either.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno != EPERM && !Unsupported(errno)) return false;
  // Neither (e.g. a FAT file system): test, then rename.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool FileOperations::CopyWithoutOverwrite(const std::string& from, const std::string& to) {
  const common::NativeString source = common::NativePath(from);
  const common::NativeString target = common::NativePath(to);
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return false;
  const int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a FIFO is refused, not waited on
  if (in < 0) return false;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  // The bytes go to a new staging file of the target, made under the
  // target's write lock (whatever a killed run left at its name is removed,
  // never written through), which gets the target's name only once complete
  // and on disk.
  const common::NativeString folder = common::FolderOf(target);
  common::StagingFile staging(target);
  if (!staging.Ok()) {
    ::close(in);
    return false;
  }
  const int out = staging.Handle();
  std::array<unsigned char, 16384> buffer;
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  ok = ok && ::fchmod(out, st.st_mode & 07777) == 0 && ::fsync(out) == 0;
  // Renamed while still locked; otherwise removed at the end of STAGING.
  ok = ok && RenameNoReplace(staging.Path(), target);
  if (ok) staging.Placed();
  if (ok) common::SyncFolder(folder);
  return ok;
}

bool FileOperations::RenameWithoutOverwrite(const std::string& from, const std::string& to) {
  const common::NativeString target = common::NativePath(to);
  if (!RenameNoReplace(common::NativePath(from), target)) return false;
  common::SyncFolder(common::FolderOf(target));
  return true;
}

bool FileOperations::Remove(const std::string& path) {
  const common::NativeString native = common::NativePath(path);
  if (::unlink(native.c_str()) != 0) return false;
  common::SyncFolder(common::FolderOf(native));
  return true;
}

namespace {

namespace fs = std::filesystem;

// A Windows program starts with the two bytes "MZ".
bool IsWindowsProgram(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  char magic[2] = {};
  return in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

// The "wine" program on PATH, or "" when Wine is not installed.
std::string FindWine() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    if (!folder.empty()) {
      const std::string candidate = folder + "/wine";
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

// PATH with its folders' symbolic links resolved; a file that does not exist
// yet (the gauge being made) is placed in its resolved folder.
fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(path.parent_path(), ec);
  if (ec) folder = path.parent_path();
  return folder / path.filename();
}

// The part of PATH below BASE ("" and true when equal), or false.
bool Below(const fs::path& path, const fs::path& base, fs::path& rest) {
  auto p = path.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++p) {
    if (p == path.end() || *p != *b) return false;
  }
  rest.clear();
  for (; p != path.end(); ++p) rest /= *p;
  return true;
}

std::string DriveText(char letter, const fs::path& rest) {
  // Appended piece by piece: "\\" + part.string() makes GCC 12 at -O3 warn
  // of an overlapping copy that cannot happen (-Wrestrict).
  std::string text(1, letter);
  text += ':';
  for (const auto& part : rest) {
    text += '\\';
    text += part.string();
  }
  if (rest.empty()) text += "\\";
  return text;
}

}  // namespace

std::string WinePrefixFor(const std::string& nativeProgram) {
  const fs::path program = Resolved(fs::absolute(fs::path(nativeProgram)));
  for (fs::path folder = program.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
    if (folder.filename() == "drive_c") return folder.parent_path().string();
  }
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return prefix;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.wine";
}

std::string WinePath(const std::string& nativePath, const std::string& prefix) {
  const fs::path path = Resolved(fs::absolute(fs::path(nativePath)));
  // The longest drive folder that holds the path.
  std::error_code ec;
  char best = 0;
  fs::path bestRest;
  std::size_t bestDepth = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(prefix) / "dosdevices", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 2 || name[1] != ':' || name[0] < 'a' || name[0] > 'z') continue;
    std::error_code ignored;
    const fs::path target = fs::canonical(entry.path(), ignored);
    if (ignored) continue;
    fs::path rest;
    const auto depth = static_cast<std::size_t>(std::distance(target.begin(), target.end()));
    if (Below(path, target, rest) && (best == 0 || depth > bestDepth)) {
      best = static_cast<char>(name[0] - 'a' + 'A');
      bestRest = rest;
      bestDepth = depth;
    }
  }
  if (best != 0) return DriveText(best, bestRest);
  fs::path rest;
  if (Below(path, Resolved(fs::absolute(fs::path(prefix) / "drive_c" / "x")).parent_path(), rest))
    return DriveText('C', rest);
  Below(path, path.root_path(), rest);
  return DriveText('Z', rest);
}

std::optional<std::string> WhyNotWritable(const std::string& path) {
  const common::NativeString native = common::NativePath(path);
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return std::nullopt;
  const bool folder = S_ISDIR(st.st_mode);
  // As our own writes do, a file that nobody may write is read-only even to
  // a user (root) whom permissions do not stop.
  if (!folder && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return std::string(kReadOnlyFile);
  if (::access(native.c_str(), folder ? W_OK | X_OK : W_OK) == 0) return std::nullopt;
  switch (errno) {
    case EROFS: return std::string(kReadOnlyDisk);
    case EACCES:
    case EPERM: return std::string(folder ? kFolderAccessDenied : kFileAccessDenied);
    default: return std::nullopt;
  }
}

std::optional<std::string> WhyPatcherCannotStart(const std::string& program) {
  const common::NativeString native = common::NativePath(program);
  if (!common::PathEntryExists(program)) return std::nullopt;
  if (IsWindowsProgram(native)) {
    if (FindWine().empty()) return "it is a Windows program, and Wine is not installed to run it";
    return std::nullopt;
  }
  if (::access(native.c_str(), X_OK) != 0) return "it is not a program that can be run (no execute permission)";
  return std::nullopt;
}

ProcessOutcome ProcessRunner::RunPatcher(const PatchCommand& command) {
  // The program itself with the tokens as its arguments: no shell, no search
  // of PATH, nothing to quote. A Windows program runs through Wine, with the
  // paths as Wine names them.
  const std::string program = common::NativePath(command.program);
  std::vector<std::string> args;
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  if (IsWindowsProgram(program)) {
    const std::string wine = FindWine();
    if (wine.empty()) return {};
    const std::string prefix = WinePrefixFor(program);
    auto windows = [&prefix](const std::string& path) { return WinePath(common::NativePath(path), prefix); };
    args = {wine,
            WinePath(program, prefix),
            "-d",
            "-f",
            "-s",
            windows(command.backupPath),
            windows(command.packagePath),
            windows(command.gaugePath)};
    std::erase_if(environment, [](const std::string& e) { return e.starts_with("WINEPREFIX="); });
    environment.push_back("WINEPREFIX=" + prefix);
    // Wine's own diagnostics are not the patching program's output.
    if (std::getenv("WINEDEBUG") == nullptr) environment.push_back("WINEDEBUG=-all");
  } else {
    args = {program,
            "-d",
            "-f",
            "-s",
            common::NativePath(command.backupPath),
            common::NativePath(command.packagePath),
            common::NativePath(command.gaugePath)};
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return {};
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {true, -1};
  }
  if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
  return {true, WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1};
}

#endif

}  // namespace gaugepatcher
