// fleetcli gauges: a dry run of the upgrade installer. For each catalogue
// entry it tells which release of the gauge and of its backup is installed,
// the state of the aircraft.cfg upgrade, and what a run would do. It changes
// nothing.
#include "cli/command.h"
#include "cli/json_text.h"
#include "gaugepatcher/inspect.h"

#include <nlohmann/json.hpp>

#include "common/files.h"

#include <iostream>

namespace {

// A path as this system names it (the simulator's form on Windows).
std::string Shown(const std::string& path) {
#ifdef _WIN32
  // The path is shown unchanged here; elsewhere NativePath turns it into one the user can open on
  // that system.
  return path;
#else
  return common::NativePath(path);
#endif
}

using gaugepatcher::Release;

std::string Describe(Release release) {
  // There is no default case, so a compiler can warn when a new release lacks a text. Unknown
  // leaves the switch and shares the final return with any value outside the list.
  switch (release) {
    case Release::Absent: return "absent";
    case Release::Unreadable: return "present but unreadable (counts as absent)";
    case Release::UpgradeV2: return "Upgrade v2";
    case Release::UpgradeV1: return "Upgrade v1";
    case Release::Unknown: break;
  }
  return "unknown release";
}

nlohmann::json OptionalText(const std::optional<std::string>& value) {
  // Null means that there is no value; an empty text stays "", so a reader can tell the two apart.
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Turns the whole inspection into one object. Problems that were not found appear as null instead
// of being left out, so the keys are the same for each installation.
nlohmann::json ToJson(const gaugepatcher::Inspection& inspection) {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& x : inspection.entries) {
    // nlohmann::json sorts the keys of an object by name, so the order written here is not the
    // order of the output. A braced list whose items are all pairs starting with a text becomes an
    // object; any other becomes an array.
    nlohmann::json j = {
        {"index", x.index},
        {"display_name", x.entry->displayName},
        {"gauge_name", x.entry->gaugeName},
        {"in_gauges_folder", x.entry->inGaugesFolder},
        {"gauge", {{"path", Shown(x.gaugePath)}, {"release", gaugepatcher::ReleaseName(x.gauge)}}},
        {"backup", {{"path", Shown(x.backupPath)}, {"release", gaugepatcher::ReleaseName(x.backup)}}},
        {"package", {{"path", Shown(x.packagePath)}, {"present", x.packagePresent}}},
        {"cannot_write",
         {{"gauge_folder", OptionalText(x.panelFolderProblem)}, {"gauge_file", OptionalText(x.gaugeFileProblem)}}},
        {"action", gaugepatcher::ActionName(x.action)},
        {"plan", x.plan},
        {"notes", x.notes},
    };
    // Only gauges outside the common gauges folder have an aircraft.cfg to report. For the others
    // the key is still written, as null, so that readers can rely on it.
    if (!x.entry->inGaugesFolder) {
      j["aircraft_cfg"] = {
          {"path", Shown(x.cfgPath)},
          {"present", x.cfgPresent},
          {"backup_path", Shown(x.cfgBackupPath)},
          {"backup_present", x.cfgBackupPresent},
          {"backup_unreadable", x.cfgBackupUnreadable},
          {"electric_always_available", OptionalText(x.electricAlwaysAvailable)},
          {"adf2", OptionalText(x.adf2)},
          {"cannot_write", {{"folder", OptionalText(x.cfgFolderProblem)}, {"file", OptionalText(x.cfgFileProblem)}}},
      };
    } else {
      j["aircraft_cfg"] = nullptr;
    }
    entries.push_back(std::move(j));
  }
  // The entries are moved in, as the array is not used again.
  return {{"root", Shown(inspection.root)},
          {"patching_program",
           {{"path", Shown(inspection.patchProgramPath)},
            {"present", inspection.patchProgramPresent},
            {"cannot_start", OptionalText(inspection.patchProgramProblem)}}},
          {"install_log", {{"path", Shown(inspection.logPath)}, {"cannot_write", OptionalText(inspection.logProblem)}}},
          {"entries", std::move(entries)}};
}

// The same report for reading: problems are printed only when there are any, whereas the JSON
// always has their keys.
void PrintText(const gaugepatcher::Inspection& inspection) {
  std::cout << "Simulator folder: " << Shown(inspection.root) << '\n'
            << "Patching program: " << Shown(inspection.patchProgramPath)
            << (inspection.patchProgramPresent ? "" : " (missing)") << '\n';
  if (inspection.patchProgramProblem)
    std::cout << "                  " << gaugepatcher::PatcherProblemNote(*inspection.patchProgramProblem) << '\n';
  // The log's path is shown only together with its problem; a log that can be written gets no
  // line.
  if (inspection.logProblem) {
    std::cout << "Install log:      " << Shown(inspection.logPath) << '\n'
              << "                  cannot be written: " << *inspection.logProblem
              << "; a run shows its lines without keeping them\n";
  }
  std::cout << '\n';
  for (const auto& x : inspection.entries) {
    std::cout << '[' << x.index << "] " << x.entry->displayName << " (" << x.entry->gaugeName << ")\n"
              << "    gauge:        " << Describe(x.gauge) << "  " << Shown(x.gaugePath) << '\n'
              << "    backup:       " << Describe(x.backup) << "  " << Shown(x.backupPath) << '\n'
              << "    package:      " << (x.packagePresent ? "present" : "missing") << "  " << Shown(x.packagePath)
              << '\n';
    // The same condition as in ToJson: entries in the gauges folder get no aircraft.cfg line.
    if (!x.entry->inGaugesFolder) {
      // Quotes set a value apart from its absence: an empty value shows as "" and an absent one as
      // missing.
      auto key = [](const std::optional<std::string>& v) { return v ? "\"" + *v + "\"" : std::string("missing"); };
      // The backup is tested for present first, then for unreadable; only when neither holds is it
      // called absent.
      std::cout << "    aircraft.cfg: " << (x.cfgPresent ? "present" : "missing") << "; aircraft.upg1: "
                << (x.cfgBackupPresent      ? "present"
                    : x.cfgBackupUnreadable ? "unreadable"
                                            : "absent")
                << "; electric_always_available: " << key(x.electricAlwaysAvailable) << "; Adf.2: " << key(x.adf2)
                << '\n';
    }
    std::cout << "    run:          " << x.plan << '\n';
    // Each note gets its own labelled line; an entry without notes ends with its run line.
    for (const std::string& note : x.notes) std::cout << "    note:         " << note << '\n';
  }
}

struct GaugesOptions {
  std::string root;
  bool json = false;
};

void RegisterGauges(CLI::App& app) {
  // Held jointly with the callback, which runs after this function has returned.
  auto opts = std::make_shared<GaugesOptions>();
  auto* cmd = app.add_subcommand(
      "gauges",
      "Dry run of the upgrade installer: for each of the ten catalogue entries, the release of the gauge\n"
      "and of its \".upg1\" backup, the aircraft.cfg upgrade keys and \"aircraft.upg1\", and what a run\n"
      "would do, with the folders and files it could not write and why. Changes nothing.");
  // --root is required of the dry run, not of "gauges upgrade" (which has its own).
  // Its help still says REQUIRED: the dry run cannot go without it.
  fleetcli::AddRootOption(cmd, opts->root)->required(false)->option_text("TEXT REQUIRED");
  cmd->add_flag("--json", opts->json, "Print the report as JSON");
  // The command is captured too, since the callback has to ask which options and subcommands were
  // given.
  cmd->callback([opts, cmd] {
    // CLI11 also runs this callback when a subcommand of gauges was given; without this return the
    // dry run would be printed besides the subcommand's own output.
    if (!cmd->get_subcommands().empty()) return;
    // As --root is optional to CLI11 here, its absence is noticed only now. Throwing CLI11's own
    // error during parsing gives the same report as for any missing required option.
    if (cmd->count("--root") == 0) throw CLI::RequiredError("--root");
    // Through the path functions of every other file access: a path held as
    // UTF-8 text never goes through the ANSI code page of Windows.
    if (!common::IsFolder(common::NativePath(opts->root))) {
      // Exit code 1, the default of Fail, stands for a root that is not a folder; a missing --root
      // is an argument error instead.
      fleetcli::Fail("not a folder: " + opts->root);
      return;
    }
    // The inspection is made once and either printer only reads it, so both forms report the same
    // findings.
    const gaugepatcher::Inspection inspection = gaugepatcher::InspectInstallation(opts->root);
    if (opts->json) {
      std::cout << fleetcli::JsonText(ToJson(inspection)) << '\n';
    } else {
      PrintText(inspection);
    }
  });
}

// Order 60 places gauges after backups (45) in the help.
const fleetcli::CommandRegistration kGauges{"gauges", 60, RegisterGauges};

}  // namespace
