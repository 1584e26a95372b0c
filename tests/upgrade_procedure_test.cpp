// The upgrade procedure driven tick by tick in a temporary simulator folder,
// with the real file system and the stand-in patching program. Faults that
// cannot be produced for real (tests run as root) are injected through the
// file operations.
#include "common/profile.h"
#include "fixtures/gauges/sim_folder.h"
#include "gaugepatcher/channels.h"
#include "gaugepatcher/upgrade.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

using namespace gaugepatcher;
using gptest::Row;
using gptest::SimFolder;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// A row of equals signs closes an entry that was upgraded, was already upgraded or was skipped,
// and a row of dashes closes one that ended in a fatal error, so the separator alone shows how an
// entry ended.
const std::string kEquals(32, '=');
const std::string kDashes(32, '-');

// The installer window as the procedure sees it: every line, box, sound and
// completion, in order. Boxes appear as "!BOX [caption] text".
class Recorder : public InstallerWindow, public RunHooks {
 public:
  void ShowLine(std::string_view text) override { events.emplace_back(text); }
  void ShowError(std::string_view text, std::string_view caption) override {
    // The box is recorded before the callback runs. Whatever a tick delivered inside the callback
    // might write would therefore land after the box in the list, where a comparison of sizes or
    // lines sees it.
    events.push_back("!BOX [" + std::string(caption) + "] " + std::string(text));
    if (whileBoxOpen) whileBoxOpen();
  }
  void InformationSound() override { events.push_back("!SOUND"); }
  void RunComplete() override { events.push_back("!COMPLETE"); }

  Lines events;
  // It is called from inside ShowError, so the tick that raised the box is still on the stack.
  // Calling Tick from here re-enters the procedure in the middle of a step. Left empty, a box
  // simply returns at once.
  std::function<void()> whileBoxOpen;  // e.g. timer ticks delivered by the box's message loop
};

// File operations that fail on chosen paths (by the end of the path).
class FaultyFiles : public FileOperations {
 public:
  // The injected fault is tested first, so a path in the set looks absent although the file is
  // really on the disk. All overrides here follow this pattern: a hit fails without touching the
  // disk, anything else goes to the real operation.
  bool FileExists(const std::string& path) override {
    return !Hit(unreadable, path) && FileOperations::FileExists(path);
  }
  // The same set that hides a file from FileExists also makes its digest unreadable, so one entry
  // gives a consistent picture of a locked file.
  int CheckSignature(const std::string& path, std::string_view expected) override {
    return Hit(unreadable, path) ? kSignatureUnreadable : FileOperations::CheckSignature(path, expected);
  }
  bool CopyWithoutOverwrite(const std::string& from, const std::string& to) override {
    return !Hit(failCopyTo, to) && FileOperations::CopyWithoutOverwrite(from, to);
  }
  bool RenameWithoutOverwrite(const std::string& from, const std::string& to) override {
    return !Hit(failRenameTo, to) && FileOperations::RenameWithoutOverwrite(from, to);
  }
  bool Remove(const std::string& path) override { return !Hit(failRemove, path) && FileOperations::Remove(path); }

  // The sets hold path endings, because the root is a temporary folder whose name the cases do not
  // spell out. They may be filled after the Installer is built, as long as that happens before the
  // tick that uses the path. Empty sets inject nothing.
  std::set<std::string> unreadable, failCopyTo, failRenameTo, failRemove;

