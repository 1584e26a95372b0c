#include "fleetpanel/keys/commands.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "common/files.h"
#include "common/profile.h"

namespace keys {
namespace {

constexpr std::string_view kSection = "Keys";

// The commands of slots 0 to 84, as listed to the user.
constexpr std::array<std::string_view, kNamedSlotCount> kNames = {
    /* 00 */ "T.O CONFIG",
    /* 01 */ "Panel Flood Light",
    /* 02 */ "Reset Flight",
    /* 03 */ "[MCDU] INIT Key",
    /* 04 */ "[MCDU] DIR Key",
    /* 05 */ "[MCDU] PERF Key",
    /* 06 */ "[MCDU] PROG Key",
    /* 07 */ "[MCDU] DATA Key",
    /* 08 */ "[MCDU] FPLN Key",
    /* 09 */ "[MCDU] RAD NAV Key",
    /* 10 */ "[MCDU] FUEL PRED Key",
    /* 11 */ "[MCDU] MENU Key",
    /* 12 */ "[MCDU] NEXT PAGE Key",
    /* 13 */ "[MCDU] Up Arrow Key",
    /* 14 */ "[MCDU] Down Arrow Key",
    /* 15 */ "[BARO] Toggle Barometric Setting",
    /* 16 */ "[BARO] Set Barometric Unit to InHg",
    /* 17 */ "[BARO] Set Barometric Unit to hPa",
    /* 18 */ "[BARO] Set Barometric Standard Mode",
    /* 19 */ "[BARO] Set Barometric QNH Mode",
    /* 20 */ "[BARO] Increase Barometric Pressure",
    /* 21 */ "[BARO] Decrease Barometric Pressure",
    /* 22 */ "[FCU] Decrease Speed/Mach",
    /* 23 */ "[FCU] Increase Speed/Mach",
    /* 24 */ "[FCU] Decrease Speed/Mach Quickly",
    /* 25 */ "[FCU] Increase Speed/Mach Quickly",
    /* 26 */ "[FCU] Decrease Heading/Track",
    /* 27 */ "[FCU] Increase Heading/Track",
    /* 28 */ "[FCU] Decrease Heading/Track Quickly",
    /* 29 */ "[FCU] Increase Heading/Track Quickly",
    /* 30 */ "[FCU] Decrease Altitude",
    /* 31 */ "[FCU] Increase Altitude",
    /* 32 */ "[FCU] Decrease Altitude Quickly",
    /* 33 */ "[FCU] Increase Altitude Quickly",
    /* 34 */ "[FCU] Decrease V/S",
    /* 35 */ "[FCU] Increase V/S",
    /* 36 */ "[FCU] Decrease V/S Quickly",
    /* 37 */ "[FCU] Increase V/S Quickly",
    /* 38 */ "[FCU] Toggle AP1",
    /* 39 */ "[FCU] Toggle AP2",
    /* 40 */ "[FCU] Toggle EXPED",
    /* 41 */ "[FCU] Toggle LOC mode",
    /* 42 */ "[FCU] Toggle APPR mode",
    /* 43 */ "[FCU] Speed Selected (Pull speed knob)",
    /* 44 */ "[FCU] Speed Managed (Push speed knob)",
    /* 45 */ "[FCU] Heading Selected (Pull heading knob)",
    /* 46 */ "[FCU] Heading Managed (Push heading knob)",
    /* 47 */ "[FCU] Open Climb/Descent (Pull altitude knob)",
    /* 48 */ "[FCU] Managed Climb/Descent (Push altitude knob)",
    /* 49 */ "[FCU] V/S Mode (Pull V/S knob)",
    /* 50 */ "[FCU] Level Off (Push V/S knob)",
    /* 51 */ "[FCU] Speed/Mach display",
    /* 52 */ "[FCU] HDG-VS/TRK-FPA display",
    /* 53 */ "[FCU] Metric Alt display",
    /* 54 */ "[FCU] Altitude variation by 100 feet",
    /* 55 */ "[FCU] Altitude variation by 1000 feet",
    /* 56 */ "[EFIS] Show/Hide Airports on ND",
    /* 57 */ "[EFIS] Show/Hide NDB on ND",
    /* 58 */ "[EFIS] Show/Hide VOR/DME on ND",
    /* 59 */ "[EFIS] Show/Hide Waypoints on ND",
    /* 60 */ "[EFIS] Show/Hide Constraints on ND",
    /* 61 */ "[EFIS] Set NAV1 Switch to ADF mode",
    /* 62 */ "[EFIS] Set NAV1 Switch to OFF",
    /* 63 */ "[EFIS] Set NAV1 Switch to VOR mode",
    /* 64 */ "[EFIS] Set NAV2 Switch to ADF mode",
    /* 65 */ "[EFIS] Set NAV2 Switch to OFF",
    /* 66 */ "[EFIS] Set NAV2 Switch to VOR mode",
    /* 67 */ "[EFIS] Toggle ILS display",
    /* 68 */ "[ECAM] Engine Page (ENG)",
    /* 69 */ "[ECAM] Bleed Page (BLEED)",
    /* 70 */ "[ECAM] Pressure Page (PRESS)",
    /* 71 */ "[ECAM] AC Electricity Page (EL/AC)",
    /* 72 */ "[ECAM] DC Electricity Page (EL/DC)",
    /* 73 */ "[ECAM] Hydraulic Page (HYD)",
    /* 74 */ "[ECAM] Auxiliary Power Unit Page (APU)",
    /* 75 */ "[ECAM] Air Conditioning Page (COND)",
    /* 76 */ "[ECAM] Door Page (DOOR)",
    /* 77 */ "[ECAM] Wheel Page (WHEEL)",
    /* 78 */ "[ECAM] Flight Controls Page (F/CTL)",
    /* 79 */ "[ECAM] Fuel Page (FUEL)",
    /* 80 */ "[ECAM] System Page (STS)",
    /* 81 */ "[ECAM] Circuit Breaker Page (CB)",
    /* 82 */ "Aircraft Cold & Dark",
    /* 83 */ "Clear ECAM Alerts",
    /* 84 */ "Recall cleared ECAM Alerts",
};

// The built-in bindings; every other slot starts with 0 and 0.
struct DefaultBinding {
  int slot;
  int modifier;
  int key;
};

constexpr DefaultBinding kDefaultBindings[] = {
    {0, 3, 20},   {1, 3, 33},  {2, 3, 19},  {3, 2, 23},  {4, 2, 32},  {5, 2, 25},   {6, 2, 24},
    {7, 2, 30},   {8, 2, 49},  {9, 2, 19},  {10, 2, 22}, {11, 2, 50}, {12, 2, 209}, {13, 2, 200},
    {14, 2, 208}, {15, 3, 48}, {22, 2, 79}, {23, 2, 80}, {26, 2, 75}, {27, 2, 76},  {30, 2, 71},
    {31, 2, 72},  {34, 2, 81}, {35, 2, 77}, {43, 3, 63}, {44, 3, 64}, {45, 3, 65},  {46, 3, 66},
    {47, 3, 67},  {48, 3, 68}, {49, 3, 87}, {50, 3, 88}, {82, 3, 32},
};

CommandTable MakeDefaultTable() {
  CommandTable table;
  for (int slot = 0; slot < kNamedSlotCount; ++slot) table[slot].name = std::string(kNames[slot]);
  for (const DefaultBinding& binding : kDefaultBindings) {
    table[binding.slot].modifier = binding.modifier;
    table[binding.slot].key = binding.key;
  }
  return table;
}

std::string SlotKeyName(int slot, const char* suffix) {
  char text[32];
  std::snprintf(text, sizeof text, "Command.%02d-%s", slot, suffix);
  return text;
}

}  // namespace

const CommandTable& DefaultCommandTable() {
  static const CommandTable table = MakeDefaultTable();
  return table;
}

int FindCommand(std::string_view name) {
  for (int slot = 0; slot < kNamedSlotCount; ++slot)
    if (kNames[slot] == name) return slot;
  return -1;
}

std::string ModifierKeyName(int slot) { return SlotKeyName(slot, "Modifier"); }
std::string KeyKeyName(int slot) { return SlotKeyName(slot, "Key"); }

void LoadKeyAssignments(std::string_view path, CommandTable& table) {
  // One read and one parse of the file for the 182 values.
  const common::ProfileSnapshot file = common::ProfileSnapshot::Read(path, {kSection});
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const int modifier = file.GetInt(kSection, ModifierKeyName(slot), common::kMissingInt);
    const int key = file.GetInt(kSection, KeyKeyName(slot), common::kMissingInt);
    if (modifier == common::kMissingInt || key == common::kMissingInt) continue;
    table[slot].modifier = modifier;
    table[slot].key = key;
  }
}

