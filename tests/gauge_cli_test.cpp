// fleetcli gauges (the upgrade dry run) on a demo folder made by
// gaugepatcher/demo/populate.sh, before and after an upgrade run.
#include "fixtures/gauges/sim_folder.h"
#include "fixtures/read_only_folders.h"
#include "gaugepatcher/channels.h"
#include "gaugepatcher/upgrade.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include <nlohmann/json.hpp>

#include <cstdio>
#include <sys/wait.h>

namespace {

using namespace gaugepatcher;
using nlohmann::json;
namespace fs = std::filesystem;

using testsupport::Quote;

// Runs COMMAND through the shell; returns its exit status and standard output.
std::pair<int, std::string> Shell(const std::string& command) { return testsupport::RunShell(command); }

// Each test gets its own demo simulator under a temporary folder. SetUp makes the folders and the
// aircraft.cfg files but no gauges, so a test calls Populate before it reads a report. Gauges asks
// the real fleetcli program, while Upgrade runs the upgrade code inside the test process; both
// work on the same root_, so the report shows what the run left on disk. Snapshot is taken around
// a call to prove that the call wrote nothing.
class DemoFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = base_.Path() / "demo";
    // A bare demo simulator folder, as the demo generator lays it out.
    for (const char* v : {"A318", "A319", "A319IAE", "A319CJ", "A320", "A320IAE", "A321", "A321IAE"}) {
      const fs::path a = root_ / "Aircraft" / (std::string("Tessary Zel ") + v);
      fs::create_directories(a / "panel");
      // The file holds Adf.1 but neither of the two keys an upgrade writes, so a report taken
      // before a run gives null for both, and values found afterwards must come from the run.
      gptest::WriteBytes(a / "Aircraft.cfg", "[fltsim.0]\ntitle=" + std::string(v) + "\n\n[Radios]\nAdf.1=1\n");
    }
    for (const char* f : {"Gauges", "Tessary/Vantor", "VantorUpgrade"}) fs::create_directories(root_ / f);
  }

  // Returns the script's exit status, 0 on success. The paths are quoted because the command goes
  // through the shell, which would split a path at a space.
  int Populate() {
    const fs::path script = fs::path(FLEET_SOURCE_DIR) / "gaugepatcher" / "demo" / "populate.sh";
    return Shell(Quote(script.string()) + " " + Quote(root_.string()) + " " + Quote(GP_STANDIN_PATH)).first;
  }

  // The status check is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value. After a failed status the output is still parsed, and text that is not JSON throws,
  // which also fails the test.
  json Gauges() {
    const auto [status, out] = Shell(Quote(FLEETCLI_PATH) + " gauges --json --root " + Quote(root_.string()));
    EXPECT_EQ(status, 0);
    return json::parse(out);
  }

  // Maps each regular file's path relative to root_ to its bytes, so two snapshots differ as soon
  // as a file is added, removed or altered. Empty folders, permissions and times are not compared.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& p : fs::recursive_directory_iterator(root_)) {
      if (p.is_regular_file()) files[fs::relative(p.path(), root_).generic_string()] = gptest::ReadBytes(p.path());
    }
    return files;
  }

  // Carries out a whole run by calling Tick until the run says it is complete. The log, channels
  // and runner are local, so each call starts afresh and only the files under root_ carry over.
  void Upgrade() {
    // One object serves as both the installer window and the run's hooks, which is why it is
    // passed twice below. An error box turns into a test failure, so a caller need not check for
    // errors itself.
    struct Quiet : InstallerWindow, RunHooks {
      void ShowLine(std::string_view) override {}
      void ShowError(std::string_view t, std::string_view) override { ADD_FAILURE() << t; }
      void InformationSound() override {}
      void RunComplete() override {}
    } quiet;
    InstallLog log(root_.string());
    InstallerChannels out(quiet, log);
    FileOperations files;
    ProcessRunner runner;
    UpgradeRun run(root_.string(), out, quiet, files, runner);
    while (!run.Complete()) run.Tick();
  }

  testsupport::TempDir base_;
  fs::path root_;
};

