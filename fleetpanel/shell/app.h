// The configurator's application object and its two windows of its own: the
// main menu and the aircraft selector.
#pragma once

#include "fleetpanel/state/run_state.h"
#include "ui/dialog.h"

namespace shell {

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

  const ui::Icon& ApplicationIcon() const { return m_hIcon; }

 private:
  fleetpanel::RunState& state_;
  ui::Icon m_hIcon;
};

// Sets state.AircraftType to the aircraft the user clicks.
class CAircraftSelector : public ui::CDialog {
 public:
  explicit CAircraftSelector(fleetpanel::RunState& state, ui::CDialog* owner = nullptr);

  bool OnInitDialog() override;
  void OnClicked(int id) override;

 private:
  fleetpanel::RunState& state_;
};

}  // namespace shell
