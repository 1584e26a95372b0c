/*
 * Works out where Windows may keep a redirected copy of a file under a protected folder, tells the
 * user about such copies, tests whether a write is refused for lack of rights, and finds the
 * simulator's and the program's own folders. Paths go through CollapseDots, then VirtualStorePath,
 * and FindVirtualStoreCopies keeps those copies that exist for VirtualStoreNotice to describe. The
 * path and text functions serve both platforms, while the write test and the folder lookups have a
 * Windows and a POSIX form. Nothing is cached, so each call looks at the system afresh.
 */
#include "common/places.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace common {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  // The sizes must be compared first, since std::equal reads as many characters from b as a has.
  // The casts matter too: std::tolower is undefined for a negative char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The folders below a drive's root whose files Windows virtualises.
constexpr std::array<std::string_view, 4> kProtectedFolders = {"Program Files", "Program Files (x86)", "ProgramData",
                                                               "Windows"};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// Works on the text alone and never asks the disk. With a backslash as separator, "C:\a\.\..\b"
// becomes "C:\b", and the relative "a\..\..\b" becomes "..\b".
std::string CollapseDots(std::string_view path, char separator) {
  // Backslashes separate too where they are the separator asked for (the
  // Windows form); in a local POSIX path a backslash is part of a name.
  const auto isSeparator = [separator](char c) { return c == separator || (separator == '\\' && c == '/'); };
  // The root: a drive ("C:"), the two separators of a network path, or
  // nothing for a relative path; a leading separator belongs to it.
  std::string root;
  std::size_t pos = 0;
  if (path.size() >= 2 && path[1] == ':') {
    root = std::string(path.substr(0, 2));
    pos = 2;
  } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
    root = std::string(1, separator);
    // Only the first of the two separators is taken as root. The second is left at pos, so that
    // absolute becomes true and the output starts with both again.
    pos = 1;
  }
  const bool absolute = pos < path.size() && isSeparator(path[pos]);
  // The parts are views into path, not copies, so path must outlive them.
  std::vector<std::string_view> parts;
  // The bound includes path.size(), so an empty last part is seen after a trailing separator, and
  // pos = end + 1 then ends the loop. Empty parts are dropped, which also merges doubled
  // separators.
  while (pos <= path.size()) {
    std::size_t end = pos;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    const std::string_view part = path.substr(pos, end - pos);
    if (part == "..") {
      // A ".." removes the name before it but never another "..", so "..\..\a" keeps both. With
      // nothing left to remove it is kept in a relative path and dropped at a root.
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  std::string out = root;
  if (absolute) out += separator;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  // The working folder itself.
  if (out.empty() && !path.empty()) out = ".";
  return out;
}

// Gives the place a copy would have, whether or not one exists there. The drive letter is not part
// of it: "C:\Program Files\Game\x.cfg" maps to "Program Files\Game\x.cfg" below VirtualStore.
std::optional<std::string> VirtualStorePath(std::string_view path, std::string_view localAppData) {
  if (localAppData.empty()) return std::nullopt;
  // Dots are resolved before the folder is judged, so "C:\Games\..\Windows\x" counts as lying in
  // Windows.
  const std::string whole = CollapseDots(path);
  // "X:\" and at least one folder below it.
  if (whole.size() < 4 || whole[1] != ':' || whole[2] != '\\' || !std::isalpha(static_cast<unsigned char>(whole[0])))
    return std::nullopt;
  const std::string_view below = std::string_view(whole).substr(3);
  // Without a further backslash find gives npos, and substr then takes the whole rest as the first
  // folder.
  const std::string_view first = below.substr(0, below.find('\\'));
  if (std::none_of(kProtectedFolders.begin(), kProtectedFolders.end(),
                   [&](std::string_view p) { return SameName(p, first); }))
    return std::nullopt;
  std::string store(localAppData);
  while (!store.empty() && IsSeparator(store.back())) store.pop_back();
  return store + "\\VirtualStore\\" + std::string(below);
}

std::optional<std::string> LocalAppDataFolder() {
#ifdef _WIN32
  const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring buf(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(L"LOCALAPPDATA", buf.data(), n);
  // The first call counts the closing null and the second does not, so an unchanged value gives
  // got = n - 1. A value that grew in between gives got >= n and is refused rather than used cut
  // off.
  if (got == 0 || got >= n) return std::nullopt;
  buf.resize(got);
  return Narrow(buf);
#else
  // Programs run elsewhere (tests, fleetcli on Linux) honour the variable too.
  const char* value = std::getenv("LOCALAPPDATA");
  if (!value || !*value) return std::nullopt;
  return std::string(value);
#endif
}

// The result keeps the order of files, and a name given twice is reported twice. Without a local
// data folder the list is empty.
std::vector<VirtualStoreCopy> FindVirtualStoreCopies(const std::vector<std::string>& files) {
  std::vector<VirtualStoreCopy> found;
  const std::optional<std::string> local = LocalAppDataFolder();
  if (!local) return found;
  for (const std::string& file : files) {
    const std::optional<std::string> copy = VirtualStorePath(file, *local);
    if (copy && FileExists(*copy)) found.push_back({file, *copy});
  }
  return found;
}

// Any count other than one gets the plural wording, even zero, so a caller should ask for the text
// only when copies were found.
std::string VirtualStoreNotice(const std::vector<VirtualStoreCopy>& copies) {
  std::string text = copies.size() == 1
                         ? "Windows keeps a private copy of a file that this program writes, made for an older program "
                           "that had no right to write in the simulator's folder:\n"
                         : "Windows keeps private copies of files that this program writes, made for an older program "
                           "that had no right to write in the simulator's folder:\n";
  for (const VirtualStoreCopy& c : copies) {
    text += '\n';
    text += DisplayPath(c.file);
    text += "\n    has the copy ";
    text += DisplayPath(c.copy);
    text += '\n';
  }
  text +=
      "\nThe simulator may read the copy instead of the file, and then it does not see the changes made here.\n"
      "Compare the two, keep what you need in the file and delete the copy.";
  return text;
}

// Only forms the question; showing it and starting the program again are left to the caller.
std::string ProtectedFolderQuestion(std::string_view path, std::string_view program) {
  const NativeString file = NativePath(path);
  return "The folder " + DisplayNativePath(FolderOf(file)) +
         " is protected: Windows lets only an administrator change the files in it.\n\n"
         "Do you want to start " +
         std::string(program) +
         " again as administrator? Windows will ask for your permission. "
         "The changes that were not saved must then be made again.";
}

#ifdef _WIN32
bool WriteAccessDenied(std::string_view path) {
  const std::wstring file = NativePath(path);
  const DWORD attributes = GetFileAttributesW(file.c_str());
  // The read-only attribute blocks writing whatever rights the program has, so it is not reported
  // as a lack of rights.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      // Other failures, such as another program holding the file open, say nothing about rights,
      // and the folder probe below decides.
      if (GetLastError() == ERROR_ACCESS_DENIED) return true;
    } else {
      CloseHandle(h);
    }
  }
  // A new file in the folder, as every write makes one beside the file.
  const std::wstring probe = FolderOf(file) + L"\\.fleet-rights-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  // CREATE_NEW never opens an existing file, and the process id keeps the probes of two running
  // programs apart. Closing the handle deletes the probe.
  HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_ACCESS_DENIED;
  CloseHandle(h);
  return false;
}

