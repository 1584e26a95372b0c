// fleetcli keys: the key assignments of Prefs.cfg (section "Keys"), listed,
// changed and checked the way the key assignment windows see them.
//
// The keyboard layout decides how key codes are named. It is --layout when
// given; otherwise, on Windows, the language of the active keyboard layout
// (as the configurator asks it); elsewhere the locale: the first non-empty of
// LC_ALL, LC_CTYPE and LANG, French for a locale of France ("fr_FR..."),
// default for any other, as other French variants are on Windows.
#include "cli/command.h"
#include "cli/json_text.h"
#include "cli/special_file.h"
#include "common/files.h"
#include "common/text.h"
#include "fleetpanel/keys/commands.h"
#include "fleetpanel/keys/keyboard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using fleetcli::kBadInput;  // refused arguments or input: nothing read or written
// Exit code of "conflicts" when it lists two commands that share a key, so
// that a script can test for a clash.
constexpr int kConflictsFound = 1;

using common::DisplayPath;

// Adds the quotes only; quotes inside the text are not escaped, as the result is for reading.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Pads to two digits so that slots line up and sort: 7 becomes "07", 84 stays "84", and longer
// numbers are not cut.
std::string TwoDigits(int slot) {
  std::string text = std::to_string(slot);
  return text.size() < 2 ? "0" + text : text;
}

// The layout used for naming keys, with the reason for it. The reason is printed so that a user
// who sees unexpected key names can tell which setting chose the layout.
struct LayoutChoice {
  keys::KeyboardLayout layout = keys::KeyboardLayout::Default;
  std::string source;  // how it was chosen, for the user
};

#ifndef _WIN32
// The language identifier of a POSIX locale name: French (France) for
// "fr_FR" with any encoding or modifier, 0 (no particular language) otherwise.
int LanguageOfLocale(std::string_view locale) {
  // Cuts at the encoding or the modifier, whichever comes first: "fr_FR.UTF-8" and "fr_FR@euro"
  // both leave "fr_FR". With neither, find_first_of gives npos and substr keeps the whole name.
  // "fr_CA" or a bare "fr" does not match and gives 0.
  const std::string_view tag = locale.substr(0, locale.find_first_of(".@"));
  return common::EqualsIgnoreCase(tag, "fr_FR") ? keys::kFrenchLanguageId : 0;
}
#endif

// OPTION is empty or a layout name (the option's validator sees to it).
LayoutChoice ChooseLayout(const std::string& option) {
  LayoutChoice choice;
  if (!option.empty()) {
    // An explicit option wins over the system's setting, which is then not asked at all.
    choice.layout = keys::ParseLayoutName(option).value_or(keys::KeyboardLayout::Default);
    choice.source = "--layout";
    return choice;
  }
#ifdef _WIN32
  // The low 16 bits of the layout handle are the language identifier; the upper bits describe the
  // physical layout and must be masked off before the lookup. Argument 0 asks for the calling
  // thread's layout.
  const auto language = static_cast<int>(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)) & 0xFFFF);
  // "0x", four digits and the terminating null take 7 bytes; the mask above keeps the number from
  // needing more digits.
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(language));
  choice.layout = keys::LayoutForLanguage(language);
  choice.source = std::string("keyboard layout language ") + hex;
#else
  // The order is the precedence of the POSIX locale variables, and an empty variable counts as
  // unset. The first non-empty one decides even when it is not French: LC_ALL=C with
  // LANG=fr_FR.UTF-8 gives the layout for language 0, and LANG is not consulted.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    choice.layout = keys::LayoutForLanguage(LanguageOfLocale(value));
    choice.source = std::string(variable) + "=" + value;
    return choice;
  }
  // The layout keeps the Default it was initialised with; only the source needs filling in.
  choice.source = "no locale set";
#endif
  return choice;
}

using fleetcli::ParseWholeNumber;

// The process's table is the configurator's: defaults, then the file over it.
keys::CommandTable LoadTable(const std::string& path) {
  // The defaults must come first, because the file is laid over them. A missing file is therefore
  // no error: the callers go on with the built-in bindings.
  keys::CommandTable table = keys::DefaultCommandTable();
  keys::LoadKeyAssignments(path, table);
  return table;
}

// Names a slot in messages, such as 07 followed by the quoted command name. The placeholder is
// needed because Conflicts also walks slots that may have no name.
std::string SlotLabel(const keys::CommandTable& table, int slot) {
  const std::string& name = table[slot].name;
  return TwoDigits(slot) + " " + (name.empty() ? std::string("(slot without a command)") : Quoted(name));
}

