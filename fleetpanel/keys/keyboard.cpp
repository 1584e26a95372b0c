#include "fleetpanel/keys/keyboard.h"

#include <array>

namespace keys {
namespace {

// Positions of the letters on a QWERTY and on an AZERTY keyboard.
constexpr std::array<int, 26> kDefaultLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::array<int, 26> kFrenchLetters = {16, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 39,
                                                49, 24, 25, 30, 19, 31, 20, 22, 47, 44, 45, 21, 17};

constexpr std::array<int, 10> kKeypad = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};

constexpr std::array<NamedKey, 44> kDefaultNamed = {{
    {0, 0, "No key defined"},
    {19, 197, "Pause"},
    {33, 201, "PgUp"},
    {34, 209, "PgDn"},
    {35, 207, "Fin"},
    {36, 199, "Home"},
    {37, 203, "Left"},
    {38, 200, "Up"},
    {39, 205, "Right"},
    {40, 208, "Down"},
    {45, 210, "Ins"},
    {46, 211, "Del"},
    {48, 11, "0"},
    {106, 55, "* (NUMPAD)"},
    {107, 78, "+ (NUMPAD)"},
    {109, 74, "- (NUMPAD)"},
    {110, 83, ". (NUMPAD)"},
    {111, 181, "/ (NUMPAD)"},
    {112, 59, "F1"},
    {113, 60, "F2"},
    {114, 61, "F3"},
    {115, 62, "F4"},
    {116, 63, "F5"},
    {117, 64, "F6"},
    {118, 65, "F7"},
    {119, 66, "F8"},
    {120, 67, "F9"},
    {121, 68, "F10"},
    {122, 87, "F11"},
    {123, 88, "F12"},
    {144, 69, "Num Lock"},
    {145, 70, "Scroll Lock"},
    {186, 39, ";"},
    {187, 13, "="},
    {188, 51, ","},
    {189, 12, "-"},
    {190, 52, "."},
    {191, 53, "/"},
    {192, 40, "`"},
    {219, 26, "["},
    {220, 43, "\\"},
    {221, 27, "]"},
    {222, 41, "'"},
    {226, 86, "?"},
}};

// The French keyboard has no key for virtual key 189 and one for 223.
constexpr std::array<NamedKey, 44> kFrenchNamed = {{
    {0, 0, "No key defined"},
    {19, 197, "Pause"},
    {33, 201, "PgUp"},
    {34, 209, "PgDn"},
    {35, 207, "Fin"},
    {36, 199, "Home"},
    {37, 203, "Gauche"},
    {38, 200, "Haut"},
    {39, 205, "Droite"},
    {40, 208, "Bas"},
    {45, 210, "Ins"},
    {46, 211, "Suppr"},
    {48, 11, "0"},
    {106, 55, "* (PAVE NUM.)"},
    {107, 78, "+ (PAVE NUM.)"},
    {109, 74, "- (PAVE NUM.)"},
    {110, 83, ". (PAVE NUM.)"},
    {111, 181, "/ (PAVE NUM.)"},
    {112, 59, "F1"},
    {113, 60, "F2"},
    {114, 61, "F3"},
    {115, 62, "F4"},
    {116, 63, "F5"},
    {117, 64, "F6"},
    {118, 65, "F7"},
    {119, 66, "F8"},
    {120, 67, "F9"},
    {121, 68, "F10"},
    {122, 87, "F11"},
    {123, 88, "F12"},
    {144, 69, "Verr Num"},
    {145, 70, "Arr\u00EAt D\u00E9fil"},
    {186, 27, "$"},
    {187, 13, "="},
    {188, 50, ","},
    {190, 51, ";"},
    {191, 52, ":"},
    {192, 40, "\u00F9"},
    {219, 12, ")"},
    {220, 43, "*"},
    {221, 26, "^"},
    {222, 41, "\u00B2"},
    {223, 53, "!"},
    {226, 86, "<"},
}};

const NamedKey* FindByVirtualKey(KeyboardLayout layout, int virtualKey) {
  for (const NamedKey& row : NamedKeys(layout))
    if (row.virtualKey == virtualKey) return &row;
  return nullptr;
}

const NamedKey* FindByCode(KeyboardLayout layout, int keyCode) {
  for (const NamedKey& row : NamedKeys(layout))
    if (row.keyCode == keyCode) return &row;
  return nullptr;
}

std::string KeypadName(int digit, KeyboardLayout suffix) {
  std::string text = std::to_string(digit);
  text += suffix == KeyboardLayout::French ? " (PAVE NUM.)" : " (NUMPAD)";
  return text;
}

}  // namespace