// The second Populate must leave byte for byte what the first one left, so the script can be run
// again on a folder that is already filled.
TEST_F(DemoFolder, PopulateIsIdempotent) {
  ASSERT_EQ(Populate(), 0);
  const auto once = Snapshot();
  ASSERT_EQ(Populate(), 0);
  EXPECT_EQ(Snapshot(), once);
  EXPECT_EQ(once.at("Gauges/A318_Night.gau"), gptest::V1(8));
  // The A319CJ gauge has the same file name as the A319IAE one; the folder tells them apart. V1(3)
  // is the content for report row 3, the A319CJ, where the A319IAE is row 2.
  EXPECT_EQ(once.at("Aircraft/Tessary Zel A319CJ/panel/A319IAE_Tessary.gau"), gptest::V1(3));
  EXPECT_TRUE(once.count("VantorUpgrade/A320Night_fs9.pak2"));
  // A run starts patch.bin as a program, so it needs the execute bit. Snapshot does not record
  // permissions and would not notice its loss.
  EXPECT_TRUE((fs::status(root_ / "VantorUpgrade" / "patch.bin").permissions() & fs::perms::owner_exec) !=
              fs::perms::none);
  // A root that does not exist must make the script fail. Its error text is dropped to keep the
  // test output readable.
  EXPECT_NE(Shell(Quote((fs::path(FLEET_SOURCE_DIR) / "gaugepatcher/demo/populate.sh").string()) + " " +
                  Quote((root_ / "nowhere").string()) + " " + Quote(GP_STANDIN_PATH) + " 2>/dev/null")
                .first,
            0);
}

TEST_F(DemoFolder, ReportsBeforeAndAfterAnUpgradeAndChangesNothing) {
  // Releases are recognised by digest, so the fixture gauges count as Upgrade v1 or v2 only in a
  // build that holds their digests.
  if (!BuiltWithFixtureDigests()) GTEST_SKIP() << "built with a vendor's gauge digests";
  ASSERT_EQ(Populate(), 0);
  const auto populated = Snapshot();
  const json before = Gauges();
  EXPECT_EQ(Snapshot(), populated);  // a dry run
  EXPECT_TRUE(before["patching_program"]["present"]);
  // An ASSERT, because entries[3] is read below and indexing a const JSON array past its end is
  // undefined.
  ASSERT_EQ(before["entries"].size(), 10u);
  for (const json& e : before["entries"]) {
    SCOPED_TRACE(e["display_name"].get<std::string>());
    EXPECT_EQ(e["gauge"]["release"], "upgrade-v1");
    EXPECT_EQ(e["backup"]["release"], "absent");
    EXPECT_EQ(e["package"]["present"], true);
    EXPECT_EQ(e["action"], "upgrade");
    // A gauge in the shared Gauges folder belongs to no single aircraft, so its entry has null in
    // place of the aircraft.cfg object, and the fields inside must not be read.
    if (!e["in_gauges_folder"].get<bool>()) {
      EXPECT_EQ(e["aircraft_cfg"]["present"], true);
      EXPECT_EQ(e["aircraft_cfg"]["backup_present"], false);
      EXPECT_TRUE(e["aircraft_cfg"]["electric_always_available"].is_null());
      EXPECT_TRUE(e["aircraft_cfg"]["adf2"].is_null());
    } else {
      EXPECT_TRUE(e["aircraft_cfg"].is_null());
    }
  }
  EXPECT_EQ(before["entries"][3]["gauge"]["path"],
            (root_ / "Aircraft" / "Tessary Zel A319CJ" / "panel" / "A319IAE_Tessary.gau").string());

  Upgrade();
  const json after = Gauges();
  for (const json& e : after["entries"]) {
    SCOPED_TRACE(e["display_name"].get<std::string>());
    EXPECT_EQ(e["gauge"]["release"], "upgrade-v2");
    // The backup now holds the gauge that was installed before the run, and the gauge itself has
    // moved on to v2. With both keys also in place, a second run would have nothing to do.
    EXPECT_EQ(e["backup"]["release"], "upgrade-v1");
    EXPECT_EQ(e["action"], "nothing");
    EXPECT_TRUE(e["notes"].empty());
    if (!e["in_gauges_folder"].get<bool>()) {
      EXPECT_EQ(e["aircraft_cfg"]["backup_present"], true);
      EXPECT_EQ(e["aircraft_cfg"]["electric_always_available"], "0");
      EXPECT_EQ(e["aircraft_cfg"]["adf2"], "1");
    }
  }

  const auto [status, text] = Shell(Quote(FLEETCLI_PATH) + " gauges --root " + Quote(root_.string()));
  EXPECT_EQ(status, 0);
  // The number in brackets is the row, the same index as in the JSON entries: [9] is the A320
  // night panel.
  EXPECT_NE(text.find("[9] A320 Night Panel (A320NightPanel_Tessary)\n    gauge:        Upgrade v2  "),
            std::string::npos);
  EXPECT_NE(text.find("run:          nothing: Upgrade v2 already installed"), std::string::npos);
}

