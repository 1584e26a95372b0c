// The upgrade killed part-way and run again: the installer is killed (SIGKILL,
// in a child process) before each of its file operations in turn, that is
// between every pair of them, and at random moments; a second run then has to
// leave every gauge usable (Upgrade v1 or v2), every Upgrade v2 gauge's
// aircraft complete, no temporary file, and a summary that tells the truth.
#include "common/profile.h"
#include "fixtures/gauges/sim_folder.h"
#include "gaugepatcher/channels.h"
#include "gaugepatcher/upgrade.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace gaugepatcher;
using gptest::Row;
using gptest::SimFolder;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Kills the process at its Nth file operation (counting from 0) before the
// operation starts.
struct KillSwitch {
  int killAt = -1;
  int operations = 0;
  void Operation() {
    if (operations++ == killAt) ::raise(SIGKILL);
  }
};

class KillingFiles : public FileOperations {
 public:
  explicit KillingFiles(KillSwitch& k) : k_(k) {}
  bool CopyWithoutOverwrite(const std::string& from, const std::string& to) override {
    k_.Operation();
    return FileOperations::CopyWithoutOverwrite(from, to);
  }
  bool RenameWithoutOverwrite(const std::string& from, const std::string& to) override {
    k_.Operation();
    return FileOperations::RenameWithoutOverwrite(from, to);
  }
  bool Remove(const std::string& path) override {
    k_.Operation();
    return FileOperations::Remove(path);
  }
  bool WriteProfile(const std::string& path, const std::vector<common::ProfileWrite>& writes) override {
    k_.Operation();
    return FileOperations::WriteProfile(path, writes);
  }

 private:
  KillSwitch& k_;
};

class KillingRunner : public ProcessRunner {
 public:
  explicit KillingRunner(KillSwitch& k) : k_(k) {}
  ProcessOutcome RunPatcher(const PatchCommand& command) override {
    k_.Operation();
    return ProcessRunner::RunPatcher(command);
  }

 private:
  KillSwitch& k_;
};

