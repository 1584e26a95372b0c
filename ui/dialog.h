// Dialogs and their controls, in the manner of the class library: a dialog
// class derives from CDialog, overrides OnInitDialog / OnOK / OnCancel and the
// handlers it needs, and reaches its controls by id (or through the control
// classes below, bound by id).
//
// The same code runs on real windows (Windows build) and on the headless twin
// (Linux build, driven by tests through ui/headless/headless.h). Operations
// act on the open window: before DoModal has created it and after it has
// closed they do nothing and read as empty / 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas.h"
#include "ui/template.h"
#include "ui/types.h"

// The platform's headers define some of the layer's names as macros
// (MessageBox -> MessageBoxW, ...). Include <windows.h> before this header,
// never after it, in the few files that need both.
#include "common/windows_macros.h"

namespace ui {

class CDialog;

namespace detail {
struct DialogWindow;  // the backend's open window
class Backend;        // how the backends reach a dialog's handlers (ui/detail.h)
}  // namespace detail

// Drawing surface of a paint handler (used while the window is minimised).
class PaintContext {
 public:
  virtual ~PaintContext() = default;
  virtual Size ClientSize() const = 0;
  // Fills the background of the minimised window (WM_ICONERASEBKGND).
  virtual void EraseIconBackground() = 0;
  virtual void DrawIcon(int x, int y, const Icon& icon) = 0;
};

// What a control's colour query lets the answering control set.
class DrawContext {
 public:
  virtual ~DrawContext() = default;
  virtual void SetTextColor(Color c) = 0;
  virtual void SetBkColor(Color c) = 0;
};

// A control of an open dialog, bound by id (DDX_Control).
class CControl {
 public:
  CControl() = default;
  virtual ~CControl();
  CControl(const CControl&) = delete;
  CControl& operator=(const CControl&) = delete;

  // Binds this object to control ID of DIALOG. A control that answers its own
  // colour query (CColorEdit) is registered for the reflected query.
  void Attach(CDialog& dialog, int id);
  void Detach();
  int GetDlgCtrlID() const { return id_; }
  CDialog* GetDialog() const { return dialog_; }

  void SetWindowText(std::string_view text);
  std::string GetWindowText() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void SetFocus();
  void SetFont(const FontSpec& font);
  void Invalidate();

  // The reflected colour query: a control that paints itself in its own
  // colours sets them on DC and returns its background brush; nullptr keeps
  // the platform's colours.
  virtual const SolidBrush* OnCtlColor(DrawContext& dc);
  virtual bool ReflectsCtlColor() const { return false; }

 protected:
  CDialog* dialog_ = nullptr;
  int id_ = 0;

 private:
  bool reflecting_ = false;
};

class CButton : public CControl {
 public:
  void SetCheck(int state);
  int GetCheck() const;
  void SetBitmap(const Bitmap& bitmap);
};

class CEdit : public CControl {};

class CStatic : public CControl {
 public:
  void SetBitmap(const Bitmap& bitmap);
  void SetIcon(const Icon& icon);
};

class CComboBox : public CControl {
 public:
  int AddString(std::string_view text);
  int SetCurSel(int index);
  int GetCurSel() const;
  int GetCount() const;
  std::string GetLBText(int index) const;
};

class CListBox : public CControl {
 public:
  int AddString(std::string_view text);
  int GetCount() const;
  void SetTopIndex(int index);
  int GetTopIndex() const;
  std::string GetText(int index) const;
};

// Trackbar.
class CSliderCtrl : public CControl {
 public:
  void SetRange(int min, int max, bool redraw = false);
  void SetPos(int pos);  // repaints
  int GetPos() const;
  int GetRangeMin() const;
  int GetRangeMax() const;
};

class CProgressCtrl : public CControl {
 public:
  void SetRange(int lower, int upper);
  int SetPos(int pos);  // returns the previous position
  int GetPos() const;
  void SetBarColor(Color c);
  void SetBkColor(Color c);
};

class CHotKeyCtrl : public CControl {
 public:
  // Virtual-key code and modifier flags (kHotkeyShift, ...).
  void GetHotKey(unsigned& virtualKey, unsigned& modifiers) const;
  void SetHotKey(unsigned virtualKey, unsigned modifiers);
};

// An edit or static control painted with its own text colour on a solid
// background colour. It answers the reflected colour query with its colours
// and a brush of its background colour.
class CColorEdit : public CEdit {
 public:
  // Replaces the brush and repaints the whole control.
  void SetBackgroundColor(Color c);
  // Stores the text colour and repaints.
  void SetForegroundColor(Color c);
  Color GetBackgroundColor() const { return brush_.GetColor(); }
  Color GetForegroundColor() const { return text_; }

