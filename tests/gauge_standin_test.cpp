// The stand-in patching program, started as the installer starts it.
#include "fixtures/gauges/sim_folder.h"
#include "gaugepatcher/platform.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

namespace {

using namespace gaugepatcher;
namespace fs = std::filesystem;

class Standin : public ::testing::Test {
 protected:
  // The order is program, source, package, target: the old gauge is read from the backup and the
  // new one is written to the gauge path. This only builds paths, so a test must write the backup
  // itself before a run that should succeed.
  PatchCommand Command(int row) const {
    return {sim.PatchProgram().string(), sim.Backup(row).string(), sim.Package(row).string(), sim.Gauge(row).string()};
  }
  gptest::SimFolder sim;
  ProcessRunner runner;
};

TEST_F(Standin, EachBehaviourLeavesWhatItPromises) {
  struct Case {
    const char* behaviour;
    int status;
    // No value means the file must not exist, which differs from an empty string, where it must
    // exist with no bytes.
    std::function<std::optional<std::string>(int row)> gauge;  // nothing: no file
  };
  // In the crash case 128 + 11 = 139 is how the runner reports a program ended by signal 11, and
  // half of the new gauge is left behind. The untouched, empty and absent cases exit with 0, so
  // the status alone does not prove that a new gauge was made.
  const Case cases[] = {
      {"ok", 0, [](int row) { return gptest::V2(row); }},
      {"fail-status", 3, [](int row) { return gptest::V2(row); }},
      {"untouched", 0, [](int) { return std::string("old gauge"); }},
      {"empty", 0, [](int) { return std::string(); }},
      {"absent", 0, [](int) { return std::nullopt; }},
      {"crash", 128 + 11, [](int row) { return gptest::V2(row).substr(0, gptest::V2(row).size() / 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    const int row = 1;
    // Both files are written anew for each case, since the previous one may have replaced,
    // shortened or removed the gauge.
    gptest::WriteBytes(sim.Backup(row), gptest::V1(row));
    gptest::WriteBytes(sim.Gauge(row), "old gauge");
    sim.SetBehaviour(row, c.behaviour);
    const ProcessOutcome outcome = runner.RunPatcher(Command(row));
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitStatus, c.status);
    const auto expected = c.gauge(row);
    if (expected) {
      EXPECT_EQ(gptest::ReadBytes(sim.Gauge(row)), *expected);
    } else {
      EXPECT_FALSE(fs::exists(sim.Gauge(row)));
    }
  }
  // Kept out of the table because the exact bytes are not laid down: the result has the size of
  // the v2 gauge but other content, so neither exit status nor size gives it away.
  sim.SetBehaviour(1, "wrong");
  gptest::WriteBytes(sim.Gauge(1), "old gauge");
  EXPECT_EQ(runner.RunPatcher(Command(1)).exitStatus, 0);
  const std::string wrong = gptest::ReadBytes(sim.Gauge(1));
  EXPECT_EQ(wrong.size(), gptest::V2(1).size());
  EXPECT_NE(wrong, gptest::V2(1));
}

// Three refusals in turn, each with status 2 and the old gauge intact: a wrong source, a damaged
// package and a missing package.
TEST_F(Standin, RefusesAWrongSourceOrADamagedPackageAndWritesNothing) {
  gptest::WriteBytes(sim.Gauge(0), "old gauge");
  gptest::WriteBytes(sim.Backup(0), "not the Upgrade v1 gauge");
  EXPECT_EQ(runner.RunPatcher(Command(0)).exitStatus, 2);
  EXPECT_EQ(gptest::ReadBytes(sim.Gauge(0)), "old gauge");

  // The source is put right first, so the next refusal can only come from the package.
  gptest::WriteBytes(sim.Backup(0), gptest::V1(0));
  std::string pkg = gptest::ReadBytes(sim.Package(0));
  // Flipping the lowest bit of the last byte leaves the size unchanged, so only a check of the
  // content can notice it.
  pkg.back() ^= 1;  // one bit of the gauge flipped
  gptest::WriteBytes(sim.Package(0), pkg);
  EXPECT_EQ(runner.RunPatcher(Command(0)).exitStatus, 2);
  EXPECT_EQ(gptest::ReadBytes(sim.Gauge(0)), "old gauge");

  fs::remove(sim.Package(0));
  EXPECT_EQ(runner.RunPatcher(Command(0)).exitStatus, 2);
  EXPECT_EQ(gptest::ReadBytes(sim.Gauge(0)), "old gauge");
}

// Leaving out -s, replacing it with -x or adding a seventh argument gives status 64 and no gauge
// file. The exact form then succeeds with the same three files, so the refusals were due to the
// arguments.
TEST_F(Standin, AcceptsOnlyTheInstallersCommandLine) {
  // Spawns the program directly, because PatchCommand holds only the paths and leaves no way to
  // vary the switches.
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), sim.PatchProgram().string());
    std::vector<char*> argv;
    // The pointers are taken after the insert above, which may move the strings. The list must end
    // with a null pointer, as posix_spawn expects.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    EXPECT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), nullptr), 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WEXITSTATUS(status);
  };
  gptest::WriteBytes(sim.Backup(0), gptest::V1(0));
  const std::string b = sim.Backup(0).string(), p = sim.Package(0).string(), g = sim.Gauge(0).string();
  EXPECT_EQ(run({"-d", "-f", b, p, g}), 64);
  EXPECT_EQ(run({"-d", "-f", "-x", b, p, g}), 64);
  EXPECT_EQ(run({"-d", "-f", "-s", b, p, g, "extra"}), 64);
  EXPECT_FALSE(fs::exists(sim.Gauge(0)));
  EXPECT_EQ(run({"-d", "-f", "-s", b, p, g}), 0);
  EXPECT_EQ(gptest::ReadBytes(sim.Gauge(0)), gptest::V2(0));
}

// A failed start is reported through started, apart from the exit status, so it cannot be mistaken
// for a program that ran and failed.
TEST_F(Standin, AProgramThatCannotBeStartedIsReportedAsSuch) {
  PatchCommand c = Command(0);
  c.program = (sim.RootPath() / "VantorUpgrade" / "nothing.bin").string();
  EXPECT_FALSE(runner.RunPatcher(c).started);
  // Never looked for on PATH: a bare name is not found elsewhere.
  c.program = "sh";
  EXPECT_FALSE(runner.RunPatcher(c).started);
}

}  // namespace
