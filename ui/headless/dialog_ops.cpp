// The headless backend's control operations: an in-memory model of each
// control with the behaviour the dialogs rely on (trackbars and progress bars
// clamp, combo and list boxes keep their items in order, ...).
#include <algorithm>
#include <cctype>

#include "ui/detail.h"
#include "ui/headless/state.h"
#include "ui/write_failure.h"

namespace ui {

using headless::ControlState;
using headless::Env;
using headless::ProgressState;
using headless::TrackbarState;

namespace {

// The control ID of the open window W, which the program addresses with
// operation OP. A missing control is a problem of the program (on Windows the
// operation would silently do nothing); the result stays as there.
ControlState* Control(detail::DialogWindow* w, int id, const char* op) {
  // A closed or not yet opened window is no problem of the program: the operation ends quietly
  // here, and callers turn the null into their own empty result.
  if (!w) return nullptr;
  ControlState* c = w->state.Find(id);
  if (!c)
    headless::Problem("template " + std::to_string(w->state.templateId) + ": " + op + " on control " +
                      std::to_string(id) + ", which the dialog does not have");
  return c;
}

// The same for an operation meant for one kind of control (WHAT, e.g. "a
// trackbar"): a control of another kind is a problem too, and is left alone.
template <typename Accepts>
ControlState* ControlOfKind(detail::DialogWindow* w, int id, const char* op, Accepts accepts, const char* what) {
  // Control has already reported a missing control, so a null only passes through and one mistake
  // gives one report.
  ControlState* c = Control(w, id, op);
  if (c && !accepts(c->kind)) {
    headless::Problem("template " + std::to_string(w->state.templateId) + ": " + op + " on control " +
                      std::to_string(id) + ", of kind " + ToString(c->kind) + ", not " + what);
    return nullptr;
  }
  return c;
}

// These predicates are what ControlOfKind takes as its test of a control's kind; the text given
// beside each call names the same kind for the report.
bool TrackbarKind(ControlKind k) { return k == ControlKind::Trackbar; }
bool EditKind(ControlKind k) { return k == ControlKind::Edit; }
bool ProgressKind(ControlKind k) { return k == ControlKind::Progress; }
bool HotKeyKind(ControlKind k) { return k == ControlKind::HotKey; }
bool ComboKind(ControlKind k) { return k == ControlKind::ComboBox; }
bool ListKind(ControlKind k) { return k == ControlKind::ListBox; }
bool ButtonKind(ControlKind k) { return IsButtonKind(k); }
bool BitmapStaticKind(ControlKind k) { return k == ControlKind::Picture || k == ControlKind::Text; }
// Accepts one kind more than BitmapStaticKind: an icon picture takes an icon but no bitmap.
bool IconStaticKind(ControlKind k) {
  return k == ControlKind::IconPicture || k == ControlKind::Picture || k == ControlKind::Text;
}

// Takes null and controls of other kinds without complaint, so callers can hand over the result of
// Control unchecked.
void InvalidateTrackbar(ControlState* c) {
  if (c && c->kind == ControlKind::Trackbar) c->invalid = true;
}

}  // namespace

// An empty bitmap reads as 0. Loading refuses ids of 0 and below, so 0 cannot be mistaken for a
// loaded resource.
int Bitmap::ResourceId() const { return data_ ? data_->id : 0; }
int Icon::ResourceId() const { return data_ ? data_->id : 0; }

SolidBrush::SolidBrush(Color c) : color_(c), data_(std::make_shared<detail::BrushData>(detail::BrushData{c})) {}

Bitmap LoadBitmapResource(int resourceId) {
  // Ids of 0 and below give an empty bitmap and are left out of the load counts.
  if (resourceId <= 0) return {};
  // Counted per id on each call, also when the same resource was loaded before; nothing is cached
  // here.
  ++Env().bitmapLoads[resourceId];
  auto data = std::make_shared<detail::BitmapData>();
  data->id = resourceId;
  return Bitmap(std::move(data));
}

Icon LoadIconResource(int resourceId) {
  if (resourceId <= 0) return {};
  ++Env().iconLoads[resourceId];
  auto data = std::make_shared<detail::IconData>();
  data->id = resourceId;
  return Icon(std::move(data));
}

Size LargeIconSize() { return {32, 32}; }

void MessageBeep(MessageIcon icon) {
  Env().beeps.push_back(icon);
  headless::Log("beep " + std::to_string(static_cast<unsigned>(icon)));
}

// Keeps the low 16 bits only: 0x12345 reads as 0x2345.
unsigned InputLanguage() { return Env().inputLanguage & 0xFFFFu; }

// Only marks the windows and leaves the stack itself alone, so the loop can walk it directly. A
// result that EndDialog had set before is replaced by 0.
void EndAllDialogs() {
  headless::Log("end all dialogs");
  for (detail::DialogWindow* w : Env().stack) {
    w->ended = true;
    w->result = 0;
  }
}

// Restarts nothing: the attempt is counted and logged, and the answer is whatever the environment
// was set up to give. The count rises for a failing attempt too.
bool RestartAsAdministrator() {
  ++Env().administratorRestarts;
  headless::Log("restart as administrator");
  return Env().administratorRestartWorks;
}

void InitCommonControls() { Env().commonControls = true; }

std::vector<std::string> CommandLineArguments() { return Env().commandLine; }

// --- Text -----------------------------------------------------------------

void CDialog::SetWindowText(std::string_view caption) {
  if (window_) window_->state.caption = std::string(caption);
}

std::string CDialog::GetWindowText() const { return window_ ? window_->state.caption : std::string(); }

// What happens depends on the kind of control: a combo box changes its selection, a list box
// ignores the text, and the others store it. Only an edit then sends a command, so setting its
// text can run the dialog's handlers before this call returns.
void CDialog::SetDlgItemText(int id, std::string_view text) {
  ControlState* c = Control(window_, id, "SetDlgItemText");
  if (!c) return;
  if (c->kind == ControlKind::ComboBox) {
    // A drop-down list shows only its items: the text selects a matching one.
    for (std::size_t i = 0; i < c->items.size(); ++i) {
      // Without a match the selection stays as it was. The search does not stop at a hit, so of
      // two equal items the later one is selected.
      if (c->items[i] == text) c->curSel = static_cast<int>(i);
    }
    return;
  }
  if (c->kind == ControlKind::ListBox) return;
  // Stored before the command is sent, so a handler that reads the control back gets the new text.
  // The text is neither cut to textLimit nor compared with the old one: setting an edit to the
  // text it already has sends the command again.
  c->text = std::string(text);
  // A single-line edit reports a change of its text, also one made by the program.
  if (c->kind == ControlKind::Edit) headless::SendCommand(*window_, id, CommandCode::EditChange);
}

// CAPACITY counts a terminating character, as a C buffer would: with 5, "abcdef" reads as "abcd",
// and with 1 the result is empty. A list box has no text of its own and reads as empty.
std::string CDialog::GetDlgItemText(int id, std::size_t capacity) const {
  const ControlState* c = Control(window_, id, "GetDlgItemText");
  if (!c) return {};
  std::string text;
  if (c->kind == ControlKind::ComboBox) {
    // With nothing selected curSel is -1 and must not be used as an index; the text then stays
    // empty.
    if (c->curSel >= 0) text = c->items[static_cast<std::size_t>(c->curSel)];
  } else if (c->kind != ControlKind::ListBox) {
    text = c->text;
  }
  if (capacity > 0 && text.size() > capacity - 1) text.resize(capacity - 1);
  return text;
}

// --- Buttons ----------------------------------------------------------------

void CDialog::CheckDlgButton(int id, int state) {
  ControlState* c = ControlOfKind(window_, id, "CheckDlgButton", ButtonKind, "a button");
  // States outside 0..2 are pulled to the nearer end: 5 is stored as 2, -1 as 0.
  if (c) c->check = std::clamp(state, 0, 2);
}

int CDialog::IsDlgButtonChecked(int id) const {
  const ControlState* c = ControlOfKind(window_, id, "IsDlgButtonChecked", ButtonKind, "a button");
  return c ? c->check : 0;
}

// Walks the controls instead of the ids, so gaps in the range are not reported as missing
// controls, and controls in it that are not buttons are passed over. With 10..12 and CHECK_ID 11,
// buttons 10 and 12 are cleared and 11 is checked; a CHECK_ID outside the range leaves the whole
// group clear.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  if (!window_) return;
  for (ControlState& c : window_->state.controls) {
    if (c.id >= firstId && c.id <= lastId && IsButtonKind(c.kind)) c.check = c.id == checkId ? 1 : 0;
  }
}

