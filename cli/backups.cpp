// fleetcli backups: the backups that every save keeps of an aircraft.cfg or
// the Prefs.cfg (common/backups.h), listed and put back.
#include "cli/command.h"
#include "cli/json_text.h"
#include "cli/special_file.h"
#include "common/backups.h"
#include "common/files.h"
#include "common/text.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using common::DisplayPath;
using fleetcli::kBadInput;

// One object serves both subcommands; a run uses only one of them, so they can share root.
struct BackupsOptions {
  std::string root;
  bool json = false;
  std::string file;
  std::string backup;
};

// FILE's path below ROOT as the list names it ("Aircraft\<folder>\aircraft.cfg").
// (A drive's root, which ends in a separator, is followed by a second one.)
std::string Relative(const std::string& root, const std::string& file) {
  // FILE must begin with ROOT, since only the length is used. With root "C:\Sim" (6 characters)
  // the separator at index 6 is skipped and the rest starts at 7.
  std::size_t start = root.size();
  if (start < file.size() && file[start] == '\\') ++start;
  return file.substr(start);
}

// The same text with either separator and in any letter case: true when A
// and B name the same file below the root.
bool SameRelative(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Two separators match whichever way each leans; a separator against another character falls
    // through to the letter comparison and fails there.
    const bool separators = (a[i] == '\\' || a[i] == '/') && (b[i] == '\\' || b[i] == '/');
    if (!separators && !common::EqualsIgnoreCase(a.substr(i, 1), b.substr(i, 1))) return false;
  }
  return true;
}

// Prints the backups of every file below ROOT as JSON or as text. The numbers shown are the ones
// Restore accepts, so both must count from the same order of the same list.
void List(const std::string& root, bool json) {
  const std::vector<common::BackedUpFile> files = common::BackedUpFiles(root);
  const std::string folder = common::BackupsFolderOf(root);
  if (json) {
    nlohmann::ordered_json out;
    out["folder"] = DisplayPath(folder);
    out["kept"] = common::kBackupsKept;
    // An ordered_json object keeps its members in a vector, so adding a key can move the others.
    // The array is therefore added last, and nothing may be added to out while this reference is
    // in use.
    auto& list = out["files"] = nlohmann::ordered_json::array();
    for (const common::BackedUpFile& f : files) {
      nlohmann::ordered_json item{{"file", Relative(root, f.file)}, {"path", DisplayPath(f.file)}};
      auto& backups = item["backups"] = nlohmann::ordered_json::array();
      // Numbers are the index plus one: index 0, the newest backup, is number 1.
      for (std::size_t i = 0; i < f.backups.size(); ++i) {
        const common::Backup& b = f.backups[i];
        backups.push_back(
            {{"number", i + 1}, {"name", b.name}, {"made", b.stamp}, {"bytes", b.size}, {"path", DisplayPath(b.path)}});
      }
      list.push_back(std::move(item));
    }
    std::cout << fleetcli::JsonText(out) << '\n';
    return;
  }
  // Only the text form has a line for this case; the JSON form prints an empty "files" array
  // instead.
  if (files.empty()) {
    std::cout << "no backups in " << DisplayPath(folder) << '\n';
    return;
  }
  std::cout << "backups in " << DisplayPath(folder) << " (the newest " << common::kBackupsKept << " of each file)\n";
  for (const common::BackedUpFile& f : files) {
    std::cout << Relative(root, f.file) << '\n';
    for (std::size_t i = 0; i < f.backups.size(); ++i) {
      const common::Backup& b = f.backups[i];
      std::string number = std::to_string(i + 1);
      // Right-aligns the number in four columns: "7" gets three blanks, "12" two. The size test
      // keeps the unsigned subtraction from wrapping when the number is longer than four digits.
      number.insert(0, number.size() < 4 ? 4 - number.size() : 0, ' ');
      std::cout << number << "  " << b.stamp << "  " << b.name << "  (" << b.size << " bytes)\n";
    }
  }
}

