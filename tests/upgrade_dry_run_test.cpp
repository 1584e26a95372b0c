// The dry run held against the real run: in simulator folders whose entries
// are in mixed states, what InspectInstallation plans for each catalogue entry
// (its action, and the error box that ends it) is what UpgradeRun then does.
// The real run uses the real file operations in a temporary folder, and the
// stand-in patching program (its work done in-process for the random folders).
#include "common/files.h"
#include "fixtures/gauges/sim_folder.h"
#include "fixtures/read_only_folders.h"
#include "gaugepatcher/channels.h"
#include "gaugepatcher/inspect.h"
#include "gaugepatcher/upgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

using namespace gaugepatcher;
using gptest::Row;
using gptest::SimFolder;
using testsupport::ReadOnlyFolders;
namespace fs = std::filesystem;

// What stands at the name of a gauge or of its ".upg1" backup.
enum class Gauge { Absent, V1, V2, Unknown, Folder };
// What stands at the name of an aircraft row's aircraft.cfg.
enum class Cfg { Original, Keyed, HalfKeyed, Absent, Folder };
// What stands at the name of an aircraft row's aircraft.upg1.
enum class CfgBackup { Absent, File, Folder };
enum class Program { Present, Missing, NotExecutable };

struct EntryState {
  Gauge gauge = Gauge::V1;
  Gauge backup = Gauge::Absent;
  Cfg cfg = Cfg::Original;
  CfgBackup cfgBackup = CfgBackup::Absent;
  bool packageMissing = false;  // rows 2 and 3 share their package: the same for both
  // The entry's files carry no write permission, but for its gauge and for a
  // backup that the restore of a missing gauge turns into the gauge: whether
  // the patching program can write over a read-only gauge is its own affair,
  // which the dry run cannot know (the stand-in can when run by root).
  bool readOnly = false;
  // The file the patching program writes the new gauge over (the gauge, or
  // the backup that the restore of a missing gauge turns into it) carries no
  // write permission: as the read-only attribute on Windows, the stand-in
  // writes over it for no one.
  bool readOnlyGauge = false;
  // The folder of the gauge and its backup, or of an aircraft row's
  // aircraft.cfg, cannot be written (see ReadOnlyFolders). Rows 8 and 9 share
  // the "Gauges" folder.
  bool lockedPanel = false;
  bool lockedAircraft = false;
};

struct FolderState {
  std::array<EntryState, kUpgradeEntryCount> entries;
  Program program = Program::Present;
};

const char* Name(Gauge g) {
  constexpr const char* kNames[] = {"absent", "v1", "v2", "unknown", "folder"};
  return kNames[static_cast<int>(g)];
}
const char* Name(Cfg c) {
  constexpr const char* kNames[] = {"original", "keyed", "half-keyed", "absent", "folder"};
  return kNames[static_cast<int>(c)];
}
const char* Name(CfgBackup c) {
  constexpr const char* kNames[] = {"absent", "file", "folder"};
  return kNames[static_cast<int>(c)];
}
const char* Name(Program p) {
  constexpr const char* kNames[] = {"present", "missing", "not executable"};
  return kNames[static_cast<int>(p)];
}

// The folder's states, one line per entry, for failure messages.
std::string Describe(const FolderState& folder) {
  std::ostringstream text;
  text << "patching program " << Name(folder.program) << '\n';
  for (int row = 0; row < kUpgradeEntryCount; ++row) {
    const EntryState& s = folder.entries[static_cast<std::size_t>(row)];
    text << "  [" << row << "] gauge " << Name(s.gauge) << ", backup " << Name(s.backup);
    if (!Row(row).inGaugesFolder) text << ", aircraft.cfg " << Name(s.cfg) << ", aircraft.upg1 " << Name(s.cfgBackup);
    if (s.packageMissing) text << ", package missing";
    if (s.readOnly) text << ", read-only";
    if (s.readOnlyGauge) text << ", read-only gauge";
    if (s.lockedPanel) text << ", gauge's folder locked";
    if (s.lockedAircraft) text << ", aircraft's folder locked";
    text << '\n';
  }
  return text.str();
}

const std::string kUnknownGauge = "MZ someone else's gauge\n";