class Recorder : public InstallerWindow, public RunHooks {
 public:
  void ShowLine(std::string_view text) override { lines.emplace_back(text); }
  void ShowError(std::string_view text, std::string_view) override { lines.push_back("!BOX " + std::string(text)); }
  void InformationSound() override {}
  void RunComplete() override {}
  bool Said(const std::string& part) const {
    for (const std::string& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  Lines lines;
};

struct RunResult {
  Recorder recorder;
  bool allSucceeded = false;
};

void RunInstaller(const std::string& root, FileOperations& files, ProcessRunner& runner, RunResult& result) {
  InstallLog log(root);
  InstallerChannels channels(result.recorder, log);
  UpgradeRun run(root, channels, result.recorder, files, runner);
  for (int ticks = 0; !run.Complete() && ticks < 1000; ++ticks) run.Tick();
  result.allSucceeded = run.AllSucceeded();
}

bool KeysComplete(const SimFolder& sim, int row) {
  return AircraftCfgUpgraded(sim.SimCfg(row)) && fs::exists(sim.CfgBackup(row)) &&
         gptest::ReadBytes(sim.CfgBackup(row)) == gptest::OriginalCfg(row);
}

std::vector<std::string> Leftovers(const SimFolder& sim) {
  std::vector<std::string> found;
  for (const auto& p : fs::recursive_directory_iterator(sim.RootPath())) {
    if (p.path().filename().string()[0] == '.') found.push_back(p.path().string());
  }
  return found;
}

// What a kill left, before the second run.
struct KillFindings {
  int kills = 0;
  int gaugeOnlyAsBackup = 0;    // gauge missing, its Upgrade v1 backup there
  int upgradedWithoutKeys = 0;  // Upgrade v2 gauge, aircraft.cfg without the keys
  int leftovers = 0;            // staging files left by the kill
  int restoresSaid = 0;
  int completionsSaid = 0;
};

struct Scenario {
  const char* name;
  std::vector<int> rows;  // rows with an Upgrade v1 gauge; the others are absent
  const char* behaviour;  // of the stand-in patching program for those rows
  bool upgrades;          // whether the patching program makes the right gauge
};

class UpgradeRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!BuiltWithFixtureDigests()) GTEST_SKIP() << "built with a vendor's gauge digests";
    // Many short runs: a memory file system keeps them quick where there is one.
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  }

  static void Lay(SimFolder& sim, const Scenario& s) {
    for (int row : s.rows) {
      sim.PlaceV1(row);
      sim.SetBehaviour(row, s.behaviour);
    }
  }

  // Notes what the kill left in SIM, runs the installer again and checks it.
  static void RerunAndCheck(SimFolder& sim, const Scenario& s, KillFindings& f, const std::string& trace) {
    SCOPED_TRACE(trace);
    std::vector<int> orphaned, incomplete;
    for (int row : s.rows) {
      if (!fs::exists(sim.Gauge(row)) && fs::exists(sim.Backup(row))) orphaned.push_back(row);
      if (fs::exists(sim.Gauge(row)) && gptest::ReadBytes(sim.Gauge(row)) == gptest::V2(row) &&
          !Row(row).inGaugesFolder && !AircraftCfgUpgraded(sim.SimCfg(row)))
        incomplete.push_back(row);
    }
    f.gaugeOnlyAsBackup += static_cast<int>(orphaned.size());
    f.upgradedWithoutKeys += static_cast<int>(incomplete.size());
    f.leftovers += static_cast<int>(Leftovers(sim).size());

    FileOperations files;
    ProcessRunner runner;
    RunResult second;
    RunInstaller(sim.Root(), files, runner, second);

    for (int row : orphaned) {
      EXPECT_TRUE(second.recorder.Said(std::string(Row(row).gaugeName) +
                                       " gauge missing: Upgrade v1 gauge restored from its backup " +
                                       sim.SimBackup(row)))
          << "row " << row;
      ++f.restoresSaid;
    }
    for (int row : incomplete) {
      EXPECT_TRUE(second.recorder.Said("The aircraft.cfg of the " + std::string(Row(row).displayName) +
                                       " lacks its Upgrade v2 keys: completing the update"))
          << "row " << row;
      ++f.completionsSaid;
    }
    bool everyRowUpgraded = true;
    for (int row : s.rows) {
      SCOPED_TRACE("row " + std::to_string(row));
      ASSERT_TRUE(fs::exists(sim.Gauge(row))) << "gauge lost";
      const std::string gauge = gptest::ReadBytes(sim.Gauge(row));
      const bool v2 = gauge == gptest::V2(row);
      EXPECT_TRUE(v2 || gauge == gptest::V1(row)) << "gauge neither Upgrade v1 nor v2";
      if (v2 && !Row(row).inGaugesFolder) {
        EXPECT_TRUE(KeysComplete(sim, row)) << "aircraft incomplete";
      }
      if (!v2) {
        EXPECT_FALSE(fs::exists(sim.Backup(row))) << "a rolled-back gauge keeps no backup";
      }
      everyRowUpgraded = everyRowUpgraded && v2;
      EXPECT_EQ(v2, s.upgrades);
    }
    EXPECT_EQ(Leftovers(sim), std::vector<std::string>{});
    // The summary tells the truth.
    EXPECT_EQ(second.allSucceeded, everyRowUpgraded);
    EXPECT_EQ(second.recorder.Said("Installation of Upgrade v2 successfully completed !!"), everyRowUpgraded);
  }
};

const Scenario kScenarios[] = {
    // An aircraft row, the corporate row that shares its gauge name with
    // another, and a night panel row.
    {"upgrade", {0, 3, 8}, "ok", true},
    // The generated gauge is wrong: deletion and roll-back each time.
    {"roll_back", {1, 9}, "wrong", false},
    // The generated gauge is missing: roll-back only.
    {"generation_missing", {6}, "absent", false},
};

