// fleetcli gauges upgrade on a copy of the demo folder: the installer's lines
// (the same golden sequence as the window's run) on standard output and in the
// install log, the exit status, and a second run that finds everything done.
#include "fixtures/gauges/demo_folder.h"
#include "fixtures/read_only_folders.h"
#include "gaugepatcher/inspect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace gaugepatcher;
using Lines = std::vector<std::string>;

struct Result {
  int status = -1;
  std::string out;
};

Result Upgrade(const std::string& root) {
  const std::string command =
      testsupport::Quote(FLEETCLI_PATH) + " gauges upgrade --root " + testsupport::Quote(root) + " 2>/dev/null";
  Result r;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
  const int status = ::pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// What the terminal shows of LINES, which the log holds as they are: no
// "Press 'End' to exit." (there is no button), and the paths with the
// system's separators, never a mix of both.
std::string AsTerminal(const Lines& lines) {
  Lines shown;
  for (std::string line : lines) {
    if (line == "Press 'End' to exit.") continue;
    std::replace(line.begin(), line.end(), '\\', '/');
    shown.push_back(line);
  }
  return gptest::AsLog(shown);
}

class GaugesUpgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!BuiltWithFixtureDigests()) GTEST_SKIP() << "built with a vendor's gauge digests";
  }
};

TEST_F(GaugesUpgrade, UpgradesTheDemoFolderThenFindsItDone) {
  gptest::DemoCopy demo;
  const Result first = Upgrade(demo.Root());
  EXPECT_EQ(first.status, 0);
  const Lines lines = gptest::DemoUpgradeLines(demo.Root());
  EXPECT_EQ(first.out, AsTerminal(lines));
  EXPECT_EQ(first.out.find('\\'), std::string::npos);
  EXPECT_EQ(first.out.find("Press 'End'"), std::string::npos);
  EXPECT_EQ(gptest::ReadBytes(demo.Log()), gptest::AsLog(lines));
  gptest::ExpectDemoUpgraded(demo.Root());

  const Result second = Upgrade(demo.Root());
  EXPECT_EQ(second.status, 0);
  Lines again;
  for (const UpgradeEntry& e : kUpgradeCatalogue) {
    again.insert(again.end(), {"Upgrade v2 already installed.",
                               std::string(e.displayName) + " successfully upgraded in v2.", std::string(32, '=')});
  }
  again.insert(again.end(), {" ", "Installation of Upgrade v2 successfully completed !!", "Press 'End' to exit."});
  EXPECT_EQ(second.out, AsTerminal(again));
  EXPECT_EQ(gptest::ReadBytes(demo.Log()), gptest::AsLog(again)) << "each run replaces the log";
  gptest::ExpectDemoUpgraded(demo.Root());
}

TEST_F(GaugesUpgrade, FailedEntryIsReportedWithoutAskingAndSetsTheExitStatus) {
  gptest::DemoCopy demo;
  demo.SetBehaviour("A320Night_fs9.pak2", "wrong");  // the last entry fails
  const Result r = Upgrade(demo.Root());
  EXPECT_EQ(r.status, 3);

  Lines expected = gptest::DemoUpgradeLines(demo.Root());
  // The last entry's block: from its start line to its end, replaced.
  const auto start = std::find(expected.begin(), expected.end(), "- Starting Update of the A320 Night Panel gauge -");
  ASSERT_NE(start, expected.end());
  const std::string gauge = demo.Root() + "\\Gauges\\A320NightPanel_Tessary.gau";
  const Lines failed = {"ERROR: The new gauge generation was not successful.",
                        "Check failed...",
                        "Faulty generated gauge deleted.",
                        "Restoring the backup gauge...",
                        "Gauge restore completed.",
                        "Fatal error for A320NightPanel_Tessary",
                        std::string(32, '-'),
                        " ",
                        "Errors occured, please see the log file: VantorUpgrade\\Install_v2_Vol1.log",
                        "Press 'End' to exit."};
  const auto check = std::find(start, expected.end(), "Checking the signature of the generated gauge...");
  ASSERT_NE(check, expected.end());
  ASSERT_EQ(*(check + 1), gauge);
  expected.erase(check + 2, expected.end());
  expected.insert(expected.end(), failed.begin(), failed.end());

  EXPECT_EQ(r.out, AsTerminal(expected));
  EXPECT_EQ(gptest::ReadBytes(demo.Log()), gptest::AsLog(expected));
  const auto last = InspectInstallation(demo.Root()).entries.back();
  EXPECT_EQ(last.gauge, Release::UpgradeV1) << "rolled back";
  EXPECT_EQ(last.backup, Release::Absent);
}

