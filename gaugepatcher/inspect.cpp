#include "gaugepatcher/inspect.h"

#include "common/files.h"
#include "common/profile.h"
#include "gaugepatcher/platform.h"
#include "gaugepatcher/signature.h"
#include "gaugepatcher/channels.h"
#include "gaugepatcher/upgrade.h"

namespace gaugepatcher {
namespace {

bool OnDisk(const std::string& path) { return common::PathEntryExists(path); }

Release Classify(const std::string& path, const UpgradeEntry& e) {
  if (!FileExists(path)) return OnDisk(path) ? Release::Unreadable : Release::Absent;
  const std::optional<std::string> digest = FileDigestText(path);
  if (!digest) return Release::Unreadable;
  if (*digest == e.upgradedDigest) return Release::UpgradeV2;
  if (*digest == e.baseDigest) return Release::UpgradeV1;
  return Release::Unknown;
}

std::optional<std::string> ProfileKey(const std::string& path, std::string_view section, std::string_view key) {
  std::string value = common::GetProfileString(path, section, key, common::kUndefined, 4096);
  if (value == common::kUndefined) return std::nullopt;
  return value;
}

// The first line of an error box's text, in quotes: the error as a plan names it.
std::string Named(std::string_view boxText) {
  // Appended piece by piece: "\"" + text makes GCC 12 warn of an overlapping
  // copy that cannot happen (-Wrestrict).
  std::string named(1, '"');
  named.append(boxText.substr(0, boxText.find('\n'))).push_back('"');
  return named;
}

// "WHAT cannot be written: WHY".
std::string CannotWrite(std::string_view what, std::string_view why) {
  std::string text(what);
  text.append(" cannot be written: ").append(why);
  return text;
}

// The key write of an aircraft row whose aircraft.cfg cannot be written
// fails; the run does not examine it (its line says the aircraft was updated
// all the same) and so fails no entry. Adds the note that says so to X, and
// tells whether it did.
bool NoteKeysNotWritten(EntryInspection& x) {
  if (x.entry->inGaugesFolder) return false;
  // A missing aircraft.cfg is created in its folder; an existing one is
  // replaced there too, through a staging file.
  const std::optional<std::string>& why = x.cfgFolderProblem ? x.cfgFolderProblem : x.cfgFileProblem;
  if (!why) return false;
  x.notes.push_back("expected to fail to add the two keys: " +
                    CannotWrite(x.cfgFolderProblem ? "the aircraft's folder" : "aircraft.cfg", *why) +
                    " (the run still reports the aircraft updated)");
  return true;
}

// Plans X to fail with the box ERROR.
void Fail(EntryInspection& x, std::string_view error) {
  x.action = PlannedAction::Fail;
  x.error = std::string(error);
}

void Plan(EntryInspection& x, const Inspection& run) {
  const bool patchProgramPresent = run.patchProgramPresent;
  const UpgradeEntry& e = *x.entry;
  const bool aircraft = !e.inGaugesFolder;
  const bool keysSet = x.electricAlwaysAvailable == "0" && x.adf2 == "1";
  // A gauge that an interrupted roll-back left only as its backup is restored
  // first, and then planned as the Upgrade v1 gauge without a backup.
  const bool restore = x.gauge == Release::Absent && x.backup == Release::UpgradeV1;
  if (restore && x.panelFolderProblem) {
    // The rename that would restore the gauge is refused: the run finds no gauge.
    x.action = PlannedAction::Skip;
    x.plan = "skip: gauge not installed";
    x.notes.push_back("its Upgrade v1 backup cannot be renamed back to the gauge: " +
                      CannotWrite("the gauge's folder", *x.panelFolderProblem));
    return;
  }
  if (!restore && (x.gauge == Release::Absent || x.gauge == Release::Unreadable)) {
    x.action = PlannedAction::Skip;
    x.plan = "skip: gauge not installed";
    if (x.gauge == Release::Unreadable) x.notes.push_back("the gauge file is there but cannot be read");
    return;
  }
  if (x.gauge == Release::UpgradeV2) {
    x.action = PlannedAction::Nothing;
    x.plan = "nothing: Upgrade v2 already installed";
    if (aircraft && x.cfgPresent && !keysSet) {
      // An earlier run stopped before its aircraft.cfg step: this run completes it.
      if (x.cfgBackupUnreadable) {
        Fail(x, kAircraftBackupCopyFailedText);
        x.plan = "complete the aircraft.cfg step, then fail: " + Named(x.error) +
                 " (an unreadable aircraft.upg1 is in the way)";
      } else if (!x.cfgBackupPresent && x.cfgFolderProblem) {
        Fail(x, kAircraftBackupCopyFailedText);
        x.plan = "complete the aircraft.cfg step, then fail: " + Named(x.error) + " (" +
                 CannotWrite("the aircraft's folder", *x.cfgFolderProblem) + ")";
      } else {
        x.action = PlannedAction::Upgrade;
        x.plan = x.cfgBackupPresent ? "complete the aircraft.cfg step: keep aircraft.upg1, add the two keys"
                                    : "complete the aircraft.cfg step: copy aircraft.cfg to aircraft.upg1, add the "
                                      "two keys";
        NoteKeysNotWritten(x);
      }
    }
    return;
  }
  const std::string name(e.gaugeName);
  // FindBackup takes a readable backup as the base; VerifyBase checks the base.
  const bool backupReadable = !restore && x.backup != Release::Absent && x.backup != Release::Unreadable;
  const Release base = restore ? Release::UpgradeV1 : backupReadable ? x.backup : x.gauge;
  if (base != Release::UpgradeV1) {
    Fail(x, WrongBaseText(name));
    x.plan = "fail: " + Named(x.error) + " (" + (backupReadable ? "the backup" : "the gauge") +
             " is not Upgrade v1); nothing is changed";
    return;
  }
  if (!backupReadable && x.backup == Release::Unreadable) {
    Fail(x, kBackupCopyFailedText);
    x.plan = "fail: " + Named(x.error) + " (an unreadable backup is in the way); nothing is changed";
    return;
  }
  if (!backupReadable && !restore && x.panelFolderProblem) {
    Fail(x, kBackupCopyFailedText);
    x.plan = "fail: " + Named(x.error) + " (" + CannotWrite("the gauge's folder", *x.panelFolderProblem) +
             "); nothing is changed";
    return;
  }
  std::string plan = backupReadable ? "upgrade from the existing backup" : "back up the gauge, upgrade it";
  if (restore) plan = "restore the gauge from its Upgrade v1 backup, " + plan;
  if (!patchProgramPresent || run.patchProgramProblem) {
    Fail(x, kLaunchFailedText);
    x.plan = plan + ", then fail: " + Named(x.error) + "; the gauge stays Upgrade v1 and its backup remains";
    if (run.patchProgramProblem) x.notes.push_back(PatcherProblemNote(*run.patchProgramProblem));
    return;
  }
  if (!x.packagePresent) {
    // The patching program writes nothing without its package: the gauge it
    // leaves is not the Upgrade v2 gauge.
    Fail(x, kGenerationFailedText);
    x.plan = plan + ", then fail: the package is missing, so no Upgrade v2 gauge is made; the backup is restored";
    return;
  }
  if (x.gaugeFileProblem) {
    // The patching program cannot write the new gauge over the old one,
    // which stays as it was (or is put back from the backup).
    Fail(x, kGenerationFailedText);
    x.plan = plan + ", then fail: " + Named(x.error) + " (" + CannotWrite("the gauge file", *x.gaugeFileProblem) +
             ", so the patching program cannot write the Upgrade v2 gauge); the gauge stays Upgrade v1";
    return;
  }
  if (aircraft) {
    if (x.cfgBackupPresent) {
      plan += "; keep aircraft.upg1, add the two keys to aircraft.cfg";
      if (!x.cfgPresent) x.notes.push_back("aircraft.cfg is missing: the run creates one holding only the two keys");
    } else if (x.cfgBackupUnreadable) {
      Fail(x, kAircraftBackupCopyFailedText);
      x.plan = plan + ", then fail: " + Named(x.error) +
               " (an unreadable aircraft.upg1 is in the way); the gauge stays upgraded";
      return;
    } else if (x.cfgPresent && x.cfgFolderProblem) {
      Fail(x, kAircraftBackupCopyFailedText);
      x.plan = plan + ", then fail: " + Named(x.error) + " (" +
               CannotWrite("the aircraft's folder", *x.cfgFolderProblem) + "); the gauge stays upgraded";
      return;
    } else if (x.cfgPresent) {
      plan += "; copy aircraft.cfg to aircraft.upg1, add the two keys";
    } else {
      Fail(x, kAircraftBackupCopyFailedText);
      x.plan = plan + ", then fail: " + Named(x.error) + " (no aircraft.cfg); the gauge stays upgraded";
      return;
    }
  }
  x.action = PlannedAction::Upgrade;
  x.plan = plan;
  if (!NoteKeysNotWritten(x))
    x.notes.push_back("expected to succeed when the patching program makes the Upgrade v2 gauge");
}

}  // namespace

std::string PatcherProblemNote(std::string_view why) {
  return "the patching program cannot be started here: " + std::string(why);
}

std::string_view ReleaseName(Release release) {
  switch (release) {
    case Release::Absent: return "absent";
    case Release::Unreadable: return "unreadable";
    case Release::UpgradeV2: return "upgrade-v2";
    case Release::UpgradeV1: return "upgrade-v1";
    case Release::Unknown: break;
  }
  return "unknown";
}

std::string_view ActionName(PlannedAction action) {
  switch (action) {
    case PlannedAction::Skip: return "skip";
    case PlannedAction::Nothing: return "nothing";
    case PlannedAction::Upgrade: return "upgrade";
    case PlannedAction::Fail: break;
  }
  return "fail";
}

Inspection InspectInstallation(std::string_view simRoot) {
  Inspection result;
  result.root = std::string(simRoot);
  result.patchProgramPath = result.root + "\\VantorUpgrade\\" + std::string(kPatchProgramName);
  result.patchProgramPresent = FileExists(result.patchProgramPath);
  if (result.patchProgramPresent) result.patchProgramProblem = WhyPatcherCannotStart(result.patchProgramPath);
  result.logPath = result.root + "\\" + std::string(kLogFolder) + "\\" + std::string(kLogFileName);
  // An existing log is written in place; a new one is created in its folder.
  result.logProblem =
      WhyNotWritable(OnDisk(result.logPath) ? result.logPath : result.root + "\\" + std::string(kLogFolder));
  for (int i = 0; i < kUpgradeEntryCount; ++i) {
    const UpgradeEntry& e = kUpgradeCatalogue[static_cast<std::size_t>(i)];
    EntryInspection x;
    x.index = i;
    x.entry = &e;
    // The same paths as the procedure builds.
    std::string folder = result.root + "\\" + std::string(e.folder);
    const std::string panel = e.inGaugesFolder ? folder : folder + "\\panel";
    x.gaugePath = panel + "\\" + std::string(e.gaugeName) + ".gau";
    x.backupPath = panel + "\\" + std::string(e.gaugeName) + ".upg1";
    x.packagePath = result.root + "\\" + std::string(e.packagePath);
    x.gauge = Classify(x.gaugePath, e);
    x.backup = Classify(x.backupPath, e);
    x.packagePresent = FileExists(x.packagePath);
    x.panelFolderProblem = WhyNotWritable(panel);
    // After a restore the patching program writes over the renamed backup.
    x.gaugeFileProblem = WhyNotWritable(x.gauge == Release::Absent ? x.backupPath : x.gaugePath);
    if (!e.inGaugesFolder) {
      x.cfgPath = folder + "\\aircraft.cfg";
      x.cfgBackupPath = folder + "\\aircraft.upg1";
      x.cfgPresent = FileExists(x.cfgPath);
      x.cfgBackupPresent = FileExists(x.cfgBackupPath);
      x.cfgBackupUnreadable = !x.cfgBackupPresent && OnDisk(x.cfgBackupPath);
      x.cfgFolderProblem = WhyNotWritable(folder);
      x.cfgFileProblem = WhyNotWritable(x.cfgPath);
      if (x.cfgPresent) {
        x.electricAlwaysAvailable = ProfileKey(x.cfgPath, "Electrical", "electric_always_available");
        x.adf2 = ProfileKey(x.cfgPath, "Radios", "Adf.2");
      }
    }
    Plan(x, result);
    result.entries.push_back(std::move(x));
  }
  return result;
}

}  // namespace gaugepatcher
