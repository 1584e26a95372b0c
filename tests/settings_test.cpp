// The settings store: loading, saving and the rules of the preferences of
// section "Common" of Prefs.cfg, on real files in a temporary simulator folder.
#include "fleetpanel/settings/preferences.h"

#include "common/files.h"
#include "common/profile.h"

#include <gtest/gtest.h>

#include "test_support.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using settings::Preferences;

namespace {

using testsupport::Lines;
using testsupport::Slurp;
using testsupport::Spit;

// A simulator folder with an (empty) Tessary\Vantor folder.
class SimFolder : public ::testing::Test {
 protected:
  // The native path, for preparing and inspecting the file directly. The code under test is given
  // path_ instead, which names the same file with backslashes.
  fs::path File() const { return sim_.Prefs(); }

  // Must stay the first member: members are initialised in the order of declaration, root_ is read
  // from sim_, and path_ is built from root_.
  testsupport::TempSimFolder sim_;
  const fs::path root_ = sim_.Root();
  const std::string path_ = common::PrefsPathFor(root_.string());
};

const std::string kFixture = std::string(FLEET_SOURCE_DIR) + "/tests/fixtures/settings/odd-prefs.cfg";

}  // namespace

// The fixed part is appended to the root without tidying it: ".." stays, and a root that ends in a
// backslash gets a second one.
TEST(PrefsPath, FollowsTheRootAsGiven) {
  EXPECT_EQ(common::PrefsPathFor("C:\\FS9"), "C:\\FS9\\Tessary\\Vantor\\Prefs.cfg");
  EXPECT_EQ(common::PrefsPathFor("D:\\Games\\FS9\\..\\.."), "D:\\Games\\FS9\\..\\..\\Tessary\\Vantor\\Prefs.cfg");
  EXPECT_EQ(common::PrefsPathFor("C:\\FS9\\"), "C:\\FS9\\\\Tessary\\Vantor\\Prefs.cfg");
}

TEST_F(SimFolder, MissingFileGivesDefaultsAndSavingCreatesItInSaveOrder) {
  // Loading does not report the missing file; each preference simply takes its default.
  const Preferences loaded = settings::LoadPreferences(path_);
  EXPECT_EQ(loaded.UnitSystem, 0);
  EXPECT_EQ(loaded.UserExperience, 1);
  EXPECT_EQ(loaded.IRSAlignmentTime, 60);
  EXPECT_EQ(loaded.PanelVolume, 100);
  EXPECT_EQ(loaded.Modifier, 0);
  EXPECT_EQ(loaded.Locker, 1);
  EXPECT_EQ(loaded.PushbackType, 0);
  EXPECT_EQ(loaded.AutoPause, 0);
  EXPECT_EQ(loaded.FsuipcUsage, 0);
  EXPECT_EQ(loaded.FMGCSaveMode, 0);

  ASSERT_TRUE(settings::SavePreferences(path_, loaded));
  // The expected lines follow the order in which keys are saved, which is not the order of the
  // checks above: PushbackType comes second, for example. That order shows only for keys the file
  // does not have yet.
  EXPECT_EQ(Lines(Slurp(File())),
            (std::vector<std::string>{"[Common]", "UnitSystem=0", "PushbackType=0", "UserExperience=1",
                                      "PanelVolume=100", "IRSAlignmentTime=60", "Modifier=0", "Locker=1", "AutoPause=0",
                                      "FsuipcUsage=0", "FMGCSaveMode=0"}));
  EXPECT_EQ(settings::LoadPreferences(path_), loaded);
}

// One stored value: what loads, and what the save writes back on its line.
struct StoredValueCase {
  const char* key;
  std::string stored;  // the text after "KEY="
  int loaded;
  const char* written;
};

// GoogleTest finds this function by the type of its argument and uses it to show a parameter as
// "key=stored"; otherwise it would print the raw bytes of the struct.
void PrintTo(const StoredValueCase& c, std::ostream* os) { *os << c.key << "=" << c.stored; }

// SimFolder already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in Test a second time and make the base ambiguous.
class StoredValue : public SimFolder, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(StoredValue, LoadsAndIsWrittenBackInPlace) {
  const auto& c = GetParam();
  // The key under test stands between two others, so a save that moves it or disturbs a neighbour
  // is seen. No row may use AutoPause or FsuipcUsage, as the key would then be in the file twice.
  Spit(File(), "[Common]\r\nAutoPause=1\r\n" + std::string(c.key) + "=" + c.stored + "\r\nFsuipcUsage=1\r\n");

