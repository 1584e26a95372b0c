// The five aircraft types: paths below the simulator folder, the installation
// test, which file is read and which files are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/files.h"
#include "fleetpanel/payload/installed_aircraft.h"
#include "fleetpanel/payload/payload.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace payload;
using namespace aircraft;  // the values of AircraftType
using LoadManagerVariant = aircraft::Aircraft;

namespace {

const LoadManagerVariant& Variant(int type) { return aircraft::AircraftOf(type); }

// The files of TYPE below ROOT and the payload saved there, as a load
// manager's construction reads them.
void SetUpAircraftFiles(PayloadState& s, const LoadManagerVariant& type, const std::string& root) {
  s = ReadInstalledAircraft(type, root).saved;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return "<no file>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using testsupport::TempSimFolder;

// Every file below the simulator folder, relative, sorted; the date and time
// in the name of a backup that a save keeps read "<stamp>".
std::vector<std::string> Files(const TempSimFolder& sim) {
  static const std::regex stamp(R"(\.\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d\d)?\.cfg$)");
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(sim.Root()))
    if (e.is_regular_file())
      out.push_back(std::regex_replace(fs::relative(e.path(), sim.Root()).generic_string(), stamp, ".<stamp>.cfg"));
  std::sort(out.begin(), out.end());
  return out;
}

std::string Cfg(const std::string& stations) {
  return "[General]\r\natc_model=A3XX\r\n\r\n[WEIGHT_AND_BALANCE]\r\n" + stations + "\r\n[Radios]\r\nAdf.1=1\r\n";
}

// The four station lines of a file's text, in file order.
std::vector<std::string> StationLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    for (const char* key : {"station_load.2", "station_load.3", "station_load.4", "station_load.5"})
      if (line.rfind(key, 0) == 0) out.push_back(line);
    pos = end + 1;
  }
  return out;
}

PayloadState Opened(const TempSimFolder& sim, int type) {
  return ReadInstalledAircraft(Variant(type), sim.Root().string()).saved;
}

}  // namespace

