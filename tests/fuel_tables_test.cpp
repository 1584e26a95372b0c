// The fuel planner's performance tables and their lookups.
#include "fleetpanel/fuel/fuel_tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using namespace fuel;

// Values given to a few decimals are met to within this.
constexpr double kTolerance = 1e-4;

// A320 weights for which the weight step is 0.
constexpr int kClimbZeroStepKg = 50811;    // 42411 + 8400
constexpr int kDescentZeroStepKg = 48021;  // 42411 + 5610

TEST(FuelAircraft, EmptyWeightsAndTanksPerType) {
  struct Case {
    int type;
    int emptyKg;
    TankCapacity tanks;
  };
  const Case cases[] = {
      {kA318, 39304, {4960, 590, 6375}}, {kA319, 40597, {5435, 691, 6476}}, {kA320, 42411, {5435, 691, 6476}},
      {kA321, 48217, {6084, 0, 6437}},   {kACJ, 40597, {5435, 691, 11718}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_TRUE(IsFuelAircraftType(c.type));
    EXPECT_EQ(OperatingEmptyWeight(c.type), c.emptyKg);
    const TankCapacity t = TankCapacities(c.type);
    EXPECT_EQ(t.innerKg, c.tanks.innerKg);
    EXPECT_EQ(t.outerKg, c.tanks.outerKg);
    EXPECT_EQ(t.centerKg, c.tanks.centerKg);
  }
}

TEST(FuelAircraft, OtherTypesHaveNoWeightAndNoTanks) {
  for (int type : {0, 6, -1, INT_MAX}) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(IsFuelAircraftType(type));
    EXPECT_EQ(OperatingEmptyWeight(type), 0);
    const TankCapacity t = TankCapacities(type);
    EXPECT_EQ(t.innerKg + t.outerKg + t.centerKg, 0);
  }
}

TEST(FuelWeightStep, TruncatesTowardZero) {
  struct Case {
    int weight;
    int reference;
    int step;
  };
  const Case cases[] = {
      {50811, kClimbReferenceKg, 0},
      {51810, kClimbReferenceKg, 0},
      {51811, kClimbReferenceKg, 1},
      {49812, kClimbReferenceKg, 0},   // 999 kg short still gives 0
      {49811, kClimbReferenceKg, -1},  // 1000 kg short gives -1
      {48812, kClimbReferenceKg, -1},
      {48811, kClimbReferenceKg, -2},
      {48021, kDescentReferenceKg, 0},
      {64400, kClimbReferenceKg, 13},
      {60476, kDescentReferenceKg, 12},
      // No overflow at the ends of the int range.
      {INT_MAX, kClimbReferenceKg, 2147432},
      {INT_MIN, kClimbReferenceKg, -2147534},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    EXPECT_EQ(WeightStep(kA320, c.weight, c.reference), c.step);
  }
  // The empty weight of the type counts: 50811 kg is one step lighter on the A318.
  EXPECT_EQ(WeightStep(kA318, 50811, kClimbReferenceKg), 3);
  EXPECT_EQ(WeightStep(kA321, 50811, kClimbReferenceKg), -5);
}

struct ProfileCase {
  int altitude;
  int weight;
  double distanceNm;
  double fuelKg;
};

TEST(FuelClimb, ReadsTheProfile) {
  const ProfileCase cases[] = {
      {10000, kClimbZeroStepKg, 12.5, 491.0},
      {10500, kClimbZeroStepKg, 13.9, 525.5},  // half way to the 11000-ft row
      {33000, kClimbZeroStepKg, 69.5, 1319.0},
      {35000, kClimbZeroStepKg, 79.1, 1399.0},  // last segment continued
      {0, kClimbZeroStepKg, 0.0, 0.0},
      {-1, kClimbZeroStepKg, 0.0, 0.0},
      {-40000, kClimbZeroStepKg, 0.0, 0.0},
      {1000, kClimbZeroStepKg + 1000, 1.359, 70.2},  // one step heavier: base + increment
      {1000, kClimbZeroStepKg - 1000, 1.241, 61.8},  // one step lighter
      {500, kClimbZeroStepKg, 0.65, 33.0},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.altitude << " ft, " << c.weight << " kg");
    EXPECT_NEAR(ClimbDistance(kA320, c.altitude, c.weight), c.distanceNm, kTolerance);
    EXPECT_NEAR(ClimbFuel(kA320, c.altitude, c.weight), c.fuelKg, kTolerance);
  }
  // Every weight of the same step reads the same values.
  for (int weight : {50811, 51300, 51810, 49812}) {
    SCOPED_TRACE(weight);
    EXPECT_NEAR(ClimbDistance(kA320, 10000, weight), 12.5, kTolerance);
    EXPECT_NEAR(ClimbFuel(kA320, 10000, weight), 491.0, kTolerance);
  }
}