  const Preferences prefs = settings::LoadPreferences(path_);
  const settings::PreferenceKey* key = settings::FindPreferenceKey(c.key);
  ASSERT_NE(key, nullptr);
  // The table row holds a pointer to a member of Preferences. The arrow binds tighter than ".*",
  // so this reads the field that the row names out of prefs.
  EXPECT_EQ(prefs.*key->field, c.loaded);
  // Neighbours are read independently of a bad value.
  EXPECT_EQ(prefs.AutoPause, 1);
  EXPECT_EQ(prefs.FsuipcUsage, 1);

  ASSERT_TRUE(settings::SavePreferences(path_, prefs));
  const auto lines = Lines(Slurp(File()));
  // Guards the four indexed reads below; a shorter file ends the test here.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "[Common]");
  EXPECT_EQ(lines[1], "AutoPause=1");
  EXPECT_EQ(lines[2], std::string(c.key) + "=" + c.written);  // replaced where it was
  EXPECT_EQ(lines[3], "FsuipcUsage=1");
  // Eleven lines are the header and ten keys: three were stored, so the save appended the other
  // seven.
  EXPECT_EQ(lines.size(), 11u) << "each of the ten keys exactly once";
  EXPECT_EQ(settings::LoadPreferences(path_), prefs);
}

// Numbers outside the listed choices load and are saved unchanged; text without a number gives the
// key's default, so "x100" for PanelVolume gives 100. The marker is compared after parsing:
// "-9999xyz" is read as -9999 and so counts as absent, giving 1 for UserExperience. What is
// written is the number itself, so "42abc" is stored as "42" after a save. In the last row the 47
// zeros and the "1" fill the 48 characters, and the "2" is lost.
INSTANTIATE_TEST_SUITE_P(
    OddValues, StoredValue,
    ::testing::Values(
        StoredValueCase{"PanelVolume", "150", 150, "150"},  // beyond the trackbar: kept
        StoredValueCase{"UserExperience", "7", 7, "7"},     // no such level: kept
        StoredValueCase{"PanelVolume", "-5", -5, "-5"}, StoredValueCase{"IRSAlignmentTime", "900", 900, "900"},
        StoredValueCase{"PushbackType", "1", 1, "1"},
        StoredValueCase{"FMGCSaveMode", "5", 5, "5"},            // no control, carried through
        StoredValueCase{"Locker", "0", 0, "0"},                  // loading applies no lock rule
        StoredValueCase{"Modifier", "4", 4, "4"},                // ... even with the default lock
        StoredValueCase{"IRSAlignmentTime", "42abc", 42, "42"},  // leading number taken
        StoredValueCase{"IRSAlignmentTime", "  +120 s", 120, "120"},
        StoredValueCase{"PanelVolume", "\"75\"", 75, "75"},  // quotes removed by the read
        StoredValueCase{"PanelVolume", "'75'", 75, "75"}, StoredValueCase{"Modifier", "", 0, "0"},  // empty: default
        StoredValueCase{"IRSAlignmentTime", "", 60, "60"},
        StoredValueCase{"UnitSystem", "abc", 0, "0"},  // no number: default
        StoredValueCase{"PanelVolume", "x100", 100, "100"},
        StoredValueCase{"Locker", "-9999", 1, "1"},  // the absence marker: default
        StoredValueCase{"UserExperience", "-9999xyz", 1, "1"}, StoredValueCase{"UserExperience", "<UNDEFINED>", 1, "1"},
        StoredValueCase{"UnitSystem", "0", 0, "0"},
        // Only 48 characters are read: the number is cut after its first digit.
        StoredValueCase{"IRSAlignmentTime", std::string(47, '0') + "12", 1, "1"}),
    [](const ::testing::TestParamInfo<StoredValueCase>& info) {
      // Several rows share a key and test names must be unique, so the index goes in front.
      return std::to_string(info.index) + "_" + info.param.key;
    });

