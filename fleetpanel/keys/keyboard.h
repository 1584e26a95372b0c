// Keyboard tables of the key assignments: how a key pressed by the user (a
// Windows virtual-key code) becomes the key code stored in Prefs.cfg, and how a
// stored key code is named to the user, for the default and the French layout.
//
// Key codes name physical keys: the set-1 scan code of the key's position,
// plus 128 for the extended keys and 197 for Pause (the DIK_ numbering the
// gauges use). The same code therefore has different names in the two layouts
// ("A" on a QWERTY keyboard is "Q" on an AZERTY one).
//
// Every function takes the layout explicitly (pure, used by the tests and the
// command-line tool); LayoutChoice follows the run's choice (used by the
// dialogs).
//
// Text: every name is UTF-8, the one form kept in the tables. Three French
// names use characters beyond ASCII ("Arrêt Défil", "ù", "²"), all single
// Windows-1252 characters; a window converts the UTF-8 to its wide text, the
// command-line tool prints it as it is.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keys {

enum class KeyboardLayout { Default, French };

// Language identifier of French as used in France (0x040C).
inline constexpr int kFrenchLanguageId = 1036;

// French for language 1036, Default for every other language, other French
// variants included. Only the low 16 bits (the language of a keyboard layout
// handle) are looked at.
KeyboardLayout LayoutForLanguage(int languageId);

// "default" or "french".
std::string_view LayoutName(KeyboardLayout layout);
// The inverse of LayoutName, ignoring case; nothing for another text.
std::optional<KeyboardLayout> ParseLayoutName(std::string_view text);

// One row of a named-key table.
struct NamedKey {
  int virtualKey;
  int keyCode;
  std::string_view name;  // UTF-8, at most 19 characters
};

// Key codes of the letters A to Z, in alphabetical order.
std::span<const int, 26> LetterCodes(KeyboardLayout layout);
// Key codes of the numeric keypad digits 0 to 9 (the same in both layouts).
std::span<const int, 10> KeypadCodes();
// The 44 named keys of a layout, by increasing virtual-key code.
std::span<const NamedKey> NamedKeys(KeyboardLayout layout);

// Key code for a virtual-key code (0 to 255) in LAYOUT; 0 when no table knows
// the key (and for anything outside 0 to 255).
int KeyCodeFromVirtualKey(int virtualKey, KeyboardLayout layout);

// Display name of a key code. TABLES picks the letter and named-key tables,
// SUFFIX the keypad suffix ("NUMPAD" or "PAVE NUM."). "?" when no table knows
// the code.
std::string KeyName(int keyCode, KeyboardLayout tables, KeyboardLayout suffix);
inline std::string KeyName(int keyCode, KeyboardLayout layout) { return KeyName(keyCode, layout, layout); }

// Modifier 0 to 3 from the flags of a hot-key control (Shift 1, Control 2,
// Alt 4, extended 8): Shift gives 1, Control 2, both 3. Alt and the extended
// flag are ignored; callers refuse Alt before.
int ModifierFromHotKeyFlags(int flags);

// Every key the tables can name in LAYOUT, as (code, name): "No key defined",
// the top-row digits, the letters, the keypad digits and the named keys.
struct KeyEntry {
  int keyCode;
  std::string name;
};
std::vector<KeyEntry> AllKeys(KeyboardLayout layout);

// --- The layout choice of a run --------------------------------------------

// Where the language of the active keyboard layout comes from. The Windows
// program installs a source that asks GetKeyboardLayout for the current
// thread; without one the language is 0, which means the default layout.
//   layout.SetLanguageSource([] { return static_cast<int>(LOWORD(GetKeyboardLayout(0))); });
using LanguageSource = int (*)();

// The layout choice of one run of the configurator (kept in its run state):
// the language source, and the table layout kept since its first use.
class LayoutChoice {
 public:
  // Installs SOURCE (nullptr: none) and forgets the tables chosen so far.
  void SetLanguageSource(LanguageSource source);

  // The layout active now: asked of the source at every call.
  KeyboardLayout ActiveLayout() const;

  // The layout of the letter and named-key tables: asked of the source at the
  // first use (or after SetLanguageSource) and kept.
  KeyboardLayout TableLayout();

  // Forgets the kept table layout, so that the next use asks again.
  void ResetTableLayout() { tableLayout_.reset(); }

  // The forms the dialogs use: tables from TableLayout(), keypad suffix from
  // ActiveLayout().
  int KeyCodeFromVirtualKey(int virtualKey);
  std::string KeyName(int keyCode);

 private:
  LanguageSource source_ = nullptr;
  std::optional<KeyboardLayout> tableLayout_;
};

}  // namespace keys
