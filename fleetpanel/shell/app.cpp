#include "fleetpanel/shell/app.h"

#include <array>

#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/fuel/fuel_planner_dialog.h"
#include "fleetpanel/keys/key_config_dialog.h"
#include "fleetpanel/loadmanager/load_manager_dialog.h"
#include "fleetpanel/res/resource.h"
#include "fleetpanel/settings/configuration_dialog.h"
#include "fleetpanel/shell/shell.h"
#include "ui/write_failure.h"

namespace shell {

namespace {

// Pictures loaded the first time their window opens and kept for the run.
struct Picture {
  int control;
  int bitmap;
};
constexpr std::array<Picture, 4> kMenuPictures{{
    {IDC_MENU_CONFIGURATION, IDB_MENU_CONFIGURATION},
    {IDC_MENU_LOAD_MANAGER, IDB_MENU_LOAD_MANAGER},
    {IDC_MENU_FUEL_PLANNER, IDB_MENU_FUEL_PLANNER},
    {IDC_MENU_KEY_CONFIG, IDB_MENU_KEY_CONFIG},
}};
constexpr std::array<Picture, 5> kSelectorPictures{{
    {IDC_SELECT_A318, aircraft::AircraftOf(aircraft::kA318).selectorPicture},
    {IDC_SELECT_A319, aircraft::AircraftOf(aircraft::kA319).selectorPicture},
    {IDC_SELECT_A320, aircraft::AircraftOf(aircraft::kA320).selectorPicture},
    {IDC_SELECT_A321, aircraft::AircraftOf(aircraft::kA321).selectorPicture},
    {IDC_SELECT_ACJ, aircraft::AircraftOf(aircraft::kACJ).selectorPicture},
}};

std::array<ui::Bitmap, 4> g_menuPictures;
std::array<ui::Bitmap, 5> g_selectorPictures;

template <std::size_t N>
void ShowPictures(ui::CDialog& dialog, const std::array<Picture, N>& pictures, std::array<ui::Bitmap, N>& loaded) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!loaded[i].IsLoaded()) loaded[i] = ui::LoadBitmapResource(pictures[i].bitmap);
    dialog.SetButtonBitmap(pictures[i].control, loaded[i]);
  }
}

}  // namespace

// --- Application ---------------------------------------------------------

bool CConfiguratorApp::InitInstance() {
  ui::InitCommonControls();
  ui::CWinApp::InitInstance();
  ui::EnableControlContainer();
  // The framework's customary key; nothing is stored under it.
  SetRegistryKey("Local AppWizard-Generated Applications");
  // The key tables follow the language of the user's keyboard layout
  // (GetKeyboardLayout), asked at their first use.
  state_.Keys.Layout.SetLanguageSource([] { return static_cast<int>(ui::InputLanguage()); });

  CMainMenuDlg dlg(state_);
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return false;
}

// --- Main menu -------------------------------------------------------------

CMainMenuDlg::CMainMenuDlg(fleetpanel::RunState& state) : ui::CDialog(MainMenuTemplate()), state_(state) {
  icon_ = ui::LoadIconResource(IDI_APPLICATION_ICON);
  MapClicked(IDC_MENU_CONFIGURATION, [this] { OnAircraftConfiguration(); });
  MapClicked(IDC_MENU_LOAD_MANAGER, [this] { OnLoadManager(); });
  MapClicked(IDC_MENU_FUEL_PLANNER, [this] { OnFuelPlanner(); });
  MapClicked(IDC_MENU_KEY_CONFIG, [this] { OnKeyConfig(); });
}

bool CMainMenuDlg::OnInitDialog() {
  ui::CDialog::OnInitDialog();
  SetIcon(icon_, true);
  SetIcon(icon_, false);
  ShowPictures(*this, kMenuPictures, g_menuPictures);
  ResolveSimRoot(state_);
  AppendSystemMenuItem(IDM_ABOUTBOX, kAboutMenuText);
  // Once per run: a per-user copy of a file we write may be what the
  // simulator reads.
  const std::vector<common::VirtualStoreCopy> copies = common::FindVirtualStoreCopies(WrittenFiles(state_));
  if (!copies.empty()) MessageBox(common::VirtualStoreNotice(copies), ui::kWarningCaption, ui::MessageIcon::Warning);
  return true;
}

bool CMainMenuDlg::OnSysCommand(unsigned commandId) {
  if (commandId != IDM_ABOUTBOX) return false;
  MessageBox(AboutText(state_.SimRoot), kAboutCaption, ui::MessageIcon::Information);
  return true;
}