 private:
  // An ending matches by comparing the tail of the path. "A318CFM_Tessary.gau" has 19 characters,
  // so in a path of 60 the comparison starts at position 41. The size test comes first because for
  // a path shorter than the ending the unsigned subtraction would wrap round to a huge position.
  static bool Hit(const std::set<std::string>& ends, const std::string& path) {
    for (const std::string& e : ends) {
      if (path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
  }
};

// One start of the installer: the procedure wired to a recorder in place of the window, to file
// operations that can fail on request, and to the real log and process runner. Members are built
// in the order of their declaration, whatever the initializer list says, so the objects handed to
// the procedure have to be declared above it.
class Installer {
 public:
  explicit Installer(const SimFolder& sim) : Installer(sim.Root()) {}
  explicit Installer(const std::string& root)
      : log_(root), channels_(recorder, log_), run(root, channels_, recorder, files, runner_) {}

  // Ticks until the run is complete; returns the number of ticks.
  int RunToEnd() {
    // The limit of 1000 is ten times what a full upgrade of ten rows takes. A procedure that gets
    // stuck thus ends the loop and fails the comparisons that follow, instead of hanging the test
    // program.
    int ticks = 0;
    while (!run.Complete() && ticks < 1000) {
      run.Tick();
      ++ticks;
    }
    // The log is closed here so that the tests can read the finished file and start a second
    // Installer on the same folder.
    log_.Close();
    return ticks;
  }

  Recorder recorder;
  FaultyFiles files;

 private:
  InstallLog log_;
  InstallerChannels channels_;
  ProcessRunner runner_;

 public:
  // It is declared after the private members on purpose: it is constructed last, when the log,
  // channels and runner exist, and destroyed first, while they still do. Moving it up to the other
  // public members would break that.
  UpgradeRun run;
};

// A skipped entry writes no starting line and no backup lines, only this notice and the separator.
// It names the gauge file, while the success lines use the display name.
Lines Skip(int row) { return {std::string(Row(row).gaugeName) + " gauge not installed, skipping", kEquals}; }

// The first two events are calls to the hooks and the window, not text, so ExpectedLog drops them.
// The single space is a real line and does reach the log. These closing lines hold only for runs
// that found at least one gauge.
Lines Closing(bool allSucceeded) {
  return {"!COMPLETE", "!SOUND", " ",
          allSucceeded ? "Installation of Upgrade v2 successfully completed !!"
                       : "Errors occured, please see the log file: VantorUpgrade\\Install_v2_Vol1.log",
          "Press 'End' to exit."};
}

// Joins blocks in the order given, so that a case can be written as a common beginning, its own
// lines and a common ending.
Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The lines of an aircraft row (or night panel row) that upgrades cleanly.
Lines UpgradedBlock(const SimFolder& sim, int row, bool backupThere, bool cfgBackupThere) {
  const std::string name(Row(row).displayName);
  Lines l = {"- Starting Update of the " + name + " gauge -", "Checking the existence of the gauge backup..."};
  if (backupThere) {
    l.push_back("Upgrade v1 gauge file " + sim.SimBackup(row) + " already backup");
  } else {
    l.push_back("Upgrade v1 backup gauge file not found");
  }
  // The file checked is the one the patching program will read. With a backup from an earlier run
  // that is the backup, since the gauge itself may by then hold anything.
  l.insert(l.end(), {"Checking the signature of the base gauge...",
                     backupThere ? sim.SimBackup(row) : sim.SimGauge(row), "Valid."});
  if (!backupThere) {
    l.insert(l.end(), {"Creating backup gauge...", "Copying " + sim.SimGauge(row) + " to " + sim.SimBackup(row)});
  }
  // Here the path is that of the gauge in both cases: the patch is read from the backup but
  // written over the gauge, and the digest is taken of the result.
  l.insert(l.end(), {"Creating the new gauge...", "Done.", "Checking the signature of the generated gauge...",
                     sim.SimGauge(row), "Successful.", "No panel update needed."});
  // Gauges in the common gauges folder belong to no single aircraft, so those rows have no
  // aircraft.cfg to update and go straight to the success line.
  if (!Row(row).inGaugesFolder) {
    l.insert(l.end(), {"Updating aircraft.cfg...", sim.SimCfg(row)});
    if (!cfgBackupThere) l.push_back("Creating a backup copy of the aircraft.cfg file named aircraft.upg1...");
    l.push_back("Aircraft updated (ADF2 added).");
  }
  l.insert(l.end(), {name + " successfully upgraded in v2.", kEquals});
  return l;
}

// What the log holds for EVENTS: every line, and each box as "ERROR: text".
std::string ExpectedLog(const Lines& events) {
  std::string log;
  for (const std::string& e : events) {
    if (e.rfind("!BOX [", 0) == 0) {
      // The text starts two characters after the first closing bracket, so "!BOX [Failure] Check
      // failed" becomes "ERROR: Check failed". The caption is shown in the box but not logged. A
      // line break inside the text is kept, which is why some errors fill two lines of the log.
      log += "ERROR: " + e.substr(e.find("] ") + 2) + "\n";
    } else if (e[0] != '!') {
      // Sound and completion events also start with an exclamation mark and are left out, because
      // they write nothing.
      log += e + "\n";
    }
  }
  return log;
}

// The whole file is spelled out with its CR LF line ends and compared byte by byte. That catches
// not only a missing key but also a lost line, a changed line end or a key written into the wrong
// section.
std::string UpgradedCfg(int row) {
  return "[fltsim.0]\r\ntitle=Tessary Zel " + std::string(Row(row).displayName) +
         "\r\n\r\n[Electrical]\r\nmax_battery_voltage = 24.0\r\nelectric_always_available=0\r\n\r\n"
         "[Radios]\r\nAudio.1=1\r\nCom.1=1, 1\r\nAdf.1=1\r\nAdf.2=1\r\n";
}

// A clean upgrade leaves four things behind: the new gauge, the old one as its backup, the
// aircraft.cfg with both keys, and its untouched original as aircraft.upg1. The backups matter as
// much as the results, because a later run takes them as its base.
void ExpectUpgradedOnDisk(const SimFolder& sim, int row) {
  SCOPED_TRACE("row " + std::to_string(row));
  EXPECT_EQ(gptest::ReadBytes(sim.Gauge(row)), gptest::V2(row));
  EXPECT_EQ(gptest::ReadBytes(sim.Backup(row)), gptest::V1(row));
  if (!Row(row).inGaugesFolder) {
    EXPECT_EQ(gptest::ReadBytes(sim.Cfg(row)), UpgradedCfg(row));
    EXPECT_EQ(gptest::ReadBytes(sim.CfgBackup(row)), gptest::OriginalCfg(row));
  }
}

// No stray temporary or partial file is left in any folder of the root.
void ExpectNoLeftovers(const SimFolder& sim) {
  // Temporary files are recognised by a name that starts with a dot. The walk covers the whole
  // root and not just the folder of the entry, so a file dropped in the wrong place is found as
  // well.
  for (const auto& p : fs::recursive_directory_iterator(sim.RootPath())) {
    const std::string name = p.path().filename().string();
    EXPECT_NE(name[0], '.') << "leftover " << p.path();
  }
}

class UpgradeProcedure : public ::testing::Test {
 protected:
  // The simulated gauges carry the right digests only in a build made with the fixture digests.
  // Skipping in SetUp keeps the test body from running at all. The path tests at the end do not
  // use this fixture, as they read no real gauge.
  void SetUp() override {
    if (!BuiltWithFixtureDigests()) GTEST_SKIP() << "built with a vendor's gauge digests";
  }
};

TEST_F(UpgradeProcedure, UpgradesEveryRowInTenTicksEach) {
  SimFolder sim;
  sim.PlaceAllV1();
  Installer inst(sim);
  // Ten rows of ten ticks make 100. Night panel rows take the same ten although they have no
  // aircraft.cfg, and the closing lines come within the last tick, not in an extra one.
  EXPECT_EQ(inst.RunToEnd(), 100);

  Lines expected;
  for (int row = 0; row < kUpgradeEntryCount; ++row) {
    // Rows 2 and 3 share a gauge name but not a folder: each makes its own backup.
    const Lines block = UpgradedBlock(sim, row, false, false);
    expected.insert(expected.end(), block.begin(), block.end());
  }
  const Lines closing = Closing(true);
  expected.insert(expected.end(), closing.begin(), closing.end());
  EXPECT_EQ(inst.recorder.events, expected);
  EXPECT_EQ(gptest::ReadBytes(sim.Log()), ExpectedLog(expected));
  EXPECT_TRUE(inst.run.AllSucceeded());
  // The entry index has moved one past the last row, 9, and stays there once the run is complete.
  EXPECT_EQ(inst.run.Entry(), 10);
  for (int row = 0; row < kUpgradeEntryCount; ++row) ExpectUpgradedOnDisk(sim, row);
  ExpectNoLeftovers(sim);

  // Ticks after completion do nothing.
  const Lines before = inst.recorder.events;
  inst.run.Tick();
  EXPECT_EQ(inst.recorder.events, before);
}

TEST_F(UpgradeProcedure, SecondRunAfterSuccessTouchesNothing) {
  SimFolder sim;
  sim.PlaceAllV1();
  Installer(sim).RunToEnd();
  // Taken between the two runs, so the comparison further down covers the gauges and also the
  // backups and configuration files that the first run left.
  const auto before = sim.Snapshot();

  Installer second(sim);
  EXPECT_EQ(second.RunToEnd(), 30);  // three ticks per entry
  Lines expected;
  for (int row = 0; row < kUpgradeEntryCount; ++row) {
    // An entry whose gauge already carries the new digest ends with the usual success line but
    // without the starting line or any backup check, so it counts as succeeded in the closing
    // lines.
    expected.insert(expected.end(), {"Upgrade v2 already installed.",
                                     std::string(Row(row).displayName) + " successfully upgraded in v2.", kEquals});
  }
  const Lines closing = Closing(true);
  expected.insert(expected.end(), closing.begin(), closing.end());
  EXPECT_EQ(second.recorder.events, expected);
  EXPECT_EQ(sim.Snapshot(), before);
  // The second start replaced the first start's log.
  EXPECT_EQ(gptest::ReadBytes(sim.Log()), ExpectedLog(expected));
}

// A folder without any of the gauges (the wrong folder, say) upgrades nothing:
// the run says so and why, and never announces success.
TEST_F(UpgradeProcedure, RunWithoutAnyGaugeSkipsEveryRowAndSaysNothingWasUpgraded) {
  SimFolder sim;
  const auto before = sim.Snapshot();
  Installer inst(sim);
  // Two ticks for each of the ten absent rows: one finds the gauge missing, the next closes the
  // entry.
  EXPECT_EQ(inst.RunToEnd(), 20);
  Lines expected;
  for (int row = 0; row < kUpgradeEntryCount; ++row) {
    const Lines s = Skip(row);
    expected.insert(expected.end(), s.begin(), s.end());
  }
  expected.insert(expected.end(), {"!COMPLETE", "!SOUND", " "});
  // These lines come from the same function the procedure can use, so comparing with them would
  // accept any wording. The checks below pin down their number and the first two texts separately.
  const Lines nothing = NothingUpgradedLines(sim.Root());
  expected.insert(expected.end(), nothing.begin(), nothing.end());
  expected.push_back("Press 'End' to exit.");
  EXPECT_EQ(inst.recorder.events, expected);
  ASSERT_FALSE(nothing.empty());
  // The size is asserted, not just expected, so that a shorter list ends the test before the
  // elements are read.
  ASSERT_EQ(nothing.size(), 4u);
  EXPECT_EQ(nothing[0], "Nothing was upgraded: no gauge of the Vantor aircraft was found in the folder");
  EXPECT_EQ(nothing[1], sim.Root());
  // Stated apart from the full comparison because it is the rule that matters most here: a run
  // that upgraded nothing must not look like a success to the user.
  EXPECT_EQ(std::count_if(inst.recorder.events.begin(), inst.recorder.events.end(),
                          [](const std::string& l) { return l.find("successfully completed") != std::string::npos; }),
            0);
  EXPECT_TRUE(inst.run.AllSucceeded());  // no entry failed...
  EXPECT_TRUE(inst.run.NothingFound());  // ...and none was there to upgrade
  EXPECT_EQ(sim.Snapshot(), before);
}

// One gauge present is enough for the usual closing lines.
TEST_F(UpgradeProcedure, OneGaugeFoundIsNotNothingFound) {
  SimFolder sim;
  gptest::WriteBytes(sim.Gauge(0), gptest::V2(0));  // already upgraded: found, nothing to do
  Installer inst(sim);
  inst.RunToEnd();
  EXPECT_FALSE(inst.run.NothingFound());
  EXPECT_NE(std::find(inst.recorder.events.begin(), inst.recorder.events.end(),
                      "Installation of Upgrade v2 successfully completed !!"),
            inst.recorder.events.end());
}

// One entry's outcome, with the other nine rows absent.
struct EntryCase {
  const char* name;
  int row;
  // It receives the file operations of the Installer under test, so a case can prepare the disk
  // and inject faults in one place.
  std::function<void(SimFolder&, FaultyFiles&)> setup;
  // The entry's events up to and including its closing separator.
  std::function<Lines(const SimFolder&)> events;
  std::function<void(const SimFolder&)> onDisk;
};

// The line carries the gauge name, not the display name. Rows that share a gauge name, such as 2
// and 3, therefore give identical fatal lines.
Lines FatalBlock(int row) { return {"Fatal error for " + std::string(Row(row).gaugeName), kDashes}; }

// The five lines common to the entries that get as far as the check of the base gauge. The verdict
// is left off, so that each case can add "Valid." or its own box.
Lines StartLines(const SimFolder& sim, int row, bool backupThere) {
  Lines l = {"- Starting Update of the " + std::string(Row(row).displayName) + " gauge -",
             "Checking the existence of the gauge backup...",
             backupThere ? "Upgrade v1 gauge file " + sim.SimBackup(row) + " already backup"
                         : "Upgrade v1 backup gauge file not found",
             "Checking the signature of the base gauge...", backupThere ? sim.SimBackup(row) : sim.SimGauge(row)};
  return l;
}

// Everything written up to the digest check of the new gauge, for an entry that had no backup at
// the start. "Done." only means that the program ran and ended; whether the gauge is right is
// decided by the check that follows.
Lines UpToGeneration(const SimFolder& sim, int row) {
  return Concat(
      {StartLines(sim, row, false),
       {"Valid.", "Creating backup gauge...", "Copying " + sim.SimGauge(row) + " to " + sim.SimBackup(row),
        "Creating the new gauge...", "Done.", "Checking the signature of the generated gauge...", sim.SimGauge(row)}});
}

// The roll-back after a generated gauge that does not carry the Upgrade v2 digest.
Lines WrongGaugeRolledBack(const SimFolder& sim, int row) {
  return Concat({UpToGeneration(sim, row),
                 {"!BOX [Failure] The new gauge generation was not successful.\nCheck failed...",
                  "Faulty generated gauge deleted.", "Restoring the backup gauge...", "Gauge restore completed."},
                 FatalBlock(row)});
}

// After a roll-back the folder looks as it did before the run. The backup is gone because it was
// renamed back to the gauge and not copied. No aircraft.upg1 may exist either, since the
// aircraft.cfg is reached only after the gauge has passed its check.
void ExpectRolledBack(const SimFolder& sim, int row) {
  EXPECT_EQ(gptest::ReadBytes(sim.Gauge(row)), gptest::V1(row));
  EXPECT_FALSE(fs::exists(sim.Backup(row)));
  if (!Row(row).inGaugesFolder) {
    EXPECT_EQ(gptest::ReadBytes(sim.Cfg(row)), gptest::OriginalCfg(row));
    EXPECT_FALSE(fs::exists(sim.CfgBackup(row)));
  }
}

// The expected gauge content is a parameter because an entry can be left alone for different
// reasons: a gauge that could not be read, one already upgraded, or an unknown one.
void ExpectUntouched(const SimFolder& sim, int row, const std::string& gauge) {
  EXPECT_EQ(gptest::ReadBytes(sim.Gauge(row)), gauge);
  EXPECT_FALSE(fs::exists(sim.Backup(row)));
  if (!Row(row).inGaugesFolder) {
    EXPECT_EQ(gptest::ReadBytes(sim.Cfg(row)), gptest::OriginalCfg(row));
    EXPECT_FALSE(fs::exists(sim.CfgBackup(row)));
  }
}

// Matches neither the old digest nor the new one, so it counts neither as a valid base nor as
// already upgraded.
const std::string kUnknownGauge = "MZ someone else's gauge\n";

// Each case runs in a folder of its own with only its row prepared. They follow the order of the
// steps, so the later a failure comes, the more lines precede it and the more there is to undo.
std::vector<EntryCase> EntryCases() {
  std::vector<EntryCase> cases;
  // --- Succeeding variants -------------------------------------------------
  cases.push_back({"upgraded_night_panel_skips_aircraft_cfg", 8, [](SimFolder& s, FaultyFiles&) { s.PlaceV1(8); },
                   [](const SimFolder& s) { return UpgradedBlock(s, 8, false, false); },
                   [](const SimFolder& s) { ExpectUpgradedOnDisk(s, 8); }});
  cases.push_back({"error_status_with_right_gauge_is_success", 0,
                   [](SimFolder& s, FaultyFiles&) {
                     s.PlaceV1(0);
                     s.SetBehaviour(0, "fail-status");
                   },
                   [](const SimFolder& s) { return UpgradedBlock(s, 0, false, false); },
                   [](const SimFolder& s) { ExpectUpgradedOnDisk(s, 0); }});
  cases.push_back({"backup_of_earlier_run_is_the_base_whatever_the_gauge_holds", 0,
                   [](SimFolder& s, FaultyFiles&) {
                     // The gauge content is irrelevant once a valid backup exists: the base is
                     // read from the backup and the gauge is replaced. The final state is the same
                     // as after a clean first run.
                     gptest::WriteBytes(s.Gauge(0), kUnknownGauge);
                     gptest::WriteBytes(s.Backup(0), gptest::V1(0));
                   },
                   [](const SimFolder& s) { return UpgradedBlock(s, 0, true, false); },
                   [](const SimFolder& s) { ExpectUpgradedOnDisk(s, 0); }});
  cases.push_back({"existing_aircraft_upg1_is_kept_and_keys_written", 0,
                   [](SimFolder& s, FaultyFiles&) {
                     s.PlaceV1(0);
                     // Deliberately not the text of the current aircraft.cfg, so that an
                     // overwritten backup would show. The first backup is the only copy of the
                     // state before any upgrade.
                     gptest::WriteBytes(s.CfgBackup(0), "the very first aircraft.cfg\n");
                     // Both keys are already there with the opposite values. They must be changed
                     // where they stand, without a second copy of the key and without reordering
                     // the sections.
                     gptest::WriteBytes(s.Cfg(0),
                                        "[Radios]\r\nAdf.2=0\r\n[Electrical]\r\nelectric_always_available=1\r\n");
                   },
                   [](const SimFolder& s) { return UpgradedBlock(s, 0, false, true); },
                   [](const SimFolder& s) {
                     EXPECT_EQ(gptest::ReadBytes(s.CfgBackup(0)), "the very first aircraft.cfg\n");
                     EXPECT_EQ(gptest::ReadBytes(s.Cfg(0)),
                               "[Radios]\r\nAdf.2=1\r\n[Electrical]\r\nelectric_always_available=0\r\n");
                   }});
  cases.push_back({"missing_aircraft_cfg_with_upg1_gets_a_new_one_with_the_keys", 0,
                   [](SimFolder& s, FaultyFiles&) {
                     s.PlaceV1(0);
                     // With aircraft.upg1 present no copy is attempted, so the missing
                     // aircraft.cfg is not noticed and writing the keys creates it. Compare the
                     // case without aircraft.upg1, where the copy fails and no file is created.
                     fs::rename(s.Cfg(0), s.CfgBackup(0));
                   },
                   [](const SimFolder& s) { return UpgradedBlock(s, 0, false, true); },
                   [](const SimFolder& s) {
                     EXPECT_EQ(gptest::ReadBytes(s.CfgBackup(0)), gptest::OriginalCfg(0));
                     const std::string cfg = s.SimCfg(0);
                     // Only the two keys are read back, through the profile functions. An empty
                     // default makes a missing key differ from "0" and "1".
                     EXPECT_EQ(common::GetProfileString(cfg, "Electrical", "electric_always_available", "", 99), "0");
                     EXPECT_EQ(common::GetProfileString(cfg, "Radios", "Adf.2", "", 99), "1");
                   }});
  // --- Skipped and already upgraded -----------------------------------------
  cases.push_back({"unreadable_gauge_counts_as_absent", 0,
                   [](SimFolder& s, FaultyFiles& f) {
                     s.PlaceV1(0);
                     f.unreadable.insert("A318CFM_Tessary.gau");
                   },
                   [](const SimFolder&) { return Skip(0); },
                   [](const SimFolder& s) { ExpectUntouched(s, 0, gptest::V1(0)); }});
  // There is no backup here, yet nothing is reported: the check for the new digest comes before
  // the search for a backup and the check of the base.
  cases.push_back(
      {"already_upgraded_gauge_is_not_touched", 9,
       [](SimFolder& s, FaultyFiles&) { gptest::WriteBytes(s.Gauge(9), gptest::V2(9)); },
       [](const SimFolder&) {
         return Lines{"Upgrade v2 already installed.", "A320 Night Panel successfully upgraded in v2.", kEquals};
       },
       [](const SimFolder& s) { ExpectUntouched(s, 9, gptest::V2(9)); }});
  // --- VerifyBase and MakeBackup failures: nothing changes -------------------
  cases.push_back({"base_gauge_not_upgrade_v1", 0,
                   [](SimFolder& s, FaultyFiles&) { gptest::WriteBytes(s.Gauge(0), kUnknownGauge); },
                   [](const SimFolder& s) {
                     return Concat({StartLines(s, 0, false),
                                    {"!BOX [Failure] The A318CFM_Tessary gauge is not the right one.\n"
                                     "Please install Upgrade v1 first."},
                                    FatalBlock(0)});
                   },
                   [](const SimFolder& s) { ExpectUntouched(s, 0, kUnknownGauge); }});
  // A backup with the wrong content stops the entry even though the gauge beside it would be a
  // valid base. The procedure does not fall back on the gauge and leaves both files as they are.
  cases.push_back({"backup_of_earlier_run_not_upgrade_v1", 0,
                   [](SimFolder& s, FaultyFiles&) {
                     s.PlaceV1(0);
                     gptest::WriteBytes(s.Backup(0), kUnknownGauge);
                   },
                   [](const SimFolder& s) {
                     return Concat({StartLines(s, 0, true),
                                    {"!BOX [Failure] The A318CFM_Tessary gauge is not the right one.\n"
                                     "Please install Upgrade v1 first."},
                                    FatalBlock(0)});
                   },
                   [](const SimFolder& s) {
                     EXPECT_EQ(gptest::ReadBytes(s.Gauge(0)), gptest::V1(0));
                     EXPECT_EQ(gptest::ReadBytes(s.Backup(0)), kUnknownGauge);
                     EXPECT_EQ(gptest::ReadBytes(s.Cfg(0)), gptest::OriginalCfg(0));
                   }});
  // The copy fails before the patching program is started, so the gauge has not been written and
  // there is nothing to roll back.
  cases.push_back({"backup_copy_fails", 8,
                   [](SimFolder& s, FaultyFiles& f) {
                     s.PlaceV1(8);
                     f.failCopyTo.insert("A318_Night.upg1");
                   },
                   [](const SimFolder& s) {
                     return Concat(
                         {StartLines(s, 8, false),
                          {"Valid.", "Creating backup gauge...", "Copying " + s.SimGauge(8) + " to " + s.SimBackup(8),
                           "!BOX [Failure] Error in copying the backup gauge file"},
                          FatalBlock(8)});
                   },
                   [](const SimFolder& s) { ExpectUntouched(s, 8, gptest::V1(8)); }});
  // The backup looks absent to the existence test, so the entry takes the path of a first run. No
  // copy fault is injected: the real copy refuses because the file is there, which shows that the
  // refusal to overwrite holds even when the earlier test was mistaken.
  cases.push_back({"unreadable_backup_in_the_way_of_the_copy", 0,
                   [](SimFolder& s, FaultyFiles& f) {
                     s.PlaceV1(0);
                     gptest::WriteBytes(s.Backup(0), "locked");
                     f.unreadable.insert("A318CFM_Tessary.upg1");
                   },
                   [](const SimFolder& s) {
                     return Concat(
                         {StartLines(s, 0, false),
                          {"Valid.", "Creating backup gauge...", "Copying " + s.SimGauge(0) + " to " + s.SimBackup(0),
                           "!BOX [Failure] Error in copying the backup gauge file"},
                          FatalBlock(0)});
                   },
                   [](const SimFolder& s) {
                     EXPECT_EQ(gptest::ReadBytes(s.Gauge(0)), gptest::V1(0));
                     EXPECT_EQ(gptest::ReadBytes(s.Backup(0)), "locked");  // never overwritten
                   }});
  // --- GenerateGauge: the patching program cannot be started ----------------
  for (const char* how : {"missing", "not_executable"}) {
    // Worked out once and captured by value below, since the lambdas run long after the loop has
    // moved on.
    const bool missing = std::string(how) == "missing";
    cases.push_back({missing ? "patching_program_missing" : "patching_program_not_executable", 0,
                     [missing](SimFolder& s, FaultyFiles&) {
                       s.PlaceV1(0);
                       if (missing) {
                         fs::remove(s.PatchProgram());
                       } else {
                         // Read and write permission without any execute bit. This stops the start
                         // even for root, who can bypass read and write permissions but cannot
                         // execute a file with no execute bit set.
                         fs::permissions(s.PatchProgram(), fs::perms::owner_read | fs::perms::owner_write);
                       }
                     },
                     [](const SimFolder& s) {
                       return Concat(
                           {StartLines(s, 0, false),
                            {"Valid.", "Creating backup gauge...", "Copying " + s.SimGauge(0) + " to " + s.SimBackup(0),
                             "Creating the new gauge...", "!BOX [Failure] Error in launching the patching program..."},
                            FatalBlock(0)});
                     },
                     [](const SimFolder& s) {
                       // No roll-back takes place, because a program that did not start has not
                       // touched the gauge.
                       EXPECT_EQ(gptest::ReadBytes(s.Gauge(0)), gptest::V1(0));
                       EXPECT_EQ(gptest::ReadBytes(s.Backup(0)), gptest::V1(0));  // remains for the next run
                       EXPECT_EQ(gptest::ReadBytes(s.Cfg(0)), gptest::OriginalCfg(0));
                       EXPECT_FALSE(fs::exists(s.CfgBackup(0)));
                     }});
  }
  // --- VerifyGenerated: the generated gauge is wrong or missing --------------
  for (const char* behaviour : {"wrong", "untouched", "empty", "crash"}) {
    cases.push_back({(std::string("generated_gauge_") + behaviour).c_str(), 0,
                     [behaviour](SimFolder& s, FaultyFiles&) {
                       s.PlaceV1(0);
                       s.SetBehaviour(0, behaviour);
                     },
                     [](const SimFolder& s) { return WrongGaugeRolledBack(s, 0); },
                     [](const SimFolder& s) { ExpectRolledBack(s, 0); }});
  }
  cases.push_back({"package_missing", 9,
                   [](SimFolder& s, FaultyFiles&) {
                     s.PlaceV1(9);
                     // The procedure has no message of its own for a missing package. The program
                     // is started all the same, and the failure shows only in the digest of the
                     // gauge.
                     fs::remove(s.Package(9));
                   },
                   [](const SimFolder& s) { return WrongGaugeRolledBack(s, 9); },
                   [](const SimFolder& s) { ExpectRolledBack(s, 9); }});
  // With no file to delete, the roll-back goes straight to restoring the backup. The message and
  // its caption also differ from those of a faulty gauge.
  cases.push_back({"generated_gauge_absent", 0,
                   [](SimFolder& s, FaultyFiles&) {
                     s.PlaceV1(0);
                     s.SetBehaviour(0, "absent");
                   },
                   [](const SimFolder& s) {
                     return Concat(
                         {UpToGeneration(s, 0),
                          {"!BOX [File not found] The new gauge file could not be found.\nGeneration failed...",
                           "Restoring the backup gauge...", "Gauge restore completed."},
                          FatalBlock(0)});
                   },
                   [](const SimFolder& s) { ExpectRolledBack(s, 0); }});
  cases.push_back({"faulty_gauge_cannot_be_deleted", 0,
                   [](SimFolder& s, FaultyFiles& f) {
                     s.PlaceV1(0);
                     s.SetBehaviour(0, "wrong");
                     // One injected fault leads to two error boxes after the failed check. The
                     // deletion fails, and then the rename, which is real here, finds the gauge
                     // still in the way.
                     f.failRemove.insert("A318CFM_Tessary.gau");
                   },
                   [](const SimFolder& s) {
                     return Concat(
                         {UpToGeneration(s, 0),
                          {"!BOX [Failure] The new gauge generation was not successful.\nCheck failed...",
                           "!BOX [Error] The faulty generated gauge could not be deleted",
                           "Restoring the backup gauge...", "!BOX [Error] The backup gauge could not be restored"},
                          FatalBlock(0)});
                   },
                   [](const SimFolder& s) {
                     // The rename does not replace the faulty gauge; the backup stays.
                     EXPECT_NE(gptest::ReadBytes(s.Gauge(0)), gptest::V1(0));
                     EXPECT_EQ(gptest::ReadBytes(s.Backup(0)), gptest::V1(0));
                     EXPECT_EQ(gptest::ReadBytes(s.Cfg(0)), gptest::OriginalCfg(0));
                   }});
  cases.push_back({"roll_back_rename_fails", 0,
                   [](SimFolder& s, FaultyFiles& f) {
                     s.PlaceV1(0);
                     s.SetBehaviour(0, "wrong");
                     // The deletion works and the rename back fails, so for this row no gauge is
                     // left and the backup is the only copy. A further clean-up of the backup at
                     // this point would lose it.
                     f.failRenameTo.insert("A318CFM_Tessary.gau");
                   },
                   [](const SimFolder& s) {
                     return Concat({UpToGeneration(s, 0),
                                    {"!BOX [Failure] The new gauge generation was not successful.\nCheck failed...",
                                     "Faulty generated gauge deleted.", "Restoring the backup gauge...",
                                     "!BOX [Error] The backup gauge could not be restored"},
                                    FatalBlock(0)});
                   },
                   [](const SimFolder& s) {
                     EXPECT_FALSE(fs::exists(s.Gauge(0)));
                     EXPECT_EQ(gptest::ReadBytes(s.Backup(0)), gptest::V1(0));  // the user's gauge survives here
                   }});
  // --- UpgradeAircraftCfg: aircraft.upg1 cannot be made ---------------------
  auto cfgCopyFailure = [](const SimFolder& s) {
    Lines l = UpgradedBlock(s, 0, false, false);
    l.resize(l.size() - 3);  // up to "Creating a backup copy of the aircraft.cfg file..."
    return Concat({l, {"!BOX [Failure] Error in copying the backup aircraft file"}, FatalBlock(0)});
  };
  cases.push_back({"aircraft_upg1_copy_fails", 0,
                   [](SimFolder& s, FaultyFiles& f) {
                     s.PlaceV1(0);
                     f.failCopyTo.insert("aircraft.upg1");
                   },
                   cfgCopyFailure,
                   [](const SimFolder& s) {
                     // A failure at the aircraft.cfg does not undo the gauge: the new one has
                     // passed its check and stays, together with its backup. Only the entry as a
                     // whole counts as failed.
                     EXPECT_EQ(gptest::ReadBytes(s.Gauge(0)), gptest::V2(0));
                     EXPECT_EQ(gptest::ReadBytes(s.Backup(0)), gptest::V1(0));
                     EXPECT_EQ(gptest::ReadBytes(s.Cfg(0)), gptest::OriginalCfg(0));
                     EXPECT_FALSE(fs::exists(s.CfgBackup(0)));
                   }});
  cases.push_back({"aircraft_cfg_missing_and_no_upg1", 0,
                   [](SimFolder& s, FaultyFiles&) {
                     s.PlaceV1(0);
                     fs::remove(s.Cfg(0));
                   },
                   cfgCopyFailure,
                   [](const SimFolder& s) {
                     EXPECT_EQ(gptest::ReadBytes(s.Gauge(0)), gptest::V2(0));
                     EXPECT_FALSE(fs::exists(s.Cfg(0)));  // not created from nothing
                     EXPECT_FALSE(fs::exists(s.CfgBackup(0)));
                   }});
  return cases;
}

TEST_F(UpgradeProcedure, EachEntryOutcomeLineForLineAndOnDisk) {
  for (const EntryCase& c : EntryCases()) {
    SCOPED_TRACE(c.name);
    SimFolder sim;
    // Built before the setup because the setup needs its file operations. That is possible since
    // the procedure does not look for gauges until the first tick.
    Installer inst(sim);
    c.setup(sim, inst.files);
    // Taken after the setup, so that the prepared files do not count as changes made by the run.
    auto before = sim.Snapshot();
    inst.RunToEnd();

    const Lines entry = c.events(sim);
    // Whether the entry should fail is read from the expected lines and not from the recorded
    // ones, so a wrong outcome cannot adjust its own expectation.
    const bool failed = std::find_if(entry.begin(), entry.end(), [](const std::string& e) {
                          return e.rfind("Fatal error for ", 0) == 0;
                        }) != entry.end();
    Lines expected;
    for (int row = 0; row < kUpgradeEntryCount; ++row) {
      const Lines part = row == c.row ? entry : Skip(row);
      expected.insert(expected.end(), part.begin(), part.end());
    }
    // An entry whose gauge is absent leaves a run that found nothing at all.
    Lines closing = Closing(!failed);
    if (entry == Skip(c.row)) {
      closing = {"!COMPLETE", "!SOUND", " "};
      for (const std::string& line : NothingUpgradedLines(sim.Root())) closing.push_back(line);
      closing.push_back("Press 'End' to exit.");
    }
    expected.insert(expected.end(), closing.begin(), closing.end());
    EXPECT_EQ(inst.recorder.events, expected);
    EXPECT_EQ(gptest::ReadBytes(sim.Log()), ExpectedLog(expected));
    EXPECT_EQ(inst.run.AllSucceeded(), !failed);
    c.onDisk(sim);
    ExpectNoLeftovers(sim);

    // Nothing of another row changed.
    const std::string panel = sim.PanelFolder(c.row).lexically_relative(sim.RootPath()).generic_string() + "/" +
                              std::string(Row(c.row).gaugeName) + ".";
    // For an aircraft row the whole aircraft folder belongs to the entry, since both the gauge and
    // the aircraft.cfg lie in it.
    const std::string aircraft = sim.Folder(c.row).lexically_relative(sim.RootPath()).generic_string() + "/";
    // Decides which files the entry may change. The gauge prefix ends in a dot, so "A318_Night."
    // covers the .gau and .upg1 files but not a gauge whose name merely begins the same way. Night
    // panel rows get no folder of their own, as they share it with other gauges.
    auto own = [&](const auto& file) {
      return file.first.rfind(panel, 0) == 0 || file.first.rfind("VantorUpgrade/", 0) == 0 ||
             (!Row(c.row).inGaugesFolder && file.first.rfind(aircraft, 0) == 0);
    };
    auto after = sim.Snapshot();
    // The entry's own files are taken out of both snapshots, because onDisk has already judged
    // them. What remains has to be identical.
    std::erase_if(after, own);
    std::erase_if(before, own);
    EXPECT_EQ(after, before);
  }
}

TEST_F(UpgradeProcedure, BaseGaugeThatCannotBeReadWhenDigested) {
  // Present for the file test, then unreadable for the digest (e.g. locked in between).
  class LockedOnRead : public FaultyFiles {
   public:
    // FileExists is not overridden, so the gauge is found and the entry starts. The failed read in
    // the check for the new digest is not reported; the box comes from the later check of the base
    // gauge. The objects are wired by hand below because Installer has its own type of file
    // operations.
    int CheckSignature(const std::string& path, std::string_view expected) override {
      return path.ends_with("A318CFM_Tessary.gau") ? kSignatureUnreadable : FaultyFiles::CheckSignature(path, expected);
    }
  };
  SimFolder sim;
  sim.PlaceV1(0);
  Recorder rec;
  InstallLog log(sim.Root());
  InstallerChannels channels(rec, log);
  LockedOnRead files;
  ProcessRunner runner;
  UpgradeRun run(sim.Root(), channels, rec, files, runner);
  while (!run.Complete()) run.Tick();
  // Five starting lines, one box and two fatal lines make eight. The rest belongs to the nine
  // absent rows and the closing.
  const Lines head(rec.events.begin(), rec.events.begin() + 8);
  EXPECT_EQ(head, Concat({StartLines(sim, 0, false),
                          {"!BOX [Failure] The A318CFM_Tessary gauge was not found..."},
                          FatalBlock(0)}));
  EXPECT_FALSE(run.AllSucceeded());
  ExpectUntouched(sim, 0, gptest::V1(0));
}

TEST_F(UpgradeProcedure, RowsTwoAndThreeSucceedOrFailIndependently) {
  // Both orders are tried, so that neither a failure before a success nor one after it can spread
  // to the other row.
  for (int failing : {2, 3}) {
    SCOPED_TRACE("failing row " + std::to_string(failing));
    const int good = failing == 2 ? 3 : 2;
    SimFolder sim;
    sim.PlaceV1(good);
    gptest::WriteBytes(sim.Gauge(failing), kUnknownGauge);
    Installer inst(sim);
    inst.RunToEnd();
    ExpectUpgradedOnDisk(sim, good);
    ExpectUntouched(sim, failing, kUnknownGauge);
    const Lines& ev = inst.recorder.events;
    EXPECT_NE(std::find(ev.begin(), ev.end(), std::string(Row(good).displayName) + " successfully upgraded in v2."),
              ev.end());
    // The two rows share this line, so a count of one shows that exactly one of them failed.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "Fatal error for A319IAE_Tessary"), 1);
    EXPECT_FALSE(inst.run.AllSucceeded());
  }
}

TEST_F(UpgradeProcedure, LastRowFailingIsFollowedByTheClosingLines) {
  SimFolder sim;
  sim.PlaceAllV1();
  sim.SetBehaviour(9, "wrong");
  Installer inst(sim);
  // A fatal error closes the entry within the tick in which it happens, without a separate closing
  // tick. For the last row that is the seventh tick, the check of the generated gauge, hence 90
  // plus 7.
  EXPECT_EQ(inst.RunToEnd(), 97);  // nine rows of ten ticks, then seven for the last
  // Two fatal lines and five closing lines. Counting from the end leaves out the blocks of the
  // rows before.
  const Lines tail(inst.recorder.events.end() - 7, inst.recorder.events.end());
  EXPECT_EQ(tail, Concat({FatalBlock(9), Closing(false)}));
  for (int row = 0; row < 9; ++row) ExpectUpgradedOnDisk(sim, row);
  ExpectRolledBack(sim, 9);
}

TEST_F(UpgradeProcedure, FailedLaunchLeavesABackupThatTheNextRunUses) {
  SimFolder sim;
  sim.PlaceV1(4);
  fs::rename(sim.PatchProgram(), sim.RootPath() / "patch.saved");
  Installer(sim).RunToEnd();
  // The second half makes sense only if the first run left this backup, so the test stops here if
  // it did not.
  ASSERT_EQ(gptest::ReadBytes(sim.Backup(4)), gptest::V1(4));

  fs::rename(sim.RootPath() / "patch.saved", sim.PatchProgram());
  Installer second(sim);
  second.RunToEnd();
  // The gauge backup exists but aircraft.upg1 does not, because the first run ended before it
  // reached the aircraft.cfg.
  const Lines block = UpgradedBlock(sim, 4, true, false);
  const Lines& ev = second.recorder.events;
  // The block is searched as one unbroken sequence, so the absent rows around it may write what
  // they like but no line may slip in between.
  EXPECT_NE(std::search(ev.begin(), ev.end(), block.begin(), block.end()), ev.end());
  ExpectUpgradedOnDisk(sim, 4);
}

TEST_F(UpgradeProcedure, SecondRunAfterAircraftUpgradeKeepsTheFirstAircraftBackup) {
  SimFolder sim;
  sim.PlaceV1(6);
  Installer(sim).RunToEnd();
  // The gauge is put back to Upgrade v1 (say, the add-on reinstalled), the
  // backups of the first run remain: the run upgrades from the backup and
  // writes the keys again without a new aircraft.upg1.
  sim.PlaceV1(6);
  Installer second(sim);
  second.RunToEnd();
  // With both backups present neither copy is announced. A second copy of the aircraft.cfg would
  // put an already edited file where the original belongs.
  const Lines block = UpgradedBlock(sim, 6, true, true);
  const Lines& ev = second.recorder.events;
  EXPECT_NE(std::search(ev.begin(), ev.end(), block.begin(), block.end()), ev.end());
  ExpectUpgradedOnDisk(sim, 6);
}

TEST_F(UpgradeProcedure, TicksWhileAnErrorBoxIsOpenDoNothing) {
  SimFolder sim;
  sim.PlaceV1(0);
  sim.PlaceV1(1);
  sim.SetBehaviour(0, "wrong");
  Installer inst(sim);
  std::vector<UpgradeStep> stepsSeen;
  inst.recorder.whileBoxOpen = [&] {
    // The box itself is already in the list at this point, so any difference after the five ticks
    // would come from those ticks.
    const std::size_t before = inst.recorder.events.size();
    for (int i = 0; i < 5; ++i) inst.run.Tick();
    EXPECT_EQ(inst.recorder.events.size(), before);
    EXPECT_EQ(inst.run.Entry(), 0);
    stepsSeen.push_back(inst.run.Step());
  };
  inst.RunToEnd();
  // The step is set to halted before the box opens; without that, the ticks of the box's message
  // loop would carry on with an entry whose failure is still being handled. One element in the
  // list also proves that there was exactly one box.
  EXPECT_EQ(stepsSeen, std::vector<UpgradeStep>{UpgradeStep::Halted});
  ExpectRolledBack(sim, 0);
  ExpectUpgradedOnDisk(sim, 1);  // the next entry ran normally after the box
}

TEST_F(UpgradeProcedure, StepsAdvanceAsTheTicksCome) {
  SimFolder sim;
  sim.PlaceV1(0);
  Installer inst(sim);
  EXPECT_EQ(inst.run.Step(), UpgradeStep::LocateGauge);  // the window's "START" state
  // Relies on the steps being numbered in the order in which they run, from 0 for LocateGauge to 9
  // for CloseEntry. Each tick moves exactly one step and the entry stays the same until the tenth.
  for (int step = 1; step <= 9; ++step) {
    inst.run.Tick();
    EXPECT_EQ(inst.run.Step(), static_cast<UpgradeStep>(step));
    EXPECT_EQ(inst.run.Entry(), 0);
  }
  inst.run.Tick();  // CloseEntry closes the entry
  EXPECT_EQ(inst.run.Entry(), 1);
  EXPECT_EQ(inst.run.Step(), UpgradeStep::LocateGauge);
  inst.run.Tick();  // row 1 absent: LocateGauge sends it to CloseEntry
  EXPECT_EQ(inst.run.Step(), UpgradeStep::CloseEntry);
}

TEST_F(UpgradeProcedure, LogTakesEveryLineAsItIsWrittenAndErrorsOnTwoLines) {
  SimFolder sim;
  // Must be gone after the new start, which begins its log afresh instead of appending.
  gptest::WriteBytes(sim.Log(), "the log of an earlier start\n");
  sim.PlaceV1(0);
  sim.SetBehaviour(0, "wrong");
  Installer inst(sim);
  std::string logAtBox;
  inst.recorder.whileBoxOpen = [&] {
    // Reads the log from inside the first box, thus in the middle of a tick and with the log still
    // open. The error line is expected in it already, so the log has to be written before the box
    // is shown.
    if (logAtBox.empty()) logAtBox = gptest::ReadBytes(sim.Log());
  };
  // RunToEnd would close the log and hide a missing flush, so the ticks are given one by one. The
  // seventh is the one that checks the generated gauge.
  for (int i = 0; i < 7; ++i) inst.run.Tick();  // up to the failed check of VerifyGenerated
  // While the run is going on (the installer could be killed now), the file
  // already holds every line written so far: nothing waits in a buffer.
  EXPECT_EQ(logAtBox, ExpectedLog(UpToGeneration(sim, 0)) +
                          "ERROR: The new gauge generation was not successful.\nCheck failed...\n");
  EXPECT_EQ(gptest::ReadBytes(sim.Log()).find("earlier start"), std::string::npos);
}

TEST_F(UpgradeProcedure, WithoutTheLogFolderLinesStillShowAndLaterLinesRetry) {
  SimFolder sim;
  sim.PlaceV1(0);
  // The patching program lies in the same folder, so the folder has to be back before the gauge is
  // generated. Three ticks end well before that step.
  fs::rename(sim.RootPath() / "VantorUpgrade", sim.RootPath() / "Elsewhere");
  Installer inst(sim);
  for (int i = 0; i < 3; ++i) inst.run.Tick();
  EXPECT_EQ(inst.recorder.events.size(), 3u);
  // The log does not create the missing folder. Otherwise the rename below would find the name
  // taken.
  EXPECT_FALSE(fs::exists(sim.RootPath() / "VantorUpgrade"));
  fs::rename(sim.RootPath() / "Elsewhere", sim.RootPath() / "VantorUpgrade");
  inst.RunToEnd();
  // Lines written while the folder was missing are lost; the next ones arrive.
  const Lines& ev = inst.recorder.events;
  // The first three events are left out, as they were written while the folder was away. Lines
  // that could not be logged are not kept for later.
  const Lines rest(ev.begin() + 3, ev.end());
  EXPECT_EQ(gptest::ReadBytes(sim.Log()), ExpectedLog(rest));
  ExpectUpgradedOnDisk(sim, 0);
}

TEST_F(UpgradeProcedure, RootWithSpacesQuotesAndShellCharactersReachesTheProgramIntact) {
  // Spaces and quotes would split the arguments if the path went through a shell, and the parts in
  // the middle would run a command that creates a file named "injected". The upgraded gauge shows
  // that all paths arrived whole.
  SimFolder sim("FS9 \"quoted\" $(touch injected) `x` 'single'; & | *");
  sim.PlaceV1(0);
  Installer inst(sim);
  inst.RunToEnd();
  ExpectUpgradedOnDisk(sim, 0);
  EXPECT_TRUE(inst.run.AllSucceeded());
  // Looked for in the working directory and beside the root, the places where such a command could
  // leave its file.
  EXPECT_FALSE(fs::exists("injected"));
  EXPECT_FALSE(fs::exists(sim.RootPath().parent_path() / "injected"));
}

TEST_F(UpgradeProcedure, LongRootAndMessagesAreNotCutShort) {
  // Far beyond the 259 characters of a classic Windows path.
  std::string name;
  // Each folder adds 44 characters with its slash, so eight of them and "FS9" give 355 before the
  // temporary folder is counted. The length is spread over several folders because a single file
  // name is usually limited to 255 bytes.
  for (int i = 0; i < 8; ++i) name += "Microsoft Games Flight Simulator 9 folder " + std::to_string(i) + "/";
  name += "FS9";
  SimFolder sim(name);
  ASSERT_GT(sim.Root().size(), 300u);
  sim.PlaceV1(0);
  // A failing gauge makes the long paths pass through the deletion and the restoring rename as
  // well as through the copy and the program call.
  sim.SetBehaviour(0, "wrong");
  Installer inst(sim);
  inst.RunToEnd();
  const Lines& ev = inst.recorder.events;
  EXPECT_NE(std::find(ev.begin(), ev.end(), "Copying " + sim.SimGauge(0) + " to " + sim.SimBackup(0)), ev.end());
  ExpectRolledBack(sim, 0);
}

// A recording runner and file operations without a file system: the paths
// the procedure builds from an empty SimRoot.
TEST(UpgradeProcedurePaths, EmptyRootMakesEveryPathStartWithABackslash) {
  // One object plays both the file operations and the runner, so that all calls land in a single
  // list and their order can be checked across the two.
  class Paths : public FileOperations, public ProcessRunner {
   public:
    bool FileExists(const std::string& path) override {
      seen.push_back(path);
      // Gauges exist and backups do not, which leads the entry down the path of a first run with
      // its copy step.
      return path.ends_with(".gau");
    }
    int CheckSignature(const std::string& path, std::string_view expected) override {
      seen.push_back(path);
      // Only the old digest of the two rows matches. The question about the new digest is answered
      // with no, otherwise the entry would end as already upgraded before any further path was
      // built.
      return expected == Row(0).baseDigest || expected == Row(8).baseDigest ? kSignatureMatch : kSignatureDiffers;
    }
    bool CopyWithoutOverwrite(const std::string& from, const std::string& to) override {
      seen.push_back(from + " -> " + to);
      return true;
    }
    ProcessOutcome RunPatcher(const PatchCommand& c) override {
      seen.push_back(PatchCommandLine(c));
      // Reports that the program was not started, so the entry ends here and no later path is
      // added to the list.
      return {false, 0};
    }
    std::vector<std::string> seen;
  };
  Paths p;
  Recorder rec;
  InstallLog log("");
  // Passes lines and boxes on to the recorder and drops what is meant for the log alone, so that
  // nothing is written to the disk.
  class NoLog : public OutputChannels {
   public:
    explicit NoLog(Recorder& r) : r_(r) {}
    void AddLine(std::string_view t) override { r_.ShowLine(t); }
    void LogLine(std::string_view) override {}
    void ReportError(std::string_view t, std::string_view c) override { r_.ShowError(t, c); }
    Recorder& r_;
  } out(rec);
  UpgradeRun run("", out, rec, p, p);
  for (int i = 0; i < 6; ++i) run.Tick();
  // The gauge is named first for the existence test and again for the new digest, then the backup
  // is looked for, the old digest checked and the copy made. The command line then reads the
  // backup and writes the gauge.
  const std::vector<std::string> expected = {
      "\\Aircraft\\Tessary Zel A318\\panel\\A318CFM_Tessary.gau",
      "\\Aircraft\\Tessary Zel A318\\panel\\A318CFM_Tessary.gau",
      "\\Aircraft\\Tessary Zel A318\\panel\\A318CFM_Tessary.upg1",
      "\\Aircraft\\Tessary Zel A318\\panel\\A318CFM_Tessary.gau",
      "\\Aircraft\\Tessary Zel A318\\panel\\A318CFM_Tessary.gau -> "
      "\\Aircraft\\Tessary Zel A318\\panel\\A318CFM_Tessary.upg1",
      "\"\\VantorUpgrade\\patch.bin\" -d -f -s \"\\Aircraft\\Tessary Zel A318\\panel\\A318CFM_Tessary.upg1\" "
      "\"\\VantorUpgrade\\A318CFM_fs9.pak2\" \"\\Aircraft\\Tessary Zel A318\\panel\\A318CFM_Tessary.gau\"",
  };
  EXPECT_EQ(p.seen, expected);
  EXPECT_EQ(run.Entry(), 1);  // the launch failure ended the entry
}

TEST(UpgradeProcedurePaths, NightPanelGaugesLieDirectlyInTheGaugesFolder) {
  PatchCommand c{"C:\\FS9\\VantorUpgrade\\patch.bin", "C:\\FS9\\Gauges\\A318_Night.upg1",
                 "C:\\FS9\\VantorUpgrade\\A318Night_fs9.pak2", "C:\\FS9\\Gauges\\A318_Night.gau"};
  // All four paths are quoted even without spaces in them, in the order program, base, package,
  // result, with the options after the program. A swapped base and result would make the program
  // write over the backup.
  EXPECT_EQ(PatchCommandLine(c),
            "\"C:\\FS9\\VantorUpgrade\\patch.bin\" -d -f -s \"C:\\FS9\\Gauges\\A318_Night.upg1\" "
            "\"C:\\FS9\\VantorUpgrade\\A318Night_fs9.pak2\" \"C:\\FS9\\Gauges\\A318_Night.gau\"");
}

}  // namespace
