// Inside of the Win32 backend: the platform headers (with the macros that
// would rename the layer's own functions removed), UTF-8 <-> UTF-16
// conversion, and the backend's handle types. Not for use outside ui/win32.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include "common/windows_macros.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"

namespace ui::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// The dialog template's bytes for DialogBoxIndirectParam (DLGTEMPLATEEX).
std::vector<DWORD> BuildDialogTemplate(const DialogTemplate& t);

HINSTANCE Instance();

// The window of OWNER, else of the application's main window; nullptr when
// neither is open. The owner of the system's boxes (Save As, Print).
HWND OwnerWindow(CDialog* owner);

// Paints the owner-drawn canvas ITEM of DIALOG through its drawing handler,
// double-buffered, at the display's scaling.
void PaintCanvas(CDialog& dialog, const DRAWITEMSTRUCT& item);

// A new bitmap of CX x CY pixels holding SOURCE stretched with halftoning;
// nullptr when it cannot be made. SOURCE is left as it is.
HBITMAP StretchedCopy(HBITMAP source, int cx, int cy);

}  // namespace ui::win32

namespace ui::detail {
struct DialogWindow;
}

namespace ui::win32 {

// Places the new dialog W within its monitor's work area. A dialog larger
// than the work area is made as large as the work area and gains scroll bars
// over its whole template, which keeps every control where the template puts
// it; a control that receives the focus is then scrolled into view. Called
// once, before the dialog is first shown.
void FitToWorkArea(detail::DialogWindow& w);

// Handles the dialog's own scroll bars and the mouse wheel for a dialog that
// FitToWorkArea made scrollable; false for any other message or dialog.
bool ScrollMessage(detail::DialogWindow& w, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace ui::win32

namespace ui::detail {

struct DialogWindow {
  CDialog* dialog = nullptr;
  HWND hwnd = nullptr;
  std::map<int, HFONT> fonts;    // fonts given to controls, deleted with the window
  std::vector<Bitmap> pictures;  // the template's pictures, kept while the window lives
  std::vector<Icon> icons;
  bool systemMenuExtended = false;  // our items follow a separator
  SIZE content{};                   // the template's client size, once it scrolls in that direction
  POINT scrolled{};                 // how far the content is scrolled, in pixels
};

struct BitmapData {
  int id = 0;
  HBITMAP handle = nullptr;
  ~BitmapData() {
    if (handle) DeleteObject(handle);
  }
};

struct IconData {
  int id = 0;
  HICON big = nullptr;
  HICON small = nullptr;
  ~IconData() {
    if (big) DestroyIcon(big);
    if (small) DestroyIcon(small);
  }
};

struct BrushData {
  HBRUSH handle = nullptr;
  BrushData() = default;
  BrushData(const BrushData&) = delete;
  BrushData& operator=(const BrushData&) = delete;
  ~BrushData() {
    if (handle) DeleteObject(handle);
  }
};

}  // namespace ui::detail
