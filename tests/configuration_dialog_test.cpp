// The "Configuration" window on the headless dialog layer: what it shows for
// a Prefs.cfg, what the user's clicks and drags change, what Ok writes, the
// cold-and-dark request, and writes that fail.
#include "fleetpanel/settings/configuration_dialog.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "fleetpanel/res/resource.h"
#include "fleetpanel/settings/preferences.h"
#include "fleetpanel/shell/app.h"
#include "fleetpanel/state/run_state.h"
#include "ui/headless/headless.h"

namespace fs = std::filesystem;
using settings::Preferences;
using ui::headless::DialogView;
using ui::headless::Scene;
using ui::headless::Session;

namespace {

constexpr int kConfiguration = settings::IDD_CONFIGURATION;

using testsupport::Lines;
using testsupport::Slurp;
using testsupport::Spit;

// A simulator folder with the add-on's Tessary\Vantor folder.
class ConfigurationDialog : public ::testing::Test {
 protected:
  fs::path File() const { return sim_.Prefs(); }
  void MakeReadOnly() const { testsupport::TempSimFolder::MakeReadOnly(File()); }

  // Must stay the first member: root_ and path_ are initialised from it in the order of
  // declaration.
  testsupport::TempSimFolder sim_;
  const fs::path root_ = sim_.Root();
  // The path as the program derives it from the simulator folder, while File() is the test's own
  // idea of it. Tests write through one and load through the other, so they pass only when both
  // name the same file.
  const std::string path_ = common::PrefsPathFor(root_.string());
};

// Ids of the radios that are checked, of all the window's radios.
std::vector<int> CheckedRadios(const DialogView& v) {
  std::vector<int> ids;
  // The range also holds trackbars, labels, group boxes and check boxes, so the kind is tested
  // before the check mark; without that a ticked 1027 would be listed as a radio. Ids come out in
  // ascending order, and callers compare with sorted lists.
  for (int id = 1003; id <= 1027; ++id) {
    if (ui::IsRadioKind(v.Kind(id)) && v.Checked(id)) ids.push_back(id);
  }
  return ids;
}

// Runs the window as the menu does, on the preferences of PATH.
int RunConfiguration(const std::string& path) { return settings::RunConfiguration(/*owner=*/nullptr, path); }

// True only when all modifier radios, from Shift to Windows, are in the state asked for. A mixed
// state gives false for either argument, so EXPECT_TRUE with false proves that every one is
// disabled, which EXPECT_FALSE with true would not. The loop relies on the ids being consecutive.
bool ModifierRadiosEnabled(const DialogView& v, bool enabled) {
  for (int id = settings::IDC_CONFIGURATION_SHIFT; id <= settings::IDC_CONFIGURATION_WINDOWS; ++id) {
    if (v.Enabled(id) != enabled) return false;
  }
  return true;
}

}  // namespace

// The window's controls as the user meets them: kinds, captions and order
// (its size is checked on the real window under Wine).
TEST(ConfigurationTemplate, Template145WithEveryControlOfTheWindow) {
  const ui::DialogTemplate& t = settings::ConfigurationTemplate();
  EXPECT_EQ(t.id, 145);
  EXPECT_EQ(t.caption, "Configuration");
  EXPECT_TRUE(t.Has(ui::kDlgCaption | ui::kDlgSysMenu | ui::kDlgModalFrame | ui::kDlgCentre));
  EXPECT_EQ(t.font, (ui::FontSpec{"MS Shell Dlg", 8, 400}));

  struct Expected {
    int id;
    ui::ControlKind kind;
    const char* text;
  };
  using K = ui::ControlKind;
  // Listed in the order of the template, not by number: the ids are compared below as a sequence,
  // so moving a row here means moving the control in the window.
  const Expected expected[] = {
      {1, K::DefPushButton, "Ok"},
      {2, K::PushButton, "Cancel"},
      {1010, K::GroupBox, "User Experience (Realism)"},
      {1007, K::AutoRadioButton, "Beginner"},
      {1008, K::AutoRadioButton, "Intermediate"},
      {1009, K::AutoRadioButton, "Expert"},
      {1025, K::Trackbar, ""},
      {1021, K::Text, ""},
      {1011, K::GroupBox, "Unit System"},
      {1004, K::AutoRadioButton, "Metric System (KG)"},
      {1005, K::AutoRadioButton, "Imperial System (Lbs)"},
      {1003, K::Trackbar, ""},
      {1006, K::Text, ""},
      {1027, K::AutoCheckBox, "Use FSUIPC for Squawk Box 3 support"},
      {1012, K::GroupBox, "MCDU Keyboard Input"},
      {1013, K::AutoRadioButton, "Shift"},
      {1014, K::AutoRadioButton, "Control"},
      {1015, K::AutoRadioButton, "Control-Shift"},
      {1016, K::AutoRadioButton, "Windows"},
      {1020, K::AutoRadioButton, "None"},
      {1017, K::AutoRadioButton, "Scroll Lock"},
      {1018, K::AutoRadioButton, "Caps Lock"},
      {1019, K::AutoRadioButton, "Num Lock"},
      {1022, K::PushButton, "Cold && Dark"},  // shows as Cold & Dark
      {1023, K::AutoRadioButton, "Standard"},
      {1024, K::AutoRadioButton, "PPU"},
      {1026, K::AutoCheckBox, "Pause 20 NM before Top of Descent"},
  };
  std::vector<int> ids;
  for (const ui::ControlTemplate& c : t.controls) {
    // Controls that share the static id cannot be told apart by it; they are left out here and
    // checked by caption or image at the end of the test.
    if (c.id != ui::kIdStatic) ids.push_back(c.id);
  }
  std::vector<int> expectedIds;
  for (const Expected& e : expected) expectedIds.push_back(e.id);
  // Also the order: Ok first (it takes the focus), "None" first of the locks.
  EXPECT_EQ(ids, expectedIds);
  // Kinds and captions are looked up by id, so a control in the wrong place fails the sequence
  // check once and not every row after it.
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    const ui::ControlTemplate* c = t.Find(e.id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, e.kind);
    EXPECT_EQ(c->text, e.text);
    if (e.kind == K::Trackbar) {
      EXPECT_TRUE(c->Has(ui::kNoTicks));
    }
    if (e.kind == K::Text) {
      EXPECT_TRUE(c->Has(ui::kBorder | ui::kCentre));
    }
  }
  // The captions of the groups without an id, the two column labels and the banner.
  std::vector<std::string> unnamed;
  int banners = 0;
  for (const ui::ControlTemplate& c : t.controls) {
    // The complement of the filter above: between them the two loops look at every control of the
    // template once.
    if (c.id != ui::kIdStatic) continue;
    if (c.kind == K::Picture) {
      EXPECT_EQ(c.image, 102);
      // Checked both as number and as name, which fixes the value of the constant as well as the
      // control's use of it.
      EXPECT_EQ(c.image, IDB_CONFIGURATION_BANNER);
      ++banners;
    } else {
      unnamed.push_back(c.text);
    }
  }
  EXPECT_EQ(banners, 1);
  EXPECT_EQ(unnamed, (std::vector<std::string>{"IRS Alignment Time", "Panel Sound Volume", "Network Flight",
                                               "Key Modifiers", "Key Locks", "Startup", "Pushback", "Auto-Pause"}));
}

