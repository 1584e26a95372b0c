#include "fleetpanel/fuel/fuel_entry.h"

namespace fuel {

float UnitFactor(WeightUnit unit) { return unit == WeightUnit::Pounds ? kPoundUnitFactor : kKilogramUnitFactor; }

int DefaultTaxiFuel(WeightUnit unit) {
  return unit == WeightUnit::Pounds ? ConvertOnUnitSwitch(kDefaultTaxiFuelKg, true) : kDefaultTaxiFuelKg;
}

int DefaultFinalFuel(WeightUnit unit) {
  return unit == WeightUnit::Pounds ? ConvertOnUnitSwitch(kDefaultFinalFuelKg, true) : kDefaultFinalFuelKg;
}

std::optional<FuelPlanInput> PlanInputFromEntries(int aircraftType, const FuelEntries& entries, float unitFactor) {
  FuelPlanInput in;
  in.aircraftType = aircraftType;
  in.distanceNm = entries.distanceNm;
  in.cruiseAltitudeFt = entries.cruiseAltitudeFt;
  in.costIndex = entries.costIndex;
  in.zeroFuelWeightKg = EnteredToKilograms(entries.zeroFuelWeight, unitFactor);
  if (in.distanceNm <= 0 || in.cruiseAltitudeFt <= 0 || in.costIndex <= 0 || in.zeroFuelWeightKg <= 0) {
    return std::nullopt;
  }
  in.taxiFuelKg = EnteredToKilograms(entries.taxiFuel, unitFactor);
  in.routeReservePercent = entries.routeReservePercent;
  in.finalFuelKg = EnteredToKilograms(entries.finalFuel, unitFactor);
  return in;
}

}  // namespace fuel
