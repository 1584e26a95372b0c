// Printing a text on one page: the platform's Print box, then the text in a
// fixed-width font, as large as the request asks and no larger than the page
// takes.
#pragma once

#include <string>
#include <string_view>

#include "ui/canvas.h"
#include "ui/types.h"

namespace ui {

class CDialog;

// What to print.
struct PrintRequest {
  std::string documentName;  // as the printer's queue lists the job
  std::string text;          // lines ended by "\n" or "\r\n"
  FontSpec font;             // the face and the largest size to print in
  friend bool operator==(const PrintRequest&, const PrintRequest&) = default;
};

// How a print request ended.
enum class PrintOutcome {
  Printed,    // the page went to the printer (or its file)
  Cancelled,  // the user closed the Print box without printing
  NoPrinter,  // no printer is installed: no box was shown
  Failed,     // the printer refused the job or the page
};

// Shows the platform's Print box owned by OWNER (nullptr: the main window)
// and, when the user presses Print, prints REQUEST's text on one page of the
// printer chosen: the lines from the top left within margins, each line as
// it is (no wrapping), in REQUEST's font made smaller where the longest line
// or the number of lines needs it. The box offers no page range: it is always
// the one page.
PrintOutcome PrintText(CDialog* owner, const PrintRequest& request);

// A page of a printer, in its pixels.
struct PageMetrics {
  int paperWidth = 0;  // the whole sheet
  int paperHeight = 0;
  int printableLeft = 0;  // where the printable area starts on the sheet
  int printableTop = 0;
  int printableWidth = 0;
  int printableHeight = 0;
  int dpiX = 0;  // pixels per inch
  int dpiY = 0;
};

// Where the text goes on a page and at what size.
struct PageLayout {
  Rect area;           // the text's room, relative to the printable area's top left
  double scale = 1.0;  // the font's size against the request's: 1, or less to fit
  friend bool operator==(const PageLayout&, const PageLayout&) = default;
};

// The margin of the sheet left free on each side, in millimetres; a printer
// that cannot print as near the edge keeps its own wider margin.
inline constexpr int kPrintMarginMm = 15;

// The layout of COLUMNS x LINES character cells of CELL_WIDTH x CELL_HEIGHT
// pixels (the font at the request's size) on PAGE: the room within the
// margins, and the scale (at most 1) that makes every cell of the text fit
// into it. A page without room (or an empty text) keeps scale 1.
PageLayout FitTextOnPage(const PageMetrics& page, int cellWidth, int cellHeight, int columns, int lines);

// The number of lines of TEXT and the length of its longest line in
// characters (UTF-8 sequences count once; "\r" before "\n" is no character).
struct TextExtent {
  int columns = 0;
  int lines = 0;
  friend bool operator==(const TextExtent&, const TextExtent&) = default;
};
TextExtent MeasureText(std::string_view text);

}  // namespace ui
