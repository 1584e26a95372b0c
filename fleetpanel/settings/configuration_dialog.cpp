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
    case 1: return IDC_CONFIGURATION_SHIFT;
    case 2: return IDC_CONFIGURATION_CONTROL;
    case 0:
    case 3: return IDC_CONFIGURATION_CONTROL_SHIFT;
    case 4: return IDC_CONFIGURATION_WINDOWS;
    default: return 0;
  }
}

// Radio of a lock value, 0 when none shows it.
int LockRadio(int lock) {
  switch (lock) {
    case 0: return IDC_CONFIGURATION_NO_LOCK;
    case 1: return IDC_CONFIGURATION_SCROLL_LOCK;
    case 2: return IDC_CONFIGURATION_CAPS_LOCK;
    case 3: return IDC_CONFIGURATION_NUM_LOCK;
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
      .id = IDD_CONFIGURATION,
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

              GroupBox(IDC_CONFIGURATION_REALISM_GROUP, "User Experience (Realism)", 7, 82, 211, 50, kGroup),
              AutoRadioButton(IDC_CONFIGURATION_BEGINNER, Label("UserExperience", 0), 17, 94, 100, 10, kGroup | kTabStop),
              AutoRadioButton(IDC_CONFIGURATION_INTERMEDIATE, Label("UserExperience", 1), 17, 105, 100, 10),
              AutoRadioButton(IDC_CONFIGURATION_EXPERT, Label("UserExperience", 2), 17, 116, 100, 10),

              GroupBox(kIdStatic, "IRS Alignment Time", 7, 136, 211, 30, kGroup),
              Trackbar(IDC_CONFIGURATION_IRS_TIME, 13, 146, 152, 15, kTabStop | kNoTicks),
              Text(IDC_CONFIGURATION_IRS_LABEL, "", 168, 148, 42, 11, kBorder | kCentre),

              GroupBox(IDC_CONFIGURATION_UNIT_GROUP, "Unit System", 7, 170, 211, 30, kGroup),
              AutoRadioButton(IDC_CONFIGURATION_METRIC, Label("UnitSystem", 0), 17, 183, 90, 10, kGroup | kTabStop),
              AutoRadioButton(IDC_CONFIGURATION_IMPERIAL, Label("UnitSystem", 1), 112, 183, 100, 10),

              GroupBox(kIdStatic, "Panel Sound Volume", 7, 204, 211, 30, kGroup),
              Trackbar(IDC_CONFIGURATION_VOLUME, 13, 214, 152, 15, kTabStop | kNoTicks),
              Text(IDC_CONFIGURATION_VOLUME_LABEL, "", 168, 216, 42, 11, kBorder | kCentre),

              GroupBox(kIdStatic, "Network Flight", 7, 238, 211, 30, kGroup),
              AutoCheckBox(IDC_CONFIGURATION_FSUIPC, "Use FSUIPC for Squawk Box 3 support", 17, 251, 190, 10, kTabStop),

              GroupBox(IDC_CONFIGURATION_MCDU_GROUP, "MCDU Keyboard Input", 248, 82, 184, 84, kGroup),
              Text(kIdStatic, "Key Modifiers", 258, 95, 80, 8),
              AutoRadioButton(IDC_CONFIGURATION_SHIFT, Label("Modifier", 1), 258, 107, 80, 10, kGroup | kTabStop),
              AutoRadioButton(IDC_CONFIGURATION_CONTROL, Label("Modifier", 2), 258, 119, 80, 10),
              AutoRadioButton(IDC_CONFIGURATION_CONTROL_SHIFT, Label("Modifier", 3), 258, 131, 80, 10),
              AutoRadioButton(IDC_CONFIGURATION_WINDOWS, Label("Modifier", 4), 258, 143, 80, 10),
              Text(kIdStatic, "Key Locks", 342, 95, 80, 8, kGroup),
              AutoRadioButton(IDC_CONFIGURATION_NO_LOCK, Label("Locker", 0), 342, 107, 80, 10, kGroup | kTabStop),
              AutoRadioButton(IDC_CONFIGURATION_SCROLL_LOCK, Label("Locker", 1), 342, 119, 80, 10),
              AutoRadioButton(IDC_CONFIGURATION_CAPS_LOCK, Label("Locker", 2), 342, 131, 80, 10),
              AutoRadioButton(IDC_CONFIGURATION_NUM_LOCK, Label("Locker", 3), 342, 143, 80, 10),

              GroupBox(kIdStatic, "Startup", 248, 170, 184, 30, kGroup),
              PushButton(IDC_CONFIGURATION_COLD_AND_DARK, "Cold && Dark", 258, 181, 80, 14, kTabStop),

              GroupBox(kIdStatic, "Pushback", 248, 204, 184, 30, kGroup),
              AutoRadioButton(IDC_CONFIGURATION_STANDARD_PUSHBACK, Label("PushbackType", 0), 258, 217, 80, 10, kGroup | kTabStop),
              AutoRadioButton(IDC_CONFIGURATION_PPU, Label("PushbackType", 1), 342, 217, 80, 10),

              GroupBox(kIdStatic, "Auto-Pause", 248, 238, 184, 30, kGroup),
              AutoCheckBox(IDC_CONFIGURATION_AUTO_PAUSE, "Pause 20 NM before Top of Descent", 258, 251, 168, 10, kTabStop),
          },
  };
  return t;
}

