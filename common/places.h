// Where Windows keeps things the programs look for: the simulator's folder
// in the registry, the program's own folder, and the per-user copies
// (VirtualStore) that Windows makes of files in protected folders.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The registry key (below HKEY_LOCAL_MACHINE) and value of the simulator's
// folder, which its installer writes.
inline constexpr std::string_view kSimulatorKey = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";
inline constexpr std::string_view kSimulatorValue = "EXE Path";
// Capacity of the simulator folder's text, terminator included: a longer
// registry value is not read.
inline constexpr std::size_t kSimRootCapacity = 500;

// The registry value "EXE Path" of the simulator's key (the simulator is a
// 32-bit program, so its key lives in the 32-bit view), or nothing when it is
// absent, not text, or longer than 499 characters. Always nothing where there
// is no registry.
std::optional<std::string> ReadSimulatorFolderFromRegistry();

// The folder that holds the running program, without a trailing separator.
std::string ProgramFolder();

// PATH with "." and ".." components taken out as Windows resolves them,
// separators written as SEPARATOR: "C:\FS9\Tessary\Vantor\..\.." gives
// "C:\FS9". A ".." above the root is dropped; a network path keeps its two
// leading separators; a path that resolves to nothing gives ".". With '\\'
// (the Windows form) both '\\' and '/' separate; with '/' only '/' does.
// Resolved by the text alone: the disk is not asked about links.
std::string CollapseDots(std::string_view path, char separator = '\\');

// The per-user copy that Windows makes, for older programs without rights, of
// a file in a protected folder: a path "X:\Program Files\...", "X:\Program
// Files (x86)\...", "X:\ProgramData\..." or "X:\Windows\..." (any case; dots
// resolved) maps to LOCAL_APP_DATA\VirtualStore\ followed by the path without
// its drive. Nothing for any other path, or when LOCAL_APP_DATA is empty.
std::optional<std::string> VirtualStorePath(std::string_view path, std::string_view localAppData);

// The user's local application data folder (%LOCALAPPDATA%), or nothing.
std::optional<std::string> LocalAppDataFolder();

// A file and the per-user copy of it that exists.
struct VirtualStoreCopy {
  std::string file;  // the file our programs write
  std::string copy;  // the copy the simulator may read instead
};

// The existing VirtualStore copy of each of FILES, in their order.
std::vector<VirtualStoreCopy> FindVirtualStoreCopies(const std::vector<std::string>& files);

// What the user is told about COPIES (not empty): both paths of each, why it
// matters and what to do.
std::string VirtualStoreNotice(const std::vector<VirtualStoreCopy>& copies);

// True when the system denies this user the right to write the file at PATH
// or to create a file in its folder: a protected folder (below "Program
// Files" on Windows without administrator rights, or a folder whose rights
// or attributes forbid it). Asked after a write failed, to tell the user why.
// A file that is merely read-only is not this case (its own attribute, which
// administrator rights do not lift).
bool WriteAccessDenied(std::string_view path);

// What an ERROR box adds when a write failed because its folder is protected:
// the folder, and the offer to start the program again as administrator, to
// be answered Yes or No.
std::string ProtectedFolderQuestion(std::string_view path, std::string_view program);

}  // namespace common
