// Kilograms and pounds: the one set of factors that the load manager and the
// fuel planner use. Weights are whole kilograms internally; pounds appear only
// on screen and in the payload stations of aircraft.cfg.
#pragma once

#include <optional>
#include <string_view>

#include "common/numbers.h"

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

// The unit weights are shown in: its display factor and the suffix printed
// after a weight ("kg", "lb"). The two units are WeightUnit::kKilograms and
// WeightUnit::kPounds; a unit is told by its suffix, never by comparing
// factors.
struct WeightUnit {
  float factor;
  std::string_view suffix;

  static const WeightUnit kKilograms;
  static const WeightUnit kPounds;

  bool IsPounds() const { return suffix == "lb"; }
  friend bool operator==(const WeightUnit& a, const WeightUnit& b) { return a.suffix == b.suffix; }
  // Kilograms shown in this unit: trunc(kg * factor).
  int Shown(int kilograms) const;
  // The unit of SUFFIX ("kg" or "lb"), or nothing.
  static std::optional<WeightUnit> FromSuffix(std::string_view suffix);
  // The unit of a display factor (kPoundDisplayFactor: pounds; else kilograms).
  static WeightUnit FromFactor(float factor);
};
inline constexpr WeightUnit WeightUnit::kKilograms{kKilogramDisplayFactor, "kg"};
inline constexpr WeightUnit WeightUnit::kPounds{kPoundDisplayFactor, "lb"};

inline int WeightUnit::Shown(int kilograms) const {
  return TruncateToInt(static_cast<double>(kilograms) * static_cast<double>(factor));
}

inline std::optional<WeightUnit> WeightUnit::FromSuffix(std::string_view suffix) {
  if (suffix == kKilograms.suffix) return kKilograms;
  if (suffix == kPounds.suffix) return kPounds;
  return std::nullopt;
}

inline WeightUnit WeightUnit::FromFactor(float factor) { return factor == kPoundDisplayFactor ? kPounds : kKilograms; }

}  // namespace common
