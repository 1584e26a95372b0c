// Payload arithmetic and the payload stations of aircraft.cfg.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/profile.h"
#include "fleetpanel/payload/payload.h"
#include "fleetpanel/payload/installed_aircraft.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace payload;
using aircraft::kA318;
using aircraft::kA319;
using aircraft::kA320;
using aircraft::kA321;
using aircraft::kACJ;

namespace {

const PayloadSpec& SpecOf(int aircraftType) { return aircraft::AircraftOf(aircraftType).payload; }

PayloadState Loads(int business, int economy, int forwardPct, int aftPct, int emptyWeightKg,
                   float factor = kKilogramDisplayFactor) {
  PayloadState s;
  s.weightFactor = factor;
  s.emptyWeightKg = emptyWeightKg;
  s.businessPax = business;
  s.economyPax = economy;
  s.forwardCargoPct = forwardPct;
  s.aftCargoPct = aftPct;
  return s;
}

using testsupport::TempDir;

}  // namespace

TEST(PayloadModel, PoundDisplayFactorIsTheNearestFloat) {
  EXPECT_EQ(static_cast<double>(kPoundDisplayFactor), 2.204585552215576);
  EXPECT_NE(static_cast<double>(kPoundDisplayFactor), kLbPerKg);
}

// A full A318 without "empty_weight", shown in kilograms and in pounds.
TEST(PayloadModel, FullA318InBothUnits) {
  struct Case {
    const char* unit;
    float factor;
    PayloadWeights expected;
  };
  const Case cases[] = {
      {"kg", kKilogramDisplayFactor, {600, 7425, 8025, 1614, 2131, 3745, 39304, 51074, 51074}},
      {"lb", kPoundDisplayFactor, {1323, 16369, 17691, 3558, 4698, 8256, 86649, 51073, 112595}},
  };
  const PayloadSpec& spec = SpecOf(kA318);
  int currentZfwKg = 0;  // the run's value, which the recomputation publishes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    PayloadState s = Loads(8, 99, 100, 100, EmptyWeightKgFromText(common::kUndefined, spec), c.factor);
    currentZfwKg = -1;
    const PayloadWeights w = RecomputePayload(s, spec, currentZfwKg);
    const PayloadWeights& e = c.expected;
    EXPECT_EQ(w.businessWeight, e.businessWeight);
    EXPECT_EQ(w.economyWeight, e.economyWeight);
    EXPECT_EQ(w.paxWeight, e.paxWeight);
    EXPECT_EQ(w.forwardCargoWeight, e.forwardCargoWeight);
    EXPECT_EQ(w.aftCargoWeight, e.aftCargoWeight);
    EXPECT_EQ(w.cargoWeight, e.cargoWeight);
    EXPECT_EQ(w.aircraftWeight, e.aircraftWeight);
    EXPECT_EQ(w.zfwKg, e.zfwKg);
    EXPECT_EQ(w.zfw, e.zfw);
    // The recomputation publishes its results.
    EXPECT_EQ(currentZfwKg, e.zfwKg);
    EXPECT_EQ(s.forwardCargoWeight, e.forwardCargoWeight);
    EXPECT_EQ(s.aftCargoWeight, e.aftCargoWeight);
    // The pure computation gives the same without touching the process value.
    currentZfwKg = -1;
    const PayloadWeights again = ComputePayloadWeights(s, spec);
    EXPECT_EQ(again.zfw, e.zfw);
    EXPECT_EQ(currentZfwKg, -1);
  }
}

