// The Win32 backend: real modal dialogs built from our templates, the common
// controls, and the handlers reached through one dialog procedure.
#include <algorithm>

#include "ui/win32/win.h"
#include "ui/detail.h"
#include "ui/write_failure.h"

namespace ui {

using win32::Narrow;
using win32::Widen;

namespace {

// Runs modal dialogs and carries out their control operations with window messages. Opening a
// dialog builds a template in memory and puts a window record on the stack; the dialog procedure
// stores that record in the window, links it to the dialog object, prepares the controls and then
// passes messages to the object's handlers. The object's methods go the other way, finding a
// control through the record and sending it a message. The link exists only while the dialog runs,
// so outside that time the methods do nothing or return an empty value. Text is UTF-8 on the
// caller's side and is converted to and from wide characters here.
class HdcDrawContext : public DrawContext {
 public:
  explicit HdcDrawContext(HDC dc) : dc_(dc) {}
  void SetTextColor(Color c) override { ::SetTextColor(dc_, RGB(c.r, c.g, c.b)); }
  void SetBkColor(Color c) override { ::SetBkColor(dc_, RGB(c.r, c.g, c.b)); }

 private:
  HDC dc_;
};

// Begins painting only when the handler draws something.
class WindowPaint : public PaintContext {
 public:
  explicit WindowPaint(HWND hwnd) : hwnd_(hwnd) {}
  ~WindowPaint() override { End(); }
  Size ClientSize() const override {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return {r.right - r.left, r.bottom - r.top};
  }
  void EraseIconBackground() override { SendMessageW(hwnd_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(Dc()), 0); }
  void DrawIcon(int x, int y, const Icon& icon) override {
    if (icon.Data() && icon.Data()->big) ::DrawIcon(Dc(), x, y, icon.Data()->big);
  }
  bool Began() const { return dc_ != nullptr; }
  // Can run twice, once from the dialog procedure and once from the destructor; clearing dc_ makes
  // the second call do nothing.
  void End() {
    if (dc_) EndPaint(hwnd_, &ps_);
    dc_ = nullptr;
  }

