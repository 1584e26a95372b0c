// The headless twin of the dialog layer, seen from a test: a scripted user
// that answers each dialog as it opens, and a transcript of what happened.
//
//   ui::headless::Session session;
//   session.When(129).Click(1010).Cancel();   // when template 129 opens...
//   session.When(101).Click(1001).Click(2);
//   app.InitInstance();
//   EXPECT_TRUE(session.Problems().empty());
//
// Each opening dialog takes the first unused scene of its template id and
// plays its actions in order, as a user would: disabled, hidden and read-only
// controls ignore the user; automatic radio buttons clear the other radios of
// their group; Enter presses the focused push button or else the default
// button; Escape and the close box are Cancel. A handler that opens another
// dialog runs it (and its scene) inside the outer one, as a nested modal loop
// does. Message boxes are recorded and dismissed with OK (a WhenMessageBox
// scene can act while one is open, e.g. let time pass). Timers fire only when
// a scene advances the clock. A dialog whose scene runs out while it is still
// open, or that opens without a scene, is ended with Cancel and reported in
// Problems().
//
// Repaints: a trackbar repaints (and so sends its custom-draw notification)
// when the window is first shown, when its position changes, when its range
// is set with redraw, when it is enabled, disabled, invalidated or gains or
// loses the focus, and when the user moves it. A canvas is painted (its
// drawing handler called and recorded) when the window is first shown and
// when it is invalidated. Pending repaints are delivered
// after initialisation and after each user action, as the message loop would
// once its queue is empty.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/print.h"

namespace ui::headless {

struct WindowState;
class Driver;

enum class Key { Enter, Escape, Space, Tab, Left, Right, Up, Down, PageUp, PageDown, Home, End };

struct TrackbarState {
  int min = 0;
  int max = 100;
  int pos = 0;
  int line = 1;
  int page = 20;
  friend bool operator==(const TrackbarState&, const TrackbarState&) = default;
};

struct ProgressState {
  int min = 0;
  int max = 100;
  int pos = 0;
  OptionalColor bar;
  OptionalColor back;
};

// What a control paints with: the answer to its colour query when a bound
// control answers it (custom), else the platform's colours.
struct ColorState {
  bool custom = false;
  Color text{};
  Color back{};
  Color brush{};
};

// One drawing operation on a canvas, as its paint handler made it.
struct DrawOp {
  enum class Kind : std::uint8_t { FillRect, FrameRect, Line, Marker, Text, Clip, Unclip };
  Kind kind = Kind::Line;
  Rect rect{};        // FillRect, FrameRect, Clip
  Point a{};          // Line: from; Marker: centre; Text: anchor
  Point b{};          // Line: to
  int radius = 0;     // Marker
  Color color{};      // FillRect; Marker: fill; Text: its colour
  Color border{};     // Marker
  Pen pen{};          // FrameRect, Line
  std::string text;   // Text
  TextStyle style{};  // Text
};

// A canvas's last painting: the surface's size and scale, and what was drawn.
struct CanvasDrawing {
  Size size{};
  double scale = 1.0;
  int paints = 0;  // paintings so far
  std::vector<DrawOp> ops;
};

struct PaintOp {
  std::string what;  // "erase-icon-background" or "icon"
  int x = 0;
  int y = 0;
  int icon = 0;  // resource id of the icon drawn
};

// A read-only view of an open dialog (inside a scene) or of the last state of
// a closed one (Session::Closed). Reads of a control that does not exist
// return empty values.
class DialogView {
 public:
  DialogView() = default;
  DialogView(const WindowState* state, CDialog* live) : state_(state), live_(live) {}

  bool IsOpen() const { return live_ != nullptr; }
  // The dialog object while it is open, else nullptr.
  CDialog* Dialog() const { return live_; }
  int TemplateId() const;
  std::string Caption() const;

  bool Has(int id) const;
  ControlKind Kind(int id) const;
  std::string Text(int id) const;
  int CheckState(int id) const;
  bool Checked(int id) const { return CheckState(id) == 1; }
  bool Enabled(int id) const;
  bool Visible(int id) const;
  int Focus() const;          // id of the focused control, 0 when none
  int DefaultButton() const;  // id that Enter presses when no push button has the focus
  TrackbarState Trackbar(int id) const;
  int CustomDraws(int id) const;  // custom-draw notifications delivered so far
  ProgressState Progress(int id) const;
  std::vector<std::string> Items(int id) const;
  int CurSel(int id) const;
  int TopIndex(int id) const;
  int VisibleRows(int id) const;
  std::uint16_t HotKey(int id) const;
  std::optional<FontSpec> Font(int id) const;
  int BitmapId(int id) const;  // resource id of the picture shown, 0 when none
  int IconId(int id) const;
  ColorState Colors(int id) const;
  int BigIcon() const;  // resource id of the window's icons, 0 when none
  int SmallIcon() const;
  bool Iconic() const;
  std::vector<PaintOp> LastPaint() const;
  // The last painting of canvas ID (at the headless screen's 96 dots per inch).
  CanvasDrawing Drawing(int id) const;
  int DragIcon() const;  // resource id answered to the drag-icon query
  // Items added to the system menu: command id and text.
  std::vector<std::pair<unsigned, std::string>> SystemMenu() const;
  // Running timers: id and interval in milliseconds.
  std::vector<std::pair<std::uintptr_t, unsigned>> Timers() const;