void Place(const fs::path& path, Gauge what, int row) {
  switch (what) {
    case Gauge::Absent: break;
    case Gauge::V1: gptest::WriteBytes(path, gptest::V1(row)); break;
    case Gauge::V2: gptest::WriteBytes(path, gptest::V2(row)); break;
    case Gauge::Unknown: gptest::WriteBytes(path, kUnknownGauge); break;
    case Gauge::Folder: fs::create_directory(path); break;
  }
}

void MakeReadOnly(const fs::path& path) {
  if (fs::is_regular_file(path)) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
}

// Lays FOLDER's states into SIM, which holds every aircraft.cfg, package and
// the patching program, and no gauge; the folders it locks stay locked while
// LOCKS lives.
void Lay(SimFolder& sim, const FolderState& folder, ReadOnlyFolders& locks) {
  for (int row = 0; row < kUpgradeEntryCount; ++row) {
    const EntryState& s = folder.entries[static_cast<std::size_t>(row)];
    Place(sim.Gauge(row), s.gauge, row);
    Place(sim.Backup(row), s.backup, row);
    if (s.packageMissing) fs::remove(sim.Package(row));
    if (!Row(row).inGaugesFolder) {
      // The original ends in its [Radios] section and holds electric_always_available=1.
      std::string keyed = gptest::OriginalCfg(row) + "Adf.2=1\r\n";
      switch (s.cfg) {
        case Cfg::Original: break;
        case Cfg::Keyed:
          keyed.replace(keyed.find("electric_always_available=1"), 27, "electric_always_available=0");
          gptest::WriteBytes(sim.Cfg(row), keyed);
          break;
        case Cfg::HalfKeyed: gptest::WriteBytes(sim.Cfg(row), keyed); break;
        case Cfg::Absent: fs::remove(sim.Cfg(row)); break;
        case Cfg::Folder:
          fs::remove(sim.Cfg(row));
          fs::create_directory(sim.Cfg(row));
          break;
      }
      if (s.cfgBackup == CfgBackup::File) gptest::WriteBytes(sim.CfgBackup(row), "the very first aircraft.cfg\r\n");
      if (s.cfgBackup == CfgBackup::Folder) fs::create_directory(sim.CfgBackup(row));
    }
    if (s.readOnly) {
      if (s.gauge != Gauge::Absent) MakeReadOnly(sim.Backup(row));
      if (!Row(row).inGaugesFolder) {
        MakeReadOnly(sim.Cfg(row));
        MakeReadOnly(sim.CfgBackup(row));
      }
    }
  }
  for (int row = 0; row < kUpgradeEntryCount; ++row) {
    const EntryState& s = folder.entries[static_cast<std::size_t>(row)];
    if (s.readOnlyGauge) MakeReadOnly(s.gauge == Gauge::Absent ? sim.Backup(row) : sim.Gauge(row));
  }
  // Outer folders first: a bind mount of an aircraft folder holds its panel.
  for (int row = 0; row < kUpgradeEntryCount; ++row) {
    if (folder.entries[static_cast<std::size_t>(row)].lockedAircraft && !Row(row).inGaugesFolder) {
      ASSERT_TRUE(locks.Lock(sim.Folder(row)));
    }
  }
  for (int row = 0; row < kUpgradeEntryCount; ++row) {
    const EntryState& s = folder.entries[static_cast<std::size_t>(row)];
    if (s.lockedPanel) {
      ASSERT_TRUE(locks.Lock(sim.PanelFolder(row)));
    } else if (s.lockedAircraft && !Row(row).inGaugesFolder) {
      ASSERT_TRUE(locks.Free(sim.PanelFolder(row)));
    }
  }
  if (folder.program == Program::Missing) fs::remove(sim.PatchProgram());
  if (folder.program == Program::NotExecutable)
    fs::permissions(sim.PatchProgram(), fs::perms::owner_read | fs::perms::owner_write);
}

// What happened to an entry, in the dry run's terms.
struct Outcome {
  PlannedAction action = PlannedAction::Skip;
  std::string error;  // the first error box of a failed entry
};

std::string Show(const Outcome& o) {
  std::string text(ActionName(o.action));
  if (!o.error.empty()) text += " with \"" + o.error + "\"";
  return text;
}