// --- State, focus, fonts ----------------------------------------------------

void CDialog::EnableDlgItem(int id, bool enable) {
  ControlState* c = Control(window_, id, "EnableDlgItem");
  // No change means no repaint of a trackbar and no move of the focus.
  if (!c || c->enabled == enable) return;
  c->enabled = enable;
  InvalidateTrackbar(c);
  // A disabled control cannot keep the keyboard focus.
  if (!enable && window_->state.focus == window_->state.IndexOf(id)) headless::SetFocusIndex(*window_, -1);
}

bool CDialog::IsDlgItemEnabled(int id) const {
  const ControlState* c = Control(window_, id, "IsDlgItemEnabled");
  return c && c->enabled;
}

void CDialog::GotoDlgCtrl(int id) {
  // This check also covers a closed window, which the next line could not dereference.
  if (!Control(window_, id, "GotoDlgCtrl")) return;
  headless::SetFocusIndex(*window_, window_->state.IndexOf(id));
}

int CDialog::GetFocusId() const {
  // The focus is kept as an index into the controls, not as an id; a negative one means that no
  // control has it.
  if (!window_ || window_->state.focus < 0) return 0;
  return window_->state.controls[static_cast<std::size_t>(window_->state.focus)].id;
}

void CDialog::SetDlgItemFont(int id, const FontSpec& font) {
  ControlState* c = Control(window_, id, "SetDlgItemFont");
  if (c) c->font = font;
}

