/*
 * Reads a whole number out of a box's text and rewrites a weight's text when the unit changes. The
 * rewrite goes through the same reader as any other entry, so both agree on what counts as a
 * number.
 */
#include "fleetpanel/fuel/box_text.h"

#include <charconv>
#include <system_error>

#include "fleetpanel/fuel/fuel_units.h"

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
  // Blank text has to be caught before the read: ReadBoxNumber gives 0 for it, and the empty box
  // would then be filled with a number.
  if (SkipBlanks(text).empty()) return std::string(text);
  const std::optional<int> value = ReadBoxNumber(text);
  if (!value) return std::string(text);
  return std::to_string(ConvertOnUnitSwitch(*value, unit == WeightUnit::Pounds));
}

}  // namespace fuel
