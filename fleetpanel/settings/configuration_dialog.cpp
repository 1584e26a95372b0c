#include "fleetpanel/settings/configuration_dialog.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "fleetpanel/res/resource.h"
#include "ui/write_failure.h"

namespace settings {

namespace {

// A preference's row of the preference table, which gives the labels of its
// values and the range the window can set.
const PreferenceKey& Row(std::string_view name) { return *FindPreferenceKey(name); }

// The label of VALUE of preference NAME, as its radio shows it.
std::string Label(std::string_view name, int value) { return ValueText(Row(name), value); }

constexpr std::string_view kStatusCaption = "Status";

// A radio and the value of its group's preference that it stands for.
struct RadioValue {
  int radio = 0;
  int value = 0;
};

// What a choice in a radio group changes in the window besides its own radios.
enum class SideEffect {
  None,
  IrsTime,         // the realism level's preset time on the IRS trackbar and its label
  ModifierRadios,  // whether the modifiers can be chosen, and which one is checked
};

// A radio group of the window bound to the preference it shows and sets, as
// an options page binds each control to a setting. A click on one of its
// radios sets that radio's value; a stored value shows as its own radio, as
// alsoShown's radio for that one value, or as `otherwise` for any other (0:
// no radio, the group is left unchecked). Each group's radios have
// consecutive ids.
struct RadioGroup {
  std::string_view preference;  // its name in the preference table
  std::vector<RadioValue> radios;
  RadioValue alsoShown = {};
  int otherwise = 0;
  SideEffect sideEffect = SideEffect::None;
};

// The groups as the user meets them.
const std::array<RadioGroup, 5> kRadioGroups = {{
    {.preference = "UserExperience",
     .radios = {{IDC_CONFIGURATION_BEGINNER, 0}, {IDC_CONFIGURATION_INTERMEDIATE, 1}, {IDC_CONFIGURATION_EXPERT, 2}},
     .sideEffect = SideEffect::IrsTime},
    {.preference = "UnitSystem", .radios = {{IDC_CONFIGURATION_METRIC, 0}, {IDC_CONFIGURATION_IMPERIAL, 1}}},
    // No modifier shows as Control-Shift, which it becomes as soon as no lock
    // key is chosen.
    {.preference = "Modifier",
     .radios = {{IDC_CONFIGURATION_SHIFT, 1},
                {IDC_CONFIGURATION_CONTROL, 2},
                {IDC_CONFIGURATION_CONTROL_SHIFT, 3},
                {IDC_CONFIGURATION_WINDOWS, 4}},
     .alsoShown = {IDC_CONFIGURATION_CONTROL_SHIFT, 0}},
    {.preference = "Locker",
     .radios = {{IDC_CONFIGURATION_NO_LOCK, 0},
                {IDC_CONFIGURATION_SCROLL_LOCK, 1},
                {IDC_CONFIGURATION_CAPS_LOCK, 2},
                {IDC_CONFIGURATION_NUM_LOCK, 3}},
     .sideEffect = SideEffect::ModifierRadios},
    // Any pushback type but the standard one shows as PPU.
    {.preference = "PushbackType",
     .radios = {{IDC_CONFIGURATION_STANDARD_PUSHBACK, 0}, {IDC_CONFIGURATION_PPU, 1}},
     .otherwise = IDC_CONFIGURATION_PPU},
}};

const RadioGroup& GroupOf(std::string_view preference) {
  return *std::find_if(kRadioGroups.begin(), kRadioGroups.end(),
                       [&](const RadioGroup& g) { return g.preference == preference; });
}

// The radio that shows VALUE in GROUP, 0 when none does.
int RadioShowing(const RadioGroup& group, int value) {
  for (const RadioValue& r : group.radios)
    if (r.value == value) return r.radio;
  if (group.alsoShown.radio != 0 && group.alsoShown.value == value) return group.alsoShown.radio;
  return group.otherwise;
}

// Checks the radio of GROUP that shows VALUE and clears the group's others;
// a value that no radio shows leaves the group as it is.
void ShowValue(ui::CDialog& dlg, const RadioGroup& group, int value) {
  const int radio = RadioShowing(group, value);
  if (radio == 0) return;
  const auto [first, last] =
      std::minmax_element(group.radios.begin(), group.radios.end(),
                          [](const RadioValue& a, const RadioValue& b) { return a.radio < b.radio; });
  dlg.CheckRadioButton(first->radio, last->radio, radio);
}

// The value that GROUP's preference has in PREFS.
int ValueOf(const Preferences& prefs, const RadioGroup& group) { return prefs.*Row(group.preference).field; }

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
              AutoRadioButton(IDC_CONFIGURATION_BEGINNER, Label("UserExperience", 0), 17, 94, 100, 10,
                              kGroup | kTabStop),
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
              AutoRadioButton(IDC_CONFIGURATION_STANDARD_PUSHBACK, Label("PushbackType", 0), 258, 217, 80, 10,
                              kGroup | kTabStop),
              AutoRadioButton(IDC_CONFIGURATION_PPU, Label("PushbackType", 1), 342, 217, 80, 10),

