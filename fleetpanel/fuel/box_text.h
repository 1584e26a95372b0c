// What the fuel planner's boxes read as, and how a weight box's text follows a
// change of unit. The boxes take digits only when typed, but pasted text can
// hold anything; these rules make sure no plan is made from a misread number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fleetpanel/fuel/fuel_entry.h"

namespace fuel {

// The number in a box's text:
// - empty (or blanks only): 0, as an empty box counts;
// - leading blanks, then decimal digits: the number those digits make, whatever
//   follows them ("60000kg" reads 60000), as "%d" takes a leading integer;
// - nothing: the text does not begin with a digit after its blanks (a letter,
//   a sign, a decimal point), or its digits make a number beyond 2147483647.
// A box that reads as nothing is refused, never guessed at.
std::optional<int> ReadBoxNumber(std::string_view text);

// The text of a weight box after the switch to UNIT: a number is replaced with
// "%d" of its conversion (ConvertOnUnitSwitch); an empty box stays empty and a
// text that reads as no number stays as it is.
std::string ConvertBoxOnUnitSwitch(std::string_view text, WeightUnit unit);

// Shown when "Validate" finds a box that reads as no number; the box gets the
// keyboard focus and nothing is computed.
inline constexpr std::string_view kUnreadableNumberMessage = "Please enter a whole number in this field.";

}  // namespace fuel