TEST(PayloadVariants, TypesAndTheirFiles) {
  struct Case {
    int type;
    const char* name;
    const char* main;
    const char* iae;
  };
  const Case cases[] = {
      {kA318, "a318", "C:\\FS9\\Aircraft\\Tessary Zel A318\\Aircraft.cfg", ""},
      {kA319, "A319", "C:\\FS9\\Aircraft\\Tessary Zel A319\\Aircraft.cfg",
       "C:\\FS9\\Aircraft\\Tessary Zel A319IAE\\Aircraft.cfg"},
      {kA320, "A320", "C:\\FS9\\Aircraft\\Tessary Zel A320\\Aircraft.cfg",
       "C:\\FS9\\Aircraft\\Tessary Zel A320IAE\\Aircraft.cfg"},
      {kA321, "A321", "C:\\FS9\\Aircraft\\Tessary Zel A321\\Aircraft.cfg",
       "C:\\FS9\\Aircraft\\Tessary Zel A321IAE\\Aircraft.cfg"},
      {kACJ, "acj", "C:\\FS9\\Aircraft\\Tessary Zel A319CJ\\Aircraft.cfg", ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(aircraft::FindAircraft(c.name), aircraft::FindAircraft(c.type)) << c.name;
    PayloadState s;
    s.iaeCfgPath = "left over";
    SetUpAircraftFiles(s, Variant(c.type), "C:\\FS9");
    EXPECT_EQ(s.mainCfgPath, c.main);
    EXPECT_EQ(s.iaeCfgPath, c.iae);
    EXPECT_FALSE(s.isInstalled);
  }
  EXPECT_EQ(aircraft::FindAircraft(kNoAircraft), nullptr);
  EXPECT_EQ(aircraft::FindAircraft(6), nullptr);
  EXPECT_EQ(aircraft::FindAircraft("A319CJ"), nullptr);
}

// The ACJ counts crew and guests at 75 kg each, within its own limits, and
// shares the A319's empty weight and holds.
TEST(PayloadVariants, AcjLabelsAndLimits) {
  const LoadManagerVariant& acj = Variant(kACJ);
  EXPECT_EQ(acj.caption, "ACJ Load Manager");
  EXPECT_EQ(acj.payload.firstZoneLabel, "Crew");
  EXPECT_EQ(acj.payload.secondZoneLabel, "Guests");
  EXPECT_EQ(acj.dialogTemplate, 143);
  TempSimFolder sim;
  sim.PutAircraftCfg("Tessary Zel A319CJ",
                     Cfg("station_load.4=1200\r\nstation_load.5=6200\r\nstation_load.2=6000\r\n"));
  PayloadState s = Opened(sim, kACJ);
  ASSERT_TRUE(s.isInstalled);
  EXPECT_EQ(s.businessPax, 6);        // 7 crew in the file: limited to 6
  EXPECT_EQ(s.economyPax, 36);        // 37 guests: limited to 36
  EXPECT_EQ(s.forwardCargoPct, 100);  // 120 %
  EXPECT_EQ(s.emptyWeightKg, 40597);  // the A319's default, truncated
  int currentZfwKg = 0;
  const PayloadWeights w = RecomputePayload(s, acj.payload, currentZfwKg);
  EXPECT_EQ(w.businessWeight, 6 * 75);
  EXPECT_EQ(w.economyWeight, 36 * 75);
  EXPECT_EQ(w.forwardCargoWeight, 2260);
  EXPECT_EQ(currentZfwKg, 40597 + 450 + 2700 + 2260);
}

// An A320 with both folders: the main file is read, both receive the same
// weights, and nothing else of the IAE file changes. A station the main file
// lacks and the user left empty is written into neither file.
TEST(PayloadVariants, A320WithBothFolders) {
  TempSimFolder sim;
  const fs::path main =
      sim.PutAircraftCfg("Tessary Zel A320", Cfg("empty_weight=0\r\nstation_load.4=1984\r\nstation_load.2=7499\r\n"));
  const std::string iaeBefore = Cfg("empty_weight=94000\r\nstation_load.5=22817\r\nstation_load.3=3699\r\n");
  const fs::path iae = sim.PutAircraftCfg("Tessary Zel A320IAE", iaeBefore);
  PayloadState s = Opened(sim, kA320);
  EXPECT_EQ(s.emptyWeightKg, 42412);
  EXPECT_EQ(s.businessPax, 12);
  EXPECT_EQ(s.economyPax, 0);  // the IAE file's 138 are not read
  EXPECT_EQ(s.forwardCargoPct, 100);
  EXPECT_EQ(s.aftCargoPct, 0);
  s.economyPax = 100;
  s.weightFactor = kPoundDisplayFactor;  // closed in pounds: same file contents
  const PayloadSaveResult r = SaveAircraftPayload(s, Variant(kA320));
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.written, (std::vector<std::string>{s.mainCfgPath, s.iaeCfgPath}));
  EXPECT_TRUE(r.failed.empty());
  // The unchanged stations keep their lines; the changed one is added.
  const std::vector<std::string> stations = StationLines(Slurp(main));
  ASSERT_EQ(stations.size(), 3u);
  EXPECT_EQ(stations[0], "station_load.4=1984\r");
  EXPECT_EQ(stations[1], "station_load.2=7499\r");
  EXPECT_EQ(stations[2], "station_load.5=\"16534,  0.0, 0.0, 0.0, Coach\"\r");
  // The IAE file keeps its own empty weight and its aft hold, which the main
  // file does not give; the other stations take the main file's weights.
  EXPECT_EQ(Slurp(iae), Cfg("empty_weight=94000\r\nstation_load.5=\"16534,  0.0, 0.0, 0.0, Coach\"\r\n"
                            "station_load.3=3699\r\nstation_load.4=\"1984,   26.0, 0.0, 0.0, First\"\r\n"
                            "station_load.2=\"7499,   16.0, 0.0, 0.0, Baggage\"\r\n"));
}