void CDialog::EditLimitText(int id, std::size_t maxChars) {
  ControlState* c = ControlOfKind(window_, id, "EditLimitText", EditKind, "an edit");
  if (c) c->textLimit = maxChars;
}

// Only trackbars and canvases are marked for repainting; for other kinds the call has no effect
// beyond the report of a missing id.
void CDialog::InvalidateDlgItem(int id) {
  ControlState* c = Control(window_, id, "InvalidateDlgItem");
  InvalidateTrackbar(c);
  if (c && c->kind == ControlKind::Canvas) c->invalid = true;
}

// --- Trackbar ---------------------------------------------------------------

void CDialog::TrackbarSetRange(int id, int min, int max, bool redraw) {
  ControlState* c = ControlOfKind(window_, id, "TrackbarSetRange", TrackbarKind, "a trackbar");
  if (!c) return;
  TrackbarState& t = c->trackbar;
  t.min = min;
  t.max = max;
  // The position follows the new range even when REDRAW is false: at 50, a change to 0..10 moves
  // it to 10.
  if (t.pos < t.min) t.pos = t.min;
  if (t.pos > t.max) t.pos = t.max;
  // A page is a fifth of the range, but at least 1 so that a page step still moves: 0..100 gives
  // 20, while 0..3 would give 0 and becomes 1.
  t.page = std::max(1, (t.max - t.min) / 5);
  if (redraw) c->invalid = true;
}