CConfigurationDlg::CConfigurationDlg(ui::CDialog* owner, std::string prefsPath)
    : ui::CDialog(ConfigurationTemplate(), owner), prefsPath_(std::move(prefsPath)) {
  MapClicked(IDC_CONFIGURATION_FSUIPC, [this] { OnFsuipcUsage(); });
  MapClicked(IDC_CONFIGURATION_COLD_AND_DARK, [this] { OnColdAndDark(); });
  MapClicked(IDC_CONFIGURATION_AUTO_PAUSE, [this] { OnAutoPause(); });
}

bool CConfigurationDlg::OnInitDialog() {
  ui::CDialog::OnInitDialog();
  // Each opening starts from the file; the controls follow the loaded
  // values, in the order of the preferences below.
  prefs_ = LoadPreferences(prefsPath_);

  if (prefs_.UnitSystem == 0 || prefs_.UnitSystem == 1) {
    CheckRadioButton(IDC_CONFIGURATION_METRIC, IDC_CONFIGURATION_IMPERIAL, IDC_CONFIGURATION_METRIC + prefs_.UnitSystem);
  }
  CheckRadioButton(IDC_CONFIGURATION_STANDARD_PUSHBACK, IDC_CONFIGURATION_PPU, prefs_.PushbackType == 0 ? IDC_CONFIGURATION_STANDARD_PUSHBACK : IDC_CONFIGURATION_PPU);
  if (prefs_.UserExperience >= 0 && prefs_.UserExperience <= 2) {
    CheckRadioButton(IDC_CONFIGURATION_BEGINNER, IDC_CONFIGURATION_EXPERT, IDC_CONFIGURATION_BEGINNER + prefs_.UserExperience);
  }

  const SettableRange volume = Row("PanelVolume").range;
  TrackbarSetRange(IDC_CONFIGURATION_VOLUME, volume.min, volume.max, false);
  TrackbarSetPos(IDC_CONFIGURATION_VOLUME, prefs_.PanelVolume, true);
  SetDlgItemText(IDC_CONFIGURATION_VOLUME_LABEL, VolumeLevelName(prefs_.PanelVolume));
  shownVolume_ = prefs_.PanelVolume;

  const SettableRange irs = Row("IRSAlignmentTime").range;
  TrackbarSetRange(IDC_CONFIGURATION_IRS_TIME, irs.min, irs.max, false);
  TrackbarSetPos(IDC_CONFIGURATION_IRS_TIME, prefs_.IRSAlignmentTime, true);
  SetDlgItemText(IDC_CONFIGURATION_IRS_LABEL, FormatIrsTime(prefs_.IRSAlignmentTime));
  shownIrsTime_ = prefs_.IRSAlignmentTime;

  // The modifier's check mark is set from the loaded value alone; the lock
  // key then decides whether the modifiers can be chosen, and its rule
  // settles the modifier in the record (the check marks stay).
  if (const int radio = ModifierRadio(prefs_.Modifier)) CheckRadioButton(IDC_CONFIGURATION_SHIFT, IDC_CONFIGURATION_WINDOWS, radio);
  if (const int radio = LockRadio(prefs_.Locker)) {
    CheckRadioButton(IDC_CONFIGURATION_SCROLL_LOCK, IDC_CONFIGURATION_NO_LOCK, radio);
    EnableModifierRadios(prefs_.Locker == 0);
    ApplyLock(prefs_, prefs_.Locker);
  }

  CheckDlgButton(IDC_CONFIGURATION_AUTO_PAUSE, prefs_.AutoPause != 0 ? 1 : 0);
  CheckDlgButton(IDC_CONFIGURATION_FSUIPC, prefs_.FsuipcUsage != 0 ? 1 : 0);
  // FMGCSaveMode has no control: it is carried through to the save.
  return true;  // the focus goes to Ok, the template's first control
}

