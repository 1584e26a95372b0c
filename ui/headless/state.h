// Inside of the headless backend: the in-memory model of open dialogs and
// their controls, and the process-wide headless world (clock, scenes,
// transcript). Not for use outside ui/headless.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/headless/headless.h"
#include "ui/print.h"

namespace ui::headless {

struct ControlState {
  int id = kIdStatic;
  ControlKind kind = ControlKind::Text;
  std::uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;

  std::string text;
  std::size_t textLimit = 0;  // the most characters the user may type; 0: no limit set
  bool enabled = true;
  bool visible = true;
  int check = 0;

  TrackbarState trackbar;
  int customDraws = 0;
  bool invalid = false;

  ProgressState progress;

  std::vector<std::string> items;
  int curSel = -1;
  int topIndex = 0;

  std::uint16_t hotkey = 0;
  std::optional<FontSpec> font;
  int bitmapId = 0;
  int iconId = 0;

  ColorState colors;      // filled in when the dialog closes
  CanvasDrawing drawing;  // a canvas's last painting

  bool Has(std::uint32_t s) const { return (style & s) == s; }
  // What the user can act on: visible and enabled.
  bool Usable() const { return visible && enabled; }
};

struct WindowState {
  int templateId = 0;
  std::string caption;
  int cx = 0;
  int cy = 0;
  std::vector<ControlState> controls;
  int focus = -1;  // index into controls
  int defaultId = kIdOk;
  bool hasDefault = false;
  bool iconic = false;
  Size iconicClient{32, 32};
  int bigIcon = 0;
  int smallIcon = 0;
  std::vector<PaintOp> lastPaint;
  int dragIcon = 0;  // filled in when the dialog closes
  // Items added to the system menu: command id and text.
  std::vector<std::pair<unsigned, std::string>> systemMenu;
  std::vector<std::pair<std::uintptr_t, unsigned>> timers;  // filled in when the dialog closes

  int IndexOf(int id) const {
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].id == id) return static_cast<int>(i);
    }
    return -1;
  }
  ControlState* Find(int id) {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &controls[static_cast<std::size_t>(i)];
  }
  const ControlState* Find(int id) const {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &controls[static_cast<std::size_t>(i)];
  }
};

// Draws on a record of operations (a canvas's painting in the headless twin).
class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(Size size, double scale) : size_(size), scale_(scale) {}
  Size GetSize() const override { return size_; }
  double Scale() const override { return scale_; }
  void FillRect(Rect r, Color c) override;
  void FrameRect(Rect r, Pen pen) override;
  void Line(Point a, Point b, Pen pen) override;
  void Marker(Point centre, int radius, Color fill, Color border) override;
  void Text(Point anchor, std::string_view text, TextStyle style) override;
  void Clip(Rect r) override;
  void Unclip() override;
  std::vector<DrawOp> ops;

 private:
  Size size_;
  double scale_;
};

// Pixels of the headless screen: the metrics of the dialog font at 96 dots
// per inch (4 x 8 dialog units make 6 x 13 pixels), list items 13 pixels high.
inline int PixelsX(int dialogUnits) { return dialogUnits * 6 / 4; }
inline int PixelsY(int dialogUnits) { return dialogUnits * 13 / 8; }
int VisibleRowsOf(const ControlState& c);

// Colours a control paints with when nothing answers its colour query.
ColorState PlatformColors(const ControlState& c);

struct Timer {
  std::uint64_t window = 0;  // serial of the window
  std::uintptr_t id = 0;
  unsigned interval = 0;
  std::uint64_t due = 0;
  std::uint64_t order = 0;
};

struct Environment {
  std::deque<Scene> scenes;
  std::vector<detail::DialogWindow*> stack;  // open dialogs, outermost first
  std::uint64_t now = 0;
  std::uint64_t serial = 0;
  std::vector<Timer> timers;

  std::vector<OpenedDialog> opened;
  std::deque<ClosedDialog> closed;
  std::vector<MessageBoxRecord> boxes;
  std::vector<MessageIcon> beeps;
  std::vector<std::string> problems;
  std::vector<std::string> log;

  std::map<int, int> bitmapLoads;
  std::map<int, int> iconLoads;
  unsigned inputLanguage = 0x0409;
  std::vector<std::string> commandLine;
  bool commonControls = false;
  int unscripted = 0;

  // The clipboard, the "Save As" answers still to give and the boxes asked,
  // and the button that ends the message box being shown.
  std::string clipboard;
  std::optional<Image> clipboardImage;
  std::deque<std::optional<SaveFileChoice>> saveAnswers;
  std::vector<SaveFileRequest> saveRequests;
  std::vector<std::vector<SaveFileType>> saveOtherTypes;  // beside each request
  std::string documentsFolder = "C:\\Users\\pilot\\Documents";
  // The outcomes of the print requests still to come, and the requests made.
  std::deque<PrintOutcome> printAnswers;
  std::vector<PrintRequest> printRequests;
  MessageButtons boxButtons = MessageButtons::Ok;
  int boxAnswer = kIdOk;
  int administratorRestarts = 0;
  bool administratorRestartWorks = false;  // whether a restart as administrator starts a process
};

Environment& Env();
void Problem(std::string text);
void Log(std::string text);

// A text in double quotes, and a dialog's name in the transcript.
// Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict overlap
// in `"\"" + std::string(text)` (its insert at the front of a new string).
inline std::string Quote(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}
inline std::string Name(const detail::DialogWindow& w);

// Plays one action of a scene on W (a message box's owner, or null, when
// messageBox): the scripted user.
void Play(const Scene::Action& action, detail::DialogWindow* w, bool messageBox);
// The colours of control C as its dialog's colour query answers them.
ColorState QueryColors(CDialog& dialog, const ControlState& c);
// Lets the clock run on by MILLISECONDS, firing the timers that fall due.
void AdvanceClock(unsigned milliseconds);

// Delivers pending repaints of every open dialog (custom draw of trackbars,
// the painting of canvases).
void PumpPaints();
// Marks every trackbar and canvas of W for repaint and paints the window.
void RepaintWindow(detail::DialogWindow& w);
// Calls the dialog's paint handler and records what it drew.
void PaintWindow(detail::DialogWindow& w);
// Calls the drawing handler of canvas ID of W and records what it drew.
void PaintCanvas(detail::DialogWindow& w, int id);
void SetFocusIndex(detail::DialogWindow& w, int index);
void SendCommand(detail::DialogWindow& w, int id, CommandCode code);
detail::DialogWindow* FindWindowBySerial(std::uint64_t serial);

}  // namespace ui::headless

namespace ui::detail {

struct DialogWindow {
  CDialog* dialog = nullptr;
  headless::WindowState state;
  bool ended = false;
  std::intptr_t result = 0;
  std::uint64_t serial = 0;
};

struct BitmapData {
  int id = 0;
};

struct IconData {
  int id = 0;
};

struct BrushData {
  Color color{};
};

}  // namespace ui::detail

namespace ui::headless {

inline std::string Name(const detail::DialogWindow& w) { return std::to_string(w.state.templateId); }

}  // namespace ui::headless