 private:
  // The first call begins painting, which also clears the window's update region. If no drawing
  // method gets here, the region stays and the default processing can paint the window as usual.
  HDC Dc() {
    if (!dc_) dc_ = BeginPaint(hwnd_, &ps_);
    return dc_;
  }
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_ = nullptr;
};

// Compares without regard to case. The buffer starts as zeros and the last place is kept for the
// null.
bool IsClass(HWND hwnd, const wchar_t* name) {
  wchar_t buf[64] = {};
  GetClassNameW(hwnd, buf, 63);
  return lstrcmpiW(buf, name) == 0;
}

// The template's controls in template order (the dialog manager creates them
// in that order, which is also their z-order).
std::vector<HWND> ChildrenInOrder(HWND dialog) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

// A picture drawn for dialog base units of 6 x 13 pixels (at 96 dots per
// inch, as pictures are enlarged for the screen on loading) stretched to the
// dialog's own units; the source when they are the standard ones.
Bitmap InDialogUnits(HWND dialog, Bitmap picture) {
  // By definition 4 horizontal and 8 vertical dialog units are one base unit, so right and bottom
  // come back as the base unit's size in pixels.
  RECT units{0, 0, 4, 8};
  MapDialogRect(dialog, &units);
  HDC screen = GetDC(nullptr);
  const int dpi = std::max(GetDeviceCaps(screen, LOGPIXELSY), 1);
  ReleaseDC(nullptr, screen);
  BITMAP info{};
  if (!GetObjectW(picture.Data()->handle, sizeof info, &info)) return picture;
  // The screen's enlargement is divided out, since the picture already has it. At 96 dots per inch
  // with base units of 7 x 15, a 60 x 26 picture becomes 70 x 30; at 144 with units of 9 wide, the
  // width stays as it is.
  const int cx = MulDiv(info.bmWidth, units.right * 96, 6 * dpi);
  const int cy = MulDiv(info.bmHeight, units.bottom * 96, 13 * dpi);
  if (cx <= 0 || cy <= 0 || (cx == info.bmWidth && cy == info.bmHeight)) return picture;
  HBITMAP scaled = win32::StretchedCopy(picture.Data()->handle, cx, cy);
  if (!scaled) return picture;
  auto data = std::make_shared<detail::BitmapData>();
  // The stretched copy has a record of its own under the same resource id; the source's handle is
  // untouched.
  data->id = picture.ResourceId();
  data->handle = scaled;
  return Bitmap(std::move(data));
}

// Moves the text of a (multi-line) edit box down to the middle of its height:
// its formatting rectangle becomes one line high, centred.
void CentreEditText(HWND h) {
  RECT client{};
  GetClientRect(h, &client);
  HDC dc = GetDC(h);
  if (!dc) return;
  // The height must come from the edit box's own font, not from the one a fresh device context
  // starts with.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(h, WM_GETFONT, 0, 0)));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  const int line = tm.tmHeight;
  // In a box 40 pixels high, a line of 16 gives a top of 12 and a rectangle from 12 to 28. A font
  // taller than the box starts at 0, not above the edge.
  const int top = std::max(0, (static_cast<int>(client.bottom) - line) / 2);
  RECT r{client.left + 1, top, client.right - 1, top + line};
  // This message sets the rectangle without redrawing, and only multi-line edit boxes obey it.
  SendMessageW(h, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void PrepareControls(detail::DialogWindow& w, const DialogTemplate& t) {
  const std::vector<HWND> children = ChildrenInOrder(w.hwnd);
  for (std::size_t i = 0; i < t.controls.size(); ++i) {
    const ControlTemplate& c = t.controls[i];
    // Matched by position because several controls may share an id, and GetDlgItem would find the
    // first of them each time. The id serves only when there are fewer windows than template
    // entries.
    HWND h = i < children.size() ? children[i] : GetDlgItem(w.hwnd, c.id);
    if (!h) continue;
    if (c.kind == ControlKind::Edit && c.Has(kCentreVertically)) {
      CentreEditText(h);
    } else if (c.kind == ControlKind::ComboBox) {
      for (const std::string& item : c.items) {
        SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
      }
    } else if (c.kind == ControlKind::Picture && c.image > 0) {
      Bitmap b = LoadBitmapResource(c.image);
      if (b.IsLoaded() && c.Has(kKeepDialogUnits)) b = InDialogUnits(w.hwnd, std::move(b));
      if (b.IsLoaded()) {
        SendMessageW(h, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b.Data()->handle));
        // The control is given a bare handle, so the record holds the picture for as long as the
        // dialog runs. Icons are kept the same way below.
        w.pictures.push_back(std::move(b));
      }
    } else if (c.kind == ControlKind::IconPicture && c.image > 0) {
      Icon icon = LoadIconResource(c.image);
      if (icon.IsLoaded()) {
        SendMessageW(h, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon.Data()->big));
        w.icons.push_back(std::move(icon));
      }
    }
  }
}

// Places a dialog that its template does not place: centred over its owner,
// or on the screen's work area without one (as the class library does).
void CentreWindow(HWND hwnd) {
  RECT area{};
  HWND owner = GetWindow(hwnd, GW_OWNER);
  // A minimised owner's rectangle lies far off the screen and a hidden one gives no useful place,
  // so both count as no owner.
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
    GetWindowRect(owner, &area);
  } else {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &info);
    area = info.rcWork;
  }
  RECT r{};
  GetWindowRect(hwnd, &r);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // The monitor is picked by the area to centre over, so a dialog follows its owner to a second
  // screen.
  GetMonitorInfoW(MonitorFromRect(&area, MONITOR_DEFAULTTOPRIMARY), &info);
  const RECT work = info.rcWork;
  // An owner at 100 and 800 wide with a dialog 300 wide gives 100 + 250 = 350.
  int x = area.left + (area.right - area.left - w) / 2;
  int y = area.top + (area.bottom - area.top - h) / 2;
  // Keep it on the screen.
  x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - w));
  // The lower bound is applied last, so a dialog larger than the work area keeps its top left
  // corner visible: 1200 high in a work area from 0 to 1000 is first limited to -200, then raised
  // to 0.
  y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - h));
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// TRUE means handled, and FALSE leaves the message to the dialog manager. Where a message needs a
// result of its own it goes through DWLP_MSGRESULT, except for the colour and drag icon messages,
// whose handle is returned directly.
INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  detail::DialogWindow* w = nullptr;
  if (msg == WM_INITDIALOG) {
    w = reinterpret_cast<detail::DialogWindow*>(lp);
    // Stored first, because the steps below send messages that come back into this procedure and
    // need the record.
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(w));
    w->hwnd = hwnd;
    // From here on the dialog object's methods reach the window, which its initialisation handler
    // depends on.
    detail::Backend::SetWindow(*w->dialog, w);
    const DialogTemplate& t = w->dialog->GetTemplate();
    // Combo boxes get their items before the handler runs, so that it can already select one.
    PrepareControls(*w, t);
    // Sized for the work area first, so that centring places the final size.
    win32::FitToWorkArea(*w);
    if (t.x == 0 && t.y == 0 && !t.Has(kDlgCentre)) CentreWindow(hwnd);
    // TRUE lets the system set the first focus; FALSE keeps the focus the handler has set.
    return detail::Backend::InitDialog(*w->dialog) ? TRUE : FALSE;
  }
  w = reinterpret_cast<detail::DialogWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  // Some messages arrive before WM_INITDIALOG, when no record is stored yet.
  if (!w || !w->dialog) return FALSE;
  CDialog& d = *w->dialog;
  // Scrolling of the dialog itself gets the first look; a message it takes does not reach the
  // handlers below.
  if (win32::ScrollMessage(*w, msg, wp, lp)) return TRUE;
  switch (msg) {
    // The low word is the control's id, the high word its notification code. The command counts as
    // handled whatever the handler does.
    case WM_COMMAND: detail::Backend::Command(d, LOWORD(wp), static_cast<CommandCode>(HIWORD(wp))); return TRUE;
    case WM_HSCROLL: {
      HWND ctl = reinterpret_cast<HWND>(lp);
      // Without a control handle the message comes from the window's own scroll bar.
      if (!ctl) return FALSE;
      // Asked from the track bar because the message carries a position only for the thumb codes,
      // and then just 16 bits of it.
      const int pos = static_cast<int>(SendMessageW(ctl, TBM_GETPOS, 0, 0));
      detail::Backend::HScroll(d, GetDlgCtrlID(ctl), static_cast<ScrollCode>(LOWORD(wp)), pos);
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (hdr->code == static_cast<UINT>(NM_CUSTOMDRAW) && IsClass(hdr->hwndFrom, TRACKBAR_CLASSW)) {
        const auto* cd = reinterpret_cast<const NMCUSTOMDRAW*>(lp);
        // The handler is called once per drawing cycle, before anything is painted.
        if (cd->dwDrawStage == CDDS_PREPAINT) detail::Backend::TrackbarCustomDraw(d, static_cast<int>(hdr->idFrom));
        // CDRF_DODEFAULT makes the track bar draw itself and send no further stages for this
        // cycle.
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, CDRF_DODEFAULT);
        return TRUE;
      }
      return FALSE;
    }
    case WM_TIMER: detail::Backend::Timer(d, static_cast<std::uintptr_t>(wp)); return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (item->CtlType != ODT_STATIC) return FALSE;
      win32::PaintCanvas(d, *item);
      return TRUE;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
      // Controls without a colour handler keep the system's colours.
      if (!detail::Backend::HasColorReflector(d, id)) return FALSE;
      HdcDrawContext dc(reinterpret_cast<HDC>(wp));
      // The handler sets text and background colours on the control's device context, while the
      // brush fills the area behind. The system uses the brush after this returns, so it has to
      // outlive the call.
      const SolidBrush* brush = detail::Backend::CtlColor(d, id, dc);
      if (brush && brush->Data()) return reinterpret_cast<INT_PTR>(brush->Data()->handle);
      return FALSE;
    }
    case WM_PAINT: {
      WindowPaint paint(hwnd);
      detail::Backend::Paint(d, paint);
      // If nothing was drawn, painting was never begun and the default processing must still do
      // it.
      if (paint.Began()) {
        paint.End();
        return TRUE;
      }
      return FALSE;
    }
    case WM_SYSCOMMAND:
      // The low four bits are the system's own.
      if (detail::Backend::SysCommand(d, static_cast<unsigned>(wp & 0xFFF0))) {
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
        return TRUE;
      }
      return FALSE;
    case WM_QUERYDRAGICON: {
      const Icon icon = detail::Backend::QueryDragIcon(d);
      if (icon.Data() && icon.Data()->big) return reinterpret_cast<INT_PTR>(icon.Data()->big);
      return FALSE;
    }
    default: return FALSE;
  }
}