// An A319 with only the IAE folder: installed, opened with the IAE file's
// own payload (the file it is saved to), and only the IAE file is written.
TEST(PayloadVariants, A319WithOnlyTheIaeFolder) {
  TempSimFolder sim;
  const fs::path iae = sim.PutAircraftCfg("Tessary Zel A319IAE", Cfg("empty_weight=95000\r\nstation_load.4=1322\r\n"));
  PayloadState s = Opened(sim, kA319);
  ASSERT_TRUE(s.isInstalled);
  EXPECT_EQ(s.emptyWeightKg, 43092);  // 95000 lb
  EXPECT_EQ(s.businessPax, 8);        // 1322 lb = 8 people
  EXPECT_EQ(s.economyPax + s.forwardCargoPct + s.aftCargoPct, 0);
  s.businessPax = 3;
  const PayloadSaveResult r = SaveAircraftPayload(s, Variant(kA319));
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.written, std::vector<std::string>{s.iaeCfgPath});
  EXPECT_EQ(Files(sim),
            (std::vector<std::string>{"Aircraft/Tessary Zel A319IAE/Aircraft.cfg",
                                      "Tessary/Vantor/Backups/Aircraft/Tessary Zel A319IAE/Aircraft.<stamp>.cfg"}));
  PayloadState reread;
  LoadPayload(reread, s.iaeCfgPath, Variant(kA319).payload);
  EXPECT_EQ(reread.businessPax, 3);
}

// An A321 with only the main folder (and an IAE folder without aircraft.cfg):
// only the main file is written, and no aircraft.cfg appears elsewhere.
TEST(PayloadVariants, A321WithOnlyTheMainFile) {
  TempSimFolder sim;
  sim.PutAircraftCfg("Tessary Zel A321", Cfg("empty_weight=106300\r\n"));
  fs::create_directories(sim.Root() / "Aircraft/Tessary Zel A321IAE/panel");
  PayloadState s = Opened(sim, kA321);
  s.forwardCargoPct = 50;
  s.aftCargoPct = 50;
  const PayloadSaveResult r = SaveAircraftPayload(s, Variant(kA321));
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.written, std::vector<std::string>{s.mainCfgPath});
  EXPECT_EQ(Files(sim),
            (std::vector<std::string>{"Aircraft/Tessary Zel A321/Aircraft.cfg",
                                      "Tessary/Vantor/Backups/Aircraft/Tessary Zel A321/Aircraft.<stamp>.cfg"}));
}

// File names of any case are found, read and written in place.
TEST(PayloadVariants, NamesOfAnyCase) {
  TempSimFolder sim;
  const fs::path file = sim.Put("aircraft/TESSARY ZEL A318/aircraft.CFG", Cfg("station_load.5=16369\r\n"));
  PayloadState s = Opened(sim, kA318);
  ASSERT_TRUE(s.isInstalled);
  EXPECT_EQ(s.economyPax, 99);
  s.economyPax = 98;
  EXPECT_TRUE(SaveAircraftPayload(s, Variant(kA318)).Ok());
  EXPECT_EQ(Files(sim),
            (std::vector<std::string>{"Tessary/Vantor/Backups/Aircraft/Tessary Zel A318/aircraft.<stamp>.cfg",
                                      "aircraft/TESSARY ZEL A318/aircraft.CFG"}));
  EXPECT_NE(Slurp(file).find("station_load.5=\"16203,  0.0, 0.0, 0.0, Coach\"\r\n"), std::string::npos);
}

