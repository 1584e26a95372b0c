// The backups that every save keeps of an aircraft.cfg or the Prefs.cfg:
// where they go, how they are named, how many stay, through the save
// functions of the configurator and through fleetcli, and the restore.
#include "common/backups.h"
#include "common/files.h"
#include "common/profile.h"
#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/keys/commands.h"
#include "fleetpanel/payload/payload.h"
#include "fleetpanel/settings/preferences.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::RunShell;
using testsupport::Slurp;
using testsupport::TempSimFolder;

TEST(Backups, FolderOfEachKeptFile) {
  const struct {
    const char* path;
    const char* folder;  // nullptr: no backups kept
    const char* why;
  } cases[] = {
      {"C:\\FS9\\Tessary\\Vantor\\Prefs.cfg", "C:\\FS9\\Tessary\\Vantor\\Backups", "the preferences"},
      {"C:\\FS9\\Aircraft\\Tessary Zel A318\\Aircraft.cfg",
       "C:\\FS9\\Tessary\\Vantor\\Backups\\Aircraft\\Tessary Zel A318", "an aircraft, by its folder"},
      {"c:\\fs9\\aircraft\\X\\AIRCRAFT.CFG", "c:\\fs9\\Tessary\\Vantor\\Backups\\Aircraft\\X", "any letter case"},
      {"C:\\FS9\\Modules\\..\\Tessary\\Vantor\\Prefs.cfg", "C:\\FS9\\Tessary\\Vantor\\Backups", "dots resolved"},
      {"/home/pilot/fs9\\Aircraft\\Tessary Zel A320\\aircraft.cfg",
       "\\home\\pilot\\fs9\\Tessary\\Vantor\\Backups\\Aircraft\\Tessary Zel A320", "a Linux simulator folder"},
      {"C:\\FS9\\Aircraft\\aircraft.cfg", nullptr, "not in an aircraft's folder"},
      {"C:\\FS9\\Tessary\\Prefs.cfg", nullptr, "not in the add-on's folder"},
      {"C:\\FS9\\Tessary\\Vantor\\Backups\\Prefs.2026-12-18_10-37-05.cfg", nullptr, "a backup itself"},
      {"C:\\FS9\\Tessary\\Vantor\\Loadsheet.txt", nullptr, "another file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto folder = common::BackupFolderFor(c.path);
    if (c.folder == nullptr) {
      EXPECT_FALSE(folder) << *folder;
    } else {
      ASSERT_TRUE(folder);
      EXPECT_EQ(*folder, c.folder);
    }
  }
}

TEST(Backups, NamesSortAsTheyWereMade) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 8;
  when.tm_hour = 9;
  when.tm_min = 7;
  when.tm_sec = 5;
  const struct {
    const char* file;
    int sequence;
    const char* name;
  } cases[] = {
      {"Prefs.cfg", 1, "Prefs.2026-12-08_09-07-05.cfg"},
      {"Prefs.cfg", 2, "Prefs.2026-12-08_09-07-05_02.cfg"},  // a second one in the same second
      {"Aircraft.cfg", 12, "Aircraft.2026-12-08_09-07-05_12.cfg"},
      {"aircraft.cfg", 1, "aircraft.2026-12-08_09-07-05.cfg"},  // the file's own letter case
  };
  for (const auto& c : cases) EXPECT_EQ(common::BackupName(c.file, when, c.sequence), c.name) << c.file;
  // Each later name sorts after the one before, as listing and trimming need.
  std::string previous;
  for (int sequence = 1; sequence <= 20; ++sequence) {
    const std::string name = common::BackupName("Prefs.cfg", when, sequence);
    EXPECT_LT(previous, name);
    previous = name;
  }
  when.tm_sec = 6;
  EXPECT_LT(previous, common::BackupName("Prefs.cfg", when, 1));
}

// Every file below ROOT, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
  return files;
}

const char kCfg[] =
    "[General]\r\natc_id=N1\r\n\r\n[WEIGHT_AND_BALANCE]\r\nempty_weight=90000\r\nmax_gross_weight=170000\r\n";

// One save path: which file it writes, and a save that makes the file differ
// from before for each new N.
struct SavePath {
  const char* name;
  bool prefs;  // the Prefs.cfg; otherwise the A320's aircraft.cfg
  std::function<void(const TempSimFolder& sim, const std::string& file, int n)> save;
};