// Every box the procedure shows; the lines are of no interest here.
class Boxes : public OutputChannels, public RunHooks {
 public:
  void AddLine(std::string_view) override {}
  void LogLine(std::string_view) override {}
  void ReportError(std::string_view text, std::string_view) override { shown.emplace_back(text); }
  void InformationSound() override {}
  void RunComplete() override {}
  std::vector<std::string> shown;
};

struct RealRun {
  std::array<Outcome, kUpgradeEntryCount> entries;
  bool allSucceeded = false;
};

// The stand-in patching program's work done in this process, which spares the
// random folders a process per entry: like the stand-in, it writes the
// package's Upgrade v2 gauge when the package is there and the source is the
// Upgrade v1 gauge it applies to, and nothing otherwise. A program that the
// folder does not hold ready to start is left to the real runner, which then
// fails to start it.
class InProcessStandin : public ProcessRunner {
 public:
  explicit InProcessStandin(bool programReady) : programReady_(programReady) {}
  ProcessOutcome RunPatcher(const PatchCommand& command) override {
    if (!programReady_) return ProcessRunner::RunPatcher(command);
    for (int row = 0; row < kUpgradeEntryCount; ++row) {
      if (!command.packagePath.ends_with(Row(row).packagePath)) continue;
      if (!FileExists(command.packagePath) ||
          CheckSignature(command.backupPath, Row(row).baseDigest) != kSignatureMatch)
        return {true, 2};
      if (common::IsReadOnlyFile(command.gaugePath)) return {true, 4};  // as the stand-in
      try {
        gptest::WriteBytes(common::NativePath(command.gaugePath), gptest::V2(row));
      } catch (const std::runtime_error&) {
        return {true, 4};
      }
      return {true, 0};
    }
    return {true, 2};
  }

 private:
  bool programReady_;
};

// Runs the installer on ROOT tick by tick and tells each entry's outcome by
// the steps it went through: a box ends it as failed; otherwise LocateGauge
// straight to CloseEntry is a skip, with DetectEarlierUpgrade between them a
// gauge already upgraded, and any other step an upgrade.
RealRun Run(const std::string& root, ProcessRunner& runner) {
  Boxes boxes;
  FileOperations files;
  UpgradeRun run(root, boxes, boxes, files, runner);
  std::array<std::vector<UpgradeStep>, kUpgradeEntryCount> steps;
  std::array<std::vector<std::string>, kUpgradeEntryCount> errors;
  for (int ticks = 0; !run.Complete() && ticks < 1000; ++ticks) {
    const auto entry = static_cast<std::size_t>(run.Entry());
    const std::size_t boxesBefore = boxes.shown.size();
    steps[entry].push_back(run.Step());
    run.Tick();
    errors[entry].insert(errors[entry].end(), boxes.shown.begin() + static_cast<std::ptrdiff_t>(boxesBefore),
                         boxes.shown.end());
  }
  RealRun result;
  result.allSucceeded = run.AllSucceeded();
  using enum UpgradeStep;
  for (std::size_t i = 0; i < result.entries.size(); ++i) {
    Outcome& o = result.entries[i];
    if (!errors[i].empty()) {
      o = {PlannedAction::Fail, errors[i].front()};
    } else if (steps[i] == std::vector{LocateGauge, CloseEntry}) {
      o.action = PlannedAction::Skip;
    } else if (steps[i] == std::vector{LocateGauge, DetectEarlierUpgrade, CloseEntry}) {
      o.action = PlannedAction::Nothing;
    } else {
      o.action = PlannedAction::Upgrade;
    }
  }
  return result;
}

// Lays FOLDER, runs the dry run and then the real run with RUNNER, and
// expects the two to agree on every entry. Returns the dry run's view for the
// caller's checks.
Inspection ExpectDryRunMatchesRealRun(const FolderState& folder, ProcessRunner& runner) {
  SimFolder sim;
  ReadOnlyFolders locks;
  Lay(sim, folder, locks);
  const Inspection dry = InspectInstallation(sim.Root());
  const RealRun real = Run(sim.Root(), runner);
  bool anyPlannedFailure = false;
  for (const EntryInspection& x : dry.entries) {
    const Outcome planned{x.action, x.error};
    EXPECT_EQ(Show(real.entries[static_cast<std::size_t>(x.index)]), Show(planned))
        << "entry " << x.index << " (" << x.entry->displayName << "), planned: " << x.plan;
    anyPlannedFailure = anyPlannedFailure || x.action == PlannedAction::Fail;
  }
  EXPECT_EQ(real.allSucceeded, !anyPlannedFailure);
  return dry;
}

