// The configurator's application object and its two windows of its own: the
// main menu and the aircraft selector.
#pragma once

#include "fleetpanel/state/run_state.h"
#include "ui/dialog.h"

namespace shell {

// Template of the main menu "FS9 Vantor Config" and its four tool buttons
// (each shows only its banner).
inline constexpr int IDD_MAIN_MENU = 101;
inline constexpr int IDC_MENU_CONFIGURATION = 1000;
inline constexpr int IDC_MENU_LOAD_MANAGER = 1001;
inline constexpr int IDC_MENU_FUEL_PLANNER = 1002;
inline constexpr int IDC_MENU_KEY_CONFIG = 1003;

// Template of the aircraft selector and its five aircraft buttons, one radio
// group in the order of the aircraft types.
inline constexpr int IDD_AIRCRAFT_SELECTOR = 129;
inline constexpr int IDC_SELECT_A318 = 1008;
inline constexpr int IDC_SELECT_A319 = 1009;
inline constexpr int IDC_SELECT_A320 = 1010;
inline constexpr int IDC_SELECT_A321 = 1011;
inline constexpr int IDC_SELECT_ACJ = 1012;

const ui::DialogTemplate& MainMenuTemplate();
const ui::DialogTemplate& AircraftSelectorTemplate();

class CConfiguratorApp : public ui::CWinApp {
 public:
  // Runs the main menu and returns false: the program ends with it.
  bool InitInstance() override;

  // The run state of the program, which the menu hands to each tool.
  fleetpanel::RunState& State() { return state_; }

 private:
  fleetpanel::RunState state_;
};

class CMainMenuDlg : public ui::CDialog {
 public:
  explicit CMainMenuDlg(fleetpanel::RunState& state);

  bool OnInitDialog() override;
  bool OnPaint(ui::PaintContext& dc) override;
  ui::Icon OnQueryDragIcon() override;
  // "About..." of the system menu.
  bool OnSysCommand(unsigned commandId) override;

  void OnAircraftConfiguration();
  void OnLoadManager();
  void OnFuelPlanner();
  void OnKeyConfig();

  const ui::Icon& ApplicationIcon() const { return icon_; }

 private:
  fleetpanel::RunState& state_;
  ui::Icon icon_;
};

// Sets state.AircraftType to the aircraft the user clicks.
class CAircraftSelector : public ui::CDialog {
 public:
  CAircraftSelector(ui::CDialog* owner, fleetpanel::RunState& state);

  bool OnInitDialog() override;
  void OnClicked(int id) override;

 private:
  fleetpanel::RunState& state_;
};

}  // namespace shell
