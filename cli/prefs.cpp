// fleetcli prefs: the preferences of section "Common" of Prefs.cfg, as the
// configuration window shows and saves them, and the cold-and-dark request.
#include "cli/command.h"
#include "cli/json_text.h"
#include "cli/special_file.h"
#include "common/files.h"
#include "fleetpanel/settings/preferences.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using fleetcli::kBadInput;  // refused arguments or input: nothing read or written

using common::DisplayPath;

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

using fleetcli::ParseWholeNumber;

struct PrefsOptions {
  std::string root;
  bool json = false;
  std::vector<std::string> assignments;
};

void Show(const std::string& root, bool json) {
  const std::string path = common::PrefsPathFor(root);
  if (fleetcli::RefuseSpecialFile(path)) return;
  const bool exists = common::FileExists(path);
  const settings::Preferences prefs = settings::LoadPreferences(path);
  if (json) {
    nlohmann::ordered_json out;
    out["path"] = DisplayPath(path);
    out["exists"] = exists;
    auto& list = out["preferences"] = nlohmann::ordered_json::object();
    for (const auto& key : settings::kPreferenceKeys) {
      const int value = prefs.*key.field;
      list[std::string(key.name)] = {{"value", value}, {"text", settings::ValueText(key, value)}};
    }
    if (auto copies = fleetcli::VirtualStoreJson({path})) out["virtualStoreCopies"] = *copies;
    std::cout << fleetcli::JsonText(out) << '\n';
    return;
  }
  std::cout << DisplayPath(path) << (exists ? "" : " (not found: defaults)") << '\n';
  fleetcli::PrintVirtualStoreNotes({path});
  for (const auto& key : settings::kPreferenceKeys) {
    const int value = prefs.*key.field;
    std::string name(key.name);
    std::string number = std::to_string(value);
    name.resize(18, ' ');
    if (number.size() < 7) number.resize(7, ' ');
    std::cout << "  " << name << number << ' ' << settings::ValueText(key, value) << '\n';
  }
}

void Set(const std::string& root, const std::vector<std::string>& assignments) {
  // Everything is checked before the file is touched.
  std::map<std::string_view, int> given;
  for (const std::string& item : assignments) {
    const auto eq = item.find('=');
    if (eq == std::string::npos) {
      return fleetcli::Fail("expected NAME=VALUE, got \"" + item + "\"", kBadInput);
    }
    const std::string name = item.substr(0, eq);
    const std::string text = item.substr(eq + 1);
    const settings::PreferenceKey* key = settings::FindPreferenceKey(name);
    if (key == nullptr) {
      std::string known;
      for (const auto& k : settings::kPreferenceKeys) known += (known.empty() ? "" : ", ") + std::string(k.name);
      return fleetcli::Fail("unknown preference \"" + name + "\" (known: " + known + ")", kBadInput);
    }
    const settings::SettableRange& range = key->range;
    if (!range.settable) {
      return fleetcli::Fail(std::string(key->name) + " is carried through unchanged and cannot be set", kBadInput);
    }
    const auto value = ParseWholeNumber(text);
    if (!value) {
      return fleetcli::Fail("value of " + std::string(key->name) + " is not a whole number: \"" + text + "\"",
                            kBadInput);
    }
    if (!settings::IsSettable(*key, *value)) {
      return fleetcli::Fail(std::string(key->name) + " must be " + std::to_string(range.min) + " to " +
                                std::to_string(range.max) + ", got " + text,
                            kBadInput);
    }
    if (!given.emplace(key->name, *value).second) {
      return fleetcli::Fail(std::string(key->name) + " is given more than once", kBadInput);
    }
  }

  const std::string path = common::PrefsPathFor(root);
  if (fleetcli::RefuseSpecialFile(path)) return;
  const common::FileWriteLock lock(path);  // none of our writers between this load and the save
  const settings::Preferences before = settings::LoadPreferences(path);
  settings::Preferences prefs = before;
  settings::ApplyOpeningLockRule(prefs);  // as the window opens the record
  if (!settings::ApplyPreferenceValues(prefs, given)) {
    return fleetcli::Fail("Modifier cannot be set while a lock key is chosen (Locker " + std::to_string(prefs.Locker) +
                              "); give Locker=0 as well",
                          kBadInput);
  }

  if (!settings::SavePreferences(path, prefs)) {
    return fleetcli::Fail(OneLine(settings::WriteFailureMessage(path)));
  }
  std::cout << "saved " << DisplayPath(path) << '\n';
  for (const auto& key : settings::kPreferenceKeys) {
    const int was = before.*key.field;
    const int now = prefs.*key.field;
    if (was != now) {
      std::cout << "  " << key.name << ": " << was << " -> " << now << " (" << settings::ValueText(key, now) << ")\n";
    }
  }
}

