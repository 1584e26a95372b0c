// The fuel planner's entry rules: defaults per unit, the mandatory entries
// checked after the conversion to kilograms, the range of each entry, and the
// messages.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "fleetpanel/fuel/fuel_entry.h"

namespace {

using namespace fuel;

// The planner's defaults are kilogram figures, and the pound ones are derived from them, so
// changing a default or the pound factor moves the pound numbers here too.
TEST(FuelEntry, DefaultsAsTheBoxesReadInEachUnit) {
  EXPECT_EQ(DefaultTaxiFuel(WeightUnit::kKilograms), 200);
  EXPECT_EQ(DefaultFinalFuel(WeightUnit::kKilograms), 1000);
  // Converted in place by the switch to pounds, truncated.
  EXPECT_EQ(DefaultTaxiFuel(WeightUnit::kPounds), 440);
  // 1000 * 2.2045855 is 2204.59, which truncates to 2204; rounding to nearest would give 2205.
  EXPECT_EQ(DefaultFinalFuel(WeightUnit::kPounds), 2204);
  EXPECT_EQ(kDefaultCostIndex, 50);
  EXPECT_EQ(kDefaultRouteReservePercent, 5);
  EXPECT_EQ(UnitFactor(WeightUnit::kKilograms), kKilogramDisplayFactor);
  EXPECT_EQ(UnitFactor(WeightUnit::kPounds), kPoundDisplayFactor);
}

// Runs whole sets of entries through PlanInputFromEntries. An empty result stands for a missing
// mandatory entry, since no value here is above its range.
TEST(FuelEntry, MandatoryEntriesAreCheckedAfterTheConversion) {
  struct Case {
    const char* why;
    // In order: distance, altitude, cost index, zero fuel weight, taxi fuel, reserve per cent,
    // final fuel. The fourth, fifth and seventh are weights in the case's unit.
    FuelEntries entries;
    WeightUnit unit;
    bool accepted;
    int zeroFuelWeightKg;  // when accepted
  };
  // The 2 lb and 3 lb rows pin the order of the steps: 2 / 2.2045855 is 0.91 and truncates to 0
  // kg, which counts as missing, while 3 lb gives 1.36 and passes as 1 kg. A check made on the
  // pounds themselves would accept both.
  const Case cases[] = {
      {"all given", {500, 35000, 50, 60000, 200, 5, 1000}, WeightUnit::kKilograms, true, 60000},
      {"pounds convert, truncated", {500, 35000, 50, 132275, 440, 5, 2204}, WeightUnit::kPounds, true, 59999},
      {"2 lb come to 0 kg", {500, 35000, 50, 2, 0, 0, 0}, WeightUnit::kPounds, false, 0},
      {"3 lb come to 1 kg", {500, 35000, 50, 3, 0, 0, 0}, WeightUnit::kPounds, true, 1},
      {"no distance", {0, 35000, 50, 60000, 200, 5, 1000}, WeightUnit::kKilograms, false, 0},
      {"no altitude", {500, 0, 50, 60000, 200, 5, 1000}, WeightUnit::kKilograms, false, 0},
      {"cost index 0", {500, 35000, 0, 60000, 200, 5, 1000}, WeightUnit::kKilograms, false, 0},
      {"negative zero fuel weight", {500, 35000, 50, -1, 200, 5, 1000}, WeightUnit::kKilograms, false, 0},
      {"empty taxi, reserve and final are accepted",
       {500, 35000, 50, 60000, 0, 0, 0},
       WeightUnit::kKilograms,
       true,
       60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto in = PlanInputFromEntries(kA320, c.entries, UnitFactor(c.unit));
    ASSERT_EQ(in.has_value(), c.accepted);
    // A refused case has no plan to read, so its expected weight is never compared.
    if (!in) continue;
    EXPECT_EQ(in->aircraftType, kA320);
    EXPECT_EQ(in->zeroFuelWeightKg, c.zeroFuelWeightKg);
    // The expected value goes through the same conversion, so this shows that the entry is
    // converted and lands in its own field; the figures themselves are pinned in the next test.
    EXPECT_EQ(in->taxiFuelKg, EnteredToKilograms(c.entries.taxiFuel, UnitFactor(c.unit)));
    EXPECT_EQ(in->finalFuelKg, EnteredToKilograms(c.entries.finalFuel, UnitFactor(c.unit)));
    EXPECT_EQ(in->routeReservePercent, c.entries.routeReservePercent);  // per cent, never converted
  }
}

// Truncating both ways loses a kilogram: 200 kg shows as 440 lb and is planned as 199 kg.
TEST(FuelEntry, TheDefaultsInPoundsComeBackAsTheKilogramsTheyStoodFor) {
  FuelEntries e{500, 35000, 50, 60000, DefaultTaxiFuel(WeightUnit::kPounds), 5, DefaultFinalFuel(WeightUnit::kPounds)};
  const auto in = PlanInputFromEntries(kA320, e, UnitFactor(WeightUnit::kPounds));
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ(in->taxiFuelKg, 199);  // 440 / 2.2045855, truncated
  EXPECT_EQ(in->finalFuelKg, 999);
  EXPECT_EQ(kMandatoryFieldsMessage, "All the mandatory fields must be filled.");
  EXPECT_EQ(kCapacityMessage, "This aircraft can not take enough fuel for this trip !!");
}

TEST(FuelEntry, EachEntryTakesItsRangeAndNoMore) {
  struct Case {
    Entry entry;
    int value;
    bool within;
    const char* why;
  };
  // For a mandatory entry only the upper limit counts as range, as 0 or less is left to the
  // missing-entry check. An optional entry is also bounded below, at 0.
  const Case cases[] = {
      {Entry::Distance, 10800, true, "the largest distance: half the way round the Earth"},
      {Entry::Distance, 10801, false, "one more"},
      {Entry::Distance, 273463859, false, "20 NM of it overflowed the first weight estimate"},
      {Entry::Distance, 0, true, "0 or less is missing, not out of range"},
      {Entry::Distance, -5, true, "a mandatory entry below 0 is missing too"},
      {Entry::CruiseAltitude, 45000, true, "the largest altitude"},
      {Entry::CruiseAltitude, 45001, false, "one more"},
      {Entry::CostIndex, 999, true, "the largest cost index"},
      {Entry::CostIndex, 1000, false, "one more"},
      {Entry::ZeroFuelWeight, 999999, true, "the largest weight"},
      {Entry::ZeroFuelWeight, 1000000, false, "one more"},
      {Entry::ZeroFuelWeight, 2147000000, false, "overflowed the take-off weight"},
      {Entry::TaxiFuel, 0, true, "an empty box"},
      {Entry::TaxiFuel, -1, false, "an optional entry is never negative"},
      {Entry::TaxiFuel, 1000000, false, "above the weights' maximum"},
      {Entry::RouteReserve, 100, true, "the trip fuel once more"},
      {Entry::RouteReserve, 101, false, "one more"},
      {Entry::RouteReserve, -5, false, "never negative"},
      {Entry::FinalFuel, 999999, true, "the largest weight"},
      {Entry::FinalFuel, std::numeric_limits<int>::max(), false, "the largest int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(IsWithinRange(c.entry, c.value), c.within);
    // An entry out of its range makes no plan, whichever it is.
    FuelEntries e{500, 35000, 50, 60000, 200, 5, 1000};
    // The rule's field is a pointer to member, so one line can overwrite whichever entry the case
    // names. The set is rebuilt for each case and the other six values are valid, so any refusal
    // comes from this entry.
    e.*RuleOf(c.entry).field = c.value;
    EXPECT_EQ(FirstEntryOutOfRange(e), c.within ? std::nullopt : std::optional<Entry>(c.entry));
    // Nothing is claimed for values within range, because a distance of 0 is within it and still
    // makes no plan.
    if (!c.within) {
      EXPECT_FALSE(PlanInputFromEntries(kA320, e, UnitFactor(WeightUnit::kKilograms)).has_value());
    }
  }
  // The first out of range in the order of the boxes.
  EXPECT_EQ(FirstEntryOutOfRange({20000, 35000, 5000, 60000, 200, 5, 1000}), Entry::Distance);
  // Cost index 5000 and reserve 500 are both too large; the cost index comes first and is the one
  // reported.
  EXPECT_EQ(FirstEntryOutOfRange({500, 35000, 5000, 60000, 200, 500, 1000}), Entry::CostIndex);
}

TEST(FuelEntry, TheRangeMessagesNameTheEntryItsRangeAndItsUnit) {
  EXPECT_EQ(OutOfRangeMessage(Entry::Distance, WeightUnit::kKilograms),
            "Please enter a whole number from 1 to 10800 NM for the flying distance.");
  // The cost index has no unit, so none is printed even when pounds are chosen.
  EXPECT_EQ(OutOfRangeMessage(Entry::CostIndex, WeightUnit::kPounds),
            "Please enter a whole number from 1 to 999 for the cost index.");
  // A weight's maximum is the same number in either unit.
  EXPECT_EQ(RangeText(Entry::ZeroFuelWeight, WeightUnit::kKilograms), "a whole number from 1 to 999999 kg");
  EXPECT_EQ(RangeText(Entry::ZeroFuelWeight, WeightUnit::kPounds), "a whole number from 1 to 999999 lb");
  // Optional entries start from 0 in the text, mandatory ones from 1.
  EXPECT_EQ(RangeText(Entry::TaxiFuel, WeightUnit::kPounds), "a whole number from 0 to 999999 lb");
  EXPECT_EQ(RangeText(Entry::RouteReserve, WeightUnit::kKilograms), "a whole number from 0 to 100 %");
}

}  // namespace
