// fleetcli gauges upgrade: the upgrade installer's run without its window, for
// users without one and for automation. The same procedure as the installer
// window, one step after the other without waiting; its lines on standard
// output and in the same install log; error reports printed, never asked.
#include "cli/command.h"
#include "common/files.h"
#include "gaugepatcher/channels.h"
#include "gaugepatcher/upgrade.h"

#include <algorithm>
#include <iostream>

#ifdef _WIN32
#include <windows.h>
#include <winternl.h>
#else
#include <sys/stat.h>
#endif

namespace {

// Exit status when the run completed but an entry failed; an unusable root
// gives the usual failure status 1 before anything runs.
constexpr int kEntriesFailed = 3;
// Exit status when no gauge of the catalogue was found: nothing was upgraded.
constexpr int kNothingFound = 4;

// A line as a terminal shows it: the paths with this system's separators (the
// procedure joins the simulator folder and its subfolders with backslashes,
// which no text of the run holds otherwise).
std::string ForTerminal(std::string_view text) {
  std::string line(text);
#ifndef _WIN32
  std::replace(line.begin(), line.end(), '\\', '/');
#endif
  return line;
}

// True when standard output and standard error go to one place (one
// terminal, one file), where a line written to both would show twice.
bool OutputsShareOnePlace() {
#ifdef _WIN32
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (out == err) return true;
  const DWORD type = GetFileType(out);
  if (type != GetFileType(err)) return false;
  if (type == FILE_TYPE_CHAR) return true;  // the console, or the terminal Wine was started from
  if (type == FILE_TYPE_PIPE) {
    // One pipe ("2>&1 |") has one index, where the system tells it (Wine does).
    IO_STATUS_BLOCK status{};
    LARGE_INTEGER a{}, b{};
    return NtQueryInformationFile(out, &status, &a, sizeof a, FileInternalInformation) == 0 &&
           NtQueryInformationFile(err, &status, &b, sizeof b, FileInternalInformation) == 0 && a.QuadPart == b.QuadPart;
  }
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  return type == FILE_TYPE_DISK && GetFileInformationByHandle(out, &a) && GetFileInformationByHandle(err, &b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
#else
  struct stat out {};
  struct stat err {};
  return ::fstat(1, &out) == 0 && ::fstat(2, &err) == 0 && out.st_dev == err.st_dev && out.st_ino == err.st_ino;
#endif
}

// The installer window's part, on the console: each line as it comes, and each
// error report where it happens, in the log's form ("ERROR: " and the text),
// so that standard output holds what the install log holds, except the
// window's closing hint (there is no "End" button here) and with the paths
// written as the terminal's system writes them. Each error report goes to
// standard error as well ("fleetcli: " and the text on one line), unless
// both outputs show in one place.
class ConsoleWindow final : public gaugepatcher::InstallerWindow, public gaugepatcher::RunHooks {
 public:
  void ShowLine(std::string_view text) override {
    if (text == gaugepatcher::kPressEndLine) return;
    std::cout << ForTerminal(text) << std::endl;
  }
  void ShowError(std::string_view text, std::string_view) override {
    std::cout << "ERROR: " << ForTerminal(text) << std::endl;
    Warn(text);
  }
  // TEXT on standard error as one line, unless standard output shows it already.
  void Warn(std::string_view text) const {
    if (sharedOutputs_) return;
    std::string line = ForTerminal(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cerr << "fleetcli: " << line << std::endl;
  }
  void InformationSound() override {}
  void RunComplete() override {}

 private:
  bool sharedOutputs_ = OutputsShareOnePlace();
};

struct UpgradeOptions {
  std::string root;
};

void RegisterGaugesUpgrade(CLI::App& app) {
  auto opts = std::make_shared<UpgradeOptions>();
  CLI::App* gauges = app.get_subcommand("gauges");
  auto* cmd =
      gauges->add_subcommand("upgrade", "Upgrades the gauges from Upgrade v1 to v2, as the installer window does");
  cmd->footer(
      "The installer's run without its window: backups, patching program, verification, roll-back and the\n"
      "aircraft.cfg keys, one step after the other without waiting. Prints the progress lines and the error\n"
      "reports (\"ERROR: \" and the text) as it writes them to VantorUpgrade\\Install_v2_Vol1.log, without\n"
      "the window's closing hint and with paths in this system's form; never asks. The error reports, and a\n"
      "log that could not be written, also go to standard error (unless it shows in the same place). Outside\n"
      "Windows a Windows patching program runs through Wine, in the Wine prefix that holds the simulator\n"
      "folder (else WINEPREFIX, else ~/.wine). Exit status: 0 when every entry succeeded, 3 when an entry\n"
      "failed, 4 when no gauge was found (nothing upgraded), 1 when the root is not a folder, 2 for bad\n"
      "arguments.");
  cmd->add_option("--root", opts->root, "Simulator root folder (SimRoot)")->required();
  cmd->callback([opts] {
    // Through the path functions of every other file access: a path held as
    // UTF-8 text never goes through the ANSI code page of Windows.
    if (!common::IsFolder(common::NativePath(opts->root))) {
      fleetcli::Fail("not a folder: " + opts->root);
      return;
    }
    ConsoleWindow console;
    gaugepatcher::InstallLog log(opts->root);
    gaugepatcher::InstallerChannels channels(console, log);
    gaugepatcher::FileOperations files;
    gaugepatcher::ProcessRunner runner;
    gaugepatcher::UpgradeRun run(opts->root, channels, console, files, runner);
    while (!run.Complete()) run.Tick();
    log.Close();
    if (!log.Problem().empty()) console.Warn(log.Problem());
    if (!run.AllSucceeded()) {
      fleetcli::SetExitCode(kEntriesFailed);
    } else if (run.NothingFound()) {
      fleetcli::SetExitCode(kNothingFound);
    }
  });
}

// After the "gauges" group, which it joins.
const fleetcli::CommandRegistration kGaugesUpgrade{"gauges upgrade", 61, RegisterGaugesUpgrade};

}  // namespace