// The names that "set" takes and the values each can be set to, from the
// preference table.
std::string SettableValuesHelp() {
  std::string text = "Preferences and their values (NAME=VALUE, names in any case):\n";
  for (const auto& key : settings::kPreferenceKeys) {
    std::string line = "  " + std::string(key.name);
    line.resize(20, ' ');
    const settings::SettableRange& range = key.range;
    if (!range.settable) {
      line += "cannot be set (carried through unchanged)";
    } else if (key.labelRule == settings::ValueLabels::Listed || key.labelRule == settings::ValueLabels::OnOff) {
      for (int v = range.min; v <= range.max; ++v)
        line += (v == range.min ? "" : ", ") + std::to_string(v) + " " + settings::ValueText(key, v);
    } else {
      line += std::to_string(range.min) + " to " + std::to_string(range.max) + " (" + std::to_string(range.min) + " " +
              settings::ValueText(key, range.min) + ", " + std::to_string(range.max) + " " +
              settings::ValueText(key, range.max) + ")";
    }
    text += line + "\n";
  }
  return text;
}

void ColdDark(const std::string& root) {
  const std::string path = common::PrefsPathFor(root);
  if (fleetcli::RefuseSpecialFile(path)) return;
  if (!settings::RequestColdAndDark(path)) {
    return fleetcli::Fail(OneLine(settings::WriteFailureMessage(path)));
  }
  std::cout << OneLine(std::string(settings::kColdAndDarkConfirmation)) << '\n';
}

const fleetcli::CommandRegistration kPrefs{
    "prefs", 40, [](CLI::App& app) {
      auto* prefs = app.add_subcommand("prefs", "Aircraft preferences of Prefs.cfg (section \"Common\")");
      prefs->require_subcommand(1);

      auto options = std::make_shared<PrefsOptions>();

      auto* show = prefs->add_subcommand("show", "Show the ten preferences as the configurator loads them");
      fleetcli::AddRootOption(show, options->root);
      show->add_flag("--json", options->json, "Print JSON");
      show->callback([options] { Show(options->root, options->json); });

      auto* set = prefs->add_subcommand(
          "set",
          "Change preferences and save all ten, as the configuration window's Ok does.\n"
          "The record is first taken as the window opens it (Locker 0 turns a stored Modifier 0 into 3).\n"
          "Choosing a lock key (Locker 1-3) clears Modifier, Locker=0 turns a Modifier of 0 into 3;\n"
          "UserExperience also sets its IRS preset (10, 60, 600 s) unless IRSAlignmentTime is given.");
      fleetcli::AddRootOption(set, options->root);
      set->add_option("assignments", options->assignments, "NAME=VALUE (names and values below)")
          ->required()
          ->expected(1, -1);
      set->footer(SettableValuesHelp());
      set->callback([options] { Set(options->root, options->assignments); });

      auto* cold = prefs->add_subcommand("cold-dark", "Request a cold-and-dark start at the next aircraft load");
      fleetcli::AddRootOption(cold, options->root);
      cold->callback([options] { ColdDark(options->root); });
    }};

}  // namespace
