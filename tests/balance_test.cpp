// The balance: the mean aerodynamic chord, the centres of gravity in % MAC,
// the burn order and the verdicts, against figures worked by hand from the
// rules of fleetpanel/payload/balance.h.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/profile.h"
#include "fleetpanel/payload/balance.h"
#include "fleetpanel/payload/installed_aircraft.h"
#include "tests/test_support.h"

using namespace balance;

namespace {

constexpr double kLb = 2.204585537918871;  // pounds per kilogram

// The demo A320's file as far as the balance reads it.
const std::string kDemoA320 =
    "[WEIGHT_AND_BALANCE]\r\n"
    "max_gross_weight = 169756  // (pounds)\r\n"
    "empty_weight = 93100.0    // (pounds)\r\n"
    "empty_weight_CG_position     = -3.5, 0.0, 0.0       // (feet)\r\n"
    "station_load.0 = 170, 40.0, -1.5, 0.0     // Pilot\r\n"
    "station_load.1 = 170, 40.0,  1.5, 0.0     // Co-Pilot\r\n"
    "station_load.2 = 3300, 16.0, 0.0, 0.0    // Forward Cargo\r\n"
    "station_load.3 = 4200, 0.0, 0.0, 0.0     // Aft Cargo\r\n"
    "station_load.4 = 1984, 26.0, 0.0, 0.0    // Business Class\r\n"
    "station_load.5 = 19183, 0.0, 0.0, 0.0     // Economy Class\r\n"
    "[fuel]\r\n"
    "Center1 = -4.0, 0.0, -1.0, 2179.0, 0.0\r\n"
    "LeftMain = -6.0, -15.0, 0.0, 1816.0, 0.0\r\n"
    "RightMain = -6.0, 15.0, 0.0, 1816.0, 0.0\r\n"
    "LeftAux = -8.0, -30.0, 1.0, 230.0, 0.0\r\n"
    "RightAux = -8.0, 30.0, 1.0, 230.0, 0.0\r\n"
    "[airplane_geometry]\r\n"
    "wing_area = 1317.5\r\n"
    "wing_span = 111.8\r\n"
    "wing_root_chord = 20.0\r\n";

// The demo's MAC (wing_area 1317.5, wing_span 111.8, wing_root_chord 20.0).
constexpr double kDemoMacFt = 13.69360665958345;

BalanceFacts FactsOf(const std::string& content) {
  return BalanceFactsOf(common::ProfileSnapshot(content, {payload::kWeightSection, kFuelSection, kGeometrySection}));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

const aircraft::Aircraft& A320() { return aircraft::AircraftOf(aircraft::kA320); }

// The payload of CONTENT as the load manager opens it.
payload::PayloadState SavedPayloadOf(const std::string& content) {
  payload::PayloadState state;
  payload::LoadPayloadFrom(state, common::ProfileSnapshot(content, {payload::kWeightSection}), A320().payload);
  return state;
}

// --- The mean aerodynamic chord ------------------------------------------------

struct MacRow {
  const char* what;
  WingGeometry wing;
  double macFt, spanwiseFt, lemacFt, taper;
};

TEST(MeanAerodynamicChord, StraightTaperedWingRows) {
  const double tan25 = std::tan(25.0 * 3.14159265358979323846 / 180.0);
  const MacRow rows[] = {
      // SMC 11.7844, c_t 3.5689, l 0.178444; y = 111.8/6 * 1.356887/1.178444.
      {"a wing without sweep or apex",
       {1317.5, 111.8, 20.0, {}, {}, {}},
       kDemoMacFt,
       21.4548513598988,
       0.0,
       0.178443649373882},
      {"sweep and apex",
       {1317.5, 111.8, 20.0, {}, 25.0, 40.0},
       kDemoMacFt,
       21.4548513598988,
       40.0 - 21.4548513598988 * tan25,
       0.178443649373882},
      {"wing_cg_ref_chord replaces the formula's MAC",
       {1317.5, 111.8, 20.0, 14.5, {}, {}},
       14.5,
       21.4548513598988,
       0.0,
       0.178443649373882},
      {"wing_cg_ref_chord of 0 is not there",
       {1317.5, 111.8, 20.0, 0.0, {}, {}},
       kDemoMacFt,
       21.4548513598988,
       0.0,
       0.178443649373882},
      // SMC 10; 25 > 20, so c_r = 10, l = 1: a rectangle, MAC 10, y = span / 4.
      {"a root chord above twice SMC", {1000.0, 100.0, 25.0, {}, {}, {}}, 10.0, 25.0, 0.0, 1.0},
      // Exactly twice SMC stays: c_t = 0, l = 0, MAC = 2/3 c_r, y = span / 6.
      {"a root chord of exactly twice SMC", {1000.0, 100.0, 20.0, {}, {}, {}}, 40.0 / 3.0, 100.0 / 6.0, 0.0, 0.0},
  };
  for (const MacRow& row : rows) {
    SCOPED_TRACE(row.what);
    const MacOrReason m = MeanAerodynamicChordOf(row.wing);
    ASSERT_TRUE(m.mac.has_value()) << m.reason;
    EXPECT_EQ(m.reason, "");
    EXPECT_NEAR(m.mac->macFt, row.macFt, 1e-9);
    EXPECT_NEAR(m.mac->spanwiseFt, row.spanwiseFt, 1e-9);
    EXPECT_NEAR(m.mac->lemacFt, row.lemacFt, 1e-9);
    EXPECT_NEAR(m.mac->taper, row.taper, 1e-9);
  }
}

TEST(MeanAerodynamicChord, MissingGeometryGivesTheReason) {
  const struct {
    WingGeometry wing;
    const char* reason;
  } rows[] = {
      {{{}, 111.8, 20.0, {}, {}, {}}, "no wing_area in [airplane_geometry]"},
      {{1317.5, {}, 20.0, {}, {}, {}}, "no wing_span in [airplane_geometry]"},
      {{1317.5, 111.8, {}, 14.0, {}, {}}, "no wing_root_chord in [airplane_geometry]"},
      {{1317.5, 0.0, 20.0, {}, {}, {}}, "no wing_span in [airplane_geometry]"},
      {{1317.5, 111.8, -3.0, {}, {}, {}}, "no wing_root_chord in [airplane_geometry]"},
  };
  for (const auto& row : rows) {
    const MacOrReason m = MeanAerodynamicChordOf(row.wing);
    EXPECT_FALSE(m.mac.has_value());
    EXPECT_EQ(m.reason, row.reason);
  }
}

// --- Reading the file ----------------------------------------------------------

TEST(BalanceFacts, ReadsStationsTanksAndWing) {
  const BalanceFacts f =
      FactsOf(Replaced(kDemoA320, "wing_root_chord = 20.0\r\n",
                       "wing_root_chord = 20.0\r\nwing_sweep = 25 // deg\r\nwing_pos_apex_lon = 3.5\r\n"));
  ASSERT_TRUE(f.emptyWeightLb.has_value());
  EXPECT_EQ(*f.emptyWeightLb, 93100.0);
  EXPECT_EQ(f.emptyWeightCg.longitudinalFt, -3.5);
  ASSERT_EQ(f.stations.size(), 6u);
  EXPECT_EQ(f.stations[1].number, 1);
  EXPECT_EQ(f.stations[1].pounds, 170.0);
  EXPECT_EQ(f.stations[1].at.longitudinalFt, 40.0);
  EXPECT_EQ(f.stations[1].at.lateralFt, 1.5);
  EXPECT_EQ(f.stations[4].number, 4);
  EXPECT_EQ(f.stations[4].at.longitudinalFt, 26.0);
  ASSERT_TRUE(f.tanks[static_cast<std::size_t>(Tank::RightOuter)].has_value());
  EXPECT_EQ(f.tanks[static_cast<std::size_t>(Tank::RightOuter)]->longitudinalFt, -8.0);
  EXPECT_EQ(f.tanks[static_cast<std::size_t>(Tank::RightOuter)]->lateralFt, 30.0);
  EXPECT_EQ(f.wing.sweepDeg, 25.0);
  EXPECT_EQ(f.wing.apexLongitudinalFt, 3.5);
  EXPECT_FALSE(f.wing.cgRefChordFt.has_value());
}

// --- Centres of gravity -----------------------------------------------------------

// Zero fuel moment of the demo: 93100 x -3.5 + 340 x 40 + 1984 x 26 +
// 19183 x 0 + 3300 x 16 + 4200 x 0 = -207866 lb ft over 122107 lb.
constexpr double kDemoWeightLb = 122107.0;
constexpr double kDemoMomentLbFt = -207866.0;

TEST(ZeroFuelBalance, HandWorkedRows) {
  const struct {
    const char* what;
    std::string content;
    double weightLb, momentLbFt;
  } rows[] = {
      {"the demo A320", kDemoA320, kDemoWeightLb, kDemoMomentLbFt},
      {"the economy station moved to -20 ft",
       Replaced(kDemoA320, "station_load.5 = 19183, 0.0,", "station_load.5 = 19183, -20.0,"), kDemoWeightLb,
       kDemoMomentLbFt - 19183.0 * 20.0},
      {"a pilot moved 10 ft aft", Replaced(kDemoA320, "170, 40.0,  1.5", "170, 30.0,  1.5"), kDemoWeightLb,
       kDemoMomentLbFt - 1700.0},
      {"an observer's seat counts",
       Replaced(kDemoA320, "station_load.2", "station_load.7 = 200, 35.0, 0, 0\r\nstation_load.2"),
       kDemoWeightLb + 200.0, kDemoMomentLbFt + 7000.0},
      // A missing line sits where a save writes it: business 26.0 ft; and its
      // load is then 0, so it weighs nothing.
      {"the business line missing",
       Replaced(kDemoA320, "station_load.4 = 1984, 26.0, 0.0, 0.0    // Business Class\r\n", ""),
       kDemoWeightLb - 1984.0, kDemoMomentLbFt - 1984.0 * 26.0},
      {"no empty_weight_CG_position: at the datum",
       Replaced(kDemoA320, "empty_weight_CG_position     = -3.5, 0.0, 0.0", ""), kDemoWeightLb,
       kDemoMomentLbFt + 93100.0 * 3.5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const ZeroFuelBalance b = ZeroFuelBalanceOf(FactsOf(row.content), SavedPayloadOf(row.content), A320());
    ASSERT_TRUE(b.mac.mac.has_value());
    EXPECT_NEAR(b.zeroFuel.weightLb, row.weightLb, 1e-9);
    EXPECT_NEAR(b.zeroFuel.momentLbFt, row.momentLbFt, 1e-6);
    ASSERT_TRUE(b.zeroFuel.percentMac.has_value());
    EXPECT_NEAR(*b.zeroFuel.percentMac, -row.momentLbFt / row.weightLb / kDemoMacFt * 100.0, 1e-9);
    EXPECT_EQ(b.zeroFuel.verdict, Verdict::NoVerdict);  // no type has published limits
  }
  // The header's worked example.
  const ZeroFuelBalance demo = ZeroFuelBalanceOf(FactsOf(kDemoA320), SavedPayloadOf(kDemoA320), A320());
  EXPECT_EQ(FormatPercent(*demo.zeroFuel.percentMac), "12.4");
}

TEST(ZeroFuelBalance, AMissingPayloadLineSitsWhereASaveWritesIt) {
  // Both cabin lines and both hold lines missing, each loaded by the plan:
  // business at 26.0 ft, economy at 0.0, forward hold at 16.0, aft hold at 0.0.
  std::string content = kDemoA320;
  for (const char* line : {"station_load.2 = 3300, 16.0, 0.0, 0.0    // Forward Cargo\r\n",
                           "station_load.3 = 4200, 0.0, 0.0, 0.0     // Aft Cargo\r\n",
                           "station_load.4 = 1984, 26.0, 0.0, 0.0    // Business Class\r\n",
                           "station_load.5 = 19183, 0.0, 0.0, 0.0     // Economy Class\r\n"})
    content = Replaced(content, line, "");
  payload::PayloadState state = SavedPayloadOf(content);
  state.businessPax = 4;
  state.economyPax = 100;
  state.forwardCargoPct = 50;
  state.aftCargoPct = 25;
  const payload::StationPounds p = payload::StationPoundsFor(state, A320().payload);
  const ZeroFuelBalance b = ZeroFuelBalanceOf(FactsOf(content), state, A320());
  EXPECT_NEAR(b.zeroFuel.weightLb, 93100.0 + 340.0 + p.business + p.economy + p.forwardHold + p.aftHold, 1e-9);
  EXPECT_NEAR(b.zeroFuel.momentLbFt, 93100.0 * -3.5 + 340.0 * 40.0 + p.business * 26.0 + p.forwardHold * 16.0, 1e-6);
}

TEST(ZeroFuelBalance, ThePlannedPayloadWeighsNotTheFile) {
  // Ten more economy passengers than the file holds: 10 x 75 kg at 0.0 ft,
  // and the stored weight of the changed station is no longer used.
  payload::PayloadState state = SavedPayloadOf(kDemoA320);
  state.economyPax += 10;
  state.businessPax = 0;
  const ZeroFuelBalance b = ZeroFuelBalanceOf(FactsOf(kDemoA320), state, A320());
  const payload::StationPounds p = payload::StationPoundsFor(state, A320().payload);
  EXPECT_EQ(p.business, 0);
  EXPECT_NEAR(b.zeroFuel.weightLb, kDemoWeightLb - 1984.0 - 19183.0 + p.economy, 1e-9);
  EXPECT_NEAR(b.zeroFuel.momentLbFt, kDemoMomentLbFt - 1984.0 * 26.0, 1e-6);
}

TEST(Burn, CentreThenInnerThenOuter) {
  const TankFuel full{1000.0, 2000.0, 300.0};
  const struct {
    double burnKg;
    TankFuel left;
  } rows[] = {
      {0.0, {1000.0, 2000.0, 300.0}},   {400.0, {600.0, 2000.0, 300.0}},
      {1000.0, {0.0, 2000.0, 300.0}},   {1500.0, {0.0, 1750.0, 300.0}},  // 250 from each inner tank
      {5000.0, {0.0, 0.0, 300.0}},                                       // the inner tanks exactly empty
      {5201.0, {0.0, 0.0, 199.5}},                                       // then the outer tanks equally
      {9999.0, {0.0, 0.0, 0.0}},                                         // never below 0
      {-50.0, {1000.0, 2000.0, 300.0}},                                  // nothing burnt
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.burnKg);
    const TankFuel left = Burn(full, row.burnKg);
    EXPECT_DOUBLE_EQ(left.centerKg, row.left.centerKg);
    EXPECT_DOUBLE_EQ(left.innerKg, row.left.innerKg);
    EXPECT_DOUBLE_EQ(left.outerKg, row.left.outerKg);
  }
}

TEST(FlightBalance, FuelBurntInTheStatedOrder) {
  const BalanceFacts facts = FactsOf(kDemoA320);
  const payload::PayloadState state = SavedPayloadOf(kDemoA320);
  // The header's worked example: 1000 kg centre, 2000 kg each inner tank,
  // taxi 200 kg, trip 3000 kg.
  const FlightBalance b = FlightBalanceOf(facts, state, A320(), {1000.0, 2000.0, 0.0}, 200.0, 3000.0);
  EXPECT_EQ(b.reason, "");
  EXPECT_DOUBLE_EQ(b.takeOffFuel.centerKg, 800.0);
  EXPECT_DOUBLE_EQ(b.takeOffFuel.innerKg, 2000.0);
  EXPECT_DOUBLE_EQ(b.landingFuel.centerKg, 0.0);
  EXPECT_DOUBLE_EQ(b.landingFuel.innerKg, 900.0);
  const double takeOffWeight = kDemoWeightLb + 4800.0 * kLb;
  const double takeOffMoment = kDemoMomentLbFt + 800.0 * kLb * -4.0 + 4000.0 * kLb * -6.0;
  const double landingWeight = kDemoWeightLb + 1800.0 * kLb;
  const double landingMoment = kDemoMomentLbFt + 1800.0 * kLb * -6.0;
  EXPECT_NEAR(b.takeOff.weightLb, takeOffWeight, 1e-6);
  EXPECT_NEAR(b.takeOff.momentLbFt, takeOffMoment, 1e-6);
  EXPECT_NEAR(*b.takeOff.percentMac, -takeOffMoment / takeOffWeight / kDemoMacFt * 100.0, 1e-9);
  EXPECT_NEAR(*b.landing.percentMac, -landingMoment / landingWeight / kDemoMacFt * 100.0, 1e-9);
  EXPECT_EQ(FormatPercent(*b.zeroFuel.percentMac), "12.4");
  EXPECT_EQ(FormatPercent(*b.takeOff.percentMac), "14.7");
  EXPECT_EQ(FormatPercent(*b.landing.percentMac), "13.4");
  EXPECT_FALSE(b.OutsideLimits());

  // Outer fuel stays until the inner tanks are empty: a trip that empties
  // them takes the rest from the outer tanks, which sit 2 ft further aft.
  const FlightBalance outer = FlightBalanceOf(facts, state, A320(), {0.0, 1000.0, 500.0}, 0.0, 2400.0);
  EXPECT_DOUBLE_EQ(outer.landingFuel.innerKg, 0.0);
  EXPECT_DOUBLE_EQ(outer.landingFuel.outerKg, 300.0);
  const double w = kDemoWeightLb + 600.0 * kLb;
  const double m = kDemoMomentLbFt + 600.0 * kLb * -8.0;
  EXPECT_NEAR(*outer.landing.percentMac, -m / w / kDemoMacFt * 100.0, 1e-9);
}

TEST(FlightBalance, WhatIsNotKnownSaysWhy) {
  const payload::PayloadState state = SavedPayloadOf(kDemoA320);
  // No outer tanks in the file while the plan puts fuel there.
  const std::string noAux = Replaced(Replaced(kDemoA320, "LeftAux = -8.0, -30.0, 1.0, 230.0, 0.0\r\n", ""),
                                     "RightAux = -8.0, 30.0, 1.0, 230.0, 0.0\r\n", "");
  const FlightBalance tanks = FlightBalanceOf(FactsOf(noAux), state, A320(), {0.0, 2000.0, 500.0}, 100.0, 3000.0);
  EXPECT_EQ(tanks.reason, "fuel planned in the LeftAux tank, which [fuel] lacks");
  EXPECT_TRUE(tanks.zeroFuel.percentMac.has_value());
  EXPECT_FALSE(tanks.takeOff.percentMac.has_value());
  EXPECT_FALSE(tanks.landing.percentMac.has_value());
  // A trip that empties the outer tanks leaves the landing CG known.
  const FlightBalance burnt = FlightBalanceOf(FactsOf(noAux), state, A320(), {0.0, 2000.0, 0.0}, 100.0, 3000.0);
  EXPECT_EQ(burnt.reason, "");
  EXPECT_TRUE(burnt.landing.percentMac.has_value());

  const std::string noArea = Replaced(kDemoA320, "wing_area = 1317.5\r\n", "");
  const FlightBalance wing = FlightBalanceOf(FactsOf(noArea), state, A320(), {1000.0, 2000.0, 0.0}, 200.0, 3000.0);
  EXPECT_EQ(wing.reason, "no wing_area in [airplane_geometry]");
  for (const CentreOfGravity* cg : {&wing.zeroFuel, &wing.takeOff, &wing.landing}) {
    EXPECT_TRUE(cg->armFt.has_value());
    EXPECT_FALSE(cg->percentMac.has_value());
    EXPECT_EQ(cg->verdict, Verdict::NoVerdict);
  }
}

// --- Limits and verdicts ------------------------------------------------------------

TEST(Verdict, FormedFromTheTenthShown) {
  const BalanceLimits limits{20.0, 35.0, "a test's own limits"};
  const struct {
    std::optional<double> percent;
    const BalanceLimits* limits;
    Verdict verdict;
  } rows[] = {
      {25.0, &limits, Verdict::Within},
      {20.0, &limits, Verdict::Within},             // exactly at the forward limit holds
      {19.96, &limits, Verdict::Within},            // shown as 20.0
      {19.94, &limits, Verdict::ForwardOfLimit},    // shown as 19.9
      {35.04, &limits, Verdict::Within},            // shown as 35.0
      {35.06, &limits, Verdict::AftOfLimit},        // shown as 35.1
      {std::nullopt, &limits, Verdict::NoVerdict},  // no % MAC
      {50.0, nullptr, Verdict::NoVerdict},          // no limits
  };
  for (const auto& row : rows) {
    EXPECT_EQ(VerdictOf(row.percent, row.limits), row.verdict) << row.percent.value_or(-1.0);
  }
  EXPECT_EQ(FormatPercent(19.96), "20.0");
  EXPECT_EQ(FormatPercent(-0.04), "0.0");
  EXPECT_EQ(FormatPercent(-3.25), "-3.3");
}

TEST(Verdict, AFlightOutsideItsLimits) {
  // The demo's zero fuel CG (12.4 % MAC) against limits that a test sets.
  const BalanceLimits limits{15.0, 35.0, "a test's own limits"};
  const FlightBalance b = FlightBalanceOf(FactsOf(kDemoA320), SavedPayloadOf(kDemoA320), A320(), {1000.0, 2000.0, 0.0},
                                          200.0, 3000.0, &limits);
  EXPECT_EQ(b.zeroFuel.verdict, Verdict::ForwardOfLimit);
  EXPECT_EQ(b.takeOff.verdict, Verdict::ForwardOfLimit);
  EXPECT_TRUE(b.OutsideLimits());
  const BalanceLimits wide{10.0, 35.0, "a test's own limits"};
  EXPECT_FALSE(FlightBalanceOf(FactsOf(kDemoA320), SavedPayloadOf(kDemoA320), A320(), {1000.0, 2000.0, 0.0}, 200.0,
                               3000.0, &wide)
                   .OutsideLimits());
}

TEST(Verdict, ATypeJudgedOnlyAgainstLimitsWithASource) {
  for (const aircraft::Aircraft& type : aircraft::kAircraft) {
    SCOPED_TRACE(type.name);
    const BalanceLimits* limits = PublishedLimitsFor(type.aircraftType);
    const ZeroFuelBalance b = ZeroFuelBalanceOf(FactsOf(kDemoA320), SavedPayloadOf(kDemoA320), type);
    ASSERT_TRUE(b.zeroFuel.percentMac.has_value());
    EXPECT_EQ(b.limits, limits);
    if (limits == nullptr) {
      EXPECT_EQ(b.zeroFuel.verdict, Verdict::NoVerdict);  // shown without a verdict
    } else {
      EXPECT_FALSE(limits->source.empty());
      EXPECT_LT(limits->forwardPercentMac, limits->aftPercentMac);
      EXPECT_NE(b.zeroFuel.verdict, Verdict::NoVerdict);
    }
  }
}

// --- The installed aircraft ---------------------------------------------------------

TEST(InstalledAircraftBalance, ReadWithTheRecord) {
  testsupport::TempSimFolder sim;
  sim.PutAircraftCfg("Tessary Zel A320IAE", kDemoA320);  // the values file of an IAE-only install
  const payload::InstalledAircraft record = payload::ReadInstalledAircraft(A320(), sim.Root().string());
  ASSERT_TRUE(record.IsInstalled());
  EXPECT_EQ(record.balance.stations.size(), 6u);
  EXPECT_TRUE(record.balance.tanks[static_cast<std::size_t>(Tank::Center)].has_value());
  EXPECT_EQ(record.balance.wing.areaSqFt, 1317.5);
  const ZeroFuelBalance b = ZeroFuelBalanceOf(record.balance, record.saved, A320());
  EXPECT_EQ(FormatPercent(*b.zeroFuel.percentMac), "12.4");
}

}  // namespace