              GroupBox(kIdStatic, "Auto-Pause", 248, 238, 184, 30, kGroup),
              AutoCheckBox(IDC_CONFIGURATION_AUTO_PAUSE, "Pause 20 NM before Top of Descent", 258, 251, 168, 10,
                           kTabStop),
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
  // Each opening starts from the file; the controls follow the loaded values.
  prefs_ = LoadPreferences(prefsPath_);

  // The check marks show the loaded values, the modifier's too: the lock
  // key's rule below settles the modifier in the record, not on the screen.
  for (const RadioGroup& group : kRadioGroups) ShowValue(*this, group, ValueOf(prefs_, group));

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

  // A lock key the window shows decides whether the modifiers can be chosen.
  if (RadioShowing(GroupOf("Locker"), prefs_.Locker) != 0) EnableModifierRadios(prefs_.Locker == 0);
  ApplyOpeningLockRule(prefs_);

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
  for (const RadioGroup& group : kRadioGroups) {
    for (const RadioValue& r : group.radios) {
      if (r.radio != id) continue;
      // The model applies the choice with the rules the window shares with
      // the command line: a realism level brings its preset time, a lock key
      // clears the modifier. It refuses only a modifier while a lock key is
      // chosen, when the modifier radios cannot be clicked.
      ApplyPreferenceValues(prefs_, {{group.preference, r.value}});
      switch (group.sideEffect) {
        case SideEffect::None: break;
        case SideEffect::IrsTime:
          // Also on the radio already checked: the level's preset time comes back.
          TrackbarSetPos(IDC_CONFIGURATION_IRS_TIME, prefs_.IRSAlignmentTime, true);
          ShowIrsTime(prefs_.IRSAlignmentTime);
          break;
        case SideEffect::ModifierRadios:
          EnableModifierRadios(prefs_.Locker == 0);
          // A lock key chosen before cleared the modifier, which the rule has
          // just made Control-Shift: check that radio, so that the window
          // shows the modifier Ok will save rather than the one checked before.
          if (prefs_.Locker == 0) ShowValue(*this, GroupOf("Modifier"), prefs_.Modifier);
          break;
      }
      return;
    }
  }
}

void CConfigurationDlg::OnFsuipcUsage() {
  prefs_.FsuipcUsage = IsDlgButtonChecked(IDC_CONFIGURATION_FSUIPC) == 1 ? 1 : 0;
}

void CConfigurationDlg::OnColdAndDark() {
  // Written at once, whatever the window's end; a request that could not be
  // written is reported instead of confirmed.
  if (RequestColdAndDark(prefsPath_)) {
    MessageBox(kColdAndDarkConfirmation, kStatusCaption, ui::MessageIcon::Information);
  } else {
    ui::ReportWriteFailure(this, WriteFailureMessage(prefsPath_), ui::kErrorCaption, ui::MessageIcon::Exclamation,
                           prefsPath_);
  }
}

void CConfigurationDlg::OnAutoPause() {
  prefs_.AutoPause = IsDlgButtonChecked(IDC_CONFIGURATION_AUTO_PAUSE) == 1 ? 1 : 0;
}

void CConfigurationDlg::OnOK() {
  if (!SavePreferences(prefsPath_, prefs_)) {
    ui::ReportWriteFailure(this, WriteFailureMessage(prefsPath_), ui::kErrorCaption, ui::MessageIcon::Exclamation,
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
  for (const RadioValue& r : GroupOf("Modifier").radios) EnableDlgItem(r.radio, enable);
}

int RunConfiguration(ui::CDialog* owner, const std::string& prefsPath) {
  CConfigurationDlg dlg(owner, prefsPath);
  return static_cast<int>(dlg.DoModal());
}

}  // namespace settings
