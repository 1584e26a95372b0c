// fleetcli ini: read and write profile files exactly as the programs do.
#include "cli/command.h"
#include "cli/special_file.h"
#include "common/files.h"
#include "common/profile.h"

#include <iostream>

namespace {

// One instance serves all three subcommands: each callback holds a shared_ptr to it, so it
// outlives RegisterIni and is filled by the parser before the callback runs. Options that belong
// to another subcommand keep the defaults written here.
struct IniOptions {
  std::string file, section, key, default_text;
  std::size_t size = 0;
  bool has_size = false;
  int default_int = 0;
  std::vector<std::string> assignments;
};

void RegisterIni(CLI::App& app) {
  auto opts = std::make_shared<IniOptions>();
  auto* ini = app.add_subcommand("ini", "Read and write profile (INI) files such as aircraft.cfg and Prefs.cfg");
  ini->require_subcommand(1);

  auto* get = ini->add_subcommand("get", "Print a value as the programs read it (quotes and blanks removed)");
  get->add_option("FILE", opts->file, "Profile file")->required();
  get->add_option("SECTION", opts->section, "Section name (any case)")->required();
  get->add_option("KEY", opts->key, "Key name (any case)")->required();
  get->add_option("--default", opts->default_text, "Text returned when the key is missing")->default_str("");
  get->add_option("--size", opts->size, "Buffer capacity: at most SIZE-1 characters are returned");
  get->callback([opts, get] {
    if (fleetcli::RefuseSpecialFile(opts->file)) return;
    // The option's count, not its value, tells whether a limit was asked for. Without --size the
    // capacity is the largest size_t, so nothing is cut; an explicit --size 0 is passed on as 0
    // and does not mean unlimited.
    const std::size_t size = get->count("--size") ? opts->size : static_cast<std::size_t>(-1);
    std::cout << common::GetProfileString(opts->file, opts->section, opts->key, opts->default_text, size) << '\n';
  });

  auto* getint = ini->add_subcommand("getint", "Print the leading integer of a value");
  getint->add_option("FILE", opts->file, "Profile file")->required();
  getint->add_option("SECTION", opts->section, "Section name (any case)")->required();
  getint->add_option("KEY", opts->key, "Key name (any case)")->required();
  getint->add_option("--default", opts->default_int, "Number returned when the key is missing or empty");
  getint->callback([opts] {
    if (fleetcli::RefuseSpecialFile(opts->file)) return;
    std::cout << common::GetProfileInt(opts->file, opts->section, opts->key, opts->default_int) << '\n';
  });

  auto* set =
      ini->add_subcommand("set",
                          "Write one or more keys in one atomic replacement of the file.\n"
                          "  fleetcli ini set FILE SECTION KEY=VALUE [KEY=VALUE | SECTION:KEY=VALUE ...]\n"
                          "A plain KEY=VALUE goes into SECTION; SECTION:KEY=VALUE names its own section.\n"
                          "Values are stored exactly as given (quote them for the shell). The folder must exist;\n"
                          "a read-only file is left unchanged and the command fails.");
  set->add_option("FILE", opts->file, "Profile file")->required();
  set->add_option("SECTION", opts->section, "Section of the plain KEY=VALUE pairs")->required();
  set->add_option("ASSIGNMENTS", opts->assignments, "KEY=VALUE or SECTION:KEY=VALUE")->required();
  set->callback([opts] {
    if (fleetcli::RefuseSpecialFile(opts->file)) return;
    std::vector<common::ProfileWrite> writes;
    // All assignments are parsed into one list before anything is written, so a malformed third
    // pair also keeps the first two out of the file.
    for (const std::string& a : opts->assignments) {
      const std::size_t eq = a.find('=');
      // Only the first '=' separates, so "A=b=c" stores "b=c" under A, and "A=" stores an empty
      // value. Text without '=' or beginning with it has no key and ends the command.
      if (eq == std::string::npos || eq == 0) {
        fleetcli::Fail("not KEY=VALUE: '" + a + "'", fleetcli::kBadInput);
        return;
      }
      std::string section = opts->section;
      std::string key = a.substr(0, eq);
      // The colon is looked for in the part before '=' only, so "Path=C:\x" stays a plain pair.
      // "Lights:Beacon=1" goes to section Lights, key Beacon; with several colons the first one
      // splits, so "S:A:B=1" writes key "A:B" in section S.
      const std::size_t colon = key.find(':');
      if (colon != std::string::npos) {
        section = key.substr(0, colon);
        key = key.substr(colon + 1);
      }
      writes.push_back({section, key, a.substr(eq + 1)});
    }
    if (!common::WriteProfileBatch(opts->file, writes)) {
      // An empty reason means that no particular failure was recorded, and the message then lists
      // the usual causes instead.
      const std::string why = common::LastWriteFailure();
      fleetcli::Fail(
          "could not write " + opts->file +
          (why.empty() ? " (missing folder, read-only file, or a name or value with a line break)" : ": " + why) +
          "; the file is unchanged" + fleetcli::CauseSentence(common::LastWriteFailureCause()));
    }
  });
}

const fleetcli::CommandRegistration kIni{"ini", 10, RegisterIni};

}  // namespace