// True when FOLDER asks for a folder that cannot be written.
bool Locks(const FolderState& folder) {
  return std::any_of(folder.entries.begin(), folder.entries.end(),
                     [](const EntryState& s) { return s.lockedPanel || s.lockedAircraft; });
}

class UpgradeDryRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!BuiltWithFixtureDigests()) GTEST_SKIP() << "built with a vendor's gauge digests";
    // Many folders, each written with a flush to disk per file: a memory file
    // system keeps them quick where there is one.
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  }
};

// Each row is a whole folder; ACTIONS holds the planned action of the ten
// entries in order (S skip, N nothing, U upgrade, F fail), so that a state
// that stops reaching the branch it is there for shows.
TEST_F(UpgradeDryRun, AgreesWithTheRealRunInEachNamedFolder) {
  auto folder = [](Program program, std::array<EntryState, kUpgradeEntryCount> entries) {
    return FolderState{entries, program};
  };
  using enum Gauge;
  // The folder of the report test of "fleetcli gauges": a gauge of someone
  // else, the same with an Upgrade v1 backup, a gauge missing, an Upgrade v2
  // gauge without the keys, an unknown backup, aircraft.cfg missing, a
  // package missing.
  const std::array<EntryState, kUpgradeEntryCount> mixed = {{
      {.gauge = Unknown},
      {.gauge = Unknown, .backup = V1},
      {.gauge = Absent},
      {},
      {.gauge = V2},
      {.backup = Unknown},
      {.cfg = Cfg::Absent},
      {},
      {.packageMissing = true},
      {},
  }};
  const struct {
    const char* name;
    FolderState folder;
    const char* actions;
  } cases[] = {
      {"every gauge Upgrade v1", folder(Program::Present, {}), "UUUUUUUUUU"},
      {"mixed", folder(Program::Present, mixed), "FUSUUFFUFU"},
      // The launch fails for every entry that gets that far, and only for those.
      {"mixed, no patching program", folder(Program::Missing, mixed), "FFSFUFFFFF"},
      {"mixed, patching program not executable", folder(Program::NotExecutable, mixed), "FFSFUFFFFF"},
      // What interrupted runs leave: a gauge only as its backup (restored, also
      // when the package then fails), Upgrade v2 gauges whose aircraft.cfg
      // lacks one or both keys.
      {"left by interrupted runs",
       folder(Program::Present, {{
                                    {.gauge = Absent, .backup = V1},
                                    {.gauge = Absent, .backup = Unknown},
                                    {.gauge = V2},
                                    {.gauge = V2, .cfgBackup = CfgBackup::File},
                                    {.gauge = V2, .cfg = Cfg::Keyed},
                                    {.gauge = V2, .cfg = Cfg::Absent},
                                    {.gauge = V2, .cfgBackup = CfgBackup::Folder},
                                    {.gauge = V2, .cfg = Cfg::HalfKeyed},
                                    {.gauge = Absent, .backup = V1, .packageMissing = true},
                                    {.gauge = V2, .backup = V1},
                                }}),
       "USUUNNFUFN"},
      // Folders at the names of files: they are never files, and never replaced.
      {"folders in the way",
       folder(Program::Present, {{
                                    {.gauge = Folder},
                                    {.gauge = Folder, .backup = V1},
                                    {.backup = Folder},
                                    {.gauge = Unknown, .backup = Folder},
                                    {.cfg = Cfg::Folder},
                                    {.cfg = Cfg::Folder, .cfgBackup = CfgBackup::File},
                                    {.cfgBackup = CfgBackup::Folder},
                                    {.backup = V2},
                                    {.gauge = Folder, .backup = Folder},
                                    {.gauge = Absent, .backup = V2},
                                }}),
       "SSFFFUFFSS"},
      // Read-only files are read, copied and renamed as any other; a
      // read-only aircraft.cfg keeps its content, and the run goes on.
      {"read-only",
       folder(Program::Present, {{
                                    {.readOnly = true},
                                    {.backup = V1, .readOnly = true},
                                    {.gauge = V2, .readOnly = true},
                                    {.gauge = V2, .cfgBackup = CfgBackup::File, .readOnly = true},
                                    {.gauge = Absent, .backup = V1, .readOnly = true},
                                    {.cfgBackup = CfgBackup::File, .readOnly = true},
                                    {.gauge = V2, .cfg = Cfg::Keyed, .readOnly = true},
                                    {.gauge = Unknown, .backup = V1, .readOnly = true},
                                    {.backup = V1, .readOnly = true},
                                    {.readOnly = true},
                                }}),
       "UUUUUUNUUU"},
      // What cannot be written: a backup that cannot be made, a gauge the
      // patching program cannot write over, a restore that cannot rename, an
      // aircraft.upg1 that cannot be made; the keys that cannot be written
      // fail nothing (the run does not examine that write).
      {"folders and gauges that cannot be written",
       folder(Program::Present, {{
                                    {.lockedPanel = true},
                                    {.gauge = V2, .lockedPanel = true},
                                    {.gauge = Absent, .backup = V1, .lockedPanel = true},
                                    {.readOnlyGauge = true},
                                    {.lockedAircraft = true},
                                    {.cfgBackup = CfgBackup::File, .lockedAircraft = true},
                                    {.gauge = V2, .lockedAircraft = true},
                                    {.gauge = V2, .cfgBackup = CfgBackup::File, .lockedAircraft = true},
                                    {.gauge = Absent, .backup = V1, .readOnlyGauge = true},
                                    {},
                                }}),
       "FUSFFUFUFU"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "\n" + Describe(c.folder));
    if (Locks(c.folder) && !ReadOnlyFolders::Possible()) {
      std::printf("skipped \"%s\": no folder can be made read-only here\n", c.name);
      continue;
    }
    ProcessRunner runner;  // the stand-in itself
    const Inspection dry = ExpectDryRunMatchesRealRun(c.folder, runner);
    std::string actions;
    for (const EntryInspection& x : dry.entries) actions += static_cast<char>(std::toupper(ActionName(x.action)[0]));
    EXPECT_EQ(actions, c.actions);
  }
}