// Saving must not be reported as done when nothing, or not everything, was
// written; a file that cannot be written stays byte for byte as it was.
TEST(PayloadVariants, SaveFailuresAreReported) {
  struct Case {
    const char* name;
    bool mainReadOnly, iaeReadOnly, removeMain, removeIae;
    std::vector<int> written, failed;  // 0 main, 1 IAE
  };
  const Case cases[] = {
      {"main read-only", true, false, false, false, {1}, {0}},
      {"IAE read-only", false, true, false, false, {0}, {1}},
      {"both read-only", true, true, false, false, {}, {0, 1}},
      {"both gone since opening", false, false, true, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempSimFolder sim;
    const std::string before = Cfg("station_load.4=1322\r\n");
    const fs::path main = sim.PutAircraftCfg("Tessary Zel A320", before);
    const fs::path iae = sim.PutAircraftCfg("Tessary Zel A320IAE", before);
    PayloadState s = Opened(sim, kA320);
    s.businessPax = 12;
    if (c.mainReadOnly) TempSimFolder::MakeReadOnly(main);
    if (c.iaeReadOnly) TempSimFolder::MakeReadOnly(iae);
    if (c.removeMain) fs::remove(main);
    if (c.removeIae) fs::remove(iae);
    const PayloadSaveResult r = SaveAircraftPayload(s, Variant(kA320));
    EXPECT_FALSE(r.Ok());
    const std::string paths[] = {s.mainCfgPath, s.iaeCfgPath};
    std::vector<std::string> written, failed;
    for (int i : c.written) written.push_back(paths[i]);
    for (int i : c.failed) failed.push_back(paths[i]);
    EXPECT_EQ(r.written, written);
    EXPECT_EQ(r.failed, failed);
    if (c.mainReadOnly) {
      EXPECT_EQ(Slurp(main), before);
    }
    if (c.iaeReadOnly) {
      EXPECT_EQ(Slurp(iae), before);
    }
    if (c.removeMain && c.removeIae) {
      EXPECT_TRUE(Files(sim).empty());
    }
  }
}

// A change made without the window reads the main file once for its load and
// its save; it must give what opening the load manager, changing the loads and
// pressing OK give: the same state, the same result and the same bytes in
// every file.
TEST(PayloadVariants, AChangeInOneReadEqualsOpeningChangingAndSaving) {
  struct Case {
    const char* name;
    int type;
    std::vector<std::pair<std::string, std::string>> files;  // folder below Aircraft, content
    bool mainReadOnly;
    PayloadChange change;
  };
  const std::string full =
      Cfg("empty_weight=94000\r\nstation_load.4=\"1984,   26.0, 0.0, 0.0, First ; front\"\r\nstation_load.5=16369\r\n"
          "station_load.2=7499\r\nstation_load.3=99999\r\n");
  const Case cases[] = {
      {"both files, loads changed",
       kA320,
       {{"Tessary Zel A320", full}, {"Tessary Zel A320IAE", Cfg("")}},
       false,
       [](PayloadState& s) {
         s.businessPax = 3;
         s.aftCargoPct = 40;
       }},
      {"nothing changed: no byte written",
       kA320,
       {{"Tessary Zel A320", full}, {"Tessary Zel A320IAE", full}},
       false,
       [](PayloadState&) {}},
      {"stations missing, one given",
       kA321,
       {{"Tessary Zel A321", Cfg("empty_weight=1\r\n")}},
       false,
       [](PayloadState& s) { s.economyPax = 169; }},
      {"only the IAE file", kA319, {{"Tessary Zel A319IAE", full}}, false, [](PayloadState& s) { s.economyPax = 7; }},
      {"main file read-only",
       kA320,
       {{"Tessary Zel A320", full}, {"Tessary Zel A320IAE", full}},
       true,
       [](PayloadState& s) { s.forwardCargoPct = 10; }},
      {"main file read-only, nothing changed", kA318, {{"Tessary Zel A318", full}}, true, [](PayloadState&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempSimFolder threeSteps, oneRead;
    for (const TempSimFolder* sim : {&threeSteps, &oneRead}) {
      for (const auto& [folder, content] : c.files) {
        const fs::path file = sim->PutAircraftCfg(folder, content);
        if (c.mainReadOnly && folder.find("IAE") == std::string::npos) TempSimFolder::MakeReadOnly(file);
      }
    }
    PayloadState expected = Opened(threeSteps, c.type);
    c.change(expected);
    const PayloadSaveResult expectedResult = SaveAircraftPayload(expected, Variant(c.type));

    PayloadState s;
    SetUpAircraftFiles(s, Variant(c.type), oneRead.Root().string());
    const PayloadSaveResult r = ChangeAircraftPayload(s, Variant(c.type), c.change);

    EXPECT_EQ(
        std::make_tuple(s.weightFactor, s.emptyWeightKg, s.businessPax, s.economyPax, s.forwardCargoPct, s.aftCargoPct),
        std::make_tuple(expected.weightFactor, expected.emptyWeightKg, expected.businessPax, expected.economyPax,
                        expected.forwardCargoPct, expected.aftCargoPct));
    ASSERT_TRUE(s.stored && expected.stored);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ((*s.stored)[i].present, (*expected.stored)[i].present) << "station " << i;
      EXPECT_EQ((*s.stored)[i].load, (*expected.stored)[i].load) << "station " << i;
      EXPECT_EQ((*s.stored)[i].pounds, (*expected.stored)[i].pounds) << "station " << i;
    }
    auto relative = [](const std::vector<std::string>& paths, const TempSimFolder& sim) {
      std::vector<std::string> out;
      for (const std::string& p : paths) out.push_back(p.substr(sim.Root().string().size()));
      return out;
    };
    EXPECT_EQ(relative(r.written, oneRead), relative(expectedResult.written, threeSteps));
    EXPECT_EQ(relative(r.failed, oneRead), relative(expectedResult.failed, threeSteps));
    EXPECT_EQ(r.zfwKg, expectedResult.zfwKg);
    ASSERT_EQ(Files(oneRead), Files(threeSteps));
    for (const std::string& file : Files(oneRead)) {
      EXPECT_EQ(Slurp(oneRead.Root() / file), Slurp(threeSteps.Root() / file)) << file;
    }
  }
}

TEST(PayloadVariants, NotInstalledWritesNothing) {
  TempSimFolder sim;
  fs::create_directories(sim.Root() / "Aircraft/Tessary Zel A320/panel");
  fs::create_directories(sim.Root() / "Aircraft/Tessary Zel A320IAE");
  fs::create_directories(sim.Root() / "Aircraft/Tessary Zel A320IAE/Aircraft.cfg");  // a folder is not a file
  PayloadState s = Opened(sim, kA320);
  EXPECT_FALSE(s.isInstalled);
  s.businessPax = 1;
  const PayloadSaveResult r = SaveAircraftPayload(s, Variant(kA320));
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(r.written.empty());
  EXPECT_TRUE(Files(sim).empty());
}

// A real aircraft.cfg (CRLF, comments, variations, oddly spaced station
// lines): after a save, the four station lines are the only bytes that differ.
TEST(PayloadVariants, RealisticFileKeepsEveryOtherByte) {
  const std::string fixture = Slurp(fs::path(FLEET_SOURCE_DIR) / "tests/fixtures/payload/aircraft_a320_crlf.cfg");
  ASSERT_NE(fixture, "<no file>");
  TempSimFolder sim;
  const fs::path main = sim.PutAircraftCfg("Tessary Zel A320", fixture);
  PayloadState s = Opened(sim, kA320);
  EXPECT_EQ(s.emptyWeightKg, 42412);
  EXPECT_EQ(s.businessPax, 12);
  EXPECT_EQ(s.economyPax, 138);
  EXPECT_EQ(s.forwardCargoPct, 60);
  EXPECT_EQ(s.aftCargoPct, 60);
  s.businessPax = 4;
  s.economyPax = 120;
  s.forwardCargoPct = 25;
  s.aftCargoPct = 0;
  ASSERT_TRUE(SaveAircraftPayload(s, Variant(kA320)).Ok());

  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find("\r\n", pos);
      if (end == std::string::npos) end = text.size();
      out.push_back(text.substr(pos, end - pos));
      pos = end + 2;
    }
    return out;
  };
  const std::string after = Slurp(main);
  ASSERT_EQ(after.size() >= 2 ? after.substr(after.size() - 2) : after, "\r\n");
  const std::vector<std::string> old = lines(fixture);
  const std::vector<std::string> now = lines(after);
  ASSERT_EQ(now.size(), old.size());
  // What the fixture's station lines become, each keeping its indentation, the
  // key as spelled in the file and everything after its weight: the aft
  // hold stays 30 ft behind the datum.
  const std::vector<std::pair<std::string, std::string>> changed = {
      {"station_load.2 = 4500.0, 16.0, 0.0, 0.0, Forward Cargo",
       "station_load.2=\"1873, 16.0, 0.0, 0.0, Forward Cargo\""},
      {"  station_load.3=6000.0, -30.0, 0.0, 0.0, Aft Cargo", "  station_load.3=\"0, -30.0, 0.0, 0.0, Aft Cargo\""},
      {"station_load.4 = 1984.0, 26.0, 0.0, 0.0, First", "station_load.4=\"661, 26.0, 0.0, 0.0, First\""},
      {"Station_Load.5=22817.0,  0.0, 0.0, 0.0, Coach", "Station_Load.5=\"19841,  0.0, 0.0, 0.0, Coach\""},
  };
  int differing = 0;
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (old[i] == now[i]) continue;
    ++differing;
    bool expected = false;
    for (const auto& [from, to] : changed) expected = expected || (old[i] == from && now[i] == to);
    EXPECT_TRUE(expected) << "line " << i + 1 << ": \"" << old[i] << "\" became \"" << now[i] << "\"";
  }
  EXPECT_EQ(differing, 4);
}