void CDialog::TrackbarSetPos(int id, int pos, bool redraw) {
  ControlState* c = ControlOfKind(window_, id, "TrackbarSetPos", TrackbarKind, "a trackbar");
  if (!c) return;
  TrackbarState& t = c->trackbar;
  // Unlike std::clamp, this form stays defined when min is above max; it then yields min.
  const int clamped = std::max(t.min, std::min(pos, t.max));
  // Compared before the new position is stored. Setting the position the trackbar already has, or
  // one that clamps to it, asks for no repaint.
  if (clamped != t.pos && redraw) c->invalid = true;
  t.pos = clamped;
}

int CDialog::TrackbarGetPos(int id) const {
  const ControlState* c = ControlOfKind(window_, id, "TrackbarGetPos", TrackbarKind, "a trackbar");
  // The 0 for a missing control looks the same as a real position of 0; the reported problem is
  // what tells them apart.
  return c ? c->trackbar.pos : 0;
}

int CDialog::TrackbarGetRangeMin(int id) const {
  const ControlState* c = ControlOfKind(window_, id, "TrackbarGetRangeMin", TrackbarKind, "a trackbar");
  return c ? c->trackbar.min : 0;
}

int CDialog::TrackbarGetRangeMax(int id) const {
  const ControlState* c = ControlOfKind(window_, id, "TrackbarGetRangeMax", TrackbarKind, "a trackbar");
  return c ? c->trackbar.max : 0;
}

// --- Progress bar -----------------------------------------------------------

void CDialog::ProgressSetRange(int id, int lower, int upper) {
  ControlState* c = ControlOfKind(window_, id, "ProgressSetRange", ProgressKind, "a progress bar");
  if (!c) return;
  ProgressState& p = c->progress;
  p.min = lower;
  p.max = upper;
  // Narrowing the range moves the position with it: at 80, a change from 0..100 to 0..50 leaves
  // 50.
  p.pos = std::max(p.min, std::min(p.pos, p.max));
}

int CDialog::ProgressSetPos(int id, int pos) {
  ControlState* c = ControlOfKind(window_, id, "ProgressSetPos", ProgressKind, "a progress bar");
  if (!c) return 0;
  ProgressState& p = c->progress;
  // Taken before the update, since the caller gets the old position and not the clamped new one.
  const int previous = p.pos;
  p.pos = std::max(p.min, std::min(pos, p.max));
  return previous;
}

int CDialog::ProgressGetPos(int id) const {
  const ControlState* c = ControlOfKind(window_, id, "ProgressGetPos", ProgressKind, "a progress bar");
  return c ? c->progress.pos : 0;
}

void CDialog::ProgressSetBarColor(int id, Color color) {
  ControlState* c = ControlOfKind(window_, id, "ProgressSetBarColor", ProgressKind, "a progress bar");
  if (c) c->progress.bar = {true, color};
}

void CDialog::ProgressSetBkColor(int id, Color color) {
  ControlState* c = ControlOfKind(window_, id, "ProgressSetBkColor", ProgressKind, "a progress bar");
  if (c) c->progress.back = {true, color};
}

// --- Hot key ----------------------------------------------------------------

std::uint16_t CDialog::HotKeyGet(int id) const {
  const ControlState* c = ControlOfKind(window_, id, "HotKeyGet", HotKeyKind, "a hot-key control");
  return c ? c->hotkey : 0;
}

void CDialog::HotKeySet(int id, unsigned virtualKey, unsigned modifiers) {
  ControlState* c = ControlOfKind(window_, id, "HotKeySet", HotKeyKind, "a hot-key control");
  if (c) {
    // Each part is masked to 8 bits before packing, so neither spills into the other: key 0x41
    // with modifiers 2 gives 0x0241.
    c->hotkey = static_cast<std::uint16_t>((virtualKey & 0xFFu) | ((modifiers & 0xFFu) << 8));
  }
}

