// How the fuel planner shows kilograms as pounds and reads pounds back, and
// the text of a tank box. The computation itself works in kilograms only.
#pragma once

#include <string>

namespace fuel {

// Display factors: 1.0 for kilograms, the float nearest to 2.2045855 (the
// reciprocal of 0.4536) for pounds.
inline constexpr float kKilogramUnitFactor = 1.0f;
inline constexpr float kPoundUnitFactor = 2.2045855f;

// Factors of the in-place conversion of a box's number when the unit changes
// (double precision).
inline constexpr double kSwitchToKilograms = 0.4536;
inline constexpr double kSwitchToPounds = 2.204585537918871;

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
