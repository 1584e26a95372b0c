#include "fleetpanel/fuel/fuel_units.h"

#include "common/numbers.h"

#include <cmath>
#include <cstdio>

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

namespace {

// VALUE with one decimal, rounded as printf's "%.1f" rounds: to the nearest
// tenth, a tie to the even one. A float times 100 is exact in double, and so
// is that times 10, so the tenths are counted exactly in integers (the
// floating-point formatter of the standard library is not linked for this).
std::string OneDecimal(double value) {
  const double tenths = value * 10.0;
  if (!(std::fabs(tenths) < 9.0e18)) {
    char buffer[400];  // out of any tank's range: the C library's formatter
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
  }
  const double below = std::floor(tenths);
  const double fraction = tenths - below;  // exact
  long long n = static_cast<long long>(below);
  if (fraction > 0.5 || (fraction == 0.5 && n % 2 != 0)) ++n;
  const unsigned long long magnitude =
      n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  std::string text = std::signbit(value) ? "-" : "";
  text += std::to_string(magnitude / 10);
  text += '.';
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

}  // namespace

std::string FormatTankBox(int kilograms, float ratio, float unitFactor) {
  return std::to_string(KilogramsToDisplay(kilograms, unitFactor)) + " (" +
         OneDecimal(static_cast<double>(ratio) * 100.0) + "%)";
}

}  // namespace fuel