// Single rows as the load manager shows them.
TEST(PayloadModel, RowWeightsInBothUnits) {
  struct Case {
    int type;
    PayloadState state;
    int economyKg, economyLb, forwardKg, forwardLb, aftKg;
  };
  const Case cases[] = {
      {kA320, Loads(0, 138, 0, 0, 0), 10350, 22817, 0, 0, 0},
      {kA318, Loads(0, 0, 37, 37, 0), 0, 0, 597, 1316, 788},
      {kACJ, Loads(6, 36, 0, 0, 0), 2700, 5952, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const PayloadSpec& spec = SpecOf(c.type);
    PayloadState s = c.state;
    const PayloadWeights kg = ComputePayloadWeights(s, spec);
    EXPECT_EQ(kg.economyWeight, c.economyKg);
    EXPECT_EQ(kg.forwardCargoWeight, c.forwardKg);
    EXPECT_EQ(kg.aftCargoWeight, c.aftKg);
    s.weightFactor = kPoundDisplayFactor;
    const PayloadWeights lb = ComputePayloadWeights(s, spec);
    EXPECT_EQ(lb.economyWeight, c.economyLb);
    EXPECT_EQ(lb.forwardCargoWeight, c.forwardLb);
    // Back to kilograms: every value exactly as before.
    s.weightFactor = kKilogramDisplayFactor;
    const PayloadWeights back = ComputePayloadWeights(s, spec);
    EXPECT_EQ(back.economyWeight, kg.economyWeight);
    EXPECT_EQ(back.zfw, kg.zfw);
    EXPECT_EQ(back.cargoWeight, kg.cargoWeight);
  }
}

// The display factor is the float, not the exact reciprocal of 0.4536: an
// empty weight of 80000 lb (36288 kg) shows as 80000 lb again, where the
// double 2.204585537918871 would show 79999.
TEST(PayloadModel, PoundsShownWithTheFloatFactor) {
  const PayloadSpec& spec = SpecOf(kA319);
  for (int lb : {68750, 80000, 92500}) {
    PayloadState s = Loads(0, 0, 0, 0, EmptyWeightKgFromText(std::to_string(lb), spec), kPoundDisplayFactor);
    const PayloadWeights w = ComputePayloadWeights(s, spec);
    EXPECT_EQ(w.aircraftWeight, lb);
    EXPECT_EQ(w.zfw, lb);
  }
}

TEST(PayloadModel, EmptyLoadsGiveZfwEqualToAircraftWeight) {
  const PayloadSpec& spec = SpecOf(kA321);
  const PayloadWeights w = ComputePayloadWeights(Loads(0, 0, 0, 0, 48216), spec);
  EXPECT_EQ(w.paxWeight, 0);
  EXPECT_EQ(w.cargoWeight, 0);
  EXPECT_EQ(w.zfw, w.aircraftWeight);
  EXPECT_EQ(w.zfw, 48216);
}

// The four station lines, byte for byte, of a full A318; the unit on screen
// makes no difference.
TEST(PayloadModel, StationLinesOfAFullA318) {
  const PayloadSpec& spec = SpecOf(kA318);
  const std::vector<common::ProfileWrite> expected = {
      {"WEIGHT_AND_BALANCE", "station_load.4", "\"1322,   26.0, 0.0, 0.0, First\""},
      {"WEIGHT_AND_BALANCE", "station_load.5", "\"16369,  0.0, 0.0, 0.0, Coach\""},
      {"WEIGHT_AND_BALANCE", "station_load.2", "\"3558,   16.0, 0.0, 0.0, Baggage\""},
      {"WEIGHT_AND_BALANCE", "station_load.3", "\"4697,   0.0, 0.0, 0.0, Cargo\""},
  };
  for (float factor : {kKilogramDisplayFactor, kPoundDisplayFactor}) {
    const auto writes = StationWrites(Loads(8, 99, 100, 100, 39304, factor), spec);
    ASSERT_EQ(writes.size(), expected.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i].section, expected[i].section);
      EXPECT_EQ(writes[i].key, expected[i].key);
      EXPECT_EQ(writes[i].value, expected[i].value);
    }
  }
}

