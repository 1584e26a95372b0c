// Key assignments: commands, built-in bindings, section "Keys" of Prefs.cfg
// and the keyboard tables of the default and French layouts.
#include "common/files.h"
#include "common/profile.h"
#include "common/text.h"
#include "fleetpanel/keys/commands.h"
#include "fleetpanel/keys/keyboard.h"
#include "fleetpanel/keys/key_session.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using keys::KeyboardLayout;
// Layouts are passed explicitly in most of these tests, so the results do not depend on the
// keyboard of the machine that runs them.
constexpr KeyboardLayout kDefault = KeyboardLayout::Default;
constexpr KeyboardLayout kFrench = KeyboardLayout::French;

// Built from the source folder macro, so the fixtures are found without relying on the working
// folder.
const std::string kFixtures = std::string(FLEET_SOURCE_DIR) + "/tests/fixtures/keys/";

using testsupport::TempDir;

// Copies the fixture FIXTURE into DIR; the copy's path.
std::string CopyFixture(const TempDir& dir, const std::string& fixture) {
  // Tests save into the copy, which keeps the fixture itself unchanged. The copy throws if the
  // fixture is missing or the target already exists, so use each name once per folder.
  std::filesystem::copy_file(kFixtures + fixture, dir.Path() / fixture);
  return dir.File(fixture);
}

// An unreadable file gives "<missing>", which then shows up in the failure text.
std::string ReadFile(const std::string& path) { return common::ReadWholeFile(path).value_or("<missing>"); }

// The "Command.*" lines of a file (any case), in order, without line ends.
std::vector<std::string> KeyLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    // Either character ends a line, so CRLF, LF and mixed files all split the same way.
    std::size_t end = content.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = content.size();
    const std::string line = content.substr(pos, end - pos);
    // The prefix has eight characters. A shorter line gives a shorter piece and cannot match, so
    // no length check is needed.
    if (common::EqualsIgnoreCase(line.substr(0, 8), "Command.")) lines.push_back(line);
    // Skips a whole run of line-end characters, which also drops blank lines. At the end of the
    // content there is nothing left to find, and the loop has to stop before npos is used as a
    // position.
    pos = content.find_first_not_of("\r\n", end);
    if (pos == std::string::npos) break;
  }
  return lines;
}

// The built-in bindings and how each layout shows them.
struct DefaultBinding {
  // The modifier is 1 for Shift, 2 for Control and 3 for both; the key is a position code shared
  // by the layouts, which is why one pair has two texts.
  int slot;
  const char* name;
  int modifier;
  int key;
  const char* shownDefault;
  const char* shownFrench;
};

// Written out by hand so that a change in the program's table shows up here. Slot 7 stores 30,
// which reads "A" by default and "Q" in French; slot 11 stores 50, "M" or ",". When a built-in
// binding is added or changed, this list must follow.
const DefaultBinding kDefaults[] = {
    {0, "T.O CONFIG", 3, 20, "SHIFT + CTRL + T", "SHIFT + CTRL + T"},
    {1, "Panel Flood Light", 3, 33, "SHIFT + CTRL + F", "SHIFT + CTRL + F"},
    {2, "Reset Flight", 3, 19, "SHIFT + CTRL + R", "SHIFT + CTRL + R"},
    {3, "[MCDU] INIT Key", 2, 23, "CTRL + I", "CTRL + I"},
    {4, "[MCDU] DIR Key", 2, 32, "CTRL + D", "CTRL + D"},
    {5, "[MCDU] PERF Key", 2, 25, "CTRL + P", "CTRL + P"},
    {6, "[MCDU] PROG Key", 2, 24, "CTRL + O", "CTRL + O"},
    {7, "[MCDU] DATA Key", 2, 30, "CTRL + A", "CTRL + Q"},
    {8, "[MCDU] FPLN Key", 2, 49, "CTRL + N", "CTRL + N"},
    {9, "[MCDU] RAD NAV Key", 2, 19, "CTRL + R", "CTRL + R"},
    {10, "[MCDU] FUEL PRED Key", 2, 22, "CTRL + U", "CTRL + U"},
    {11, "[MCDU] MENU Key", 2, 50, "CTRL + M", "CTRL + ,"},
    {12, "[MCDU] NEXT PAGE Key", 2, 209, "CTRL + PgDn", "CTRL + PgDn"},
    {13, "[MCDU] Up Arrow Key", 2, 200, "CTRL + Up", "CTRL + Haut"},
    {14, "[MCDU] Down Arrow Key", 2, 208, "CTRL + Down", "CTRL + Bas"},
    {15, "[BARO] Toggle Barometric Setting", 3, 48, "SHIFT + CTRL + B", "SHIFT + CTRL + B"},
    {22, "[FCU] Decrease Speed/Mach", 2, 79, "CTRL + 1 (NUMPAD)", "CTRL + 1 (PAVE NUM.)"},
    {23, "[FCU] Increase Speed/Mach", 2, 80, "CTRL + 2 (NUMPAD)", "CTRL + 2 (PAVE NUM.)"},
    {26, "[FCU] Decrease Heading/Track", 2, 75, "CTRL + 4 (NUMPAD)", "CTRL + 4 (PAVE NUM.)"},
    {27, "[FCU] Increase Heading/Track", 2, 76, "CTRL + 5 (NUMPAD)", "CTRL + 5 (PAVE NUM.)"},
    {30, "[FCU] Decrease Altitude", 2, 71, "CTRL + 7 (NUMPAD)", "CTRL + 7 (PAVE NUM.)"},
    {31, "[FCU] Increase Altitude", 2, 72, "CTRL + 8 (NUMPAD)", "CTRL + 8 (PAVE NUM.)"},
    {34, "[FCU] Decrease V/S", 2, 81, "CTRL + 3 (NUMPAD)", "CTRL + 3 (PAVE NUM.)"},
    {35, "[FCU] Increase V/S", 2, 77, "CTRL + 6 (NUMPAD)", "CTRL + 6 (PAVE NUM.)"},
    {43, "[FCU] Speed Selected (Pull speed knob)", 3, 63, "SHIFT + CTRL + F5", "SHIFT + CTRL + F5"},
    {44, "[FCU] Speed Managed (Push speed knob)", 3, 64, "SHIFT + CTRL + F6", "SHIFT + CTRL + F6"},
    {45, "[FCU] Heading Selected (Pull heading knob)", 3, 65, "SHIFT + CTRL + F7", "SHIFT + CTRL + F7"},
    {46, "[FCU] Heading Managed (Push heading knob)", 3, 66, "SHIFT + CTRL + F8", "SHIFT + CTRL + F8"},
    {47, "[FCU] Open Climb/Descent (Pull altitude knob)", 3, 67, "SHIFT + CTRL + F9", "SHIFT + CTRL + F9"},
    {48, "[FCU] Managed Climb/Descent (Push altitude knob)", 3, 68, "SHIFT + CTRL + F10", "SHIFT + CTRL + F10"},
    {49, "[FCU] V/S Mode (Pull V/S knob)", 3, 87, "SHIFT + CTRL + F11", "SHIFT + CTRL + F11"},
    {50, "[FCU] Level Off (Push V/S knob)", 3, 88, "SHIFT + CTRL + F12", "SHIFT + CTRL + F12"},
    {82, "Aircraft Cold & Dark", 3, 32, "SHIFT + CTRL + D", "SHIFT + CTRL + D"},
};

