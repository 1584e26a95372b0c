// The cockpit commands that the add-on's gauges trigger from the keyboard, their
// built-in bindings, and section "Keys" of Prefs.cfg where the bindings live.
//
// Each command has a slot (its identity in the file). Slots 0 to 84 carry the
// commands; slots 85 to 90 carry no command, are never listed to the user and
// are loaded and saved like the others. A binding is a modifier (0 none,
// 1 Shift, 2 Control, 3 Shift and Control) and a key code (keyboard.h; 0 is no
// key).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fleetpanel/keys/keyboard.h"

namespace keys {

struct CommandSlot {
  std::string name;  // empty for a slot without a command
  int modifier = 0;
  int key = 0;
};

inline constexpr int kSlotCount = 91;
inline constexpr int kNamedSlotCount = 85;

using CommandTable = std::array<CommandSlot, kSlotCount>;

// The names and built-in bindings.
const CommandTable& DefaultCommandTable();

// Slot of the command named exactly NAME; -1 when no command has that name.
int FindCommand(std::string_view name);

// Profile key names of a slot: "Command.%02d-Modifier", "Command.%02d-Key".
std::string ModifierKeyName(int slot);
std::string KeyKeyName(int slot);

// Reads section "Keys" of the file at PATH over TABLE: a slot takes the two
// stored values only when both its modifier and its key are stored (neither
// reads back as -9999); otherwise it keeps its binding. Names never change.
// Values are taken as stored, without any range check. Never fails.
void LoadKeyAssignments(std::string_view path, CommandTable& table);

// Writes all 91 slots to section "Keys" of the file at PATH, slot by slot,
// modifier then key, 182 keys in all, as one atomic replacement of the file.
// Returns false, with the file untouched, when it cannot be written.
bool SaveKeyAssignments(std::string_view path, const CommandTable& table);

// Text in front of the key name for MODIFIER: "", "SHIFT + ", "CTRL + ",
// "SHIFT + CTRL + "; a value that the dialogs never produce (only a
// hand-edited file holds one) shows as "UNKNOWN MODIFIER (%d) + ".
std::string ModifierPrefix(int modifier);

// The text that shows a binding: the modifier prefix and the key's name.
std::string AssignmentText(const CommandSlot& slot, KeyboardLayout tables, KeyboardLayout suffix);
inline std::string AssignmentText(const CommandSlot& slot, KeyboardLayout layout) {
  return AssignmentText(slot, layout, layout);
}
// Of slot SLOT of TABLE, in the run's layout choice; "" for a slot outside
// 0 to 90.
std::string AssignmentText(const CommandTable& table, int slot, LayoutChoice& layout);

// --- Rules of the key assignment windows ------------------------------------

// The refusal of a binding with Alt (caption "Error").
inline constexpr std::string_view kAltRefusedMessage = "ALT modifier is not authorized, please use another.";
inline constexpr std::string_view kAltRefusedCaption = "Error";
// Flag of Alt among a hot-key control's modifier flags.
inline constexpr int kHotKeyAltFlag = 4;

// True when the hot-key FLAGS hold Alt, which no binding may use.
constexpr bool RefusesHotKeyFlags(int flags) { return (flags & kHotKeyAltFlag) != 0; }

// Slots other than SLOT that carry a command and are bound to the same
// modifier and key as SLOT, in increasing order; none when SLOT has no key
// (key 0) or carries no command (85 to 90, which no user can bind).
std::vector<int> SameBinding(const CommandTable& table, int slot);

// Slots other than SLOT that carry a command and are bound to MODIFIER and
// KEY, in increasing order: the commands that binding SLOT to them would
// leave sharing a key. None for key 0 (no key), which any number of commands
// may have.
std::vector<int> HoldersOf(const CommandTable& table, int slot, int modifier, int key);

// The question before binding slot SLOT of TABLE to MODIFIER and KEY while
// the slots HOLDERS (not empty) hold it: names the key as LAYOUT shows it and
// each holder, and says that Yes leaves them all on the key. Asked with No
// as its default button, so that Enter keeps the bindings as they are.
std::string KeyTakenQuestion(const CommandTable& table, int slot, int modifier, int key,
                             const std::vector<int>& holders, LayoutChoice& layout);
inline constexpr std::string_view kKeyTakenCaption = "Key Already Assigned";

// --- Messages of the key list ----------------------------------------------

// Change Assignment with no command chosen.
inline constexpr std::string_view kSelectCommandFirst = "Please select a command first.";
// OK could not write the bindings to the file at PATH (SaveKeyAssignments
// failed): names the file, says why as far as the file system tells (its
// folder is missing, it is read-only, or it could not be replaced) and that
// nothing was saved.
std::string SaveFailedMessage(std::string_view path);

}  // namespace keys