// What the dry run says of each entry of the folder of cannot-be-written
// states: the reason in the plan or a note, and never "expected to succeed"
// where the keys cannot be written.
TEST_F(UpgradeDryRun, NamesWhatCannotBeWrittenAndWhy) {
  if (!ReadOnlyFolders::Possible()) GTEST_SKIP() << "no folder can be made read-only here";
  FolderState folder;
  folder.entries[0] = {.lockedPanel = true};
  folder.entries[2] = {.gauge = Gauge::Absent, .backup = Gauge::V1, .lockedPanel = true};
  folder.entries[3] = {.readOnlyGauge = true};
  folder.entries[4] = {.lockedAircraft = true};
  folder.entries[5] = {.cfgBackup = CfgBackup::File, .lockedAircraft = true};
  folder.entries[7] = {.readOnly = true};  // aircraft.cfg read-only
  SimFolder sim;
  ReadOnlyFolders locks;
  Lay(sim, folder, locks);
  // Root meets a read-only mount, anyone else a folder without permission.
  const std::string folderReason(::geteuid() == 0 ? kReadOnlyDisk : kFolderAccessDenied);
  const struct {
    int row;
    const char* where;  // "plan" or "note"
    std::string text;
  } cases[] = {
      {0, "plan",
       "fail: \"Error in copying the backup gauge file\" (the gauge's folder cannot be written: " + folderReason +
           "); nothing is changed"},
      {2, "note",
       "its Upgrade v1 backup cannot be renamed back to the gauge: the gauge's folder cannot be written: " +
           folderReason},
      {3, "plan",
       "back up the gauge, upgrade it, then fail: \"The new gauge generation was not successful.\" (the "
       "gauge file cannot be written: the file is read-only, so the patching program cannot write the "
       "Upgrade v2 gauge); the gauge stays Upgrade v1"},
      {4, "plan",
       "back up the gauge, upgrade it, then fail: \"Error in copying the backup aircraft file\" (the "
       "aircraft's folder cannot be written: " +
           folderReason + "); the gauge stays upgraded"},
      {5, "note",
       "expected to fail to add the two keys: the aircraft's folder cannot be written: " + folderReason +
           " (the run still reports the aircraft updated)"},
      {7, "note",
       "expected to fail to add the two keys: aircraft.cfg cannot be written: the file is read-only (the "
       "run still reports the aircraft updated)"},
  };
  const Inspection dry = InspectInstallation(sim.Root());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const EntryInspection& x = dry.entries[static_cast<std::size_t>(c.row)];
    if (std::string(c.where) == "plan") {
      EXPECT_EQ(x.plan, c.text);
    } else {
      EXPECT_NE(std::find(x.notes.begin(), x.notes.end(), c.text), x.notes.end()) << testing::PrintToString(x.notes);
    }
    for (const std::string& note : x.notes) EXPECT_EQ(note.find("expected to succeed"), std::string::npos) << note;
  }
  EXPECT_FALSE(dry.logProblem) << "the log's folder can be written";
  EXPECT_FALSE(dry.entries[1].panelFolderProblem);
  EXPECT_FALSE(dry.entries[1].gaugeFileProblem);
}

