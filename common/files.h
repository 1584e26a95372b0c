// File tests, whole-file reads and atomic replacement, and the mapping of the
// simulator's backslash paths onto the local file system.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Maps a path written the simulator's way ("C:\FS9\Aircraft\..." or, on Linux,
// "/home/u/fs9\Aircraft\Tessary Zel A318\Aircraft.cfg") onto the local file
// system. On Windows the UTF-8 text is converted to the native wide path. On
// other systems backslashes become '/', and each component that does not exist
// with its exact name is matched case-insensitively against its folder, as
// Windows would. Components that match nothing are kept as written.
std::filesystem::path NativePath(std::string_view path);

// How a path is shown to the user: its local form as UTF-8 text. A path
// written the simulator's way goes through NativePath first.
std::string DisplayPath(std::string_view path);
std::string DisplayNativePath(const std::filesystem::path& path);

// True when the file can be opened for reading; it is closed again at once.
bool FileExists(std::string_view path);

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(std::string_view path);

// Replaces (or creates) the file with CONTENT atomically: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary
// file is renamed over the original. A read-only original is not replaced.
// Returns false, with the original untouched, on any failure.
bool ReplaceFileAtomically(std::string_view path, std::string_view content);

// The shared preferences file of the add-on below the simulator's folder:
// SIM_ROOT followed by "\Tessary\Vantor\Prefs.cfg", used unchanged (a root
// ending in a separator gives a doubled one, which Windows accepts).
std::string PrefsPathFor(std::string_view sim_root);

#ifdef _WIN32
// UTF-8 <-> UTF-16 at the edge to the Windows API.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
#endif

}  // namespace common
