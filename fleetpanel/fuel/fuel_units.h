// How the fuel planner shows kilograms as pounds and reads pounds back, and
// the text of a tank box. The computation itself works in kilograms only.
#pragma once

#include <string>

#include "common/weights.h"

namespace fuel {

// Display factors: kKilogramDisplayFactor (1.0) for kilograms,
// kPoundDisplayFactor for pounds. A unit switch converts a box's number in
// place with kKgPerLb or kLbPerKg (double precision).
using common::kKgPerLb;
using common::kKilogramDisplayFactor;
using common::kLbPerKg;
using common::kPoundDisplayFactor;

// A weight entered in the display unit, in kilograms: trunc(value / factor).
int EnteredToKilograms(int value, float unitFactor);

// Kilograms in the display unit: trunc(kg * factor).
int KilogramsToDisplay(int kilograms, float unitFactor);

// A box's number after a unit switch: trunc(value * 0.4536) to kilograms,
// trunc(value * 2.204585537918871) to pounds.
int ConvertOnUnitSwitch(int value, bool toPounds);

// "%d (%.1f%%)" of a tank: its amount in the display unit and its fill ratio
// in per cent, e.g. "2770 (51.0%)". The per cent is rounded from the exact
// value of ratio * 100, the same on every platform.
std::string FormatTankBox(int kilograms, float ratio, float unitFactor);

}  // namespace fuel
