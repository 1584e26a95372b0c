// The headless backend's modal machinery: dialogs opening and running their
// scene, the scripted user, message boxes, repaints, timers and the
// transcript.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "ui/detail.h"
#include "ui/headless/state.h"

namespace ui::headless {

namespace {

// A dialog that keeps opening without a scene (a selector loop that is never
// answered) would never end; past this many the test is stopped.
constexpr int kMaxUnscripted = 200;

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Name(const detail::DialogWindow& w) { return std::to_string(w.state.templateId); }

WindowState BuildState(const DialogTemplate& t) {
  WindowState s;
  s.templateId = t.id;
  s.caption = t.caption;
  s.cx = t.cx;
  s.cy = t.cy;
  for (const ControlTemplate& ct : t.controls) {
    ControlState c;
    c.id = ct.id;
    c.kind = ct.kind;
    c.style = ct.style;
    c.x = ct.x;
    c.y = ct.y;
    c.cx = ct.cx;
    c.cy = ct.cy;
    c.text = ct.text;
    c.enabled = !ct.Has(kDisabled);
    c.visible = !ct.Has(kHidden);
    if (ct.kind == ControlKind::Picture) c.bitmapId = ct.image;
    if (ct.kind == ControlKind::IconPicture) c.iconId = ct.image;
    if (ct.kind == ControlKind::ComboBox) c.items = ct.items;
    if (ct.kind == ControlKind::DefPushButton && !s.hasDefault) {
      s.hasDefault = true;
      s.defaultId = ct.id;
    }
    s.controls.push_back(std::move(c));
  }
  return s;
}

Scene* TakeScene(int template_id) {
  for (Scene& s : Env().scenes) {
    if (!s.Used() && !s.IsMessageBox() && s.TemplateId() == template_id) {
      s.MarkUsed();
      return &s;
    }
  }
  return nullptr;
}

Scene* TakeMessageBoxScene(std::string_view caption) {
  for (Scene& s : Env().scenes) {
    if (!s.Used() && s.IsMessageBox() && (s.CaptionFilter().empty() || s.CaptionFilter() == caption)) {
      s.MarkUsed();
      return &s;
    }
  }
  return nullptr;
}

class RecordingDC : public DrawContext {
 public:
  void SetTextColor(Color c) override { text = c; }
  void SetBkColor(Color c) override { back = c; }
  Color text = Rgb(0, 0, 0);
  Color back = Rgb(255, 255, 255);
};

ColorState QueryColors(CDialog& dialog, const ControlState& c) {
  RecordingDC dc;
  const SolidBrush* brush = detail::Backend::CtlColor(dialog, c.id, dc);
  if (!brush) return PlatformColors(c);
  ColorState s;
  s.custom = true;
  s.text = dc.text;
  s.back = dc.back;
  s.brush = brush->GetColor();
  return s;
}

class RecordingPaint : public PaintContext {
 public:
  explicit RecordingPaint(Size client) : client_(client) {}
  Size ClientSize() const override { return client_; }
  void EraseIconBackground() override { ops.push_back({"erase-icon-background", 0, 0, 0}); }
  void DrawIcon(int x, int y, const Icon& icon) override { ops.push_back({"icon", x, y, icon.ResourceId()}); }
  std::vector<PaintOp> ops;