// --- Combo box --------------------------------------------------------------

int CDialog::ComboAddString(int id, std::string_view text) {
  ControlState* c = ControlOfKind(window_, id, "ComboAddString", ComboKind, "a combo box");
  if (!c) return -1;
  c->items.emplace_back(text);
  // The new item is always last, so its index is the count less one. Adding does not touch the
  // selection.
  return static_cast<int>(c->items.size()) - 1;
}

int CDialog::ComboSetCurSel(int id, int index) {
  ControlState* c = ControlOfKind(window_, id, "ComboSetCurSel", ComboKind, "a combo box");
  if (!c) return -1;
  // An index that is no item clears the selection instead of keeping the old one: with three
  // items, 3 and -1 both do so. No command is sent in either case, so a selection made by the
  // program does not reach OnSelChange from here.
  if (index < 0 || index >= static_cast<int>(c->items.size())) {
    c->curSel = -1;
    return -1;
  }
  c->curSel = index;
  return index;
}

int CDialog::ComboGetCurSel(int id) const {
  const ControlState* c = ControlOfKind(window_, id, "ComboGetCurSel", ComboKind, "a combo box");
  return c ? c->curSel : -1;
}

int CDialog::ComboGetCount(int id) const {
  const ControlState* c = ControlOfKind(window_, id, "ComboGetCount", ComboKind, "a combo box");
  return c ? static_cast<int>(c->items.size()) : 0;
}

std::string CDialog::ComboGetText(int id, int index) const {
  const ControlState* c = ControlOfKind(window_, id, "ComboGetText", ComboKind, "a combo box");
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
  return c->items[static_cast<std::size_t>(index)];
}

// --- List box ---------------------------------------------------------------

namespace headless {

// Counts whole rows of 13 pixels inside the border, which takes 2 pixels at top and bottom, also
// when both border styles are set. A bordered box 100 pixels high holds 96 / 13 = 7 rows. At least
// 1 is returned, so even a very low box can scroll to its last item.
int VisibleRowsOf(const ControlState& c) {
  const int border = (c.Has(kBorder) || c.Has(kClientEdge)) ? 2 : 0;
  return std::max(1, (PixelsY(c.cy) - 2 * border) / 13);
}

// The colours a control has before any colour query of its own. An edit is white only while it is
// enabled and not read-only; list and combo boxes stay white even when disabled, with only their
// text turning grey.
ColorState PlatformColors(const ControlState& c) {
  ColorState s;
  s.text = c.enabled ? Rgb(0, 0, 0) : Rgb(109, 109, 109);
  const bool white = (c.kind == ControlKind::Edit && c.enabled && !c.Has(kReadOnly)) ||
                     c.kind == ControlKind::ListBox || c.kind == ControlKind::ComboBox;
  s.back = white ? Rgb(255, 255, 255) : Rgb(240, 240, 240);
  s.brush = s.back;
  return s;
}

}  // namespace headless

int CDialog::ListAddString(int id, std::string_view text) {
  ControlState* c = ControlOfKind(window_, id, "ListAddString", ListKind, "a list box");
  if (!c) return -1;
  c->items.emplace_back(text);
  return static_cast<int>(c->items.size()) - 1;
}

int CDialog::ListGetCount(int id) const {
  const ControlState* c = ControlOfKind(window_, id, "ListGetCount", ListKind, "a list box");
  return c ? static_cast<int>(c->items.size()) : 0;
}

void CDialog::ListSetTopIndex(int id, int index) {
  ControlState* c = ControlOfKind(window_, id, "ListSetTopIndex", ListKind, "a list box");
  if (!c) return;
  // Scrolls until INDEX is at the top or the end of the list is reached.
  const int count = static_cast<int>(c->items.size());
  // The last top index still fills the box: 20 items in 7 rows give 13, so asking for 18 stops at
  // 13. With fewer items than rows it is 0. Adding items does not scroll the list, so a caller
  // that wants the newest one in view calls this after adding it.
  const int lastTop = std::max(0, count - headless::VisibleRowsOf(*c));
  c->topIndex = std::max(0, std::min(index, lastTop));
}

