// The colours of the configurator's boxes and gauges, one palette for the
// load manager and the fuel planner.
#pragma once

#include "ui/types.h"

namespace ui::palette {

inline constexpr Color kLightYellow = Rgb(255, 255, 128);
inline constexpr Color kLightOrange = Rgb(255, 200, 130);
inline constexpr Color kPaleGreen = Rgb(192, 255, 192);
inline constexpr Color kLightGreen = Rgb(128, 255, 128);
inline constexpr Color kDarkBlue = Rgb(0, 0, 150);
inline constexpr Color kWhite = Rgb(255, 255, 255);
// The marks of a weight above its limit: the zero fuel weight box turns red;
// the load manager's room box and the fuel planner's weight boxes light red.
inline constexpr Color kOverLimitRed = Rgb(200, 0, 0);
inline constexpr Color kLightRed = Rgb(255, 150, 150);

}  // namespace ui::palette