// A null result means the slot has no built-in binding, which the caller uses to pick the slots
// that must start empty.
const DefaultBinding* FindDefault(int slot) {
  for (const auto& d : kDefaults)
    if (d.slot == slot) return &d;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Commands and built-in bindings

TEST(KeysCommands, BuiltInBindingsAndTheirTextInBothLayouts) {
  const keys::CommandTable& table = keys::DefaultCommandTable();
  for (const auto& d : kDefaults) {
    SCOPED_TRACE(d.slot);
    EXPECT_EQ(table[d.slot].name, d.name);
    EXPECT_EQ(table[d.slot].modifier, d.modifier);
    EXPECT_EQ(table[d.slot].key, d.key);
    EXPECT_EQ(keys::AssignmentText(table[d.slot], kDefault), d.shownDefault);
    EXPECT_EQ(keys::AssignmentText(table[d.slot], kFrench), d.shownFrench);
  }
  // Every other slot starts unbound.
  for (int slot = 0; slot < keys::kSlotCount; ++slot) {
    // Without this skip the bound slots would fail the checks for an empty binding.
    if (FindDefault(slot) != nullptr) continue;
    SCOPED_TRACE(slot);
    EXPECT_EQ(table[slot].modifier, 0);
    EXPECT_EQ(table[slot].key, 0);
    EXPECT_EQ(keys::AssignmentText(table[slot], kDefault), "No key defined");
  }
}

TEST(KeysCommands, EightyFiveDistinctNamesThenSixUnnamedSlots) {
  const keys::CommandTable& table = keys::DefaultCommandTable();
  std::set<std::string> names;
  for (int slot = 0; slot < keys::kNamedSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    ASSERT_FALSE(table[slot].name.empty());
    EXPECT_LE(table[slot].name.size(), 99u);
    names.insert(table[slot].name);
    // Looking a name up must lead back to its own slot, which also fails for the later of two
    // equal names if the search stops at the first.
    EXPECT_EQ(keys::FindCommand(table[slot].name), slot);
  }
  // The set drops repeats, so 85 entries mean that no two commands share a name.
  EXPECT_EQ(names.size(), 85u);
  // Slots 85 to 90 exist in the table and in the file but have no command.
  for (int slot = keys::kNamedSlotCount; slot < keys::kSlotCount; ++slot) EXPECT_TRUE(table[slot].name.empty());

  // Names without a built-in binding, spelled exactly.
  const std::pair<int, const char*> spot[] = {
      {16, "[BARO] Set Barometric Unit to InHg"},  {17, "[BARO] Set Barometric Unit to hPa"},
      {52, "[FCU] HDG-VS/TRK-FPA display"},        {55, "[FCU] Altitude variation by 1000 feet"},
      {58, "[EFIS] Show/Hide VOR/DME on ND"},      {76, "[ECAM] Door Page (DOOR)"},
      {78, "[ECAM] Flight Controls Page (F/CTL)"}, {83, "Clear ECAM Alerts"},
      {84, "Recall cleared ECAM Alerts"},
  };
  for (const auto& [slot, name] : spot) EXPECT_EQ(table[slot].name, name) << slot;

  // An empty text must not match one of the unnamed slots, so the answer is -1 and not 85.
  EXPECT_EQ(keys::FindCommand(""), -1);
  EXPECT_EQ(keys::FindCommand("t.o config"), -1);  // exact names only
}

TEST(KeysCommands, AssignmentTextPrefixes) {
  struct Case {
    int modifier, key;
    const char* shownDefault;
    const char* shownFrench;
  };
  // The modifier is only named for 0 to 3; other values are shown as a number. A zero key and an
  // unknown key differ: 0 reads "No key defined" and 57 reads "?". The French literal is split
  // before "fil" because a hex escape takes every hex digit that follows, and 'f' is one.
  const Case cases[] = {
      {0, 0, "No key defined", "No key defined"},
      {1, 0, "SHIFT + No key defined", "SHIFT + No key defined"},
      {1, 57, "SHIFT + ?", "SHIFT + ?"},  // 57 is in no table
      {1, 63, "SHIFT + F5", "SHIFT + F5"},
      {3, 0, "SHIFT + CTRL + No key defined", "SHIFT + CTRL + No key defined"},
      {0, 70, "Scroll Lock",
       "Arr\xC3\xAAt D\xC3\xA9"
       "fil"},
      // Values only a hand-edited file holds.
      {7, 20, "UNKNOWN MODIFIER (7) + T", "UNKNOWN MODIFIER (7) + T"},
      {-1, 16, "UNKNOWN MODIFIER (-1) + Q", "UNKNOWN MODIFIER (-1) + A"},
      {2, 999, "CTRL + ?", "CTRL + ?"},
      {2, -5, "CTRL + ?", "CTRL + ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modifier << "/" << c.key);
    // The name "x" must not appear in the text, which is made from the modifier and key alone.
    const keys::CommandSlot slot{"x", c.modifier, c.key};
    EXPECT_EQ(keys::AssignmentText(slot, kDefault), c.shownDefault);
    EXPECT_EQ(keys::AssignmentText(slot, kFrench), c.shownFrench);
  }
}

// ---------------------------------------------------------------------------
// Keyboard tables

TEST(KeysKeyboard, KeyNamesInBothLayouts) {
  struct Case {
    int code;
    const char* nameDefault;
    const char* nameFrench;
  };
  // Codes stand for physical positions, so 16 is "Q" in one layout and "A" in the other. A "?"
  // does not always mean an unknown code: 86 reads "?" by default but "<" in French, and virtual
  // key 226 leads to it in both layouts.
  const Case cases[] = {
      {0, "No key defined", "No key defined"},
      {2, "1", "1"},
      {10, "9", "9"},
      {11, "0", "0"},
      {16, "Q", "A"},
      {17, "W", "Z"},
      {30, "A", "Q"},
      {39, ";", "M"},
      {44, "Z", "W"},
      {50, "M", ","},
      {51, ",", ";"},
      {52, ".", ":"},
      {53, "/", "!"},
      {12, "-", ")"},
      {13, "=", "="},
      {26, "[", "^"},
      {27, "]", "$"},
      {40, "`", "\xC3\xB9"},  // ù
      {41, "'", "\xC2\xB2"},  // ²
      {43, "\\", "*"},
      {86, "?", "<"},
      {55, "* (NUMPAD)", "* (PAVE NUM.)"},
      {181, "/ (NUMPAD)", "/ (PAVE NUM.)"},
      {82, "0 (NUMPAD)", "0 (PAVE NUM.)"},
      {71, "7 (NUMPAD)", "7 (PAVE NUM.)"},
      {73, "9 (NUMPAD)", "9 (PAVE NUM.)"},
      {69, "Num Lock", "Verr Num"},
      {70, "Scroll Lock",
       "Arr\xC3\xAAt D\xC3\xA9"
       "fil"},
      {197, "Pause", "Pause"},
      {199, "Home", "Home"},
      {207, "Fin", "Fin"},
      {203, "Left", "Gauche"},
      {205, "Right", "Droite"},
      {211, "Del", "Suppr"},
      {59, "F1", "F1"},
      {68, "F10", "F10"},
      {87, "F11", "F11"},
      {88, "F12", "F12"},
      {1, "?", "?"},   // Escape: no table
      {57, "?", "?"},  // Space: no table
      {84, "?", "?"},
      {255, "?", "?"},
      {-1, "?", "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(keys::KeyName(c.code, kDefault), c.nameDefault);
    EXPECT_EQ(keys::KeyName(c.code, kFrench), c.nameFrench);
  }
}

TEST(KeysKeyboard, VirtualKeysToKeyCodes) {
  struct Case {
    int vk;
    int codeDefault;
    int codeFrench;
  };
  // A (65) gives 30 or 16, and M (77) gives 50 or 39, because the same letter sits elsewhere. Some
  // keys exist in one layout only: 189 is 12 by default and 0 in French, 223 the reverse. The last
  // rows probe the edges of the ranges, such as 47 and 58 around the digits; 65 + 256 checks that
  // a large value is not cut down to its low byte and taken for A.
  const Case cases[] = {
      {0, 0, 0},
      {19, 197, 197},
      {33, 201, 201},
      {34, 209, 209},
      {35, 207, 207},
      {36, 199, 199},
      {37, 203, 203},
      {38, 200, 200},
      {39, 205, 205},
      {40, 208, 208},
      {45, 210, 210},
      {46, 211, 211},
      {48, 11, 11},
      {49, 2, 2},
      {57, 10, 10},
      {65, 30, 16},
      {77, 50, 39},
      {81, 16, 30},
      {87, 17, 44},
      {90, 44, 17},
      {96, 82, 82},
      {97, 79, 79},
      {103, 71, 71},
      {105, 73, 73},
      {106, 55, 55},
      {107, 78, 78},
      {109, 74, 74},
      {110, 83, 83},
      {111, 181, 181},
      {112, 59, 59},
      {116, 63, 63},
      {121, 68, 68},
      {122, 87, 87},
      {123, 88, 88},
      {144, 69, 69},
      {145, 70, 70},
      {186, 39, 27},
      {187, 13, 13},
      {188, 51, 50},
      {189, 12, 0},
      {190, 52, 51},
      {191, 53, 52},
      {192, 40, 40},
      {219, 26, 12},
      {220, 43, 43},
      {221, 27, 26},
      {222, 41, 41},
      {223, 0, 53},
      {226, 86, 86},
      // Keys that no table knows, and values outside 0 to 255.
      {8, 0, 0},
      {13, 0, 0},
      {32, 0, 0},
      {47, 0, 0},
      {58, 0, 0},
      {91, 0, 0},
      {108, 0, 0},
      {124, 0, 0},
      {255, 0, 0},
      {256, 0, 0},
      {-1, 0, 0},
      {65 + 256, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vk);
    EXPECT_EQ(keys::KeyCodeFromVirtualKey(c.vk, kDefault), c.codeDefault);
    EXPECT_EQ(keys::KeyCodeFromVirtualKey(c.vk, kFrench), c.codeFrench);
  }
}

// What a user sees after pressing a key: the name of the code it stores.
TEST(KeysKeyboard, PressedKeyShowsItsOwnName) {
  // Going from virtual key to code and back to a name must return the printed character in both
  // layouts, although the codes in between differ: Q goes through 16 by default and 30 in French.
  for (KeyboardLayout layout : {kDefault, kFrench}) {
    SCOPED_TRACE(keys::LayoutName(layout));
    for (int vk = 'A'; vk <= 'Z'; ++vk)
      EXPECT_EQ(keys::KeyName(keys::KeyCodeFromVirtualKey(vk, layout), layout), std::string(1, char(vk)));
    // Begins at '1' because the top-row codes run from 2 for '1' to 10 for '9'; '0' has the
    // separate code 11.
    for (int vk = '1'; vk <= '9'; ++vk)
      EXPECT_EQ(keys::KeyName(keys::KeyCodeFromVirtualKey(vk, layout), layout), std::string(1, char(vk)));
    // Keypad digits are virtual keys 96 to 105, so 96 + digit. Their names carry a suffix that
    // depends on the layout and tells them apart from the top row.
    for (int digit = 0; digit <= 9; ++digit) {
      const std::string suffix = layout == kFrench ? " (PAVE NUM.)" : " (NUMPAD)";
      EXPECT_EQ(keys::KeyName(keys::KeyCodeFromVirtualKey(96 + digit, layout), layout), std::to_string(digit) + suffix);
    }
    // Checks both directions for the table rows: the key must lead to the row's code, and the code
    // to the row's name.
    for (const keys::NamedKey& row : keys::NamedKeys(layout)) {
      SCOPED_TRACE(row.virtualKey);
      EXPECT_EQ(keys::KeyCodeFromVirtualKey(row.virtualKey, layout), row.keyCode);
      EXPECT_EQ(keys::KeyName(row.keyCode, layout), row.name);
    }
  }
}

// Decoding a UTF-8 name into its characters; nothing when it is not UTF-8.
std::optional<std::u32string> Decode(std::string_view text) {
  // Handles one-byte and two-byte sequences, which reach U+07FF and so cover the Latin-1 names
  // tested here. Longer sequences, stray continuation bytes and a cut-off pair give no value.
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    // char may be signed, and then a byte such as 0xC3 would be negative and pass the test for
    // plain ASCII.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += c;
      ++i;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size() && (text[i + 1] & 0xC0) == 0x80) {
      // The lead byte gives five bits and the next byte six: C3 AA becomes (0x03 << 6) | 0x2A =
      // 0xEA, the letter ê.
      out += char32_t(((c & 0x1F) << 6) | (text[i + 1] & 0x3F));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

TEST(KeysKeyboard, TablesHoldFortyFourUniqueSingleByteRows) {
  for (KeyboardLayout layout : {kDefault, kFrench}) {
    SCOPED_TRACE(keys::LayoutName(layout));
    const auto rows = keys::NamedKeys(layout);
    EXPECT_EQ(rows.size(), 44u);
    std::set<int> vks, codes;
    for (const keys::NamedKey& row : rows) {
      SCOPED_TRACE(row.virtualKey);
      vks.insert(row.virtualKey);
      codes.insert(row.keyCode);
      // At most 19 characters, each one byte in Windows-1252 (Latin-1 range).
      const auto chars = Decode(row.name);
      // Must be an ASSERT: the lines below dereference the result, which is empty for a name that
      // cannot be decoded.
      ASSERT_TRUE(chars.has_value());
      EXPECT_LE(chars->size(), 19u);
      for (char32_t c : *chars) EXPECT_LE(c, 0xFFu);
    }
    // As many distinct virtual keys and codes as rows means no duplicates, so a lookup in either
    // direction has one answer.
    EXPECT_EQ(vks.size(), rows.size());
    EXPECT_EQ(codes.size(), rows.size());

    // No code belongs to two of the groups: top-row digits, letters, keypad,
    // named keys.
    std::multiset<int> all;
    for (int code = 2; code <= 10; ++code) all.insert(code);
    for (int code : keys::LetterCodes(layout)) all.insert(code);
    for (int code : keys::KeypadCodes()) all.insert(code);
    for (int code : codes) all.insert(code);
    for (int code : all) EXPECT_EQ(all.count(code), 1u) << "code " << code;

    // Both layouts name the same physical keys.
    std::set<int> named;
    for (const keys::KeyEntry& e : keys::AllKeys(layout)) named.insert(e.keyCode);
    // Equal sizes mean that no code is listed twice within this layout.
    EXPECT_EQ(named.size(), keys::AllKeys(layout).size());
    std::set<int> other;
    for (const keys::KeyEntry& e : keys::AllKeys(layout == kFrench ? kDefault : kFrench)) other.insert(e.keyCode);
    // A binding stored under one layout must have a name under the other, since the user may
    // change keyboards between runs.
    EXPECT_EQ(named, other);
  }
}

TEST(KeysKeyboard, FrenchNamesAreExactCharacters) {
  const auto name = [](int vk) {
    for (const keys::NamedKey& row : keys::NamedKeys(kFrench))
      if (row.virtualKey == vk) return *Decode(row.name);
    return std::u32string(U"<none>");
  };
  // Compares characters rather than bytes, which catches a name stored in the wrong encoding.
  EXPECT_EQ(name(145), U"Arr\u00EAt D\u00E9fil");
  EXPECT_EQ(name(192), U"\u00F9");
  EXPECT_EQ(name(222), U"\u00B2");
}

TEST(KeysKeyboard, ModifierFromHotKeyFlags) {
  // In these rows the result is the low two bits of the flags: 11 is 8 + 2 + 1 and gives 3. Alt is
  // dropped without notice, so a caller has to test for it first or Alt+Shift (5) would be stored
  // as plain Shift.
  const std::pair<int, int> cases[] = {
      {0, 0}, {1, 1}, {2, 2},  {3, 3},   // none, Shift, Control, both
      {8, 0}, {9, 1}, {10, 2}, {11, 3},  // the extended-key flag changes nothing
      {4, 0}, {5, 1}, {6, 2},  {15, 3},  // Alt is the caller's to refuse
  };
  for (const auto& [flags, modifier] : cases) EXPECT_EQ(keys::ModifierFromHotKeyFlags(flags), modifier) << flags;
}

TEST(KeysKeyboard, LayoutOfALanguage) {
  // The low 16 bits are compared as a whole: 0x040C040C reduces to 0x040C and is French, while
  // 0x080C, 0x0C0C and 0x100C share only the low byte and get the default layout.
  const std::pair<int, KeyboardLayout> cases[] = {
      {1036, kFrench},        // French (France)
      {0x040C040C, kFrench},  // a whole layout handle: only the language counts
      {0x0C0C, kDefault},     // French (Canada)
      {0x080C, kDefault},     // French (Belgium)
      {0x100C, kDefault},     // French (Switzerland)
      {1033, kDefault},      {1031, kDefault}, {0, kDefault},
  };
  for (const auto& [language, layout] : cases) EXPECT_EQ(keys::LayoutForLanguage(language), layout) << language;
  EXPECT_EQ(keys::ParseLayoutName("French"), kFrench);
  EXPECT_EQ(keys::ParseLayoutName("default"), kDefault);
  // An unknown name gives no value instead of falling back to the default layout, so the caller
  // can tell the two apart.
  EXPECT_EQ(keys::ParseLayoutName("azerty"), std::nullopt);
}

// The run's choice: the tables are chosen at their first use and kept, the
// keypad suffix follows the layout of the moment.
int g_language = 0;
// Reads a global, so a test can change the language between two calls, as a user switching
// keyboards would.
int TestLanguage() { return g_language; }

class KeysProcessLayout : public ::testing::Test {
 protected:
  // Installs the function and not a language value; the language is asked for when a name or code
  // is needed.
  void SetUp() override { run_.Layout.SetLanguageSource(&TestLanguage); }
  // New for each test, so the tables have not been chosen yet when a test begins.
  keys::KeySession run_;
};

TEST_F(KeysProcessLayout, TablesAreChosenOnceSuffixAtEveryCall) {
  g_language = 1036;
  // The first lookup fixes the French tables, so the language must be set before it.
  EXPECT_EQ(run_.Layout.KeyName(16), "A");
  EXPECT_EQ(run_.Layout.KeyName(71), "7 (PAVE NUM.)");
  g_language = 1033;  // the user switches to an English keyboard
  EXPECT_EQ(run_.Layout.KeyName(16), "A");
  // Still the French position of M; the default tables would give 50.
  EXPECT_EQ(run_.Layout.KeyCodeFromVirtualKey('M'), 39);
  EXPECT_EQ(run_.Layout.KeyName(200), "Haut");
  EXPECT_EQ(run_.Layout.KeyName(71), "7 (NUMPAD)");
  // One text can mix the two rules: key 79 is a keypad key, so it takes the English suffix, while
  // key 30 on the next line still reads "Q" from the French tables.
  EXPECT_EQ(keys::AssignmentText(run_.Commands, 22, run_.Layout), "CTRL + 1 (NUMPAD)");
  EXPECT_EQ(keys::AssignmentText(run_.Commands, 7, run_.Layout), "CTRL + Q");

  // Forgets the chosen tables; the next lookup chooses again. That lookup comes before the
  // language changes back, so the default tables are fixed while the suffix turns French again.
  run_.Layout.ResetTableLayout();
  EXPECT_EQ(run_.Layout.KeyName(16), "Q");
  g_language = 1036;
  EXPECT_EQ(run_.Layout.KeyCodeFromVirtualKey('M'), 50);
  EXPECT_EQ(run_.Layout.KeyName(73), "9 (PAVE NUM.)");
}

TEST_F(KeysProcessLayout, NoSourceMeansDefaultLayout) {
  // Without a source there is no language to ask for, and the default layout is used.
  run_.Layout.SetLanguageSource(nullptr);
  EXPECT_EQ(run_.Layout.ActiveLayout(), kDefault);
  EXPECT_EQ(keys::AssignmentText(run_.Commands, 7, run_.Layout), "CTRL + A");
  // A slot outside 0 to 90 gives an empty text. 91 is the first number past the end of the table.
  EXPECT_EQ(keys::AssignmentText(run_.Commands, -1, run_.Layout), "");
  EXPECT_EQ(keys::AssignmentText(run_.Commands, 91, run_.Layout), "");
}

// ---------------------------------------------------------------------------
// Section "Keys" of Prefs.cfg

TEST(KeysFile, FreshSaveWritesAllSlotsInOrderAfterOtherSections) {
  TempDir dir;
  const std::string path = CopyFixture(dir, "no-keys.cfg");
  keys::CommandTable table = keys::DefaultCommandTable();
  keys::LoadKeyAssignments(path, table);  // no "Keys" section: defaults stay
  for (int slot = 0; slot < keys::kSlotCount; ++slot) {
    EXPECT_EQ(table[slot].modifier, keys::DefaultCommandTable()[slot].modifier);
    EXPECT_EQ(table[slot].key, keys::DefaultCommandTable()[slot].key);
  }
  ASSERT_TRUE(keys::SaveKeyAssignments(path, table));

  const std::string content = ReadFile(path);
  // The fixture's own section must remain at the start of the file, unchanged, with the new
  // section after it.
  EXPECT_EQ(content.rfind("[Common]\r\nUnitSystem=0\r\nPanelVolume=80\r\n", 0), 0u) << content;
  const auto lines = KeyLines(content);
  // 91 slots with two lines each. The ASSERT protects the indexing below.
  ASSERT_EQ(lines.size(), 182u);
  EXPECT_EQ(lines.front(), "Command.00-Modifier=3");
  EXPECT_EQ(lines[1], "Command.00-Key=20");
  EXPECT_EQ(lines.back(), "Command.90-Key=0");
  for (int slot = 0; slot < keys::kSlotCount; ++slot) {
    EXPECT_EQ(lines[2 * slot], keys::ModifierKeyName(slot) + "=" + std::to_string(table[slot].modifier));
    EXPECT_EQ(lines[2 * slot + 1], keys::KeyKeyName(slot) + "=" + std::to_string(table[slot].key));
  }
  // Slot numbers are written with two digits, "07" and not "7". The literal texts here check the
  // key names apart from the functions that build them.
  EXPECT_EQ(lines[2 * 7 + 1], "Command.07-Key=30");
  EXPECT_EQ(lines[2 * 85], "Command.85-Modifier=0");
  EXPECT_NE(content.find("[Keys]\r\nCommand.00-Modifier=3\r\n"), std::string::npos);
}

TEST(KeysFile, DefaultsRoundTripThroughSaveAndLoad) {
  TempDir dir;
  const std::string path = dir.File("Prefs.cfg");  // created by the save
  ASSERT_TRUE(keys::SaveKeyAssignments(path, keys::DefaultCommandTable()));

  keys::CommandTable cleared = keys::DefaultCommandTable();
  // Overwrites every slot with (9, 99), a pair no built-in binding has, so a value that the load
  // skips cannot pass for a default. The name is kept because the file stores only numbers.
  for (auto& slot : cleared) slot = {slot.name, 9, 99};
  keys::LoadKeyAssignments(path, cleared);
  for (int slot = 0; slot < keys::kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(cleared[slot].name, keys::DefaultCommandTable()[slot].name);
    EXPECT_EQ(cleared[slot].modifier, keys::DefaultCommandTable()[slot].modifier);
    EXPECT_EQ(cleared[slot].key, keys::DefaultCommandTable()[slot].key);
  }
  for (const auto& d : kDefaults) {
    EXPECT_EQ(keys::AssignmentText(cleared[d.slot], kDefault), d.shownDefault);
    EXPECT_EQ(keys::AssignmentText(cleared[d.slot], kFrench), d.shownFrench);
  }
}

TEST(KeysFile, SlotChangesOnlyWhenBothValuesAreStored) {
  TempDir dir;
  const std::string path = CopyFixture(dir, "hand-edited.cfg");
  keys::CommandTable table = keys::DefaultCommandTable();
  // Loads over the built-in bindings, so a slot that the file does not replace shows its built-in
  // pair.
  keys::LoadKeyAssignments(path, table);

  struct Case {
    int slot, modifier, key;
    const char* shownFrench;
  };
  // A slot is taken from the file as a pair or not at all. Slot 5 has only a key stored and stays
  // at (2, 25); slot 7 has both and becomes (0, 70), a key without a modifier. Mixing one stored
  // and one old value would create a binding nobody chose.
  const Case cases[] = {
      {5, 2, 25, "CTRL + P"},  // only the key stored: default kept
      {6, 2, 24, "CTRL + O"},  // key stored as -9999: default kept
      {7, 0, 70,
       "Arr\xC3\xAAt D\xC3\xA9"
       "fil"},
      {21, 1, 40, "SHIFT + \xC3\xB9"},  // names in any case
      {22, 3, 41, "SHIFT + CTRL + \xC2\xB2"},
      {23, 7, 20, "UNKNOWN MODIFIER (7) + T"},  // not range-checked
      {24, 1, 57, "SHIFT + ?"},
      {26, 2, 75, "CTRL + 4 (PAVE NUM.)"},  // empty modifier counts as missing
      {90, 2, 30, "CTRL + Q"},              // unnamed slots load too
      {0, 3, 20, "SHIFT + CTRL + T"},       // nothing stored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(table[c.slot].modifier, c.modifier);
    EXPECT_EQ(table[c.slot].key, c.key);
    EXPECT_EQ(keys::AssignmentText(table[c.slot], kFrench), c.shownFrench);
  }
  // Loading changes numbers only; the names must stay as they were, unnamed slots included.
  for (int slot = 0; slot < keys::kSlotCount; ++slot)
    EXPECT_EQ(table[slot].name, keys::DefaultCommandTable()[slot].name);
}

TEST(KeysFile, ReloadKeepsInMemoryChangesOfSlotsNotStored) {
  TempDir dir;
  const std::string path = CopyFixture(dir, "hand-edited.cfg");
  keys::KeySession run;
  // Three cases of a change made in memory: half stored, fully stored and not stored. Only the
  // second may be replaced by the load.
  run.Commands[5] = {run.Commands[5].name, 1, 63};   // only its key is stored
  run.Commands[7] = {run.Commands[7].name, 1, 63};   // both stored
  run.Commands[40] = {run.Commands[40].name, 3, 2};  // nothing stored
  keys::LoadKeyAssignments(path, run.Commands);
  // The change in memory wins over the half-stored pair, while slot 7 below takes 70 from the
  // file.
  EXPECT_EQ(run.Commands[5].key, 63);
  EXPECT_EQ(run.Commands[7].key, 70);
  EXPECT_EQ(run.Commands[40].modifier, 3);
  EXPECT_EQ(run.Commands[40].key, 2);

  // Saving rewrites the stored slots in place and keeps the other sections.
  ASSERT_TRUE(keys::SaveKeyAssignments(path, run.Commands));
  const std::string content = ReadFile(path);
  // The unusable value in the file is replaced by the 24 held in memory.
  EXPECT_NE(content.find("Command.06-Key=24\r\n"), std::string::npos);
  EXPECT_NE(content.find("[Other]\r\nKeep=this"), std::string::npos);
  // Existing lines are replaced, not repeated: a second copy of a stored slot would push the count
  // above 182.
  EXPECT_EQ(KeyLines(content).size(), 182u);
  // Starts from the built-in bindings, so the changed slots can match only if they were really
  // written and read back.
  keys::CommandTable reloaded = keys::DefaultCommandTable();
  keys::LoadKeyAssignments(path, reloaded);
  for (int slot = 0; slot < keys::kSlotCount; ++slot) {
    EXPECT_EQ(reloaded[slot].modifier, run.Commands[slot].modifier) << slot;
    EXPECT_EQ(reloaded[slot].key, run.Commands[slot].key) << slot;
  }
  // Assigning a new session brings the built-in bindings back. Slot 40 has none, so its key
  // returns to 0.
  run = keys::KeySession{};
  EXPECT_EQ(run.Commands[40].key, 0);
}

TEST(KeysFile, SimulatorStylePathAndMissingFolder) {
  TempDir dir;
  // The folders are spelled in a different case here, and the save must end up in these folders,
  // as the check on the resulting file shows.
  std::filesystem::create_directories(dir.File("sim/TESSARY/vantor"));
  const std::string prefs = common::PrefsPathFor(dir.File("sim"));
  ASSERT_TRUE(keys::SaveKeyAssignments(prefs, keys::DefaultCommandTable()));
  EXPECT_TRUE(std::filesystem::exists(dir.File("sim/TESSARY/vantor/Prefs.cfg")));

  // A missing folder is not created, and the failure is reported.
  const std::string nowhere = common::PrefsPathFor(dir.File("nosim"));
  EXPECT_FALSE(keys::SaveKeyAssignments(nowhere, keys::DefaultCommandTable()));
  EXPECT_FALSE(std::filesystem::exists(dir.File("nosim")));

  // Loading a missing file changes nothing.
  keys::CommandTable table = keys::DefaultCommandTable();
  // A value that is not the default (23), so the check fails if a load of a missing file resets
  // the table.
  table[3].key = 77;
  keys::LoadKeyAssignments(nowhere, table);
  EXPECT_EQ(table[3].key, 77);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rules of the key assignment windows

TEST(KeysRules, AltIsRefusedWhateverElseIsHeld) {
  struct Case {
    int flags;
    bool refused;
  };
  // The bit with value 4 decides alone: 12 is 8 + 4 and is refused, while 8, the extended-key
  // flag, passes. Combinations with Shift or Control are refused as well.
  const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true},
                        {5, true},  {7, true},  {8, false}, {12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(keys::RefusesHotKeyFlags(c.flags), c.refused);
  }
  EXPECT_EQ(keys::kAltRefusedMessage, "ALT modifier is not authorized, please use another.");
  EXPECT_EQ(keys::kAltRefusedCaption, "Error");
}

TEST(KeysRules, SameBindingListsTheOtherSlotsWithTheSameModifierAndKey) {
  keys::CommandTable table = keys::DefaultCommandTable();
  // Clears the built-in keys so that only the slots set below can match. The modifiers stay, which
  // leaves several slots with the same modifier and no key.
  for (auto& slot : table) slot.key = 0;
  table[3] = {table[3].name, 2, 30};
  table[10] = {table[10].name, 2, 30};
  table[11] = {table[11].name, 1, 30};  // same key, other modifier
  // Has the same pair as slots 3 and 10, yet must not appear in their lists.
  table[86] = {table[86].name, 2, 30};  // a slot without a command
  EXPECT_EQ(keys::SameBinding(table, 3), (std::vector<int>{10}));
  EXPECT_EQ(keys::SameBinding(table, 10), (std::vector<int>{3}));
  EXPECT_TRUE(keys::SameBinding(table, 11).empty());
  EXPECT_TRUE(keys::SameBinding(table, 86).empty());  // never reported, from either side
  // Slot 0 still has modifier 3, as slot 1 does, and both have key 0; two commands without a key
  // are not in conflict.
  EXPECT_TRUE(keys::SameBinding(table, 0).empty());   // no key: no conflict
}

// The commands that a new binding would share its key with: what the key
// capture asks about and "fleetcli keys set" refuses.
TEST(KeysRules, HoldersOfAKeyAreTheOtherCommandsBoundToIt) {
  keys::CommandTable table = keys::DefaultCommandTable();
  // Leaves no built-in key in place, so the holders found below are the ones set here.
  for (auto& slot : table) slot.key = 0;
  table[3] = {table[3].name, 2, 30};
  table[10] = {table[10].name, 2, 30};
  table[11] = {table[11].name, 1, 30};
  table[86] = {table[86].name, 2, 31};  // a slot without a command
  struct Case {
    const char* why;
    int slot, modifier, key;
    std::vector<int> holders;
  };
  // Unlike SameBinding, this takes a pair that is not stored yet, so the question can be asked
  // before anything changes. Slot 20 asks for (2, 30) and gets 3 and 10; slot 3 asks for its own
  // pair and gets only 10.
  const Case cases[] = {
      {"two holders, in slot order", 20, 2, 30, {3, 10}},
      {"the slot's own binding is no clash", 3, 2, 30, {10}},
      {"same key, other modifier", 20, 0, 30, {}},
      {"the modifier alone", 20, 1, 30, {11}},
      {"a slot without a command holds nothing", 20, 2, 31, {}},
      {"no key is never held", 20, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(keys::HoldersOf(table, c.slot, c.modifier, c.key), c.holders);
  }
}
