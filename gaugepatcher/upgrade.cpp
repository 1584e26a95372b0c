#include "gaugepatcher/upgrade.h"

#include <string>
#include <utility>

namespace gaugepatcher {
namespace {

const std::string kEntrySeparator(32, '=');
const std::string kFailureSeparator(32, '-');

std::string Join(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string s;
  s.append(a).append(b).append(c);
  return s;
}

}  // namespace

std::string WrongBaseText(std::string_view gaugeName) {
  return Join("The ", gaugeName, " gauge is not the right one.\nPlease install Upgrade v1 first.");
}

UpgradeRun::UpgradeRun(std::string simRoot, OutputChannels& out, RunHooks& hooks, FileOperations& files,
                       ProcessRunner& runner)
    : out_(out), hooks_(hooks), files_(files), runner_(runner), m_szRoot(std::move(simRoot)) {}

const UpgradeEntry& UpgradeRun::Current() const { return kUpgradeCatalogue[static_cast<std::size_t>(m_nEntry)]; }

void UpgradeRun::Tick() {
  if (m_nEntry < 0 || m_nEntry >= m_nEntryCount) return;
  const UpgradeStep step = m_nStep;
  if (step == UpgradeStep::EntryDone || step == UpgradeStep::Halted) return;
  // The next step is set first: a step may send the entry elsewhere.
  m_nStep = static_cast<UpgradeStep>(static_cast<int>(step) + 1);
  switch (step) {
    case UpgradeStep::LocateGauge: LocateGauge(); break;
    case UpgradeStep::DetectEarlierUpgrade: DetectEarlierUpgrade(); break;
    case UpgradeStep::FindBackup: FindBackup(); break;
    case UpgradeStep::VerifyBase: VerifyBase(); break;
    case UpgradeStep::MakeBackup: MakeBackup(); break;
    case UpgradeStep::GenerateGauge: GenerateGauge(); break;
    case UpgradeStep::VerifyGenerated: VerifyGenerated(); break;
    case UpgradeStep::PanelUpdate: PanelUpdate(); break;
    case UpgradeStep::UpgradeAircraftCfg: UpgradeAircraftCfg(); break;
    case UpgradeStep::CloseEntry: CloseEntry(); break;
    case UpgradeStep::EntryDone:
    case UpgradeStep::Halted: break;
  }
}

void UpgradeRun::Halt(std::string_view text, std::string_view caption) {
  // Set before the box opens: the ticks that its message loop delivers do nothing.
  m_nStep = UpgradeStep::Halted;
  out_.ReportError(text, caption);
}

// The current entry's aircraft folder below the simulator's folder.
std::string UpgradeRun::AircraftFolder() const { return Join(m_szRoot, "\\", Current().folder); }

void UpgradeRun::LocateGauge() {
  const UpgradeEntry& e = Current();
  panelFolderPath_ = AircraftFolder();
  if (!e.inGaugesFolder) panelFolderPath_ += "\\panel";
  gaugePath_ = Join(panelFolderPath_, "\\", e.gaugeName) + ".gau";
  gaugePresent_ = files_.FileExists(gaugePath_);
  alreadyUpgraded_ = false;
  if (!gaugePresent_) gaugePresent_ = RestoreGaugeFromBackup();
  if (gaugePresent_) {
    ++gaugesFound_;
    return;
  }
  out_.AddLine(Join(e.gaugeName, " gauge not installed, skipping"));
  out_.AddLine(kEntrySeparator);
  m_nStep = UpgradeStep::CloseEntry;
}

// A roll-back killed between deleting the generated gauge and renaming the
// backup leaves the gauge missing and its backup in place. A backup that is
// the Upgrade v1 gauge gets the gauge's name back; the rename never replaces a
// file, so a gauge that is there but unreadable stays as it is.
bool UpgradeRun::RestoreGaugeFromBackup() {
  const UpgradeEntry& e = Current();
  backupPath_ = Join(panelFolderPath_, "\\", e.gaugeName) + ".upg1";
  if (files_.CheckSignature(backupPath_, e.baseDigest) != kSignatureMatch) return false;
  if (!files_.RenameWithoutOverwrite(backupPath_, gaugePath_)) return false;
  out_.AddLine(Join(e.gaugeName, " gauge missing: Upgrade v1 gauge restored from its backup ", backupPath_));
  return true;
}

// A run killed after the new gauge was made and before the aircraft.cfg step
// ended leaves an Upgrade v2 gauge on an aircraft without its keys.
bool UpgradeRun::AircraftCfgIncomplete() {
  const UpgradeEntry& e = Current();
  if (e.inGaugesFolder) return false;
  const std::string cfg = AircraftFolder() + "\\aircraft.cfg";
  return files_.FileExists(cfg) && !AircraftCfgUpgraded(cfg);
}

void UpgradeRun::DetectEarlierUpgrade() {
  if (files_.CheckSignature(gaugePath_, Current().upgradedDigest) == kSignatureMatch) {
    alreadyUpgraded_ = true;
    m_nStep = UpgradeStep::CloseEntry;
    if (AircraftCfgIncomplete()) {
      out_.AddLine(
          Join("The aircraft.cfg of the ", Current().displayName, " lacks its Upgrade v2 keys: completing the update"));
      m_nStep = UpgradeStep::UpgradeAircraftCfg;
    }
  }
}

void UpgradeRun::FindBackup() {
  const UpgradeEntry& e = Current();
  out_.AddLine(Join("- Starting Update of the ", e.displayName, " gauge -"));
  out_.AddLine("Checking the existence of the gauge backup...");
  backupPath_ = Join(panelFolderPath_, "\\", e.gaugeName) + ".upg1";
  if (files_.FileExists(backupPath_)) {
    out_.AddLine(Join("Upgrade v1 gauge file ", backupPath_, " already backup"));
    basePath_ = backupPath_;
    backupFound_ = true;
  } else {
    out_.AddLine("Upgrade v1 backup gauge file not found");
    basePath_ = gaugePath_;
    backupFound_ = false;
  }
}

void UpgradeRun::VerifyBase() {
  const UpgradeEntry& e = Current();
  out_.AddLine("Checking the signature of the base gauge...");
  out_.AddLine(basePath_);
  switch (files_.CheckSignature(basePath_, e.baseDigest)) {
    case kSignatureMatch: out_.AddLine("Valid."); break;
    case kSignatureDiffers:
      Halt(WrongBaseText(e.gaugeName), "Failure");
      FatalError();
      break;
    default:
      Halt(Join("The ", e.gaugeName, " gauge was not found..."), "Failure");
      FatalError();
      break;
  }
}

void UpgradeRun::MakeBackup() {
  if (backupFound_) return;
  out_.AddLine("Creating backup gauge...");
  out_.AddLine(Join("Copying ", gaugePath_, " to ") + backupPath_);
  if (!files_.CopyWithoutOverwrite(gaugePath_, backupPath_)) {
    Halt(kBackupCopyFailedText, "Failure");
    FatalError();
  }
}

void UpgradeRun::GenerateGauge() {
  out_.AddLine("Creating the new gauge...");
  PatchCommand command;
  command.program = Join(m_szRoot, "\\VantorUpgrade\\", kPatchProgramName);
  command.backupPath = backupPath_;
  command.packagePath = Join(m_szRoot, "\\", Current().packagePath);
  command.gaugePath = gaugePath_;
  // The exit status is not examined: VerifyGenerated checks what the program left.
  if (!runner_.RunPatcher(command).started) {
    Halt(kLaunchFailedText, "Failure");
    FatalError();
    return;
  }
  out_.AddLine("Done.");
}

void UpgradeRun::VerifyGenerated() {
  out_.AddLine("Checking the signature of the generated gauge...");
  out_.AddLine(gaugePath_);
  const int result = files_.CheckSignature(gaugePath_, Current().upgradedDigest);
  if (result == kSignatureMatch) {
    out_.AddLine("Successful.");
    return;
  }
  if (result == kSignatureDiffers) {
    Halt(kGenerationFailedText, "Failure");
    if (files_.Remove(gaugePath_)) {
      out_.AddLine("Faulty generated gauge deleted.");
    } else {
      out_.ReportError("The faulty generated gauge could not be deleted", "Error");
    }
  } else {
    Halt("The new gauge file could not be found.\nGeneration failed...", "File not found");
  }
  // Roll back to the backup, found earlier or made by MakeBackup. The rename never
  // replaces a file: a faulty gauge that could not be deleted stays, and so
  // does the backup.
  out_.AddLine("Restoring the backup gauge...");
  if (files_.RenameWithoutOverwrite(backupPath_, gaugePath_)) {
    out_.AddLine("Gauge restore completed.");
  } else {
    out_.ReportError("The backup gauge could not be restored", "Error");
  }
  FatalError();
}

void UpgradeRun::PanelUpdate() { out_.AddLine("No panel update needed."); }

void UpgradeRun::UpgradeAircraftCfg() {
  const UpgradeEntry& e = Current();
  if (e.inGaugesFolder) return;
  out_.AddLine("Updating aircraft.cfg...");
  const std::string folder = AircraftFolder();
  cfgBackupPath_ = folder + "\\aircraft.upg1";
  cfgPath_ = folder + "\\aircraft.cfg";
  out_.AddLine(cfgPath_);
  if (!files_.FileExists(cfgBackupPath_)) {
    out_.AddLine("Creating a backup copy of the aircraft.cfg file named aircraft.upg1...");
    if (!files_.CopyWithoutOverwrite(cfgPath_, cfgBackupPath_)) {
      Halt(kAircraftBackupCopyFailedText, "Failure");
      FatalError();
      return;  // aircraft.cfg stays as it was
    }
  }
  UpdateAircraftCfg(cfgPath_, out_, files_);
}

void UpgradeRun::CloseEntry() {
  if (alreadyUpgraded_) out_.AddLine("Upgrade v2 already installed.");
  if (gaugePresent_) {
    out_.AddLine(Join(Current().displayName, " successfully upgraded in v2."));
    out_.AddLine(kEntrySeparator);
  }
  if (Advance()) FinishRun();
}

void UpgradeRun::FatalError() {
  m_bAllSucceeded = false;
  out_.AddLine(Join("Fatal error for ", Current().gaugeName));
  out_.AddLine(kFailureSeparator);
  if (Advance()) FinishRun();
}

bool UpgradeRun::Advance() {
  ++m_nEntry;
  if (m_nEntry == m_nEntryCount) {
    hooks_.RunComplete();
    return true;  // the step keeps its value
  }
  m_nStep = UpgradeStep::LocateGauge;
  return false;
}

std::vector<std::string> NothingUpgradedLines(std::string_view simRoot) {
  // Short lines, as the list shows them; the folder on a line of its own, as
  // the other paths of the run.
  return {"Nothing was upgraded: no gauge of the Vantor aircraft was found in the folder", std::string(simRoot),
          "Is it the folder of FS2004 in which the Vantor aircraft are installed?",
          "Start the installer from <FS2004>\\Tessary\\Vantor, or with that folder on its command line."};
}

void UpgradeRun::FinishRun() {
  hooks_.InformationSound();
  out_.AddLine(" ");
  if (m_bAllSucceeded && NothingFound()) {
    // Nothing was changed: announcing success would hide a wrong folder.
    for (const std::string& line : NothingUpgradedLines(m_szRoot)) out_.AddLine(line);
  } else if (m_bAllSucceeded) {
    out_.AddLine("Installation of Upgrade v2 successfully completed !!");
  } else if (out_.LogProblem().empty()) {
    out_.AddLine(Join("Errors occured, please see the log file: VantorUpgrade\\", kLogFileName));
  } else {
    out_.AddLine("Errors occured, please see the lines above.");  // never a log that lacks them
  }
  if (const std::string problem = out_.LogProblem(); !problem.empty()) out_.AddLine(problem);
  out_.AddLine(kPressEndLine);
}

}  // namespace gaugepatcher
