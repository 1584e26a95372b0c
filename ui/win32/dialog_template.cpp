// Builds an in-memory extended dialog template (DLGTEMPLATEEX with its
// DLGITEMTEMPLATEEX entries) from our template data.
#include "ui/win32/win.h"

namespace ui::win32 {

namespace {

class Writer {
 public:
  void Word(WORD w) { bytes_.push_back(static_cast<BYTE>(w & 0xFF)), bytes_.push_back(static_cast<BYTE>(w >> 8)); }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  void Short(int v) { Word(static_cast<WORD>(static_cast<short>(v))); }
  void Byte(BYTE b) { bytes_.push_back(b); }
  void String(std::string_view utf8) {
    for (wchar_t ch : Widen(utf8)) Word(static_cast<WORD>(ch));
    Word(0);
  }
  void AlignDword() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<DWORD> Finish() {
    AlignDword();
    std::vector<DWORD> out(bytes_.size() / 4);
    memcpy(out.data(), bytes_.data(), bytes_.size());
    return out;
  }

 private:
  std::vector<BYTE> bytes_;
};

struct ItemClass {
  WORD atom = 0;               // predefined class, or 0
  const char* name = nullptr;  // common control class
};

struct ItemStyles {
  DWORD style = 0;
  DWORD ex = 0;
  ItemClass cls;
};

ItemStyles StylesOf(const ControlTemplate& c) {
  ItemStyles s;
  s.style = WS_CHILD;
  if (!c.Has(kHidden)) s.style |= WS_VISIBLE;
  if (c.Has(kDisabled)) s.style |= WS_DISABLED;
  if (c.Has(kGroup)) s.style |= WS_GROUP;
  if (c.Has(kTabStop)) s.style |= WS_TABSTOP;
  if (c.Has(kBorder)) s.style |= WS_BORDER;
  if (c.Has(kVScroll)) s.style |= WS_VSCROLL;
  if (c.Has(kHScroll)) s.style |= WS_HSCROLL;
  if (c.Has(kClipSiblings)) s.style |= WS_CLIPSIBLINGS;
  if (c.Has(kSunken)) s.ex |= WS_EX_STATICEDGE;
  if (c.Has(kClientEdge)) s.ex |= WS_EX_CLIENTEDGE;
  if (c.Has(kDoubleBorder)) s.ex |= WS_EX_DLGMODALFRAME;

  auto buttonExtras = [&] {
    if (c.Has(kPushLike)) s.style |= BS_PUSHLIKE;
    if (c.Has(kBitmapOnly)) s.style |= BS_BITMAP;
    if (c.Has(kNotify)) s.style |= BS_NOTIFY;
    if (c.Has(kCentre)) s.style |= BS_CENTER;
  };
  switch (c.kind) {
    case ControlKind::PushButton:
      s.cls.atom = 0x0080;
      s.style |= BS_PUSHBUTTON;
      buttonExtras();
      break;
    case ControlKind::DefPushButton:
      s.cls.atom = 0x0080;
      s.style |= BS_DEFPUSHBUTTON;
      buttonExtras();
      break;
    case ControlKind::CheckBox:
      s.cls.atom = 0x0080;
      s.style |= BS_CHECKBOX;
      buttonExtras();
      break;
    case ControlKind::AutoCheckBox:
      s.cls.atom = 0x0080;
      s.style |= BS_AUTOCHECKBOX;
      buttonExtras();
      break;
    case ControlKind::RadioButton:
      s.cls.atom = 0x0080;
      s.style |= BS_RADIOBUTTON;
      buttonExtras();
      break;
    case ControlKind::AutoRadioButton:
      s.cls.atom = 0x0080;
      s.style |= BS_AUTORADIOBUTTON;
      buttonExtras();
      break;
    case ControlKind::GroupBox:
      s.cls.atom = 0x0080;
      s.style |= BS_GROUPBOX;
      break;
    case ControlKind::Text:
      s.cls.atom = 0x0082;
      s.style |= c.Has(kCentre) ? SS_CENTER : c.Has(kRight) ? SS_RIGHT : SS_LEFT;
      if (c.Has(kNotify)) s.style |= SS_NOTIFY;
      break;
    case ControlKind::Picture:
    case ControlKind::IconPicture:
      s.cls.atom = 0x0082;
      s.style |= c.kind == ControlKind::Picture ? SS_BITMAP : SS_ICON;
      if (c.Has(kCentreImage)) s.style |= SS_CENTERIMAGE;
      if (c.Has(kNotify)) s.style |= SS_NOTIFY;
      break;
    case ControlKind::Edit:
      s.cls.atom = 0x0081;
      s.style |= c.Has(kCentre) ? ES_CENTER : c.Has(kRight) ? ES_RIGHT : ES_LEFT;
      if (c.Has(kReadOnly)) s.style |= ES_READONLY;
      if (c.Has(kNumber)) s.style |= ES_NUMBER;
      if (c.Has(kAutoHScroll)) s.style |= ES_AUTOHSCROLL;
      // Only a multi-line edit box lets its text be placed below its top.
      if (c.Has(kMultiline) || c.Has(kCentreVertically)) s.style |= ES_MULTILINE;
      break;
    case ControlKind::ComboBox:
      s.cls.atom = 0x0085;
      s.style |= CBS_DROPDOWNLIST | CBS_HASSTRINGS;
      break;
    case ControlKind::ListBox:
      s.cls.atom = 0x0083;
      if (c.Has(kNotify)) s.style |= LBS_NOTIFY;
      if (c.Has(kNoSelection)) s.style |= LBS_NOSEL;
      if (c.Has(kNoIntegralHeight)) s.style |= LBS_NOINTEGRALHEIGHT;
      break;
    case ControlKind::Trackbar:
      s.cls.name = "msctls_trackbar32";
      s.style |= TBS_HORZ | TBS_BOTTOM | (c.Has(kNoTicks) ? TBS_NOTICKS : TBS_AUTOTICKS);
      break;
    case ControlKind::Progress:
      s.cls.name = "msctls_progress32";
      if (c.Has(kSmooth)) s.style |= PBS_SMOOTH;
      break;
    case ControlKind::HotKey: s.cls.name = "msctls_hotkey32"; break;
    case ControlKind::Canvas:
      // An owner-drawn static: it asks its dialog to paint it (WM_DRAWITEM).
      s.cls.atom = 0x0082;
      s.style |= SS_OWNERDRAW;
      break;
  }
  return s;
}

}  // namespace

std::vector<DWORD> BuildDialogTemplate(const DialogTemplate& t) {
  DWORD style = WS_POPUP | DS_SETFONT | DS_FIXEDSYS;
  if (t.Has(kDlgCaption)) style |= WS_CAPTION;
  if (t.Has(kDlgSysMenu)) style |= WS_SYSMENU;
  if (t.Has(kDlgModalFrame)) style |= DS_MODALFRAME;
  if (t.Has(kDlgCentre)) style |= DS_CENTER;
  if (t.Has(kDlgMinimizeBox)) style |= WS_MINIMIZEBOX;
  DWORD ex = 0;
  if (t.Has(kDlgAppWindow)) ex |= WS_EX_APPWINDOW;

  Writer w;
  w.Word(1);       // dlgVer
  w.Word(0xFFFF);  // signature: extended template
  w.Dword(0);      // helpID
  w.Dword(ex);
  w.Dword(style);
  w.Word(static_cast<WORD>(t.controls.size()));
  w.Short(t.x);
  w.Short(t.y);
  w.Short(t.cx);
  w.Short(t.cy);
  w.Word(0);  // no menu
  w.Word(0);  // the dialog class
  w.String(t.caption);
  w.Word(static_cast<WORD>(t.font.points));
  w.Word(static_cast<WORD>(t.font.weight));
  w.Byte(0);  // italic
  w.Byte(DEFAULT_CHARSET);
  w.String(t.font.face);

  for (const ControlTemplate& c : t.controls) {
    const ItemStyles s = StylesOf(c);
    w.AlignDword();
    w.Dword(0);  // helpID
    w.Dword(s.ex);
    w.Dword(s.style);
    w.Short(c.x);
    w.Short(c.y);
    w.Short(c.cx);
    w.Short(c.cy);
    w.Dword(static_cast<DWORD>(c.id));
    if (s.cls.atom != 0) {
      w.Word(0xFFFF);
      w.Word(s.cls.atom);
    } else {
      w.String(s.cls.name);
    }
    // Pictures are set by the layer once the window exists (scaled to the
    // screen); their template text stays empty.
    w.String(c.kind == ControlKind::Picture || c.kind == ControlKind::IconPicture ? std::string_view() : c.text);
    w.Word(0);  // no creation data
  }
  return w.Finish();
}

}  // namespace ui::win32
