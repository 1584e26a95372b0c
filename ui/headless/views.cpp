// The headless backend's views: what a test reads of an open or closed
// dialog. A read of a control the dialog does not have, or of the wrong
// kind, is a problem of the test.
#include "ui/detail.h"
#include "ui/headless/state.h"

namespace ui::headless {

// --- DialogView ---------------------------------------------------------

int DialogView::TemplateId() const { return state_ ? state_->templateId : 0; }
std::string DialogView::Caption() const { return state_ ? state_->caption : std::string(); }
// Asks without reporting a problem, so a test can use it to check that a control is absent.
bool DialogView::Has(int id) const { return state_ && state_->Find(id); }

namespace {

// The control ID that a test view reads with READ. A missing control, or one
// of a kind the read does not apply to, is a problem of the test (the read
// then returns what it returns for no control).
template <typename Accepts>
const ControlState* ViewedControl(const WindowState* state, int id, const char* read, Accepts accepts,
                                  const char* what) {
  // A view without a dialog reports nothing; the caller just gets its fallback value.
  if (!state) return nullptr;
  const ControlState* c = state->Find(id);
  const std::string where = "template " + std::to_string(state->templateId) + ": the test reads " + read +
                            " of control " + std::to_string(id);
  // Here C is null and falls through to the final return, so a missing control and a wrong kind
  // both end as null, each with its own problem text.
  if (!c) {
    Problem(where + ", which the dialog does not have");
  } else if (!accepts(c->kind)) {
    Problem(where + ", of kind " + ToString(c->kind) + ", not " + what);
    return nullptr;
  }
  return c;
}

// Reads that accept any kind pass an empty WHAT, since the text that would use it cannot be
// reached.
bool AnyKind(ControlKind) { return true; }
bool ButtonView(ControlKind k) { return IsButtonKind(k); }
bool TrackbarView(ControlKind k) { return k == ControlKind::Trackbar; }
bool ProgressView(ControlKind k) { return k == ControlKind::Progress; }
bool ItemsView(ControlKind k) { return k == ControlKind::ComboBox || k == ControlKind::ListBox; }
bool ListView(ControlKind k) { return k == ControlKind::ListBox; }
bool HotKeyView(ControlKind k) { return k == ControlKind::HotKey; }
bool CanvasView(ControlKind k) { return k == ControlKind::Canvas; }
// Text controls are accepted along with Picture ones, so a static control can be read for a bitmap
// whichever of the two kinds it has.
bool BitmapView(ControlKind k) { return IsButtonKind(k) || k == ControlKind::Picture || k == ControlKind::Text; }
bool IconView(ControlKind k) {
  return k == ControlKind::IconPicture || k == ControlKind::Picture || k == ControlKind::Text;
}

}  // namespace

ControlKind DialogView::Kind(int id) const {
  const ControlState* c = ViewedControl(state_, id, "the kind", AnyKind, "");
  // The fallback is also a real kind. Has tells a missing control from a text control.
  return c ? c->kind : ControlKind::Text;
}

// Forms the whole body of a read: it declares C, returns FALLBACK if there is no fitting control,
// and evaluates EXPR only after that, so EXPR may use C freely. The last line has no semicolon
// because the place of use supplies it.
#define UI_VIEW_READ(read, accepts, what, expr, fallback)                 \
  const ControlState* c = ViewedControl(state_, id, read, accepts, what); \
  if (!c) return fallback;                                                \
  return expr

std::string DialogView::Text(int id) const { UI_VIEW_READ("the text", AnyKind, "", c->text, std::string()); }
int DialogView::CheckState(int id) const { UI_VIEW_READ("the check", ButtonView, "a button", c->check, 0); }
bool DialogView::Enabled(int id) const { UI_VIEW_READ("the enabled state", AnyKind, "", c->enabled, false); }
bool DialogView::Visible(int id) const { UI_VIEW_READ("the visibility", AnyKind, "", c->visible, false); }
TrackbarState DialogView::Trackbar(int id) const {
  UI_VIEW_READ("the trackbar", TrackbarView, "a trackbar", c->trackbar, TrackbarState{});
}
int DialogView::CustomDraws(int id) const {
  UI_VIEW_READ("the custom draws", TrackbarView, "a trackbar", c->customDraws, 0);
}
ProgressState DialogView::Progress(int id) const {
  UI_VIEW_READ("the progress", ProgressView, "a progress bar", c->progress, ProgressState{});
}
std::vector<std::string> DialogView::Items(int id) const {
  UI_VIEW_READ("the items", ItemsView, "a combo or list box", c->items, std::vector<std::string>{});
}
// The fallback -1 is also what a list without a selection returns; only the reported problem tells
// the two apart.
int DialogView::CurSel(int id) const { UI_VIEW_READ("the selection", ItemsView, "a combo or list box", c->curSel, -1); }
int DialogView::TopIndex(int id) const { UI_VIEW_READ("the top index", ListView, "a list box", c->topIndex, 0); }
int DialogView::VisibleRows(int id) const {
  // Computed from the control at each read, since the number of rows is not kept in its state.
  UI_VIEW_READ("the visible rows", ListView, "a list box", VisibleRowsOf(*c), 0);
}
std::uint16_t DialogView::HotKey(int id) const {
  UI_VIEW_READ("the hot key", HotKeyView, "a hot-key control", c->hotkey, std::uint16_t{0});
}
// An empty result also comes from a control whose font was never set.
std::optional<FontSpec> DialogView::Font(int id) const { UI_VIEW_READ("the font", AnyKind, "", c->font, std::nullopt); }
int DialogView::BitmapId(int id) const {
  UI_VIEW_READ("the picture", BitmapView, "a button or static control", c->bitmapId, 0);
}
int DialogView::IconId(int id) const { UI_VIEW_READ("the icon", IconView, "a static control", c->iconId, 0); }

ColorState DialogView::Colors(int id) const {
  const ControlState* c = ViewedControl(state_, id, "the colours", AnyKind, "");
  if (!c) return {};
  // An open dialog is asked anew, so the answer follows its present state. Once it has closed
  // there is nobody to ask, and the colours saved at closing are used.
  return live_ ? QueryColors(*live_, *c) : c->colors;
}

CanvasDrawing DialogView::Drawing(int id) const {
  UI_VIEW_READ("the drawing", CanvasView, "a canvas", c->drawing, CanvasDrawing{});
}

#undef UI_VIEW_READ

// Returns the control's ID, not its index; 0 when nothing has the focus or there is no dialog.
int DialogView::Focus() const {
  if (!state_ || state_->focus < 0) return 0;
  return state_->controls[static_cast<std::size_t>(state_->focus)].id;
}
int DialogView::DefaultButton() const { return state_ ? state_->defaultId : 0; }
int DialogView::BigIcon() const { return state_ ? state_->bigIcon : 0; }
std::vector<std::pair<unsigned, std::string>> DialogView::SystemMenu() const {
  return state_ ? state_->systemMenu : std::vector<std::pair<unsigned, std::string>>{};
}
int DialogView::SmallIcon() const { return state_ ? state_->smallIcon : 0; }
bool DialogView::Iconic() const { return state_ && state_->iconic; }
std::vector<PaintOp> DialogView::LastPaint() const { return state_ ? state_->lastPaint : std::vector<PaintOp>{}; }
int DialogView::DragIcon() const {
  // The same choice as for colours: a live dialog answers for itself, and a closed one gives the
  // icon saved at closing.
  if (live_) return detail::Backend::QueryDragIcon(*live_).ResourceId();
  return state_ ? state_->dragIcon : 0;
}

std::vector<std::pair<std::uintptr_t, unsigned>> DialogView::Timers() const {
  if (!state_) return {};
  // The saved list is filled only at closing, so it serves for a dialog that is gone or has no
  // window.
  if (!live_ || !detail::Backend::Window(*live_)) return state_->timers;
  std::vector<std::pair<std::uintptr_t, unsigned>> out;
  for (const Timer& t : Env().timers) {
    // One list holds the timers of all windows, so they are picked by the window's serial. Two
    // dialogs may use the same timer ID without mixing here. Only ID and interval are given, not
    // the due time.
    if (t.window == detail::Backend::Window(*live_)->serial) out.emplace_back(t.id, t.interval);
  }
  return out;
}

}  // namespace ui::headless