TEST_F(SimFolder, KeysAndSectionMatchInAnyCase) {
  // The section and both keys are spelt unlike the names in the table. A save that compared exact
  // spelling would add a second [Common] and write both keys again.
  Spit(File(), "[COMMON]\r\npanelvolume=33\r\nLOCKER=3\r\n");
  Preferences prefs = settings::LoadPreferences(path_);
  EXPECT_EQ(prefs.PanelVolume, 33);
  EXPECT_EQ(prefs.Locker, 3);
  prefs.PanelVolume = 66;
  ASSERT_TRUE(settings::SavePreferences(path_, prefs));
  const auto lines = Lines(Slurp(File()));
  EXPECT_EQ(lines.size(), 11u) << Slurp(File());  // no second [Common], no duplicate key
  EXPECT_EQ(settings::LoadPreferences(path_), prefs);
}

TEST_F(SimFolder, SavingKeepsEveryOtherLineAndAppendsMissingKeys) {
  Spit(File(), Slurp(kFixture));
  Preferences prefs = settings::LoadPreferences(path_);
  // Starts from the defaults and then sets all ten fields, so the comparison does not depend on
  // what the defaults are.
  Preferences expected;
  expected.UnitSystem = 1;
  expected.UserExperience = 7;
  expected.IRSAlignmentTime = 900;
  expected.PanelVolume = 150;
  expected.Modifier = 2;
  expected.Locker = 0;
  expected.PushbackType = 1;
  expected.AutoPause = 42;
  expected.FsuipcUsage = 0;
  expected.FMGCSaveMode = 0;
  EXPECT_EQ(prefs, expected);

  // The one value that differs from the file. The other nine are written back as loaded, including
  // those outside their lists, such as UserExperience 7 and AutoPause 42.
  prefs.UnitSystem = 0;
  ASSERT_TRUE(settings::SavePreferences(path_, prefs));
  // Existing keys stay in the file's own order, with UserExperience ahead of PushbackType, not in
  // save order. The comment line and the [Keys] section are carried over untouched.
  EXPECT_EQ(Lines(Slurp(File())),
            (std::vector<std::string>{"; Vantor aircraft preferences", "[Common]", "UnitSystem=0", "UserExperience=7",
                                      "IRSAlignmentTime=900", "PanelVolume=150", "Modifier=2", "Locker=0",
                                      "PushbackType=1", "AutoPause=42", "FsuipcUsage=0", "FMGCSaveMode=0", "", "[Keys]",
                                      "Command.01-Modifier=2", "Command.01-Key=65"}));
}

TEST_F(SimFolder, SaveWithoutTheFolderFailsAndCreatesNothing) {
  // Without the folder, loading still works and gives defaults, while both ways of writing fail.
  // That difference is why PrefsFolderExists is a question of its own.
  fs::remove_all(root_ / "Tessary");
  EXPECT_EQ(settings::LoadPreferences(path_), Preferences{});
  EXPECT_FALSE(settings::PrefsFolderExists(path_));
  EXPECT_FALSE(settings::SavePreferences(path_, Preferences{}));
  EXPECT_FALSE(settings::RequestColdAndDark(path_));
  EXPECT_FALSE(fs::exists(root_ / "Tessary"));
  // Asked for after the failed writes. The text must name the missing folder, so that the user can
  // tell a wrong simulator path from a file that cannot be written.
  const std::string message = settings::WriteFailureMessage(path_);
  EXPECT_NE(message.find("does not exist"), std::string::npos) << message;
  EXPECT_NE(message.find("Vantor"), std::string::npos) << message;
}

TEST_F(SimFolder, SaveToAReadOnlyFileFailsAndLeavesItIntact) {
  const std::string original = Slurp(kFixture);
  Spit(File(), original);
  // Has to come after Spit, which needs to write the file itself.
  testsupport::TempSimFolder::MakeReadOnly(File());
  EXPECT_TRUE(settings::PrefsFolderExists(path_));
  EXPECT_FALSE(settings::SavePreferences(path_, Preferences{}));
  EXPECT_FALSE(settings::RequestColdAndDark(path_));
  EXPECT_EQ(Slurp(File()), original);
  // The folder exists in this case, so the message speaks of the file and not of a missing folder.
  const std::string message = settings::WriteFailureMessage(path_);
  EXPECT_NE(message.find("could not be written"), std::string::npos) << message;
}