TEST_F(GaugesUpgrade, RootThatIsNoFolderRunsNothing) {
  gptest::DemoCopy demo;
  const Result r = Upgrade(demo.Root() + "/missing");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
}

// An install log that is not a regular file is never written nor waited on:
// the run goes on and upgrades as usual, and its first line and its summary
// say that the log could not be written and why. A symbolic link to a
// regular file is the user's own, and is followed.
TEST_F(GaugesUpgrade, ALogThatIsNoFileIsNotWrittenAndTheRunSaysSo) {
  const std::string problem =
      "The install log VantorUpgrade\\Install_v2_Vol1.log cannot be written: a FIFO stands at its name. "
      "The run goes on without it.";
  {
    gptest::DemoCopy demo;
    ASSERT_EQ(::mkfifo(demo.Log().c_str(), 0644), 0);
    // In a child with an alarm: a run that waits on the FIFO ends it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(60);
      const Result r = Upgrade(demo.Root());
      Lines expected = gptest::DemoUpgradeLines(demo.Root());
      expected.insert(expected.begin(), problem);
      expected.insert(expected.end() - 1, problem);  // before "Press 'End' to exit."
      _exit(r.status == 0 && r.out == AsTerminal(expected) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the run hung on the FIFO log";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the lines differ (first line and summary name the log)";
    struct stat st {};
    ASSERT_EQ(::lstat(demo.Log().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO stays";
    gptest::ExpectDemoUpgraded(demo.Root());
  }
  {
    gptest::DemoCopy demo;
    const std::string real = demo.Root() + "/real.log";
    gptest::WriteBytes(real, "old\n");
    ASSERT_EQ(::symlink(real.c_str(), demo.Log().c_str()), 0);
    const Result r = Upgrade(demo.Root());
    EXPECT_EQ(r.status, 0);
    const Lines lines = gptest::DemoUpgradeLines(demo.Root());
    EXPECT_EQ(r.out, AsTerminal(lines));
    EXPECT_EQ(gptest::ReadBytes(real), gptest::AsLog(lines)) << "the log is written through the user's link";
  }
}

// A log that the system refuses (a read-only file, a folder that cannot be
// written): the dry run says so beforehand, and the run shows why at its
// start and, failing, never points to the log.
TEST_F(GaugesUpgrade, ALogThatCannotBeWrittenIsForetoldAndNeverPointedTo) {
  struct Row {
    const char* why;
    bool lockFolder;  // else: the log file is there without write permission
    std::string reason;
  };
  const Row rows[] = {
      {"read-only log file", false, "the file is read-only"},
      {"log folder that cannot be written", true, testsupport::ReadOnlyFolders::Reason()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    if (row.lockFolder && !testsupport::ReadOnlyFolders::Possible()) {
      std::printf("skipped \"%s\": no folder can be made read-only here\n", row.why);
      continue;
    }
    gptest::DemoCopy demo;
    demo.SetBehaviour("A320Night_fs9.pak2", "wrong");  // the last entry fails
    testsupport::ReadOnlyFolders locks;
    if (row.lockFolder) {
      ASSERT_TRUE(locks.Lock(demo.RootPath() / "VantorUpgrade"));
    } else {
      gptest::WriteBytes(demo.Log(), "an earlier run's log\n");
      std::filesystem::permissions(demo.Log(), std::filesystem::perms::owner_read);
    }
    const Inspection dry = InspectInstallation(demo.Root());
    ASSERT_TRUE(dry.logProblem);
    EXPECT_EQ(*dry.logProblem, row.reason);

    // As the terminal shows it: with this system's separators.
    const std::string problem = "The install log VantorUpgrade/Install_v2_Vol1.log cannot be written: " + row.reason +
                                ". The run goes on without it.";
    const Result r = Upgrade(demo.Root());
    EXPECT_EQ(r.status, 3);
    Lines lines;
    for (std::size_t pos = 0, end; (end = r.out.find('\n', pos)) != std::string::npos; pos = end + 1)
      lines.push_back(r.out.substr(pos, end - pos));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), problem) << "the first line says why";
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()), (Lines{"Errors occured, please see the lines above.", problem}));
    EXPECT_EQ(r.out.find("please see the log file"), std::string::npos) << r.out;
    if (!row.lockFolder) {
      EXPECT_EQ(gptest::ReadBytes(demo.Log()), "an earlier run's log\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(demo.Log()));
    }
  }
}

}  // namespace
