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

}  // namespace common
