// Loading to a figure: passengers split by the seats, cargo by the holds'
// whole percents, a target zero fuel weight passengers first, the balanced
// split, the refusals and the random load, against the rules of
// fleetpanel/payload/loading.h and figures worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "common/profile.h"
#include "fleetpanel/payload/balance.h"
#include "fleetpanel/payload/loading.h"

using namespace loading;

namespace {

const aircraft::Aircraft& TypeOf(int type) { return aircraft::AircraftOf(type); }

// The demo A320's empty weight, 93100 lb, as the load manager reads it.
constexpr int kDemoEmptyKg = 42230;
// The maximum zero fuel weight in force for the demo A320.
constexpr int kDemoMzfwKg = 61000;

// An aircraft of TYPE with empty cabins and holds (or LOADS), shown in the
// unit of FACTOR.
LoadingContext ContextFor(int type, float factor = payload::kKilogramDisplayFactor, int emptyKg = kDemoEmptyKg,
                          int mzfwKg = kDemoMzfwKg) {
  LoadingContext c;
  c.type = &TypeOf(type);
  c.current.weightFactor = factor;
  c.current.emptyWeightKg = emptyKg;
  c.maxZeroFuelWeightKg = mzfwKg;
  return c;
}

PlacedLoad Placed(const LoadingContext& c, const LoadRequest& r) {
  const LoadOutcome outcome = PlaceLoad(c, r);
  EXPECT_TRUE(outcome.load.has_value()) << outcome.refusal;
  EXPECT_EQ(outcome.refusal, "");
  return outcome.load.value_or(PlacedLoad{});
}

// What the load manager shows for the placed load (as the sliders set there
// would show it).
payload::PayloadWeights ShownFor(const LoadingContext& c, const PlacedLoad& load) {
  return payload::ComputePayloadWeights(load.Applied(c.current), c.type->payload);
}

// Half the one-percent step of the larger hold, in the shown unit, rounded up.
int HalfStep(const LoadingContext& c) {
  const auto& spec = c.type->payload;
  const double step = std::max(spec.forwardHoldKg, spec.aftHoldKg) / 100.0 * c.current.weightFactor;
  return static_cast<int>(std::ceil(step / 2.0)) + 1;
}

const int kTypes[] = {aircraft::kA318, aircraft::kA319, aircraft::kA320, aircraft::kA321, aircraft::kACJ};

}  // namespace

TEST(LoadToFigure, EveryPassengerCountOfEveryTypeIsReachedBySeatShare) {
  for (int type : kTypes) {
    LoadingContext c = ContextFor(type);
    c.current.forwardCargoPct = 37;  // the holds are kept as they stand
    c.current.aftCargoPct = 20;
    const auto& spec = c.type->payload;
    const int seats = spec.maxBusinessPax + spec.maxEconomyPax;
    int lastBusiness = 0;
    for (int n = 0; n <= seats; ++n) {
      SCOPED_TRACE(std::string(c.type->name) + " " + std::to_string(n) + " passengers");
      const PlacedLoad load = Placed(c, {n, {}, {}});
      EXPECT_EQ(load.businessPax + load.economyPax, n);
      EXPECT_EQ(load.passengers, n);
      EXPECT_GE(load.businessPax, 0);
      EXPECT_LE(load.businessPax, spec.maxBusinessPax);
      EXPECT_GE(load.economyPax, 0);
      EXPECT_LE(load.economyPax, spec.maxEconomyPax);
      EXPECT_LE(std::abs(load.businessPax - static_cast<double>(n) * spec.maxBusinessPax / seats), 0.5);
      EXPECT_GE(load.businessPax, lastBusiness);
      lastBusiness = load.businessPax;
      EXPECT_EQ(load.forwardCargoPct, 37);
      EXPECT_EQ(load.aftCargoPct, 20);
      EXPECT_EQ(load.passengersFrom, Source::Asked);
      EXPECT_EQ(load.cargoFrom, Source::Kept);
      EXPECT_EQ(load.split, CargoSplit::Kept);
    }
  }
  // A half goes to the second zone: 25 of the A320's 150 seats give the
  // first zone 25 x 12 / 150 = 2.0, 75 give 6.0, 1 gives 0.08 -> 0; the
  // A318's 8 of 107: 107 -> 8, 40 -> 2.99 -> 3.
  const LoadingContext a320 = ContextFor(aircraft::kA320);
  EXPECT_EQ(Placed(a320, {25, {}, {}}).businessPax, 2);
  EXPECT_EQ(Placed(a320, {150, {}, {}}).businessPax, 12);
  EXPECT_EQ(Placed(ContextFor(aircraft::kA318), {40, {}, {}}).businessPax, 3);
}