TEST(PayloadModel, ReadingOneValue) {
  const PayloadSpec& a318 = SpecOf(kA318);
  const PayloadSpec& a320 = SpecOf(kA320);
  struct EmptyCase {
    const PayloadSpec* spec;
    std::string text;
    int kg;
  };
  const EmptyCase empties[] = {
      {&a320, std::string(common::kUndefined), 42411},  // absent: truncated
      {&a320, "0", 42412},                              // zero: rounded
      {&a320, "-93500", 42412},
      {&a320, "heavy", 42412},
      {&a320, "", 42412},
      {&a318, "86650.0", 39304},
      {&a318, "  +1000 lb", 454},
      {&a318, "1001", 454},  // 454.05 kg
      {&a318, "1002", 455},  // 454.51 kg
  };
  for (const EmptyCase& c : empties) EXPECT_EQ(EmptyWeightKgFromText(c.text, *c.spec), c.kg) << c.text;

  struct PaxCase {
    std::string text;
    int pax;
  };
  const PaxCase pax[] = {
      {std::string(common::kUndefined), 0},
      {"0", 0},
      {"-1322,   26.0, 0.0, 0.0, First", 0},
      {"First", 0},
      {"", 0},
      {"1322,   26.0, 0.0, 0.0, First", 8},
      {"16369,  0.0, 0.0, 0.0, Coach", 99},
      {"3000, 26.0, 0.0, 0.0, First", 18},  // limited only by LoadPayload
      {"82", 0},                            // 0.496 person
      {"83", 1},                            // 0.502 person
  };
  for (const PaxCase& c : pax) EXPECT_EQ(PaxFromStationText(c.text), c.pax) << c.text;

  struct CargoCase {
    std::string text;
    int holdKg;
    int pct;
  };
  const CargoCase cargo[] = {
      {std::string(common::kUndefined), 1614, 0},
      {"-5", 1614, 0},
      {"bags", 1614, 0},
      {"3558,   16.0, 0.0, 0.0, Baggage", 1614, 100},
      {"4697", 2131, 100},
      {"1316", 1614, 37},
      {"9000", 1614, 253},  // limited only by LoadPayload
  };
  for (const CargoCase& c : cargo) EXPECT_EQ(CargoPctFromStationText(c.text, c.holdKg), c.pct) << c.text;
}