std::optional<std::string> ReadSimulatorFolderFromRegistry() {
  const std::wstring keyName = Widen(kSimulatorKey);
  const std::wstring valueName = Widen(kSimulatorValue);
  // The simulator's installer writes into the 32-bit view of the registry; a
  // 64-bit program must ask for that view explicitly.
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD bytes = 0;
  std::optional<std::string> result;
  // REG_EXPAND_SZ values are expanded, as the shell's read does.
  if (RegGetValueW(key, nullptr, valueName.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) == ERROR_SUCCESS &&
      bytes >= sizeof(wchar_t)) {
    // The size is in bytes, so it is turned into characters, with one more as room to spare. If
    // the value outgrows this before the second read, that read fails and the result stays empty.
    std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
    if (RegGetValueW(key, nullptr, valueName.c_str(), RRF_RT_REG_SZ, nullptr, buf.data(), &size) == ERROR_SUCCESS) {
      std::string text = Narrow(buf.data());
      // A value that does not fit the folder text is not read.
      if (text.size() < kSimRootCapacity) result = std::move(text);
    }
  }
  RegCloseKey(key);
  return result;
}

std::string ProgramFolder() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (got == 0) return ".";
    // A path that was cut off returns the full buffer size, so only a smaller count proves it
    // complete. Otherwise the buffer doubles, from 260 to 520 and so on.
    if (got < buf.size()) {
      buf.resize(got);
      break;
    }
    buf.resize(buf.size() * 2);
  }
  const std::size_t slash = buf.find_last_of(L"\\/");
  return Narrow(slash == std::wstring::npos ? std::wstring(L".") : buf.substr(0, slash));
}
#else
bool WriteAccessDenied(std::string_view path) {
  if (IsReadOnlyFile(path)) return false;
  const std::string file = NativePath(path);
  // A read-only file system counts as denied here, along with missing permissions.
  auto denied = [](int error) { return error == EACCES || error == EPERM || error == EROFS; };
  if (FileExists(path)) {
    // Opened without O_TRUNC or O_CREAT, so the test leaves the file's content alone.
    const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && denied(errno)) return true;
    if (fd >= 0) close(fd);
  }
  // An empty folder must become ".", or the probe's name would start with "/" and land in the root
  // folder.
  const std::string folder = FolderOf(file).empty() ? std::string(".") : FolderOf(file);
  const std::string probe = folder + "/.fleet-rights-" + std::to_string(getpid()) + ".tmp";
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return denied(errno);
  close(fd);
  // Unlike the Windows probe, this one does not vanish when closed and must be removed by name.
  unlink(probe.c_str());
  return false;
}

// There is no registry here, so callers must always cope with an empty result.
std::optional<std::string> ReadSimulatorFolderFromRegistry() { return std::nullopt; }

std::string ProgramFolder() {
  std::error_code ec;
  // On Linux this link names the running executable. Passing ec makes a failure give "." instead
  // of an exception.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}
#endif

}  // namespace common
