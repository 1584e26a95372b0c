// The installer's output: the three channels through which the upgrade
// procedure says everything, the install log they write, what the installer
// window provides to them, and the aircraft.cfg edit.
#pragma once

#include "gaugepatcher/platform.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace gaugepatcher {

// The install log's place below SimRoot.
inline constexpr std::string_view kLogFolder = "VantorUpgrade";
inline constexpr std::string_view kLogFileName = "Install_v2_Vol1.log";

// The three output channels the procedure calls.
class OutputChannels {
 public:
  virtual ~OutputChannels() = default;
  // Shows TEXT as the newest line of the progress list and writes it to the log.
  virtual void AddLine(std::string_view text) = 0;
  // Writes TEXT to the log only.
  virtual void LogLine(std::string_view text) = 0;
  // Writes "ERROR: " and TEXT to the log, then shows TEXT in a modal error box
  // with CAPTION; returns once the user has dismissed it.
  virtual void ReportError(std::string_view text, std::string_view caption) = 0;
  // Why the install log cannot be written when something other than a file
  // stands at its name (the line shown for it), or nothing.
  virtual std::string LogProblem() const { return {}; }
};

// What the installer window provides to the channels.
class InstallerWindow {
 public:
  virtual ~InstallerWindow() = default;
  // Appends TEXT to the progress list and brings the newest line into view.
  virtual void ShowLine(std::string_view text) = 0;
  // Modal box with TEXT, CAPTION, the error icon and one OK button.
  virtual void ShowError(std::string_view text, std::string_view caption) = 0;
};

// The install log, "Install_v2_Vol1.log" in "VantorUpgrade" below SimRoot.
// The first line creates or empties the file; it then stays open until
// Close(). Each line reaches the system as it is written, so a killed
// installer loses none. When the file cannot be opened the line is lost and
// the next line tries again; when the system refuses it (a read-only file,
// folder or disk, or no permission), or the file has no write permission for
// anyone (as the read-only attribute, even for root), Problem() says why
// until an opening succeeds. A line that the file did not take (a full disk)
// ends the log: no later line is written, and Problem() says why. Only a regular file is written (a symbolic link
// to one is followed): a FIFO, a device or a folder at the log's name is never
// opened in a way that waits, nor written, and Problem() says so.
class InstallLog {
 public:
  explicit InstallLog(std::string_view simRoot);
  ~InstallLog();
  InstallLog(const InstallLog&) = delete;
  InstallLog& operator=(const InstallLog&) = delete;

  void LogLine(std::string_view text);
  // Opens the log unless it is open already; false when it cannot be.
  bool Open();
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  // The line that tells why the log cannot be written when something other
  // than a regular file stands at its name, when the system refuses it, or
  // why a line did not reach it; empty otherwise.
  const std::string& Problem() const { return problem_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  std::string problem_;
  bool ended_ = false;  // a line did not reach the file: none is written any more
};

// The channels of the installer: the window's list and boxes, and the log.
class InstallerChannels final : public OutputChannels {
 public:
  InstallerChannels(InstallerWindow& window, InstallLog& log) : window_(window), log_(log) {}
  void AddLine(std::string_view text) override;
  void LogLine(std::string_view text) override;
  void ReportError(std::string_view text, std::string_view caption) override;
  std::string LogProblem() const override { return log_.Problem(); }

 private:
  InstallerWindow& window_;
  InstallLog& log_;
  bool first_ = true;
};

// Adds the two upgrade keys to the aircraft.cfg at CFG_PATH in one atomic
// write through FILES ("Electrical" electric_always_available=0, "Radios"
// Adf.2=1), then writes the line "Aircraft updated (ADF2 added).". The result
// of the write is not examined: the procedure has made "aircraft.upg1" before.
void UpdateAircraftCfg(std::string_view cfgPath, OutputChannels& out, FileOperations& files);

// True when the aircraft.cfg at CFG_PATH holds both upgrade keys with the
// values that UpdateAircraftCfg writes.
bool AircraftCfgUpgraded(std::string_view cfgPath);

}  // namespace gaugepatcher
