// The loadsheet window: the loadsheet of the planned flight as text in a
// fixed-width font, which the user can copy to the clipboard and save as a
// text file. Opened by the fuel planner's "Loadsheet..." button.
#pragma once

#include <string>
#include <string_view>

#include "ui/dialog.h"

namespace fuel {

inline constexpr int IDD_LOADSHEET = 171;
inline constexpr int IDC_LOADSHEET_TEXT = 1001;  // read-only, several lines, fixed-width font
inline constexpr int IDC_LOADSHEET_COPY = 1002;  // the whole text to the clipboard
inline constexpr int IDC_LOADSHEET_SAVE = 1003;  // "Save As" box, then a text file

// The font of the text: a fixed-width face every Windows has (another
// fixed-width face where it is missing, as under Wine).
inline const ui::FontSpec kLoadsheetFont{"Courier New", 9, 400, true};

// What the window says when a copy or a save fails (caption "ERROR").
inline constexpr std::string_view kCopyFailedMessage = "The loadsheet could not be copied to the clipboard.";
std::string SaveFailedMessage(std::string_view path);

const ui::DialogTemplate& LoadsheetTemplate();

// Shows TEXT (lines ending in "\n") modally, owned by OWNER; FILE_NAME is the
// name the "Save As" box proposes. Returns the end code (2: closed).
int RunLoadsheet(ui::CDialog* owner, std::string_view text, std::string_view fileName);

}  // namespace fuel
