#include "fleetpanel/settings/preferences.h"

#include "common/files.h"
#include "common/profile.h"
#include "common/text.h"

#include <optional>
#include <system_error>
#include <vector>

namespace settings {

const std::array<PreferenceKey, 10> kPreferenceKeys = {{
    {"UnitSystem",
     &Preferences::UnitSystem,
     0,
     ValueLabels::Listed,
     {"Metric System (KG)", "Imperial System (Lbs)"},
     {true, 0, 1}},
    {"PushbackType", &Preferences::PushbackType, 0, ValueLabels::Listed, {"Standard", "PPU"}, {true, 0, 1}},
    {"UserExperience",
     &Preferences::UserExperience,
     1,
     ValueLabels::Listed,
     {"Beginner", "Intermediate", "Expert"},
     {true, 0, 2}},
    {"PanelVolume", &Preferences::PanelVolume, 100, ValueLabels::VolumeLevel, {}, {true, 0, 100}},
    {"IRSAlignmentTime", &Preferences::IRSAlignmentTime, 60, ValueLabels::IrsTime, {}, {true, 0, 600}},
    // Modifier 0 (none) is not in the window's list: it comes only with a lock key.
    {"Modifier",
     &Preferences::Modifier,
     0,
     ValueLabels::Listed,
     {"None", "Shift", "Control", "Control-Shift", "Windows"},
     {true, 1, 4}},
    {"Locker",
     &Preferences::Locker,
     1,
     ValueLabels::Listed,
     {"None", "Scroll Lock", "Caps Lock", "Num Lock"},
     {true, 0, 3}},
    {"AutoPause", &Preferences::AutoPause, 0, ValueLabels::OnOff, {}, {true, 0, 1}},
    {"FsuipcUsage", &Preferences::FsuipcUsage, 0, ValueLabels::OnOff, {}, {true, 0, 1}},
    {"FMGCSaveMode", &Preferences::FMGCSaveMode, 0, ValueLabels::Listed, {"Normal"}, {}},
}};

const PreferenceKey* FindPreferenceKey(std::string_view name) {
  for (const auto& key : kPreferenceKeys) {
    if (common::EqualsIgnoreCase(key.name, name)) return &key;
  }
  return nullptr;
}

std::string ValueText(const PreferenceKey& key, int value) {
  switch (key.labelRule) {
    case ValueLabels::OnOff: return value != 0 ? "On" : "Off";
    case ValueLabels::IrsTime: return FormatIrsTime(value);
    case ValueLabels::VolumeLevel: return VolumeLevelName(value);
    case ValueLabels::Listed: break;
  }
  if (value >= 0 && static_cast<std::size_t>(value) < key.labels.size() &&
      !key.labels[static_cast<std::size_t>(value)].empty()) {
    return std::string(key.labels[static_cast<std::size_t>(value)]);
  }
  return "(no listed meaning)";
}

bool IsSettable(const PreferenceKey& key, int value) {
  return key.range.settable && value >= key.range.min && value <= key.range.max;
}

namespace {

// One key by the reading rule: "<UNDEFINED>" for absence, then the leading
// "%d" integer with -9999 standing for "nothing parsed".
int ReadPreference(const common::ProfileSnapshot& file, const PreferenceKey& key) {
  const std::string text = file.GetString(kCommonSection, key.name, common::kUndefined, kValueBufferSize);
  if (text == common::kUndefined) return key.defaultValue;
  const int value = common::ParseLeadingInt(text).value_or(common::kMissingInt);
  if (value == common::kMissingInt) return key.defaultValue;
  return value;
}

}  // namespace

Preferences LoadPreferences(std::string_view path) {
  Preferences prefs;
  const common::ProfileSnapshot file = common::ProfileSnapshot::Read(path, {kCommonSection});
  for (const auto& key : kPreferenceKeys) prefs.*key.field = ReadPreference(file, key);
  return prefs;
}

bool SavePreferences(std::string_view path, const Preferences& prefs) {
  std::vector<common::ProfileWrite> writes;
  writes.reserve(kPreferenceKeys.size());
  for (const auto& key : kPreferenceKeys) {
    writes.push_back({std::string(kCommonSection), std::string(key.name), common::FormatInt(prefs.*key.field)});
  }
  return common::WriteProfileBatch(path, writes);
}

bool RequestColdAndDark(std::string_view path) {
  return common::WriteProfileString(path, kCommonSection, kColdAndDarkKey, "1");
}

bool PrefsFolderExists(std::string_view path) {
  const common::NativeString folder = common::FolderOf(common::NativePath(path));
  return !folder.empty() && common::IsFolder(folder);
}

std::string WriteFailureMessage(std::string_view path) {
  const common::NativeString file = common::NativePath(path);
  if (!PrefsFolderExists(path)) {
    return "The folder " + common::DisplayNativePath(common::FolderOf(file)) +
           " does not exist.\nThe aircraft do not seem to be installed in this simulator folder.\n"
           "Nothing was saved.";
  }
  std::string message = "The file " + common::DisplayNativePath(file) +
                        " could not be written.\nIt may be read-only or in use by another program.\n";
  if (const std::string_view cause = common::WriteFailureSentence(common::LastWriteFailureCause()); !cause.empty())
    message.append(cause).append("\n");
  return message + "Nothing was saved.";
}

void ApplyLock(Preferences& prefs, int lock) {
  prefs.Locker = lock;
  if (lock >= 1 && lock <= 3) {
    prefs.Modifier = 0;
  } else if (lock == 0 && prefs.Modifier == 0) {
    prefs.Modifier = 3;
  }
}

void ApplyOpeningLockRule(Preferences& prefs) {
  if (prefs.Locker >= 0 && prefs.Locker <= 3) ApplyLock(prefs, prefs.Locker);
}

int IrsPresetSeconds(int level) {
  switch (level) {
    case 0: return 10;
    case 1: return 60;
    case 2: return 600;
    default: return -1;
  }
}

void SelectUserExperience(Preferences& prefs, int level) {
  const int preset = IrsPresetSeconds(level);
  if (preset < 0) return;
  prefs.UserExperience = level;
  prefs.IRSAlignmentTime = preset;
}

bool ApplyPreferenceValues(Preferences& prefs, const std::map<std::string_view, int>& values) {
  const auto given = [&values](std::string_view name) {
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional<int>(it->second);
  };
  for (const auto& [name, value] : values) {
    if (name == "UserExperience" || name == "IRSAlignmentTime" || name == "Locker" || name == "Modifier") continue;
    if (const PreferenceKey* key = FindPreferenceKey(name)) prefs.*key->field = value;
  }
  if (const auto level = given("UserExperience")) {
    if (given("IRSAlignmentTime")) {
      prefs.UserExperience = *level;
    } else {
      SelectUserExperience(prefs, *level);
    }
  }
  if (const auto seconds = given("IRSAlignmentTime")) prefs.IRSAlignmentTime = *seconds;
  if (const auto lock = given("Locker")) ApplyLock(prefs, *lock);
  if (const auto modifier = given("Modifier")) {
    if (prefs.Locker >= 1 && prefs.Locker <= 3) return false;
    prefs.Modifier = *modifier;
  }
  return true;
}

std::string FormatIrsTime(int seconds) {
  if (seconds > 60) {
    const int rest = seconds % 60;
    return common::FormatInt(seconds / 60) + "m" + (rest < 10 ? "0" : "") + common::FormatInt(rest) + "s";
  }
  return common::FormatInt(seconds) + "s";
}

std::string VolumeLevelName(int volume) {
  if (volume == 0) return "No Sound";
  if (volume < 33) return "Low";
  if (volume <= 66) return "Medium";
  if (volume <= 99) return "High";
  return "Maximum";
}

}  // namespace settings
