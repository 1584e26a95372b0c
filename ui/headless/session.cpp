// The headless backend's modal machinery: dialogs opening and running their
// scene, message boxes, repaints, timers, the transcript and the session that
// holds them (the scripted user is in user.cpp, the views in views.cpp).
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

// Copies a template into the mutable state one opening works on, so clicks and text changes leave
// the template alone. The image number is taken over for the two picture kinds, and a combo box
// starts with the template's items.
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
    // The first default push button wins: with two in a template, the later one leaves defaultId
    // as it is.
    if (ct.kind == ControlKind::DefPushButton && !s.hasDefault) {
      s.hasDefault = true;
      s.defaultId = ct.id;
    }
    s.controls.push_back(std::move(c));
  }
  return s;
}

// Scenes are tried in the order they were scripted. The scene is marked before it is returned, so
// a dialog of the same template opened while it plays takes the next one.
Scene* TakeScene(int templateId) {
  for (Scene& s : Env().scenes) {
    if (!s.Used() && !s.IsMessageBox() && s.TemplateId() == templateId) {
      s.MarkUsed();
      return &s;
    }
  }
  return nullptr;
}

// An empty filter matches every caption, so a catch-all scene scripted before a specific one takes
// the first box, whatever its caption.
Scene* TakeMessageBoxScene(std::string_view caption) {
  for (Scene& s : Env().scenes) {
    if (!s.Used() && s.IsMessageBox() && (s.CaptionFilter().empty() || s.CaptionFilter() == caption)) {
      s.MarkUsed();
      return &s;
    }
  }
  return nullptr;
}

// Starts as black text on white, which is what QueryColors reports for a handler that returns a
// brush without setting either colour.
class RecordingDC : public DrawContext {
 public:
  void SetTextColor(Color c) override { text = c; }
  void SetBkColor(Color c) override { back = c; }
  Color text = Rgb(0, 0, 0);
  Color back = Rgb(255, 255, 255);
};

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