  const SolidBrush* OnCtlColor(DrawContext& dc) override;
  bool ReflectsCtlColor() const override { return true; }

 private:
  Color text_ = Rgb(0, 0, 0);
  SolidBrush brush_{Rgb(255, 255, 255)};
};

class CDialog {
 public:
  // OWNER: the window that owns the dialog while it runs; without one the
  // application's main window owns it (when that is open).
  explicit CDialog(const DialogTemplate& dialogTemplate, CDialog* owner = nullptr);
  virtual ~CDialog();
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // Creates the window, runs it modally and returns the end code: 1 for OK
  // (also Enter), 2 for Cancel (also Escape and the close box), or what
  // EndDialog was given; -1 when the window could not be created.
  std::intptr_t DoModal();
  void EndDialog(std::intptr_t result);

  const DialogTemplate& GetTemplate() const { return *template_; }
  int TemplateId() const { return template_->id; }
  bool IsOpen() const { return window_ != nullptr; }
  // The owner in effect (the explicit one, else the open main window).
  CDialog* ResolveOwner() const;

  // Message map: a handler for one control's command, which takes precedence
  // over OnClicked / OnSelChange; and one for a trackbar's custom draw.
  void MapClicked(int id, std::function<void()> handler);
  void MapSelChange(int id, std::function<void()> handler);
  void MapCustomDraw(int id, std::function<void()> handler);
  // The painting of canvas ID: HANDLER draws it whole, on a white surface of
  // the control's size, whenever it is shown or invalidated
  // (InvalidateDlgItem). A canvas without a handler stays white.
  void MapDraw(int id, DrawHandler handler);

 protected:
  // --- Handlers --------------------------------------------------------
  // Called by the backend as the user and the system act on the window;
  // only the user (or, in tests, the scripted user) drives them.
  // Binds controls (Attach) before initialisation; called by OnInitDialog.
  virtual void DoDataExchange() {}
  // Initialisation. The base binds the controls. Returning true lets the
  // dialog manager give the focus to the first tab stop; return false after
  // placing the focus yourself.
  virtual bool OnInitDialog();
  virtual void OnOK();      // base: EndDialog(1)
  virtual void OnCancel();  // base: EndDialog(2)
  // Every command; the base calls OnOK for id 1, OnCancel for id 2, the
  // mapped handler when there is one, else OnClicked / OnSelChange /
  // OnEditChange.
  virtual void OnCommand(int id, CommandCode code);
  virtual void OnClicked(int id);
  virtual void OnSelChange(int id);
  virtual void OnEditChange(int id);
  // Horizontal scroll from trackbar ID.
  virtual void OnHScroll(int id, ScrollCode code, int pos);
  // Custom-draw notification of trackbar ID (each repaint); answered 0, that
  // is default drawing.
  virtual void OnTrackbarCustomDraw(int id);
  virtual void OnTimer(std::uintptr_t timerId);
  // Painting; return false to paint as a normal dialog.
  virtual bool OnPaint(PaintContext& dc);
  // The icon shown while the minimised window is dragged.
  virtual Icon OnQueryDragIcon();
  // An item of the system menu added with AppendSystemMenuItem was chosen;
  // return true when handled (the base handles nothing).
  virtual bool OnSysCommand(unsigned commandId);

 public:
  // --- Operations on the open window ----------------------------------
  void SetWindowText(std::string_view caption);
  std::string GetWindowText() const;