TEST_F(UpgradeRecovery, KilledBeforeEachFileOperationAndRunAgain) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    KillFindings f;
    for (int killAt = 0;; ++killAt) {
      SimFolder sim;
      Lay(sim, s);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        KillSwitch k{killAt};
        KillingFiles files(k);
        KillingRunner runner(k);
        RunResult first;
        RunInstaller(sim.Root(), files, runner, first);
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      if (WIFEXITED(status)) {
        ASSERT_EQ(WEXITSTATUS(status), 0);
        break;  // every operation has run: no kill point is left
      }
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      ++f.kills;
      RerunAndCheck(sim, s, f, "killed before file operation " + std::to_string(killAt));
    }
    std::printf(
        "%s: %d kills (one before each file operation); left %d gauges only as their backup, %d Upgrade v2 "
        "gauges without the aircraft.cfg keys, %d temporary files; the re-run said %d restores and %d "
        "completions and ended every gauge usable\n",
        s.name, f.kills, f.gaugeOnlyAsBackup, f.upgradedWithoutKeys, f.leftovers, f.restoresSaid, f.completionsSaid);
    RecordProperty(std::string(s.name) + "_kills", f.kills);
    EXPECT_GT(f.kills, 0);
  }
}

TEST_F(UpgradeRecovery, KilledAtRandomMomentsAndRunAgain) {
  // Kills anywhere, also inside a copy or a write; the whole process group
  // goes, the patching program with it.
  std::mt19937 random(1217);
  KillFindings f;
  const Scenario s = kScenarios[0];
  // The moments are spread over the time a whole run takes here.
  int runMicroseconds;
  {
    SimFolder sim;
    Lay(sim, s);
    FileOperations files;
    ProcessRunner runner;
    RunResult whole;
    const auto start = std::chrono::steady_clock::now();
    RunInstaller(sim.Root(), files, runner, whole);
    runMicroseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  }
  const int kKills = 20;
  for (int i = 0; i < kKills; ++i) {
    SimFolder sim;
    Lay(sim, s);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setpgid(0, 0);
      FileOperations files;
      ProcessRunner runner;
      RunResult first;
      RunInstaller(sim.Root(), files, runner, first);
      _exit(0);
    }
    ::setpgid(child, child);
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, runMicroseconds)(random)));
    ::kill(-child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++f.kills;
    RerunAndCheck(sim, s, f, "random kill " + std::to_string(i));
  }
  std::printf(
      "random moments over %d us: %d runs, %d killed; left %d gauges only as their backup, %d Upgrade v2 gauges "
      "without "
      "the keys, %d temporary files; all mended by the re-run\n",
      runMicroseconds, kKills, f.kills, f.gaugeOnlyAsBackup, f.upgradedWithoutKeys, f.leftovers);
  RecordProperty("random_kills", f.kills);
}