TEST_F(SimFolder, ColdAndDarkTouchesNoOtherLine) {
  const std::string original = Slurp(kFixture);
  Spit(File(), original);
  const Preferences before = settings::LoadPreferences(path_);
  ASSERT_TRUE(settings::RequestColdAndDark(path_));

  auto expected = Lines(original);
  // Index 11 lies behind the comment line, the header and nine entries at indexes 2 to 10, and
  // ahead of the blank line before [Keys].
  expected.insert(expected.begin() + 11, "ColdAndDark=1");  // after the last entry of [Common]
  EXPECT_EQ(Lines(Slurp(File())), expected);
  // ColdAndDark is not one of the preferences, so the request does not alter what loading returns.
  EXPECT_EQ(settings::LoadPreferences(path_), before);

  // A later save keeps the request; a second request leaves a single line.
  ASSERT_TRUE(settings::SavePreferences(path_, before));
  ASSERT_TRUE(settings::RequestColdAndDark(path_));
  // Looks in the text already read rather than in a file, and shows that the save in between did
  // not drop the request.
  EXPECT_EQ(common::FindProfileValue(Slurp(File()), "Common", "ColdAndDark"), "1");
  const auto lines = Lines(Slurp(File()));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ColdAndDark=1"), 1);
}

TEST_F(SimFolder, ColdAndDarkCreatesAMissingFileAndReplacesAnOldRequest) {
  ASSERT_TRUE(settings::RequestColdAndDark(path_));
  // The request is written alone; the preferences get no lines of their own until they are saved.
  EXPECT_EQ(Lines(Slurp(File())), (std::vector<std::string>{"[Common]", "ColdAndDark=1"}));

  // The old request stands between the header and another key, which shows that 0 becomes 1 on the
  // same line.
  Spit(File(), "[Common]\r\nColdAndDark=0\r\nPanelVolume=20\r\n");
  ASSERT_TRUE(settings::RequestColdAndDark(path_));
  EXPECT_EQ(Lines(Slurp(File())), (std::vector<std::string>{"[Common]", "ColdAndDark=1", "PanelVolume=20"}));
}

// The modifier before, the lock key then chosen, and the modifier that must result.
struct LockCase {
  int modifier;
  int lock;
  int modifierAfter;
};