 private:
  Size client_;
};

int FirstTabStop(const WindowState& s) {
  for (std::size_t i = 0; i < s.controls.size(); ++i) {
    const ControlState& c = s.controls[i];
    if (c.Has(kTabStop) && c.Usable()) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

Environment& Env() {
  static Environment env;
  return env;
}

void Problem(std::string text) {
  Log("PROBLEM: " + text);
  Env().problems.push_back(std::move(text));
}

void Log(std::string text) { Env().log.push_back(std::move(text)); }

detail::DialogWindow* FindWindowBySerial(std::uint64_t serial) {
  for (detail::DialogWindow* w : Env().stack) {
    if (w->serial == serial) return w;
  }
  return nullptr;
}

void SetFocusIndex(detail::DialogWindow& w, int index) {
  WindowState& s = w.state;
  if (s.focus == index) return;
  auto repaint_if_trackbar = [&](int i) {
    if (i >= 0 && s.controls[static_cast<std::size_t>(i)].kind == ControlKind::Trackbar) {
      s.controls[static_cast<std::size_t>(i)].invalid = true;
    }
  };
  repaint_if_trackbar(s.focus);
  repaint_if_trackbar(index);
  s.focus = index;
}

void SendCommand(detail::DialogWindow& w, int id, CommandCode code) {
  if (code != CommandCode::EditChange) {
    Log(Name(w) + ": command " + std::to_string(id) + (code == CommandCode::Clicked ? " clicked" : " selchange"));
  }
  detail::Backend::Command(*w.dialog, id, code);
}

void PaintWindow(detail::DialogWindow& w) {
  const Size client = w.state.iconic ? w.state.iconicClient : Size{PixelsX(w.state.cx), PixelsY(w.state.cy)};
  RecordingPaint dc(client);
  if (detail::Backend::Paint(*w.dialog, dc)) {
    w.state.lastPaint = std::move(dc.ops);
  } else {
    w.state.lastPaint.clear();
  }
}

void RepaintWindow(detail::DialogWindow& w) {
  for (ControlState& c : w.state.controls) {
    if (c.kind == ControlKind::Trackbar) c.invalid = true;
  }
  PaintWindow(w);
}

void PumpPaints() {
  // A custom-draw handler may change other trackbars; their repaints follow
  // in the same pass, as further paint messages would.
  for (int round = 0; round < 50; ++round) {
    bool any = false;
    const std::vector<detail::DialogWindow*> stack = Env().stack;
    for (detail::DialogWindow* w : stack) {
      if (!FindWindowBySerial(w->serial)) continue;
      for (std::size_t i = 0; i < w->state.controls.size(); ++i) {
        ControlState& c = w->state.controls[i];
        if (!c.invalid) continue;
        c.invalid = false;
        if (!c.visible) continue;
        any = true;
        ++c.customDraws;
        const int id = c.id;
        detail::Backend::TrackbarCustomDraw(*w->dialog, id);
        if (!FindWindowBySerial(w->serial)) break;
      }
    }
    if (!any) return;
  }
  Problem("repaints did not settle: a custom-draw handler keeps invalidating trackbars");
}

void AdvanceClock(unsigned milliseconds) {
  Environment& env = Env();
  const std::uint64_t target = env.now + milliseconds;
  for (;;) {
    const Timer* next = nullptr;
    for (const Timer& t : env.timers) {
      if (t.due <= target && (!next || t.due < next->due || (t.due == next->due && t.order < next->order))) next = &t;
    }
    if (!next) break;
    const std::uint64_t serial = next->window;
    const std::uintptr_t id = next->id;
    env.now = std::max(env.now, next->due);
    for (Timer& t : env.timers) {
      if (t.window == serial && t.id == id) t.due += t.interval;
    }
    detail::DialogWindow* w = FindWindowBySerial(serial);
    if (!w) continue;
    Log(Name(*w) + ": timer " + std::to_string(id) + " at " + std::to_string(env.now));
    detail::Backend::Timer(*w->dialog, id);
    PumpPaints();
  }
  env.now = std::max(env.now, target);
}

// The scripted user, acting on one dialog (or on an open message box, which
// offers only its OK button; W is then the box's owner, if any).
class Driver {
 public:
  Driver(detail::DialogWindow* w, bool message_box) : w_(w), message_box_(message_box) {}

  void Click(int id) {
    ControlState* c = Target(id, "click");
    if (!c) return;
    if (!c->Usable()) return Ignored(id, "click");
    const int index = w_->state.IndexOf(id);
    switch (c->kind) {
      case ControlKind::PushButton:
      case ControlKind::DefPushButton:
      case ControlKind::CheckBox:
      case ControlKind::RadioButton:
        SetFocusIndex(*w_, index);
        SendCommand(*w_, id, CommandCode::Clicked);
        return;
      case ControlKind::AutoCheckBox:
        SetFocusIndex(*w_, index);
        c->check = c->check == 1 ? 0 : 1;
        SendCommand(*w_, id, CommandCode::Clicked);
        return;
      case ControlKind::AutoRadioButton:
        SetFocusIndex(*w_, index);
        CheckInGroup(index);
        SendCommand(*w_, id, CommandCode::Clicked);
        return;
      case ControlKind::Edit:
      case ControlKind::ComboBox:
      case ControlKind::ListBox:
      case ControlKind::Trackbar:
      case ControlKind::HotKey:
        SetFocusIndex(*w_, index);
        return;
      case ControlKind::Text:
      case ControlKind::Picture:
      case ControlKind::IconPicture:
        if (c->Has(kNotify)) SendCommand(*w_, id, CommandCode::Clicked);
        return;
      case ControlKind::GroupBox:
      case ControlKind::Progress:
        return;
    }
  }

  void Type(int id, const std::string& text) {
    ControlState* c = Target(id, "type into");
    if (!c) return;
    if (c->kind != ControlKind::Edit) return Problem(Where() + "control " + std::to_string(id) + " is a " +
                                                     ToString(c->kind) + ", not an edit: cannot type into it");
    if (!c->Usable() || c->Has(kReadOnly)) return Ignored(id, "typing");
    SetFocusIndex(*w_, w_->state.IndexOf(id));
    if (!c->text.empty()) {
      c->text.clear();
      SendCommand(*w_, id, CommandCode::EditChange);
    }
    for (char ch : text) {
      c = w_->state.Find(id);
      if (!c) return;
      if (c->Has(kNumber) && !std::isdigit(static_cast<unsigned char>(ch))) {
        Log(Where() + "refused " + std::string(1, ch) + " in digits-only " + std::to_string(id));
        continue;
      }
      c->text.push_back(ch);
      SendCommand(*w_, id, CommandCode::EditChange);
    }
  }

  void Select(int id, int index) {
    ControlState* c = Target(id, "select in");
    if (!c) return;
    if (c->kind != ControlKind::ComboBox && c->kind != ControlKind::ListBox) {
      return Problem(Where() + "control " + std::to_string(id) + " is a " + ToString(c->kind) +
                     ", not a combo or list box");
    }
    if (index < 0 || index >= static_cast<int>(c->items.size())) {
      return Problem(Where() + "no item " + std::to_string(index) + " in " + std::to_string(id) + " (" +
                     std::to_string(c->items.size()) + " items)");
    }
    if (!c->Usable()) return Ignored(id, "selection");
    SetFocusIndex(*w_, w_->state.IndexOf(id));
    if (c->kind == ControlKind::ListBox) {
      if (c->Has(kNoSelection)) return Ignored(id, "selection (items cannot be selected)");
      c->curSel = index;
      if (c->Has(kNotify)) SendCommand(*w_, id, CommandCode::SelChange);
      return;
    }
    c->curSel = index;
    SendCommand(*w_, id, CommandCode::SelChange);
  }

  void Scroll(int id, int pos) {
    ControlState* c = Target(id, "scroll");
    if (!c) return;
    if (c->kind != ControlKind::Trackbar) {
      return Problem(Where() + "control " + std::to_string(id) + " is a " + ToString(c->kind) + ", not a trackbar");
    }
    if (!c->Usable()) return Ignored(id, "scroll");
    SetFocusIndex(*w_, w_->state.IndexOf(id));
    TrackbarState& t = c->trackbar;
    t.pos = std::max(t.min, std::min(pos, t.max));
    c->invalid = true;
    const int at = t.pos;
    Log(Name(*w_) + ": hscroll " + std::to_string(id) + " to " + std::to_string(at));
    detail::Backend::HScroll(*w_->dialog, id, ScrollCode::ThumbTrack, at);
    if (w_->ended) return;
    detail::Backend::HScroll(*w_->dialog, id, ScrollCode::ThumbPosition, at);
    if (w_->ended) return;
    detail::Backend::HScroll(*w_->dialog, id, ScrollCode::EndTrack, TrackbarPos(id));
  }

  void HotKey(int id, unsigned virtualKey, unsigned modifiers) {
    ControlState* c = Target(id, "press a hot key in");
    if (!c) return;
    if (c->kind != ControlKind::HotKey) {
      return Problem(Where() + "control " + std::to_string(id) + " is a " + ToString(c->kind) +
                     ", not a hot-key control");
    }
    if (!c->Usable()) return Ignored(id, "hot key");
    SetFocusIndex(*w_, w_->state.IndexOf(id));
    c->hotkey = static_cast<std::uint16_t>((virtualKey & 0xFFu) | ((modifiers & 0xFFu) << 8));
  }

  void Focus(int id) {
    ControlState* c = Target(id, "focus");
    if (!c) return;
    if (!c->Usable()) return Ignored(id, "focus");
    SetFocusIndex(*w_, w_->state.IndexOf(id));
  }

  void Press(Key key) {
    if (message_box_ || !w_) {
      if (key != Key::Enter && key != Key::Escape && key != Key::Space) Problem("a message box takes only Enter, Escape or Space");
      return;  // the box closes when its scene ends
    }
    WindowState& s = w_->state;
    ControlState* focus = s.focus >= 0 ? &s.controls[static_cast<std::size_t>(s.focus)] : nullptr;
    switch (key) {
      case Key::Enter: {
        if (focus && IsPushButtonKind(focus->kind) && focus->Usable()) {
          SendCommand(*w_, focus->id, CommandCode::Clicked);
          return;
        }
        if (s.hasDefault) {
          const ControlState* def = s.Find(s.defaultId);
          if (def && !def->enabled) return Ignored(s.defaultId, "Enter (default button disabled)");
          SendCommand(*w_, s.defaultId, CommandCode::Clicked);
          return;
        }
        SendCommand(*w_, kIdOk, CommandCode::Clicked);
        return;
      }
      case Key::Escape:
        SendCommand(*w_, kIdCancel, CommandCode::Clicked);
        return;
      case Key::Space:
        if (focus && IsButtonKind(focus->kind)) Click(focus->id);
        return;
      case Key::Tab: {
        const int n = static_cast<int>(s.controls.size());
        for (int step = 1; step <= n; ++step) {
          const int i = ((s.focus < 0 ? -1 : s.focus) + step) % n;
          const ControlState& c = s.controls[static_cast<std::size_t>(i)];
          if (c.Has(kTabStop) && c.Usable()) {
            // Tabbing into a radio group lands on its checked radio.
            const int checked = IsRadioKind(c.kind) ? CheckedRadioInGroup(i) : -1;
            SetFocusIndex(*w_, checked >= 0 ? checked : i);
            return;
          }
        }
        return;
      }
      default:
        break;
    }
    if (!focus) return;
    if (focus->kind == ControlKind::Trackbar) return TrackbarKey(*focus, key);
    if (IsButtonKind(focus->kind) && (key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down)) {
      return MoveInGroup(s.focus, key == Key::Right || key == Key::Down ? 1 : -1);
    }
    if (focus->kind == ControlKind::ComboBox && (key == Key::Up || key == Key::Down)) {
      const int count = static_cast<int>(focus->items.size());
      int sel = focus->curSel + (key == Key::Down ? 1 : -1);
      if (focus->curSel < 0) sel = 0;
      if (sel < 0 || sel >= count) return;
      focus->curSel = sel;
      SendCommand(*w_, focus->id, CommandCode::SelChange);
    }
  }

  void Close() {
    if (message_box_ || !w_) return;
    const ControlState* cancel = w_->state.Find(kIdCancel);
    if (cancel && !cancel->enabled) return Ignored(kIdCancel, "close box (Cancel disabled)");
    SendCommand(*w_, kIdCancel, CommandCode::Clicked);
  }

  void Advance(unsigned milliseconds) { AdvanceClock(milliseconds); }

  void SystemMenu(unsigned commandId) {
    if (!Window("open the system menu of")) return;
    for (const auto& item : w_->state.systemMenu) {
      if (item.first == commandId) {
        detail::Backend::SysCommand(*w_->dialog, commandId);
        return;
      }
    }
    Problem(Where() + "no system menu item " + std::to_string(commandId));
  }

  void Answer(int buttonId) {
    if (!message_box_) return Problem(Where() + "only a message box is answered");
    Env().boxAnswer = buttonId;
  }

  void Minimise(Size client) {
    if (!Window("minimise")) return;
    w_->state.iconic = true;
    w_->state.iconicClient = client;
    PaintWindow(*w_);
  }

  void Restore() {
    if (!Window("restore")) return;
    w_->state.iconic = false;
    RepaintWindow(*w_);
  }

  void Repaint() {
    if (!Window("repaint")) return;
    RepaintWindow(*w_);
  }

  void Inspect(const Scene::Check& check) {
    DialogView view = w_ ? DialogView(&w_->state, w_->dialog) : DialogView();
    check(view);
  }

 private:
  std::string Where() const { return w_ ? "template " + Name(*w_) + ": " : "message box: "; }

  bool Window(const char* what) {
    if (message_box_ || !w_) {
      Problem(std::string("cannot ") + what + " a message box");
      return false;
    }
    return true;
  }

  ControlState* Target(int id, const char* what) {
    if (message_box_ || !w_) {
      Problem(std::string("a message box has only its OK button: cannot ") + what + " " + std::to_string(id));
      return nullptr;
    }
    ControlState* c = w_->state.Find(id);
    if (!c) Problem(Where() + "no control " + std::to_string(id) + " to " + what);
    return c;
  }

  void Ignored(int id, const char* what) {
    Log(Where() + std::to_string(id) + " ignores the user's " + what);
  }

  int TrackbarPos(int id) const {
    const ControlState* c = w_->state.Find(id);
    return c ? c->trackbar.pos : 0;
  }

  // First and one-past-last index of the group of control INDEX.
  std::pair<int, int> GroupOf(int index) const {
    const std::vector<ControlState>& cs = w_->state.controls;
    int start = index;
    while (start > 0 && !cs[static_cast<std::size_t>(start)].Has(kGroup)) --start;
    int end = index + 1;
    while (end < static_cast<int>(cs.size()) && !cs[static_cast<std::size_t>(end)].Has(kGroup)) ++end;
    return {start, end};
  }

  int CheckedRadioInGroup(int index) const {
    const auto [start, end] = GroupOf(index);
    for (int i = start; i < end; ++i) {
      const ControlState& c = w_->state.controls[static_cast<std::size_t>(i)];
      if (IsRadioKind(c.kind) && c.check == 1 && c.Usable()) return i;
    }
    return -1;
  }

  // The arrow keys move the focus to the next control of the group (around
  // its end); a radio button that receives it this way is clicked.
  void MoveInGroup(int from, int direction) {
    const auto [start, end] = GroupOf(from);
    const int n = end - start;
    for (int step = 1; step < n; ++step) {
      const int i = start + ((from - start + direction * step) % n + n) % n;
      ControlState& c = w_->state.controls[static_cast<std::size_t>(i)];
      if (!c.Usable()) continue;
      SetFocusIndex(*w_, i);
      if (IsRadioKind(c.kind)) {
        if (c.kind == ControlKind::AutoRadioButton) CheckInGroup(i);
        SendCommand(*w_, c.id, CommandCode::Clicked);
      }
      return;
    }
  }

  void CheckInGroup(int index) {
    std::vector<ControlState>& cs = w_->state.controls;
    const auto [start, end] = GroupOf(index);
    for (int i = start; i < end; ++i) {
      ControlState& c = cs[static_cast<std::size_t>(i)];
      if (IsRadioKind(c.kind)) c.check = i == index ? 1 : 0;
    }
  }

  void TrackbarKey(ControlState& c, Key key) {
    if (!c.Usable()) return;
    TrackbarState& t = c.trackbar;
    ScrollCode code;
    int pos = t.pos;
    switch (key) {
      case Key::Left:
      case Key::Up:
        code = ScrollCode::LineUp;
        pos -= t.line;
        break;
      case Key::Right:
      case Key::Down:
        code = ScrollCode::LineDown;
        pos += t.line;
        break;
      case Key::PageUp:
        code = ScrollCode::PageUp;
        pos -= t.page;
        break;
      case Key::PageDown:
        code = ScrollCode::PageDown;
        pos += t.page;
        break;
      case Key::Home:
        code = ScrollCode::Top;
        pos = t.min;
        break;
      case Key::End:
        code = ScrollCode::Bottom;
        pos = t.max;
        break;
      default:
        return;
    }
    t.pos = std::max(t.min, std::min(pos, t.max));
    c.invalid = true;
    const int id = c.id;
    const int at = t.pos;
    Log(Name(*w_) + ": hscroll " + std::to_string(id) + " to " + std::to_string(at));
    detail::Backend::HScroll(*w_->dialog, id, code, at);
    if (w_->ended) return;
    detail::Backend::HScroll(*w_->dialog, id, ScrollCode::EndTrack, TrackbarPos(id));
  }

  detail::DialogWindow* w_;
  bool message_box_;
};

// --- Scene --------------------------------------------------------------

Scene& Scene::Add(std::string description, std::function<void(Driver&)> run) {
  actions_.push_back({std::move(description), std::move(run)});
  return *this;
}

Scene& Scene::Click(int id) {
  return Add("click " + std::to_string(id), [id](Driver& d) { d.Click(id); });
}
Scene& Scene::Type(int id, std::string text) {
  return Add("type " + Quote(text) + " into " + std::to_string(id), [id, text](Driver& d) { d.Type(id, text); });
}
Scene& Scene::Select(int id, int index) {
  return Add("select item " + std::to_string(index) + " of " + std::to_string(id),
             [id, index](Driver& d) { d.Select(id, index); });
}
Scene& Scene::Scroll(int id, int pos) {
  return Add("scroll " + std::to_string(id) + " to " + std::to_string(pos), [id, pos](Driver& d) { d.Scroll(id, pos); });
}
Scene& Scene::Press(Key key) {
  return Add("press key " + std::to_string(static_cast<int>(key)), [key](Driver& d) { d.Press(key); });
}
Scene& Scene::Press(int id, Key key) {
  return Add("press key " + std::to_string(static_cast<int>(key)) + " in " + std::to_string(id), [id, key](Driver& d) {
    d.Focus(id);
    d.Press(key);
  });
}
Scene& Scene::HotKey(int id, unsigned virtualKey, unsigned modifiers) {
  return Add("hot key " + std::to_string(virtualKey) + "+" + std::to_string(modifiers) + " in " + std::to_string(id),
             [=](Driver& d) { d.HotKey(id, virtualKey, modifiers); });
}
Scene& Scene::Close() {
  return Add("close box", [](Driver& d) { d.Close(); });
}
Scene& Scene::Advance(unsigned milliseconds) {
  return Add("advance " + std::to_string(milliseconds) + " ms", [milliseconds](Driver& d) { d.Advance(milliseconds); });
}
Scene& Scene::Minimise(Size client) {
  return Add("minimise", [client](Driver& d) { d.Minimise(client); });
}
Scene& Scene::Restore() {
  return Add("restore", [](Driver& d) { d.Restore(); });
}
Scene& Scene::Repaint() {
  return Add("repaint", [](Driver& d) { d.Repaint(); });
}
Scene& Scene::Focus(int id) {
  return Add("focus " + std::to_string(id), [id](Driver& d) { d.Focus(id); });
}
Scene& Scene::SystemMenu(unsigned commandId) {
  return Add("system menu " + std::to_string(commandId), [=](Driver& d) { d.SystemMenu(commandId); });
}
Scene& Scene::Answer(int buttonId) {
  return Add("answer " + std::to_string(buttonId), [=](Driver& d) { d.Answer(buttonId); });
}
Scene& Scene::Inspect(Check check) {
  return Add("inspect", [check = std::move(check)](Driver& d) { d.Inspect(check); });
}

// --- Session ------------------------------------------------------------

Session::Session() { Env() = Environment{}; }

Session::~Session() {
  if (!Env().stack.empty()) {
    std::fprintf(stderr, "headless session ended while dialogs were open\n");
    std::abort();
  }
  Env() = Environment{};
}

Scene& Session::When(int template_id) { return Env().scenes.emplace_back(template_id, false, std::string()); }

Scene& Session::WhenMessageBox(std::string caption) {
  return Env().scenes.emplace_back(0, true, std::move(caption));
}

const std::vector<OpenedDialog>& Session::Opened() const { return Env().opened; }
const std::deque<ClosedDialog>& Session::Closed() const { return Env().closed; }
const std::vector<MessageBoxRecord>& Session::MessageBoxes() const { return Env().boxes; }
const std::vector<MessageIcon>& Session::Beeps() const { return Env().beeps; }

std::vector<std::string> Session::Problems() const {
  std::vector<std::string> all = Env().problems;
  for (const Scene& s : Env().scenes) {
    if (s.Used()) continue;
    if (s.IsMessageBox()) {
      all.push_back("no message box " + (s.CaptionFilter().empty() ? std::string("") : Quote(s.CaptionFilter()) + " ") +
                    "was shown for its scene");
    } else {
      all.push_back("template " + std::to_string(s.TemplateId()) + " did not open for its scene");
    }
  }
  return all;
}

const std::vector<std::string>& Session::Log() const { return Env().log; }

std::string Session::LogText() const {
  std::string text;
  for (const std::string& line : Env().log) text += line + "\n";
  return text;
}

std::uint64_t Session::Now() const { return Env().now; }

int Session::BitmapLoads(int resource_id) const {
  auto it = Env().bitmapLoads.find(resource_id);
  return it == Env().bitmapLoads.end() ? 0 : it->second;
}

int Session::IconLoads(int resource_id) const {
  auto it = Env().iconLoads.find(resource_id);
  return it == Env().iconLoads.end() ? 0 : it->second;
}

bool Session::CommonControlsInitialised() const { return Env().commonControls; }
void Session::SetInputLanguage(unsigned language) { Env().inputLanguage = language; }
int Session::AdministratorRestarts() const { return Env().administratorRestarts; }
void Session::SetAdministratorRestartWorks(bool works) { Env().administratorRestartWorks = works; }
void Session::SetCommandLine(std::vector<std::string> args) { Env().commandLine = std::move(args); }

// --- DialogView ---------------------------------------------------------

int DialogView::TemplateId() const { return state_ ? state_->templateId : 0; }
std::string DialogView::Caption() const { return state_ ? state_->caption : std::string(); }
bool DialogView::Has(int id) const { return state_ && state_->Find(id); }

namespace {

// The control ID that a test view reads with READ. A missing control, or one
// of a kind the read does not apply to, is a problem of the test (the read
// then returns what it returns for no control).
template <typename Accepts>
const ControlState* ViewedControl(const WindowState* state, int id, const char* read, Accepts accepts,
                                  const char* what) {
  if (!state) return nullptr;
  const ControlState* c = state->Find(id);
  const std::string where = "template " + std::to_string(state->templateId) + ": the test reads " + read +
                            " of control " + std::to_string(id);
  if (!c) {
    Problem(where + ", which the dialog does not have");
  } else if (!accepts(c->kind)) {
    Problem(where + ", of kind " + ToString(c->kind) + ", not " + what);
    return nullptr;
  }
  return c;
}

bool AnyKind(ControlKind) { return true; }
bool ButtonView(ControlKind k) { return IsButtonKind(k); }
bool TrackbarView(ControlKind k) { return k == ControlKind::Trackbar; }
bool ProgressView(ControlKind k) { return k == ControlKind::Progress; }
bool ItemsView(ControlKind k) { return k == ControlKind::ComboBox || k == ControlKind::ListBox; }
bool ListView(ControlKind k) { return k == ControlKind::ListBox; }
bool HotKeyView(ControlKind k) { return k == ControlKind::HotKey; }
bool BitmapView(ControlKind k) { return IsButtonKind(k) || k == ControlKind::Picture || k == ControlKind::Text; }
bool IconView(ControlKind k) {
  return k == ControlKind::IconPicture || k == ControlKind::Picture || k == ControlKind::Text;
}

}  // namespace

ControlKind DialogView::Kind(int id) const {
  const ControlState* c = ViewedControl(state_, id, "the kind", AnyKind, "");
  return c ? c->kind : ControlKind::Text;
}

#define UI_VIEW_READ(read, accepts, what, expr, fallback)                   \
  const ControlState* c = ViewedControl(state_, id, read, accepts, what); \
  if (!c) return fallback;                                               \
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
int DialogView::CurSel(int id) const { UI_VIEW_READ("the selection", ItemsView, "a combo or list box", c->curSel, -1); }
int DialogView::TopIndex(int id) const { UI_VIEW_READ("the top index", ListView, "a list box", c->topIndex, 0); }
int DialogView::VisibleRows(int id) const {
  UI_VIEW_READ("the visible rows", ListView, "a list box", VisibleRowsOf(*c), 0);
}
std::uint16_t DialogView::HotKey(int id) const {
  UI_VIEW_READ("the hot key", HotKeyView, "a hot-key control", c->hotkey, std::uint16_t{0});
}
std::optional<FontSpec> DialogView::Font(int id) const { UI_VIEW_READ("the font", AnyKind, "", c->font, std::nullopt); }
int DialogView::BitmapId(int id) const {
  UI_VIEW_READ("the picture", BitmapView, "a button or static control", c->bitmapId, 0);
}
int DialogView::IconId(int id) const { UI_VIEW_READ("the icon", IconView, "a static control", c->iconId, 0); }

ColorState DialogView::Colors(int id) const {
  const ControlState* c = ViewedControl(state_, id, "the colours", AnyKind, "");
  if (!c) return {};
  return live_ ? QueryColors(*live_, *c) : c->colors;
}

#undef UI_VIEW_READ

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
  if (live_) return detail::Backend::QueryDragIcon(*live_).ResourceId();
  return state_ ? state_->dragIcon : 0;
}

std::vector<std::pair<std::uintptr_t, unsigned>> DialogView::Timers() const {
  if (!state_) return {};
  if (!live_ || !detail::Backend::Window(*live_)) return state_->timers;
  std::vector<std::pair<std::uintptr_t, unsigned>> out;
  for (const Timer& t : Env().timers) {
    if (t.window == detail::Backend::Window(*live_)->serial) out.emplace_back(t.id, t.interval);
  }
  return out;
}

}  // namespace ui::headless

namespace ui {

using headless::Env;

std::intptr_t CDialog::DoModal() {
  if (window_) return -1;
  headless::Environment& env = Env();
  CDialog* owner = ResolveOwner();
  auto window = std::make_unique<detail::DialogWindow>();
  detail::DialogWindow& w = *window;
  w.dialog = this;
  w.serial = ++env.serial;
  w.state = headless::BuildState(*template_);
  window_ = &w;
  env.stack.push_back(&w);
  const int owner_id = owner ? owner->TemplateId() : 0;
  env.opened.push_back({template_->id, owner_id});
  headless::Log("open " + std::to_string(template_->id) + " " + headless::Quote(template_->caption) +
                (owner ? " owned by " + std::to_string(owner_id) : std::string()));

  headless::Scene* scene = headless::TakeScene(template_->id);
  if (!scene && ++env.unscripted > headless::kMaxUnscripted) {
    std::fprintf(stderr, "headless: template %d keeps opening without a scene; stopping.\n", template_->id);
    for (const std::string& line : env.log) std::fprintf(stderr, "%s\n", line.c_str());
    std::abort();
  }

  const bool default_focus = DispatchInitDialog();
  if (!w.ended && default_focus) headless::SetFocusIndex(w, headless::FirstTabStop(w.state));
  if (!w.ended) {
    headless::RepaintWindow(w);
    headless::PumpPaints();
  }

  if (scene) {
    const auto& actions = scene->Actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
      if (w.ended) {
        headless::Problem("template " + std::to_string(template_->id) + " closed before the script's \"" +
                          actions[i].description + "\"");
        break;
      }
      headless::Log(std::to_string(template_->id) + ": " + actions[i].description);
      headless::Driver driver(&w, false);
      actions[i].run(driver);
      headless::PumpPaints();
    }
  }
  if (!w.ended) {
    headless::Problem("template " + std::to_string(template_->id) +
                      (scene ? " was still open at the end of its script" : " opened without a scene") +
                      "; it was cancelled");
    w.ended = true;
    w.result = kIdCancel;
  }