TEST_F(ConfigurationDialog, WithoutPrefsCfgShowsTheDefaultsAndOkWritesTheTenKeysInOrder) {
  Session session;
  // The scene is only a script at this point. It is played when RunConfiguration opens the window
  // with this template id, so it must be complete before that call, and the session has to outlive
  // the call.
  session.When(kConfiguration)
      .Inspect([](DialogView& v) {
        EXPECT_EQ(v.Caption(), "Configuration");
        EXPECT_EQ(v.BitmapId(ui::kIdStatic), 102);
        EXPECT_EQ(v.Focus(), ui::kIdOk);
        EXPECT_EQ(v.DefaultButton(), ui::kIdOk);
        // Metric, Intermediate, Control-Shift (disabled), Scroll Lock, Standard.
        EXPECT_EQ(CheckedRadios(v), (std::vector<int>{1004, 1008, 1015, 1017, 1023}));
        // The default lock is Scroll Lock, and while a lock key is chosen the modifiers cannot be
        // used, although Control-Shift carries the check mark.
        EXPECT_TRUE(ModifierRadiosEnabled(v, false));
        // A full minute is still shown in seconds; longer times such as 120 turn into the form
        // 2m00s.
        EXPECT_EQ(v.Text(settings::IDC_CONFIGURATION_IRS_LABEL), "60s");
        EXPECT_EQ(v.Trackbar(settings::IDC_CONFIGURATION_IRS_TIME).min, 0);
        EXPECT_EQ(v.Trackbar(settings::IDC_CONFIGURATION_IRS_TIME).max, 600);
        EXPECT_EQ(v.Trackbar(settings::IDC_CONFIGURATION_IRS_TIME).pos, 60);
        EXPECT_EQ(v.Text(settings::IDC_CONFIGURATION_VOLUME_LABEL), "Maximum");
        EXPECT_EQ(v.Trackbar(settings::IDC_CONFIGURATION_VOLUME).min, 0);
        EXPECT_EQ(v.Trackbar(settings::IDC_CONFIGURATION_VOLUME).max, 100);
        EXPECT_EQ(v.Trackbar(settings::IDC_CONFIGURATION_VOLUME).pos, 100);
        EXPECT_FALSE(v.Checked(settings::IDC_CONFIGURATION_AUTO_PAUSE));
        EXPECT_FALSE(v.Checked(settings::IDC_CONFIGURATION_FSUIPC));
      })
      .Ok();
  EXPECT_EQ(RunConfiguration(path_), ui::kIdOk);
  // Problems() is checked after each run in these tests, because expectations inside a scene count
  // for little if the script itself did not play as written.
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.MessageBoxes().empty());
  // Modifier is written as 0 even though the window showed Control-Shift checked: with a lock key
  // chosen, that check mark is only what would come back with None. The order of the lines is part
  // of the expectation.
  EXPECT_EQ(Lines(Slurp(File())),
            (std::vector<std::string>{"[Common]", "UnitSystem=0", "PushbackType=0", "UserExperience=1",
                                      "PanelVolume=100", "IRSAlignmentTime=60", "Modifier=0", "Locker=1", "AutoPause=0",
                                      "FsuipcUsage=0", "FMGCSaveMode=0"}));
}

