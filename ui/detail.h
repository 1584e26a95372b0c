// Helpers shared by the two backends. Not for use outside ui/.
#pragma once

#include <string>
#include <string_view>

namespace ui::detail {

// GetDlgItemInt's reading of TEXT: optional blanks, an optional sign, decimal
// digits; what follows is ignored. 0 with *TRANSLATED false when there are no
// digits or the value does not fit 32 bits (signed or unsigned).
int ParseDialogInt(std::string_view text, bool is_signed, bool* translated);

// SetDlgItemInt's text of VALUE.
std::string FormatDialogInt(unsigned value, bool is_signed);

}  // namespace ui::detail