// Puts most rows into a different state on one populated folder and checks the action foretold for
// each. Rows 3, 7 and 9 are left alone and must still say upgrade, which shows that one row's
// trouble does not spread to the others.
TEST_F(DemoFolder, TellsWhatARunWouldDoInEachState) {
  if (!BuiltWithFixtureDigests()) GTEST_SKIP() << "built with a vendor's gauge digests";
  ASSERT_EQ(Populate(), 0);
  auto gauge = [&](const std::string& folder, const std::string& name) {
    return root_ / "Aircraft" / ("Tessary Zel " + folder) / "panel" / name;
  };
  gptest::WriteBytes(gauge("A318", "A318CFM_Tessary.gau"), "someone else's gauge");  // row 0
  gptest::WriteBytes(gauge("A319", "A319CFM_Tessary.gau"), "someone else's gauge");  // row 1
  // Row 1 has the same unknown gauge as row 0, but the v1 backup gives the run something to patch
  // from, so the action is upgrade where row 0 fails.
  gptest::WriteBytes(gauge("A319", "A319CFM_Tessary.upg1"), gptest::V1(1));          //   with a v1 backup
  // A missing gauge means skip, not fail.
  fs::remove(gauge("A319IAE", "A319IAE_Tessary.gau"));                               // row 2
  // The gauge is already v2, yet the action is upgrade rather than nothing, because the
  // aircraft.cfg keys are still missing; the plan checked below names only that step.
  gptest::WriteBytes(gauge("A320", "A320CFM_Tessary.gau"), gptest::V2(4));           // row 4, no keys
  // The gauge here is still a good v1, but an unknown file stands where the backup goes, so the
  // row fails.
  gptest::WriteBytes(gauge("A320IAE", "A320IAE_Tessary.upg1"), "junk");              // row 5
  fs::remove(root_ / "Aircraft" / "Tessary Zel A321" / "Aircraft.cfg");              // row 6
  fs::remove(root_ / "VantorUpgrade" / "A318Night_fs9.pak2");                        // row 8
  const auto state = Snapshot();
  const json r = Gauges();
  EXPECT_EQ(Snapshot(), state);
  const auto& e = r["entries"];
  const std::pair<int, const char*> actions[] = {{0, "fail"},    {1, "upgrade"}, {2, "skip"}, {3, "upgrade"},
                                                 {4, "upgrade"}, {5, "fail"},    {6, "fail"}, {7, "upgrade"},
                                                 {8, "fail"},    {9, "upgrade"}};
  for (const auto& [row, action] : actions) EXPECT_EQ(e[row]["action"], action) << row;
  EXPECT_EQ(e[0]["gauge"]["release"], "unknown");
  EXPECT_EQ(e[1]["backup"]["release"], "upgrade-v1");
  EXPECT_EQ(e[2]["gauge"]["release"], "absent");
  // The keys an earlier run did not add: this run completes the aircraft.cfg step.
  EXPECT_EQ(e[4]["plan"], "complete the aircraft.cfg step: copy aircraft.cfg to aircraft.upg1, add the two keys");
  EXPECT_EQ(e[5]["backup"]["release"], "unknown");
  EXPECT_EQ(e[6]["aircraft_cfg"]["present"], false);
  EXPECT_EQ(e[8]["package"]["present"], false);

  // Row 9 said upgrade a moment ago with the same gauge and package, so the change to fail comes
  // from the missing program alone.
  fs::remove(root_ / "VantorUpgrade" / "patch.bin");
  const json noProgram = Gauges();
  EXPECT_FALSE(noProgram["patching_program"]["present"]);
  EXPECT_EQ(noProgram["entries"][9]["action"], "fail");

  EXPECT_NE(
      Shell(Quote(FLEETCLI_PATH) + " gauges --root " + Quote((root_ / "nowhere").string()) + " 2>/dev/null").first, 0);
}