struct CargoRow {
  const char* what;
  int type;
  float factor;
  int asked;
  int forwardPct, aftPct;  // -1: checked only against the rule's bounds
  int shown;               // -1: likewise
};

TEST(LoadToFigure, CargoIsSpreadEvenlyInWholePercentNearestTheWeight) {
  const float kg = payload::kKilogramDisplayFactor, lb = payload::kPoundDisplayFactor;
  const CargoRow rows[] = {
      {"nothing", aircraft::kA320, kg, 0, 0, 0, 0},
      // 37/37 = 1258 + 1678 = 2936, 37/38 = 2981, 38/38 = 1292 + 1723 = 3015:
      // 3015 is 15 kg away, 2981 19 kg.
      {"3000 kg on the A320", aircraft::kA320, kg, 3000, 38, 38, 3015},
      {"both holds full, exactly", aircraft::kA320, kg, 7938, 100, 100, 7938},
      {"one percent of the forward hold alone", aircraft::kA320, kg, 34, 1, 0, 34},
      // A321: equal holds of 5670 kg: 17 % is 963 kg, 18 % 1020 kg; 18/17
      // and 17/18 weigh 1983 kg alike, and the extra percent goes forward.
      {"A321 2000 kg", aircraft::kA321, kg, 2000, 18, 17, 1983},
      {"A318 in pounds, 5000 lb", aircraft::kA318, lb, 5000, -1, -1, -1},
      {"A320 beyond full in pounds: asked as full", aircraft::kA320, lb, 99999, 100, 100, -1},
  };
  for (const CargoRow& row : rows) {
    SCOPED_TRACE(row.what);
    LoadingContext c = ContextFor(row.type, row.factor);
    c.current.businessPax = 3;  // the cabins are kept as they stand
    c.current.economyPax = 44;
    PlacedLoad fullHolds;
    fullHolds.forwardCargoPct = fullHolds.aftCargoPct = 100;
    const payload::PayloadWeights full = ShownFor(c, fullHolds);
    const int asked = std::min(row.asked, full.cargoWeight);
    const PlacedLoad load = Placed(c, {{}, asked, {}});
    EXPECT_EQ(load.businessPax, 3);
    EXPECT_EQ(load.economyPax, 44);
    EXPECT_LE(std::abs(load.forwardCargoPct - load.aftCargoPct), 1);
    EXPECT_LE(std::abs(load.cargo - asked), HalfStep(c));
    EXPECT_EQ(load.cargo, ShownFor(c, load).cargoWeight);
    EXPECT_EQ(load.split, CargoSplit::EvenFill);
    EXPECT_EQ(load.cargoFrom, Source::Asked);
    if (row.forwardPct >= 0) {
      EXPECT_EQ(load.forwardCargoPct, row.forwardPct);
      EXPECT_EQ(load.aftCargoPct, row.aftPct);
    }
    if (row.shown >= 0) {
      EXPECT_EQ(load.cargo, row.shown);
    }

    // One more than both holds full is refused and places nothing.
    const LoadOutcome beyond = PlaceLoad(c, {{}, full.cargoWeight + 1, {}});
    EXPECT_FALSE(beyond.load.has_value());
    EXPECT_NE(beyond.refusal.find("of cargo does not fit"), std::string::npos) << beyond.refusal;
  }
}