// Picks an index with the given weights.
template <std::size_t N>
int Pick(std::mt19937& random, const std::array<unsigned, N>& weights) {
  unsigned total = 0;
  for (unsigned w : weights) total += w;
  unsigned r = static_cast<unsigned>(random() % total);
  for (std::size_t i = 0; i < N; ++i) {
    if (r < weights[i]) return static_cast<int>(i);
    r -= weights[i];
  }
  return 0;
}

// A folder whose every entry is in a state drawn with SEED. The weights make
// Upgrade v1 gauges common, so that most entries get as far as the later steps.
FolderState RandomFolder(std::uint32_t seed) {
  std::mt19937 random(seed);
  FolderState folder;
  folder.program = static_cast<Program>(Pick<3>(random, {18, 1, 1}));
  for (EntryState& s : folder.entries) {
    s.gauge = static_cast<Gauge>(Pick<5>(random, {2, 6, 3, 1, 1}));
    s.backup = static_cast<Gauge>(Pick<5>(random, {8, 3, 1, 1, 1}));
    s.cfg = static_cast<Cfg>(Pick<5>(random, {8, 2, 1, 1, 1}));
    s.cfgBackup = static_cast<CfgBackup>(Pick<3>(random, {6, 2, 1}));
    s.packageMissing = random() % 10 == 0;
    s.readOnly = random() % 8 == 0;
  }
  // The states that cannot be written come from a generator of their own,
  // so that the others are those of the seed before these were added.
  if (ReadOnlyFolders::Possible()) {
    std::mt19937 locking(seed ^ 0x5EEDu);
    for (EntryState& s : folder.entries) {
      s.readOnlyGauge = locking() % 12 == 0;
      s.lockedPanel = locking() % 12 == 0;
      s.lockedAircraft = locking() % 12 == 0;
    }
  }
  for (int row = 0; row < kUpgradeEntryCount; ++row) {
    for (int other = 0; other < kUpgradeEntryCount; ++other) {
      if (Row(row).packagePath == Row(other).packagePath &&
          folder.entries[static_cast<std::size_t>(other)].packageMissing)
        folder.entries[static_cast<std::size_t>(row)].packageMissing = true;
    }
  }
  return folder;
}

TEST_F(UpgradeDryRun, AgreesWithTheRealRunInSeededRandomFolders) {
  // What the seeds reach, so that a generator that stops reaching a plan shows.
  std::set<std::string> reached;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    const FolderState folder = RandomFolder(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + Describe(folder));
    InProcessStandin runner(folder.program == Program::Present);
    const Inspection dry = ExpectDryRunMatchesRealRun(folder, runner);
    if (HasFailure()) break;  // the first folder that disagrees is the one to read
    for (const EntryInspection& x : dry.entries) {
      reached.insert(std::string(ActionName(x.action)) + " " +
                     (x.error == WrongBaseText(x.entry->gaugeName) ? "(wrong base)" : x.error));
    }
  }
  const std::set<std::string> all = {"skip ",
                                     "nothing ",
                                     "upgrade ",
                                     "fail (wrong base)",
                                     "fail " + std::string(kBackupCopyFailedText),
                                     "fail " + std::string(kLaunchFailedText),
                                     "fail " + std::string(kGenerationFailedText),
                                     "fail " + std::string(kAircraftBackupCopyFailedText)};
  if (!HasFailure()) {
    EXPECT_EQ(reached, all);
  }
}

}  // namespace
