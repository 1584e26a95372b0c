// The loadsheet and the limits behind it: weights worked out by hand against
// the three structural limits, the aircraft table's limits and installation
// test, the take-off limit read from an aircraft.cfg, and the loadsheet text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/fuel/fuel_entry.h"
#include "fleetpanel/fuel/fuel_plan.h"
#include "fleetpanel/fuel/fuel_tables.h"
#include "fleetpanel/fuel/loadsheet.h"
#include "fleetpanel/payload/installed_aircraft.h"
#include "tests/test_support.h"

using loadsheet::Limit;

namespace {

aircraft::LimitsInForce Limits(int mzfw, int mtow, int mlw) {
  aircraft::LimitsInForce l;
  l.maxZeroFuelWeightKg = mzfw;
  l.maxTakeOffWeightKg = mtow;
  l.maxLandingWeightKg = mlw;
  return l;
}

}  // namespace

// Each row worked out by hand: take-off fuel = FOB - taxi, TOW = ZFW +
// take-off fuel, LW = TOW - trip; margin = max - actual; the smallest margin
// limits.
TEST(Loadsheet, WeightsAgainstTheLimitsWorkedOutByHand) {
  struct Case {
    const char* why;
    int zfw, fob, taxi, trip;
    int mzfw, mtow, mlw;
    int tow, lw;
    bool zfwOver, towOver, lwOver;
    Limit limiting;
    int underload;
  };
  const Case cases[] = {
      {"all three hold; landing leaves the least room", 57000, 9200, 200, 4000, 61000, 73500, 64500, 66000, 62000,
       false, false, false, Limit::LandingWeight, 2500},
      {"zero fuel weight exactly at its limit holds and limits", 61000, 5000, 200, 4000, 61000, 73500, 64500, 65800,
       61800, false, false, false, Limit::ZeroFuelWeight, 0},
      {"take-off weight exactly met: a tie with nothing, margin 0", 60000, 13700, 200, 10000, 61000, 73500, 64500,
       73500, 63500, false, false, false, Limit::TakeOffWeight, 0},
      {"zero fuel weight exceeded alone", 61500, 3200, 200, 2000, 61000, 73500, 64500, 64500, 62500, true, false, false,
       Limit::ZeroFuelWeight, -500},
      {"take-off weight exceeded alone (long trip)", 55000, 20000, 200, 15000, 61000, 73500, 64500, 74800, 59800, false,
       true, false, Limit::TakeOffWeight, -1300},
      {"landing weight exceeded alone (short trip, full tanks)", 60000, 8000, 200, 1000, 61000, 73500, 64500, 67800,
       66800, false, false, true, Limit::LandingWeight, -2300},
      {"all three exceeded; the take-off weight by most", 62000, 14200, 200, 2000, 61000, 73500, 64500, 76000, 74000,
       true, true, true, Limit::LandingWeight, -9500},
      {"a tie between zero fuel and landing: the first listed limits", 60000, 4700, 200, 4000, 61000, 73500, 64000,
       64500, 60500, false, false, false, Limit::ZeroFuelWeight, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const loadsheet::Weights w =
        loadsheet::ComputeWeights(c.zfw, {c.fob, c.taxi, c.trip}, Limits(c.mzfw, c.mtow, c.mlw));
    EXPECT_EQ(w.takeOffFuelKg, c.fob - c.taxi);
    EXPECT_EQ(w.takeOffWeightKg, c.tow);
    EXPECT_EQ(w.landingWeightKg, c.lw);
    EXPECT_EQ(w.Check(Limit::ZeroFuelWeight).marginKg, c.mzfw - c.zfw);
    EXPECT_EQ(w.Check(Limit::TakeOffWeight).marginKg, c.mtow - c.tow);
    EXPECT_EQ(w.Check(Limit::LandingWeight).marginKg, c.mlw - c.lw);
    EXPECT_EQ(w.Check(Limit::ZeroFuelWeight).exceeded, c.zfwOver);
    EXPECT_EQ(w.Check(Limit::TakeOffWeight).exceeded, c.towOver);
    EXPECT_EQ(w.Check(Limit::LandingWeight).exceeded, c.lwOver);
    EXPECT_EQ(w.anyExceeded, c.zfwOver || c.towOver || c.lwOver);
    EXPECT_EQ(w.limiting, c.limiting);
    EXPECT_EQ(w.underloadKg, c.underload);
  }
}

// The largest entries the planner takes, in either unit: every weight is the
// exact sum, positive and far inside the int range, and each limit is found
// exceeded. Beyond the ranges (a caller that skips them) a figure stops at the
// end of the int range, and the verdicts still hold: a zero fuel weight of
// 2147000000 kg once gave a negative take-off weight that "held".
TEST(Loadsheet, TheLargestEntriesGiveExactWeightsAndTheRightVerdicts) {
  const aircraft::LimitsInForce limits = Limits(73000, 93500, 77800);
  for (const fuel::WeightUnit unit : {fuel::WeightUnit::kKilograms, fuel::WeightUnit::kPounds}) {
    SCOPED_TRACE(unit == fuel::WeightUnit::kPounds ? "pounds" : "kilograms");
    const fuel::FuelEntries largest{fuel::kMaxDistanceNm,  fuel::kMaxCruiseAltitudeFt, fuel::kMaxCostIndex,
                                    fuel::kMaxWeightEntry, fuel::kMaxWeightEntry,      fuel::kMaxRouteReservePercent,
                                    fuel::kMaxWeightEntry};
    const auto in = fuel::PlanInputFromEntries(aircraft::kA321, largest, fuel::UnitFactor(unit));
    ASSERT_TRUE(in.has_value());
    const fuel::FuelPlan plan = fuel::PlanFuel(*in);
    EXPECT_GT(plan.tripFuelKg, 0);
    const std::int64_t fob = std::int64_t{plan.tripFuelKg} + plan.routeReserveKg + in->finalFuelKg + in->taxiFuelKg;
    EXPECT_EQ(plan.fuelOnBoardKg, fob);

    const loadsheet::Weights w =
        loadsheet::ComputeWeights(in->zeroFuelWeightKg, loadsheet::FuelFiguresOf(plan, in->taxiFuelKg), limits);
    const std::int64_t takeOff = in->zeroFuelWeightKg + fob - in->taxiFuelKg;
    EXPECT_EQ(w.takeOffWeightKg, takeOff);
    EXPECT_EQ(w.landingWeightKg, takeOff - plan.tripFuelKg);
    for (const loadsheet::LimitCheck& c : w.checks) {
      SCOPED_TRACE(std::string(loadsheet::ShortName(c.limit)));
      EXPECT_GT(c.actualKg, 0);
      EXPECT_LT(c.actualKg, 10'000'000);
      EXPECT_EQ(c.marginKg, c.maxKg - c.actualKg);
      EXPECT_TRUE(c.exceeded);
    }
    EXPECT_TRUE(w.anyExceeded);
  }

  // Beyond every range: the reported 2147000000 kg, whose fuel took the
  // take-off weight 2025 kg past the int range, and the largest figures.
  const loadsheet::Weights huge = loadsheet::ComputeWeights(2147000000, {485872, 200, 3000}, limits);
  EXPECT_EQ(huge.takeOffWeightKg, std::numeric_limits<int>::max());
  EXPECT_EQ(huge.landingWeightKg, 2147482672);
  EXPECT_TRUE(huge.Check(Limit::TakeOffWeight).exceeded);
  EXPECT_EQ(huge.Check(Limit::TakeOffWeight).marginKg, 93500 - 2147485672LL);
  EXPECT_EQ(huge.limiting, Limit::LandingWeight);  // the lowest limit under the two heaviest weights
  EXPECT_EQ(huge.underloadKg, 77800 - 2147482672LL);
  const int most = std::numeric_limits<int>::max();
  const loadsheet::Weights largest = loadsheet::ComputeWeights(most, {most, -most, 0}, Limits(-most, -most, -most));
  for (const loadsheet::LimitCheck& c : largest.checks) {
    EXPECT_EQ(c.actualKg, most);
    EXPECT_EQ(c.marginKg, std::numeric_limits<int>::min());
    EXPECT_TRUE(c.exceeded);
  }
}

// In pounds each weight from outside is the kilograms times the pound
// display factor, truncated as the planner shows its boxes, and every margin
// is formed from the figures shown: the maximum shown minus the actual shown.
TEST(Loadsheet, PoundMarginsAreFormedFromThePoundsShown) {
  loadsheet::Document d;
  d.aircraft = &aircraft::AircraftOf(aircraft::kA320);
  d.limits = Limits(61000, 73500, 64500);
  d.fuel = {3200, 200, 2000};
  d.planZeroFuelWeightKg = 61500;
  d.weights = loadsheet::ComputeWeights(61500, d.fuel, d.limits);
  const std::string kg = loadsheet::LoadsheetText(d, common::WeightUnit::kKilograms);
  const std::string lb = loadsheet::LoadsheetText(d, common::WeightUnit::kPounds);
  // 61500 kg = 135582.0 lb, 61000 kg = 134479.7 lb: the margin shown is
  // 134479 - 135582 = -1103, not the -1102.3 of -500 kg.
  EXPECT_NE(kg.find("ZERO FUEL WEIGHT        61500    61000     -500  OVER L\n"), std::string::npos) << kg;
  EXPECT_NE(lb.find("ZERO FUEL WEIGHT       135582   134479    -1103  OVER L\n"), std::string::npos) << lb;
  EXPECT_NE(lb.find("ALL WEIGHTS IN POUNDS"), std::string::npos);
  EXPECT_NE(lb.find("MZFW EXCEEDED BY 1103 LB"), std::string::npos) << lb;
  EXPECT_EQ(loadsheet::LimitingSummary(loadsheet::ShowIn(d, common::WeightUnit::kPounds).weights,
                                       common::WeightUnit::kPounds),
            "Over MZFW by 1103 lb");
  EXPECT_EQ(loadsheet::LimitingSummary(loadsheet::ComputeWeights(57000, {9200, 200, 4000}, Limits(61000, 73500, 64500)),
                                       common::WeightUnit::kKilograms),
            "Underload 2500 kg\nlimited by MLW");
}

TEST(Loadsheet, TextListsThePayloadFitsItsColumnsAndNamesTheSources) {
  loadsheet::Payload p;
  p.firstZoneLabel = "Business Class";
  p.secondZoneLabel = "Economy Class";
  p.firstZonePax = 12;
  p.secondZonePax = 138;
  p.firstZoneKg = 900;
  p.secondZoneKg = 10350;
  p.forwardHoldKg = 1700;
  p.aftHoldKg = 2268;
  p.emptyWeightKg = 42411;
  p.payloadZeroFuelWeightKg = 57629;
  loadsheet::Document d;
  d.aircraft = &aircraft::AircraftOf(aircraft::kA320);
  d.limits = aircraft::LimitsFor(*d.aircraft, std::string_view("169756 // (pounds)"));
  d.payload = p;
  d.distanceNm = 500;
  d.cruiseAltitudeFt = 35000;
  d.costIndex = 50;
  d.fuel = {5541, 200, 4135};
  d.planZeroFuelWeightKg = 60000;
  d.weights = loadsheet::ComputeWeights(57629, d.fuel, d.limits);
  const std::string text = loadsheet::LoadsheetText(d, common::WeightUnit::kKilograms);
  for (const std::string& line : testsupport::Lines(text)) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(loadsheet::kTextColumns)) << line;
  }
  for (const char* part :
       {"LOADSHEET", "FLIGHT  500 NM  FL350  COST INDEX 50", "  ECONOMY CLASS              138     10350",
        "TOTAL TRAFFIC LOAD           150     15218", "DRY OPERATING WEIGHT                 42411",
        "TAKE OFF FUEL                         5341", "TAKE OFF WEIGHT         62970    77000    14030",
        "UNDERLOAD BEFORE LMC                  3371", "LIMITED BY MAXIMUM ZERO FUEL WEIGHT (L)",
        // The plan's zero fuel weight is not the payload's: the weights stay
        // the load's, and the loadsheet says so.
        "WARNING: THE FUEL PLAN WAS MADE FOR A ZERO FUEL WEIGHT OF",
        "LOADSHEET           A320    A320-200 77/64.5/61 T\n", "LIMITS  A320-200 77/64.5/61 t\nSOURCE  an operator's",
        "From aircraft.cfg, max_gross_weight 169756 lb (77000 kg)\n        2 variants have this MTOW; the lowest "
        "limits apply\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  EXPECT_EQ(loadsheet::WithCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(loadsheet::LoadsheetFileName(d), "Loadsheet A320.txt");
}

// --- The aircraft table and its weight variants --------------------------------------

TEST(AircraftLimits, EveryVariantIsConsistentNamesItsSourceAndTheDefaultComesFirst) {
  for (const aircraft::Aircraft& a : aircraft::kAircraft) {
    SCOPED_TRACE(std::string(a.name));
    ASSERT_FALSE(a.limits.variants.empty());
    EXPECT_EQ(&a.limits.Default(), &a.limits.variants.front());
    std::set<std::string_view> names;
    int previousTakeOffKg = 0;
    for (std::size_t i = 0; i < a.limits.variants.size(); ++i) {
      const aircraft::WeightVariant& v = a.limits.variants[i];
      SCOPED_TRACE(std::string(v.name));
      EXPECT_TRUE(names.insert(v.name).second) << "a name used twice";
      EXPECT_FALSE(v.source.empty());
      // A structural rule of every airliner: MZFW < MLW <= MTOW.
      EXPECT_LT(v.maxZeroFuelWeightKg, v.maxLandingWeightKg);
      EXPECT_LE(v.maxLandingWeightKg, v.maxTakeOffWeightKg);
      // After the default, the variants follow by rising take-off weight.
      if (i > 0) {
        EXPECT_LE(previousTakeOffKg, v.maxTakeOffWeightKg);
        previousTakeOffKg = v.maxTakeOffWeightKg;
      }
      // What is not checked is a list of the three figures' names.
      for (std::string_view rest = v.unchecked; !rest.empty();) {
        const std::size_t comma = rest.find(", ");
        const std::string_view figure = rest.substr(0, comma);
        EXPECT_TRUE(figure == "MTOW" || figure == "MLW" || figure == "MZFW") << v.unchecked;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
      }
    }
    // The outer tank column agrees with the fuel tables' capacities.
    EXPECT_EQ(a.hasOuterTanks, fuel::TankCapacities(a.aircraftType).outerKg >= 1);
  }
  EXPECT_FALSE(aircraft::AircraftOf(aircraft::kA321).hasOuterTanks);
}

// Pounds to kilograms: the exact factor, rounded to the nearest kilogram.
// The figure that once read 75501 kg (truncate(lb * 0.4536)) and refused the
// A319's heaviest variant is 75500 kg.
TEST(AircraftLimits, PoundsBecomeKilogramsByTheExactFactorRounded) {
  const std::pair<int, int> cases[] = {
      {166449, 75500}, {169756, 77000}, {171961, 78000}, {149914, 68000}, {149917, 68001},
      {1, 0},          {2, 1},          {0, 0},          {-3, -1},        {std::numeric_limits<int>::max(), 974082197}};
  for (const auto& [pounds, kilograms] : cases) EXPECT_EQ(aircraft::PoundsToKilograms(pounds), kilograms) << pounds;
}

// Every variant of every type is reachable: the pound figure a real
// aircraft.cfg holds for its take-off weight, round(kg / 0.45359237), selects
// a variant of that weight, with the lowest limits among those of that weight.
TEST(AircraftLimits, ThePoundFigureOfEveryVariantSelectsAVariantOfItsWeight) {
  for (const aircraft::Aircraft& a : aircraft::kAircraft) {
    for (const aircraft::WeightVariant& v : a.limits.variants) {
      SCOPED_TRACE(std::string(v.name));
      const long pounds = std::lround(v.maxTakeOffWeightKg / aircraft::kKilogramsPerPoundExact);
      const aircraft::LimitsInForce l = aircraft::LimitsFor(a, std::to_string(pounds));
      ASSERT_EQ(l.choice, aircraft::VariantChoice::Matched);
      EXPECT_EQ(l.maxTakeOffWeightKg, v.maxTakeOffWeightKg);
      EXPECT_LE(l.maxZeroFuelWeightKg, v.maxZeroFuelWeightKg);
      EXPECT_EQ(l.variant->maxZeroFuelWeightKg, l.maxZeroFuelWeightKg);
      EXPECT_EQ(l.variant->maxLandingWeightKg, l.maxLandingWeightKg);
    }
  }
}

// The heaviest and the lightest variant of each type from the pound figures
// an aircraft.cfg holds for them; one kilogram beside a variant, a value
// in kilograms by mistake, no number, no key: the default variant, said so.
TEST(AircraftLimits, TheAircraftCfgSelectsAVariantWithItsLandingAndZeroFuelLimits) {
  using aircraft::VariantChoice;
  struct Case {
    int type;
    std::optional<std::string_view> text;
    VariantChoice choice;
    const char* variant;
    int mtow, mlw, mzfw;
    const char* says;  // a part of TakeOffLimitSource
  };
  const Case cases[] = {
      {aircraft::kA318, "149914", VariantChoice::Matched, "A318-100 68/57.5/54.5 t", 68000, 57500, 54500,
       "From aircraft.cfg, max_gross_weight 149914 lb (68000 kg)"},
      {aircraft::kA318, "123459", VariantChoice::Matched, "A318-100 56/56/53 t", 56000, 56000, 53000, "56000 kg"},
      {aircraft::kA318, "123457", VariantChoice::NotMatched, "A318-100 WV000", 59000, 56000, 53000,
       "Default variant: no A318 weight variant matches aircraft.cfg\nmax_gross_weight 123457 lb (55999 kg)"},
      {aircraft::kA319, "166449", VariantChoice::Matched, "A319-100 75.5/62.5/58.5 t", 75500, 62500, 58500,
       "166449 lb (75500 kg)"},
      {aircraft::kA319, "136687", VariantChoice::Matched, "A319-100 62/61/57 t", 62000, 61000, 57000, "62000 kg"},
      {aircraft::kA319, "166451", VariantChoice::NotMatched, "A319-100 WV000", 64000, 61000, 57000,
       "no A319 weight variant matches aircraft.cfg\nmax_gross_weight 166451 lb (75501 kg)"},
      {aircraft::kA320, "171961", VariantChoice::Matched, "A320-200 78/66/62.5 t", 78000, 66000, 62500, "78000 kg"},
      {aircraft::kA320, "145505", VariantChoice::Matched, "A320-200 66/64.5/61 t", 66000, 64500, 61000, "66000 kg"},
      {aircraft::kA320, "147710", VariantChoice::Matched, "A320-200 67/64.5/61 t", 67000, 64500, 61000, "67000 kg"},
      {aircraft::kA320, "171961.9", VariantChoice::Matched, "A320-200 78/66/62.5 t", 78000, 66000, 62500, "171961 lb"},
      // Two variants of 77000 kg: the one with the lower limits.
      {aircraft::kA320, "169756  // (pounds)", VariantChoice::Matched, "A320-200 77/64.5/61 t", 77000, 64500, 61000,
       "\n2 variants have this MTOW; the lowest limits apply"},
      {aircraft::kA320, "171963", VariantChoice::NotMatched, "A320-200 WV000", 73500, 64500, 61000,
       "171963 lb (78001 kg)"},
      {aircraft::kA320, "77000", VariantChoice::NotMatched, "A320-200 WV000", 73500, 64500, 61000,
       "77000 lb (34927 kg)"},
      {aircraft::kA320, "heavy", VariantChoice::NotMatched, "A320-200 WV000", 73500, 64500, 61000,
       "Default variant: aircraft.cfg max_gross_weight holds no number"},
      {aircraft::kA320, std::nullopt, VariantChoice::Absent, "A320-200 WV000", 73500, 64500, 61000,
       "Default variant: no max_gross_weight in aircraft.cfg"},
      // An A321 at 83 t no longer keeps the 89 t variant's landing and zero
      // fuel limits.
      {aircraft::kA321, "182984", VariantChoice::Matched, "A321-100 83/73.5/69.5 t", 83000, 73500, 69500,
       "(83000 kg)\n2 variants"},
      {aircraft::kA321, "206132", VariantChoice::Matched, "A321-200 93.5/77.8/73.8 t", 93500, 77800, 73800, "93500 kg"},
      {aircraft::kA321, "171961", VariantChoice::Matched, "A321-100 78/73.5/69.5 t", 78000, 73500, 69500, "78000 kg"},
      {aircraft::kA321, "176370", VariantChoice::Matched, "A321-100 80/73.5/69.5 t", 80000, 73500, 69500, "80000 kg"},
      {aircraft::kA321, "206134", VariantChoice::NotMatched, "A321-200 WV000", 89000, 75500, 71500, "93501 kg"},
      {aircraft::kACJ, "168654", VariantChoice::Matched, "A319CJ 76.5/62.5/58.5 t", 76500, 62500, 58500, "76500 kg"},
      {aircraft::kACJ, "166449", VariantChoice::Matched, "A319CJ 75.5/62.5/58.5 t", 75500, 62500, 58500, "75500 kg"},
      {aircraft::kACJ, "166447", VariantChoice::NotMatched, "A319CJ 75.5/62.5/58.5 t", 75500, 62500, 58500,
       "no ACJ weight variant matches aircraft.cfg\nmax_gross_weight 166447 lb (75499 kg)"},
      {aircraft::kACJ, "0", VariantChoice::NotMatched, "A319CJ 75.5/62.5/58.5 t", 75500, 62500, 58500, "0 lb (0 kg)"},
  };
  for (const Case& c : cases) {
    const aircraft::Aircraft& a = aircraft::AircraftOf(c.type);
    SCOPED_TRACE(std::string(a.name) + " " + std::string(c.text.value_or("(no key)")));
    const aircraft::LimitsInForce l = aircraft::LimitsFor(a, c.text);
    EXPECT_EQ(l.choice, c.choice);
    EXPECT_EQ(aircraft::VariantInForce(a, l).name, c.variant);
    EXPECT_EQ(l.maxTakeOffWeightKg, c.mtow);
    EXPECT_EQ(l.maxLandingWeightKg, c.mlw);
    EXPECT_EQ(l.maxZeroFuelWeightKg, c.mzfw);
    const std::string source = aircraft::TakeOffLimitSource(a, l);
    EXPECT_NE(source.find(c.says), std::string::npos) << source;
    // The window's two lines: which variant, and whether the aircraft.cfg chose it.
    const std::string summary = aircraft::LimitsSummary(a, l);
    EXPECT_EQ(summary.rfind(c.choice == VariantChoice::Matched ? "Limits: " : "Default: ", 0), 0u) << summary;
    EXPECT_NE(summary.find(c.variant), std::string::npos) << summary;
    EXPECT_EQ(summary.find("; unchecked") != std::string::npos, !aircraft::VariantInForce(a, l).Checked()) << summary;
  }
}

TEST(AircraftLimits, AFigureNoPublicSourceConfirmsIsNamed) {
  const aircraft::Aircraft& a321 = aircraft::AircraftOf(aircraft::kA321);
  const aircraft::LimitsInForce checked = aircraft::LimitsFor(a321, std::string_view("206132"));
  EXPECT_EQ(aircraft::UncheckedFiguresNote(a321, checked), "");
  EXPECT_EQ(aircraft::LimitsSummary(a321, checked), "Limits: A321-200 93.5/77.8/73.8 t\nMTOW of aircraft.cfg");
  const aircraft::LimitsInForce basic = aircraft::LimitsFor(a321, std::nullopt);
  EXPECT_EQ(aircraft::UncheckedFiguresNote(a321, basic), "Not checked against a public source: MLW, MZFW");
  EXPECT_EQ(aircraft::LimitsSummary(a321, basic), "Default: A321-200 WV000\nno MTOW in aircraft.cfg; unchecked");
  // Limits filled in by hand name the type's default variant.
  EXPECT_EQ(aircraft::VariantInForce(a321, Limits(1, 2, 3)).name, "A321-200 WV000");
  // The loadsheet names the variant, its source, what is not checked and why
  // the default holds.
  loadsheet::Document d;
  d.aircraft = &a321;
  d.limits = basic;
  d.fuel = {9000, 200, 6000};
  d.weights = loadsheet::ComputeWeights(70000, d.fuel, d.limits);
  const std::string text = loadsheet::LoadsheetText(d, common::WeightUnit::kKilograms);
  for (const char* part : {"\nLIMITS  A321-200 WV000\nSOURCE  the aircraft table of earlier releases",
                           "\nNOTE    Not checked against a public source: MLW, MZFW\n",
                           "\nDefault variant: no max_gross_weight in aircraft.cfg\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

class AircraftFiles : public ::testing::Test {
 protected:
  void Put(const std::string& folder, const std::string& content) { sim_.PutAircraftCfg(folder, content); }
  std::string Root() const { return sim_.Root().string(); }
  testsupport::TempSimFolder sim_;
};

TEST_F(AircraftFiles, InstalledWhenTheMainOrElseTheIaeFileCanBeRead) {
  auto put = [&](const std::string& folder) { Put(folder, "[WEIGHT_AND_BALANCE]\r\nmax_gross_weight = 130072\r\n"); };
  EXPECT_FALSE(aircraft::FindInstalledFiles(aircraft::AircraftOf(aircraft::kA320), Root()).IsInstalled());
  put("Tessary Zel A320IAE");
  aircraft::InstalledFiles files = aircraft::FindInstalledFiles(aircraft::AircraftOf(aircraft::kA320), Root());
  EXPECT_TRUE(files.IsInstalled());
  EXPECT_FALSE(files.mainExists);
  EXPECT_EQ(files.ReadablePath(), files.iaeCfgPath);
  // 130072 lb = 59000 kg: no A320 variant, so the default; the A318's WV000.
  EXPECT_EQ(aircraft::ReadLimits(aircraft::AircraftOf(aircraft::kA320), files.ReadablePath()).choice,
            aircraft::VariantChoice::NotMatched);
  put("Tessary Zel A318");
  files = aircraft::FindInstalledFiles(aircraft::AircraftOf(aircraft::kA318), Root());
  EXPECT_TRUE(files.mainExists);
  EXPECT_TRUE(files.iaeCfgPath.empty());
  const aircraft::LimitsInForce a318 =
      aircraft::ReadLimits(aircraft::AircraftOf(aircraft::kA318), files.ReadablePath());
  EXPECT_EQ(a318.choice, aircraft::VariantChoice::Matched);
  EXPECT_EQ(a318.maxTakeOffWeightKg, 59000);
  EXPECT_EQ(aircraft::ReadLimits(aircraft::AircraftOf(aircraft::kA318), "").choice, aircraft::VariantChoice::Absent);
  EXPECT_EQ(aircraft::kNotInstalledMessage, "Sorry, this aircraft is not installed on your system");
}

// --- The loadsheet built from the installed aircraft ------------------------------

namespace {

// The fuel plan of an A320 flight of DISTANCE_NM at FL350 made for ZFW_KG.
struct Plan {
  fuel::FuelPlanInput input;
  fuel::FuelPlan plan;
};
Plan PlanFor(int distanceNm, int zfwKg, int taxiKg = 200) {
  Plan p;
  p.input.aircraftType = aircraft::kA320;
  p.input.distanceNm = distanceNm;
  p.input.cruiseAltitudeFt = 35000;
  p.input.costIndex = 50;
  p.input.zeroFuelWeightKg = zfwKg;
  p.input.taxiFuelKg = taxiKg;
  p.input.routeReservePercent = 5;
  p.input.finalFuelKg = 1000;
  p.plan = fuel::PlanFuel(p.input);
  return p;
}

// An A320 file: 93100 lb empty (42230 kg), 12 + 116 people, holds 3298 lb
// (44 %) and 4199 lb (42 %): the load manager's zero fuel weight 55231 kg.
// PILOTS: the stations the payload does not set.
std::string A320Cfg(const std::string& pilots) {
  return "[WEIGHT_AND_BALANCE]\r\nmax_gross_weight = 169756\r\nempty_weight = 93100.0\r\n" + pilots +
         "station_load.2 = \"3298,   16.0, 0.0, 0.0, Baggage\"\r\nstation_load.3 = \"4199,   0.0, 0.0, 0.0, Cargo\"\r\n"
         "station_load.4 = \"1984,   26.0, 0.0, 0.0, First\"\r\nstation_load.5 = \"19180,  0.0, 0.0, 0.0, Coach\"\r\n";
}

}  // namespace

// The dry operating weight is the empty weight and every station the payload
// does not set, as the simulator carries them; the load is read from the file
// it is saved to (the IAE file when the main one is missing); the loadsheet
// says how far its zero fuel weight lies above the load manager's.
TEST(LoadsheetModel, DryOperatingWeightHoldsTheOtherStationsOfTheFileTheLoadComesFrom) {
  struct Case {
    const char* why;
    const char* folder;
    std::string pilots;
    int otherKg;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"no other station", "Tessary Zel A320", "", 0, {}},
      {"two pilots, commented, in the IAE folder only",
       "Tessary Zel A320IAE",
       "station_load.0 = 170, 40.0, -1.5, 0.0     // Pilot\r\nstation_load.1 = 170, 40.0,  1.5, 0.0 // Co-Pilot\r\n",
       154,
       {"STATION 0 PILOT", "STATION 1 CO-PILOT"}},
      {"named stations, one empty, one at 12 and a decimal weight",
       "Tessary Zel A320",
       "station_load.12 = \"200.6, -10, 0, 0, Observer\"\r\nstation_load.0 = \"0, 40, 0, 0, Nobody\"\r\n"
       "station_load.1 = \"185, 40, 0, 0\"\r\n",
       91 + 84,
       {"STATION 1", "STATION 12 OBSERVER"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    testsupport::TempSimFolder sim;
    sim.PutAircraftCfg(c.folder, A320Cfg(c.pilots));
    const payload::InstalledAircraft installed =
        payload::ReadInstalledAircraft(aircraft::AircraftOf(aircraft::kA320), sim.Root().string());
    ASSERT_TRUE(installed.IsInstalled());
    const Plan p = PlanFor(500, 55231);
    const loadsheet::Document d =
        loadsheet::BuildLoadsheet(installed, p.input, p.plan, {common::WeightUnit::kKilograms, 55231, 200});
    ASSERT_TRUE(d.payload);
    EXPECT_EQ(d.payload->payloadZeroFuelWeightKg, 55231);
    EXPECT_EQ(d.payload->otherStationsKg, c.otherKg);
    EXPECT_EQ(d.payload->DryOperatingWeightKg(), 42230 + c.otherKg);
    EXPECT_EQ(d.weights.zeroFuelWeightKg, 55231 + c.otherKg);
    EXPECT_FALSE(loadsheet::PlanZeroFuelWeightDiffers(d));
    const std::string text = loadsheet::LoadsheetText(d, common::WeightUnit::kKilograms);
    for (const std::string& label : c.labels) EXPECT_NE(text.find("  " + label + " "), std::string::npos) << text;
    const std::vector<std::string> warnings = loadsheet::Warnings(d, common::WeightUnit::kKilograms);
    if (c.otherKg == 0) {
      EXPECT_TRUE(warnings.empty());
      EXPECT_EQ(text.find("EMPTY WEIGHT"), std::string::npos) << "no breakdown without other stations";
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find("THE ZERO FUEL WEIGHT IS " + std::to_string(c.otherKg) +
                                 " KG ABOVE THAT OF THE PAYLOAD ALONE"),
                std::string::npos)
          << warnings[0];
    }
  }
}

// A zero fuel weight typed for the plan is a warning when it is not the
// load's: the weights stay the load's. Typed in pounds, the one kilogram a
// conversion may lose is no difference.
TEST(LoadsheetModel, ATypedZeroFuelWeightThatIsNotTheLoadsIsAWarning) {
  testsupport::TempSimFolder sim;
  sim.PutAircraftCfg("Tessary Zel A320", A320Cfg(""));
  const payload::InstalledAircraft installed =
      payload::ReadInstalledAircraft(aircraft::AircraftOf(aircraft::kA320), sim.Root().string());
  const common::WeightUnit kg = common::WeightUnit::kKilograms, lb = common::WeightUnit::kPounds;
  struct Case {
    common::WeightUnit unit;
    int typed;
    bool warned;
  };
  const Case cases[] = {
      {kg, 55231, false},  {kg, 55232, true},   {kg, 55230, true},
      {kg, 60000, true},   {lb, 121761, false},  // trunc(55231 * 2.2045855): the box after a switch to pounds
      {lb, 121760, false}, {lb, 121758, true},  {lb, 121766, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit.suffix) + " " + std::to_string(c.typed));
    const Plan p = PlanFor(500, fuel::EnteredToKilograms(c.typed, c.unit.factor));
    const loadsheet::Document d = loadsheet::BuildLoadsheet(installed, p.input, p.plan, {c.unit, c.typed, 200});
    EXPECT_EQ(loadsheet::PlanZeroFuelWeightDiffers(d), c.warned);
    EXPECT_EQ(d.weights.zeroFuelWeightKg, 55231);
    const std::vector<std::string> warnings = loadsheet::Warnings(d, c.unit);
    EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_NE(warnings[0].find("MADE FOR A ZERO FUEL WEIGHT OF " + std::to_string(c.typed) + " " +
                                 (c.unit.IsPounds() ? "LB" : "KG")),
                std::string::npos)
          << warnings[0];
    }
  }
}

// In either unit every printed total is the sum of the printed lines, and an
// entry typed in the unit shown prints as typed: checked over many loads,
// fuel figures and limits, in kilograms and in pounds.
TEST(LoadsheetModel, ThePrintedLinesAddUpToThePrintedTotalsInEitherUnit) {
  const aircraft::Aircraft& a320 = aircraft::AircraftOf(aircraft::kA320);
  std::uint32_t seed = 12345;
  const auto next = [&seed](int below) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
  };
  int offByOne = 0;  // cases where a line converted on its own would differ from the sum
  for (int i = 0; i < 3000; ++i) {
    payload::InstalledAircraft installed;
    installed.row = &a320;
    installed.files.mainExists = true;
    installed.limits = aircraft::LimitsFor(a320, std::nullopt);
    payload::PayloadState& s = installed.saved;
    s.emptyWeightKg = 38000 + next(8000);
    s.businessPax = next(13);
    s.economyPax = next(139);
    s.forwardCargoPct = next(101);
    s.aftCargoPct = next(101);
    for (int n = 0; n < next(3); ++n) installed.otherStations.push_back({n, 120.0 + next(120), "Crew"});
    const loadsheet::Payload load = loadsheet::PayloadOf(s, a320, installed.otherStations);
    const int taxiLb = next(1500);
    const common::WeightUnit typedUnit = next(2) ? common::WeightUnit::kPounds : common::WeightUnit::kKilograms;
    const int taxiTyped = typedUnit.IsPounds() ? taxiLb : taxiLb / 2;
    Plan p =
        PlanFor(50 + next(2500), load.payloadZeroFuelWeightKg, fuel::EnteredToKilograms(taxiTyped, typedUnit.factor));
    const loadsheet::Document d = loadsheet::BuildLoadsheet(
        installed, p.input, p.plan, {typedUnit, typedUnit.Shown(load.payloadZeroFuelWeightKg), taxiTyped});
    for (const common::WeightUnit unit : {common::WeightUnit::kKilograms, common::WeightUnit::kPounds}) {
      SCOPED_TRACE("case " + std::to_string(i) + " in " + std::string(unit.suffix));
      const loadsheet::Shown sh = loadsheet::ShowIn(d, unit);
      const loadsheet::Weights& w = sh.weights;
      ASSERT_EQ(sh.trafficLoad, sh.firstZone + sh.secondZone + sh.forwardHold + sh.aftHold);
      ASSERT_EQ(sh.dryOperatingWeight, sh.emptyWeight + sh.otherStations);
      ASSERT_EQ(w.zeroFuelWeightKg, sh.dryOperatingWeight + sh.trafficLoad);
      ASSERT_EQ(w.takeOffFuelKg, sh.fuelOnBoard - sh.taxiFuel);
      ASSERT_EQ(w.takeOffWeightKg, w.zeroFuelWeightKg + w.takeOffFuelKg);
      ASSERT_EQ(w.landingWeightKg, w.takeOffWeightKg - sh.tripFuel);
      for (const loadsheet::LimitCheck& c : w.checks) {
        ASSERT_EQ(c.marginKg, c.maxKg - c.actualKg);
        ASSERT_EQ(c.exceeded, c.marginKg < 0);
      }
      if (unit == typedUnit) {
        ASSERT_EQ(sh.taxiFuel, taxiTyped);
      }
      // In kilograms the figures are the model's own.
      if (!unit.IsPounds()) {
        ASSERT_EQ(w.zeroFuelWeightKg, d.weights.zeroFuelWeightKg);
      }
      if (unit.IsPounds() && unit.Shown(load.ZeroFuelWeightKg()) != w.zeroFuelWeightKg) ++offByOne;
    }
  }
  // The sweep reaches the cases the old conversion got wrong.
  EXPECT_GT(offByOne, 100);
}

// The balance section: the three CGs of the saved payload with the plan's
// fuel, the MAC and its leading edge, and the limits or why there are none.
TEST(LoadsheetBalance, SectionShowsTheCentresOfGravityAndWhyAVerdictIsMissing) {
  std::ifstream in(std::string(FLEET_SOURCE_DIR) + "/tests/fixtures/common/aircraft.cfg", std::ios::binary);
  const std::string demo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(demo.find("[airplane_geometry]"), std::string::npos);
  const aircraft::Aircraft& a320 = aircraft::AircraftOf(aircraft::kA320);
  const common::WeightUnit kg = common::WeightUnit::kKilograms;
  struct Case {
    const char* why;
    std::string content;
    std::vector<std::string> lines;  // each found whole in the text
  };
  std::string noArea = demo;
  noArea.erase(noArea.find("wing_area"), noArea.find('\n', noArea.find("wing_area")) + 1 - noArea.find("wing_area"));
  const Case cases[] = {
      {"the demo A320",
       demo,
       {"BALANCE                 % MAC     FWD     AFT", "MAC 13.69 FT  LEMAC 0.00 FT (DATUM 0, FWD +)",
        "CG LIMITS  NO PUBLISHED LIMITS: NO VERDICT"}},
      {"no wing area",
       noArea,
       {"ZERO FUEL WEIGHT CG         -       -       -", "TAKE OFF WEIGHT CG          -       -       -",
        "NO % MAC: NO WING_AREA IN [AIRPLANE_GEOMETRY]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    testsupport::TempSimFolder sim;
    sim.PutAircraftCfg("Tessary Zel A320", c.content);
    const payload::InstalledAircraft installed = payload::ReadInstalledAircraft(a320, sim.Root().string());
    const int zfwKg = loadsheet::PayloadOf(installed.saved, a320).payloadZeroFuelWeightKg;
    const Plan p = PlanFor(500, zfwKg, 200);
    const loadsheet::Document d = loadsheet::BuildLoadsheet(installed, p.input, p.plan, {kg, zfwKg, 200});
    ASSERT_TRUE(d.balance.has_value());
    // 500 NM fits the inner tanks: the taxi fuel comes from them equally,
    // and so does the trip fuel.
    ASSERT_EQ(p.plan.centerTankKg, 0);
    EXPECT_DOUBLE_EQ(d.balance->takeOffFuel.innerKg, p.plan.innerTankKg - 100.0);
    EXPECT_DOUBLE_EQ(d.balance->landingFuel.innerKg, p.plan.innerTankKg - 100.0 - p.plan.tripFuelKg / 2.0);
    EXPECT_FALSE(loadsheet::BalanceOutsideLimits(d));
    const std::string text = loadsheet::LoadsheetText(d, kg);
    for (const std::string& line : c.lines)
      EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << "\n" << text;
    if (d.balance->zeroFuel.percentMac) {
      const std::string zfw = balance::FormatPercent(*d.balance->zeroFuel.percentMac);
      EXPECT_NE(text.find("ZERO FUEL WEIGHT CG " + std::string(9 - zfw.size(), ' ') + zfw + "       -       -\n"),
                std::string::npos)
          << text;
    }
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      EXPECT_LE(end - at, static_cast<std::size_t>(loadsheet::kTextColumns)) << text.substr(at, end - at);
  }

  // Outside limits that a test sets: marked in the section, warned about
  // below it and in the window's notes.
  testsupport::TempSimFolder sim;
  sim.PutAircraftCfg("Tessary Zel A320", demo);
  const payload::InstalledAircraft installed = payload::ReadInstalledAircraft(a320, sim.Root().string());
  const int zfwKg = loadsheet::PayloadOf(installed.saved, a320).payloadZeroFuelWeightKg;
  const Plan p = PlanFor(500, zfwKg, 200);
  loadsheet::Document d = loadsheet::BuildLoadsheet(installed, p.input, p.plan, {kg, zfwKg, 200});
  const balance::BalanceLimits limits{13.0, 14.0, "limits of this test"};
  d.balance = balance::FlightBalanceOf(installed.balance, installed.saved, a320, loadsheet::TankFuelOf(p.plan), 200,
                                       p.plan.tripFuelKg, &limits);
  ASSERT_EQ(balance::FormatPercent(*d.balance->zeroFuel.percentMac), "12.4");
  EXPECT_TRUE(loadsheet::BalanceOutsideLimits(d));
  const std::string text = loadsheet::LoadsheetText(d, kg);
  EXPECT_NE(text.find("ZERO FUEL WEIGHT CG      12.4    13.0    14.0 FWD OF LIMIT\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CG LIMITS  limits of this test\n"), std::string::npos) << text;
  const std::vector<std::string> warnings = loadsheet::Warnings(d, kg);
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      "WARNING: THE ZERO FUEL WEIGHT CG OF 12.4 % MAC IS FORWARD OF THE FORWARD LIMIT (13.0 % MAC)."),
            warnings.end());
  EXPECT_NE(loadsheet::WindowNotes(d, kg).find("Zero fuel CG 12.4 % MAC is forward of the limit (13.0 % MAC)."),
            std::string::npos);

  // Not installed: no payload, so no balance.
  testsupport::TempSimFolder none;
  const payload::InstalledAircraft missing = payload::ReadInstalledAircraft(a320, none.Root().string());
  const loadsheet::Document without = loadsheet::BuildLoadsheet(missing, p.input, p.plan, {kg, zfwKg, 200});
  EXPECT_FALSE(without.balance.has_value());
  EXPECT_NE(loadsheet::LoadsheetText(without, kg).find("\nBALANCE  NOT KNOWN WITHOUT A SAVED PAYLOAD\n"),
            std::string::npos);
}