 private:
  const WindowState* state_ = nullptr;
  CDialog* live_ = nullptr;
};

// The user's actions for one dialog (or one message box).
class Scene {
 public:
  using Check = std::function<void(DialogView&)>;

  Scene& Click(int id);
  Scene& Type(int id, std::string text);                           // replaces the text, as typing over a selection
  Scene& Select(int id, int index);                                // combo box or list box item
  Scene& Scroll(int id, int pos);                                  // drags a trackbar's thumb to POS
  Scene& Press(Key key);                                           // a key, to the focused control / the dialog
  Scene& Press(int id, Key key);                                   // focuses ID, then the key
  Scene& HotKey(int id, unsigned virtualKey, unsigned modifiers);  // keys pressed in a hot-key control
  Scene& Enter() { return Press(Key::Enter); }
  Scene& Escape() { return Press(Key::Escape); }
  Scene& Close();  // the close box
  Scene& Ok() { return Click(kIdOk); }
  Scene& Cancel() { return Click(kIdCancel); }
  Scene& Advance(unsigned milliseconds);  // lets time pass: timers fire
  Scene& Minimise(Size client = {32, 32});
  Scene& Restore();
  Scene& Repaint();
  Scene& Focus(int id);                   // moves the focus, as a click on the control would
  Scene& Inspect(Check check);            // looks at the dialog
  Scene& SystemMenu(unsigned commandId);  // chooses an item added to the system menu
  // In a message box's scene: the button pressed (kIdYes, kIdNo, kIdOk).
  // Without it a box ends with its default button (OK, Yes, or No for
  // MessageButtons::YesNoDefaultNo).
  Scene& Answer(int buttonId);

  struct Action {
    std::string description;
    std::function<void(Driver&)> run;
  };

  int TemplateId() const { return templateId_; }
  bool IsMessageBox() const { return messageBox_; }
  const std::string& CaptionFilter() const { return caption_; }
  const std::vector<Action>& Actions() const { return actions_; }
  bool Used() const { return used_; }
  void MarkUsed() { used_ = true; }

  Scene(int templateId, bool messageBox, std::string caption)
      : templateId_(templateId), messageBox_(messageBox), caption_(std::move(caption)) {}

 private:
  Scene& Add(std::string description, std::function<void(Driver&)> run);

  int templateId_;
  bool messageBox_;
  std::string caption_;
  std::vector<Action> actions_;
  bool used_ = false;
};

struct OpenedDialog {
  int templateId = 0;
  int ownerTemplateId = 0;  // 0: no owner
};

struct ClosedDialog {
  int templateId = 0;
  std::intptr_t result = 0;
  std::shared_ptr<const WindowState> state;
  DialogView View() const { return DialogView(state.get(), nullptr); }
};

struct MessageBoxRecord {
  int ownerTemplateId = 0;  // 0: no owner
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  int answer = kIdOk;  // the button that ended it
};

// One scripted run. Only one session exists at a time; creating it resets the
// headless world (clock, transcript, loads, command line).
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Scene& When(int templateId);
  // Acts while a message box is open; CAPTION empty matches any box. Boxes
  // without a scene are dismissed at once.
  Scene& WhenMessageBox(std::string caption = {});

  const std::vector<OpenedDialog>& Opened() const;
  const std::deque<ClosedDialog>& Closed() const;
  const std::vector<MessageBoxRecord>& MessageBoxes() const;
  const std::vector<MessageIcon>& Beeps() const;
  // Everything that went against the script, and scenes never used.
  std::vector<std::string> Problems() const;
  // A line per event (openings, actions, commands, boxes), for diagnosis.
  const std::vector<std::string>& Log() const;
  std::string LogText() const;

  std::uint64_t Now() const;  // milliseconds of the virtual clock
  int BitmapLoads(int resourceId) const;
  int IconLoads(int resourceId) const;
  bool CommonControlsInitialised() const;

  // The text on the clipboard ("" when the last copy was a picture).
  const std::string& Clipboard() const;
  // The picture on the clipboard (none when the last copy was a text).
  const std::optional<Image>& ClipboardImage() const;
  // The user's answer to the next "Save As" box (nothing: Cancel), with the
  // first type of its list chosen, or the type CHOICE names. A box without an
  // answer is cancelled and reported in Problems().
  void AnswerSaveAs(std::optional<std::string> path);
  void AnswerSaveAs(SaveFileChoice choice);
  const std::vector<SaveFileRequest>& SaveAsRequests() const;
  // The types each box offered after its request's own, beside SaveAsRequests.
  const std::vector<std::vector<SaveFileType>>& SaveAsOtherTypes() const;
  // The user's Documents folder, where the "Save As" boxes of the loadsheet
  // and the balance chart open (default C:\Users\pilot\Documents).
  void SetDocumentsFolder(std::string folder);
  // How the next print request ends: Printed (the user pressed Print),
  // Cancelled, NoPrinter (no box shown) or Failed. A request without an
  // answer is cancelled and reported in Problems().
  void AnswerPrint(PrintOutcome outcome);
  // Every print request made, with the text and the font it asked for.
  const std::vector<PrintRequest>& PrintRequests() const;

  void SetInputLanguage(unsigned language);
  void SetCommandLine(std::vector<std::string> args);
  // Restarts as administrator asked for so far; whether the next one starts a
  // process (default: no, as when the user declines).
  int AdministratorRestarts() const;
  void SetAdministratorRestartWorks(bool works);
};

}  // namespace ui::headless