TEST(LoadToFigure, ATargetZeroFuelWeightIsReachedPassengersFirstThenCargo) {
  const LoadingContext c = ContextFor(aircraft::kA320);
  struct Row {
    const char* what;
    LoadRequest request;
    int passengers;  // -1: not checked
    Source passengersFrom, cargoFrom;
  };
  const Row rows[] = {
      // 56666 - 42230 = 14436 kg: every seat (11250 kg), then 3186 kg of cargo.
      {"a full cabin and cargo", {{}, {}, 56666}, 150, Source::Target, Source::Target},
      // 2770 kg: 36 people (2700 kg), then 70 kg of cargo.
      {"part of the cabin", {{}, {}, 45000}, 36, Source::Target, Source::Target},
      {"the aircraft weight itself", {{}, {}, kDemoEmptyKg}, 0, Source::Target, Source::Target},
      // The passengers given: the cargo makes up 55000 - 42230 - 7500 = 5270 kg.
      {"100 passengers and the rest cargo", {100, {}, 55000}, 100, Source::Asked, Source::Target},
      // The cargo given (38/38, 3015 kg): (56000 - 45245) / 75 = 143.4 -> 143.
      {"3000 kg of cargo and the rest passengers", {{}, 3000, 56000}, 143, Source::Target, Source::Asked},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const PlacedLoad load = Placed(c, row.request);
    if (row.passengers >= 0) {
      EXPECT_EQ(load.passengers, row.passengers);
    }
    EXPECT_EQ(load.passengersFrom, row.passengersFrom);
    EXPECT_EQ(load.cargoFrom, row.cargoFrom);
    // Within half a step of the larger hold (or of half a person when the
    // passengers make it up).
    const int tolerance = row.request.cargo ? 38 : HalfStep(c);
    EXPECT_LE(std::abs(load.zfw - *row.request.targetZfw), tolerance) << load.zfw;
    EXPECT_EQ(load.zfw, ShownFor(c, load).zfw);
    EXPECT_EQ(load.zfwKg, ShownFor(c, load).zfwKg);
    EXPECT_FALSE(load.aboveMaxZeroFuelWeight);
  }
}

