// Dialog templates as data: what a resource script's DIALOGEX block says,
// written once and fed to both backends (real windows are built from it in
// memory; the headless twin models its controls from it).
//
// Positions and sizes are dialog units. Control order is the template order,
// which is also the tab order and decides radio groups: a group starts at a
// control with kGroup and runs to the next control with kGroup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/types.h"

namespace ui {

enum class ControlKind : std::uint8_t {
  PushButton,
  DefPushButton,    // the default push button: Enter presses it
  CheckBox,         // the program sets its check mark
  AutoCheckBox,     // checks and clears itself when clicked
  RadioButton,      // the program sets its check mark
  AutoRadioButton,  // checks itself and clears the other radios of its group
  GroupBox,
  Text,         // static text
  Picture,      // static showing a bitmap resource
  IconPicture,  // static showing an icon resource
  Edit,
  ComboBox,  // drop-down list
  ListBox,
  Trackbar,  // horizontal trackbar
  Progress,  // progress bar
  HotKey,    // hot-key control
  Canvas,    // an area the dialog paints itself (ui/canvas.h, CDialog::MapDraw)
};

const char* ToString(ControlKind kind);

// Control styles (a control uses the ones that apply to its kind).
enum ControlStyle : std::uint32_t {
  kGroup = 1u << 0,              // starts a group (WS_GROUP)
  kTabStop = 1u << 1,            // WS_TABSTOP
  kDisabled = 1u << 2,           // WS_DISABLED
  kHidden = 1u << 3,             // not WS_VISIBLE
  kBorder = 1u << 4,             // thin border (WS_BORDER)
  kSunken = 1u << 5,             // sunken edge (WS_EX_STATICEDGE)
  kClientEdge = 1u << 6,         // deep sunken edge (WS_EX_CLIENTEDGE)
  kDoubleBorder = 1u << 7,       // double border (WS_EX_DLGMODALFRAME)
  kCentre = 1u << 8,             // centred text (SS_CENTER, ES_CENTER, BS_CENTER)
  kRight = 1u << 9,              // right-aligned text (SS_RIGHT, ES_RIGHT)
  kReadOnly = 1u << 10,          // ES_READONLY
  kNumber = 1u << 11,            // digits only (ES_NUMBER)
  kAutoHScroll = 1u << 12,       // ES_AUTOHSCROLL
  kMultiline = 1u << 13,         // ES_MULTILINE
  kPushLike = 1u << 14,          // radio or check box drawn as a push button (BS_PUSHLIKE)
  kBitmapOnly = 1u << 15,        // button shows only its picture (BS_BITMAP)
  kNoTicks = 1u << 16,           // trackbar without tick marks (TBS_NOTICKS)
  kSmooth = 1u << 17,            // smooth progress bar (PBS_SMOOTH)
  kVScroll = 1u << 18,           // vertical scroll bar (WS_VSCROLL)
  kNoIntegralHeight = 1u << 19,  // LBS_NOINTEGRALHEIGHT
  kNotify = 1u << 20,            // notifies its parent (LBS_NOTIFY, SS_NOTIFY, BS_NOTIFY)
  kNoSelection = 1u << 21,       // list box items cannot be selected (LBS_NOSEL)
  kCentreImage = 1u << 22,       // picture centred in the control (SS_CENTERIMAGE)
  kClipSiblings = 1u << 23,      // never paints over the controls that lie above it (WS_CLIPSIBLINGS)
  // A picture drawn for the standard dialog font (dialog base units of 6 x 13
  // pixels at 96 dots per inch), scaled when the dialog's font has other
  // units, so that it keeps its size and place in dialog units: controls laid
  // over it stay over the same part of the picture.
  kKeepDialogUnits = 1u << 24,
  // Horizontal scroll bar (WS_HSCROLL). A list box with it scrolls as far as
  // its widest line: each line added widens the scrolling range to fit it.
  kHScroll = 1u << 25,
  // An edit box whose one line of text sits in the middle of its height, not
  // at its top (a box taller than a line).
  kCentreVertically = 1u << 26,
};

// Dialog styles.
enum DialogStyle : std::uint32_t {
  kDlgCaption = 1u << 0,      // title bar (WS_CAPTION)
  kDlgSysMenu = 1u << 1,      // system menu and close box (WS_SYSMENU)
  kDlgModalFrame = 1u << 2,   // DS_MODALFRAME
  kDlgAppWindow = 1u << 3,    // shown in the task bar (WS_EX_APPWINDOW)
  kDlgCentre = 1u << 4,       // centred on the screen (DS_CENTER)
  kDlgMinimizeBox = 1u << 5,  // WS_MINIMIZEBOX
};

inline constexpr std::uint32_t kDlgStandard = kDlgCaption | kDlgSysMenu | kDlgModalFrame;

struct ControlTemplate {
  int id = kIdStatic;
  ControlKind kind = ControlKind::Text;
  std::string text;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  std::uint32_t style = 0;
  int image = 0;                   // Picture / IconPicture: resource id shown
  std::vector<std::string> items;  // ComboBox: initial items (the template's data)

  bool Has(std::uint32_t s) const { return (style & s) == s; }
};

// A dialog at position 0, 0 opens centred over its owner (on the screen
// without one), as the class library places its dialogs.
struct DialogTemplate {
  int id = 0;
  std::string caption;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  std::uint32_t style = kDlgStandard;
  FontSpec font{};
  std::vector<ControlTemplate> controls;

  // The first control with ID, or nullptr.
  const ControlTemplate* Find(int controlId) const;
  bool Has(std::uint32_t s) const { return (style & s) == s; }
};

// Builders in the manner of a resource script's control statements.
ControlTemplate PushButton(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style = kTabStop);
ControlTemplate DefPushButton(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style = kTabStop);
ControlTemplate CheckBox(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style = kTabStop);
ControlTemplate AutoCheckBox(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style = kTabStop);
ControlTemplate RadioButton(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style = 0);
ControlTemplate AutoRadioButton(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style = 0);
ControlTemplate GroupBox(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style = 0);
ControlTemplate Text(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style = 0);
ControlTemplate Picture(int id, int bitmapId, int x, int y, int cx, int cy, std::uint32_t style = 0);
ControlTemplate IconPicture(int id, int iconId, int x, int y, int cx, int cy, std::uint32_t style = 0);
ControlTemplate Edit(int id, int x, int y, int cx, int cy, std::uint32_t style = kTabStop | kAutoHScroll);
ControlTemplate ComboBox(int id, std::vector<std::string> items, int x, int y, int cx, int cy,
                         std::uint32_t style = kTabStop | kVScroll);
ControlTemplate ListBox(int id, int x, int y, int cx, int cy, std::uint32_t style = kTabStop | kVScroll | kBorder);
ControlTemplate Trackbar(int id, int x, int y, int cx, int cy, std::uint32_t style = kTabStop);
ControlTemplate Progress(int id, int x, int y, int cx, int cy, std::uint32_t style = kSmooth);
ControlTemplate HotKey(int id, int x, int y, int cx, int cy, std::uint32_t style = kTabStop);
ControlTemplate CanvasArea(int id, int x, int y, int cx, int cy, std::uint32_t style = 0);

bool IsButtonKind(ControlKind kind);
bool IsPushButtonKind(ControlKind kind);
bool IsRadioKind(ControlKind kind);

}  // namespace ui
