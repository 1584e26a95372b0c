#include "fleetpanel/fuel/fuel_entry.h"

#include <charconv>
#include <system_error>

namespace fuel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

}  // namespace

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


std::optional<int> ReadBoxNumber(std::string_view text) {
  const std::string_view rest = SkipBlanks(text);
  if (rest.empty()) return 0;
  if (!IsDigit(rest.front())) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  (void)end;
  if (ec != std::errc()) return std::nullopt;  // beyond the int range
  return value;
}

std::string ConvertBoxOnUnitSwitch(std::string_view text, WeightUnit unit) {
  if (SkipBlanks(text).empty()) return std::string(text);
  const std::optional<int> value = ReadBoxNumber(text);
  if (!value) return std::string(text);
  return std::to_string(ConvertOnUnitSwitch(*value, unit == WeightUnit::Pounds));
}

}  // namespace fuel
