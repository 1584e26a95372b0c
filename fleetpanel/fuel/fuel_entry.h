// The fuel planner's entry rules, shared by its window and fleetcli: what the
// boxes hold at opening and after a unit switch, what a box's text reads as,
// which entries are mandatory, the range of each entry, how the entered
// weights become kilograms, and the planner's messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fleetpanel/fuel/fuel_plan.h"
#include "fleetpanel/fuel/fuel_units.h"

namespace fuel {

// The unit of the planner's weight boxes: WeightUnit::kKilograms or
// WeightUnit::kPounds.
using common::WeightUnit;

// 1.0 for kilograms, kPoundDisplayFactor for pounds.
inline float UnitFactor(WeightUnit unit) { return unit.factor; }

// What the boxes hold at opening (kilograms).
inline constexpr int kDefaultCostIndex = 50;
inline constexpr int kDefaultTaxiFuelKg = 200;
inline constexpr int kDefaultRouteReservePercent = 5;
inline constexpr int kDefaultFinalFuelKg = 1000;

// The taxi and final fuel boxes' opening values as they read in UNIT: as
// opened in kilograms (200, 1000), or converted in place by a switch to
// pounds (440, 2204).
int DefaultTaxiFuel(WeightUnit unit);
int DefaultFinalFuel(WeightUnit unit);

// The messages (caption "ERROR", error icon): a mandatory entry is missing,
// and the fuel on board does not fit into the tanks.
inline constexpr std::string_view kMandatoryFieldsMessage = "All the mandatory fields must be filled.";
inline constexpr std::string_view kCapacityMessage = "This aircraft can not take enough fuel for this trip !!";

// The entries as the boxes read, each weight in the boxes' unit; an empty box
// reads 0.
struct FuelEntries {
  int distanceNm = 0;
  int cruiseAltitudeFt = 0;
  int costIndex = 0;
  int zeroFuelWeight = 0;
  int taxiFuel = 0;
  int routeReservePercent = 0;
  int finalFuel = 0;
};

// The entries, in the order of their boxes; the first four are mandatory.
enum class Entry { Distance, CruiseAltitude, CostIndex, ZeroFuelWeight, TaxiFuel, RouteReserve, FinalFuel };

// The largest number each entry takes. A weight's maximum is the same number
// in kilograms and in pounds. Within them every weight of a plan and of its
// loadsheet stays below 10,000,000 kg, far inside the int range, and they lie
// beyond anything the family can fly, so only a slip of the keyboard or a
// paste meets them.
inline constexpr int kMaxDistanceNm = 10800;         // half the way round the Earth
inline constexpr int kMaxCruiseAltitudeFt = 45000;   // above the ceiling of every type of the family
inline constexpr int kMaxCostIndex = 999;            // the flight management computer's range
inline constexpr int kMaxWeightEntry = 999999;       // over four times the heaviest take-off weight
inline constexpr int kMaxRouteReservePercent = 100;  // the trip fuel once more

// What one entry takes: a whole number from its minimum to its maximum. The
// minimum is 1 for a mandatory entry (0 or less is missing: the planner's
// kMandatoryFieldsMessage) and 0 for the others (an empty box).
struct EntryRule {
  Entry entry;
  int FuelEntries::*field;
  std::string_view name;  // as a sentence names it: "the flying distance"
  std::string_view unit;  // "NM", "ft", "%"; empty for the cost index and for weights
  bool mandatory;
  bool weight;  // entered in the boxes' unit, kg or lb
  int max;

  int Min() const { return mandatory ? 1 : 0; }
};

inline constexpr EntryRule kEntryRules[] = {
    {Entry::Distance, &FuelEntries::distanceNm, "the flying distance", "NM", true, false, kMaxDistanceNm},
    {Entry::CruiseAltitude, &FuelEntries::cruiseAltitudeFt, "the cruising altitude", "ft", true, false,
     kMaxCruiseAltitudeFt},
    {Entry::CostIndex, &FuelEntries::costIndex, "the cost index", "", true, false, kMaxCostIndex},
    {Entry::ZeroFuelWeight, &FuelEntries::zeroFuelWeight, "the zero fuel weight", "", true, true, kMaxWeightEntry},
    {Entry::TaxiFuel, &FuelEntries::taxiFuel, "the taxi fuel", "", false, true, kMaxWeightEntry},
    {Entry::RouteReserve, &FuelEntries::routeReservePercent, "the route reserve", "%", false, false,
     kMaxRouteReservePercent},
    {Entry::FinalFuel, &FuelEntries::finalFuel, "the final fuel", "", false, true, kMaxWeightEntry},
};

const EntryRule& RuleOf(Entry entry);

// False when VALUE of ENTRY is out of its range: above its maximum, or below 0
// for an entry that is not mandatory. A mandatory entry of 0 or less is within
// its range here: it is missing (MissingMandatoryEntries), a different refusal.
bool IsWithinRange(Entry entry, int value);

// The first entry, in the order of the boxes, that is not IsWithinRange;
// nothing when all are.
std::optional<Entry> FirstEntryOutOfRange(const FuelEntries& entries);

// The range of ENTRY as entered in UNIT: "a whole number from 1 to 10800 NM",
// "a whole number from 0 to 999999 lb", "a whole number from 1 to 999".
std::string RangeText(Entry entry, WeightUnit unit);

// The planner's refusal of an entry out of its range (caption "ERROR", the
// entry's box gets the focus): "Please enter a whole number from 1 to 10800
// NM for the flying distance."
std::string OutOfRangeMessage(Entry entry, WeightUnit unit);

// The computation's input for AIRCRAFT_TYPE: the weights converted to
// kilograms with UNIT_FACTOR (EnteredToKilograms), the route reserve per cent
// as entered. Nothing when an entry is out of its range (FirstEntryOutOfRange)
// or a mandatory entry is 0 or less: the distance, the altitude, the cost
// index, or the zero fuel weight after its conversion (1 lb comes to 0 kg);
// the planner then shows OutOfRangeMessage or kMandatoryFieldsMessage.
std::optional<FuelPlanInput> PlanInputFromEntries(int aircraftType, const FuelEntries& entries, float unitFactor);

// The mandatory entries that stop a plan (0 or less; the zero fuel weight
// after its conversion), in the order of their boxes; empty when they are all
// given.
std::vector<Entry> MissingMandatoryEntries(const FuelEntries& entries, float unitFactor);

// What the boxes read as, and how a weight box's text follows a change of
// unit. The boxes take digits only when typed, but pasted text can hold
// anything; these rules make sure no plan is made from a misread number.

// The number in a box's text:
// - empty (or blanks only): 0, as an empty box counts;
// - leading blanks, then decimal digits: the number those digits make, whatever
//   follows them ("60000kg" reads 60000), as "%d" takes a leading integer;
// - nothing: the text does not begin with a digit after its blanks (a letter,
//   a sign, a decimal point), or its digits make a number beyond 2147483647.
// A box that reads as nothing is refused, never guessed at.
std::optional<int> ReadBoxNumber(std::string_view text);

// The text of a weight box after the switch to UNIT: a number is replaced with
// "%d" of its conversion (ConvertOnUnitSwitch); an empty box stays empty and a
// text that reads as no number stays as it is.
std::string ConvertBoxOnUnitSwitch(std::string_view text, WeightUnit unit);

// Shown when "Validate" finds a box that reads as no number; the box gets the
// keyboard focus and nothing is computed.
inline constexpr std::string_view kUnreadableNumberMessage = "Please enter a whole number in this field.";

}  // namespace fuel
