#include "ui/print.h"

#include <algorithm>

namespace ui {

PageLayout FitTextOnPage(const PageMetrics& page, int cellWidth, int cellHeight, int columns, int lines) {
  // Each margin is measured from the sheet's edge; where the printer's
  // printable area starts further in, that edge is the margin.
  const int marginX = page.dpiX * kPrintMarginMm * 10 / 254;
  const int marginY = page.dpiY * kPrintMarginMm * 10 / 254;
  const int left = std::max(marginX, page.printableLeft) - page.printableLeft;
  const int top = std::max(marginY, page.printableTop) - page.printableTop;
  const int rightOnSheet = std::min(page.paperWidth - marginX, page.printableLeft + page.printableWidth);
  const int bottomOnSheet = std::min(page.paperHeight - marginY, page.printableTop + page.printableHeight);
  PageLayout layout;
  layout.area = Rect{left, top, std::max(left, rightOnSheet - page.printableLeft),
                     std::max(top, bottomOnSheet - page.printableTop)};
  const double width = static_cast<double>(cellWidth) * columns;
  const double height = static_cast<double>(cellHeight) * lines;
  if (width <= 0 || height <= 0 || layout.area.Width() <= 0 || layout.area.Height() <= 0) return layout;
  layout.scale = std::min({1.0, layout.area.Width() / width, layout.area.Height() / height});
  return layout;
}

TextExtent MeasureText(std::string_view text) {
  TextExtent extent;
  if (text.empty()) return extent;
  int column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++extent.lines;
      column = 0;
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte of a character already counted
    extent.columns = std::max(extent.columns, ++column);
  }
  // A last line without its end is a line too.
  if (text.back() != '\n') ++extent.lines;
  return extent;
}

}  // namespace ui