bool SaveKeyAssignments(std::string_view path, const CommandTable& table) {
  std::vector<common::ProfileWrite> writes;
  writes.reserve(2 * kSlotCount);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    writes.push_back({std::string(kSection), ModifierKeyName(slot), std::to_string(table[slot].modifier)});
    writes.push_back({std::string(kSection), KeyKeyName(slot), std::to_string(table[slot].key)});
  }
  return common::WriteProfileBatch(path, writes);
}

std::string ModifierPrefix(int modifier) {
  switch (modifier) {
    case 0: return "";
    case 1: return "SHIFT + ";
    case 2: return "CTRL + ";
    case 3: return "SHIFT + CTRL + ";
    default: return "UNKNOWN MODIFIER (" + std::to_string(modifier) + ") + ";
  }
}

std::string AssignmentText(const CommandSlot& slot, KeyboardLayout tables, KeyboardLayout suffix) {
  return ModifierPrefix(slot.modifier) + KeyName(slot.key, tables, suffix);
}

std::string AssignmentText(const CommandTable& table, int slot, LayoutChoice& layout) {
  if (slot < 0 || slot >= kSlotCount) return {};
  return ModifierPrefix(table[slot].modifier) + layout.KeyName(table[slot].key);
}

std::vector<int> SameBinding(const CommandTable& table, int slot) {
  if (table[slot].name.empty()) return {};
  return HoldersOf(table, slot, table[slot].modifier, table[slot].key);
}