// The states an interrupted run leaves, one row each, and what the next run
// does with them.
TEST_F(UpgradeRecovery, EachLeftStateIsMendedAndTheSummaryTellsTheTruth) {
  const std::string restored = "A318CFM_Tessary gauge missing: Upgrade v1 gauge restored from its backup ";
  const std::string completing = "The aircraft.cfg of the A318 CFM lacks its Upgrade v2 keys: completing the update";
  const std::string keysBefore = "[Radios]\r\nAdf.2=0\r\n[Electrical]\r\nelectric_always_available=1\r\n";
  const struct {
    const char* name;
    std::function<void(SimFolder&)> setup;
    std::vector<std::string> said;     // parts of lines the run must show
    std::vector<std::string> notSaid;  // and must not
    bool succeeded;
    std::function<void(const SimFolder&)> onDisk;
  } cases[] = {
      {"gauge_missing_with_its_v1_backup_is_restored_and_upgraded",
       [](SimFolder& s) { gptest::WriteBytes(s.Backup(0), gptest::V1(0)); },
       {restored, "A318 CFM successfully upgraded in v2."},
       {"A318CFM_Tessary gauge not installed"},
       true,
       [](const SimFolder& s) {
         EXPECT_EQ(gptest::ReadBytes(s.Gauge(0)), gptest::V2(0));
         EXPECT_TRUE(KeysComplete(s, 0));
       }},
      {"gauge_missing_with_an_unknown_backup_is_left_alone",
       [](SimFolder& s) { gptest::WriteBytes(s.Backup(0), "not a gauge we know"); },
       {"A318CFM_Tessary gauge not installed, skipping", "Nothing was upgraded"},
       {restored, "successfully completed"},
       true,
       [](const SimFolder& s) {
         EXPECT_FALSE(fs::exists(s.Gauge(0)));
         EXPECT_EQ(gptest::ReadBytes(s.Backup(0)), "not a gauge we know");
       }},
      {"v2_gauge_without_keys_nor_aircraft_upg1",
       [](SimFolder& s) { gptest::WriteBytes(s.Gauge(0), gptest::V2(0)); },
       {completing, "Creating a backup copy of the aircraft.cfg file named aircraft.upg1...",
        "Aircraft updated (ADF2 added).", "Upgrade v2 already installed.", "A318 CFM successfully upgraded in v2."},
       {},
       true,
       [](const SimFolder& s) { EXPECT_TRUE(KeysComplete(s, 0)); }},
      {"v2_gauge_killed_between_aircraft_upg1_and_the_keys",
       [&](SimFolder& s) {
         gptest::WriteBytes(s.Gauge(0), gptest::V2(0));
         gptest::WriteBytes(s.Cfg(0), keysBefore);
         gptest::WriteBytes(s.CfgBackup(0), keysBefore);
       },
       {completing, "Aircraft updated (ADF2 added)."},
       {"Creating a backup copy"},
       true,
       [&](const SimFolder& s) {
         EXPECT_EQ(gptest::ReadBytes(s.CfgBackup(0)), keysBefore);
         EXPECT_TRUE(AircraftCfgUpgraded(s.SimCfg(0)));
       }},
      {"v2_gauge_with_its_keys_is_not_touched",
       [](SimFolder& s) {
         gptest::WriteBytes(s.Gauge(0), gptest::V2(0));
         gptest::WriteBytes(s.Cfg(0), "[Electrical]\r\nelectric_always_available = 0\r\n[Radios]\r\nAdf.2=\"1\"\r\n");
       },
       {"Upgrade v2 already installed."},
       {completing, "Updating aircraft.cfg..."},
       true,
       [](const SimFolder& s) { EXPECT_FALSE(fs::exists(s.CfgBackup(0))); }},
      {"v2_gauge_without_aircraft_cfg_is_not_given_one",
       [](SimFolder& s) {
         gptest::WriteBytes(s.Gauge(0), gptest::V2(0));
         fs::remove(s.Cfg(0));
       },
       {"Upgrade v2 already installed."},
       {completing},
       true,
       [](const SimFolder& s) { EXPECT_FALSE(fs::exists(s.Cfg(0))); }},
      {"completion_that_cannot_make_aircraft_upg1_is_a_failure",
       [](SimFolder& s) {
         gptest::WriteBytes(s.Gauge(0), gptest::V2(0));
         fs::create_directory(s.CfgBackup(0));  // in the way of the copy, and not a file
       },
       {completing, "!BOX Error in copying the backup aircraft file", "Fatal error for A318CFM_Tessary",
        "Errors occured"},
       {"successfully completed"},
       false,
       [](const SimFolder& s) { EXPECT_EQ(gptest::ReadBytes(s.Cfg(0)), gptest::OriginalCfg(0)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimFolder sim;
    c.setup(sim);
    FileOperations files;
    ProcessRunner runner;
    RunResult run;
    RunInstaller(sim.Root(), files, runner, run);
    for (const std::string& part : c.said) EXPECT_TRUE(run.recorder.Said(part)) << part;
    for (const std::string& part : c.notSaid) EXPECT_FALSE(run.recorder.Said(part)) << part;
    EXPECT_EQ(run.allSucceeded, c.succeeded);
    // Success is announced when no entry failed and some gauge was there.
    EXPECT_EQ(run.recorder.Said("Installation of Upgrade v2 successfully completed !!"),
              c.succeeded && !run.recorder.Said("Nothing was upgraded"));
    c.onDisk(sim);
    EXPECT_EQ(Leftovers(sim), std::vector<std::string>{});
  }
}

}  // namespace
