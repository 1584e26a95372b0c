// The fuel planner's entry rules, shared by its window and fleetcli: what the
// boxes hold at opening and after a unit switch, which entries are mandatory,
// how the entered weights become kilograms, and the planner's two messages.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "fleetpanel/fuel/fuel_plan.h"
#include "fleetpanel/fuel/fuel_units.h"

namespace fuel {

// The unit of the planner's weight boxes.
enum class WeightUnit { Kilograms, Pounds };

// 1.0 for kilograms, kPoundDisplayFactor for pounds.
float UnitFactor(WeightUnit unit);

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
inline constexpr std::string_view kFuelMessageCaption = "ERROR";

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

// The computation's input for AIRCRAFT_TYPE: the weights converted to
// kilograms with UNIT_FACTOR (EnteredToKilograms), the route reserve per cent
// as entered. Nothing when a mandatory entry is 0 or less: the distance, the
// altitude, the cost index, or the zero fuel weight after its conversion (1 lb
// comes to 0 kg); the planner then shows kMandatoryFieldsMessage.
std::optional<FuelPlanInput> PlanInputFromEntries(int aircraftType, const FuelEntries& entries, float unitFactor);

// The four mandatory entries, in the order of their boxes.
enum class MandatoryEntry { Distance, CruiseAltitude, CostIndex, ZeroFuelWeight };

// The mandatory entries that stop a plan (0 or less; the zero fuel weight
// after its conversion), in the order of their boxes; empty when
// PlanInputFromEntries gives an input.
std::vector<MandatoryEntry> MissingMandatoryEntries(const FuelEntries& entries, float unitFactor);

}  // namespace fuel