// Shared by the four subcommands, of which one runs. The three ways to give a key are optionals so
// that ResolveKey can tell an option that was not given from one given as empty text; they stay
// text so that it can word its own errors for bad numbers.
struct Options {
  std::string root;
  std::string layout;
  bool json = false;
  std::string command;
  std::optional<std::string> keyName;
  std::optional<std::string> keyCode;
  std::optional<std::string> virtualKey;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool force = false;
};

// Prints the effective table, that is, the built-in bindings with the file's over them, as JSON or
// as fixed columns. It only reads, so it takes no write lock, unlike Set.
void List(const Options& options) {
  const auto choice = ChooseLayout(options.layout);
  const std::string path = common::PrefsPathFor(options.root);
  if (fleetcli::RefuseSpecialFile(path)) return;
  // Asked separately because the loaded table does not show whether its bindings came from the
  // file or are the built-in ones.
  const bool exists = common::FileExists(path);
  const keys::CommandTable table = LoadTable(path);

  if (options.json) {
    nlohmann::ordered_json out;
    out["layout"] = std::string(keys::LayoutName(choice.layout));
    out["layoutSource"] = choice.source;
    out["path"] = DisplayPath(path);
    out["exists"] = exists;
    // The reference points into the storage of the ordered object, which is a vector. Adding
    // another key to the object after this line could move its elements and leave the reference
    // dangling, so the other keys are set first.
    auto& list = out["commands"] = nlohmann::ordered_json::array();
    for (int slot = 0; slot < keys::kNamedSlotCount; ++slot) {
      // A braced list whose items are all pairs beginning with a string becomes a JSON object, so
      // each slot is an object and not an array of arrays.
      list.push_back({{"slot", slot},
                      {"name", table[slot].name},
                      {"modifier", table[slot].modifier},
                      {"key", table[slot].key},
                      {"assignment", keys::AssignmentText(table[slot], choice.layout)}});
    }
    std::cout << fleetcli::JsonText(out) << '\n';
    return;
  }
  std::cout << "Keyboard layout: " << keys::LayoutName(choice.layout) << " (" << choice.source << ")\n";
  std::cout << DisplayPath(path) << (exists ? "" : " (not found: built-in bindings)") << '\n';
  std::cout << "Slot  Mod  Key  Command                                           Assignment\n";
  for (int slot = 0; slot < keys::kNamedSlotCount; ++slot) {
    std::string modifier = std::to_string(table[slot].modifier);
    std::string key = std::to_string(table[slot].key);
    std::string name = table[slot].name;
    // Taking the larger of the two sizes makes resize pad only: "2" gets three blanks, while a
    // text already wider than the column is kept whole and merely pushes the rest of the line
    // along.
    modifier.resize(std::max<std::size_t>(modifier.size(), 4), ' ');
    // Right-aligns the key code in three places, "7" getting two blanks in front. The size test
    // guards the unsigned subtraction, which would wrap to a huge count for a longer number.
    key.insert(0, key.size() < 3 ? 3 - key.size() : 0, ' ');
    name.resize(std::max<std::size_t>(name.size(), 48), ' ');
    std::cout << TwoDigits(slot) << "    " << modifier << ' ' << key << "  " << name << "  "
              << keys::AssignmentText(table[slot], choice.layout) << '\n';
  }
}

// The slot of a command given by number (0 to 84) or by name, without regard to
// case as every other name of the tool.
std::optional<int> ResolveCommand(const std::string& text, std::string& error) {
  // Numbers are tried first, so text that is a whole number is taken as a slot and never as a
  // name. "85" is refused here with its own message, not looked up further.
  if (const auto number = ParseWholeNumber(text)) {
    if (*number >= 0 && *number < keys::kNamedSlotCount) return *number;
    error = "no command in slot " + text + " (commands are 0 to " + std::to_string(keys::kNamedSlotCount - 1) + ")";
    return std::nullopt;
  }
  // FindCommand has the first say, and a negative result means it found nothing. The loop after it
  // then compares the built-in names without regard to case and takes the first match.
  const int slot = keys::FindCommand(text);
  if (slot >= 0) return slot;
  for (int other = 0; other < keys::kNamedSlotCount; ++other) {
    if (common::EqualsIgnoreCase(keys::DefaultCommandTable()[other].name, text)) return other;
  }
  error = "unknown command " + Quoted(text) + " (\"fleetcli keys list\" lists them)";
  return std::nullopt;
}

