// The "Configuration" window: the preferences of section "Common" of
// Prefs.cfg, shown on template 145 and edited in memory while it is open,
// saved by Ok, dropped by Cancel; and the cold-and-dark request, written at
// the click.
//
// A small dialog class stands for the window's dialog procedure: it handles
// the same events (initialisation, horizontal scroll from either trackbar,
// the controls' clicks) in the same order, and leaves every other event to
// the default handling.
#pragma once

#include <string>

#include "fleetpanel/settings/preferences.h"
#include "ui/dialog.h"

namespace settings {

// Template 145, "Configuration".
inline constexpr int IDD_CONFIGURATION = 145;

// Controls, as the user meets them: the left column top to bottom, then the
// right one.
inline constexpr int IDC_CONFIGURATION_REALISM_GROUP = 1010;
inline constexpr int IDC_CONFIGURATION_BEGINNER = 1007;
inline constexpr int IDC_CONFIGURATION_INTERMEDIATE = 1008;
inline constexpr int IDC_CONFIGURATION_EXPERT = 1009;
inline constexpr int IDC_CONFIGURATION_IRS_TIME = 1025;
inline constexpr int IDC_CONFIGURATION_IRS_LABEL = 1021;
inline constexpr int IDC_CONFIGURATION_UNIT_GROUP = 1011;
inline constexpr int IDC_CONFIGURATION_METRIC = 1004;
inline constexpr int IDC_CONFIGURATION_IMPERIAL = 1005;
inline constexpr int IDC_CONFIGURATION_VOLUME = 1003;
inline constexpr int IDC_CONFIGURATION_VOLUME_LABEL = 1006;
inline constexpr int IDC_CONFIGURATION_FSUIPC = 1027;
inline constexpr int IDC_CONFIGURATION_MCDU_GROUP = 1012;
inline constexpr int IDC_CONFIGURATION_SHIFT = 1013;          // Modifier 1
inline constexpr int IDC_CONFIGURATION_CONTROL = 1014;        // Modifier 2
inline constexpr int IDC_CONFIGURATION_CONTROL_SHIFT = 1015;  // Modifier 3
inline constexpr int IDC_CONFIGURATION_WINDOWS = 1016;        // Modifier 4
inline constexpr int IDC_CONFIGURATION_NO_LOCK = 1020;        // Locker 0, shown first of the lock keys
inline constexpr int IDC_CONFIGURATION_SCROLL_LOCK = 1017;    // Locker 1
inline constexpr int IDC_CONFIGURATION_CAPS_LOCK = 1018;      // Locker 2
inline constexpr int IDC_CONFIGURATION_NUM_LOCK = 1019;       // Locker 3
inline constexpr int IDC_CONFIGURATION_COLD_AND_DARK = 1022;
inline constexpr int IDC_CONFIGURATION_STANDARD_PUSHBACK = 1023;
inline constexpr int IDC_CONFIGURATION_PPU = 1024;
inline constexpr int IDC_CONFIGURATION_AUTO_PAUSE = 1026;

// The window's template, as data.
const ui::DialogTemplate& ConfigurationTemplate();

class CConfigurationDlg : public ui::CDialog {
 public:
  // prefsPath: the profile file read at opening and written by Ok and by
  // Cold & Dark.
  CConfigurationDlg(ui::CDialog* owner, std::string prefsPath);

 protected:
  bool OnInitDialog() override;
  // Either trackbar.
  void OnHScroll(int id, ui::ScrollCode code, int pos) override;
  // The radios, by group.
  void OnClicked(int id) override;
  void OnFsuipcUsage();
  void OnColdAndDark();
  void OnAutoPause();
  // Saves all ten preferences and ends with 1. When the file cannot be
  // written it says so and stays open with the user's choices, so that they
  // can retry or cancel: a failed save never ends as a confirmed one.
  void OnOK() override;

 private:
  void ShowIrsTime(int seconds);
  void EnableModifierRadios(bool enable);

  std::string prefsPath_;
  Preferences prefs_;
  // The values the two labels show, so that a scroll rewrites a label only
  // when its value changed.
  int shownVolume_ = 0;
  int shownIrsTime_ = 0;
};

// Runs the window modally, owned by OWNER, on the preferences of the file
// prefsPath. Returns 1 when the preferences were saved by Ok, 2 when the
// window was closed any other way (Cancel, Escape, the close box), -1 when no
// window can be shown.
int RunConfiguration(ui::CDialog* owner, const std::string& prefsPath);

}  // namespace settings