// LoadPayload on real files: the quotes of written lines, limits, and files
// that are missing or give nothing usable.
TEST(PayloadModel, LoadPayloadFromFiles) {
  TempDir dir;
  const PayloadSpec& a318 = SpecOf(kA318);
  struct Case {
    const char* name;
    std::string content;  // empty: no file at all
    PayloadState expected;
  };
  const Case cases[] = {
      {"missing file", "", Loads(0, 0, 0, 0, 39304)},
      {"written lines",
       "[WEIGHT_AND_BALANCE]\r\nempty_weight=86650.0\r\n"
       "station_load.4=\"1322,   26.0, 0.0, 0.0, First\"\r\n"
       "station_load.5=\"16369,  0.0, 0.0, 0.0, Coach\"\r\n"
       "station_load.2=\"3558,   16.0, 0.0, 0.0, Baggage\"\r\n"
       "station_load.3=\"4697,   0.0, 0.0, 0.0, Cargo\"\r\n",
       Loads(8, 99, 100, 100, 39304)},
      {"above the limits",
       "[weight_and_balance]\nEMPTY_WEIGHT = 90000\nstation_load.4 = 3000, 26.0, 0.0, 0.0, First\n"
       "station_load.5=99999999999\nstation_load.2=9000\nstation_load.3=99999\n",
       Loads(8, 99, 100, 100, 40824)},
      {"negative, zero and text",
       "[WEIGHT_AND_BALANCE]\nempty_weight=0\nstation_load.4=-600\nstation_load.5=0\n"
       "station_load.2=Baggage\nstation_load.3=\n",
       Loads(0, 0, 0, 0, 39304)},
      {"stations of another section",
       "[fltsim.0]\nstation_load.4=1322\n[WEIGHT_AND_BALANCE]\nempty_weight=86650\n[GeneralEngineData]\n"
       "station_load.5=16369\n",
       Loads(0, 0, 0, 0, 39304)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        c.content.empty() ? dir.File("absent.cfg") : dir.Put(std::string(c.name) + ".cfg", c.content).string();
    PayloadState s = Loads(5, 5, 5, 5, 5);
    LoadPayload(s, path, a318);
    EXPECT_EQ(s.emptyWeightKg, c.expected.emptyWeightKg);
    EXPECT_EQ(s.businessPax, c.expected.businessPax);
    EXPECT_EQ(s.economyPax, c.expected.economyPax);
    EXPECT_EQ(s.forwardCargoPct, c.expected.forwardCargoPct);
    EXPECT_EQ(s.aftCargoPct, c.expected.aftCargoPct);
  }
}

// Every count and every percentage of every type survives a save into a file
// and a load from it.
TEST(PayloadModel, EveryLoadSurvivesSaveThenLoad) {
  TempDir dir;
  for (const aircraft::Aircraft& v : aircraft::kAircraft) {
    const PayloadSpec& spec = v.payload;
    const std::string path = dir.Put(std::string(v.name) + ".cfg", "[WEIGHT_AND_BALANCE]\nempty_weight=80000\n");
    const int steps = std::max(spec.maxEconomyPax, 100) + 1;
    for (int k = 0; k < steps; ++k) {
      // Offsets make the four loads differ from each other in every step.
      const PayloadState saved = Loads(k % (spec.maxBusinessPax + 1), k % (spec.maxEconomyPax + 1), (k + 37) % 101,
                                       (steps - 1 - k) % 101, 0, kPoundDisplayFactor);
      ASSERT_TRUE(SavePayload(saved, path, spec)) << v.name << " step " << k;
      PayloadState loaded;
      LoadPayload(loaded, path, spec);
      ASSERT_EQ(loaded.businessPax, saved.businessPax) << v.name << " step " << k;
      ASSERT_EQ(loaded.economyPax, saved.economyPax) << v.name << " step " << k;
      ASSERT_EQ(loaded.forwardCargoPct, saved.forwardCargoPct) << v.name << " step " << k;
      ASSERT_EQ(loaded.aftCargoPct, saved.aftCargoPct) << v.name << " step " << k;
      ASSERT_EQ(loaded.emptyWeightKg, 36288) << v.name;  // never written
    }
  }
}

TEST(PayloadModel, SavePayloadNeverCreatesAFile) {
  TempDir dir;
  const std::string path = dir.File("Aircraft.cfg");
  EXPECT_FALSE(SavePayload(Loads(1, 1, 1, 1, 0), path, SpecOf(kA318)));
  EXPECT_FALSE(fs::exists(path));
}

// A load outside its range (only possible through a caller's mistake) is
// saved at its limit, never as a negative or oversized station.
TEST(PayloadModel, StationWritesLimitTheLoads) {
  const PayloadSpec& spec = SpecOf(kA318);
  const auto over = StationWrites(Loads(9, 500, 101, 250, 0), spec);
  const auto full = StationWrites(Loads(8, 99, 100, 100, 0), spec);
  const auto under = StationWrites(Loads(-1, -99, -5, -100, 0), spec);
  const auto none = StationWrites(Loads(0, 0, 0, 0, 0), spec);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(over[i].value, full[i].value);
    EXPECT_EQ(under[i].value, none[i].value);
  }
}

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stations as the simulator's own files write them: four numbers and a
// comment, CRLF line ends.
constexpr const char* kCommentedA320 =
    "[WEIGHT_AND_BALANCE]\r\n"
    "empty_weight = 93100.0\r\n"
    "station_load.0 = 170, 40.0, -1.5, 0.0     // Pilot\r\n"
    "station_load.2 = 3300, 16.0, 0.0, 0.0    // Forward Cargo\r\n"
    "station_load.3 = 4200, 0.0, 0.0, 0.0     // Aft Cargo\r\n"
    "station_load.4 = 1984, 26.0, 0.0, 0.0    // Business Class\r\n"
    "station_load.5 = 19183, 0.0, 0.0, 0.0    // Economy Class\r\n";

}  // namespace

