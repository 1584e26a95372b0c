// The fuel computation: speeds, trip fuel, reserves, fuel on board and tanks,
// and the planner's unit conversions.
#include "fleetpanel/fuel/fuel_plan.h"
#include "fleetpanel/fuel/fuel_units.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <cmath>

namespace {

using namespace fuel;

// A value rounded to tenths (or ten-thousandths), as the figures are quoted.
long Tenths(double value) { return std::lround(value * 10.0); }
long TenThousandths(double value) { return std::lround(value * 10000.0); }

// The reference A320 flight: 500 NM at 35000 ft, cost index 50,
// zero fuel weight 60000 kg, taxi 200 kg, route reserve 5 %, final 1000 kg.
FuelPlanInput ReferenceFlight() {
  FuelPlanInput in;
  in.aircraftType = kA320;
  in.distanceNm = 500;
  in.cruiseAltitudeFt = 35000;
  in.costIndex = 50;
  in.zeroFuelWeightKg = 60000;
  in.taxiFuelKg = 200;
  in.routeReservePercent = 5;
  in.finalFuelKg = 1000;
  return in;
}

TEST(FuelSpeeds, ClimbAndDescentSpeeds) {
  struct Case {
    int altitude;
    int costIndex;
    int climb;
    int descent;
  };
  const Case cases[] = {
      {35000, 50, 298, 298},   {33500, 100, 319, 340},                         // descent capped
      {20000, 1, 294, 255},    {35000, 999, 340, 340}, {35500, 50, 298, 298},  // q = -2 (-2.5 truncated toward zero)
      {33999, 50, 300, 300},                                                   // q = 0, not -1
      {34000, 50, 299, 299},   {36000, 50, 297, 297},  {33000, 153, 339, 340},
      {33000, 154, 340, 340},   // 340.02 reaches the cap
      {1, 1, 313, 274},         // q = 32
      {INT_MIN, 50, 340, 340},  // no overflow in q
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.altitude << " ft, cost index " << c.costIndex);
    EXPECT_EQ(ClimbSpeed(c.altitude, c.costIndex), c.climb);
    EXPECT_EQ(DescentSpeed(c.altitude, c.costIndex), c.descent);
  }
}

TEST(FuelTrip, ReferenceFlightStepByStep) {
  const FuelPlanInput in = ReferenceFlight();
  // First pass from 60000 + 20 * 500 kg.
  EXPECT_EQ(EvaluateTrip(kA320, 500, 35000, 50, 70000), 4400);

  // Second pass from 60000 + 4400 kg.
  const TripSteps s = EvaluateTripSteps(kA320, 500, 35000, 50, 64400);
  EXPECT_EQ(ClimbSpeed(35000, 50), 298);
  EXPECT_EQ(DescentSpeed(35000, 50), 298);
  EXPECT_EQ(s.climbFactor, s.descentFactor);
  EXPECT_EQ(Tenths(s.climbFuelKg), 19375);
  EXPECT_EQ(Tenths(s.climbDistanceNm), 1079);
  EXPECT_EQ(s.topOfClimbWeightKg, 62462);
  EXPECT_EQ(Tenths(s.fuelFlowKgH), 13062);
  EXPECT_EQ(Tenths(s.firstCruiseTimeMin), 456);
  EXPECT_EQ(s.topOfDescentWeightKg, 60476);
  EXPECT_EQ(Tenths(s.descentDistanceNm), 993);
  EXPECT_EQ(Tenths(s.descentFuelKg), 4985);
  EXPECT_EQ(Tenths(s.cruiseTimeMin), 390);
  EXPECT_EQ(Tenths(s.cruiseFuelKg), 16994);
  EXPECT_EQ(s.tripFuelKg, 4135);
  EXPECT_EQ(EvaluateTrip(kA320, 500, 35000, 50, 64400), 4135);
  EXPECT_EQ(ComputeTripFuel(in), 4135);

  const FuelPlan p = PlanFuel(in);
  EXPECT_EQ(p.tripFuelKg, 4135);
  EXPECT_EQ(p.routeReserveKg, 206);
  EXPECT_EQ(p.fuelOnBoardKg, 5541);
  EXPECT_EQ(p.innerTankKg, 2770);
  EXPECT_EQ(TenThousandths(p.innerRatio), 5097);
  EXPECT_TRUE(p.hasOuterTanks);
  EXPECT_EQ(p.outerTankKg, 0);
  EXPECT_EQ(p.outerRatio, 0.0f);
  EXPECT_EQ(p.centerTankKg, 1);  // the odd kilogram
  EXPECT_FALSE(p.exceedsCapacity);
}

