// Whole numbers from real ones and from wider ones, the way the programs form
// every displayed and stored weight.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace common {

// Drops the fraction (toward zero), as a conversion from double to int does.
// A value beyond the int range gives the range's end and NaN gives 0, so no
// input, however absurd, is undefined.
inline int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// VALUE when it fits in an int, else the end of the int range it lies beyond:
// a sum formed in 64 bits is kept without ever wrapping.
inline int SaturateToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace common