// Saving a payload nobody changed keeps the file byte for byte, whatever the
// stations' weights round to and whatever follows their numbers; a station
// that is changed gets its new weight and keeps its comment.
TEST(PayloadModel, AnUnchangedPayloadLeavesTheFileAsItWas) {
  TempDir dir;
  const PayloadSpec& spec = SpecOf(kA320);
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"stations with comments (weights that do not round-trip: 3300 reads as 44 %)", kCommentedA320},
      {"stations written by the load manager",
       "[WEIGHT_AND_BALANCE]\nstation_load.4=\"1984,   26.0, 0.0, 0.0, First\"\n"
       "station_load.5=\"19183,  0.0, 0.0, 0.0, Coach\"\nstation_load.2=\"3300,   16.0, 0.0, 0.0, Baggage\"\n"
       "station_load.3=\"4200,   0.0, 0.0, 0.0, Cargo\"\n"},
      {"stations missing (the load manager shows them empty)",
       "[WEIGHT_AND_BALANCE]\nempty_weight=80000\nstation_load.4=661\n"},
      {"a bare weight and a weight below one person",
       "[WEIGHT_AND_BALANCE]\nstation_load.4=1984\nstation_load.5=10\n"
       "station_load.2=0\nstation_load.3=1, 2, 3, 4 ; aft\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Put("Aircraft.cfg", c.content);
    PayloadState s;
    LoadPayload(s, path, spec);
    ASSERT_TRUE(SavePayload(s, path, spec));
    EXPECT_EQ(FileBytes(path), c.content);
    // Switching the unit is no change of the payload either.
    s.weightFactor = kPoundDisplayFactor;
    ASSERT_TRUE(SavePayload(s, path, spec));
    EXPECT_EQ(FileBytes(path), c.content);
  }
}

