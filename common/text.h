// Small text helpers shared by the models.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

// What a C "%d" conversion takes from the start of TEXT: optional white space,
// an optional sign, then decimal digits up to the first other character.
// Nothing when there are no digits. Values beyond the int range saturate.
std::optional<int> ParseLeadingInt(std::string_view text);

// ASCII case-insensitive comparison, as the profile files and Windows file
// names compare.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The C "%d" text of VALUE.
std::string FormatInt(long long value);

// BYTES as UTF-8 text: every well-formed UTF-8 sequence is kept as it is, and
// every other byte is read as Windows-1252, the code page of aircraft.cfg
// files in the wild, and converted (0xE9 becomes "\u00e9", 0x80 "\u20ac"; the
// five bytes that code page leaves undefined become the control characters
// of the same number, as Windows converts them). Never fails.
std::string AsUtf8(std::string_view bytes);

}  // namespace common
