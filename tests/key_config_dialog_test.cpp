// The key list ("Key Assignments") and the key capture ("Key Assignment") on
// the headless dialog layer, with real Prefs.cfg files in a temporary folder,
// and the key list's flow from the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/files.h"
#include "fleetpanel/keys/commands.h"
#include "fleetpanel/keys/key_config_dialog.h"
#include "fleetpanel/res/resource.h"
#include "fleetpanel/shell/app.h"
#include "test_support.h"
#include "ui/headless/headless.h"

namespace {

using shell::IDC_MENU_KEY_CONFIG;
using shell::IDD_MAIN_MENU;

namespace fs = std::filesystem;
using ui::headless::DialogView;
using ui::headless::Session;
using namespace keys;

// Hot-key flag bits, joined with |. A stored binding keeps only Shift as 1 and Control as 2, so
// kShift | kControl is stored as modifier 3, and kAlt is refused before anything is stored.
constexpr unsigned kShift = ui::kHotkeyShift;
constexpr unsigned kControl = ui::kHotkeyControl;
constexpr unsigned kAlt = ui::kHotkeyAlt;
// Set together with the Up arrow in one capture row, to show that this bit leaves the stored
// modifier alone.
constexpr unsigned kExtended = ui::kHotkeyExt;

// Virtual keys pressed in the tests.
constexpr unsigned kVkSpace = 0x20;
// Virtual keys are not what a binding stores: the layout turns them into key codes first. Up
// (0x26, 38) becomes 200, F5 (0x74, 116) becomes 63, and A (65) becomes 30, or 16 on the French
// layout.
constexpr unsigned kVkUp = 0x26;
constexpr unsigned kVkA = 'A';
constexpr unsigned kVkK = 'K';
constexpr unsigned kVkF5 = 0x74;

// Language identifier 1036, French (France), which selects the French key tables.
constexpr unsigned kFrench = 0x040C;

// Combo box item of a slot: item 0 is "Select a command".
constexpr int ItemOf(int slot) { return slot + 1; }
// Slot numbers, not combo box items: pass them through ItemOf before a Select, or the item one too
// low is chosen. This slot starts as modifier 3 and key 20, shown as "SHIFT + CTRL + T".
constexpr int kTakeOffConfig = 0;
constexpr int kDataKey = 7;      // "[MCDU] DATA Key": CTRL + A (QWERTY position)
constexpr int kUpArrowKey = 13;  // "[MCDU] Up Arrow Key": CTRL + Up
// Starts as SHIFT + CTRL + F5 (3, 63), so pressing Shift+F5 here differs from the built-in binding
// in the modifier alone.
constexpr int kSpeedSelected = 43;
constexpr int kDoorPage = 76;  // "[ECAM] Door Page (DOOR)": no built-in key

// A file that cannot be read gives "<missing>", so a comparison fails with a readable text instead
// of reading an empty optional.
std::string ReadFile(const fs::path& path) { return common::ReadWholeFile(path.string()).value_or("<missing>"); }

// The "Command.*" lines of CONTENT, in order.
std::vector<std::string> KeyLines(const std::string& content) {
  // A full save gives two lines for each of the 91 slots, 182 in total, with the modifier of slot
  // n at index 2n and its key at 2n + 1.
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    // A last line without a line end runs to the end of the content; pos then becomes size + 1 and
    // the loop stops.
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(pos, end - pos);
    // Splitting at '\n' leaves the '\r' of a CRLF file behind. It is dropped so that expected
    // lines can be written without line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test,
    // and it is case-sensitive.
    if (line.rfind("Command.", 0) == 0) lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

// A simulator folder of its own with the add-on's preferences folder, the
// path of Prefs.cfg there (not created) and the key windows' session.
class KeyDialogTest : public ::testing::Test {
 protected:
  fs::path Prefs() const { return sim_.Prefs(); }
  void WritePrefs(const std::string& content) { testsupport::Spit(Prefs(), content); }

  // Members are initialised in the order they are declared: the folder must exist before root_ is
  // taken from it, and root_ before prefsPath_ is built from it. Keep this order.
  testsupport::TempSimFolder sim_;
  const fs::path root_ = sim_.Root();
  // The path handed to the key list. It has to name the same file as Prefs(), through which the
  // tests write and read the preferences.
  const std::string prefsPath_ = common::PrefsPathFor(root_.string());
  // Starts with the built-in bindings. The framework builds a new fixture for each test, so
  // changes do not reach the next one; tests that loop over rows create their own KeySession for
  // the same reason.
  KeySession session_;
};

TEST_F(KeyDialogTest, KeyListOpensWithTheEightyFiveCommandsInSlotOrderAndTheFocusOnOk) {
  // The dialogs' steps are registered first and play while RunKeyConfig runs, so the checks inside
  // Inspect happen during that call and see the window as it is at that step.
  Session session;
  session.When(IDD_KEY_CONFIG)
      .Inspect([](DialogView& v) {
        EXPECT_EQ(v.Caption(), "Key Assignments");
        const std::vector<std::string> items = v.Items(IDC_KEY_COMMAND);
        // The 85 commands plus the prompt. A failed ASSERT leaves only this lambda, which is
        // enough to keep the indexing below within the list.
        ASSERT_EQ(items.size(), 86u);
        EXPECT_EQ(items[0], "Select a command");
        for (int slot = 0; slot < kNamedSlotCount; ++slot) {
          SCOPED_TRACE(slot);
          // Slot 0 is item 1 and slot 84 is item 85, so the list must follow slot order without
          // gaps.
          EXPECT_EQ(items[static_cast<std::size_t>(ItemOf(slot))], DefaultCommandTable()[slot].name);
        }
        EXPECT_EQ(items[1], "T.O CONFIG");
        EXPECT_EQ(items[85], "Recall cleared ECAM Alerts");
        EXPECT_EQ(v.CurSel(IDC_KEY_COMMAND), 0);
        EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "");
        EXPECT_EQ(v.Focus(), ui::kIdOk);
        EXPECT_EQ(v.Text(IDC_KEY_CHANGE_ASSIGNMENT), "&Change Assignment");
      })
      .Cancel();
  // The result is the id of the button that closed the key list.
  EXPECT_EQ(RunKeyConfig(nullptr, prefsPath_, session_), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.MessageBoxes().empty());
  EXPECT_FALSE(fs::exists(Prefs())) << "Cancel writes nothing";
}

TEST_F(KeyDialogTest, ChoosingACommandShowsItsBindingWithoutAKeysSection) {
  // The file exists but holds no "Keys" section, so the built-in bindings have to survive the
  // load.
  WritePrefs("[Common]\r\nUnits=1\r\n");
  Session session;
  session.When(IDD_KEY_CONFIG)
      .Select(IDC_KEY_COMMAND, ItemOf(kTakeOffConfig))
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "SHIFT + CTRL + T"); })
      .Select(IDC_KEY_COMMAND, ItemOf(kDoorPage))
      .Inspect([](DialogView& v) {
        // The selection is an index, so the item's text is looked up: slot 76 must be item 77 for
        // this name to appear.
        EXPECT_EQ(v.Items(IDC_KEY_COMMAND).at(static_cast<std::size_t>(v.CurSel(IDC_KEY_COMMAND))),
                  "[ECAM] Door Page (DOOR)");
        // A command without a key says so, while the prompt item, tried next, leaves the field
        // empty.
        EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "No key defined");
      })
      .Select(IDC_KEY_COMMAND, 0)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), ""); })
      .Type(IDC_KEY_ASSIGNMENT, "CTRL + Z")  // read-only: the user cannot type a binding
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), ""); })
      .Cancel();
  RunKeyConfig(nullptr, prefsPath_, session_);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

