// Printing a text on one page: where the text goes within the margins and how
// much its font shrinks to fit, and how a text's lines and columns are counted.
#include <gtest/gtest.h>

#include "ui/print.h"

namespace {

// A4 at 600 dots per inch, with the printable area 100 pixels in from each
// edge: the 15 mm margin is 354 pixels from the sheet's edge, 254 from the
// printable area's.
ui::PageMetrics A4At600() {
  ui::PageMetrics page;
  page.paperWidth = 4960;
  page.paperHeight = 7016;
  page.printableLeft = 100;
  page.printableTop = 100;
  page.printableWidth = 4760;
  page.printableHeight = 6816;
  page.dpiX = 600;
  page.dpiY = 600;
  return page;
}

TEST(PrintLayout, TheTextFitsWithinTheMarginsAtTheLargestScaleUpToOne) {
  struct Case {
    const char* why;
    ui::PageMetrics page;
    int cellWidth, cellHeight, columns, lines;
    ui::Rect area;
    double scale;
  };
  ui::PageMetrics wideMargins = A4At600();  // a printer that cannot print within 500 pixels of the edge
  wideMargins.printableLeft = wideMargins.printableTop = 500;
  wideMargins.printableWidth = 4960 - 1000;
  wideMargins.printableHeight = 7016 - 1000;
  ui::PageMetrics noRoom = A4At600();  // a sheet smaller than its two margins
  noRoom.paperWidth = 600;
  noRoom.printableWidth = 400;
  const ui::Rect a4Area{254, 254, 4960 - 354 - 100, 7016 - 354 - 100};
  const Case cases[] = {
      {"a loadsheet fits at the asked size", A4At600(), 50, 100, 64, 56, a4Area, 1.0},
      {"too many lines: the height decides", A4At600(), 50, 100, 64, 100, a4Area, (7016 - 708) / 10000.0},
      {"too long a line: the width decides", A4At600(), 50, 100, 100, 20, a4Area, (4960 - 708) / 5000.0},
      {"the printer's own margin is wider than ours", wideMargins, 50, 100, 64, 56, ui::Rect{0, 0, 3960, 6016}, 1.0},
      {"an empty text keeps its size", A4At600(), 50, 100, 0, 0, a4Area, 1.0},
      {"no room between the margins: nothing to scale to", noRoom, 50, 100, 64, 56, ui::Rect{254, 254, 254, 6562}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ui::PageLayout layout = ui::FitTextOnPage(c.page, c.cellWidth, c.cellHeight, c.columns, c.lines);
    EXPECT_EQ(layout.area, c.area);
    EXPECT_DOUBLE_EQ(layout.scale, c.scale);
    // Whatever the case, the scaled text never leaves a page that has room.
    if (layout.area.Width() > 0) {
      EXPECT_LE(c.cellWidth * c.columns * layout.scale, layout.area.Width() + 1e-9);
      EXPECT_LE(c.cellHeight * c.lines * layout.scale, layout.area.Height() + 1e-9);
    }
  }
}

TEST(PrintLayout, TheMarginFollowsTheResolution) {
  // The same sheet at 300 and 600 dots per inch: the margin is the same
  // length on paper.
  ui::PageMetrics at300 = A4At600();
  at300.paperWidth /= 2;
  at300.paperHeight /= 2;
  at300.printableLeft = at300.printableTop = 0;
  at300.printableWidth = at300.paperWidth;
  at300.printableHeight = at300.paperHeight;
  at300.dpiX = at300.dpiY = 300;
  ui::PageMetrics at600 = at300;
  at600.paperWidth *= 2;
  at600.paperHeight *= 2;
  at600.printableWidth *= 2;
  at600.printableHeight *= 2;
  at600.dpiX = at600.dpiY = 600;
  const ui::Rect a = ui::FitTextOnPage(at300, 1, 1, 1, 1).area;
  const ui::Rect b = ui::FitTextOnPage(at600, 1, 1, 1, 1).area;
  EXPECT_NEAR(b.left, 2 * a.left, 1);
  EXPECT_NEAR(b.top, 2 * a.top, 1);
  EXPECT_NEAR(b.Width(), 2 * a.Width(), 2);
  EXPECT_NEAR(b.Height(), 2 * a.Height(), 2);
  // 15 mm at 300 dots per inch.
  EXPECT_EQ(a.left, 300 * 150 / 254);
}

TEST(PrintLayout, MeasureTextCountsLinesAndTheLongestLineInCharacters) {
  struct Case {
    const char* why;
    const char* text;
    ui::TextExtent extent;
  };
  const Case cases[] = {
      {"empty", "", {0, 0}},
      {"one line without its end", "abc", {3, 1}},
      {"one line with its end", "abc\n", {3, 1}},
      {"CR LF ends count no column", "a\r\nbcd\r\n", {3, 2}},
      {"the longest line is not the last", "abcdef\r\nab", {6, 2}},
      {"empty lines count", "\n\n", {0, 2}},
      {"a character of two bytes is one column", "\xC3\xA9t\xC3\xA9", {3, 1}},
      {"a lone CR is a character", "a\rb", {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ui::MeasureText(c.text), c.extent);
  }
}

}  // namespace
