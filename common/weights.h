// Kilograms and pounds: the one set of factors that the load manager and the
// fuel planner use. Weights are whole kilograms internally; pounds appear only
// on screen and in the payload stations of aircraft.cfg.
#pragma once

namespace common {

// Kilograms per pound: reading a station, switching a box to kilograms.
inline constexpr double kKgPerLb = 0.4536;
// Pounds per kilogram (the reciprocal of 0.4536): writing a station,
// switching a box to pounds.
inline constexpr double kLbPerKg = 2.204585537918871;
// Display factors: a weight is shown as kilograms times the factor. For
// pounds, the float nearest to 2.2045855 (2.204585552215576 widened to double).
inline constexpr float kPoundDisplayFactor = 2.2045855f;
inline constexpr float kKilogramDisplayFactor = 1.0f;

}  // namespace common
