// The installer's use of the platform, behind two small interfaces so that the
// upgrade procedure can run against the real system or against one that
// injects faults. Paths are in the simulator's form (see common::NativePath).
#pragma once

#include "common/profile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gaugepatcher {

class FileOperations {
 public:
  virtual ~FileOperations() = default;
  // The file tests (see signature.h).
  virtual bool FileExists(const std::string& path);
  virtual int CheckSignature(const std::string& path, std::string_view expected);
  // Copies FROM to TO; fails when TO exists. The copy appears under its name
  // complete or not at all: no partial file is left on failure.
  virtual bool CopyWithoutOverwrite(const std::string& from, const std::string& to);
  // Renames FROM to TO within one folder; fails when TO exists.
  virtual bool RenameWithoutOverwrite(const std::string& from, const std::string& to);
  // Deletes the file.
  virtual bool Remove(const std::string& path);
  // Writes profile keys into the file in one atomic replacement (see
  // common::WriteProfileBatch).
  virtual bool WriteProfile(const std::string& path, const std::vector<common::ProfileWrite>& writes);
};

// The patching program's invocation: the program and its three paths.
struct PatchCommand {
  std::string program;      // SimRoot\VantorUpgrade\patch.bin
  std::string backupPath;   // the Upgrade v1 gauge it reads
  std::string packagePath;  // SimRoot\ and the entry's package
  std::string gaugePath;    // where it writes the Upgrade v2 gauge
};

// The Windows command line of COMMAND: seven tokens joined by single spaces,
// the program and the three paths enclosed in double quotes, then "-d", "-f"
// and "-s" after the program.
std::string PatchCommandLine(const PatchCommand& command);

struct ProcessOutcome {
  bool started = false;  // false: the program could not be started
  int exitStatus = 0;    // when started; not examined by the procedure
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts the patching program and waits, without a time-out, until it ends.
  // Outside Windows a Windows program (the add-on's own patching program) runs
  // through Wine, in the Wine prefix that holds the program's folder, or else
  // in the prefix of the environment (WINEPREFIX, or Wine's own default), and
  // is given its paths as Wine names them (C:\..., Z:\...).
  virtual ProcessOutcome RunPatcher(const PatchCommand& command);
};

// Why the patching program at PROGRAM cannot be started on this system, as far
// as can be told without starting it ("it is a Windows program and Wine is not
// installed"), or nothing when RunPatcher can start it. A missing program is
// left to the caller.
std::optional<std::string> WhyPatcherCannotStart(const std::string& program);

// Why this process cannot write at PATH (simulator form), as far as the
// system tells without anything being written: for a folder, adding files to
// it (a copy, a rename into it, our writes' staging and lock files); for a
// file, writing it. One of the four reasons below, or nothing when it can, or
// when nothing stands at PATH.
std::optional<std::string> WhyNotWritable(const std::string& path);
inline constexpr std::string_view kReadOnlyFile = "the file is read-only";
inline constexpr std::string_view kReadOnlyDisk = "the disk or file system is read-only";
inline constexpr std::string_view kFolderAccessDenied = "you may not create files in the folder";
inline constexpr std::string_view kFileAccessDenied = "you may not write the file";

#ifndef _WIN32
// The Wine prefix in which the Windows program at NATIVE_PROGRAM runs: the
// folder that holds "drive_c" above the program, else WINEPREFIX of the
// environment, else Wine's default (~/.wine).
std::string WinePrefixFor(const std::string& nativeProgram);

// NATIVE_PATH as a Windows program in the Wine prefix PREFIX names it: through
// the prefix's drive letters (dosdevices), else C: for its drive_c and Z: for
// the root of the file system, Wine's defaults.
std::string WinePath(const std::string& nativePath, const std::string& prefix);
#endif

}  // namespace gaugepatcher