// The load manager reads its types from the one aircraft table.
TEST(PayloadVariants, EachTypeIsItsRowOfTheAircraftTable) {
  for (const aircraft::Aircraft& row : aircraft::kAircraft) {
    SCOPED_TRACE(std::string(row.name));
    const LoadManagerVariant* v = aircraft::FindAircraft(row.aircraftType);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->name, row.name);
    EXPECT_EQ(v->caption, row.caption);
    EXPECT_EQ(v->dialogTemplate, row.dialogTemplate);
    EXPECT_EQ(v->mainCfgPath, row.mainCfgPath);
    EXPECT_EQ(aircraft::FindAircraft(row.name), &row);
    EXPECT_EQ(aircraft::FindAircraft(row.aircraftType), &row);
  }
  EXPECT_EQ(aircraft::FindAircraft(kNoAircraft), nullptr);
  EXPECT_EQ(aircraft::FindAircraft(6), nullptr);
  EXPECT_EQ(aircraft::FindAircraft("acj")->aircraftType, kACJ);
  EXPECT_EQ(aircraft::FindAircraft("A319CJ"), nullptr);
}

// The saved zero-fuel weight comes from the payload just saved, whatever the
// last recomputation of another state left behind.
TEST(PayloadVariants, SaveResultCarriesTheZeroFuelWeightOfThePayloadSaved) {
  TempSimFolder sim;
  sim.PutAircraftCfg("Tessary Zel A318", Cfg("station_load.4=1200\r\n"));
  PayloadState s = Opened(sim, kA318);
  s.businessPax = 8;
  s.economyPax = 99;
  s.forwardCargoPct = 100;
  s.aftCargoPct = 100;
  const PayloadSaveResult saved = SaveAircraftPayload(s, Variant(kA318));
  ASSERT_TRUE(saved.Ok());
  EXPECT_EQ(saved.zfwKg, 51074);  // the full A318 without empty_weight
  s.weightFactor = kPoundDisplayFactor;
  EXPECT_EQ(SaveAircraftPayload(s, Variant(kA318)).zfwKg, 51073);  // formed in the unit in force
}