TEST(FuelDescent, ReadsTheRemainingAmountDownTo2000Feet) {
  const ProfileCase cases[] = {
      {33000, kDescentZeroStepKg, 73.5, 228.0},
      {35000, kDescentZeroStepKg, 76.82, 234.8},  // mean slope of 28000..33000 ft continued
      {32500, kDescentZeroStepKg, 71.95, 225.0},
      {32000, kDescentZeroStepKg, 70.4, 222.0},
      {10000, kDescentZeroStepKg, 29.9, 122.0},
      {2500, kDescentZeroStepKg, 2.4, 12.5},
      {2000, kDescentZeroStepKg, 0.0, 0.0},
      {1999, kDescentZeroStepKg, 0.0, 0.0},
      {0, kDescentZeroStepKg, 0.0, 0.0},
      {-3000, kDescentZeroStepKg, 0.0, 0.0},
      // One step heavier: every row moves by its increment, row 0 stays 0.
      {33000, kDescentZeroStepKg + 1000, 74.1, 229.363},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.altitude << " ft, " << c.weight << " kg");
    EXPECT_NEAR(DescentDistance(kA320, c.altitude, c.weight), c.distanceNm, kTolerance);
    EXPECT_NEAR(DescentFuel(kA320, c.altitude, c.weight), c.fuelKg, kTolerance);
  }
}

TEST(FuelCruise, TrueAirspeed) {
  const struct {
    int altitude;
    double knots;
  } cases[] =
      {
          {39000, 447.0}, {38000, 447.0},   {36000, 448.5}, {30000, 458.5}, {28500, 455.5},
          {20000, 400.0}, {19001, 394.006}, {19000, 394.0}, {10000, 394.0}, {0, 394.0},
          {39001, 394.0}, {41000, 394.0},  // above the table: the last row, not the top row
      };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.altitude);
    EXPECT_NEAR(CruiseTrueAirspeed(c.altitude), c.knots, kTolerance);
  }
}

TEST(FuelCruise, TimeIsDistanceOverSpeed) {
  EXPECT_DOUBLE_EQ(CruiseTime(35000, 450.0), 60.0);
  EXPECT_DOUBLE_EQ(CruiseTime(30000, 458.5 / 2), 30.0);
  EXPECT_DOUBLE_EQ(CruiseTime(35000, -225.0), -30.0);  // a negative distance gives a negative time
  EXPECT_DOUBLE_EQ(CruiseTime(41000, 394.0), 60.0);
  EXPECT_DOUBLE_EQ(CruiseTime(35000, 0.0), 0.0);
}

struct FlowCase {
  int altitude;
  int weight;
  double kgPerHour;
};

TEST(FuelCruise, FuelFlowWithinTheTable) {
  const FlowCase cases[] = {
      {35000, 62000, 1181.0},  // a table point
      {39000, 44000, 918.0},
      {36000, 59000, 1132.5},
      // 80000 kg and above: the 80000-kg value of the upper row (37000 ft)
      {36000, 80000, 1500.0},
      {36000, 43999, 1500.0},  // below 44000 kg: the 80000-kg column too, not the 44000-kg one
      {36000, 95000, 1500.0},
      {19001, 62000, 1378.994},
      {21000, 79999, 1490.9918333},
      {33000, 56000, 1188.0},
      {28500, 53000, 1322.0},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.altitude << " ft, " << c.weight << " kg");
    EXPECT_NEAR(CruiseFuelFlow(c.altitude, c.weight), c.kgPerHour, kTolerance);
  }
}

// Outside the table's altitudes the nearest row is held, read at the weight as
// within the table.
TEST(FuelCruise, FuelFlowOutsideTheTableHoldsTheNearestRow) {
  const FlowCase cases[] = {
      {19000, 44000, 1303.0}, {19000, 47000, 1313.5},   {15000, 62000, 1379.0}, {1, 80000, 1496.0},
      {19000, 43999, 1496.0}, {-1000, 90000, 1496.0},   {39001, 62000, 1161.0}, {41000, 47000, 945.5},
      {45000, 43999, 1620.0}, {INT_MAX, 74000, 1440.0},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.altitude << " ft, " << c.weight << " kg");
    EXPECT_NEAR(CruiseFuelFlow(c.altitude, c.weight), c.kgPerHour, kTolerance);
  }
  // No jump at either end of the table for weights within the columns.
  for (int weight = 44000; weight < 80000; weight += 1750) {
    SCOPED_TRACE(weight);
    EXPECT_DOUBLE_EQ(CruiseFuelFlow(39001, weight), CruiseFuelFlow(39000, weight));
    EXPECT_DOUBLE_EQ(CruiseFuelFlow(60000, weight), CruiseFuelFlow(39000, weight));
    EXPECT_NEAR(CruiseFuelFlow(19000, weight), CruiseFuelFlow(19001, weight), 0.05);
    EXPECT_DOUBLE_EQ(CruiseFuelFlow(5000, weight), CruiseFuelFlow(19000, weight));
  }
}

}  // namespace
