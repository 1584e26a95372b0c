// The installer's only window: a progress list with the introductory lines and
// one button that first starts the upgrade run and at the end closes the
// program. A 500-millisecond window timer drives the upgrade procedure one step
// per tick; every request to close the window other than "End" is refused.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <string_view>
#include <utility>

#include "gaugepatcher/channels.h"
#include "gaugepatcher/platform.h"
#include "gaugepatcher/upgrade.h"
#include "ui/dialog.h"

namespace gaugepatcher {

// Dialog template and its controls.
inline constexpr int IDD_INSTALLER = 103;
inline constexpr int IDC_INSTALLER_PROGRESS_LIST = 1000;
inline constexpr int IDC_INSTALLER_START_END = 1001;

// The tick timer: its id and interval.
inline constexpr std::uintptr_t kTickTimerId = 1;
inline constexpr unsigned kTickMilliseconds = 500;

// Texts of the window.
inline constexpr std::string_view kStartCaption = "START";
inline constexpr std::string_view kEndCaption = "End";
inline constexpr std::string_view kExitGuardText =
    "You can not exit now before the aircraft gauge has \nbeen upgraded to version 2.";
inline constexpr std::string_view kExitGuardCaption = "ABORT";

const ui::DialogTemplate& InstallerTemplate();

// The six lines the window opens with, in order.
const std::array<std::string, 6>& IntroductoryLines();

class CInstallerDlg : public ui::CDialog, private InstallerWindow, private RunHooks {
 public:
  // SIM_ROOT: the simulator's folder (SimRoot). The procedure uses the real
  // file system and starts the real patching program.
  explicit CInstallerDlg(std::string simRoot);
  // The same, with the file operations and the program runner given (tests
  // inject faults through them). Both must outlive the dialog.
  CInstallerDlg(std::string simRoot, FileOperations& files, ProcessRunner& runner);
  ~CInstallerDlg() override;

  // Lines shown (and logged) before the introductory lines.
  void SetFirstLines(std::vector<std::string> lines) { firstLines_ = std::move(lines); }

  const UpgradeRun& Run() const { return run_; }
  bool LogOpen() const { return log_.IsOpen(); }

 protected:
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnButton();
  void OnTimer(std::uintptr_t timerId) override;
  // Enter: nothing. Without an OK button the platform would read it as "end
  // the dialog", which would end the program in the middle of the run.
  void OnOK() override;
  // The exit guard: Escape and the close box show "ABORT" and change nothing.
  void OnCancel() override;

 private:
  CInstallerDlg(std::string simRoot, std::unique_ptr<FileOperations> ownFiles, std::unique_ptr<ProcessRunner> ownRunner,
                FileOperations* files, ProcessRunner* runner);

  // InstallerWindow: the progress list and the error boxes.
  void ShowLine(std::string_view text) override;
  void ShowError(std::string_view text, std::string_view caption) override;
  // RunHooks: the closing sound, and the completion hook.
  void InformationSound() override;
  void RunComplete() override;

  std::unique_ptr<FileOperations> ownFiles_;
  std::unique_ptr<ProcessRunner> ownRunner_;
  InstallLog log_;
  InstallerChannels channels_;
  UpgradeRun run_;

  std::vector<std::string> firstLines_;
  bool started_ = false;
  std::uintptr_t m_nTimer = 0;
  ui::CListBox m_list;
  ui::CButton m_button;
  ui::Icon icon_;  // the program's icon, shown in the caption
};

// Runs the installer window on SIM_ROOT as the application's main window, until
// "End"; returns the dialog's end code. FIRST_LINES, when given, come before
// the introductory lines (they name the folder found without a command line).
std::intptr_t RunInstaller(const std::string& simRoot, const std::vector<std::string>& firstLines = {});

}  // namespace gaugepatcher