void CConfigurationDlg::OnHScroll(int, ui::ScrollCode, int) {
  // Both trackbars are read whichever one moved, so a stored value beyond a
  // trackbar's range becomes the trackbar's end once anything is scrolled.
  prefs_.PanelVolume = TrackbarGetPos(IDC_CONFIGURATION_VOLUME);
  if (prefs_.PanelVolume != shownVolume_) {
    SetDlgItemText(IDC_CONFIGURATION_VOLUME_LABEL, VolumeLevelName(prefs_.PanelVolume));
    shownVolume_ = prefs_.PanelVolume;
  }
  prefs_.IRSAlignmentTime = TrackbarGetPos(IDC_CONFIGURATION_IRS_TIME);
  if (prefs_.IRSAlignmentTime != shownIrsTime_) ShowIrsTime(prefs_.IRSAlignmentTime);
}

void CConfigurationDlg::OnClicked(int id) {
  // A radio checks itself before it reports the click. On some systems one
  // that receives the focus from the keyboard while unchecked (a group whose
  // stored value has no radio) reports a click the user never made: ignore it.
  if (IsDlgButtonChecked(id) != 1) return;
  if (id >= IDC_CONFIGURATION_BEGINNER && id <= IDC_CONFIGURATION_EXPERT) {
    // Also on the radio already checked: the level's preset time comes back.
    SelectUserExperience(prefs_, id - IDC_CONFIGURATION_BEGINNER);
    TrackbarSetPos(IDC_CONFIGURATION_IRS_TIME, prefs_.IRSAlignmentTime, true);
    ShowIrsTime(prefs_.IRSAlignmentTime);
  } else if (id == IDC_CONFIGURATION_METRIC || id == IDC_CONFIGURATION_IMPERIAL) {
    prefs_.UnitSystem = id - IDC_CONFIGURATION_METRIC;
  } else if (id >= IDC_CONFIGURATION_SHIFT && id <= IDC_CONFIGURATION_WINDOWS) {
    prefs_.Modifier = id - IDC_CONFIGURATION_SHIFT + 1;
  } else if (id == IDC_CONFIGURATION_NO_LOCK) {
    ApplyLock(prefs_, 0);
    EnableModifierRadios(true);
    // A lock key chosen before cleared the modifier, which the rule has just
    // made Control-Shift: check that radio, so that the window shows the
    // modifier Ok will save rather than the one checked before.
    if (const int radio = ModifierRadio(prefs_.Modifier)) CheckRadioButton(IDC_CONFIGURATION_SHIFT, IDC_CONFIGURATION_WINDOWS, radio);
  } else if (id >= IDC_CONFIGURATION_SCROLL_LOCK && id <= IDC_CONFIGURATION_NUM_LOCK) {
    ApplyLock(prefs_, id - IDC_CONFIGURATION_SCROLL_LOCK + 1);
    EnableModifierRadios(false);
  } else if (id == IDC_CONFIGURATION_STANDARD_PUSHBACK || id == IDC_CONFIGURATION_PPU) {
    prefs_.PushbackType = id - IDC_CONFIGURATION_STANDARD_PUSHBACK;
  }
}

void CConfigurationDlg::OnFsuipcUsage() { prefs_.FsuipcUsage = IsDlgButtonChecked(IDC_CONFIGURATION_FSUIPC) == 1 ? 1 : 0; }

void CConfigurationDlg::OnColdAndDark() {
  // Written at once, whatever the window's end; a request that could not be
  // written is reported instead of confirmed.
  if (RequestColdAndDark(prefsPath_)) {
    MessageBox(kColdAndDarkConfirmation, kStatusCaption, ui::MessageIcon::Information);
  } else {
    ui::ReportWriteFailure(this, WriteFailureMessage(prefsPath_), kErrorCaption, ui::MessageIcon::Exclamation,
                           prefsPath_);
  }
}

void CConfigurationDlg::OnAutoPause() { prefs_.AutoPause = IsDlgButtonChecked(IDC_CONFIGURATION_AUTO_PAUSE) == 1 ? 1 : 0; }

void CConfigurationDlg::OnOK() {
  if (!SavePreferences(prefsPath_, prefs_)) {
    ui::ReportWriteFailure(this, WriteFailureMessage(prefsPath_), kErrorCaption, ui::MessageIcon::Exclamation,
                           prefsPath_);
    return;
  }
  EndDialog(ui::kIdOk);
}

void CConfigurationDlg::ShowIrsTime(int seconds) {
  SetDlgItemText(IDC_CONFIGURATION_IRS_LABEL, FormatIrsTime(seconds));
  shownIrsTime_ = seconds;
}

void CConfigurationDlg::EnableModifierRadios(bool enable) {
  // Only whether they can be chosen; their check marks are the callers'.
  for (int id = IDC_CONFIGURATION_SHIFT; id <= IDC_CONFIGURATION_WINDOWS; ++id) EnableDlgItem(id, enable);
}

int RunConfiguration(ui::CDialog* owner, const std::string& prefsPath) {
  CConfigurationDlg dlg(owner, prefsPath);
  return static_cast<int>(dlg.DoModal());
}

}  // namespace settings
