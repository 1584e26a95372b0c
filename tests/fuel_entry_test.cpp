// The fuel planner's entry rules: defaults per unit, the mandatory entries
// checked after the conversion to kilograms, and the messages.
#include <gtest/gtest.h>

#include "fleetpanel/fuel/fuel_entry.h"

namespace {

using namespace fuel;

TEST(FuelEntry, DefaultsAsTheBoxesReadInEachUnit) {
  EXPECT_EQ(DefaultTaxiFuel(WeightUnit::Kilograms), 200);
  EXPECT_EQ(DefaultFinalFuel(WeightUnit::Kilograms), 1000);
  // Converted in place by the switch to pounds, truncated.
  EXPECT_EQ(DefaultTaxiFuel(WeightUnit::Pounds), 440);
  EXPECT_EQ(DefaultFinalFuel(WeightUnit::Pounds), 2204);
  EXPECT_EQ(kDefaultCostIndex, 50);
  EXPECT_EQ(kDefaultRouteReservePercent, 5);
  EXPECT_EQ(UnitFactor(WeightUnit::Kilograms), kKilogramUnitFactor);
  EXPECT_EQ(UnitFactor(WeightUnit::Pounds), kPoundUnitFactor);
}

TEST(FuelEntry, MandatoryEntriesAreCheckedAfterTheConversion) {
  struct Case {
    const char* why;
    FuelEntries entries;
    WeightUnit unit;
    bool accepted;
    int zeroFuelWeightKg;  // when accepted
  };
  const Case cases[] = {
      {"all given", {500, 35000, 50, 60000, 200, 5, 1000}, WeightUnit::Kilograms, true, 60000},
      {"pounds convert, truncated", {500, 35000, 50, 132275, 440, 5, 2204}, WeightUnit::Pounds, true, 59999},
      {"2 lb come to 0 kg", {500, 35000, 50, 2, 0, 0, 0}, WeightUnit::Pounds, false, 0},
      {"3 lb come to 1 kg", {500, 35000, 50, 3, 0, 0, 0}, WeightUnit::Pounds, true, 1},
      {"no distance", {0, 35000, 50, 60000, 200, 5, 1000}, WeightUnit::Kilograms, false, 0},
      {"no altitude", {500, 0, 50, 60000, 200, 5, 1000}, WeightUnit::Kilograms, false, 0},
      {"cost index 0", {500, 35000, 0, 60000, 200, 5, 1000}, WeightUnit::Kilograms, false, 0},
      {"negative zero fuel weight", {500, 35000, 50, -1, 200, 5, 1000}, WeightUnit::Kilograms, false, 0},
      {"empty taxi, reserve and final are accepted", {500, 35000, 50, 60000, 0, 0, 0}, WeightUnit::Kilograms, true,
       60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto in = PlanInputFromEntries(kA320, c.entries, UnitFactor(c.unit));
    ASSERT_EQ(in.has_value(), c.accepted);
    if (!in) continue;
    EXPECT_EQ(in->aircraftType, kA320);
    EXPECT_EQ(in->zeroFuelWeightKg, c.zeroFuelWeightKg);
    EXPECT_EQ(in->taxiFuelKg, EnteredToKilograms(c.entries.taxiFuel, UnitFactor(c.unit)));
    EXPECT_EQ(in->finalFuelKg, EnteredToKilograms(c.entries.finalFuel, UnitFactor(c.unit)));
    EXPECT_EQ(in->routeReservePercent, c.entries.routeReservePercent);  // per cent, never converted
  }
}

TEST(FuelEntry, TheDefaultsInPoundsComeBackAsTheKilogramsTheyStoodFor) {
  FuelEntries e{500, 35000, 50, 60000, DefaultTaxiFuel(WeightUnit::Pounds), 5, DefaultFinalFuel(WeightUnit::Pounds)};
  const auto in = PlanInputFromEntries(kA320, e, UnitFactor(WeightUnit::Pounds));
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ(in->taxiFuelKg, 199);  // 440 / 2.2045855, truncated
  EXPECT_EQ(in->finalFuelKg, 999);
  EXPECT_EQ(kMandatoryFieldsMessage, "All the mandatory fields must be filled.");
  EXPECT_EQ(kCapacityMessage, "This aircraft can not take enough fuel for this trip !!");
}

}  // namespace