TEST(FuelTrip, TripFuelByCostIndexAndDistance) {
  struct Case {
    int distance;
    int costIndex;
    int trip;
  };
  const Case cases[] = {
      {500, 50, 4135},  {500, 1, 3912},  {500, 100, 4330},
      {500, 999, 4480}, {100, 50, 1738}, {1, 50, 1183},  // the negative cruise segment is subtracted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " NM, cost index " << c.costIndex);
    FuelPlanInput in = ReferenceFlight();
    in.distanceNm = c.distance;
    in.costIndex = c.costIndex;
    EXPECT_EQ(ComputeTripFuel(in), c.trip);
  }
  // At 1 NM the cruise is negative and reduces the trip fuel.
  const int firstPass = EvaluateTrip(kA320, 1, 35000, 50, 60000 + 20);
  const TripSteps s = EvaluateTripSteps(kA320, 1, 35000, 50, 60000 + firstPass);
  EXPECT_LT(s.cruiseTimeMin, 0.0f);
  EXPECT_LT(s.cruiseFuelKg, 0.0);
  EXPECT_EQ(s.tripFuelKg, 1183);
  // Cost index 999: both speeds capped.
  EXPECT_EQ(ClimbSpeed(35000, 999), 340);
  EXPECT_EQ(DescentSpeed(35000, 999), 340);
}

// Flights whose trip fuel lands within a fraction of a kilogram of a whole
// number, so that it moves by a kilogram or two when any value is held in the
// wrong precision: 1/60 or 1.1 taken in double, the cruise time scaled by u
// (s1, s2) or u itself not held in single precision, the climb fuel rounded
// before it is scaled, a row value formed in float arithmetic, or the
// top-of-climb weight W - Fc formed in float arithmetic.
TEST(FuelTrip, SinglePrecisionIsHeldWhereItShouldBe) {
  struct Case {
    int type, distance, altitude, costIndex, zfw;
    int trip;
  };
  const Case cases[] = {
      {kA320, 2781, 24500, 150, 74300, 23325},
      {kA318, 7, 39000, 13, 64500, 1184},
      {kA318, 591, 29500, 13, 69400, 5256},
      {kA319, 2197, 23500, 77, 69400, 18690},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.distance << " NM, " << c.altitude << " ft");
    FuelPlanInput in = ReferenceFlight();
    in.aircraftType = c.type;
    in.distanceNm = c.distance;
    in.cruiseAltitudeFt = c.altitude;
    in.costIndex = c.costIndex;
    in.zeroFuelWeightKg = c.zfw;
    EXPECT_EQ(ComputeTripFuel(in), c.trip);
  }
}

