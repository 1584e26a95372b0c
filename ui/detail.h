// Helpers shared by the two backends. Not for use outside ui/.
#pragma once

#include <cstdint>

#include "ui/dialog.h"

namespace ui::detail {

// The backends' entry into a dialog: the window they attach to it and the
// handlers they call as the user and the system act. Kept out of CDialog's
// public interface so that nothing else (no test) can act in the user's place.
class Backend {
 public:
  static DialogWindow* Window(const CDialog& d) { return d.Window(); }
  static void SetWindow(CDialog& d, DialogWindow* w) { d.SetWindow(w); }
  static bool InitDialog(CDialog& d) { return d.DispatchInitDialog(); }
  static void Command(CDialog& d, int id, CommandCode code) { d.DispatchCommand(id, code); }
  static void HScroll(CDialog& d, int id, ScrollCode code, int pos) { d.DispatchHScroll(id, code, pos); }
  static void TrackbarCustomDraw(CDialog& d, int id) { d.DispatchTrackbarCustomDraw(id); }
  static void Timer(CDialog& d, std::uintptr_t timerId) { d.DispatchTimer(timerId); }
  static const SolidBrush* CtlColor(CDialog& d, int id, DrawContext& dc) { return d.DispatchCtlColor(id, dc); }
  static bool HasColorReflector(const CDialog& d, int id) { return d.HasColorReflector(id); }
  static bool Paint(CDialog& d, PaintContext& dc) { return d.OnPaint(dc); }
  static bool Draw(CDialog& d, int id, Canvas& canvas) { return d.DispatchDraw(id, canvas); }
  static Icon QueryDragIcon(CDialog& d) { return d.OnQueryDragIcon(); }
  static bool SysCommand(CDialog& d, unsigned id) { return d.OnSysCommand(id); }
};

}  // namespace ui::detail