int CDialog::ListGetTopIndex(int id) const {
  const ControlState* c = ControlOfKind(window_, id, "ListGetTopIndex", ListKind, "a list box");
  return c ? c->topIndex : 0;
}

std::string CDialog::ListGetText(int id, int index) const {
  const ControlState* c = ControlOfKind(window_, id, "ListGetText", ListKind, "a list box");
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
  return c->items[static_cast<std::size_t>(index)];
}

// --- Pictures and icons -----------------------------------------------------

void CDialog::SetButtonBitmap(int id, const Bitmap& bitmap) {
  ControlState* c = ControlOfKind(window_, id, "SetButtonBitmap", ButtonKind, "a button");
  // Only the resource id is kept, not the bitmap; an empty bitmap stores 0 and so removes the
  // picture.
  if (c) c->bitmapId = bitmap.ResourceId();
}

void CDialog::SetStaticBitmap(int id, const Bitmap& bitmap) {
  ControlState* c = ControlOfKind(window_, id, "SetStaticBitmap", BitmapStaticKind, "a static control");
  if (c) c->bitmapId = bitmap.ResourceId();
}

void CDialog::SetStaticIcon(int id, const Icon& icon) {
  ControlState* c = ControlOfKind(window_, id, "SetStaticIcon", IconStaticKind, "a static control");
  if (c) c->iconId = icon.ResourceId();
}

void CDialog::AppendSystemMenuItem(unsigned commandId, std::string_view text) {
  if (!window_) return;
  // Items stay in the order they were added. Only the command and its text are entered here, not
  // the separator.
  window_->state.systemMenu.emplace_back(commandId, std::string(text));
}

void CDialog::SetIcon(const Icon& icon, bool big) {
  if (!window_) return;
  (big ? window_->state.bigIcon : window_->state.smallIcon) = icon.ResourceId();
}

// --- Timers -----------------------------------------------------------------

std::uintptr_t CDialog::SetTimer(std::uintptr_t timerId, unsigned milliseconds) {
  // 0 tells the caller that no timer was started.
  if (!window_) return 0;
  headless::Environment& env = Env();
  // Timers name their window by serial number, so two dialogs can use the same timer id without
  // disturbing each other.
  const std::uint64_t serial = window_->serial;
  // An interval of 0 becomes 1, so the due time always lies after the present.
  const auto interval = std::max(1u, milliseconds);
  for (headless::Timer& t : env.timers) {
    // Setting a timer that already runs restarts it with the new interval instead of adding a
    // second one: set for 200 at time 1000 it is due at 1200, and set again at 1100 it is due at
    // 1300. Its entry keeps its place and its own serial number.
    if (t.window == serial && t.id == timerId) {
      t.interval = interval;
      t.due = env.now + interval;
      return timerId;
    }
  }
  env.timers.push_back({serial, timerId, interval, env.now + interval, ++env.serial});
  return timerId;
}

void CDialog::KillTimer(std::uintptr_t timerId) {
  if (!window_) return;
  auto& timers = Env().timers;
  const std::uint64_t serial = window_->serial;
  // Matches window and id together, so the same id in another dialog keeps running. An id that is
  // not set removes nothing.
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const headless::Timer& t) { return t.window == serial && t.id == timerId; }),
               timers.end());
}

bool CDialog::IsIconic() const { return window_ && window_->state.iconic; }

// Only records the end; the window stays attached, so the rest of the calling handler can still
// read and change the controls. A second call before the window closes replaces the result.
void CDialog::EndDialog(std::intptr_t result) {
  if (!window_) return;
  window_->ended = true;
  window_->result = result;
}

}  // namespace ui