TEST_F(KeyDialogTest, ChangeAssignmentWithoutACommandShowsTheErrorAndOpensNothing) {
  Session session;
  // No command is chosen before the click, so item 0, the prompt, is still selected.
  session.When(IDD_KEY_CONFIG).Click(IDC_KEY_CHANGE_ASSIGNMENT).Cancel();
  RunKeyConfig(nullptr, prefsPath_, session_);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  const ui::headless::MessageBoxRecord& box = session.MessageBoxes()[0];
  EXPECT_EQ(box.text, "Please select a command first.");
  EXPECT_EQ(box.caption, "ERROR");
  EXPECT_EQ(box.icon, ui::MessageIcon::Error);
  EXPECT_EQ(box.ownerTemplateId, IDD_KEY_CONFIG);
  // The one window that opened is the key list itself.
  ASSERT_EQ(session.Opened().size(), 1u) << "no key capture";
}

// What the key capture makes of the keys pressed in it (or of none).
TEST_F(KeyDialogTest, CapturedKeysBecomeTheBindingAtOnce) {
  // The inputs are slot, press, virtualKey and flags; the rest is what must be stored and shown
  // afterwards. An unpressed row leaves virtualKey and flags at 0.
  struct Row {
    const char* why;
    int slot;
    bool press;  // false: OK with the hot-key control left empty
    unsigned virtualKey;
    unsigned flags;
    int modifier;
    int key;
    const char* shown;
  };
  // The first row shows that accepting an empty control removes a binding: T.O CONFIG goes from
  // (3, 20) to (0, 0). In the Space row the modifiers are still stored, 1 | 2 = 3, although the
  // key is 0.
  const Row rows[] = {
      {"empty hot key: no modifier, no key", kTakeOffConfig, false, 0, 0, 0, 0, "No key defined"},
      {"Shift+F5", kDoorPage, true, kVkF5, kShift, 1, 63, "SHIFT + F5"},
      {"Control+Shift+Space: Space is in no table", kDoorPage, true, kVkSpace, kShift | kControl, 3, 0,
       "SHIFT + CTRL + No key defined"},
      {"the extended-key flag has no effect", kSpeedSelected, true, kVkUp, kShift | kExtended, 1, 200, "SHIFT + Up"},
      {"a letter takes its QWERTY position", kDataKey, true, kVkA, kControl, 2, 30, "CTRL + A"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // New bindings for each row, since a capture changes them in memory even when the key list is
    // cancelled.
    KeySession bindings;
    const std::string name = DefaultCommandTable()[row.slot].name;
    Session session;
    // The click returns only after the capture has closed, so the Inspect that follows sees the
    // text the capture left behind.
    session.When(IDD_KEY_CONFIG)
        .Select(IDC_KEY_COMMAND, ItemOf(row.slot))
        .Click(IDC_KEY_CHANGE_ASSIGNMENT)
        .Inspect([&](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), row.shown); })
        .Cancel();
    // Kept as a reference so that the hot-key step can be added only for rows that press
    // something, with OK added last in both cases.
    auto& capture = session.When(IDD_KEY_ASSIGNER).Inspect([&](DialogView& v) {
      EXPECT_EQ(v.Caption(), "Key Assignment");
      EXPECT_EQ(v.Text(IDC_KEY_COMMAND_NAME), name);
      EXPECT_EQ(v.Focus(), IDC_KEY_HOTKEY);
      EXPECT_EQ(v.HotKey(IDC_KEY_HOTKEY), 0) << "starts empty, not with the current binding";
      EXPECT_EQ(v.Text(IDC_KEY_INSTRUCTION), "Press the key to assign,\nthen OK to accept or Cancel to abort.");
    });
    if (row.press) capture.HotKey(IDC_KEY_HOTKEY, row.virtualKey, row.flags);
    capture.Ok();

    RunKeyConfig(nullptr, prefsPath_, bindings);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    EXPECT_TRUE(session.MessageBoxes().empty());
    // Holds the slot and not the combo box item: choosing item 44 must give 43.
    EXPECT_EQ(bindings.CurrentCommandIndex, row.slot);
    EXPECT_EQ(bindings.Commands[row.slot].modifier, row.modifier);
    EXPECT_EQ(bindings.Commands[row.slot].key, row.key);
    // Opened() lists windows in opening order: the key list at 0, the capture at 1. The ASSERT
    // guards the index below.
    ASSERT_EQ(session.Opened().size(), 2u);
    EXPECT_EQ(session.Opened()[1].ownerTemplateId, IDD_KEY_CONFIG) << "the capture is owned by the key list";
    EXPECT_FALSE(fs::exists(Prefs())) << "the key list was cancelled: nothing written";
  }
}

