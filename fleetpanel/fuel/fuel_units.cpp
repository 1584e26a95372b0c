#include "fleetpanel/fuel/fuel_units.h"

#include "common/numbers.h"

#include <charconv>

namespace fuel {

int EnteredToKilograms(int value, float unitFactor) {
  return common::TruncateToInt(static_cast<double>(value) / static_cast<double>(unitFactor));
}

int KilogramsToDisplay(int kilograms, float unitFactor) {
  return common::TruncateToInt(static_cast<double>(kilograms) * static_cast<double>(unitFactor));
}

int ConvertOnUnitSwitch(int value, bool toPounds) {
  return common::TruncateToInt(static_cast<double>(value) * (toPounds ? kLbPerKg : kKgPerLb));
}

std::string FormatTankBox(int kilograms, float ratio, float unitFactor) {
  // A float times 100 is exact in double; to_chars rounds it like printf's
  // "%.1f" without depending on the C run-time library.
  const double percent = static_cast<double>(ratio) * 100.0;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::fixed, 1);
  const std::string percentText = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.0");
  return std::to_string(KilogramsToDisplay(kilograms, unitFactor)) + " (" + percentText + "%)";
}

}  // namespace fuel