// Finds the file, then the backup, then refuses special files, and only then writes. Each failure
// returns before the next step, and the two lookup failures exit with kBadInput.
void Restore(const std::string& root, const std::string& fileText, const std::string& backupText) {
  // Everything is checked before the file is touched.
  const std::vector<common::BackedUpFile> files = common::BackedUpFiles(root);
  // Points into files, as backup does below, so that vector must stay unchanged until the end of
  // the function.
  const common::BackedUpFile* chosen = nullptr;
  for (const common::BackedUpFile& f : files) {
    if (SameRelative(Relative(root, f.file), fileText)) chosen = &f;
  }
  if (chosen == nullptr) {
    std::string known;
    // The separator is chosen before the append, so the first name gets none and the later ones
    // are preceded by ", ".
    for (const common::BackedUpFile& f : files) known += (known.empty() ? "" : ", ") + Relative(root, f.file);
    return fleetcli::Fail("no backups of \"" + fileText +
                              "\" (files with backups: " + (known.empty() ? std::string("none") : known) + ")",
                          kBadInput);
  }
  const common::Backup* backup = nullptr;
  if (backupText.empty()) {
    backup = &chosen->backups.front();
  } else if (const std::optional<int> number = fleetcli::ParseWholeNumber(backupText)) {
    // The lower bound comes first, so the cast to an unsigned type never sees a negative number.
    if (*number >= 1 && static_cast<std::size_t>(*number) <= chosen->backups.size())
      backup = &chosen->backups[*number - 1];
  } else {
    for (const common::Backup& b : chosen->backups) {
      if (common::EqualsIgnoreCase(b.name, backupText)) backup = &b;
    }
  }
  if (backup == nullptr) {
    return fleetcli::Fail("no backup \"" + backupText + "\" of " + Relative(root, chosen->file) + " (numbers 1 to " +
                              std::to_string(chosen->backups.size()) + ", or a name that \"backups list\" shows)",
                          kBadInput);
  }
  // A true answer ends the command with the file untouched.
  if (fleetcli::RefuseSpecialFile(chosen->file)) return;
  const common::Backup from = *backup;  // the list may lose it as the restore keeps a backup
  if (!common::RestoreBackup(chosen->file, from.path)) {
    return fleetcli::Fail(DisplayPath(chosen->file) + " was not restored: " + common::LastWriteFailure() +
                          fleetcli::CauseSentence(common::LastWriteFailureCause()));
  }
  std::cout << "restored " << DisplayPath(chosen->file) << " from " << from.name << " (" << from.stamp << ")\n";
  // The list is read again to learn whether the restore added a backup. If the newest name is the
  // same as before, none was added and the second line is left out.
  const std::vector<common::Backup> now = common::BackupsOf(chosen->file);
  if (!now.empty() && now.front().name != chosen->backups.front().name) {
    std::cout << "the file as it was is kept as " << now.front().name << '\n';
  }
}

const fleetcli::CommandRegistration kBackups{
    "backups", 45, [](CLI::App& app) {
      auto* backups = app.add_subcommand(
          "backups", "Backups of aircraft.cfg and Prefs.cfg that every save keeps (Tessary\\Vantor\\Backups)");
      // Exactly one of list and restore must be given; "fleetcli backups" alone is an argument
      // error.
      backups->require_subcommand(1);
      backups->footer(
          "Before a save changes an aircraft.cfg or the Prefs.cfg, the configurator and fleetcli keep the file as it\n"
          "was in SimRoot\\Tessary\\Vantor\\Backups (aircraft.cfg files below Backups\\Aircraft\\<folder>), with the\n"
          "date and time in the name; the newest " +
          std::to_string(common::kBackupsKept) + " of each file are kept.");

      // The callbacks run after this function has returned, so each holds a share of the options
      // instead of a reference to a local.
      auto options = std::make_shared<BackupsOptions>();

      auto* list = backups->add_subcommand("list", "List the files with backups and their backups, newest first");
      fleetcli::AddRootOption(list, options->root);
      list->add_flag("--json", options->json, "Print JSON");
      list->callback([options] { List(options->root, options->json); });

      auto* restore = backups->add_subcommand(
          "restore",
          "Put a backup back in place of its file (one atomic write, which keeps the file as it was as a\n"
          "backup first)");
      fleetcli::AddRootOption(restore, options->root);
      restore
          ->add_option("--file", options->file,
                       "The file as \"backups list\" names it, below SimRoot (Tessary\\Vantor\\Prefs.cfg,\n"
                       "Aircraft\\<folder>\\aircraft.cfg; either separator, any case)")
          ->required();
      restore->add_option("--backup", options->backup,
                          "The backup's number in \"backups list\" (1, the newest, by default) or its name");
      restore->callback([options] { Restore(options->root, options->file, options->backup); });
    }};

}  // namespace