// A key that other commands hold: the capture names them and asks, No being
// the default; only Yes binds it, and then the commands share the key.
TEST_F(KeyDialogTest, AKeyThatAnotherCommandHoldsIsBoundOnlyWhenTheUserSaysYes) {
  // Slots 85 to 90 have no command name, so a binding found there must not raise the question.
  constexpr int kUnnamedSlot = 88;
  struct Row {
    const char* why;
    int slot;
    unsigned virtualKey;
    unsigned flags;
    // Only the modifier and key of these entries are copied into the bindings; the empty name is
    // ignored and the slot keeps its own.
    std::vector<std::pair<int, CommandSlot>> preset;  // bindings changed before the key list opens
    bool french;
    std::optional<int> answer;  // the user's answer to the question; none: Enter, the default
    // Points into the strings built below, or at a literal, so those strings must live as long as
    // the rows.
    const char* question;       // "": no question expected
    bool bound;
  };
  const std::string upArrow = "\"[MCDU] Up Arrow Key\"";
  const std::string tail = "\n\nAssign it to \"[FCU] Speed Selected (Pull speed knob)\" anyway? ";
  const std::string oneHolder =
      "CTRL + Up is already assigned to " + upArrow + "." + tail + "Both commands will then share the key.";
  // With two holders the names are joined by "and" in slot order, 13 before 76, and the last
  // sentence changes from "Both commands" to "All these commands".
  const std::string twoHolders = "CTRL + Up is already assigned to " + upArrow + " and \"[ECAM] Door Page (DOOR)\"." +
                                 tail + "All these commands will then share the key.";
  // Only the key's name follows the layout, "Up" becoming "Haut"; the command names and the
  // sentence stay the same.
  const std::string french =
      "CTRL + Haut is already assigned to " + upArrow + "." + tail + "Both commands will then share the key.";
  // The clash comes from the built-in table: Control+Up is (2, 200), which slot 13 holds from the
  // start. The two-holder row gives slot 76 the same pair before the key list opens.
  const Row rows[] = {
      {"Enter answers No: nothing changes",
       kSpeedSelected,
       kVkUp,
       kControl,
       {},
       false,
       std::nullopt,
       oneHolder.c_str(),
       false},
      {"No", kSpeedSelected, kVkUp, kControl, {}, false, ui::kIdNo, oneHolder.c_str(), false},
      {"Yes: both commands on the key",
       kSpeedSelected,
       kVkUp,
       kControl,
       {},
       false,
       ui::kIdYes,
       oneHolder.c_str(),
       true},
      {"every holder is named",
       kSpeedSelected,
       kVkUp,
       kControl,
       {{kDoorPage, {"", 2, 200}}},
       false,
       ui::kIdYes,
       twoHolders.c_str(),
       true},
      {"the key is named in the keyboard's layout",
       kSpeedSelected,
       kVkUp,
       kControl,
       {},
       true,
       ui::kIdNo,
       french.c_str(),
       false},
      {"a command's own key is no clash", kUpArrowKey, kVkUp, kControl, {}, false, std::nullopt, "", true},
      {"Shift+F5 is not Shift+Control+F5", kDoorPage, kVkF5, kShift, {}, false, std::nullopt, "", true},
      {"a slot without a command holds no key",
       kDoorPage,
       kVkF5,
       kShift,
       {{kUnnamedSlot, {"", 1, 63}}},
       false,
       std::nullopt,
       "",
       true},
      {"no key (Space is in no table) is never taken",
       kSpeedSelected,
       kVkSpace,
       kControl,
       {},
       false,
       std::nullopt,
       "",
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    KeySession bindings;
    for (const auto& [slot, binding] : row.preset) {
      bindings.Commands[static_cast<std::size_t>(slot)].modifier = binding.modifier;
      bindings.Commands[static_cast<std::size_t>(slot)].key = binding.key;
    }
    // Copied after the preset and before the windows run, so it is the state that the untouched
    // slots are compared with at the end.
    const CommandTable before = bindings.Commands;
    Session session;
    if (row.french) {
      // Both steps are needed: the first sets the language that the headless layer reports, the
      // second makes this session's layout ask for it.
      session.SetInputLanguage(kFrench);
      bindings.Layout.SetLanguageSource([] { return static_cast<int>(ui::InputLanguage()); });
    }
    const bool asked = *row.question != '\0';
    session.When(IDD_KEY_CONFIG).Select(IDC_KEY_COMMAND, ItemOf(row.slot)).Click(IDC_KEY_CHANGE_ASSIGNMENT).Cancel();
    auto& capture = session.When(IDD_KEY_ASSIGNER).HotKey(IDC_KEY_HOTKEY, row.virtualKey, row.flags).Ok();
    // After a No the capture is still open and needs a way out, so the script goes on to cancel
    // it. After a Yes, or without a question, OK has already closed it and further steps would
    // have no window.
    if (asked && !row.bound) {
      capture
          .Inspect([](DialogView& v) {
            EXPECT_TRUE(v.IsOpen()) << "the capture stays open for another key";
            EXPECT_EQ(v.Focus(), IDC_KEY_HOTKEY);
          })
          .Cancel();
    }
    // Rows without an answer script nothing for the box, which leaves it to its default button,
    // No.
    if (row.answer) session.WhenMessageBox(std::string(kKeyTakenCaption)).Answer(*row.answer);

    RunKeyConfig(nullptr, prefsPath_, bindings);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    if (asked) {
      ASSERT_EQ(session.MessageBoxes().size(), 1u);
      const ui::headless::MessageBoxRecord& box = session.MessageBoxes()[0];
      EXPECT_EQ(box.text, row.question);
      EXPECT_EQ(box.caption, "Key Already Assigned");
      EXPECT_EQ(box.icon, ui::MessageIcon::Warning);
      EXPECT_EQ(box.buttons, ui::MessageButtons::YesNoDefaultNo) << "Enter must not assign a taken key";
      EXPECT_EQ(box.ownerTemplateId, IDD_KEY_ASSIGNER);
    } else {
      EXPECT_TRUE(session.MessageBoxes().empty());
    }
    // Goes through all 91 slots, unnamed ones included, so a write to a wrong slot is caught as
    // well as a wrong value in the right one.
    for (int slot = 0; slot < kSlotCount; ++slot) {
      SCOPED_TRACE(slot);
      const CommandSlot& now = bindings.Commands[static_cast<std::size_t>(slot)];
      const CommandSlot& was = before[static_cast<std::size_t>(slot)];
      if (slot == row.slot && row.bound) {
        // The expected pair is worked out from the pressed key: Shift+F5 gives (1, 63), and
        // Control+Space gives (2, 0) because Space has no key code.
        EXPECT_EQ(now.modifier, ModifierFromHotKeyFlags(row.flags));
        EXPECT_EQ(now.key, bindings.Layout.KeyCodeFromVirtualKey(static_cast<int>(row.virtualKey)));
      } else {
        EXPECT_EQ(now.modifier, was.modifier) << "no other binding changes";
        EXPECT_EQ(now.key, was.key) << "no other binding changes";
      }
    }
    if (row.bound && asked) {
      // After a Yes, slots 43 and 13 both hold (2, 200), so the first one must list at least the
      // second.
      EXPECT_FALSE(SameBinding(bindings.Commands, row.slot).empty()) << "the key is shared";
    }
    EXPECT_FALSE(fs::exists(Prefs())) << "the key list was cancelled: nothing written";
  }
}

TEST_F(KeyDialogTest, AltIsRefusedAndTheCaptureStaysOpenWithTheBindingUnchanged) {
  Session session;
  session.When(IDD_KEY_CONFIG)
      .Select(IDC_KEY_COMMAND, ItemOf(kTakeOffConfig))
      .Click(IDC_KEY_CHANGE_ASSIGNMENT)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "SHIFT + CTRL + T"); })
      .Cancel();
  // K itself would be acceptable with Control; the Alt bit alone causes the refusal. The bindings
  // are read while the capture is still open, to show that OK stored nothing before refusing.
  session.When(IDD_KEY_ASSIGNER)
      .HotKey(IDC_KEY_HOTKEY, kVkK, kControl | kAlt)
      .Ok()
      .Inspect([&](DialogView& v) {
        EXPECT_TRUE(v.IsOpen()) << "the capture stays open";
        EXPECT_EQ(v.Focus(), IDC_KEY_HOTKEY) << "the focus is back in the hot-key control";
        EXPECT_EQ(session_.Commands[kTakeOffConfig].modifier, 3);
        EXPECT_EQ(session_.Commands[kTakeOffConfig].key, 20);
      })
      .Enter()  // Enter presses OK again: still refused
      .Inspect([](DialogView& v) { EXPECT_TRUE(v.IsOpen()); })
      .Cancel();
  RunKeyConfig(nullptr, prefsPath_, session_);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  // One box for the OK click and one for Enter: the second attempt is checked again, since the
  // hot-key control still holds the refused combination.
  ASSERT_EQ(session.MessageBoxes().size(), 2u);
  for (const auto& box : session.MessageBoxes()) {
    EXPECT_EQ(box.text, "ALT modifier is not authorized, please use another.");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.icon, ui::MessageIcon::Error);
    EXPECT_EQ(box.ownerTemplateId, IDD_KEY_ASSIGNER);
  }
  EXPECT_EQ(session_.Commands[kTakeOffConfig].modifier, 3);
  EXPECT_EQ(session_.Commands[kTakeOffConfig].key, 20);
}