  void SetDlgItemText(int id, std::string_view text);
  // At most CAPACITY - 1 characters when CAPACITY is not 0.
  std::string GetDlgItemText(int id, std::size_t capacity = 0) const;
  // The decimal text of VALUE (unsigned unless IS_SIGNED).
  void SetDlgItemInt(int id, unsigned value, bool isSigned = false);
  // The leading decimal integer of the text; 0 and *TRANSLATED false when
  // there is none or it does not fit.
  int GetDlgItemInt(int id, bool* translated = nullptr, bool isSigned = true) const;

  void CheckDlgButton(int id, int state);  // 0 clear, 1 checked, 2 indeterminate
  int IsDlgButtonChecked(int id) const;
  // Checks CHECK_ID and clears every other button with an id in FIRST..LAST.
  void CheckRadioButton(int firstId, int lastId, int checkId);

  void EnableDlgItem(int id, bool enable);
  bool IsDlgItemEnabled(int id) const;
  void GotoDlgCtrl(int id);
  int GetFocusId() const;  // 0 when no control has the focus
  void SetDlgItemFont(int id, const FontSpec& font);
  void InvalidateDlgItem(int id);
  // Edit ID then takes at most MAX_CHARS characters from the user
  // (EM_LIMITTEXT); a text the program sets is not cut.
  void EditLimitText(int id, std::size_t maxChars);

  void TrackbarSetRange(int id, int min, int max, bool redraw);
  void TrackbarSetPos(int id, int pos, bool redraw);  // clamped to the range
  int TrackbarGetPos(int id) const;
  int TrackbarGetRangeMin(int id) const;
  int TrackbarGetRangeMax(int id) const;

  void ProgressSetRange(int id, int lower, int upper);
  int ProgressSetPos(int id, int pos);  // clamped; returns the previous position
  int ProgressGetPos(int id) const;
  void ProgressSetBarColor(int id, Color c);
  void ProgressSetBkColor(int id, Color c);

  // Virtual key in the low byte, kHotkey* flags in the high byte.
  std::uint16_t HotKeyGet(int id) const;
  void HotKeySet(int id, unsigned virtualKey, unsigned modifiers);

  int ComboAddString(int id, std::string_view text);  // index of the new item
  int ComboSetCurSel(int id, int index);              // -1 when INDEX is no item
  int ComboGetCurSel(int id) const;                   // -1 when none
  int ComboGetCount(int id) const;
  std::string ComboGetText(int id, int index) const;

  int ListAddString(int id, std::string_view text);
  int ListGetCount(int id) const;
  void ListSetTopIndex(int id, int index);
  int ListGetTopIndex(int id) const;
  std::string ListGetText(int id, int index) const;

  void SetButtonBitmap(int id, const Bitmap& bitmap);
  void SetStaticBitmap(int id, const Bitmap& bitmap);
  void SetStaticIcon(int id, const Icon& icon);
  // The window's large (BIG) or small icon.
  void SetIcon(const Icon& icon, bool big);

  std::uintptr_t SetTimer(std::uintptr_t timerId, unsigned milliseconds);
  void KillTimer(std::uintptr_t timerId);

  // A modal message box owned by this dialog, with one OK button (or Yes and
  // No); returns the button pressed (kIdOk, kIdYes, kIdNo).
  int MessageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                 MessageButtons buttons = MessageButtons::Ok);

  // Adds an item to the window's system menu (a separator comes before the
  // first one added); choosing it calls OnSysCommand with COMMAND_ID, which
  // must be a multiple of 16 below 0xF000.
  void AppendSystemMenuItem(unsigned commandId, std::string_view text);

  bool IsIconic() const;

 private:
  friend class detail::Backend;
  friend class CControl;

  // --- Called by the backends (through detail::Backend) ----------------
  detail::DialogWindow* Window() const { return window_; }
  bool DispatchInitDialog();
  void DispatchCommand(int id, CommandCode code);
  void DispatchHScroll(int id, ScrollCode code, int pos);
  void DispatchTrackbarCustomDraw(int id);
  void DispatchTimer(std::uintptr_t timerId);
  // Paints canvas ID on CANVAS; false when no handler is mapped.
  bool DispatchDraw(int id, Canvas& canvas);
  // The reflected colour query of control ID; nullptr when no bound control
  // answers it.
  const SolidBrush* DispatchCtlColor(int id, DrawContext& dc);
  bool HasColorReflector(int id) const;
  void RegisterReflector(int id, CControl* control);
  void UnregisterReflector(CControl* control);
  void SetWindow(detail::DialogWindow* window) { window_ = window; }