bool CMainMenuDlg::OnPaint(ui::PaintContext& dc) {
  if (!IsIconic()) return false;
  dc.EraseIconBackground();
  const ui::Size icon = ui::LargeIconSize();
  const ui::Size client = dc.ClientSize();
  const int x = (client.cx - icon.cx + 1) / 2;
  const int y = (client.cy - icon.cy + 1) / 2;
  dc.DrawIcon(x, y, icon_);
  return true;
}

ui::Icon CMainMenuDlg::OnQueryDragIcon() { return icon_; }

// Shown after the configuration window saved the preferences (eleven blanks
// after the line break).
constexpr std::string_view kConfigurationNote =
    "NOTE: Any change made in the configuration window will be taken into account\n"
    "           only next time the aircraft is loaded in Flight Simulator.";

void CMainMenuDlg::OnAircraftConfiguration() {
  // The window ends with Ok only once the preferences are saved, so the note
  // never follows a save that failed.
  if (settings::RunConfiguration(this, state_.PrefsPath) == ui::kIdOk) {
    MessageBox(kConfigurationNote, ui::kWarningCaption, ui::MessageIcon::Information);
  }
}

void CMainMenuDlg::OnLoadManager() {
  ChooseAircraft(this, state_);
  // The load manager reads the installed aircraft once and says when it is
  // not installed, before any window opens.
  const loadmanager::LoadManagerResult ended = loadmanager::RunLoadManager(this, state_);
  if (ended.notInstalled) {
    MessageBox(ended.notInstalledMessage, ui::kErrorCaption, ui::MessageIcon::Exclamation);
  } else {
    if (ended.endCode == ui::kIdOk && ended.saved) {
      const payload::PayloadSaveResult& saved = *ended.saved;
      if (saved.Ok()) {
        state_.SavedZfwKg[static_cast<std::size_t>(state_.AircraftType)] = saved.zfwKg;
        MessageBox(loadmanager::kPayloadSavedMessage, ui::kWarningCaption, ui::MessageIcon::Information);
      } else {
        // The saved notice would report a failure as success: the user learns
        // which file kept its old payload, and the fuel planner keeps the
        // weight last saved.
        // A protected folder (below "Program Files") adds the offer to start
        // again as administrator.
        ui::ReportWriteFailure(this, loadmanager::PayloadNotSavedMessage(saved), ui::kErrorCaption,
                               ui::MessageIcon::Error, saved.failed.empty() ? std::string() : saved.failed.front());
      }
    }
  }
  state_.AircraftType = aircraft::kNoAircraft;
}

void CMainMenuDlg::OnFuelPlanner() {
  ChooseAircraft(this, state_);
  // The installed aircraft, read once: the installation test, then the
  // window with its payload and limits.
  if (const aircraft::Aircraft* type = aircraft::FindAircraft(state_.AircraftType)) {
    const payload::InstalledAircraft installed = payload::ReadInstalledAircraft(*type, state_.SimRoot);
    if (installed.IsInstalled()) {
      fuel::RunFuelPlanner(/*owner=*/nullptr, state_, installed);
    } else {
      MessageBox(aircraft::NotInstalledMessage(installed.files), ui::kErrorCaption, ui::MessageIcon::Exclamation);
    }
  }
  state_.AircraftType = aircraft::kNoAircraft;
}

void CMainMenuDlg::OnKeyConfig() { keys::RunKeyConfig(this, state_.PrefsPath, state_.Keys); }

// --- Aircraft selector -----------------------------------------------------

CAircraftSelector::CAircraftSelector(ui::CDialog* owner, fleetpanel::RunState& state)
    : ui::CDialog(AircraftSelectorTemplate(), owner), state_(state) {}

bool CAircraftSelector::OnInitDialog() {
  ui::CDialog::OnInitDialog();
  ShowPictures(*this, kSelectorPictures, g_selectorPictures);
  // The focus starts on "Select an aircraft...": on some systems a radio
  // button that receives the focus reports a click, which would choose an
  // aircraft the user never picked.
  GotoDlgCtrl(ui::kIdCancel);
  return false;
}

void CAircraftSelector::OnClicked(int id) {
  if (id >= IDC_SELECT_A318 && id <= IDC_SELECT_ACJ) state_.AircraftType = id - IDC_SELECT_A318 + aircraft::kA318;
}

void ChooseAircraft(ui::CDialog* owner, fleetpanel::RunState& state) {
  while (state.AircraftType == aircraft::kNoAircraft) {
    CAircraftSelector selector(owner, state);
    if (selector.DoModal() == -1) return;  // no window can be shown: do not spin
  }
}

}  // namespace shell
