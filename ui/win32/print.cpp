// Printing a text on one page on Windows: the common Print box, then GDI on
// the printer's device context.
#include "ui/win32/win.h"

#include <cderr.h>
#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/print.h"

namespace ui {

namespace {

// The lines of TEXT, without their ends.
std::vector<std::wstring> Lines(std::string_view text) {
  std::vector<std::wstring> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(win32::Widen(line));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

HFONT CreatePrinterFont(const FontSpec& font, int height) {
  return CreateFontW(-height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     font.fixedPitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE,
                     win32::Widen(font.face).c_str());
}

// The printer's device context and its settings, released with it.
struct PrinterJob {
  PRINTDLGW box{};
  ~PrinterJob() {
    if (box.hDC) DeleteDC(box.hDC);
    if (box.hDevMode) GlobalFree(box.hDevMode);
    if (box.hDevNames) GlobalFree(box.hDevNames);
  }
};

// Prints LINES on one page of DC: the font of REQUEST at the largest height
// (at most the request's) at which the widest line and all the lines fit
// within the margins.
PrintOutcome PrintPage(HDC dc, const PrintRequest& request, const std::vector<std::wstring>& lines, bool toFile) {
  PageMetrics page;
  page.paperWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
  page.paperHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
  page.printableLeft = GetDeviceCaps(dc, PHYSICALOFFSETX);
  page.printableTop = GetDeviceCaps(dc, PHYSICALOFFSETY);
  page.printableWidth = GetDeviceCaps(dc, HORZRES);
  page.printableHeight = GetDeviceCaps(dc, VERTRES);
  page.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
  page.dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  // A device that reports no sheet (some drivers) is its printable area.
  if (page.paperWidth <= 0 || page.paperHeight <= 0) {
    page.paperWidth = page.printableWidth;
    page.paperHeight = page.printableHeight;
    page.printableLeft = page.printableTop = 0;
  }

  int height = MulDiv(request.font.points, page.dpiY, 72);
  HFONT font = CreatePrinterFont(request.font, height);
  if (!font) return PrintOutcome::Failed;
  HGDIOBJ old = SelectObject(dc, font);

  // The cells at the request's size give the scale; the lines measured at
  // the scaled size settle it, one pixel of height at a time, since a font's
  // widths do not shrink exactly in proportion.
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const TextExtent extent = MeasureText(request.text);
  const int lineCount = static_cast<int>(lines.size());
  const PageLayout layout = FitTextOnPage(page, metrics.tmAveCharWidth, metrics.tmHeight + metrics.tmExternalLeading,
                                          extent.columns, extent.lines);
  auto fits = [&](int& lineHeight) {
    GetTextMetricsW(dc, &metrics);
    lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    if (static_cast<long long>(lineHeight) * lineCount > layout.area.Height()) return false;
    for (const std::wstring& line : lines) {
      SIZE size{};
      GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
      if (size.cx > layout.area.Width()) return false;
    }
    return true;
  };
  int lineHeight = 0;
  if (layout.scale < 1.0) height = std::max(1, static_cast<int>(std::floor(height * layout.scale)));
  for (;;) {
    HFONT next = CreatePrinterFont(request.font, height);
    if (!next) break;
    SelectObject(dc, next);
    DeleteObject(font);
    font = next;
    if (fits(lineHeight) || height <= 1) break;
    --height;
  }

  const std::wstring name = win32::Widen(request.documentName);
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = name.c_str();
  // The port that makes the spooler ask for the file's name.
  if (toFile) doc.lpszOutput = L"FILE:";
  PrintOutcome outcome = PrintOutcome::Printed;
  if (StartDocW(dc, &doc) <= 0) {
    outcome = GetLastError() == ERROR_CANCELLED ? PrintOutcome::Cancelled : PrintOutcome::Failed;
  } else if (StartPage(dc) <= 0) {
    AbortDoc(dc);
    outcome = PrintOutcome::Failed;
  } else {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // Some drivers reset the device context at the start of a page.
    SelectObject(dc, font);
    int y = layout.area.top;
    for (const std::wstring& line : lines) {
      TextOutW(dc, layout.area.left, y, line.c_str(), static_cast<int>(line.size()));
      y += lineHeight;
    }
    if (EndPage(dc) <= 0) {
      AbortDoc(dc);
      outcome = PrintOutcome::Failed;
    } else if (EndDoc(dc) <= 0) {
      outcome = PrintOutcome::Failed;
    }
  }
  SelectObject(dc, old);
  DeleteObject(font);
  return outcome;
}

}  // namespace

PrintOutcome PrintText(CDialog* owner, const PrintRequest& request) {
  // Without a printer the box would only warn in words of its own (some
  // systems do even when asked not to); the caller says it, with what to do.
  DWORD needed = 0;
  DWORD printers = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &printers);
  if (needed == 0) return PrintOutcome::NoPrinter;

  PrinterJob job;
  PRINTDLGW& box = job.box;
  box.lStructSize = sizeof box;
  box.hwndOwner = win32::OwnerWindow(owner);
  box.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOWARNING;
  box.nCopies = 1;
  if (!PrintDlgW(&box)) {
    switch (CommDlgExtendedError()) {
      case 0: return PrintOutcome::Cancelled;
      case PDERR_NODEFAULTPRN:
      case PDERR_NODEVICES: return PrintOutcome::NoPrinter;
      default: return PrintOutcome::Failed;
    }
  }
  if (!box.hDC) return PrintOutcome::Failed;
  return PrintPage(box.hDC, request, Lines(request.text), (box.Flags & PD_PRINTTOFILE) != 0);
}

}  // namespace ui
