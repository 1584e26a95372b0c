#include "gaugepatcher/installer_dialog.h"

#include "gaugepatcher/res/resource.h"

#include <utility>

namespace gaugepatcher {

const ui::DialogTemplate& InstallerTemplate() {
  using namespace ui;
  // The button's template text is a placeholder: the window names it "START"
  // as it opens.
  static const DialogTemplate t{
      .id = IDD_INSTALLER,
      .caption = "Vantor Upgrade v2 Installer",
      .cx = 429,
      .cy = 201,
      .style = kDlgStandard | kDlgAppWindow,
      .font = FontSpec{},
      .controls =
          {
              Text(kIdStatic,
                   "This application installs the Vantor Upgrade v2 and upgrades all the aircrafts accordingly.", 7, 7,
                   415, 8, kCentre),
              // A horizontal scroll bar as well: the lines that name a gauge's
              // path are wider than the list.
              ListBox(IDC_INSTALLER_PROGRESS_LIST, 25, 20, 379, 151,
                      kNoSelection | kNoIntegralHeight | kNotify | kVScroll | kHScroll | kBorder | kTabStop),
              PushButton(IDC_INSTALLER_START_END, "Button1", 176, 180, 77, 14, kTabStop),
          },
  };
  return t;
}

const std::array<std::string, 6>& IntroductoryLines() {
  static const std::array<std::string, 6> lines{
      "This application will upgrade your Vantor aircrafts from Upgrade Version 1 to Version 2.",
      "This is for Upgrade V1 users ONLY, you MUST have the Upgrade Version 1 installed.",
      "Don't be surprised if you see DOS windows appear and disappear.",
      " ",
      std::string(103, '-'),
      "Press 'START' to begin...",
  };
  return lines;
}

CInstallerDlg::CInstallerDlg(std::string simRoot)
    : CInstallerDlg(std::move(simRoot), std::make_unique<FileOperations>(), std::make_unique<ProcessRunner>(), nullptr,
                    nullptr) {}

CInstallerDlg::CInstallerDlg(std::string simRoot, FileOperations& files, ProcessRunner& runner)
    : CInstallerDlg(std::move(simRoot), nullptr, nullptr, &files, &runner) {}

CInstallerDlg::CInstallerDlg(std::string simRoot, std::unique_ptr<FileOperations> ownFiles,
                             std::unique_ptr<ProcessRunner> ownRunner, FileOperations* files, ProcessRunner* runner)
    : ui::CDialog(InstallerTemplate()),
      ownFiles_(std::move(ownFiles)),
      ownRunner_(std::move(ownRunner)),
      log_(simRoot),
      channels_(*this, log_),
      run_(std::move(simRoot), channels_, *this, files ? *files : *ownFiles_, runner ? *runner : *ownRunner_) {
  MapClicked(IDC_INSTALLER_START_END, [this] { OnButton(); });
}

CInstallerDlg::~CInstallerDlg() = default;

void CInstallerDlg::DoDataExchange() {
  m_list.Attach(*this, IDC_INSTALLER_PROGRESS_LIST);
  m_button.Attach(*this, IDC_INSTALLER_START_END);
}

bool CInstallerDlg::OnInitDialog() {
  ui::CDialog::OnInitDialog();
  // The program's icon in the caption and the task bar.
  icon_ = ui::LoadIconResource(IDI_INSTALLER);
  SetIcon(icon_, true);
  SetIcon(icon_, false);
  m_button.SetWindowText(kStartCaption);
  // The first line creates or empties the install log.
  for (const std::string& line : firstLines_) channels_.AddLine(line);
  for (const std::string& line : IntroductoryLines()) channels_.AddLine(line);
  m_button.SetFocus();
  return false;  // the focus is placed
}

void CInstallerDlg::OnButton() {
  if (!started_) {
    started_ = true;
    m_nTimer = SetTimer(kTickTimerId, kTickMilliseconds);
    m_button.EnableWindow(false);  // until the completion hook
    return;
  }
  if (!run_.Complete()) return;  // the button is disabled while the run goes on
  log_.Close();
  EndDialog(ui::kIdOk);
}

void CInstallerDlg::OnTimer(std::uintptr_t) {
  // A tick while an error box of the run is open does nothing: the procedure
  // has halted the entry before the box opened.
  run_.Tick();
}

void CInstallerDlg::OnOK() {}

void CInstallerDlg::OnCancel() {
  // The run goes on under the box: its message loop keeps delivering ticks.
  MessageBox(kExitGuardText, kExitGuardCaption, ui::MessageIcon::Warning);
}

void CInstallerDlg::ShowLine(std::string_view text) {
  m_list.AddString(text);
  // From the second line on the newest line is brought into view.
  const int count = m_list.GetCount();
  if (count >= 2) m_list.SetTopIndex(count - 1);
}

void CInstallerDlg::ShowError(std::string_view text, std::string_view caption) {
  MessageBox(text, caption, ui::MessageIcon::Error);
}

void CInstallerDlg::InformationSound() { ui::MessageBeep(ui::MessageIcon::Information); }

void CInstallerDlg::RunComplete() {
  KillTimer(m_nTimer);
  m_button.SetWindowText(kEndCaption);
  m_button.EnableWindow(true);
  // The button lost the focus when it was disabled: without it Enter, Escape
  // and Tab would reach nothing until a click.
  m_button.SetFocus();
}

std::intptr_t RunInstaller(const std::string& simRoot, const std::vector<std::string>& firstLines) {
  CInstallerDlg dlg(simRoot);
  dlg.SetFirstLines(firstLines);
  ui::CWinApp* app = ui::GetApp();
  if (app) app->m_pMainWnd = &dlg;
  const std::intptr_t result = dlg.DoModal();
  if (app) app->m_pMainWnd = nullptr;
  return result;
}

}  // namespace gaugepatcher
