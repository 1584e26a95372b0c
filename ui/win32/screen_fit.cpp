// Every dialog on the screen: placed within its monitor's work area, and one
// larger than the work area (a tall load manager at 150 % on a small screen)
// scrolls over its whole template instead of hiding its OK and Cancel below
// the screen's edge. Controls keep their template positions: the content
// moves as a whole.
#include <algorithm>

#include "ui/win32/win.h"

namespace ui::win32 {

namespace {

constexpr UINT_PTR kRevealSubclass = 1;

// Which directions of the client area show only a part of the content.
struct Bars {
  bool vertical = false;
  bool horizontal = false;
};

// A client area of CLIENT pixels needs bars inside a window whose frame takes
// FRAME and which may grow to AVAILABLE; each bar takes room from the other
// direction, so a second pass settles them.
Bars NeededBars(SIZE client, SIZE frame, SIZE available) {
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  Bars bars;
  for (int pass = 0; pass < 2; ++pass) {
    bars.vertical = client.cy > available.cy - frame.cy - (bars.horizontal ? barHeight : 0);
    bars.horizontal = client.cx > available.cx - frame.cx - (bars.vertical ? barWidth : 0);
  }
  return bars;
}

// One line of scrolling: eight dialog units, about a line of text.
int LineStep(HWND dialog, int bar) {
  RECT units{0, 0, 8, 8};
  MapDialogRect(dialog, &units);
  return std::max(1, static_cast<int>(bar == SB_VERT ? units.bottom : units.right));
}

int PageOf(HWND dialog, int bar) {
  RECT client{};
  GetClientRect(dialog, &client);
  return bar == SB_VERT ? client.bottom : client.right;
}

bool Scrolls(const detail::DialogWindow& w, int bar) { return (bar == SB_VERT ? w.content.cy : w.content.cx) > 0; }

void UpdateBar(detail::DialogWindow& w, int bar) {
  if (!Scrolls(w, bar)) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = (bar == SB_VERT ? w.content.cy : w.content.cx) - 1;
  info.nPage = static_cast<UINT>(std::max(0, PageOf(w.hwnd, bar)));
  info.nPos = bar == SB_VERT ? w.scrolled.y : w.scrolled.x;
  SetScrollInfo(w.hwnd, bar, &info, TRUE);
}

// Moves every control of DIALOG by DX, DY pixels and paints the dialog again.
// (Scrolling the window with its children would leave behind the controls
// that lie wholly outside the client area, as the bottom ones do.)
void MoveChildren(HWND dialog, int dx, int dy) {
  std::vector<HWND> children;
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) children.push_back(h);
  HDWP batch = BeginDeferWindowPos(static_cast<int>(children.size()));
  for (HWND h : children) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    if (batch) {
      batch = DeferWindowPos(batch, h, nullptr, r.left + dx, r.top + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  if (batch) EndDeferWindowPos(batch);
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Scrolls the content so that its pixel POS shows at the client area's
// start; POS is kept within what the content allows.
void ScrollTo(detail::DialogWindow& w, int bar, int pos) {
  if (!Scrolls(w, bar)) return;
  const int extent = bar == SB_VERT ? w.content.cy : w.content.cx;
  pos = std::clamp(pos, 0, std::max(0, extent - PageOf(w.hwnd, bar)));
  LONG& current = bar == SB_VERT ? w.scrolled.y : w.scrolled.x;
  if (pos == current) return;
  const int delta = static_cast<int>(current) - pos;
  current = pos;
  MoveChildren(w.hwnd, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0);
  UpdateBar(w, bar);
}

int Position(const detail::DialogWindow& w, int bar) { return bar == SB_VERT ? w.scrolled.y : w.scrolled.x; }

// The distance to scroll so that FIRST .. LAST (client coordinates) lies within
// 0 .. PAGE; a range longer than the page shows its start.
int RevealDelta(int first, int last, int page) {
  if (first < 0 || last - first > page) return first;
  if (last > page) return last - page;
  return 0;
}

// Scrolls the dialog's control that holds CHILD into view.
void Reveal(detail::DialogWindow& w, HWND child) {
  HWND control = child;
  while (control && GetParent(control) != w.hwnd) control = GetParent(control);
  if (!control) return;
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, w.hwnd, reinterpret_cast<POINT*>(&r), 2);
  ScrollTo(w, SB_VERT, Position(w, SB_VERT) + RevealDelta(r.top, r.bottom, PageOf(w.hwnd, SB_VERT)));
  ScrollTo(w, SB_HORZ, Position(w, SB_HORZ) + RevealDelta(r.left, r.right, PageOf(w.hwnd, SB_HORZ)));
}

// Keyboard users reach every control: whatever gets the focus (Tab, an
// access key, the program) is scrolled into view first.
LRESULT CALLBACK RevealOnFocus(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(h, &RevealOnFocus, kRevealSubclass);
  const LRESULT result = DefSubclassProc(h, msg, wp, lp);
  if (msg == WM_SETFOCUS) Reveal(*reinterpret_cast<detail::DialogWindow*>(data), h);
  return result;
}

BOOL CALLBACK WatchFocus(HWND child, LPARAM data) {
  SetWindowSubclass(child, &RevealOnFocus, kRevealSubclass, static_cast<DWORD_PTR>(data));
  return TRUE;
}

}  // namespace

void FitToWorkArea(detail::DialogWindow& w) {
  HWND hwnd = w.hwnd;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  const SIZE available{work.right - work.left, work.bottom - work.top};
  RECT window{};
  RECT client{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  SIZE size{window.right - window.left, window.bottom - window.top};
  const SIZE frame{size.cx - client.right, size.cy - client.bottom};
  const Bars bars = NeededBars({client.right, client.bottom}, frame, available);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (bars.vertical || bars.horizontal) {
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (bars.vertical) style |= WS_VSCROLL;
    if (bars.horizontal) style |= WS_HSCROLL;
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    w.content = {bars.horizontal ? client.right : 0, bars.vertical ? client.bottom : 0};
    size.cx = std::min(available.cx, client.right + frame.cx + (bars.vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0));
    size.cy = std::min(available.cy, client.bottom + frame.cy + (bars.horizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0));
    flags |= SWP_FRAMECHANGED;
  }
  const LONG x = std::clamp(window.left, work.left, std::max(work.left, work.right - size.cx));
  const LONG y = std::clamp(window.top, work.top, std::max(work.top, work.bottom - size.cy));
  SetWindowPos(hwnd, nullptr, x, y, size.cx, size.cy, flags);
  if (!bars.vertical && !bars.horizontal) return;
  UpdateBar(w, SB_VERT);
  UpdateBar(w, SB_HORZ);
  EnumChildWindows(hwnd, &WatchFocus, reinterpret_cast<LPARAM>(&w));
}

bool ScrollMessage(detail::DialogWindow& w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MOUSEWHEEL) {
    if (!Scrolls(w, SB_VERT)) return false;
    const int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
    ScrollTo(w, SB_VERT, Position(w, SB_VERT) - notches * 3 * LineStep(w.hwnd, SB_VERT));
    return true;
  }
  // Trackbars report through the same messages with their own handle.
  if ((msg != WM_VSCROLL && msg != WM_HSCROLL) || lp != 0) return false;
  const int bar = msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
  if (!Scrolls(w, bar)) return false;
  const int pos = Position(w, bar);
  const int line = LineStep(w.hwnd, bar);
  const int page = PageOf(w.hwnd, bar);
  switch (LOWORD(wp)) {
    case SB_LINEUP: ScrollTo(w, bar, pos - line); break;
    case SB_LINEDOWN: ScrollTo(w, bar, pos + line); break;
    case SB_PAGEUP: ScrollTo(w, bar, pos - page); break;
    case SB_PAGEDOWN: ScrollTo(w, bar, pos + page); break;
    case SB_TOP: ScrollTo(w, bar, 0); break;
    case SB_BOTTOM: ScrollTo(w, bar, bar == SB_VERT ? w.content.cy : w.content.cx); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The 32-bit position: the message's own is 16 bits.
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(w.hwnd, bar, &info);
      ScrollTo(w, bar, info.nTrackPos);
      break;
    }
    default: break;
  }
  return true;
}

}  // namespace ui::win32