std::string Fleetcli() { return FLEETCLI_PATH; }

// A backup's bytes (its path is written the simulator's way).
std::string Bytes(const common::Backup& backup) { return common::ReadWholeFile(backup.path).value_or("(unreadable)"); }

const std::vector<SavePath>& SavePaths() {
  static const std::vector<SavePath> paths = {
      {"profile write", false,
       [](const TempSimFolder&, const std::string& file, int n) {
         ASSERT_TRUE(common::WriteProfileString(file, "General", "atc_id", testsupport::Numbered("N", n)));
       }},
      {"configurator preferences", true,
       [](const TempSimFolder&, const std::string& file, int n) {
         settings::Preferences prefs;
         prefs.PanelVolume = n;
         ASSERT_TRUE(settings::SavePreferences(file, prefs));
       }},
      {"configurator keys", true,
       [](const TempSimFolder&, const std::string& file, int n) {
         keys::CommandTable table = keys::DefaultCommandTable();
         table[0].key = 100 + n;
         ASSERT_TRUE(keys::SaveKeyAssignments(file, table));
       }},
      {"configurator payload", false,
       [](const TempSimFolder&, const std::string& file, int n) {
         const aircraft::Aircraft& a320 = *aircraft::FindAircraft("A320");
         payload::PayloadState state;
         state.economyPax = n;
         state.mainCfgPath = file;
         ASSERT_TRUE(payload::SavePayload(state, file, a320.payload));
       }},
      {"fleetcli prefs set", true,
       [](const TempSimFolder& sim, const std::string&, int n) {
         const auto [rc, out] = RunShell(Quote(Fleetcli()) + " prefs set --root " + Quote(sim.Root().string()) +
                                         " PanelVolume=" + std::to_string(n));
         ASSERT_EQ(rc, 0) << out;
       }},
      {"fleetcli payload set", false,
       [](const TempSimFolder& sim, const std::string&, int n) {
         const auto [rc, out] = RunShell(Quote(Fleetcli()) + " payload set --root " + Quote(sim.Root().string()) +
                                         " --aircraft A320 --economy " + std::to_string(n) + " 2>&1");
         ASSERT_EQ(rc, 0) << out;
       }},
      {"fleetcli ini set", false,
       [](const TempSimFolder&, const std::string& file, int n) {
         const auto [rc, out] = RunShell(Quote(Fleetcli()) + " ini set " + Quote(file) + " General atc_id=N" +
                                         std::to_string(n) + " 2>&1");
         ASSERT_EQ(rc, 0) << out;
       }},
  };
  return paths;
}

// Each save path keeps, before each save that changes the file, the file as
// it was: the newest kBackupsKept of them, with dated names, in the add-on's
// backups folder and nowhere else.
TEST(Backups, EverySaveKeepsTheFileAsItWas) {
  const int saves = static_cast<int>(common::kBackupsKept) + 3;  // beyond the limit
  for (const SavePath& path : SavePaths()) {
    SCOPED_TRACE(path.name);
    TempSimFolder sim;
    const fs::path file = path.prefs ? sim.Put("Tessary/Vantor/Prefs.cfg", "[Common]\r\nPanelVolume=1\r\n")
                                     : sim.PutAircraftCfg("Tessary Zel A320", kCfg);
    const std::set<std::string> before = FilesBelow(sim.Root());

    std::vector<std::string> contents;  // the file before each save
    for (int n = 1; n <= saves; ++n) {
      contents.push_back(Slurp(file));
      path.save(sim, file.string(), n + 10);
      ASSERT_NE(Slurp(file), contents.back()) << "save " << n << " changed nothing";
    }

    const std::vector<common::Backup> backups = common::BackupsOf(file.string());
    ASSERT_EQ(backups.size(), common::kBackupsKept);
    // Newest first: the file before the last save, back to the oldest kept.
    for (std::size_t i = 0; i < backups.size(); ++i)
      EXPECT_EQ(Bytes(backups[i]), contents[contents.size() - 1 - i]) << backups[i].name;

    const std::regex dated(path.prefs ? R"(Prefs\.\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d\d)?\.cfg)"
                                      : R"(Aircraft\.\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d\d)?\.cfg)");
    const std::string folder =
        path.prefs ? "Tessary/Vantor/Backups/" : "Tessary/Vantor/Backups/Aircraft/Tessary Zel A320/";
    for (const std::string& f : FilesBelow(sim.Root())) {
      if (before.count(f)) continue;
      ASSERT_EQ(f.rfind(folder, 0), 0u) << f << " is not in " << folder;
      EXPECT_TRUE(std::regex_match(f.substr(folder.size()), dated)) << f;
    }
  }
}