// One user session on a stored Prefs.cfg: what the window shows, what the user
// does, and the preferences that Ok then holds in the file (every other
// preference as loaded).
struct SessionCase {
  // Printed through SCOPED_TRACE, so a failure in the shared loop tells which row it came from.
  const char* why;
  std::string stored;                  // section "Common" of Prefs.cfg
  std::function<void(Scene&)> play;    // the user, before Ok
  // Differences from what was loaded, not the whole result. Some rows also name a key whose value
  // stays the same, such as a stored time of 900, to make plain that it must not be altered.
  std::map<std::string, int> changed;  // key -> value written by Ok
};

TEST_F(ConfigurationDialog, WhatTheUserDoesIsWhatOkWrites) {
  using namespace settings;
  // Returns an inspector that runs later, when the window is open. The id and text are therefore
  // captured by value; references to the parameters would be dangling by then.
  auto textIs = [](int id, std::string text) {
    return [id, text](DialogView& v) { EXPECT_EQ(v.Text(id), text) << "label " << id; };
  };
  const SessionCase cases[] = {
      {"no lock key and no modifier: None and Control-Shift, modifiers free; the modifier becomes 3",
       "Locker=0\r\nModifier=0\r\n",
       [](Scene& s) {
         // With no lock key a modifier of 0 makes no sense to the window, so it takes
         // Control-Shift instead. Opening the window and pressing Ok is enough to turn the stored
         // 0 into 3.
         s.Inspect([](DialogView& v) {
           EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_NO_LOCK));
           EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_CONTROL_SHIFT));
           EXPECT_TRUE(ModifierRadiosEnabled(v, true));
         });
       },
       {{"Modifier", 3}, {"Locker", 0}}},
      {"Caps Lock disables the modifiers, None brings Control-Shift back",
       "Locker=1\r\nModifier=0\r\n",
       [](Scene& s) {
         // Starts from Scroll Lock, so the first click goes from one lock key to another and the
         // modifiers stay disabled throughout. Only None frees them, and at that moment the
         // modifier becomes 3.
         s.Click(IDC_CONFIGURATION_CAPS_LOCK)
             .Inspect([](DialogView& v) { EXPECT_TRUE(ModifierRadiosEnabled(v, false)); })
             .Click(IDC_CONFIGURATION_NO_LOCK)
             .Inspect([](DialogView& v) {
               EXPECT_TRUE(ModifierRadiosEnabled(v, true));
               EXPECT_FALSE(v.Checked(IDC_CONFIGURATION_CAPS_LOCK));
             });
       },
       {{"Modifier", 3}, {"Locker", 0}}},
      {"Control, then Caps Lock, then None: Control-Shift is saved, and shown (not Control)",
       "Locker=0\r\nModifier=2\r\n",
       [](Scene& s) {
         // The check mark and the value part ways here. Caps Lock sets the modifier to 0 but
         // leaves the mark on Control; None then sets the value to 3 and must move the mark along,
         // or the window would show Control and save Control-Shift.
         s.Inspect([](DialogView& v) { EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_CONTROL)); })
             .Click(IDC_CONFIGURATION_CAPS_LOCK)
             .Inspect([](DialogView& v) { EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_CONTROL)); })  // disabled, as it was
             .Click(IDC_CONFIGURATION_NO_LOCK)
             .Inspect([](DialogView& v) {
               EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_CONTROL_SHIFT));
               EXPECT_FALSE(v.Checked(IDC_CONFIGURATION_CONTROL));
             });
       },
       {{"Modifier", 3}, {"Locker", 0}}},
      {"None clicked again keeps the modifier chosen",
       "Locker=0\r\nModifier=4\r\n",
       [](Scene& s) {
         // None was chosen already, so this click does not leave a lock key and must not bring
         // Control-Shift in. An unconditional reset on every click of None would turn the stored 4
         // into 3.
         s.Click(IDC_CONFIGURATION_NO_LOCK).Inspect([](DialogView& v) {
           EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_WINDOWS));
         });
       },
       {}},
      {"a modifier chosen while no lock key is set",
       "Locker=0\r\nModifier=2\r\n",
       [](Scene& s) {
         s.Inspect([](DialogView& v) {
            EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_CONTROL));
          }).Click(IDC_CONFIGURATION_WINDOWS);
       },
       {{"Modifier", 4}}},
      {"a lock key clears the modifier; its check mark stays",
       "Locker=0\r\nModifier=1\r\n",
       [](Scene& s) {
         // The counterpart at saving time: the file gets 0 for the modifier although Shift still
         // looks checked, because the mark is disabled and no longer stands for the value.
         s.Click(IDC_CONFIGURATION_NUM_LOCK).Inspect([](DialogView& v) {
           EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_SHIFT));
           EXPECT_FALSE(v.Enabled(IDC_CONFIGURATION_SHIFT));
         });
       },
       {{"Modifier", 0}, {"Locker", 3}}},
      {"Expert sets its preset, then the trackbar moves the time on",
       "",
       [&](Scene& s) {
         // A realism level brings a time with it: 10 seconds for Beginner, 60 for Intermediate and
         // 600 for Expert. It is a starting point and not a limit, so a later drag to 120 is what
         // gets saved, next to level 2.
         s.Click(IDC_CONFIGURATION_EXPERT)
             .Inspect(textIs(IDC_CONFIGURATION_IRS_LABEL, "10m00s"))
             .Inspect([](DialogView& v) { EXPECT_EQ(v.Trackbar(IDC_CONFIGURATION_IRS_TIME).pos, 600); })
             .Scroll(IDC_CONFIGURATION_IRS_TIME, 120)
             .Inspect(textIs(IDC_CONFIGURATION_IRS_LABEL, "2m00s"));
       },
       {{"UserExperience", 2}, {"IRSAlignmentTime", 120}}},
      {"Expert clicked once more brings its preset back",
       "",
       [&](Scene& s) {
         // The preset follows the click and not a change of level: Expert is checked already at
         // the second click, yet 120 goes back to 600.
         s.Click(IDC_CONFIGURATION_EXPERT)
             .Scroll(IDC_CONFIGURATION_IRS_TIME, 120)
             .Click(IDC_CONFIGURATION_EXPERT)
             .Inspect(textIs(IDC_CONFIGURATION_IRS_LABEL, "10m00s"));
       },
       {{"UserExperience", 2}, {"IRSAlignmentTime", 600}}},
      {"Beginner's preset of 10 seconds",
       "UserExperience=2\r\nIRSAlignmentTime=600\r\n",
       [&](Scene& s) { s.Click(IDC_CONFIGURATION_BEGINNER).Inspect(textIs(IDC_CONFIGURATION_IRS_LABEL, "10s")); },
       {{"UserExperience", 0}, {"IRSAlignmentTime", 10}}},
      {"a stored time beyond the trackbar is shown and written back untouched",
       "IRSAlignmentTime=900\r\n",
       [&](Scene& s) {
         // The label is made from the preference, 900 seconds or 15m00s, while the trackbar can
         // only stand at its end, 600. Ok saves the preference and does not read the trackbar,
         // which is why 900 survives.
         s.Inspect(textIs(IDC_CONFIGURATION_IRS_LABEL, "15m00s")).Inspect([](DialogView& v) {
           EXPECT_EQ(v.Trackbar(IDC_CONFIGURATION_IRS_TIME).pos, 600);
         });
       },
       {{"IRSAlignmentTime", 900}}},
      {"moving the other trackbar reads this one too: 900 becomes 600",
       "IRSAlignmentTime=900\r\n",
       [&](Scene& s) { s.Scroll(IDC_CONFIGURATION_VOLUME, 50).Inspect(textIs(IDC_CONFIGURATION_IRS_LABEL, "10m00s")); },
       {{"IRSAlignmentTime", 600}, {"PanelVolume", 50}}},
      {"a stored volume beyond the trackbar stays until a trackbar moves",
       "PanelVolume=150\r\n",
       [&](Scene& s) { s.Inspect(textIs(IDC_CONFIGURATION_VOLUME_LABEL, "Maximum")); },
       {{"PanelVolume", 150}}},
      {"... and becomes its end when one does",
       "PanelVolume=150\r\n",
       [&](Scene& s) {
         // A drag on either trackbar reads the positions of both. The volume's thumb stands at 100
         // for a stored 150, so dragging the time to 30 also brings the volume down to 100. In the
         // same way a drag on the volume turns a stored time of 900 into 600.
         s.Scroll(IDC_CONFIGURATION_IRS_TIME, 30).Inspect(textIs(IDC_CONFIGURATION_VOLUME_LABEL, "Maximum"));
       },
       {{"PanelVolume", 100}, {"IRSAlignmentTime", 30}}},
      {"volume labels",
       "",
       [&](Scene& s) {
         // The values sit on the edges of the ranges: 32 is the last Low, 33 is already Medium,
         // and 67 is High. The ends have labels of their own, No Sound at 0 and Maximum from 100
         // on.
         s.Scroll(IDC_CONFIGURATION_VOLUME, 33)
             .Inspect(textIs(IDC_CONFIGURATION_VOLUME_LABEL, "Medium"))
             .Scroll(IDC_CONFIGURATION_VOLUME, 67)
             .Inspect(textIs(IDC_CONFIGURATION_VOLUME_LABEL, "High"))
             .Scroll(IDC_CONFIGURATION_VOLUME, 32)
             .Inspect(textIs(IDC_CONFIGURATION_VOLUME_LABEL, "Low"))
             .Scroll(IDC_CONFIGURATION_VOLUME, 0)
             .Inspect(textIs(IDC_CONFIGURATION_VOLUME_LABEL, "No Sound"));
       },
       {{"PanelVolume", 0}}},
      {"an unknown realism level checks no radio and is kept",
       "UserExperience=7\r\nUnitSystem=5\r\n",
       [](Scene& s) {
         // Values without a radio leave their group empty rather than falling back to a default,
         // and Ok writes them as they were loaded. Choosing the nearest radio here would change a
         // preference the user never touched.
         s.Inspect([](DialogView& v) {
           for (int id : {IDC_CONFIGURATION_BEGINNER, IDC_CONFIGURATION_INTERMEDIATE, IDC_CONFIGURATION_EXPERT,
                          IDC_CONFIGURATION_METRIC, IDC_CONFIGURATION_IMPERIAL}) {
             EXPECT_FALSE(v.Checked(id)) << id;
           }
         });
       },
       {{"UserExperience", 7}, {"UnitSystem", 5}}},
      {"... until a radio is clicked",
       "UserExperience=7\r\n",
       [](Scene& s) { s.Click(IDC_CONFIGURATION_INTERMEDIATE); },
       {{"UserExperience", 1}, {"IRSAlignmentTime", 60}}},
      {"a lock value without a radio checks no lock key, leaves the modifiers free and keeps both values",
       "Locker=7\r\nModifier=9\r\n",
       [](Scene& s) {
         // Only a lock value that has a radio disables the modifiers; 7 has none and counts as no
         // lock key. Unlike the stored modifier 0 in the first case, 9 is not replaced, so Ok
         // changes neither value.
         s.Inspect([](DialogView& v) {
           for (int id : {IDC_CONFIGURATION_NO_LOCK, IDC_CONFIGURATION_SCROLL_LOCK, IDC_CONFIGURATION_CAPS_LOCK,
                          IDC_CONFIGURATION_NUM_LOCK, IDC_CONFIGURATION_SHIFT, IDC_CONFIGURATION_CONTROL,
                          IDC_CONFIGURATION_CONTROL_SHIFT, IDC_CONFIGURATION_WINDOWS}) {
             EXPECT_FALSE(v.Checked(id)) << id;
           }
           EXPECT_TRUE(ModifierRadiosEnabled(v, true));
         });
       },
       {}},
      {"... and a modifier chosen then is saved with it",
       "Locker=7\r\nModifier=0\r\n",
       [](Scene& s) {
         // Modifier 0 is shown as Control-Shift here as well. The click on Shift then saves 1, and
         // the unknown lock value stays 7 beside it.
         s.Inspect([](DialogView& v) { EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_CONTROL_SHIFT)); })  // no modifier
             .Click(IDC_CONFIGURATION_SHIFT);
       },
       {{"Modifier", 1}}},
      {"units, pushback and the two check boxes",
       "AutoPause=42\r\nPushbackType=3\r\n",
       [](Scene& s) {
         // A stored number other than 0 counts as on: 42 ticks the box, and one click on it saves
         // 0. Pushback 3 likewise shows as PPU, and clicking Standard replaces it with 0.
         s.Inspect([](DialogView& v) {
            EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_AUTO_PAUSE));
            EXPECT_TRUE(v.Checked(IDC_CONFIGURATION_PPU));  // any pushback but 0 shows as PPU
          })
             .Click(IDC_CONFIGURATION_IMPERIAL)
             .Click(IDC_CONFIGURATION_STANDARD_PUSHBACK)
             .Click(IDC_CONFIGURATION_FSUIPC)
             .Click(IDC_CONFIGURATION_AUTO_PAUSE);
       },
       {{"UnitSystem", 1}, {"PushbackType", 0}, {"FsuipcUsage", 1}, {"AutoPause", 0}}},
      {"the same, back",
       "UnitSystem=1\r\nFsuipcUsage=1\r\n",
       [](Scene& s) {
         // AutoPause is not in this file, so it starts from its default of 0 and the click turns
         // it on, while the same click on a stored FSUIPC setting of 1 turns it off.
         s.Click(IDC_CONFIGURATION_METRIC)
             .Click(IDC_CONFIGURATION_PPU)
             .Click(IDC_CONFIGURATION_FSUIPC)
             .Click(IDC_CONFIGURATION_AUTO_PAUSE);
       },
       {{"UnitSystem", 0}, {"PushbackType", 1}, {"FsuipcUsage", 0}, {"AutoPause", 1}}},
      {"FMGCSaveMode has no control and is carried through",
       "FMGCSaveMode=5\r\n",
       [](Scene&) {},
       {{"FMGCSaveMode", 5}}},
  };

  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.why);
    // The row's keys go between a comment and a second section. A writer that rebuilt the file, or
    // added missing keys at its end instead of inside [Common], would disturb the first or last
    // line checked below.
    const std::string original = "; test file\r\n[Common]\r\n" + c.stored + "\r\n[Keys]\r\nCommand.01-Key=65\r\n";
    Spit(File(), original);
    // Loaded before the window runs, from the same file, so defaults and odd stored values are in
    // it already and the row only has to state what differs.
    Preferences expected = settings::LoadPreferences(path_);
    // The field is a pointer to member: the arrow is applied first, then .* picks that field of
    // the expected preferences. A key can thus be named as in the file without a switch over the
    // names.
    for (const auto& [key, value] : c.changed) expected.*settings::FindPreferenceKey(key)->field = value;

    // A new session for each row, so that problems and message boxes of one row cannot show up in
    // the next.
    Session session;
    Scene& scene = session.When(kConfiguration);
    c.play(scene);
    // Added after the row's own steps, so each row describes only what the user does before Ok.
    scene.Ok();
    EXPECT_EQ(RunConfiguration(path_), ui::kIdOk);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    EXPECT_TRUE(session.MessageBoxes().empty());
    EXPECT_EQ(settings::LoadPreferences(path_), expected);
    // The comment and the other section stay; the ten keys are all there once.
    const auto lines = Lines(Slurp(File()));
    EXPECT_EQ(lines.front(), "; test file");
    EXPECT_EQ(lines.back(), "Command.01-Key=65");
    for (const auto& key : settings::kPreferenceKeys) {
      // A name must stand at the start of a line with its equals sign right behind it. A count of
      // 0 would be a key left out, 2 a second copy added next to the stored one.
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [&](const std::string& l) { return l.rfind(std::string(key.name) + "=", 0) == 0; }),
                1)
          << key.name;
    }
  }
}