TEST(FuelPlan, WholePlans) {
  struct Case {
    const char* name;
    int type, distance, altitude, zfw;
    int trip, reserve, fob, inner, outer, center;
    bool hasOuter, exceeds;
  };
  const Case cases[] = {
      {"reference flight", kA320, 500, 35000, 60000, 4135, 206, 5541, 2770, 0, 1, true, false},
      {"capacity exceeded", kA320, 2500, 37000, 60000, 19249, 962, 21411, 5435, 691, 6476, true, true},
      {"A321 without outer tanks", kA321, 1500, 35000, 70000, 12151, 607, 13958, 6084, 0, 1790, false, false},
      {"ACJ", kACJ, 2500, 39000, 60000, 20698, 1034, 22932, 5435, 691, 10680, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FuelPlanInput in = ReferenceFlight();
    in.aircraftType = c.type;
    in.distanceNm = c.distance;
    in.cruiseAltitudeFt = c.altitude;
    in.zeroFuelWeightKg = c.zfw;
    const FuelPlan p = PlanFuel(in);
    EXPECT_EQ(p.tripFuelKg, c.trip);
    EXPECT_EQ(p.routeReserveKg, c.reserve);
    EXPECT_EQ(p.fuelOnBoardKg, c.fob);
    EXPECT_EQ(p.fuelOnBoardKg, p.tripFuelKg + p.routeReserveKg + 200 + 1000);
    EXPECT_EQ(p.innerTankKg, c.inner);
    EXPECT_EQ(p.hasOuterTanks, c.hasOuter);
    EXPECT_EQ(p.outerTankKg, c.outer);
    EXPECT_EQ(p.centerTankKg, c.center);
    EXPECT_EQ(p.exceedsCapacity, c.exceeds);
  }
}

TEST(FuelPlan, RouteReserveUsesTheSinglePrecisionHundredth) {
  EXPECT_EQ(RouteReserve(5, 10000), 499);  // not 500
  EXPECT_EQ(RouteReserve(5, 4135), 206);
  EXPECT_EQ(RouteReserve(5, 19249), 962);
  EXPECT_EQ(RouteReserve(10, 10000), 999);
  EXPECT_EQ(RouteReserve(100, 1), 0);
  EXPECT_EQ(RouteReserve(0, 4135), 0);
  EXPECT_EQ(RouteReserve(INT_MAX, INT_MAX), INT_MAX);  // saturates instead of overflowing
}

TEST(FuelPlan, NoReserveNoTaxiNoFinal) {
  FuelPlanInput in = ReferenceFlight();
  in.taxiFuelKg = 0;
  in.routeReservePercent = 0;
  in.finalFuelKg = 0;
  const FuelPlan p = PlanFuel(in);
  EXPECT_EQ(p.tripFuelKg, 4135);
  EXPECT_EQ(p.routeReserveKg, 0);
  EXPECT_EQ(p.fuelOnBoardKg, 4135);
  EXPECT_EQ(p.innerTankKg, 2067);
  EXPECT_EQ(p.centerTankKg, 1);
}

TEST(FuelTanks, FillsInnerThenOuterThenCenter) {
  struct Case {
    int type;
    int fob;
    int inner, outer, center;
    bool exceeds;
  };
  const Case cases[] = {
      {kA320, 0, 0, 0, 0, false},
      {kA320, 1, 0, 0, 1, false},
      {kA320, 5541, 2770, 0, 1, false},
      {kA320, 10870, 5435, 0, 0, false},  // inner tanks just full
      {kA320, 11000, 5435, 65, 0, false},
      {kA320, 11001, 5435, 65, 1, false},
      {kA320, 12252, 5435, 691, 0, false},  // wings full
      {kA320, 12253, 5435, 691, 1, false},
      {kA320, 18728, 5435, 691, 6476, false},  // every tank full
      {kA320, 18729, 5435, 691, 6476, true},   // one kilogram too many
      {kA318, 20000, 4960, 590, 6375, true},
      {kA318, 15000, 4960, 590, 3900, false},
      {kA321, 12168, 6084, 0, 0, false},
      {kA321, 18605, 6084, 0, 6437, false},
      {kA321, 18606, 6084, 0, 6437, true},
      {kACJ, 22932, 5435, 691, 10680, false},
      {kACJ, 23970, 5435, 691, 11718, false},
      {kACJ, 23971, 5435, 691, 11718, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.fob << " kg");
    const TankDistribution d = DistributeFuel(c.type, c.fob);
    const TankCapacity cap = TankCapacities(c.type);
    EXPECT_EQ(d.innerTankKg, c.inner);
    EXPECT_EQ(d.hasOuterTanks, c.type != kA321);
    EXPECT_EQ(d.outerTankKg, c.outer);
    EXPECT_EQ(d.centerTankKg, c.center);
    EXPECT_EQ(d.exceedsCapacity, c.exceeds);
    EXPECT_FLOAT_EQ(d.innerRatio, static_cast<float>(c.inner) / static_cast<float>(cap.innerKg));
    EXPECT_FLOAT_EQ(d.centerRatio, static_cast<float>(c.center) / static_cast<float>(cap.centerKg));
    if (d.hasOuterTanks) {
      EXPECT_FLOAT_EQ(d.outerRatio, static_cast<float>(c.outer) / static_cast<float>(cap.outerKg));
    } else {
      EXPECT_EQ(d.outerRatio, 0.0f);
    }
    if (!c.exceeds) {
      EXPECT_EQ(2 * d.innerTankKg + 2 * d.outerTankKg + d.centerTankKg, c.fob);
    }
  }
  EXPECT_EQ(DistributeFuel(kA320, 18728).centerRatio, 1.0f);
}

TEST(FuelTanks, UnknownTypeHasNoTanksAndNoNaN) {
  const TankDistribution d = DistributeFuel(0, 100);
  EXPECT_EQ(d.innerTankKg + d.outerTankKg + d.centerTankKg, 0);
  EXPECT_FALSE(d.hasOuterTanks);
  EXPECT_TRUE(d.exceedsCapacity);
  EXPECT_EQ(d.innerRatio, 0.0f);
  EXPECT_EQ(d.centerRatio, 0.0f);
}

// Cruising altitudes outside the fuel-flow table are planned with the nearest
// row's flow: a plan for them is finite and follows the table's trend.
TEST(FuelPlan, CruiseAltitudesOutsideTheFlowTable) {
  FuelPlanInput in = ReferenceFlight();
  in.cruiseAltitudeFt = 15000;
  const TripSteps low = EvaluateTripSteps(kA320, 500, 15000, 50, 64000);
  EXPECT_DOUBLE_EQ(low.fuelFlowKgH, CruiseFuelFlow(19000, low.topOfClimbWeightKg) * 1.100000023841858);
  const int lowTrip = ComputeTripFuel(in);
  EXPECT_GT(lowTrip, 4135);  // slower and thirstier than at 35000 ft
  EXPECT_LT(lowTrip, 2 * 4135);

  in.aircraftType = kACJ;
  in.cruiseAltitudeFt = 41000;
  const TripSteps high = EvaluateTripSteps(kACJ, 500, 41000, 50, 64000);
  EXPECT_DOUBLE_EQ(high.fuelFlowKgH, CruiseFuelFlow(39000, high.topOfClimbWeightKg) * 1.100000023841858);
  const FuelPlan p = PlanFuel(in);
  EXPECT_GT(p.tripFuelKg, 0);
  EXPECT_LT(p.tripFuelKg, 2 * 4135);
  EXPECT_FALSE(p.exceedsCapacity);
}

// Absurd entries give saturated, well-defined numbers rather than overflow.
TEST(FuelPlan, ExtremeEntriesStayDefined) {
  FuelPlanInput in = ReferenceFlight();
  for (int distance : {100000000, INT_MAX}) {
    SCOPED_TRACE(distance);
    in.distanceNm = distance;
    const FuelPlan p = PlanFuel(in);
    EXPECT_GT(p.tripFuelKg, 0);
    EXPECT_GE(p.fuelOnBoardKg, p.tripFuelKg);
    EXPECT_TRUE(p.exceedsCapacity);
    EXPECT_EQ(p.centerRatio, 1.0f);
  }
  in = ReferenceFlight();
  in.zeroFuelWeightKg = INT_MAX;
  in.taxiFuelKg = INT_MAX;
  in.finalFuelKg = INT_MAX;
  const FuelPlan p = PlanFuel(in);
  EXPECT_EQ(p.fuelOnBoardKg, INT_MAX);
  EXPECT_TRUE(p.exceedsCapacity);
  in = ReferenceFlight();
  in.cruiseAltitudeFt = INT_MAX;
  in.costIndex = INT_MAX;
  const FuelPlan high = PlanFuel(in);
  EXPECT_FALSE(std::isnan(high.innerRatio));
}

TEST(FuelUnits, EntriesAndResultsInPounds) {
  EXPECT_EQ(EnteredToKilograms(132275, kPoundDisplayFactor), 59999);
  EXPECT_EQ(EnteredToKilograms(440, kPoundDisplayFactor), 199);
  EXPECT_EQ(EnteredToKilograms(2204, kPoundDisplayFactor), 999);
  EXPECT_EQ(EnteredToKilograms(1, kPoundDisplayFactor), 0);
  EXPECT_EQ(EnteredToKilograms(2, kPoundDisplayFactor), 0);
  EXPECT_EQ(EnteredToKilograms(3, kPoundDisplayFactor), 1);
  EXPECT_EQ(EnteredToKilograms(60000, kKilogramDisplayFactor), 60000);

  const struct {
    int kg;
    int lb;
  } shown[] = {{4135, 9115}, {5541, 12215}, {2770, 6106}, {1, 2}, {0, 0}, {206, 454}};
  for (const auto& c : shown) {
    SCOPED_TRACE(c.kg);
    EXPECT_EQ(KilogramsToDisplay(c.kg, kPoundDisplayFactor), c.lb);
    EXPECT_EQ(KilogramsToDisplay(c.kg, kKilogramDisplayFactor), c.kg);
  }
}

TEST(FuelUnits, BoxesConvertedInPlaceOnAUnitSwitch) {
  const struct {
    int kg;
    int lb;
    int kgAgain;
  } cases[] = {
      {60000, 132275, 59999}, {200, 440, 199}, {4135, 9115, 4134}, {1000, 2204, 999}, {5541, 12215, 5540},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kg);
    EXPECT_EQ(ConvertOnUnitSwitch(c.kg, true), c.lb);
    EXPECT_EQ(ConvertOnUnitSwitch(c.lb, false), c.kgAgain);
  }
}