TEST(Backups, NoBackupWhereNothingIsReplaced) {
  const struct {
    const char* why;
    std::function<void(const TempSimFolder&)> act;
  } cases[] = {
      {"a save that changes no byte",
       [](const TempSimFolder& sim) {
         const fs::path prefs = sim.Put("Tessary/Vantor/Prefs.cfg", "[Common]\r\nPanelVolume=5\r\n");
         ASSERT_TRUE(common::WriteProfileString(prefs.string(), "Common", "PanelVolume", "5"));
       }},
      {"a file that did not exist",
       [](const TempSimFolder& sim) {
         ASSERT_TRUE(common::WriteProfileString(sim.Prefs().string(), "Common", "PanelVolume", "5"));
       }},
      {"a read-only file, which is not written",
       [](const TempSimFolder& sim) {
         const fs::path prefs = sim.Put("Tessary/Vantor/Prefs.cfg", "[Common]\r\nPanelVolume=5\r\n");
         TempSimFolder::MakeReadOnly(prefs);
         ASSERT_FALSE(common::WriteProfileString(prefs.string(), "Common", "PanelVolume", "6"));
       }},
      {"an edit that gives up",
       [](const TempSimFolder& sim) {
         const fs::path prefs = sim.Put("Tessary/Vantor/Prefs.cfg", "[Common]\r\nPanelVolume=5\r\n");
         ASSERT_FALSE(common::EditFileAtomically(
             prefs.string(), [](std::optional<std::string_view>, common::FileSink&) { return false; }));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TempSimFolder sim;
    c.act(sim);
    EXPECT_FALSE(fs::exists(sim.Root() / "Tessary" / "Vantor" / "Backups"));
  }
}

TEST(Backups, NoAddOnFolderNoBackupAndNoFolderMade) {
  TempSimFolder sim;
  fs::remove_all(sim.Root() / "Tessary");
  const fs::path cfg = sim.PutAircraftCfg("Other Airliner", kCfg);
  ASSERT_TRUE(common::WriteProfileString(cfg.string(), "General", "atc_id", "N2"));
  EXPECT_FALSE(fs::exists(sim.Root() / "Tessary"));
  EXPECT_EQ(FilesBelow(sim.Root()), std::set<std::string>{"Aircraft/Other Airliner/Aircraft.cfg"});
}

// A restore puts the chosen backup's bytes back in one write that keeps the
// replaced file as a backup of its own, through the library and through
// fleetcli (by number and by name).
TEST(Backups, RestoreKeepsWhatItReplaces) {
  const struct {
    const char* how;
    bool cli;
    const char* backup;  // fleetcli's --backup: nullptr for none (the newest)
    std::size_t index;   // the backup restored, newest first
  } cases[] = {
      {"library, the oldest", false, nullptr, 2},
      {"fleetcli, the newest by default", true, nullptr, 0},
      {"fleetcli, by number", true, "2", 1},
      {"fleetcli, by name", true, "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TempSimFolder sim;
    const fs::path cfg = sim.PutAircraftCfg("Tessary Zel A320", kCfg);
    for (int n = 2; n <= 4; ++n)
      ASSERT_TRUE(common::WriteProfileString(cfg.string(), "General", "atc_id", testsupport::Numbered("N", n)));
    const std::string last = Slurp(cfg);
    const std::vector<common::Backup> backups = common::BackupsOf(cfg.string());
    ASSERT_EQ(backups.size(), 3u);
    const common::Backup chosen = backups[c.index];
    const std::string wanted = Bytes(chosen);

    if (c.cli) {
      std::string command = Quote(Fleetcli()) + " backups restore --root " + Quote(sim.Root().string()) +
                            " --file 'aircraft/tessary zel a320/AIRCRAFT.CFG'";
      if (c.backup != nullptr) command += " --backup " + Quote(*c.backup ? c.backup : chosen.name);
      const auto [rc, out] = RunShell(command + " 2>&1");
      ASSERT_EQ(rc, 0) << out;
      EXPECT_NE(out.find(chosen.name), std::string::npos) << out;
    } else {
      ASSERT_TRUE(common::RestoreBackup(cfg.string(), chosen.path)) << common::LastWriteFailure();
    }
    EXPECT_EQ(Slurp(cfg), wanted);
    const std::vector<common::Backup> after = common::BackupsOf(cfg.string());
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(Bytes(after.front()), last);
  }
}

TEST(Backups, FleetcliRefusesWhatItCannotRestore) {
  TempSimFolder sim;
  const fs::path prefs = sim.Put("Tessary/Vantor/Prefs.cfg", "[Common]\r\nPanelVolume=5\r\n");
  ASSERT_TRUE(common::WriteProfileString(prefs.string(), "Common", "PanelVolume", "6"));
  const std::string kept = Slurp(prefs);
  const std::string root = Quote(sim.Root().string());
  const struct {
    const char* args;
    int code;
  } cases[] = {
      {"--file Tessary/Vantor/Other.cfg", 2},             // no backups of that file
      {"--file Tessary/Vantor/Prefs.cfg --backup 2", 2},  // one backup only
      {"--file Tessary/Vantor/Prefs.cfg --backup 0", 2},
      {"--file Tessary/Vantor/Prefs.cfg --backup Prefs.cfg", 2},  // not a backup's name
  };
  for (const auto& c : cases) {
    const auto [rc, out] = RunShell(Quote(Fleetcli()) + " backups restore --root " + root + " " + c.args + " 2>&1");
    EXPECT_EQ(rc, c.code) << c.args << ": " << out;
    EXPECT_EQ(out.rfind("fleetcli: ", 0), 0u) << out;
    EXPECT_EQ(Slurp(prefs), kept) << c.args;
  }
  TempSimFolder::MakeReadOnly(prefs);
  const auto [rc, out] =
      RunShell(Quote(Fleetcli()) + " backups restore --root " + root + " --file Tessary/Vantor/Prefs.cfg 2>&1");
  EXPECT_EQ(rc, 1) << out;
  EXPECT_EQ(Slurp(prefs), kept);
  EXPECT_EQ(common::BackupsOf(prefs.string()).size(), 1u);
}

TEST(Backups, FleetcliListsEachFileNewestFirst) {
  TempSimFolder sim;
  const fs::path prefs = sim.Put("Tessary/Vantor/Prefs.cfg", "[Common]\r\nPanelVolume=5\r\n");
  const fs::path cfg = sim.PutAircraftCfg("Tessary Zel A318", kCfg);
  ASSERT_TRUE(common::WriteProfileString(prefs.string(), "Common", "PanelVolume", "6"));
  ASSERT_TRUE(common::WriteProfileString(cfg.string(), "General", "atc_id", "N2"));
  ASSERT_TRUE(common::WriteProfileString(cfg.string(), "General", "atc_id", "N3"));
  const auto [rc, out] = RunShell(Quote(Fleetcli()) + " backups list --root " + Quote(sim.Root().string()));
  ASSERT_EQ(rc, 0) << out;
  const std::vector<common::Backup> cfgBackups = common::BackupsOf(cfg.string());
  ASSERT_EQ(cfgBackups.size(), 2u);
  const std::vector<std::string> order = {"Tessary\\Vantor\\Prefs.cfg", "Aircraft\\Tessary Zel A318\\aircraft.cfg",
                                          "   1  " + cfgBackups[0].stamp + "  " + cfgBackups[0].name,
                                          "   2  " + cfgBackups[1].stamp + "  " + cfgBackups[1].name};
  std::size_t at = 0;
  for (const std::string& piece : order) {
    const std::size_t found = out.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << " after " << at << " in:\n" << out;
    at = found + piece.size();
  }
  const auto [jrc, json] = RunShell(Quote(Fleetcli()) + " backups list --json --root " + Quote(sim.Root().string()));
  ASSERT_EQ(jrc, 0) << json;
  EXPECT_NE(json.find("\"name\": \"" + cfgBackups[1].name + "\""), std::string::npos) << json;
}

}  // namespace