// Depends on the layout: a code counts as known only if that layout's tables list it.
bool IsKnownCode(int code, keys::KeyboardLayout layout) {
  for (const keys::KeyEntry& entry : keys::AllKeys(layout))
    if (entry.keyCode == code) return true;
  return false;
}

// Looks for the exact name first, so that a name differing only in case can not take its place.
// Only then is case ignored, and an ambiguous name gives nothing rather than a guess.
std::optional<int> FindKeyByName(const std::string& name, keys::KeyboardLayout layout) {
  const auto all = keys::AllKeys(layout);
  for (const keys::KeyEntry& entry : all)
    if (entry.name == name) return entry.keyCode;
  std::optional<int> found;  // a letter typed in lower case, "pgup"...
  for (const keys::KeyEntry& entry : all) {
    if (!common::EqualsIgnoreCase(entry.name, name)) continue;
    // Two entries may match and still agree on the code, which is fine; matches with different
    // codes make the name ambiguous.
    if (found && *found != entry.keyCode) return std::nullopt;
    found = entry.keyCode;
  }
  return found;
}

// The key code that the options ask for, or an error.
std::optional<int> ResolveKey(const Options& options, keys::KeyboardLayout layout, std::string& error) {
  // Counts the options that were given, so that none and several are refused by the same test and
  // no option silently overrides another.
  const int given = (options.keyName ? 1 : 0) + (options.keyCode ? 1 : 0) + (options.virtualKey ? 1 : 0);
  if (given != 1) {
    error = "give exactly one of --key-name, --key-code and --vk";
    return std::nullopt;
  }
  const std::string layoutName(keys::LayoutName(layout));
  if (options.keyName) {
    if (const auto code = FindKeyByName(*options.keyName, layout)) return code;
    error = "no key is named " + Quoted(*options.keyName) + " in the " + layoutName + " layout";
    // The other layout is searched only to improve the message. Its code is shown as a hint and
    // not used, since the same name can stand for another key there; the user can repeat the
    // command with --key-code or --layout.
    const auto other =
        layout == keys::KeyboardLayout::French ? keys::KeyboardLayout::Default : keys::KeyboardLayout::French;
    if (const auto code = FindKeyByName(*options.keyName, other)) {
      error += " (it is key code " + std::to_string(*code) + " of the " + std::string(keys::LayoutName(other)) +
               " layout, called " + Quoted(keys::KeyName(*code, layout)) + " here)";
    } else {
      error += " (fleetcli keys names lists them)";
    }
    return std::nullopt;
  }
  if (options.keyCode) {
    const auto code = ParseWholeNumber(*options.keyCode);
    if (!code) {
      error = "--key-code is not a whole number: " + Quoted(*options.keyCode);
      return std::nullopt;
    }
    // A number that parses is not enough: negative or unlisted codes are refused here, before they
    // can reach the file.
    if (!IsKnownCode(*code, layout)) {
      error = "key code " + *options.keyCode + " is not a key of the keyboard tables (fleetcli keys names lists them)";
      return std::nullopt;
    }
    return code;
  }
  const auto vk = ParseWholeNumber(*options.virtualKey);
  if (!vk || *vk < 0 || *vk > 255) {
    error = "--vk must be a virtual-key code from 0 to 255, got " + Quoted(*options.virtualKey);
    return std::nullopt;
  }
  const int code = keys::KeyCodeFromVirtualKey(*vk, layout);
  // Code 0 is what the lookup gives for a virtual key it does not have, so it is an error except
  // for virtual key 0, which is let through and yields key code 0.
  if (code == 0 && *vk != 0) {
    error = "virtual key " + std::to_string(*vk) + " is not a key of the " + layoutName + " layout's tables";
    return std::nullopt;
  }
  return code;
}

