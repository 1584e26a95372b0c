// A dry run of the upgrade: what each catalogue entry finds below SimRoot and
// what a run of the installer would do with it. Reads only; changes nothing.
#pragma once

#include "gaugepatcher/catalogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gaugepatcher {

enum class Release {
  Absent,      // no such file
  Unreadable,  // there, but it cannot be opened for reading (counts as absent)
  UpgradeV2,   // carries the Upgrade v2 digest
  UpgradeV1,   // carries the Upgrade v1 digest
  Unknown,     // any other content
};

// "absent", "unreadable", "upgrade-v2", "upgrade-v1", "unknown".
std::string_view ReleaseName(Release release);

// What a run would do with an entry.
enum class PlannedAction {
  Skip,     // gauge not installed
  Nothing,  // Upgrade v2 already installed
  Upgrade,  // expected to be upgraded
  Fail,     // a fatal error is certain
};

std::string_view ActionName(PlannedAction action);  // "skip", "nothing", "upgrade", "fail"

struct EntryInspection {
  int index = 0;
  const UpgradeEntry* entry = nullptr;
  std::string gaugePath;
  Release gauge = Release::Absent;
  std::string backupPath;
  Release backup = Release::Absent;
  std::string packagePath;
  bool packagePresent = false;
  // Aircraft rows only (inGaugesFolder false).
  std::string cfgPath;
  bool cfgPresent = false;
  std::string cfgBackupPath;
  bool cfgBackupPresent = false;                       // readable
  bool cfgBackupUnreadable = false;                    // there, but it cannot be read
  std::optional<std::string> electricAlwaysAvailable;  // "Electrical" key, when present
  std::optional<std::string> adf2;                     // "Radios" key "Adf.2", when present
  // Why the run could not write where it has to, as platform.h's
  // WhyNotWritable tells; nothing when it can. The folder of the gauge and
  // its backup (the copy and the renames happen there), the file the
  // patching program writes the new gauge over (the gauge, or the backup that
  // the restore of a missing gauge turns into it), and, for aircraft rows,
  // the aircraft's folder (aircraft.upg1 and the staging file of the key
  // write) and its aircraft.cfg.
  std::optional<std::string> panelFolderProblem;
  std::optional<std::string> gaugeFileProblem;
  std::optional<std::string> cfgFolderProblem;
  std::optional<std::string> cfgFileProblem;

  PlannedAction action = PlannedAction::Skip;
  // When the action is Fail: the text of the error box that ends the entry,
  // exactly as the run shows it (see upgrade.h); empty otherwise.
  std::string error;
  std::string plan;                // what the run would do, in words
  std::vector<std::string> notes;  // things worth knowing beyond the plan
};

struct Inspection {
  std::string root;
  std::string patchProgramPath;
  bool patchProgramPresent = false;
  // Why the patching program, though present, cannot be started on this
  // system; nothing when it can.
  std::optional<std::string> patchProgramProblem;
  std::string logPath;
  // Why the install log could not be written (its folder or the file), as
  // WhyNotWritable tells; nothing when it can.
  std::optional<std::string> logProblem;
  std::vector<EntryInspection> entries;  // the ten catalogue entries in order
};

Inspection InspectInstallation(std::string_view simRoot);

// The note of an entry that the patching program cannot upgrade here:
// "the patching program cannot be started here: " and WHY.
std::string PatcherProblemNote(std::string_view why);

}  // namespace gaugepatcher