// What a run could not write: "fleetcli gauges" predicts the failure with its
// reason instead of "expected to succeed", and changes nothing.
TEST_F(DemoFolder, ForetellsWhatCannotBeWrittenAndWhy) {
  if (!BuiltWithFixtureDigests()) GTEST_SKIP() << "built with a vendor's gauge digests";
  if (!testsupport::ReadOnlyFolders::Possible()) GTEST_SKIP() << "no folder can be made read-only here";
  ASSERT_EQ(Populate(), 0);
  const fs::path a318 = root_ / "Aircraft" / "Tessary Zel A318";
  const fs::path a319 = root_ / "Aircraft" / "Tessary Zel A319";
  // Only the file is locked, not its folder, so row 1 can still have its gauge replaced and just
  // the key write is expected to fail.
  fs::permissions(a319 / "Aircraft.cfg", fs::perms::owner_read | fs::perms::group_read);  // read-only
  const auto state = Snapshot();
  const std::string reason = testsupport::ReadOnlyFolders::Reason();
  // The locks come after Populate, which has to write into these same folders.
  testsupport::ReadOnlyFolders locks;
  ASSERT_TRUE(locks.Lock(a318 / "panel"));
  ASSERT_TRUE(locks.Lock(root_ / "VantorUpgrade"));

  const json r = Gauges();
  const json& e = r["entries"];
  // The backup is written beside the gauge in the panel folder, so a locked panel folder stops the
  // row at its first step.
  EXPECT_EQ(e[0]["action"], "fail");
  EXPECT_EQ(e[0]["cannot_write"]["gauge_folder"], reason);
  EXPECT_EQ(e[0]["plan"], "fail: \"Error in copying the backup gauge file\" (the gauge's folder cannot be written: " +
                              reason + "); nothing is changed");
  // The lock is on panel, while aircraft.cfg lies one level up in a folder that can still be
  // written, so no reason is given for it.
  EXPECT_TRUE(e[0]["aircraft_cfg"]["cannot_write"]["folder"].is_null());
  EXPECT_EQ(e[1]["action"], "upgrade") << "the run does not examine the key write";
  EXPECT_EQ(e[1]["aircraft_cfg"]["cannot_write"]["file"], "the file is read-only");
  EXPECT_EQ(e[1]["notes"], json::array({"expected to fail to add the two keys: aircraft.cfg cannot be written: the "
                                        "file is read-only (the run still reports the aircraft updated)"}));
  // Row 2 has no lock of its own. The locked VantorUpgrade folder does not hold it back, since the
  // package and the patching program there are only read.
  EXPECT_TRUE(e[2]["cannot_write"]["gauge_folder"].is_null());
  EXPECT_EQ(e[2]["notes"], json::array({"expected to succeed when the patching program makes the Upgrade v2 gauge"}));
  // The install log is the file a run writes in VantorUpgrade, so that lock shows up here and not
  // in the rows.
  EXPECT_EQ(r["install_log"]["cannot_write"], reason);

  const auto [status, text] = Shell(Quote(FLEETCLI_PATH) + " gauges --root " + Quote(root_.string()));
  EXPECT_EQ(status, 0);
  EXPECT_NE(
      text.find("Install log:      " + (root_ / "VantorUpgrade" / "Install_v2_Vol1.log").string() +
                "\n                  cannot be written: " + reason + "; a run shows its lines without keeping them\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("    run:          fail: \"Error in copying the backup gauge file\" (the gauge's folder cannot "
                      "be written: " +
                      reason + ")"),
            std::string::npos)
      << text;
  EXPECT_EQ(Snapshot(), state) << "a dry run";
}

}  // namespace