TEST_F(KeyDialogTest, CancellingTheCaptureLeavesBindingAndTextAsTheyWere) {
  // Both ways of leaving the capture must discard the pressed key.
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancel button");
    KeySession bindings;
    Session session;
    session.When(IDD_KEY_CONFIG)
        .Select(IDC_KEY_COMMAND, ItemOf(kSpeedSelected))
        .Click(IDC_KEY_CHANGE_ASSIGNMENT)
        .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "SHIFT + CTRL + F5"); })
        .Cancel();
    // The key is set before leaving, so there is something to discard. Its code, 63, equals the
    // current one, so only the modifier, 3 against 1, would reveal a binding stored by mistake.
    auto& capture = session.When(IDD_KEY_ASSIGNER).HotKey(IDC_KEY_HOTKEY, kVkF5, kShift);
    if (escape)
      capture.Escape();
    else
      capture.Cancel();
    RunKeyConfig(nullptr, prefsPath_, bindings);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    EXPECT_EQ(bindings.Commands[kSpeedSelected].modifier, 3);
    EXPECT_EQ(bindings.Commands[kSpeedSelected].key, 63);
  }
}

TEST_F(KeyDialogTest, ChangingABindingThenCancellingTheKeyListLeavesTheFileByteIdentical) {
  // Mixed line ends, a comment-like line, another section and a partial
  // "Keys" section: none of it may change.
  const std::string original =
      "[Common]\r\nUnits=1\r\n; mine\n[Keys]\r\nCommand.00-Modifier=2\r\nCommand.00-Key=48\r\n\r\n[Other]\r\nx=1\r\n";
  WritePrefs(original);
  Session session;
  // Two bindings are changed before Escape closes the key list. Slot 0 first shows CTRL + B,
  // because the file's pair (2, 48) replaces the built-in (3, 20).
  session.When(IDD_KEY_CONFIG)
      .Select(IDC_KEY_COMMAND, ItemOf(kTakeOffConfig))
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "CTRL + B"); })  // from the file
      .Click(IDC_KEY_CHANGE_ASSIGNMENT)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "SHIFT + F5"); })
      .Select(IDC_KEY_COMMAND, ItemOf(kDoorPage))
      .Click(IDC_KEY_CHANGE_ASSIGNMENT)
      .Escape();
  // Two scripts for the same dialog are used in the order they are registered: the first capture
  // takes Shift+F5 for slot 0, the second Control+K for the door page.
  session.When(IDD_KEY_ASSIGNER).HotKey(IDC_KEY_HOTKEY, kVkF5, kShift).Ok();
  session.When(IDD_KEY_ASSIGNER).HotKey(IDC_KEY_HOTKEY, kVkK, kControl).Ok();
  EXPECT_EQ(RunKeyConfig(nullptr, prefsPath_, session_), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  // The whole content is compared, so even a rewrite that only normalised the line ends would
  // fail.
  EXPECT_EQ(ReadFile(Prefs()), original);

  // The change stays in memory; reopening reloads only the slots the file
  // holds both values of: slot 0 goes back to the file, the door page keeps
  // its new key and an OK now writes it.
  EXPECT_EQ(session_.Commands[kDoorPage].key, 37);
  Session again;
  again.When(IDD_KEY_CONFIG)
      .Select(IDC_KEY_COMMAND, ItemOf(kTakeOffConfig))
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "CTRL + B"); })
      .Select(IDC_KEY_COMMAND, ItemOf(kDoorPage))
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "CTRL + K"); })
      .Ok();
  EXPECT_EQ(RunKeyConfig(nullptr, prefsPath_, session_), ui::kIdOk);
  EXPECT_TRUE(again.Problems().empty()) << again.LogText();
  const std::vector<std::string> lines = KeyLines(ReadFile(Prefs()));
  // The file held a single slot before; OK writes all 91, whether or not they were stored or
  // changed.
  ASSERT_EQ(lines.size(), 182u);
  EXPECT_EQ(lines[2 * kDoorPage], "Command.76-Modifier=2");
  EXPECT_EQ(lines[2 * kDoorPage + 1], "Command.76-Key=37");
}