  // The last state, kept for the test.
  auto last = std::make_shared<headless::WindowState>(w.state);
  for (headless::ControlState& c : last->controls) c.colors = headless::QueryColors(*this, c);
  last->dragIcon = OnQueryDragIcon().ResourceId();
  for (const headless::Timer& t : env.timers) {
    if (t.window == w.serial) last->timers.emplace_back(t.id, t.interval);
  }
  env.closed.push_back({template_->id, w.result, std::move(last)});
  headless::Log("close " + std::to_string(template_->id) + " -> " + std::to_string(w.result));

  // Timers die with their window.
  env.timers.erase(std::remove_if(env.timers.begin(), env.timers.end(),
                                  [&](const headless::Timer& t) { return t.window == w.serial; }),
                   env.timers.end());
  env.stack.erase(std::remove(env.stack.begin(), env.stack.end(), &w), env.stack.end());
  window_ = nullptr;
  return w.result;
}

int MessageBox(CDialog* owner, std::string_view text, std::string_view caption, MessageIcon icon,
               MessageButtons buttons) {
  headless::Environment& env = Env();
  const int owner_id = owner && owner->IsOpen() ? owner->TemplateId() : 0;
  const std::size_t index = env.boxes.size();
  env.boxes.push_back({owner_id, std::string(text), std::string(caption), icon, buttons, kIdOk});
  headless::Log("message box " + headless::Quote(caption) + ": " + headless::Quote(text));
  env.boxAnswer = 0;
  if (headless::Scene* scene = headless::TakeMessageBoxScene(caption)) {
    detail::DialogWindow* w = owner && owner->IsOpen() ? detail::Backend::Window(*owner) : nullptr;
    for (const auto& action : scene->Actions()) {
      headless::Log("message box: " + action.description);
      headless::Driver driver(w, true);
      action.run(driver);
    }
  }
  const bool yesNo = buttons == MessageButtons::YesNo;
  int answer = yesNo ? kIdNo : kIdOk;
  if (env.boxAnswer != 0) {
    const bool offered = yesNo ? (env.boxAnswer == kIdYes || env.boxAnswer == kIdNo) : env.boxAnswer == kIdOk;
    if (offered) {
      answer = env.boxAnswer;
    } else {
      headless::Problem("message box " + headless::Quote(caption) + " has no button " + std::to_string(env.boxAnswer));
    }
  }
  env.boxAnswer = 0;
  env.boxes[index].answer = answer;
  return answer;
}

}  // namespace ui
