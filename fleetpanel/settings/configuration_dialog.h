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
#include "fleetpanel/state/run_state.h"
#include "ui/dialog.h"

namespace settings {

// Template 145, "Configuration".
inline constexpr int kConfigurationTemplate = 145;

// Controls, as the user meets them: the left column top to bottom, then the
// right one.
inline constexpr int kRealismGroup = 1010;
inline constexpr int kBeginnerRadio = 1007;
inline constexpr int kIntermediateRadio = 1008;
inline constexpr int kExpertRadio = 1009;
inline constexpr int kIrsTrackbar = 1025;
inline constexpr int kIrsLabel = 1021;
inline constexpr int kUnitGroup = 1011;
inline constexpr int kMetricRadio = 1004;
inline constexpr int kImperialRadio = 1005;
inline constexpr int kVolumeTrackbar = 1003;
inline constexpr int kVolumeLabel = 1006;
inline constexpr int kFsuipcCheck = 1027;
inline constexpr int kMcduGroup = 1012;
inline constexpr int kShiftRadio = 1013;     // Modifier 1
inline constexpr int kControlRadio = 1014;   // Modifier 2
inline constexpr int kControlShiftRadio = 1015;  // Modifier 3
inline constexpr int kWindowsRadio = 1016;   // Modifier 4
inline constexpr int kNoLockRadio = 1020;    // Locker 0, shown first of the lock keys
inline constexpr int kScrollLockRadio = 1017;  // Locker 1
inline constexpr int kCapsLockRadio = 1018;  // Locker 2
inline constexpr int kNumLockRadio = 1019;   // Locker 3
inline constexpr int kColdAndDarkButton = 1022;
inline constexpr int kStandardPushbackRadio = 1023;
inline constexpr int kPpuRadio = 1024;
inline constexpr int kAutoPauseCheck = 1026;

// The window's template, as data.
const ui::DialogTemplate& ConfigurationTemplate();

class CConfigurationDlg : public ui::CDialog {
 public:
  // PREFS_PATH: the profile file read at opening and written by Ok and by
  // Cold & Dark.
  CConfigurationDlg(ui::CDialog* owner, std::string prefs_path);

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

  std::string prefs_path_;
  Preferences prefs_;
  // The values the two labels show, so that a scroll rewrites a label only
  // when its value changed.
  int shown_volume_ = 0;
  int shown_irs_time_ = 0;
};

// Runs the window modally, owned by OWNER, on the preferences of
// state.PrefsPath. Returns 1 when the preferences were saved by Ok, 2 when
// the window was closed any other way (Cancel, Escape, the close box).
int RunConfiguration(ui::CDialog* owner, fleetpanel::RunState& state);

}  // namespace settings