TEST_F(KeyDialogTest, OkWritesAllOneHundredEightyTwoKeysWithTheNewBinding) {
  WritePrefs("[Common]\r\nUnits=1\r\n");
  Session session;
  session.When(IDD_KEY_CONFIG)
      .Select(IDC_KEY_COMMAND, ItemOf(kDoorPage))
      .Click(IDC_KEY_CHANGE_ASSIGNMENT)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "SHIFT + F5"); })
      .Ok();
  session.When(IDD_KEY_ASSIGNER).HotKey(IDC_KEY_HOTKEY, kVkF5, kShift).Ok();
  EXPECT_EQ(RunKeyConfig(nullptr, prefsPath_, session_), ui::kIdOk);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.MessageBoxes().empty());

  const std::string content = ReadFile(Prefs());
  // Position 0 again makes this a prefix test: the text before the new section must be unchanged.
  EXPECT_EQ(content.rfind("[Common]\r\nUnits=1\r\n", 0), 0u) << "the other section stays first";
  const std::vector<std::string> lines = KeyLines(content);
  ASSERT_EQ(lines.size(), 182u);
  // Slot 0 was not touched, yet its built-in pair (3, 20) is written as well.
  EXPECT_EQ(lines.front(), "Command.00-Modifier=3");
  EXPECT_EQ(lines[1], "Command.00-Key=20");
  EXPECT_EQ(lines[2 * kDoorPage], "Command.76-Modifier=1");
  EXPECT_EQ(lines[2 * kDoorPage + 1], "Command.76-Key=63");
  // The last line belongs to slot 90, which has no command and is still saved, with key 0.
  EXPECT_EQ(lines.back(), "Command.90-Key=0");
}

