// Small value types of the dialog layer: colours, fonts, message-box icons,
// command and scroll codes, hot-key flags, and the picture and icon handles.
//
// Nothing here includes a platform header; the values that mirror the
// platform's (command ids, icon styles, hot-key flags, scroll codes) have the
// platform's numbers so that they pass through unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

// Command ids of the standard buttons (and of Enter / Escape).
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
// Answers of a message box with Yes and No buttons.
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
// Id of a control that is never addressed (labels, group boxes).
inline constexpr int kIdStatic = -1;
// What a tool's entry function returns when it opens no window (no aircraft
// chosen, not installed), as DoModal does when a window cannot be created.
inline constexpr int kNoWindow = -1;

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(Color, Color) = default;
};

constexpr Color Rgb(int r, int g, int b) {
  return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// "r, g, b", for messages and test output.
std::string ToString(Color c);

struct FontSpec {
  std::string face = "MS Shell Dlg";
  int points = 8;
  int weight = 400;  // 400 normal, 700 bold
  // Every character the same width: the platform substitutes another
  // fixed-width face when FACE is missing (FIXED_PITCH | FF_MODERN).
  bool fixedPitch = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Icon of a message box (and the sound of MessageBeep). Exclamation and
// Warning are one and the same icon, as on the platform.
enum class MessageIcon : unsigned {
  None = 0x00,
  Error = 0x10,
  Question = 0x20,
  Exclamation = 0x30,
  Warning = 0x30,
  Information = 0x40,
};

// The buttons of a message box and which one Enter presses: MB_OK; MB_YESNO
// with Yes the default; MB_YESNO | MB_DEFBUTTON2 with No the default, for a
// question whose Yes should never be given by a hasty Enter.
enum class MessageButtons : unsigned {
  Ok = 0x0,
  YesNo = 0x4,
  YesNoDefaultNo = 0x104,
};

// True for the two boxes with Yes and No.
constexpr bool HasYesAndNo(MessageButtons buttons) {
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoDefaultNo;
}

// The captions of the programs' error and warning boxes, one text each
// wherever such a box opens. The caption names the kind of box; the icon is
// each box's own (a warning may carry the information icon).
inline constexpr std::string_view kErrorCaption = "ERROR";
inline constexpr std::string_view kWarningCaption = "WARNING";

// Notification codes of WM_COMMAND that the layer passes on.
enum class CommandCode : unsigned {
  Clicked = 0,         // BN_CLICKED
  SelChange = 1,       // CBN_SELCHANGE / LBN_SELCHANGE
  EditChange = 0x300,  // EN_CHANGE
};

// Codes of a horizontal scroll from a trackbar (TB_*).
enum class ScrollCode : unsigned {
  LineUp = 0,
  LineDown = 1,
  PageUp = 2,
  PageDown = 3,
  ThumbPosition = 4,
  ThumbTrack = 5,
  Top = 6,
  Bottom = 7,
  EndTrack = 8,
};

// Modifier flags of a hot-key control (high byte of its value).
inline constexpr unsigned kHotkeyShift = 0x01;
inline constexpr unsigned kHotkeyControl = 0x02;
inline constexpr unsigned kHotkeyAlt = 0x04;
inline constexpr unsigned kHotkeyExt = 0x08;

// "Default colour" of a progress bar that was never given one.
struct OptionalColor {
  bool set = false;
  Color color{};
  friend bool operator==(const OptionalColor&, const OptionalColor&) = default;
};

namespace detail {
struct BitmapData;
struct IconData;
struct BrushData;
}  // namespace detail

// A picture loaded from the program's resources. Copies share the picture;
// it is released with the last copy.
class Bitmap {
 public:
  Bitmap() = default;
  explicit Bitmap(std::shared_ptr<detail::BitmapData> data) : data_(std::move(data)) {}
  bool IsLoaded() const { return data_ != nullptr; }
  int ResourceId() const;
  detail::BitmapData* Data() const { return data_.get(); }

 private:
  std::shared_ptr<detail::BitmapData> data_;
};

// An icon from the program's resources, in its large and small sizes.
class Icon {
 public:
  Icon() = default;
  explicit Icon(std::shared_ptr<detail::IconData> data) : data_(std::move(data)) {}
  bool IsLoaded() const { return data_ != nullptr; }
  int ResourceId() const;
  detail::IconData* Data() const { return data_.get(); }

 private:
  std::shared_ptr<detail::IconData> data_;
};

// A solid brush of one colour, as the reflected colour query returns it. The
// backend's brush is released with the holder, as a bitmap's with its last copy;
// a brush moves but is not copied (each control owns its own).
class SolidBrush {
 public:
  SolidBrush() = default;
  explicit SolidBrush(Color c);
  SolidBrush(SolidBrush&&) noexcept = default;
  SolidBrush& operator=(SolidBrush&&) noexcept = default;
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;

  bool IsCreated() const { return data_ != nullptr; }
  Color GetColor() const { return color_; }
  detail::BrushData* Data() const { return data_.get(); }

 private:
  Color color_{};
  std::shared_ptr<detail::BrushData> data_;
};

// Loads a bitmap / icon resource of the program by id. Returns an empty handle
// when there is no such resource.
Bitmap LoadBitmapResource(int resourceId);
Icon LoadIconResource(int resourceId);

// Width and height of a large icon (SM_CXICON, SM_CYICON).
struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(Size, Size) = default;
};
Size LargeIconSize();

// Plays the system sound that goes with ICON (MessageBeep).
void MessageBeep(MessageIcon icon);

// The input language of the current keyboard layout: the low word of
// GetKeyboardLayout (0x0409 US English, 0x040C French, ...).
unsigned InputLanguage();

// Starts this program again with administrator rights (Windows asks the user),
// with the same command line and working folder. True when the new process
// was started; false when the user declined or it cannot be done here.
bool RestartAsAdministrator();

}  // namespace ui