std::vector<int> HoldersOf(const CommandTable& table, int slot, int modifier, int key) {
  std::vector<int> holders;
  if (key == 0) return holders;
  for (int other = 0; other < kSlotCount; ++other) {
    if (other != slot && !table[other].name.empty() && table[other].key == key && table[other].modifier == modifier)
      holders.push_back(other);
  }
  return holders;
}

std::string KeyTakenQuestion(const CommandTable& table, int slot, int modifier, int key,
                             const std::vector<int>& holders, LayoutChoice& layout) {
  std::string text = ModifierPrefix(modifier) + layout.KeyName(key) + " is already assigned to ";
  for (std::size_t i = 0; i < holders.size(); ++i) {
    if (i > 0) text += i + 1 == holders.size() ? " and " : ", ";
    text += "\"" + table[holders[i]].name + "\"";
  }
  text += ".\n\nAssign it to \"" + table[slot].name + "\" anyway? ";
  text += holders.size() == 1 ? "Both commands" : "All these commands";
  text += " will then share the key.";
  return text;
}

std::string SaveFailedMessage(std::string_view path) {
  std::string reason = "The file could not be replaced (it may be in use, or the disk full or protected).";
  if (!common::IsFolder(common::FolderOf(common::NativePath(path)))) {
    reason = "Its folder does not exist.";
  } else if (common::IsReadOnlyFile(path)) {
    reason = "The file is read-only.";
  } else if (const std::string_view cause = common::WriteFailureSentence(common::LastWriteFailureCause());
             !cause.empty()) {
    reason.append(" ").append(cause);
  }
  return "The key assignments were not saved: Prefs.cfg could not be written.\n\n" + std::string(path) + "\n\n" +
         reason + "\n\nPress OK to try again, or Cancel to leave without saving.";
}

}  // namespace keys