TEST(ApplyLock, ModifierAndLockKeyExcludeEachOther) {
  // Lock keys 1 to 3 set Modifier to 0. Lock 0 means none, and then a Modifier of 0 becomes 3
  // while any other value stays, even the unlisted 7. Other lock values, such as 4, 5 or -1, are
  // stored in Locker and leave Modifier alone.
  const LockCase cases[] = {
      {0, 0, 3},                                               // no lock key and no modifier: Control-Shift
      {1, 0, 1},  {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {7, 0, 7},  // an unknown modifier is kept too
      {4, 2, 0},                                               // a lock key clears the modifier
      {3, 1, 0},  {1, 3, 0}, {0, 1, 0}, {2, 4, 2},             // not a lock key: only Locker changes
      {0, -1, 0}, {0, 5, 0},
  };
  for (const auto& c : cases) {
    Preferences prefs;
    prefs.Modifier = c.modifier;
    prefs.Locker = 1;
    prefs.PanelVolume = 42;
    settings::ApplyLock(prefs, c.lock);
    // Compares the complete set of preferences, so a change to a field that the lock has no
    // business with, such as the volume of 42, fails too.
    Preferences expected;
    expected.Modifier = c.modifierAfter;
    expected.Locker = c.lock;
    expected.PanelVolume = 42;
    EXPECT_EQ(prefs, expected) << "Modifier " << c.modifier << ", lock " << c.lock;
  }
  // "Caps Lock" and then "None": the modifier comes back as Control-Shift.
  Preferences prefs;
  prefs.Locker = 0;
  prefs.Modifier = 2;
  // Lock key 2 turns Modifier 2 into 0, and removing the lock turns that 0 into 3. The earlier
  // choice of 2 is not remembered.
  settings::ApplyLock(prefs, 2);
  settings::ApplyLock(prefs, 0);
  EXPECT_EQ(prefs.Modifier, 3);
}

TEST(SelectUserExperience, SetsTheLevelsPresetWhateverTheTime) {
  const struct {
    int level;
    int seconds;
  } presets[] = {{0, 10}, {1, 60}, {2, 600}};
  for (const auto& p : presets) {
    // The starting times include presets of other levels and a time that is no preset: choosing a
    // level overwrites whatever is there.
    for (int before : {0, 120, 600, 900}) {
      Preferences prefs;
      prefs.UserExperience = 7;
      prefs.IRSAlignmentTime = before;
      settings::SelectUserExperience(prefs, p.level);
      EXPECT_EQ(prefs.UserExperience, p.level);
      EXPECT_EQ(prefs.IRSAlignmentTime, p.seconds) << "level " << p.level << " from " << before;
    }
  }
  // A level outside 0 to 2 changes neither field: the level stays at its default 1 and the time at
  // 120.
  for (int level : {-1, 3, 7}) {
    Preferences prefs;
    prefs.IRSAlignmentTime = 120;
    settings::SelectUserExperience(prefs, level);
    EXPECT_EQ(prefs.UserExperience, 1) << level;
    EXPECT_EQ(prefs.IRSAlignmentTime, 120) << level;
  }
}

TEST(ApplyPreferenceValues, WorksInTheWindowsOrderWhateverTheGivenOrder) {
  // From the defaults: UserExperience 1, IRSAlignmentTime 60, Modifier 0, Locker 1.
  const struct {
    const char* what;
    // A map hands out its entries sorted by key, so IRSAlignmentTime comes before UserExperience.
    // Applied in that order, a time of 120 would be replaced by the preset 10 of level 0. The
    // function therefore has to set the level first and the time after it, and likewise the lock
    // key before the modifier.
    std::map<std::string_view, int> values;
    bool accepted;
    int userExperience, irsAlignmentTime, locker, modifier, panelVolume;
  } cases[] = {
      {"level alone brings its preset", {{"UserExperience", 2}}, true, 2, 600, 1, 0, 100},
      {"a given time wins over the preset",
       {{"UserExperience", 0}, {"IRSAlignmentTime", 120}},
       true,
       0,
       120,
       1,
       0,
       100},
      {"time alone keeps the level", {{"IRSAlignmentTime", 30}}, true, 1, 30, 1, 0, 100},
      {"no lock key turns Modifier 0 into 3", {{"Locker", 0}}, true, 1, 60, 0, 3, 100},
      {"Modifier after the lock key is gone", {{"Modifier", 2}, {"Locker", 0}}, true, 1, 60, 0, 2, 100},
      {"a lock key clears Modifier", {{"Locker", 2}}, true, 1, 60, 2, 0, 100},
      {"Modifier refused under a lock key", {{"Modifier", 4}}, false, 1, 60, 1, 0, 100},
      {"Modifier refused under a new lock key", {{"Modifier", 4}, {"Locker", 3}}, false, 1, 60, 3, 0, 100},
      {"plain values as given", {{"PanelVolume", 50}, {"UserExperience", 0}}, true, 0, 10, 1, 0, 50},
  };
  for (const auto& c : cases) {
    Preferences prefs;
    // A refusal does not undo the rest: with Modifier 4 and Locker 3 the result is false, yet
    // Locker becomes 3 and Modifier stays 0. A caller that wants all or nothing must work on a
    // copy. Modifier alone is refused as well, because the default Locker of 1 is already a lock
    // key.
    EXPECT_EQ(settings::ApplyPreferenceValues(prefs, c.values), c.accepted) << c.what;
    Preferences expected;
    expected.UserExperience = c.userExperience;
    expected.IRSAlignmentTime = c.irsAlignmentTime;
    expected.Locker = c.locker;
    expected.Modifier = c.modifier;
    expected.PanelVolume = c.panelVolume;
    EXPECT_EQ(prefs, expected) << c.what;
  }
}

// Up to and including 60 the seconds stand alone, and negative times do too. From 61 on, the time
// is split into whole minutes and a remainder padded to two digits: 61 gives 1 and 1, shown as
// "1m01s". There are no hours, so 3605 is "60m05s".
TEST(FormatIrsTime, SecondsUpToAMinuteThenMinutesAndSeconds) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{0, "0s"},      {10, "10s"},    {59, "59s"},     {60, "60s"},     {61, "1m01s"},    {119, "1m59s"},
               {120, "2m00s"}, {150, "2m30s"}, {600, "10m00s"}, {900, "15m00s"}, {3605, "60m05s"}, {-5, "-5s"}};
  for (const auto& c : cases) EXPECT_EQ(settings::FormatIrsTime(c.seconds), c.text) << c.seconds;
}