TEST(PayloadModel, AChangedStationKeepsWhatFollowsItsNumbers) {
  TempDir dir;
  const PayloadSpec& spec = SpecOf(kA320);
  const std::string path = dir.Put("Aircraft.cfg", kCommentedA320);
  PayloadState s;
  LoadPayload(s, path, spec);
  ASSERT_EQ(s.forwardCargoPct, 44);
  s.forwardCargoPct = 50;  // 1701 kg
  s.economyPax = 0;
  ASSERT_TRUE(SavePayload(s, path, spec));
  std::string expected = kCommentedA320;
  auto replace = [&expected](const std::string& from, const std::string& to) {
    const std::size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  // 1701 kg are 3749.99 lb.
  // Only the weight changes: the positions and the comment stay byte for byte.
  replace("station_load.2 = 3300, 16.0, 0.0, 0.0    // Forward Cargo",
          "station_load.2=\"3749, 16.0, 0.0, 0.0    // Forward Cargo\"");
  replace("station_load.5 = 19183, 0.0, 0.0, 0.0    // Economy Class",
          "station_load.5=\"0, 0.0, 0.0, 0.0    // Economy Class\"");
  EXPECT_EQ(FileBytes(path), expected);
  // What was written reads back as the new loads, and saving again changes nothing.
  PayloadState again;
  LoadPayload(again, path, spec);
  EXPECT_EQ(again.forwardCargoPct, 50);
  EXPECT_EQ(again.economyPax, 0);
  EXPECT_EQ(again.businessPax, s.businessPax);
  ASSERT_TRUE(SavePayload(again, path, spec));
  EXPECT_EQ(FileBytes(path), expected);
}

// A save never moves a station: whatever positions a station line holds
// (the aft hold well behind the datum, a lateral offset, decimals, a sign,
// tabs), only its weight changes, in the main and in the IAE file alike; a
// missing line is added at the fixed positions.
TEST(PayloadModel, ASaveKeepsEveryStationWhereTheFileHasIt) {
  TempDir dir;
  const PayloadSpec& spec = SpecOf(kA320);
  const std::string lines =
      "station_load.2 = 3300, 23.75, -0.5, -2.0 ; forward hold\r\n"
      "station_load.3 = \"4200,\t-41.2,0.0,  -1.5, Aft Cargo\"\r\n"
      "station_load.4 = 1984, +26.0, 0.0, 1.25\r\n";
  const std::string main = dir.Put("main.cfg", "[WEIGHT_AND_BALANCE]\r\n" + lines);
  const std::string iae = dir.Put("iae.cfg", "[WEIGHT_AND_BALANCE]\r\nempty_weight=1\r\n" + lines);
  for (const std::string& path : {main, iae}) {
    SCOPED_TRACE(path);
    PayloadState s;
    LoadPayload(s, path, spec);
    s.forwardCargoPct = 50;  // 3749 lb
    s.aftCargoPct = 10;      // 453 kg = 998 lb
    s.businessPax = 1;       // 165 lb
    s.economyPax = 2;        // a missing line: 330 lb at the fixed positions
    ASSERT_TRUE(SavePayload(s, path, spec));
    const std::string bytes = FileBytes(path);
    for (const char* line :
         {"station_load.2=\"3749, 23.75, -0.5, -2.0 ; forward hold\"\r\n",
          "station_load.3=\"998,\t-41.2,0.0,  -1.5, Aft Cargo\"\r\n", "station_load.4=\"165, +26.0, 0.0, 1.25\"\r\n",
          "station_load.5=\"330,  0.0, 0.0, 0.0, Coach\"\r\n"}) {
      EXPECT_NE(bytes.find(line), std::string::npos) << line << "\n" << bytes;
    }
  }
}

// A stored weight outside the window's limits is saved at the limit, as the
// window shows it; a station without four numbers gets the station's name.
TEST(PayloadModel, AStoredWeightOutsideTheLimitsIsSavedAtTheLimit) {
  TempDir dir;
  const PayloadSpec& spec = SpecOf(kA318);
  const std::string path = dir.Put("Aircraft.cfg",
                                   "[WEIGHT_AND_BALANCE]\nstation_load.4=3000, 26.0, 0.0, 0.0 // 18 people\n"
                                   "station_load.5=-600\nstation_load.2=Baggage\nstation_load.3=4697\n");
  PayloadState s;
  LoadPayload(s, path, spec);
  ASSERT_TRUE(SavePayload(s, path, spec));
  EXPECT_EQ(FileBytes(path),
            "[WEIGHT_AND_BALANCE]\nstation_load.4=\"1322, 26.0, 0.0, 0.0 // 18 people\"\n"
            "station_load.5=\"0,  0.0, 0.0, 0.0, Coach\"\nstation_load.2=\"0,   16.0, 0.0, 0.0, Baggage\"\n"
            "station_load.3=4697\n");
}

// Both engine variants: the file the payload was read from keeps its bytes,
// the other one receives the stored weights exactly (at its own positions).
TEST(PayloadModel, TheOtherEngineVariantReceivesTheStoredWeights) {
  TempDir dir;
  const PayloadSpec& spec = SpecOf(kA320);
  const std::string main = dir.Put("main.cfg", kCommentedA320);
  const std::string iae = dir.Put("iae.cfg", "[WEIGHT_AND_BALANCE]\nstation_load.2=1, 16.0, 0.0, 0.0 // fwd\n");
  PayloadState s;
  LoadPayload(s, main, spec);
  ASSERT_TRUE(SavePayload(s, main, spec));
  ASSERT_TRUE(SavePayload(s, iae, spec));
  EXPECT_EQ(FileBytes(main), kCommentedA320);
  EXPECT_EQ(FileBytes(iae),
            "[WEIGHT_AND_BALANCE]\nstation_load.2=\"3300, 16.0, 0.0, 0.0 // fwd\"\n"
            "station_load.4=\"1984,   26.0, 0.0, 0.0, First\"\nstation_load.5=\"19183,  0.0, 0.0, 0.0, Coach\"\n"
            "station_load.3=\"4200,   0.0, 0.0, 0.0, Cargo\"\n");
}