TEST(LoadToFigure, RefusalsChangeNothingAndSayWhy) {
  const LoadingContext kg = ContextFor(aircraft::kA320);
  const LoadingContext lb = ContextFor(aircraft::kA320, payload::kPoundDisplayFactor);
  // Every seat and both holds full: 42230 + 11250 + 7938 = 61418 kg.
  const int heaviest = 61418;
  struct Row {
    const char* what;
    const LoadingContext& context;
    LoadRequest request;
    const char* says;
  };
  const Row rows[] = {
      {"more passengers than seats",
       kg,
       {151, {}, {}},
       "151 passengers do not fit: the A320 has 150 seats (12 Business Class, 138 Economy Class)."},
      {"more cargo than the holds",
       kg,
       {{}, 7939, {}},
       "7939 kg of cargo does not fit: the holds of the A320 take 7938 kg (forward 3402 kg, aft 4536 kg)."},
      {"a target below the empty weight",
       kg,
       {{}, {}, kDemoEmptyKg - 1},
       "A zero fuel weight of 42229 kg is below the aircraft weight of the A320, 42230 kg."},
      {"a target above what the stations carry",
       kg,
       {{}, {}, heaviest + 1},
       "A zero fuel weight of 61419 kg is above what the A320 can carry: at most 61418 kg, every seat taken and "
       "both holds full."},
      {"a target below the passengers given",
       kg,
       {100, {}, 49000},
       "A zero fuel weight of 49000 kg is below the lightest the A320 can be with 100 passengers: 49730 kg."},
      {"a target above the cargo given and every seat",
       kg,
       {{}, 100, 60000},
       "can carry with 113 kg of cargo: at most 53593 kg, every seat taken."},
      {"all three", kg, {100, 3000, 55000}, "fix the load twice"},
      {"a negative count", kg, {-1, {}, {}}, "can not be negative"},
      {"pounds say pounds", lb, {{}, 20000, {}}, "20000 lb of cargo does not fit"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const LoadOutcome outcome = PlaceLoad(row.context, row.request);
    EXPECT_FALSE(outcome.load.has_value());
    EXPECT_NE(outcome.refusal.find(row.says), std::string::npos) << outcome.refusal;
  }
  // The heaviest load itself is placed, and flagged above the MZFW: the
  // caller asks before taking it.
  const PlacedLoad full = Placed(kg, {{}, {}, heaviest});
  EXPECT_EQ(full.zfw, heaviest);
  EXPECT_EQ(std::tie(full.forwardCargoPct, full.aftCargoPct, full.passengers), std::make_tuple(100, 100, 150));
  EXPECT_TRUE(full.aboveMaxZeroFuelWeight);
  EXPECT_FALSE(Placed(kg, {{}, {}, kDemoMzfwKg}).aboveMaxZeroFuelWeight);
}

TEST(LoadToFigure, AKnownLimitSplitsTheCargoForTheBalance) {
  // The demo A320's file as far as the balance reads it.
  const std::string demo =
      "[WEIGHT_AND_BALANCE]\r\n"
      "empty_weight = 93100.0\r\n"
      "empty_weight_CG_position = -3.5, 0.0, 0.0\r\n"
      "station_load.0 = 170, 40.0, -1.5, 0.0\r\n"
      "station_load.1 = 170, 40.0,  1.5, 0.0\r\n"
      "station_load.2 = 0, 16.0, 0.0, 0.0\r\n"
      "station_load.3 = 0, 0.0, 0.0, 0.0\r\n"
      "station_load.4 = 0, 26.0, 0.0, 0.0\r\n"
      "station_load.5 = 0, 0.0, 0.0, 0.0\r\n"
      "[airplane_geometry]\r\n"
      "wing_area = 1317.5\r\n"
      "wing_span = 111.8\r\n"
      "wing_root_chord = 20.0\r\n";
  const balance::BalanceFacts facts = balance::BalanceFactsOf(
      common::ProfileSnapshot(demo, {payload::kWeightSection, balance::kFuelSection, balance::kGeometrySection}));
  LoadingContext c = ContextFor(aircraft::kA320);
  c.current.businessPax = 12;
  c.current.economyPax = 138;
  c.facts = &facts;
  const PlacedLoad even = Placed(c, {{}, 3000, {}});
  ASSERT_TRUE(even.zeroFuelCgPercentMac.has_value());
  EXPECT_EQ(even.split, CargoSplit::EvenFill);  // no limits: the even fill

  // Limits whose middle lies forward of the even fill's CG (a lower % MAC):
  // more cargo goes into the forward hold, 16 ft ahead of the aft hold.
  const balance::BalanceLimits limits{*even.zeroFuelCgPercentMac - 0.6, *even.zeroFuelCgPercentMac - 0.1, "test"};
  c.limits = &limits;
  const PlacedLoad balanced = Placed(c, {{}, 3000, {}});
  EXPECT_EQ(balanced.split, CargoSplit::Balance);
  ASSERT_TRUE(balanced.zeroFuelCgPercentMac.has_value());
  EXPECT_TRUE(balanced.cgWithinLimits) << *balanced.zeroFuelCgPercentMac;
  EXPECT_FALSE(even.cgWithinLimits);
  const double middle = (limits.forwardPercentMac + limits.aftPercentMac) / 2.0;
  EXPECT_LT(std::abs(*balanced.zeroFuelCgPercentMac - middle), std::abs(*even.zeroFuelCgPercentMac - middle));
  EXPECT_GT(balanced.forwardCargoPct, balanced.aftCargoPct);
  // Never further from the asked weight than the even fill.
  EXPECT_LE(std::abs(balanced.cargo - 3000), std::abs(even.cargo - 3000));
  EXPECT_EQ(balanced.passengers, 150);

  // Without the wing's geometry there is no CG to split for: the even fill.
  const balance::BalanceFacts noWing;
  c.facts = &noWing;
  EXPECT_EQ(Placed(c, {{}, 3000, {}}).split, CargoSplit::EvenFill);
}

TEST(LoadToFigure, ARandomLoadIsReproducibleAndInsideItsRanges) {
  std::set<std::tuple<int, int>> seen;
  for (int type : kTypes) {
    for (const float factor : {payload::kKilogramDisplayFactor, payload::kPoundDisplayFactor}) {
      const LoadingContext c = ContextFor(type, factor);
      const auto& spec = c.type->payload;
      const int seats = spec.maxBusinessPax + spec.maxEconomyPax;
      const int holdsKg = spec.forwardHoldKg + spec.aftHoldKg;
      for (std::uint32_t seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE(std::string(c.type->name) + " seed " + std::to_string(seed));
        const RandomLoad r = DrawRandomLoad(c, seed);
        const RandomLoad again = DrawRandomLoad(c, seed);
        EXPECT_EQ(std::tie(r.loadFactorPercent, r.passengers, r.freightKg, r.cargo),
                  std::tie(again.loadFactorPercent, again.passengers, again.freightKg, again.cargo));
        EXPECT_EQ(r.seed, seed);
        EXPECT_GE(r.loadFactorPercent, kLowestLoadFactorPercent);
        EXPECT_LE(r.loadFactorPercent, kHighestLoadFactorPercent);
        EXPECT_LE(std::abs(r.passengers - seats * r.loadFactorPercent / 100.0), 0.5);
        EXPECT_EQ(r.baggageKg, r.passengers * kBaggagePerPassengerKg);
        EXPECT_GE(r.freightKg, 0);
        EXPECT_LE(r.freightKg, holdsKg * kMostFreightPercentOfHolds / 100);
        const int expectedCargoKg = std::min(r.baggageKg + r.freightKg, holdsKg);
        EXPECT_LE(std::abs(r.cargo - expectedCargoKg * factor), 1.0);
        const PlacedLoad load = Placed(c, r.Request());
        EXPECT_EQ(load.passengers, r.passengers);
        EXPECT_FALSE(load.aboveMaxZeroFuelWeight);
        seen.emplace(r.passengers, r.cargo);
      }
    }
  }
  EXPECT_GT(seen.size(), 1000u);  // the seeds give different loads

  // A light maximum zero fuel weight: cargo gives way first, then passengers.
  const LoadingContext tight =
      ContextFor(aircraft::kA320, payload::kKilogramDisplayFactor, kDemoEmptyKg, kDemoEmptyKg + 5000);
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    const RandomLoad r = DrawRandomLoad(tight, seed);
    const PlacedLoad load = Placed(tight, r.Request());
    EXPECT_FALSE(load.aboveMaxZeroFuelWeight) << seed;
    EXPECT_EQ(load.cargo, 0) << seed;
  }
}

TEST(LoadToFigure, TheSummarySaysHowTheLoadWasFormed) {
  const LoadingContext c = ContextFor(aircraft::kA320);
  EXPECT_EQ(Summary(Placed(c, {150, 3000, {}}), c.current.weightFactor),
            "150 passengers (seats in proportion), 3015 kg of cargo (even fill): ZFW 56495 kg");
  EXPECT_EQ(Summary(Placed(c, {1, {}, {}}), c.current.weightFactor),
            "1 passenger (seats in proportion), 0 kg of cargo: ZFW 42305 kg");
}