TEST_F(KeyDialogTest, AFileThatCannotBeWrittenIsReportedAndTheKeyListStaysOpen) {
  struct Row {
    const char* why;
    bool readOnlyFile;  // else: the add-on's folder is missing
    // A part of the expected message. Matching parts leaves the rest of the wording free.
    const char* reason;
  };
  const Row rows[] = {
      {"read-only Prefs.cfg", true, "read-only"},
      {"no Tessary\\Vantor folder", false, "does not exist"},
  };
  // The rows share one temporary folder, so the read-only row has to come first: the second
  // removes the folder that the first writes into.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    const std::string original = "[Keys]\r\nCommand.00-Modifier=2\r\nCommand.00-Key=48\r\n";
    if (row.readOnlyFile) {
      WritePrefs(original);
      // Write permission is removed for owner, group and others, so the file can still be loaded
      // but saving it fails.
      fs::permissions(Prefs(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    } else {
      fs::remove_all(root_ / "Tessary");
    }
    KeySession bindings;
    Session session;
    // OK is followed by more steps because a failed save must not close the window; the new
    // binding stays on display and in memory for another try.
    session.When(IDD_KEY_CONFIG)
        .Select(IDC_KEY_COMMAND, ItemOf(kDoorPage))
        .Click(IDC_KEY_CHANGE_ASSIGNMENT)
        .Ok()
        .Inspect([](DialogView& v) {
          EXPECT_TRUE(v.IsOpen()) << "the user can retry or cancel";
          EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "SHIFT + F5");
        })
        .Cancel();
    session.When(IDD_KEY_ASSIGNER).HotKey(IDC_KEY_HOTKEY, kVkF5, kShift).Ok();
    // The result comes from the final Cancel, not from the OK that failed.
    EXPECT_EQ(RunKeyConfig(nullptr, prefsPath_, bindings), ui::kIdCancel);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    const auto& box = session.MessageBoxes()[0];
    EXPECT_EQ(box.caption, "ERROR");
    EXPECT_EQ(box.icon, ui::MessageIcon::Error);
    EXPECT_EQ(box.ownerTemplateId, IDD_KEY_CONFIG);
    EXPECT_NE(box.text.find(prefsPath_), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Prefs.cfg"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(row.reason), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("not saved"), std::string::npos) << box.text;
    if (row.readOnlyFile) {
      // The failed save must leave the old content whole, not emptied or half written.
      EXPECT_EQ(ReadFile(Prefs()), original);
    } else {
      // Saving must not create the missing folder on its own.
      EXPECT_FALSE(fs::exists(root_ / "Tessary"));
    }
  }
}

TEST_F(KeyDialogTest, TheFrenchLayoutNamesKeysByTheirAzertyPositions) {
  Session session;
  session.SetInputLanguage(kFrench);
  session_.Layout.SetLanguageSource([] { return static_cast<int>(ui::InputLanguage()); });
  // The stored codes do not change with the layout, only their names: slot 7 keeps key 30, which
  // is A on QWERTY and Q on AZERTY. Pressing A for the door page stores 16 and reads back as "A".
  session.When(IDD_KEY_CONFIG)
      .Select(IDC_KEY_COMMAND, ItemOf(kDataKey))
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "CTRL + Q"); })  // QWERTY A is AZERTY Q
      .Select(IDC_KEY_COMMAND, ItemOf(kUpArrowKey))
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "CTRL + Haut"); })
      .Select(IDC_KEY_COMMAND, ItemOf(kDoorPage))
      .Click(IDC_KEY_CHANGE_ASSIGNMENT)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "CTRL + A"); })
      .Cancel();
  session.When(IDD_KEY_ASSIGNER).HotKey(IDC_KEY_HOTKEY, kVkA, kControl).Ok();
  RunKeyConfig(nullptr, prefsPath_, session_);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_EQ(session_.Commands[kDoorPage].key, 16) << "A on an AZERTY keyboard sits where Q is on a QWERTY one";
}