  const DialogTemplate* template_;
  CDialog* owner_;
  detail::DialogWindow* window_ = nullptr;
  std::map<int, std::function<void()>> clicked_;
  std::map<int, std::function<void()>> selchange_;
  std::map<int, std::function<void()>> customdraw_;
  std::map<int, DrawHandler> draw_;
  std::map<int, CControl*> reflectors_;
};

// A message box owned by OWNER (nullptr: none), with one OK button (or Yes
// and No); returns the button pressed.
int MessageBox(CDialog* owner, std::string_view text, std::string_view caption, MessageIcon icon,
               MessageButtons buttons = MessageButtons::Ok);

// Puts TEXT (UTF-8) on the clipboard as text, opened for OWNER's window.
// False when the clipboard could not be opened or filled.
bool SetClipboardText(CDialog* owner, std::string_view text);

// A further file type the "Save As" box offers in its list of types.
struct SaveFileType {
  std::string filterName;  // e.g. "BMP pictures (*.bmp)"
  std::string extension;   // e.g. "bmp"
  friend bool operator==(const SaveFileType&, const SaveFileType&) = default;
};

// What the platform's "Save As" box asks.
struct SaveFileRequest {
  std::string title;       // the box's caption
  std::string fileName;    // the name proposed
  std::string filterName;  // e.g. "Text files (*.txt)"
  std::string extension;   // e.g. "txt": the filter's pattern and the extension added to a bare name
  // The folder the box opens in; empty: the platform's choice (the folder of
  // the last save, else the program's working folder).
  std::string folder;
  friend bool operator==(const SaveFileRequest&, const SaveFileRequest&) = default;
};

// The user's Documents folder, where a document the user keeps (a loadsheet,
// a chart) is saved unless the user chooses another; "" when the platform
// does not say.
std::string DocumentsFolder();

// The user's answer to a "Save As" box: the path and the type chosen in the
// list of types (0: the request's type, 1: the first of the other types, ...;
// -1: "All files").
struct SaveFileChoice {
  std::string path;
  int type = 0;
  friend bool operator==(const SaveFileChoice&, const SaveFileChoice&) = default;
};

// The platform's "Save As" box, owned by OWNER, offering the request's type,
// then OTHER_TYPES, then "All files": the path the user chose (it asks before
// replacing an existing file) and the type, or nothing when cancelled.
std::optional<SaveFileChoice> AskSaveFile(CDialog* owner, const SaveFileRequest& request,
                                          const std::vector<SaveFileType>& otherTypes);

// AskSaveFile's path alone, for a box that offers one type.
std::optional<std::string> AskSaveFileName(CDialog* owner, const SaveFileRequest& request);

// The application object: one static instance; InitInstance runs the program.
class CCommandLineInfo {
 public:
  virtual ~CCommandLineInfo() = default;
  // One argument; IS_FLAG when it began with '-' or '/', which was removed.
  virtual void ParseParam(const std::string& param, bool isFlag, bool isLast);
};

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual bool InitInstance();

  // The registry key the framework would keep the application's settings
  // under. Nothing is stored there.
  void SetRegistryKey(std::string_view key);
  const std::string& RegistryKey() const { return registryKey_; }

  // Passes each command-line argument after the program's name to INFO, in
  // order, one leading '-' or '/' removed.
  void ParseCommandLine(CCommandLineInfo& info);

  // The main window: owner of dialogs that name no owner.
  CDialog* m_pMainWnd = nullptr;

 private:
  std::string registryKey_;
};

// The application object (the last one constructed), or nullptr.
CWinApp* GetApp();

// Runs APP: InitInstance, then the end of the program. Returns the exit code.
int RunApplication(CWinApp& app);

// InitCommonControls: registers the common control classes.
void InitCommonControls();
// AfxEnableControlContainer: nothing to do for our controls.
void EnableControlContainer();

// The program's arguments after its name.
std::vector<std::string> CommandLineArguments();

}  // namespace ui