KeyboardLayout LayoutForLanguage(int languageId) {
  return (languageId & 0xFFFF) == kFrenchLanguageId ? KeyboardLayout::French : KeyboardLayout::Default;
}

std::string_view LayoutName(KeyboardLayout layout) { return layout == KeyboardLayout::French ? "french" : "default"; }

std::optional<KeyboardLayout> ParseLayoutName(std::string_view text) {
  auto same = [&](std::string_view name) {
    if (text.size() != name.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != name[i]) return false;
    }
    return true;
  };
  if (same("default")) return KeyboardLayout::Default;
  if (same("french")) return KeyboardLayout::French;
  return std::nullopt;
}

std::span<const int, 26> LetterCodes(KeyboardLayout layout) {
  return layout == KeyboardLayout::French ? std::span<const int, 26>(kFrenchLetters)
                                          : std::span<const int, 26>(kDefaultLetters);
}

std::span<const int, 10> KeypadCodes() { return std::span<const int, 10>(kKeypad); }

std::span<const NamedKey> NamedKeys(KeyboardLayout layout) {
  return layout == KeyboardLayout::French ? std::span<const NamedKey>(kFrenchNamed)
                                          : std::span<const NamedKey>(kDefaultNamed);
}

int KeyCodeFromVirtualKey(int virtualKey, KeyboardLayout layout) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  if (virtualKey >= 65 && virtualKey <= 90) return LetterCodes(layout)[virtualKey - 65];
  if (virtualKey >= 96 && virtualKey <= 105) return kKeypad[virtualKey - 96];
  if (virtualKey >= 49 && virtualKey <= 57) return virtualKey - 47;
  const NamedKey* row = FindByVirtualKey(layout, virtualKey);
  return row ? row->keyCode : 0;
}

std::string KeyName(int keyCode, KeyboardLayout tables, KeyboardLayout suffix) {
  // The groups do not overlap; they are tried in the order in which a later
  // match would replace an earlier one, the named keys last.
  std::string text = "?";
  if (keyCode >= 2 && keyCode <= 10) text = std::string(1, static_cast<char>(keyCode + 47));
  const auto letters = LetterCodes(tables);
  for (int i = 0; i < 26; ++i)
    if (letters[i] == keyCode) text = std::string(1, static_cast<char>('A' + i));
  for (int digit = 0; digit < 10; ++digit)
    if (kKeypad[digit] == keyCode) text = KeypadName(digit, suffix);
  if (const NamedKey* row = FindByCode(tables, keyCode)) return std::string(row->name);
  return text;
}

int ModifierFromHotKeyFlags(int flags) { return flags & 3; }

std::vector<KeyEntry> AllKeys(KeyboardLayout layout) {
  std::vector<KeyEntry> keys;
  keys.push_back({0, KeyName(0, layout)});
  for (int code = 2; code <= 10; ++code) keys.push_back({code, KeyName(code, layout)});
  for (int code : LetterCodes(layout)) keys.push_back({code, KeyName(code, layout)});
  for (int code : kKeypad) keys.push_back({code, KeyName(code, layout)});
  for (const NamedKey& row : NamedKeys(layout))
    if (row.keyCode != 0) keys.push_back({row.keyCode, std::string(row.name)});
  return keys;
}

void LayoutChoice::SetLanguageSource(LanguageSource source) {
  source_ = source;
  tableLayout_.reset();
}

KeyboardLayout LayoutChoice::ActiveLayout() const { return LayoutForLanguage(source_ ? source_() : 0); }

KeyboardLayout LayoutChoice::TableLayout() {
  if (!tableLayout_) tableLayout_ = ActiveLayout();
  return *tableLayout_;
}

int LayoutChoice::KeyCodeFromVirtualKey(int virtualKey) {
  return keys::KeyCodeFromVirtualKey(virtualKey, TableLayout());
}

std::string LayoutChoice::KeyName(int keyCode) { return keys::KeyName(keyCode, TableLayout(), ActiveLayout()); }

}  // namespace keys