// --- The flow from the main menu ---------------------------------------------

TEST_F(KeyDialogTest, KeyConfigButtonRunsTheKeyListOwnedByTheMenuInTheKeyboardsLanguage) {
  // The program resolves its folder from the working folder: two levels
  // below the temporary simulator folder.
  const fs::path old = fs::current_path();
  // The working folder belongs to the whole process, so it is set back right after the run, before
  // later tests and before the temporary folder goes away. The EXPECT in between does not leave
  // the test, so the restore is reached.
  fs::current_path(sim_.RunFolder());
  WritePrefs("[Keys]\r\nCommand.76-Modifier=2\r\nCommand.76-Key=211\r\n");

  Session session;
  // Only the reported language is set here. No layout source is installed by the test, so "CTRL +
  // Haut" appears only if the program connects it itself.
  session.SetInputLanguage(kFrench);
  session.When(IDD_MAIN_MENU).Click(IDC_MENU_KEY_CONFIG).Click(IDC_MENU_KEY_CONFIG).Click(ui::kIdCancel);
  session.When(IDD_KEY_CONFIG)
      .Select(IDC_KEY_COMMAND, ItemOf(kUpArrowKey))
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "CTRL + Haut"); })
      .Select(IDC_KEY_COMMAND, ItemOf(kDoorPage))
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_KEY_ASSIGNMENT), "CTRL + Suppr"); })  // from the file
      .Click(IDC_KEY_CHANGE_ASSIGNMENT)
      .Ok();
  session.When(IDD_KEY_ASSIGNER).HotKey(IDC_KEY_HOTKEY, kVkF5, kShift).Ok();
  session.When(IDD_KEY_CONFIG).Cancel();  // the second press: nothing follows either way

  shell::CConfiguratorApp app;
  // The whole menu session plays inside this call, which returns false once the menu has closed.
  EXPECT_FALSE(app.InitInstance());
  fs::current_path(old);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.MessageBoxes().empty()) << "nothing follows the key list";
  // Two parallel lists in opening order. The main menu has owner 0, both key lists belong to the
  // menu, and the capture belongs to the first key list.
  std::vector<int> opened, owners;
  for (const auto& o : session.Opened()) {
    opened.push_back(o.templateId);
    owners.push_back(o.ownerTemplateId);
  }
  EXPECT_EQ(opened, (std::vector<int>{IDD_MAIN_MENU, IDD_KEY_CONFIG, IDD_KEY_ASSIGNER, IDD_KEY_CONFIG}));
  EXPECT_EQ(owners, (std::vector<int>{0, IDD_MAIN_MENU, IDD_KEY_CONFIG, IDD_MAIN_MENU}));
  // The first key list saved with OK and the second was cancelled, so the file must still hold the
  // door page as (1, 63) instead of the (2, 211) it began with.
  const std::vector<std::string> lines = KeyLines(ReadFile(Prefs()));
  EXPECT_EQ(lines.size(), 182u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Command.76-Modifier=1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Command.76-Key=63"), lines.end());
}

}  // namespace
