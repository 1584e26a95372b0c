// The configurator's application object and its two windows of its own: the
// main menu and the aircraft selector.
#pragma once

#include "ui/dialog.h"

namespace shell {

class CConfiguratorApp : public ui::CWinApp {
 public:
  // Runs the main menu and returns false: the program ends with it.
  bool InitInstance() override;
};

class CMainMenuDlg : public ui::CDialog {
 public:
  CMainMenuDlg();

  bool OnInitDialog() override;
  bool OnPaint(ui::PaintContext& dc) override;
  ui::Icon OnQueryDragIcon() override;

  void OnAircraftConfiguration();
  void OnLoadManager();
  void OnFuelPlanner();
  void OnKeyConfig();

  const ui::Icon& ApplicationIcon() const { return m_hIcon; }

 private:
  ui::Icon m_hIcon;
};

class CAircraftSelector : public ui::CDialog {
 public:
  explicit CAircraftSelector(ui::CDialog* owner = nullptr);

  bool OnInitDialog() override;
  void OnClicked(int id) override;
};

}  // namespace shell