// Returns an index into controls, not a control id, and -1 when nothing can take the focus.
// SetFocusIndex expects the same convention.
int FirstTabStop(const WindowState& s) {
  for (std::size_t i = 0; i < s.controls.size(); ++i) {
    const ControlState& c = s.controls[i];
    if (c.Has(kTabStop) && c.Usable()) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// The returned brush decides: when it is null, the colours the handler set on the context are
// dropped and the platform's are used.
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

Environment& Env() {
  static Environment env;
  return env;
}

// The text is copied into the log before it is moved into the problem list, so the order of the
// two lines matters.
void Problem(std::string text) {
  Log("PROBLEM: " + text);
  Env().problems.push_back(std::move(text));
}

void Log(std::string text) { Env().log.push_back(std::move(text)); }

// Serials count up with each opening, so the serial a timer holds cannot match a dialog opened
// after its own has closed. Null means the window is no longer on the stack.
detail::DialogWindow* FindWindowBySerial(std::uint64_t serial) {
  for (detail::DialogWindow* w : Env().stack) {
    if (w->serial == serial) return w;
  }
  return nullptr;
}

// Takes a control index, or -1 for no focus. The trackbars losing and gaining the focus are just
// marked here; PumpPaints draws them later. Setting the focus where it already is returns early
// and so adds no custom draw.
void SetFocusIndex(detail::DialogWindow& w, int index) {
  WindowState& s = w.state;
  if (s.focus == index) return;
  auto repaintIfTrackbar = [&](int i) {
    if (i >= 0 && s.controls[static_cast<std::size_t>(i)].kind == ControlKind::Trackbar) {
      s.controls[static_cast<std::size_t>(i)].invalid = true;
    }
  };
  repaintIfTrackbar(s.focus);
  repaintIfTrackbar(index);
  s.focus = index;
}

void SendCommand(detail::DialogWindow& w, int id, CommandCode code) {
  // Edit changes still reach the dialog, but are left out of the transcript.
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
    // A dialog that declines to paint loses its earlier recording, so LastPaint does not show
    // stale operations.
    w.state.lastPaint.clear();
  }
}

// The window itself is painted at once, while its trackbars and canvases are just marked and wait
// for the next PumpPaints.
void RepaintWindow(detail::DialogWindow& w) {
  for (ControlState& c : w.state.controls) {
    if (c.kind == ControlKind::Trackbar || c.kind == ControlKind::Canvas) c.invalid = true;
  }
  PaintWindow(w);
}

void PumpPaints() {
  // A custom-draw handler may change other trackbars; their repaints follow
  // in the same pass, as further paint messages would.
  for (int round = 0; round < 50; ++round) {
    bool any = false;
    // Works on a copy because a handler may open a dialog, which pushes to and erases from the
    // real stack during the loop.
    const std::vector<detail::DialogWindow*> stack = Env().stack;
    for (detail::DialogWindow* w : stack) {
      if (!FindWindowBySerial(w->serial)) continue;
      for (std::size_t i = 0; i < w->state.controls.size(); ++i) {
        ControlState& c = w->state.controls[i];
        if (!c.invalid) continue;
        // Cleared before the handler runs, so an invalidation made while drawing survives and is
        // served in the next round.
        c.invalid = false;
        // A hidden control uses up its mark without being drawn; it needs a new invalidation once
        // it is shown.
        if (!c.visible) continue;
        any = true;
        const int id = c.id;
        if (c.kind == ControlKind::Canvas) {
          PaintCanvas(*w, id);
          if (!FindWindowBySerial(w->serial)) break;
          continue;
        }
        ++c.customDraws;
        detail::Backend::TrackbarCustomDraw(*w->dialog, id);
        if (!FindWindowBySerial(w->serial)) break;
      }
    }
    if (!any) return;
  }
  Problem("repaints did not settle: a drawing handler keeps invalidating trackbars or canvases");
}

// Fires due timers one by one in time order. With a 100 ms timer due at 100, advancing from 0 by
// 250 fires it at 100 and 200, leaves it due at 300 and ends with the clock at 250.
void AdvanceClock(unsigned milliseconds) {
  Environment& env = Env();
  const std::uint64_t target = env.now + milliseconds;
  for (;;) {
    const Timer* next = nullptr;
    for (const Timer& t : env.timers) {
      if (t.due <= target && (!next || t.due < next->due || (t.due == next->due && t.order < next->order))) next = &t;
    }
    if (!next) break;
    // Window and id are copied out because the handler may add or remove timers, after which next
    // could dangle.
    const std::uint64_t serial = next->window;
    const std::uintptr_t id = next->id;
    // The clock must not run backwards: a handler that opens a dialog whose scene advances time
    // may already have moved it past this due time.
    env.now = std::max(env.now, next->due);
    // Rescheduled before the handler runs, so a handler that stops or resets its timer has the
    // last word. Adding to the due time, not to the current time, keeps the ticks evenly spaced.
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

// --- Session ------------------------------------------------------------

Session::Session() { Env() = Environment{}; }

// Open dialogs still have their windows on the stack and a DoModal call using the environment, so
// it cannot be reset under them. A destructor has no result to report through, hence the abort.
Session::~Session() {
  if (!Env().stack.empty()) {
    std::fprintf(stderr, "headless session ended while dialogs were open\n");
    std::abort();
  }
  Env() = Environment{};
}

Scene& Session::When(int templateId) { return Env().scenes.emplace_back(templateId, false, std::string()); }

// The 0 is a filler for the template id; TakeScene skips message box scenes whatever their id.
Scene& Session::WhenMessageBox(std::string caption) { return Env().scenes.emplace_back(0, true, std::move(caption)); }

const std::vector<OpenedDialog>& Session::Opened() const { return Env().opened; }
const std::deque<ClosedDialog>& Session::Closed() const { return Env().closed; }
const std::vector<MessageBoxRecord>& Session::MessageBoxes() const { return Env().boxes; }
const std::vector<MessageIcon>& Session::Beeps() const { return Env().beeps; }

// Unused scenes are worked out at each call and not stored, so asking in the middle of a run also
// lists scenes whose turn has yet to come.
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

int Session::BitmapLoads(int resourceId) const {
  auto it = Env().bitmapLoads.find(resourceId);
  return it == Env().bitmapLoads.end() ? 0 : it->second;
}

int Session::IconLoads(int resourceId) const {
  auto it = Env().iconLoads.find(resourceId);
  return it == Env().iconLoads.end() ? 0 : it->second;
}

bool Session::CommonControlsInitialised() const { return Env().commonControls; }
void Session::SetInputLanguage(unsigned language) { Env().inputLanguage = language; }
int Session::AdministratorRestarts() const { return Env().administratorRestarts; }
void Session::SetAdministratorRestartWorks(bool works) { Env().administratorRestartWorks = works; }
void Session::SetCommandLine(std::vector<std::string> args) { Env().commandLine = std::move(args); }

}  // namespace ui::headless

namespace ui {

using headless::Env;

// Runs the whole life of a dialog before returning: open, initialise, paint, play the scene,
// snapshot, tear down. A dialog opened by a handler repeats all this inside the outer call, which
// is how nesting works.
std::intptr_t CDialog::DoModal() {
  // A dialog object has one window at a time; a second call while it is open gives -1 and leaves
  // no trace in the transcript.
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
  const int ownerId = owner ? owner->TemplateId() : 0;
  env.opened.push_back({template_->id, ownerId});
  headless::Log("open " + std::to_string(template_->id) + " " + headless::Quote(template_->caption) +
                (owner ? " owned by " + std::to_string(ownerId) : std::string()));

  // Taken before initialisation, so dialogs opened by the init handler draw from the scenes that
  // remain.
  headless::Scene* scene = headless::TakeScene(template_->id);
  // The count covers all templates since the session began and rises just for openings without a
  // scene; the 201st stops the run.
  if (!scene && ++env.unscripted > headless::kMaxUnscripted) {
    std::fprintf(stderr, "headless: template %d keeps opening without a scene; stopping.\n", template_->id);
    for (const std::string& line : env.log) std::fprintf(stderr, "%s\n", line.c_str());
    std::abort();
  }

  // Initialisation may already end the dialog. It then gets no focus and no painting, and a scene
  // with actions is reported at its first one.
  const bool defaultFocus = DispatchInitDialog();
  if (!w.ended && defaultFocus) headless::SetFocusIndex(w, headless::FirstTabStop(w.state));
  if (!w.ended) {
    headless::RepaintWindow(w);
    headless::PumpPaints();
  }

  if (scene) {
    const auto& actions = scene->Actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
      // Checked before each action, so a dialog closed by its last action is fine, while one
      // closed earlier is reported once, with the first action left over.
      if (w.ended) {
        headless::Problem("template " + std::to_string(template_->id) + " closed before the script's \"" +
                          actions[i].description + "\"");
        break;
      }
      headless::Log(std::to_string(template_->id) + ": " + actions[i].description);
      headless::Play(actions[i], &w, /*messageBox=*/false);
      headless::PumpPaints();
    }
  }
  // The result is set directly, without sending a Cancel command, so the dialog's own cancel
  // handling does not run here.
  if (!w.ended) {
    headless::Problem("template " + std::to_string(template_->id) +
                      (scene ? " was still open at the end of its script" : " opened without a scene") +
                      "; it was cancelled");
    w.ended = true;
    w.result = kIdCancel;
  }

  // The last state, kept for the test.
  auto last = std::make_shared<headless::WindowState>(w.state);
  // Colours and the drag icon come from the dialog's own handlers, so they are asked for while
  // window_ is still set and the window is on the stack.
  for (headless::ControlState& c : last->controls) c.colors = headless::QueryColors(*this, c);
  last->dragIcon = OnQueryDragIcon().ResourceId();
  // Must come before the timers are erased below, or the closed view would show none running.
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
  // Lets the same object be opened again with another DoModal call.
  window_ = nullptr;
  return w.result;
}

int MessageBox(CDialog* owner, std::string_view text, std::string_view caption, MessageIcon icon,
               MessageButtons buttons) {
  headless::Environment& env = Env();
  const int ownerId = owner && owner->IsOpen() ? owner->TemplateId() : 0;
  // Recorded on opening, so boxes shown while this one's scene plays come after it. The answer is
  // provisional until the end.
  env.boxes.push_back({ownerId, std::string(text), std::string(caption), icon, buttons, kIdOk});
  // An index is kept because further boxes may make the vector reallocate, which would invalidate
  // a reference.
  const std::size_t record = env.boxes.size() - 1;
  headless::Log("message box " + headless::Quote(caption) + ": " + headless::Quote(text));
  // The default button (OK, Yes, or No) ends the box unless its scene answers.
  env.boxButtons = buttons;
  env.boxAnswer = buttons == MessageButtons::YesNo ? kIdYes : buttons == MessageButtons::YesNoDefaultNo ? kIdNo : kIdOk;
  if (headless::Scene* scene = headless::TakeMessageBoxScene(caption)) {
    // Without an open owner the window is null, so the scene's actions are played with no dialog
    // to act on.
    detail::DialogWindow* w = owner && owner->IsOpen() ? detail::Backend::Window(*owner) : nullptr;
    for (const auto& action : scene->Actions()) {
      headless::Log("message box: " + action.description);
      headless::Play(action, w, /*messageBox=*/true);
    }
  }
  env.boxes[record].answer = env.boxAnswer;
  return env.boxAnswer;
}

}  // namespace ui