// Binds one command. Bad arguments end it with kBadInput before the file is opened; a key held by
// others and a failed save end it with the general failure status. The order matters from the lock
// on: lock, load, look for holders, change, save.
void Set(const Options& options) {
  // Everything is checked before the file is touched.
  const auto choice = ChooseLayout(options.layout);
  std::string error;
  const auto slot = ResolveCommand(options.command, error);
  if (!slot) return fleetcli::Fail(error, kBadInput);
  // Combines the switches into hot-key flags: Shift is 1 and Control is 2, so both give 3. Alt is
  // included only so that the next line can refuse it with the proper message.
  const int flags = (options.shift ? 1 : 0) | (options.ctrl ? 2 : 0) | (options.alt ? keys::kHotKeyAltFlag : 0);
  if (keys::RefusesHotKeyFlags(flags)) return fleetcli::Fail(std::string(keys::kAltRefusedMessage), kBadInput);
  const auto code = ResolveKey(options, choice.layout, error);
  if (!code) return fleetcli::Fail(error, kBadInput);

  const std::string path = common::PrefsPathFor(options.root);
  if (fleetcli::RefuseSpecialFile(path)) return;
  // The save writes the whole table, so a change made by another writer after our load would be
  // overwritten with the old value. The lock is held until the function returns and must be taken
  // before the load.
  const common::FileWriteLock lock(path);  // none of our writers between this load and the save
  keys::CommandTable table = LoadTable(path);
  const int modifier = keys::ModifierFromHotKeyFlags(flags);
  // As in the key capture, whose question defaults to No: a key that other
  // commands hold is taken only when asked for.
  if (const std::vector<int> holders = keys::HoldersOf(table, *slot, modifier, *code);
      !holders.empty() && !options.force) {
    // A copy carries the requested binding, so that the message can show it while the table stays
    // as it was loaded.
    keys::CommandSlot wanted = table[*slot];
    wanted.modifier = modifier;
    wanted.key = *code;
    std::string names;
    for (int holder : holders) names += (names.empty() ? "" : ", ") + SlotLabel(table, holder);
    return fleetcli::Fail(keys::AssignmentText(wanted, choice.layout) + " is already assigned to " + names +
                          "; nothing was written (--force assigns it anyway, and the commands share the key)");
  }
  // Must be taken before the slot changes, as the report after the save shows the old and the new
  // assignment.
  const std::string before = keys::AssignmentText(table[*slot], choice.layout);
  table[*slot].modifier = modifier;
  table[*slot].key = *code;
  // The table in memory is changed already at this point, but it is local, so a failed save simply
  // drops it.
  if (!keys::SaveKeyAssignments(path, table)) {
    return fleetcli::Fail("could not write " + DisplayPath(path) +
                          " (the folder must exist and the file be writable); nothing was changed" +
                          fleetcli::CauseSentence(common::LastWriteFailureCause()));
  }
  std::cout << "saved " << DisplayPath(path) << '\n';
  std::cout << "  " << SlotLabel(table, *slot) << ": " << before << " -> "
            << keys::AssignmentText(table[*slot], choice.layout) << '\n';
  // Runs on the changed table, so it names the commands that share the new key, not those that
  // shared the old one.
  for (int other : keys::SameBinding(table, *slot))
    std::cout << "  note: also bound to " << SlotLabel(table, other) << '\n';
}

// Reports the bindings in effect, so two commands can clash even when the file sets only one of
// them and the other is a built-in binding. The exit status is the same with and without --json.
void Conflicts(const Options& options) {
  const auto choice = ChooseLayout(options.layout);
  const std::string path = common::PrefsPathFor(options.root);
  if (fleetcli::RefuseSpecialFile(path)) return;
  const keys::CommandTable table = LoadTable(path);

  std::vector<std::pair<int, int>> pairs;
  // Goes through kSlotCount slots, not just the kNamedSlotCount that List prints, so a clash with
  // a slot lacking a command is found too.
  for (int first = 0; first < keys::kSlotCount; ++first) {
    // Each clash is seen from both of its slots; keeping only the higher partner records it once.
    // If slots 3, 7 and 9 share a key, the pairs are (3,7), (3,9) and (7,9).
    for (int second : keys::SameBinding(table, first))
      if (second > first) pairs.emplace_back(first, second);
  }

  if (options.json) {
    nlohmann::ordered_json out;
    out["layout"] = std::string(keys::LayoutName(choice.layout));
    out["path"] = DisplayPath(path);
    auto& list = out["conflicts"] = nlohmann::ordered_json::array();
    for (const auto& [first, second] : pairs) {
      // One entry of the pair is enough for modifier, key and assignment, since both slots have
      // the same binding. The inner lists of slots and names hold bare values, not key and value
      // pairs, so they become arrays of two.
      list.push_back({{"modifier", table[first].modifier},
                      {"key", table[first].key},
                      {"assignment", keys::AssignmentText(table[first], choice.layout)},
                      {"slots", {first, second}},
                      {"names", {table[first].name, table[second].name}}});
    }
    std::cout << fleetcli::JsonText(out) << '\n';
    // With no clash the JSON is still printed, with an empty list, and the status stays 0.
    if (!pairs.empty()) fleetcli::SetExitCode(kConflictsFound);
    return;
  }
  if (pairs.empty()) {
    std::cout << "No two commands share a key.\n";
    return;
  }
  for (const auto& [first, second] : pairs) {
    std::cout << keys::AssignmentText(table[first], choice.layout) << ": " << SlotLabel(table, first) << " and "
              << SlotLabel(table, second) << '\n';
  }
  fleetcli::SetExitCode(kConflictsFound);
}