// Gives null both for a dialog that is not open and for an unknown id, so callers need one test.
HWND Item(detail::DialogWindow* w, int id) { return w && w->hwnd ? GetDlgItem(w->hwnd, id) : nullptr; }

// A missing control gives 0, which looks just like a real answer of 0. Methods that must tell the
// two apart check Item first.
LRESULT Send(detail::DialogWindow* w, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
  HWND h = Item(w, id);
  return h ? SendMessageW(h, msg, wp, lp) : 0;
}

std::string ItemText(HWND h) {
  if (!h) return {};
  // The reported length may be larger than the text, so the buffer is cut to what was really
  // copied.
  const int length = GetWindowTextLengthW(h);
  std::wstring buf(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(h, buf.data(), length + 1);
  buf.resize(static_cast<std::size_t>(std::max(0, got)));
  return Narrow(buf);
}

COLORREF Ref(Color c) { return RGB(c.r, c.g, c.b); }

}  // namespace

// Returns -1 at once if this dialog is already open. The record can live on the stack because the
// call that runs the dialog returns only after its window is gone.
std::intptr_t CDialog::DoModal() {
  if (window_) return -1;
  // Kept as DWORDs because Windows wants the template aligned to four bytes.
  const std::vector<DWORD> bytes = win32::BuildDialogTemplate(*template_);
  CDialog* owner = ResolveOwner();
  HWND ownerHwnd = owner && detail::Backend::Window(*owner) ? detail::Backend::Window(*owner)->hwnd : nullptr;
  detail::DialogWindow w;
  w.dialog = this;
  const INT_PTR result = DialogBoxIndirectParamW(win32::Instance(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                                 ownerHwnd, &DialogProc, reinterpret_cast<LPARAM>(&w));
  // The record is about to go out of scope, so the object must let go of it first.
  window_ = nullptr;
  for (auto& [id, font] : w.fonts) {
    (void)id;
    // Controls do not own the fonts they are given, so these are deleted only now that no control
    // uses them.
    DeleteObject(font);
  }
  return result;
}

// The quit message ends each modal loop in turn (each passes it on).
void EndAllDialogs() { PostQuitMessage(0); }

void CDialog::EndDialog(std::intptr_t result) {
  // Only marks the dialog as finished: the modal loop ends after the current message, and RESULT
  // becomes what DoModal returns.
  if (window_ && window_->hwnd) ::EndDialog(window_->hwnd, result);
}

void CDialog::SetWindowText(std::string_view caption) {
  if (window_ && window_->hwnd) ::SetWindowTextW(window_->hwnd, Widen(caption).c_str());
}

std::string CDialog::GetWindowText() const { return window_ ? ItemText(window_->hwnd) : std::string(); }

void CDialog::SetDlgItemText(int id, std::string_view text) {
  HWND h = Item(window_, id);
  if (!h) return;
  if (IsClass(h, WC_COMBOBOXW)) {
    // A drop-down list shows only its items: the text selects a matching one.
    const int count = static_cast<int>(SendMessageW(h, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // The search goes on after a match, so the last of several equal items ends up selected.
      // Without a match the selection stays as it was.
      if (ComboGetText(id, i) == text) SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
    return;
  }
  // A list box has lines but no text of its own to set.
  if (IsClass(h, WC_LISTBOXW)) return;
  ::SetWindowTextW(h, Widen(text).c_str());
}

std::string CDialog::GetDlgItemText(int id, std::size_t capacity) const {
  HWND h = Item(window_, id);
  if (!h) return {};
  std::string text;
  if (IsClass(h, WC_COMBOBOXW)) {
    const int sel = static_cast<int>(SendMessageW(h, CB_GETCURSEL, 0, 0));
    // With nothing selected the index is negative and the text stays empty.
    if (sel >= 0) text = ComboGetText(id, sel);
  } else if (!IsClass(h, WC_LISTBOXW)) {
    text = ItemText(h);
  }
  // CAPACITY counts a closing null as a C buffer would: 8 leaves at most 7 bytes of UTF-8, 1
  // leaves none, and 0 means no limit.
  if (capacity > 0 && text.size() > capacity - 1) text.resize(capacity - 1);
  return text;
}

void CDialog::CheckDlgButton(int id, int state) {
  // The three button states are 0 unchecked, 1 checked and 2 indeterminate; other values go to the
  // nearest.
  if (window_ && window_->hwnd) ::CheckDlgButton(window_->hwnd, id, static_cast<UINT>(std::clamp(state, 0, 2)));
}

int CDialog::IsDlgButtonChecked(int id) const {
  return window_ && window_->hwnd ? static_cast<int>(::IsDlgButtonChecked(window_->hwnd, id)) : 0;
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  if (window_ && window_->hwnd) ::CheckRadioButton(window_->hwnd, firstId, lastId, checkId);
}

void CDialog::EnableDlgItem(int id, bool enable) {
  if (HWND h = Item(window_, id)) EnableWindow(h, enable ? TRUE : FALSE);
}

bool CDialog::IsDlgItemEnabled(int id) const {
  HWND h = Item(window_, id);
  return h && IsWindowEnabled(h);
}

void CDialog::GotoDlgCtrl(int id) {
  // Goes through the dialog manager instead of SetFocus, so that the default button's border
  // follows the focus. TRUE says that the first parameter is a window handle.
  if (HWND h = Item(window_, id)) SendMessageW(window_->hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(h), TRUE);
}

int CDialog::GetFocusId() const {
  if (!window_ || !window_->hwnd) return 0;
  // The focus may be in a window inside a control, such as the edit field of a combo box. Climbing
  // to the dialog's direct child gives the id the template knows; focus outside the dialog ends in
  // null and gives 0.
  HWND f = GetFocus();
  while (f && GetParent(f) != window_->hwnd) f = GetParent(f);
  return f ? GetDlgCtrlID(f) : 0;
}

void CDialog::SetDlgItemFont(int id, const FontSpec& font) {
  HWND h = Item(window_, id);
  if (!h) return;
  HDC screen = GetDC(nullptr);
  // A point is 1/72 inch, so 12 points at 96 dots per inch give -16. The minus sign asks for the
  // height of the characters without the internal leading.
  const int height = -MulDiv(font.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  HFONT f =
      CreateFontW(height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  font.fixedPitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE, Widen(font.face).c_str());
  if (!f) return;
  // The control must have the new font before the old one is deleted below. The record then keeps
  // one font per control id until the dialog closes.
  SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
  auto it = window_->fonts.find(id);
  if (it != window_->fonts.end()) {
    DeleteObject(it->second);
    it->second = f;
  } else {
    window_->fonts[id] = f;
  }
}

void CDialog::InvalidateDlgItem(int id) {
  if (HWND h = Item(window_, id)) InvalidateRect(h, nullptr, TRUE);
}

void CDialog::EditLimitText(int id, std::size_t maxChars) { Send(window_, id, EM_LIMITTEXT, maxChars); }

void CDialog::TrackbarSetRange(int id, int min, int max, bool redraw) {
  // The lower end is set without redrawing, so the track bar repaints at most once, with both ends
  // in place.
  Send(window_, id, TBM_SETRANGEMIN, FALSE, min);
  Send(window_, id, TBM_SETRANGEMAX, redraw ? TRUE : FALSE, max);
}

void CDialog::TrackbarSetPos(int id, int pos, bool redraw) {
  Send(window_, id, TBM_SETPOS, redraw ? TRUE : FALSE, pos);
}
int CDialog::TrackbarGetPos(int id) const { return static_cast<int>(Send(window_, id, TBM_GETPOS)); }
int CDialog::TrackbarGetRangeMin(int id) const { return static_cast<int>(Send(window_, id, TBM_GETRANGEMIN)); }
int CDialog::TrackbarGetRangeMax(int id) const { return static_cast<int>(Send(window_, id, TBM_GETRANGEMAX)); }

void CDialog::ProgressSetRange(int id, int lower, int upper) { Send(window_, id, PBM_SETRANGE32, lower, upper); }
// Returns the position the bar had before the change.
int CDialog::ProgressSetPos(int id, int pos) { return static_cast<int>(Send(window_, id, PBM_SETPOS, pos)); }
int CDialog::ProgressGetPos(int id) const { return static_cast<int>(Send(window_, id, PBM_GETPOS)); }

void CDialog::ProgressSetBarColor(int id, Color c) {
  HWND h = Item(window_, id);
  if (!h) return;
  // Themed progress bars draw their own colours: the colour needs classic drawing.
  SetWindowTheme(h, L" ", L" ");
  SendMessageW(h, PBM_SETBARCOLOR, 0, Ref(c));
}

void CDialog::ProgressSetBkColor(int id, Color c) {
  HWND h = Item(window_, id);
  if (!h) return;
  SetWindowTheme(h, L" ", L" ");
  SendMessageW(h, PBM_SETBKCOLOR, 0, Ref(c));
}

std::uint16_t CDialog::HotKeyGet(int id) const {
  return static_cast<std::uint16_t>(Send(window_, id, HKM_GETHOTKEY) & 0xFFFF);
}

void CDialog::HotKeySet(int id, unsigned virtualKey, unsigned modifiers) {
  // The key goes in the low byte and the modifiers in the high byte, as HotKeyGet returns them:
  // key 0x41 with modifier 2 is 0x0241.
  Send(window_, id, HKM_SETHOTKEY, MAKEWORD(virtualKey & 0xFF, modifiers & 0xFF));
}

int CDialog::ComboAddString(int id, std::string_view text) {
  // Without this test a missing combo box would answer 0, the index of a first item.
  if (!Item(window_, id)) return -1;
  return static_cast<int>(Send(window_, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(text).c_str())));
}

int CDialog::ComboSetCurSel(int id, int index) {
  if (!Item(window_, id)) return -1;
  // An index of -1 clears the selection, and the control then answers -1 although nothing failed.
  return static_cast<int>(Send(window_, id, CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int CDialog::ComboGetCurSel(int id) const {
  if (!Item(window_, id)) return -1;
  return static_cast<int>(Send(window_, id, CB_GETCURSEL));
}

int CDialog::ComboGetCount(int id) const { return static_cast<int>(Send(window_, id, CB_GETCOUNT)); }

std::string CDialog::ComboGetText(int id, int index) const {
  HWND h = Item(window_, id);
  if (!h) return {};
  const LRESULT length = SendMessageW(h, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // A bad index ends here, before the negative answer could be used as a buffer size.
  if (length == CB_ERR) return {};
  std::wstring buf(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(h, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(static_cast<std::size_t>(length));
  return Narrow(buf);
}

int CDialog::ListAddString(int id, std::string_view text) {
  HWND h = Item(window_, id);
  if (!h) return -1;
  const std::wstring wide = Widen(text);
  // In a sorted list this is the place the line was sorted to, not necessarily the end.
  const int index = static_cast<int>(SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
  // A list box scrolls sideways only as far as told: the widest line so far,
  // in the list's own font, plus a little room after it. (The template says
  // whether it has the bar: the list takes WS_HSCROLL away while it hides it.)
  const ControlTemplate* c = template_->Find(id);
  if (c != nullptr && c->Has(kHScroll)) {
    if (HDC dc = GetDC(h)) {
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(h, WM_GETFONT, 0, 0)));
      SIZE size{};
      GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
      SelectObject(dc, old);
      ReleaseDC(h, dc);
      const LRESULT extent = SendMessageW(h, LB_GETHORIZONTALEXTENT, 0, 0);
      // The extent only grows: a line of 120 pixels sets 128, and a later one of 90 would need 98
      // and changes nothing.
      if (size.cx + 8 > extent) SendMessageW(h, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(size.cx + 8), 0);
    }
  }
  return index;
}

int CDialog::ListGetCount(int id) const { return static_cast<int>(Send(window_, id, LB_GETCOUNT)); }
void CDialog::ListSetTopIndex(int id, int index) { Send(window_, id, LB_SETTOPINDEX, static_cast<WPARAM>(index)); }
int CDialog::ListGetTopIndex(int id) const { return static_cast<int>(Send(window_, id, LB_GETTOPINDEX)); }

std::string CDialog::ListGetText(int id, int index) const {
  HWND h = Item(window_, id);
  if (!h) return {};
  const LRESULT length = SendMessageW(h, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // As with the combo box, a bad index must not become a buffer size.
  if (length == LB_ERR) return {};
  std::wstring buf(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(h, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(static_cast<std::size_t>(length));
  return Narrow(buf);
}

// The control receives a bare handle, so the caller has to keep the Bitmap for as long as it is
// shown. An empty one takes the picture away.
void CDialog::SetButtonBitmap(int id, const Bitmap& bitmap) {
  Send(window_, id, BM_SETIMAGE, IMAGE_BITMAP,
       reinterpret_cast<LPARAM>(bitmap.Data() ? bitmap.Data()->handle : nullptr));
}

void CDialog::SetStaticBitmap(int id, const Bitmap& bitmap) {
  Send(window_, id, STM_SETIMAGE, IMAGE_BITMAP,
       reinterpret_cast<LPARAM>(bitmap.Data() ? bitmap.Data()->handle : nullptr));
}

void CDialog::SetStaticIcon(int id, const Icon& icon) {
  Send(window_, id, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon.Data() ? icon.Data()->big : nullptr));
}

void CDialog::AppendSystemMenuItem(unsigned commandId, std::string_view text) {
  if (!window_ || !window_->hwnd) return;
  // FALSE asks for this window's own copy of the system menu, so other windows are not changed.
  HMENU menu = GetSystemMenu(window_->hwnd, FALSE);
  if (!menu) return;
  // One separator goes before the first added item. The flag is in the window record, so a dialog
  // opened again starts afresh.
  if (!window_->systemMenuExtended) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  window_->systemMenuExtended = true;
  AppendMenuW(menu, MF_STRING, commandId, Widen(text).c_str());
}

void CDialog::SetIcon(const Icon& icon, bool big) {
  if (!window_ || !window_->hwnd || !icon.Data()) return;
  HICON h = big ? icon.Data()->big : icon.Data()->small;
  SendMessageW(window_->hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(h));
}

std::uintptr_t CDialog::SetTimer(std::uintptr_t timerId, unsigned milliseconds) {
  if (!window_ || !window_->hwnd) return 0;
  // Without a callback the ticks arrive as WM_TIMER in the dialog procedure, which passes the id
  // to the handler.
  return ::SetTimer(window_->hwnd, timerId, milliseconds, nullptr);
}

void CDialog::KillTimer(std::uintptr_t timerId) {
  if (window_ && window_->hwnd) ::KillTimer(window_->hwnd, timerId);
}

bool CDialog::IsIconic() const { return window_ && window_->hwnd && ::IsIconic(window_->hwnd); }

int MessageBox(CDialog* owner, std::string_view text, std::string_view caption, MessageIcon icon,
               MessageButtons buttons) {
  // An owner that is not open counts as none, and the box then disables no dialog while it shows.
  HWND ownerHwnd = owner && detail::Backend::Window(*owner) ? detail::Backend::Window(*owner)->hwnd : nullptr;
  // Both enumerations hold the system's own flag values, so they can be combined directly.
  return ::MessageBoxW(ownerHwnd, Widen(text).c_str(), Widen(caption).c_str(),
                       static_cast<UINT>(buttons) | static_cast<UINT>(icon));
}

}  // namespace ui