TEST_F(ConfigurationDialog, EachRadioGroupClearsOnlyItsOwnRadios) {
  using namespace settings;
  // The order matters. The modifiers are clicked before the locks, and the lock group begins with
  // None (1020), which is already chosen and so keeps Windows checked. With None after a lock key,
  // Control-Shift would come back and the expected 1016 would be wrong.
  const std::vector<std::vector<int>> groups = {
      {1007, 1008, 1009}, {1004, 1005}, {1013, 1014, 1015, 1016}, {1020, 1017, 1018, 1019}, {1023, 1024}};
  // No lock key is stored, since otherwise the modifier radios would be disabled when their turn
  // comes.
  Spit(File(), "[Common]\r\nLocker=0\r\nModifier=1\r\n");
  Session session;
  Scene& scene = session.When(kConfiguration);
  std::vector<int> last;  // the last radio clicked in each group
  // In a working group only the radio clicked last stays checked, so one survivor per group is
  // expected: 1009, 1005, 1016, 1019 and 1024.
  for (const auto& group : groups) last.push_back(group.back());
  for (const auto& group : groups) {
    for (int id : group) scene.Click(id);
  }
  scene.Inspect([&](DialogView& v) {
    std::vector<int> checked = CheckedRadios(v);
    std::vector<int> want = last;
    // The survivors are in the order of the groups, while CheckedRadios lists ids in ascending
    // order.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(checked, want);
  });
  // Nothing has to be saved for this check; cancelling also ends the window so that
  // RunConfiguration returns.
  scene.Cancel();
  EXPECT_EQ(RunConfiguration(path_), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

TEST_F(ConfigurationDialog, CancelEscapeAndTheCloseBoxWriteNothing) {
  const std::string original = "; mine\r\n[Common]\r\nPanelVolume=20\r\n";
  // The three ways to leave without Ok all have to give the same result, kIdCancel. The changes
  // made first touch a radio, a trackbar and a lock key, so there is something that could be
  // written by mistake.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    Spit(File(), original);
    Session session;
    Scene& scene = session.When(kConfiguration)
                       .Click(settings::IDC_CONFIGURATION_IMPERIAL)
                       .Scroll(settings::IDC_CONFIGURATION_VOLUME, 90)
                       .Click(settings::IDC_CONFIGURATION_CAPS_LOCK);
    if (way == 0) scene.Cancel();
    if (way == 1) scene.Escape();
    if (way == 2) scene.Close();
    EXPECT_EQ(RunConfiguration(path_), ui::kIdCancel);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    // The whole file is compared byte by byte: it holds one key only, so even a save of unchanged
    // values would show, by adding the missing ones.
    EXPECT_EQ(Slurp(File()), original);
  }
}

TEST_F(ConfigurationDialog, ColdAndDarkIsWrittenAtTheClickAndStaysAfterCancel) {
  const std::string original =
      "; mine\r\n[Common]\r\nPanelVolume=20\r\nLocker=2\r\n\r\n[Keys]\r\nCommand.01-Key=65\r\n";
  Spit(File(), original);
  Session session;
  session.When(kConfiguration)
      .Click(settings::IDC_CONFIGURATION_IMPERIAL)
      .Click(settings::IDC_CONFIGURATION_COLD_AND_DARK)
      .Inspect([this](DialogView& v) {
        EXPECT_TRUE(v.IsOpen());
        // Looked at from inside the open window, because after Cancel it could no longer be told
        // whether the click or the closing had written the request.
        EXPECT_NE(Slurp(File()).find("ColdAndDark=1"), std::string::npos);  // already written
      })
      .Cancel();
  EXPECT_EQ(RunConfiguration(path_), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  const auto& box = session.MessageBoxes()[0];
  // One ampersand in the message box, whereas the button's caption doubles it; there a single one
  // would mark a shortcut letter.
  EXPECT_EQ(box.text, "The aircraft will be Cold & Dark\nnext time you load it in FS.");
  EXPECT_EQ(box.caption, "Status");
  EXPECT_EQ(box.icon, ui::MessageIcon::Information);
  EXPECT_EQ(box.ownerTemplateId, kConfiguration);
  // Only the request was added; the unit system clicked before it was not saved.
  auto expected = Lines(original);
  // Index 4 is the place right after Locker=2, the last key of [Common]. The request must be added
  // there and not at the end of the file, where it would belong to [Keys].
  expected.insert(expected.begin() + 4, "ColdAndDark=1");
  EXPECT_EQ(Lines(Slurp(File())), expected);
}

// A save that cannot be written: the user sees why, the window stays open with
// the choices made, nothing is written, and no success is announced.
TEST_F(ConfigurationDialog, ASaveThatFailsIsReportedAndTheWindowStaysOpen) {
  struct FailureCase {
    const char* why;
    // Decides how the save is made to fail: true gives a read-only file in an existing folder,
    // false leaves the folder out altogether.
    bool folder;  // else: the add-on's folder is missing
    const char* says;
  };
  const FailureCase cases[] = {
      {"read-only Prefs.cfg", true, "could not be written"},
      {"no Tessary\\Vantor folder", false, "does not exist"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Each round starts without the folder, so the second case does not inherit the one made for
    // the first.
    fs::remove_all(root_ / "Tessary");
    const std::string original = "; mine\r\n[Common]\r\nPanelVolume=20\r\n";
    if (c.folder) {
      fs::create_directories(File().parent_path());
      Spit(File(), original);
      // Comes after the text is written, since the test's own write would fail on a read-only file
      // as well.
      MakeReadOnly();
    }
    Session session;
    session.When(kConfiguration)
        .Click(settings::IDC_CONFIGURATION_EXPERT)
        .Scroll(settings::IDC_CONFIGURATION_VOLUME, 70)
        .Ok()
        .Inspect([](DialogView& v) {
          // The failed Ok must not have reloaded or reset anything: the level, its preset of 600
          // seconds and the volume of 70 are all as the user left them.
          EXPECT_TRUE(v.IsOpen());
          EXPECT_TRUE(v.Checked(settings::IDC_CONFIGURATION_EXPERT));
          EXPECT_EQ(v.Text(settings::IDC_CONFIGURATION_IRS_LABEL), "10m00s");
          EXPECT_EQ(v.Text(settings::IDC_CONFIGURATION_VOLUME_LABEL), "High");
        })
        .Enter()  // Ok again, by the default button: fails again
        .Click(settings::IDC_CONFIGURATION_COLD_AND_DARK)
        .Cancel();
    EXPECT_EQ(RunConfiguration(path_), ui::kIdCancel);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    // One box for each attempt to write: Ok, Enter and the Cold & Dark button. Cancel does not
    // write and adds none.
    ASSERT_EQ(session.MessageBoxes().size(), 3u);
    for (const auto& box : session.MessageBoxes()) {
      // Cold & Dark's failure too: an ERROR box instead of the confirmation.
      EXPECT_EQ(box.caption, "ERROR");
      // The function gets nothing but the path, yet its wording differs between the two cases. It
      // is asked here while the obstacle is still in place, before the clean-up below.
      EXPECT_EQ(box.text, settings::WriteFailureMessage(path_));
      EXPECT_NE(box.text.find(c.says), std::string::npos) << box.text;
      EXPECT_EQ(box.icon, ui::MessageIcon::Exclamation);
      EXPECT_EQ(box.ownerTemplateId, kConfiguration);
    }
    if (c.folder) {
      EXPECT_EQ(Slurp(File()), original);
    } else {
      // A failed save must not create the missing folder on its own.
      EXPECT_FALSE(fs::exists(root_ / "Tessary"));
    }
    fs::create_directories(File().parent_path());
    std::error_code ec;
    // Gives the file back its permissions so that it can be replaced and removed again. The form
    // with an error code is needed because in the second case there is no file, and the other form
    // would throw.
    fs::permissions(File(), fs::perms::owner_all, ec);
  }
}

TEST_F(ConfigurationDialog, AfterAFailedSaveTheUserCanRetry) {
  Spit(File(), "[Common]\r\nPanelVolume=20\r\n");
  MakeReadOnly();
  Session session;
  session.When(kConfiguration)
      .Click(settings::IDC_CONFIGURATION_PPU)
      .Ok()
      .Inspect([this](DialogView& v) {
        EXPECT_TRUE(v.IsOpen());
        // Runs between the two presses of Ok, while the window is open. The second press therefore
        // meets a writable file within the same run of the dialog.
        fs::permissions(File(), fs::perms::owner_all);  // the user makes the file writable
      })
      .Ok();
  EXPECT_EQ(RunConfiguration(path_), ui::kIdOk);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  // Exactly one box: the first Ok reports its failure, and the second succeeds without a message.
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  EXPECT_EQ(session.MessageBoxes()[0].caption, "ERROR");
  const Preferences saved = settings::LoadPreferences(path_);
  // The choice made before the failed save is the one the second Ok writes; the user does not have
  // to click PPU again. The stored volume of 20 comes through both attempts.
  EXPECT_EQ(saved.PushbackType, 1);
  EXPECT_EQ(saved.PanelVolume, 20);
}

// From the main menu's "Aircraft Configuration" button: the window is owned by
// the menu, and the menu's note follows only a save that succeeded.
TEST_F(ConfigurationDialog, TheMenusNoteFollowsOnlyASuccessfulSave) {
  struct FlowCase {
    const char* why;
    // Makes the save fail in the same way as a protected Prefs.cfg would, so that Ok is pressed
    // but the menu must not show its note.
    bool read_only;
    std::function<void(Scene&)> play;
    std::vector<std::string> boxes;  // captions of the message boxes, in order
    // Whether the click on PPU reached the file; the stored value is 0, so 1 can only come from a
    // completed save.
    bool saved;
  };
  const FlowCase cases[] = {
      {"Ok", false, [](Scene& s) { s.Click(settings::IDC_CONFIGURATION_PPU).Ok(); }, {"WARNING"}, true},
      {"Enter", false, [](Scene& s) { s.Click(settings::IDC_CONFIGURATION_PPU).Enter(); }, {"WARNING"}, true},
      {"Cancel", false, [](Scene& s) { s.Click(settings::IDC_CONFIGURATION_PPU).Cancel(); }, {}, false},
      {"Cold & Dark then Escape",
       false,
       [](Scene& s) { s.Click(settings::IDC_CONFIGURATION_COLD_AND_DARK).Escape(); },
       {"Status"},
       false},
      {"a failed save, then Cancel",
       true,
       [](Scene& s) { s.Click(settings::IDC_CONFIGURATION_PPU).Ok().Cancel(); },
       {"ERROR"},
       false},
  };
  // Started from a folder two levels below the simulator's, as from its
  // Modules folder (there is no registry here).
  struct WorkingFolder {
    // The old folder is stored in the initialiser list, before the body changes it. The working
    // folder belongs to the whole process, so the destructor has to put it back even when an
    // ASSERT leaves the test early; later tests would otherwise start in a folder that is about to
    // be removed.
    explicit WorkingFolder(const fs::path& dir) : old(fs::current_path()) { fs::current_path(dir); }
    ~WorkingFolder() { fs::current_path(old); }
    fs::path old;
  } cwd(sim_.RunFolder());
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.why);
    std::error_code ec;
    // A round may leave the file read-only, and the next one has to write it. In the first round
    // the file may not exist yet, so the error is collected in ec and ignored.
    fs::permissions(File(), fs::perms::owner_all, ec);
    Spit(File(), "[Common]\r\nPushbackType=0\r\n");
    if (c.read_only) MakeReadOnly();

    Session session;
    // Two steps for the menu: the first click opens the configuration window, and the second is
    // played once that window has closed. Without it the menu would stay open and InitInstance
    // would not come back.
    session.When(shell::IDD_MAIN_MENU).Click(shell::IDC_MENU_CONFIGURATION).Click(ui::kIdCancel);
    c.play(session.When(kConfiguration));
    shell::CConfiguratorApp app;
    // Finds the simulator folder by itself from the working folder; no path is passed in. That is
    // why the result is read through File() at the end and not taken from the app.
    app.InitInstance();
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    // The menu is entry 0 and the configuration window entry 1. This has to be an ASSERT, as the
    // next lines index the second entry.
    ASSERT_EQ(session.Opened().size(), 2u);
    EXPECT_EQ(session.Opened()[1].templateId, kConfiguration);
    EXPECT_EQ(session.Opened()[1].ownerTemplateId, shell::IDD_MAIN_MENU);
    std::vector<std::string> captions;
    for (const auto& box : session.MessageBoxes()) captions.push_back(box.caption);
    EXPECT_EQ(captions, c.boxes);
    // The note has to be the last box and is owned by the menu, not by the configuration window,
    // which has closed by then.
    if (!c.boxes.empty() && c.boxes.back() == "WARNING") {
      const auto& note = session.MessageBoxes().back();
      EXPECT_EQ(note.text,
                "NOTE: Any change made in the configuration window will be taken into account\n"
                "           only next time the aircraft is loaded in Flight Simulator.");
      EXPECT_EQ(note.icon, ui::MessageIcon::Information);
      EXPECT_EQ(note.ownerTemplateId, shell::IDD_MAIN_MENU);
    }
    // A cancelled or failed round must leave the stored 0, and so must the Cold & Dark round,
    // since that button writes its own request and not the other choices.
    EXPECT_EQ(settings::LoadPreferences(File().string()).PushbackType, c.saved ? 1 : 0);
  }
}

TEST(ConfigurationResources, TheBannerIsInTheResourceScriptAt638By101) {
  const fs::path res = fs::path(FLEET_SOURCE_DIR) / "fleetpanel" / "res";
  const std::string script = Slurp(res / "fleetpanel.rc");
  EXPECT_NE(script.find("IDB_CONFIGURATION_BANNER BITMAP \"configuration-banner.bmp\""), std::string::npos);
  const std::string bmp = Slurp(res / "configuration-banner.bmp");
  ASSERT_GE(bmp.size(), 30u);
  // Puts a number together from four bytes, lowest first: 638 is stored as 7E 02 00 00, which
  // gives 126 + 2 * 256. Each byte goes through unsigned char first, because a plain char of 80
  // hex or more may be negative and would set all the higher bits. The caller has to make sure
  // that at + 3 is inside the file.
  auto u32 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(bmp[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
           static_cast<unsigned>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
           static_cast<unsigned>(static_cast<unsigned char>(bmp[at + 3])) << 24;
  };
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // 425 x 62 dialog units of its place at 96 dpi; stored like the others with
  // a 256-colour palette, run-length encoded.
  ASSERT_GE(bmp.size(), 34u);
  // Width at offset 18, height at 22, bits per pixel at 28 and the compression at 30, where 1
  // stands for run-length encoding of 8-bit pixels. The last of these reads bytes 30 to 33, hence
  // the size of at least 34 required above.
  EXPECT_EQ(u32(18), 638u);
  EXPECT_EQ(u32(22), 101u);
  EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 8);
  EXPECT_EQ(u32(30), 1u);
  EXPECT_TRUE(fs::exists(fs::path(FLEET_SOURCE_DIR) / "tools" / "art" / "svg" / "configuration-banner.svg"));
}