// Needs neither a simulator root nor Prefs.cfg: the list comes from the keyboard tables alone. The
// codes it prints are those that "set" accepts as --key-code under the same layout.
void Names(const Options& options) {
  const auto choice = ChooseLayout(options.layout);
  std::cout << "Keyboard layout: " << keys::LayoutName(choice.layout) << " (" << choice.source << ")\n";
  for (const keys::KeyEntry& entry : keys::AllKeys(choice.layout)) {
    std::string code = std::to_string(entry.keyCode);
    code.insert(0, code.size() < 3 ? 3 - code.size() : 0, ' ');
    std::cout << code << "  " << entry.name << '\n';
  }
}

const fleetcli::CommandRegistration kKeys{
    "keys", 50, [](CLI::App& app) {
      auto* group = app.add_subcommand("keys", "Key assignments of the cockpit commands (Prefs.cfg, section \"Keys\")");
      group->require_subcommand(1);
      // The callbacks capture this pointer by value and so keep the options alive after this
      // function has returned; the parser fills them before it runs a callback.
      auto options = std::make_shared<Options>();
      const std::string layoutHelp =
          "Keyboard layout naming the keys: default or french (otherwise from the keyboard or locale)";
      // The layout names in any case; the value becomes the name as written here.
      const auto layoutNames = CLI::IsMember({std::string(keys::LayoutName(keys::KeyboardLayout::Default)),
                                              std::string(keys::LayoutName(keys::KeyboardLayout::French))},
                                             CLI::ignore_case);

      auto* list = group->add_subcommand("list", "List every command with its slot, modifier, key code and assignment");
      fleetcli::AddRootOption(list, options->root);
      list->add_option("--layout", options->layout, layoutHelp)->transform(layoutNames);
      list->add_flag("--json", options->json, "Print JSON");
      list->callback([options] { List(*options); });

      auto* set = group->add_subcommand(
          "set",
          "Bind a command to a key and save all slots, as the key list's OK does.\n"
          "The key is given by its name in the layout (--key-name), its key code (--key-code)\n"
          "or a Windows virtual-key code (--vk); --shift and --ctrl add the modifiers.\n"
          "A key that another command holds is refused, naming that command, with exit status 1 and\n"
          "nothing written, unless --force is given.");
      fleetcli::AddRootOption(set, options->root);
      // Taken as text, because it may be a number or a name; ResolveCommand decides which and
      // checks the range.
      set->add_option("command", options->command, "Slot number (0 to 84) or command name (any case)")->required();
      set->add_option("--key-name", options->keyName, "Key name as the layout shows it (\"Q\", \"F5\", \"PgDn\")");
      set->add_option("--key-code", options->keyCode, "Key code as stored in Prefs.cfg");
      set->add_option("--vk", options->virtualKey, "Windows virtual-key code (0 to 255)");
      set->add_flag("--shift", options->shift, "With Shift");
      set->add_flag("--ctrl", options->ctrl, "With Control");
      // Declared although it is refused, so that the user gets the explanation of Set rather than
      // the parser's complaint about an unknown option.
      set->add_flag("--alt", options->alt, "With Alt (refused, as in the key assignment window)");
      set->add_flag("--force", options->force,
                    "Assign the key even when other commands hold it (they keep it: the commands share the key)");
      set->add_option("--layout", options->layout, layoutHelp)->transform(layoutNames);
      set->callback([options] { Set(*options); });

      auto* conflicts = group->add_subcommand("conflicts", "List pairs of commands bound to the same modifier and key");
      fleetcli::AddRootOption(conflicts, options->root);
      conflicts->add_option("--layout", options->layout, layoutHelp)->transform(layoutNames);
      conflicts->add_flag("--json", options->json, "Print JSON");
      conflicts->footer("Exit codes: 0 no two commands share a key; 1 at least one pair is listed; 2 bad input.");
      conflicts->callback([options] { Conflicts(*options); });

      auto* names = group->add_subcommand("names", "List the key codes and names of a layout's keyboard tables");
      names->add_option("--layout", options->layout, layoutHelp)->transform(layoutNames);
      names->callback([options] { Names(*options); });
    }};

}  // namespace