TEST(FuelUnits, TankBoxText) {
  const float ratio = DistributeFuel(kA320, 5541).innerRatio;
  EXPECT_EQ(FormatTankBox(2770, ratio, kKilogramDisplayFactor), "2770 (51.0%)");
  EXPECT_EQ(FormatTankBox(2770, ratio, kPoundDisplayFactor), "6106 (51.0%)");
  EXPECT_EQ(FormatTankBox(0, 0.0f, kKilogramDisplayFactor), "0 (0.0%)");
  EXPECT_EQ(FormatTankBox(1, 1.0f / 6476.0f, kPoundDisplayFactor), "2 (0.0%)");
  EXPECT_EQ(FormatTankBox(6476, 1.0f, kKilogramDisplayFactor), "6476 (100.0%)");
  EXPECT_EQ(FormatTankBox(1790, DistributeFuel(kA321, 13958).centerRatio, kKilogramDisplayFactor), "1790 (27.8%)");
}

// The percentage reads as printf's "%.1f" of the ratio times 100: ties go to
// the even tenth (0.0625 -> 6.2 %, 0.1875 -> 18.8 %), everything else to the
// nearest, whatever the ratio.
TEST(FuelUnits, TankBoxPercentRoundsAsPrintf) {
  auto percent = [](float ratio) {
    const std::string box = FormatTankBox(0, ratio, kKilogramDisplayFactor);
    return box.substr(3, box.size() - 5);  // "0 (" ... "%)"
  };
  auto printed = [](float ratio) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(ratio) * 100.0);
    return std::string(buffer);
  };
  EXPECT_EQ(percent(0.0625f), "6.2");
  EXPECT_EQ(percent(0.1875f), "18.8");
  EXPECT_EQ(percent(0.00125f), "0.1");
  EXPECT_EQ(percent(-0.0004f), "-0.0");
  for (int k = 0; k <= 4096; ++k) {  // every multiple of 1/4096 up to 1, ties included
    const float ratio = static_cast<float>(k) / 4096.0f;
    ASSERT_EQ(percent(ratio), printed(ratio)) << k;
  }
  std::uint32_t state = 12345;
  for (int i = 0; i < 100000; ++i) {  // and any ratio a plan can give, up to 4
    state = state * 1664525u + 1013904223u;
    const float ratio = static_cast<float>(state >> 8) / static_cast<float>(1 << 22);
    ASSERT_EQ(percent(ratio), printed(ratio)) << ratio;
  }
}

}  // namespace
