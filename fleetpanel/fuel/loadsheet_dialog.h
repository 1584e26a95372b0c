// The loadsheet window: the loadsheet of the planned flight as text in a
// fixed-width font, which the user can copy to the clipboard, save as a text
// file (the box opens in the user's Documents folder) and print on one page,
// under a row of optional flight header entries (flight, date,
// registration, from, to, crew) that the text prints at its top as they are
// typed. Opened by the fuel planner's "Loadsheet..." button.
#pragma once

#include <string>
#include <string_view>

#include "common/weights.h"
#include "fleetpanel/fuel/loadsheet.h"
#include "ui/dialog.h"

namespace fuel {

inline constexpr int IDD_LOADSHEET = 171;
inline constexpr int IDC_LOADSHEET_TEXT = 1001;   // read-only, several lines, fixed-width font
inline constexpr int IDC_LOADSHEET_COPY = 1002;   // the whole text to the clipboard
inline constexpr int IDC_LOADSHEET_SAVE = 1003;   // "Save As" box, then a text file
inline constexpr int IDC_LOADSHEET_PRINT = 1011;  // the Print box, then the text on one page
// The header entries, each at most loadsheet::kHeaderEntryMaxLength characters.
inline constexpr int IDC_LOADSHEET_FLIGHT = 1004;
inline constexpr int IDC_LOADSHEET_DATE = 1005;
inline constexpr int IDC_LOADSHEET_REGISTRATION = 1006;
inline constexpr int IDC_LOADSHEET_FROM = 1007;
inline constexpr int IDC_LOADSHEET_TO = 1008;
inline constexpr int IDC_LOADSHEET_CREW = 1009;
// Which entries the text leaves out and why; empty when it leaves out none.
inline constexpr int IDC_LOADSHEET_HEADER_NOTE = 1010;

// The font of the text: a fixed-width face every Windows has (another
// fixed-width face where it is missing, as under Wine).
inline const ui::FontSpec kLoadsheetFont{"Courier New", 9, 400, true};

// What the window says when a copy, a save or printing fails (caption
// "ERROR").
inline constexpr std::string_view kCopyFailedMessage = "The loadsheet could not be copied to the clipboard.";
std::string SaveFailedMessage(std::string_view path);
inline constexpr std::string_view kNoPrinterMessage =
    "No printer is installed. Add a printer in Windows, or save the loadsheet as a text file and print it from "
    "another program.";
inline constexpr std::string_view kPrintFailedMessage = "The loadsheet could not be printed.";

const ui::DialogTemplate& LoadsheetTemplate();

// The note under the header entries for HEADER: "" when every entry can be
// printed, else which ones the text leaves out and why, e.g.
// "Not printed: Date, To (only letters, digits, blanks and - / . are allowed)".
std::string HeaderNote(const loadsheet::FlightHeader& header);

// HEADER without the entries that HeaderEntryError refuses: what the text
// prints.
loadsheet::FlightHeader PrintableHeader(const loadsheet::FlightHeader& header);

// Shows the loadsheet of DOCUMENT with weights in UNIT modally, owned by
// OWNER; FILE_NAME is the name the "Save As" box proposes. The header entries
// open with HEADER and, when the window closes, HEADER holds them as they were
// (also an entry the text left out), so that the next opening shows them
// again. The text is DOCUMENT's with the printable entries as its header,
// rendered again as each entry changes; Copy, Save As and Print take the text
// shown.
// Returns the end code (2: closed).
int RunLoadsheet(ui::CDialog* owner, const loadsheet::Document& document, common::WeightUnit unit,
                 loadsheet::FlightHeader& header, std::string_view fileName);

}  // namespace fuel
