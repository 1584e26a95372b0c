// The upgrade procedure: walks the catalogue one step per tick, backs each
// gauge up, has the patching program generate the Upgrade v2 gauge, verifies
// it, rolls back on failure and upgrades the aircraft.cfg of aircraft rows.
//
// A run that was killed part-way is mended by the next one: a gauge that an
// interrupted roll-back left only as its Upgrade v1 backup is restored (and
// then upgraded), and an Upgrade v2 gauge whose aircraft.cfg never received
// the upgrade keys gets the aircraft.cfg step completed. Both say so in a line.
//
// The object touches no window. The installer window owns it, calls Tick() on
// every timer tick once the user has pressed "START", and provides the output
// channels and the run hooks; tests drive it with any source of ticks.
#pragma once

#include "gaugepatcher/catalogue.h"
#include "gaugepatcher/channels.h"
#include "gaugepatcher/platform.h"
#include "gaugepatcher/signature.h"

#include <string>
#include <string_view>
#include <vector>

namespace gaugepatcher {

// The steps of one catalogue entry, in the order the ticks perform them.
enum class UpgradeStep {
  LocateGauge,
  DetectEarlierUpgrade,
  FindBackup,
  VerifyBase,
  MakeBackup,
  GenerateGauge,
  VerifyGenerated,
  PanelUpdate,
  UpgradeAircraftCfg,
  CloseEntry,
  EntryDone,  // the entry's last step has run; ticks do nothing until Advance
  Halted,     // set by every failure; ticks do nothing until Advance
};

inline constexpr std::string_view kPatchProgramName = "patch.bin";
// The run's last line, which tells the window's user how to close it.
inline constexpr std::string_view kPressEndLine = "Press 'End' to exit.";

// The texts of the boxes that end an entry as failed in a way the dry run
// (inspect.h) can foresee; both name an error by the same text.
std::string WrongBaseText(std::string_view gaugeName);
inline constexpr std::string_view kBackupCopyFailedText = "Error in copying the backup gauge file";
inline constexpr std::string_view kLaunchFailedText = "Error in launching the patching program...";
inline constexpr std::string_view kGenerationFailedText =
    "The new gauge generation was not successful.\nCheck failed...";
inline constexpr std::string_view kAircraftBackupCopyFailedText = "Error in copying the backup aircraft file";

// What the run control of the installer window provides.
class RunHooks {
 public:
  virtual ~RunHooks() = default;
  // The system's information sound.
  virtual void InformationSound() = 0;
  // The completion hook: the last entry has been processed; the ticks stop and
  // the button becomes "End".
  virtual void RunComplete() = 0;
};

// The closing lines of a run that found none of the catalogue's gauges below
// SIM_ROOT: nothing was upgraded, and why.
std::vector<std::string> NothingUpgradedLines(std::string_view simRoot);

class UpgradeRun {
 public:
  UpgradeRun(std::string simRoot, OutputChannels& out, RunHooks& hooks, FileOperations& files, ProcessRunner& runner);

  // Performs one step of the current entry.
  void Tick();
  // Ends the current entry as failed, and the run when it was the last entry.
  void FatalError();
  // Moves to the next entry; true when the run is complete.
  bool Advance();
  // Writes the closing lines of the run.
  void FinishRun();

  const std::string& Root() const { return m_szRoot; }
  int Entry() const { return m_nEntry; }
  UpgradeStep Step() const { return m_nStep; }
  int EntryCount() const { return m_nEntryCount; }
  bool AllSucceeded() const { return m_bAllSucceeded; }
  // True when no entry found its gauge: the run upgraded nothing, and its
  // closing lines say so instead of announcing success.
  bool NothingFound() const { return gaugesFound_ == 0; }
  bool Complete() const { return m_nEntry >= m_nEntryCount; }

 private:
  // One function per UpgradeStep of the same name.
  void LocateGauge();
  void DetectEarlierUpgrade();
  void FindBackup();
  void VerifyBase();
  void MakeBackup();
  void GenerateGauge();
  void VerifyGenerated();
  void PanelUpdate();
  void UpgradeAircraftCfg();
  void CloseEntry();
  bool RestoreGaugeFromBackup();
  bool AircraftCfgIncomplete();
  void Halt(std::string_view text, std::string_view caption);
  const UpgradeEntry& Current() const;
  std::string AircraftFolder() const;

  OutputChannels& out_;
  RunHooks& hooks_;
  FileOperations& files_;
  ProcessRunner& runner_;

  std::string m_szRoot;
  int m_nEntry = 0;
  UpgradeStep m_nStep = UpgradeStep::LocateGauge;
  int m_nEntryCount = kUpgradeEntryCount;
  bool m_bAllSucceeded = true;
  int gaugesFound_ = 0;  // entries whose gauge was there

  // Working values of the current entry, always set before they are read.
  bool gaugePresent_ = false;
  bool alreadyUpgraded_ = false;
  bool backupFound_ = false;
  std::string panelFolderPath_;
  std::string gaugePath_;
  std::string backupPath_;
  std::string cfgPath_;
  std::string cfgBackupPath_;
  std::string basePath_;  // backupPath_ when a backup was found, else gaugePath_
};

}  // namespace gaugepatcher
