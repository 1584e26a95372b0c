#include "fleetpanel/fuel/fuel_entry.h"

namespace fuel {

float UnitFactor(WeightUnit unit) { return unit == WeightUnit::Pounds ? kPoundDisplayFactor : kKilogramDisplayFactor; }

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
  if (!MissingMandatoryEntries(entries, unitFactor).empty()) return std::nullopt;
  in.taxiFuelKg = EnteredToKilograms(entries.taxiFuel, unitFactor);
  in.routeReservePercent = entries.routeReservePercent;
  in.finalFuelKg = EnteredToKilograms(entries.finalFuel, unitFactor);
  return in;
}

std::vector<MandatoryEntry> MissingMandatoryEntries(const FuelEntries& entries, float unitFactor) {
  std::vector<MandatoryEntry> missing;
  if (entries.distanceNm <= 0) missing.push_back(MandatoryEntry::Distance);
  if (entries.cruiseAltitudeFt <= 0) missing.push_back(MandatoryEntry::CruiseAltitude);
  if (entries.costIndex <= 0) missing.push_back(MandatoryEntry::CostIndex);
  if (EnteredToKilograms(entries.zeroFuelWeight, unitFactor) <= 0) missing.push_back(MandatoryEntry::ZeroFuelWeight);
  return missing;
}

}  // namespace fuel
