#include "fleetpanel/settings/configuration_dialog.h"

#include <utility>

#include "fleetpanel/res/resource.h"
#include "ui/write_failure.h"

namespace settings {

namespace {

// A preference's row of the preference table, which gives the labels of its
// values and the range the window can set.
const PreferenceKey& Row(std::string_view name) { return *FindPreferenceKey(name); }

// The label of VALUE of preference NAME, as its radio shows it.
std::string Label(std::string_view name, int value) { return ValueText(Row(name), value); }

constexpr std::string_view kErrorCaption = "ERROR";
constexpr std::string_view kStatusCaption = "Status";

// Radio of a modifier value, 0 when none shows it. 0 (no modifier) shows as
// Control-Shift, which it becomes as soon as no lock key is chosen.
int ModifierRadio(int modifier) {
  switch (modifier) {
    case 1: return kShiftRadio;
    case 2: return kControlRadio;
    case 0:
    case 3: return kControlShiftRadio;
    case 4: return kWindowsRadio;
    default: return 0;
  }
}

// Radio of a lock value, 0 when none shows it.
int LockRadio(int lock) {
  switch (lock) {
    case 0: return kNoLockRadio;
    case 1: return kScrollLockRadio;
    case 2: return kCapsLockRadio;
    case 3: return kNumLockRadio;
    default: return 0;
  }
}

}  // namespace

const ui::DialogTemplate& ConfigurationTemplate() {
  using namespace ui;
  // Two columns of group boxes below the banner: the left one 211 units wide
  // from x 7, the right one 184 wide from x 248; boxes side by side share
  // their top and bottom. Ok comes first, so it takes the focus at opening.
  // Every group box starts a group, so each set of radios is a group of its
  // own; "None" is the first of the lock keys. A radio's caption is its
  // value's label in the preference table. The banner keeps its drawn size,
  // 638 x 101 pixels, which is its place with the usual dialog font at 96 dpi.
  static const DialogTemplate t{
      .id = kConfigurationTemplate,
      .caption = "Configuration",
      .cx = 439,
      .cy = 293,
      .style = kDlgStandard | kDlgCentre,
      .font = FontSpec{},
      .controls =
          {
              DefPushButton(kIdOk, "Ok", 328, 273, 50, 14, kGroup | kTabStop),
              PushButton(kIdCancel, "Cancel", 382, 273, 50, 14, kTabStop),
              Picture(kIdStatic, IDB_CONFIGURATION_BANNER, 7, 7, 425, 62, kGroup),

              GroupBox(kRealismGroup, "User Experience (Realism)", 7, 82, 211, 50, kGroup),
              AutoRadioButton(kBeginnerRadio, Label("UserExperience", 0), 17, 94, 100, 10, kGroup | kTabStop),
              AutoRadioButton(kIntermediateRadio, Label("UserExperience", 1), 17, 105, 100, 10),
              AutoRadioButton(kExpertRadio, Label("UserExperience", 2), 17, 116, 100, 10),

              GroupBox(kIdStatic, "IRS Alignment Time", 7, 136, 211, 30, kGroup),
              Trackbar(kIrsTrackbar, 13, 146, 152, 15, kTabStop | kNoTicks),
              Text(kIrsLabel, "", 168, 148, 42, 11, kBorder | kCentre),

              GroupBox(kUnitGroup, "Unit System", 7, 170, 211, 30, kGroup),
              AutoRadioButton(kMetricRadio, Label("UnitSystem", 0), 17, 183, 90, 10, kGroup | kTabStop),
              AutoRadioButton(kImperialRadio, Label("UnitSystem", 1), 112, 183, 100, 10),

              GroupBox(kIdStatic, "Panel Sound Volume", 7, 204, 211, 30, kGroup),
              Trackbar(kVolumeTrackbar, 13, 214, 152, 15, kTabStop | kNoTicks),
              Text(kVolumeLabel, "", 168, 216, 42, 11, kBorder | kCentre),

              GroupBox(kIdStatic, "Network Flight", 7, 238, 211, 30, kGroup),
              AutoCheckBox(kFsuipcCheck, "Use FSUIPC for Squawk Box 3 support", 17, 251, 190, 10, kTabStop),

              GroupBox(kMcduGroup, "MCDU Keyboard Input", 248, 82, 184, 84, kGroup),
              Text(kIdStatic, "Key Modifiers", 258, 95, 80, 8),
              AutoRadioButton(kShiftRadio, Label("Modifier", 1), 258, 107, 80, 10, kGroup | kTabStop),
              AutoRadioButton(kControlRadio, Label("Modifier", 2), 258, 119, 80, 10),
              AutoRadioButton(kControlShiftRadio, Label("Modifier", 3), 258, 131, 80, 10),
              AutoRadioButton(kWindowsRadio, Label("Modifier", 4), 258, 143, 80, 10),
              Text(kIdStatic, "Key Locks", 342, 95, 80, 8, kGroup),
              AutoRadioButton(kNoLockRadio, Label("Locker", 0), 342, 107, 80, 10, kGroup | kTabStop),
              AutoRadioButton(kScrollLockRadio, Label("Locker", 1), 342, 119, 80, 10),
              AutoRadioButton(kCapsLockRadio, Label("Locker", 2), 342, 131, 80, 10),
              AutoRadioButton(kNumLockRadio, Label("Locker", 3), 342, 143, 80, 10),

              GroupBox(kIdStatic, "Startup", 248, 170, 184, 30, kGroup),
              PushButton(kColdAndDarkButton, "Cold && Dark", 258, 181, 80, 14, kTabStop),

              GroupBox(kIdStatic, "Pushback", 248, 204, 184, 30, kGroup),
              AutoRadioButton(kStandardPushbackRadio, Label("PushbackType", 0), 258, 217, 80, 10, kGroup | kTabStop),
              AutoRadioButton(kPpuRadio, Label("PushbackType", 1), 342, 217, 80, 10),

              GroupBox(kIdStatic, "Auto-Pause", 248, 238, 184, 30, kGroup),
              AutoCheckBox(kAutoPauseCheck, "Pause 20 NM before Top of Descent", 258, 251, 168, 10, kTabStop),
          },
  };
  return t;
}

CConfigurationDlg::CConfigurationDlg(ui::CDialog* owner, std::string prefs_path)
    : ui::CDialog(ConfigurationTemplate(), owner), prefs_path_(std::move(prefs_path)) {
  MapClicked(kFsuipcCheck, [this] { OnFsuipcUsage(); });
  MapClicked(kColdAndDarkButton, [this] { OnColdAndDark(); });
  MapClicked(kAutoPauseCheck, [this] { OnAutoPause(); });
}

bool CConfigurationDlg::OnInitDialog() {
  ui::CDialog::OnInitDialog();
  // Each opening starts from the file; the controls follow the loaded
  // values, in the order of the preferences below.
  prefs_ = LoadPreferences(prefs_path_);

  if (prefs_.UnitSystem == 0 || prefs_.UnitSystem == 1) {
    CheckRadioButton(kMetricRadio, kImperialRadio, kMetricRadio + prefs_.UnitSystem);
  }
  CheckRadioButton(kStandardPushbackRadio, kPpuRadio, prefs_.PushbackType == 0 ? kStandardPushbackRadio : kPpuRadio);
  if (prefs_.UserExperience >= 0 && prefs_.UserExperience <= 2) {
    CheckRadioButton(kBeginnerRadio, kExpertRadio, kBeginnerRadio + prefs_.UserExperience);
  }

  const SettableRange volume = Row("PanelVolume").range;
  TrackbarSetRange(kVolumeTrackbar, volume.min, volume.max, false);
  TrackbarSetPos(kVolumeTrackbar, prefs_.PanelVolume, true);
  SetDlgItemText(kVolumeLabel, VolumeLevelName(prefs_.PanelVolume));
  shown_volume_ = prefs_.PanelVolume;

  const SettableRange irs = Row("IRSAlignmentTime").range;
  TrackbarSetRange(kIrsTrackbar, irs.min, irs.max, false);
  TrackbarSetPos(kIrsTrackbar, prefs_.IRSAlignmentTime, true);
  SetDlgItemText(kIrsLabel, FormatIrsTime(prefs_.IRSAlignmentTime));
  shown_irs_time_ = prefs_.IRSAlignmentTime;

  // The modifier's check mark is set from the loaded value alone; the lock
  // key then decides whether the modifiers can be chosen, and its rule
  // settles the modifier in the record (the check marks stay).
  if (const int radio = ModifierRadio(prefs_.Modifier)) CheckRadioButton(kShiftRadio, kWindowsRadio, radio);
  if (const int radio = LockRadio(prefs_.Locker)) {
    CheckRadioButton(kScrollLockRadio, kNoLockRadio, radio);
    EnableModifierRadios(prefs_.Locker == 0);
    ApplyLock(prefs_, prefs_.Locker);
  }

  CheckDlgButton(kAutoPauseCheck, prefs_.AutoPause != 0 ? 1 : 0);
  CheckDlgButton(kFsuipcCheck, prefs_.FsuipcUsage != 0 ? 1 : 0);
  // FMGCSaveMode has no control: it is carried through to the save.
  return true;  // the focus goes to Ok, the template's first control
}

void CConfigurationDlg::OnHScroll(int, ui::ScrollCode, int) {
  // Both trackbars are read whichever one moved, so a stored value beyond a
  // trackbar's range becomes the trackbar's end once anything is scrolled.
  prefs_.PanelVolume = TrackbarGetPos(kVolumeTrackbar);
  if (prefs_.PanelVolume != shown_volume_) {
    SetDlgItemText(kVolumeLabel, VolumeLevelName(prefs_.PanelVolume));
    shown_volume_ = prefs_.PanelVolume;
  }
  prefs_.IRSAlignmentTime = TrackbarGetPos(kIrsTrackbar);
  if (prefs_.IRSAlignmentTime != shown_irs_time_) ShowIrsTime(prefs_.IRSAlignmentTime);
}

void CConfigurationDlg::OnClicked(int id) {
  // A radio checks itself before it reports the click. On some systems one
  // that receives the focus from the keyboard while unchecked (a group whose
  // stored value has no radio) reports a click the user never made: ignore it.
  if (IsDlgButtonChecked(id) != 1) return;
  if (id >= kBeginnerRadio && id <= kExpertRadio) {
    // Also on the radio already checked: the level's preset time comes back.
    SelectUserExperience(prefs_, id - kBeginnerRadio);
    TrackbarSetPos(kIrsTrackbar, prefs_.IRSAlignmentTime, true);
    ShowIrsTime(prefs_.IRSAlignmentTime);
  } else if (id == kMetricRadio || id == kImperialRadio) {
    prefs_.UnitSystem = id - kMetricRadio;
  } else if (id >= kShiftRadio && id <= kWindowsRadio) {
    prefs_.Modifier = id - kShiftRadio + 1;
  } else if (id == kNoLockRadio) {
    ApplyLock(prefs_, 0);
    EnableModifierRadios(true);
    // A lock key chosen before cleared the modifier, which the rule has just
    // made Control-Shift: check that radio, so that the window shows the
    // modifier Ok will save rather than the one checked before.
    if (const int radio = ModifierRadio(prefs_.Modifier)) CheckRadioButton(kShiftRadio, kWindowsRadio, radio);
  } else if (id >= kScrollLockRadio && id <= kNumLockRadio) {
    ApplyLock(prefs_, id - kScrollLockRadio + 1);
    EnableModifierRadios(false);
  } else if (id == kStandardPushbackRadio || id == kPpuRadio) {
    prefs_.PushbackType = id - kStandardPushbackRadio;
  }
}

void CConfigurationDlg::OnFsuipcUsage() { prefs_.FsuipcUsage = IsDlgButtonChecked(kFsuipcCheck) == 1 ? 1 : 0; }

void CConfigurationDlg::OnColdAndDark() {
  // Written at once, whatever the window's end; a request that could not be
  // written is reported instead of confirmed.
  if (RequestColdAndDark(prefs_path_)) {
    MessageBox(kColdAndDarkConfirmation, kStatusCaption, ui::MessageIcon::Information);
  } else {
    ui::ReportWriteFailure(this, WriteFailureMessage(prefs_path_), kErrorCaption, ui::MessageIcon::Exclamation,
                           prefs_path_);
  }
}

void CConfigurationDlg::OnAutoPause() { prefs_.AutoPause = IsDlgButtonChecked(kAutoPauseCheck) == 1 ? 1 : 0; }

void CConfigurationDlg::OnOK() {
  if (!SavePreferences(prefs_path_, prefs_)) {
    ui::ReportWriteFailure(this, WriteFailureMessage(prefs_path_), kErrorCaption, ui::MessageIcon::Exclamation,
                           prefs_path_);
    return;
  }
  EndDialog(ui::kIdOk);
}

void CConfigurationDlg::ShowIrsTime(int seconds) {
  SetDlgItemText(kIrsLabel, FormatIrsTime(seconds));
  shown_irs_time_ = seconds;
}

void CConfigurationDlg::EnableModifierRadios(bool enable) {
  // Only whether they can be chosen; their check marks are the callers'.
  for (int id = kShiftRadio; id <= kWindowsRadio; ++id) EnableDlgItem(id, enable);
}

int RunConfiguration(ui::CDialog* owner, fleetpanel::RunState& state) {
  CConfigurationDlg dlg(owner, state.PrefsPath);
  return static_cast<int>(dlg.DoModal());
}

}  // namespace settings