// Exactly 0 is "No Sound", and any other volume below 33 is "Low", which takes in negative ones.
// "Medium" runs from 33 to 66, "High" from 67 to 99, and 100 and above is "Maximum". An unsigned
// comparison would turn -5 into a huge number and call it "Maximum".
TEST(VolumeLevelName, BandsWithSignedComparisons) {
  const struct {
    int volume;
    const char* text;
  } cases[] = {{0, "No Sound"}, {1, "Low"},   {32, "Low"},  {-5, "Low"},      {-100000, "Low"}, {33, "Medium"},
               {66, "Medium"},  {67, "High"}, {99, "High"}, {100, "Maximum"}, {150, "Maximum"}};
  for (const auto& c : cases) EXPECT_EQ(settings::VolumeLevelName(c.volume), c.text) << c.volume;
}

TEST(PreferenceKeys, NamesMatchInAnyCase) {
  // An unknown name gives a null pointer, so a caller has to check the result before using it, as
  // this line does for the next.
  ASSERT_NE(settings::FindPreferenceKey("irsalignmenttime"), nullptr);
  // The row holds the proper spelling, whichever case was asked for.
  EXPECT_EQ(settings::FindPreferenceKey("irsalignmenttime")->name, "IRSAlignmentTime");
  EXPECT_EQ(settings::FindPreferenceKey("ColdAndDark"), nullptr);  // a request, not a preference
  // Only letter case is forgiven; a trailing blank makes it another name.
  EXPECT_EQ(settings::FindPreferenceKey("PanelVolume "), nullptr);
}

// Each preference's labels and settable range live in its row of the table.
TEST(PreferenceKeys, ValueLabelsAndSettableRanges) {
  // A label and permission to set a value are separate matters. An IRSAlignmentTime of 601 has the
  // text "10m01s" but lies outside the settable range, and AutoPause 7 is shown as "On" though it
  // cannot be chosen. Loading applies no such limits, so a stored value may well be one that is
  // not settable, and it still needs a text.
  struct Case {
    const char* key;
    int value;
    const char* text;
    bool settable;
  };
  const Case cases[] = {
      {"UnitSystem", 1, "Imperial System (Lbs)", true},
      {"UnitSystem", 2, "(no listed meaning)", false},
      {"UserExperience", 0, "Beginner", true},
      {"IRSAlignmentTime", 61, "1m01s", true},
      {"IRSAlignmentTime", 601, "10m01s", false},
      {"PanelVolume", 0, "No Sound", true},
      {"PanelVolume", 100, "Maximum", true},
      {"Modifier", 0, "None", false},  // none comes only with a lock key
      {"Modifier", 4, "Windows", true},
      {"Modifier", -1, "(no listed meaning)", false},
      {"Locker", 3, "Num Lock", true},
      {"PushbackType", 1, "PPU", true},
      {"AutoPause", 7, "On", false},
      {"FsuipcUsage", 0, "Off", true},
      {"FMGCSaveMode", 0, "Normal", false},  // carried through, never set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.value));
    const settings::PreferenceKey* key = settings::FindPreferenceKey(c.key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(settings::ValueText(*key, c.value), c.text);
    EXPECT_EQ(settings::IsSettable(*key, c.value), c.settable);
  }
}

// The configuration window applies the stored lock key when it opens.
TEST(ApplyOpeningLockRule, TheStoredLockKeyIsAppliedAsTheWindowOpens) {
  // The stored lock key and modifier, and the modifier once the window is open.
  struct Case {
    int locker, modifier;
    int modifierAfter;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, 3, "no lock key and no modifier: Control-Shift"},
      {0, 2, 2, "no lock key keeps a modifier"},
      {1, 4, 0, "a lock key clears the modifier"},
      {3, 0, 0, "a lock key with no modifier"},
      {4, 0, 0, "an unlisted lock key changes nothing"},
      {-1, 2, 2, "an unlisted lock key changes nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    settings::Preferences prefs;
    prefs.Locker = c.locker;
    prefs.Modifier = c.modifier;
    // Follows the same rule as ApplyLock, with the lock key taken from prefs itself. It changes
    // Modifier at most: an unlisted Locker such as 4 or -1 is kept as stored, so opening the
    // window does not lose it.
    settings::ApplyOpeningLockRule(prefs);
    EXPECT_EQ(prefs.Modifier, c.modifierAfter);
    EXPECT_EQ(prefs.Locker, c.locker);
  }
}
