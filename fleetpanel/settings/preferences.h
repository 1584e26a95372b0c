// The settings store: the preferences that the aircraft's gauges read from
// section "Common" of Prefs.cfg every time an aircraft loads, and the
// cold-and-dark request.
//
// Plain record and free operations; no window, no message. Every operation
// takes the profile path (PrefsPath) and goes through the profile service.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace settings {

// The ten preferences. Field names are the key names of section "Common".
// Loaded values are never range-checked: a value outside the listed meanings
// stays in the record and is written back unchanged.
struct Preferences {
  int UnitSystem = 0;         // 0 metric (kg), 1 imperial (lbs)
  int UserExperience = 1;     // realism level: 0 beginner, 1 intermediate, 2 expert
  int IRSAlignmentTime = 60;  // seconds
  int PanelVolume = 100;      // 0 no sound .. 100 maximum
  int Modifier = 0;           // 0 none, 1 Shift, 2 Control, 3 Control-Shift, 4 Windows
  int Locker = 1;             // 0 none, 1 Scroll Lock, 2 Caps Lock, 3 Num Lock
  int PushbackType = 0;       // 0 standard, 1 PPU
  int AutoPause = 0;          // non-zero: pause 20 NM before top of descent
  int FsuipcUsage = 0;        // non-zero: FSUIPC for Squawk Box 3
  int FMGCSaveMode = 0;       // no control of its own; carried through

  bool operator==(const Preferences&) const = default;
};

// Section of Prefs.cfg that holds the preferences.
inline constexpr std::string_view kCommonSection = "Common";
// Key of the cold-and-dark request (written only, never read).
inline constexpr std::string_view kColdAndDarkKey = "ColdAndDark";
// What the configurator confirms once the request is written.
inline constexpr std::string_view kColdAndDarkConfirmation =
    "The aircraft will be Cold & Dark\nnext time you load it in FS.";
// Capacity, terminator included, of the buffer a preference is read into.
inline constexpr std::size_t kValueBufferSize = 49;

// How the configuration window labels a preference's values.
enum class ValueLabels {
  Listed,       // labels[value] for a value with a label
  OnOff,        // "Off" for 0, "On" for any other value
  IrsTime,      // FormatIrsTime
  VolumeLevel,  // VolumeLevelName
};

// The values the configuration window can produce for a preference.
struct SettableRange {
  bool settable = false;  // false: carried through unchanged, no control of its own
  int min = 0;
  int max = 0;
};

// One preference key: its name, its field, its default, how its values are
// labelled and which values the configuration window can set.
struct PreferenceKey {
  std::string_view name;
  int Preferences::*field;
  int defaultValue;
  ValueLabels labelRule;
  std::array<std::string_view, 5> labels;  // for Listed: the labels of 0, 1, ...; empty from the first unlisted
  SettableRange range;
};

// The ten keys in the order they are saved (and so appear in a new file).
extern const std::array<PreferenceKey, 10> kPreferenceKeys;

// The key named NAME (case-insensitive, as the profile file compares), or
// nullptr.
const PreferenceKey* FindPreferenceKey(std::string_view name);

// The label of VALUE of KEY as the configuration window shows it; "(no listed
// meaning)" for a value that the window has no label for.
std::string ValueText(const PreferenceKey& key, int value);

// True when KEY can be set and VALUE lies in its settable range.
bool IsSettable(const PreferenceKey& key, int value);

// Reads the ten keys, each independently: a key that is missing, empty, not
// starting with a number, or -9999 yields its default. Never fails.
Preferences LoadPreferences(std::string_view path);

// Writes all ten keys in the save order as one atomic replacement of the
// file. Returns false when nothing could be written (folder missing, file
// read-only or in use, disk full); the file is then exactly as it was.
bool SavePreferences(std::string_view path, const Preferences& prefs);

// Writes ColdAndDark=1 into section "Common" at once, touching no other line.
// Returns false when the request could not be written.
bool RequestColdAndDark(std::string_view path);

// True when the folder that holds PATH exists. The profile service never
// creates folders, so without it no preference can be written.
bool PrefsFolderExists(std::string_view path);

// The message the configurator shows when a write to PATH failed (a save or
// the cold-and-dark request), naming the likely cause and, when the system
// told it, the cause of the failed write (common::LastWriteFailureCause).
std::string WriteFailureMessage(std::string_view path);

// Sets Locker to LOCK. For 1, 2 or 3 (a lock key) Modifier becomes 0; for 0
// (no lock key) a Modifier of 0 becomes 3 (Control-Shift) and any other is
// kept; any other LOCK changes nothing else.
void ApplyLock(Preferences& prefs, int lock);

// What the configuration window does to the loaded record when it opens: a
// Locker of 0 to 3 is applied with ApplyLock (so a stored Modifier of 0 with
// Locker 0 becomes 3, and a lock key clears Modifier); any other Locker changes
// nothing. An Ok right after the opening saves the record so.
void ApplyOpeningLockRule(Preferences& prefs);

// Sets UserExperience to LEVEL (0, 1 or 2) and IRSAlignmentTime to the level's
// preset (10, 60 or 600 seconds). Any other LEVEL changes nothing.
void SelectUserExperience(Preferences& prefs, int level);

// Sets the VALUES given by preference name (the names of kPreferenceKeys) in
// the order the configuration window's controls work on each other: the plain
// values first; UserExperience with its IRS preset (SelectUserExperience)
// unless IRSAlignmentTime is given too, then IRSAlignmentTime; Locker through
// ApplyLock; Modifier last. False, with Modifier unchanged, when Modifier is
// given while a lock key (Locker 1 to 3) is chosen, as the window greys the
// modifier out then.
bool ApplyPreferenceValues(Preferences& prefs, const std::map<std::string_view, int>& values);

// IRS alignment time preset of a realism level, or -1 for no level.
int IrsPresetSeconds(int level);

// "60s" up to a minute, "1m01s" above.
std::string FormatIrsTime(int seconds);

// "No Sound", "Low", "Medium", "High" or "Maximum".
std::string VolumeLevelName(int volume);

}  // namespace settings
