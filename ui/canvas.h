// Custom drawing: a control of kind Canvas (ui/template.h) paints by calling
// the handler its dialog mapped with CDialog::MapDraw, which draws on a
// Canvas. The same drawing code makes a picture in memory (RenderImage) for
// the clipboard and for files.
//
// Coordinates are pixels from the top left corner of the surface. The
// surface starts white. Scale() is the display's scaling (1.0 at 96 dots per
// inch, 1.5 at 144): a drawing multiplies its line widths, font sizes and
// margins by it so that it stays legible at every scaling.
#pragma once

#include <functional>
#include <string_view>

#include "ui/image.h"
#include "ui/types.h"

namespace ui {

class CDialog;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(Point, Point) = default;
};

// The pixels LEFT <= x < RIGHT, TOP <= y < BOTTOM.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend bool operator==(Rect, Rect) = default;
};

struct Pen {
  Color color{};
  int width = 1;  // pixels
  bool dashed = false;
  friend bool operator==(Pen, Pen) = default;
};

// Where a text lies against its anchor point.
enum class HAlign : std::uint8_t { Left, Centre, Right };  // the anchor at its left end, middle, right end
enum class VAlign : std::uint8_t { Top, Middle, Bottom };  // the anchor at its top, middle, bottom

struct TextStyle {
  Color color{};
  int points = 8;  // at 96 dots per inch; the surface multiplies it by its Scale()
  bool bold = false;
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Top;
  friend bool operator==(TextStyle, TextStyle) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual Size GetSize() const = 0;
  virtual double Scale() const = 0;

  virtual void FillRect(Rect r, Color c) = 0;
  // The outline of R, inside it, PEN.width pixels wide (at least one): four
  // filled bands, the same on every surface.
  virtual void FrameRect(Rect r, Pen pen) {
    const int w = pen.width > 1 ? pen.width : 1;
    FillRect({r.left, r.top, r.right, r.top + w}, pen.color);
    FillRect({r.left, r.bottom - w, r.right, r.bottom}, pen.color);
    FillRect({r.left, r.top, r.left + w, r.bottom}, pen.color);
    FillRect({r.right - w, r.top, r.right, r.bottom}, pen.color);
  }
  // From A to B, both ends drawn.
  virtual void Line(Point a, Point b, Pen pen) = 0;
  // A filled disc of RADIUS pixels around CENTRE with a one-pixel-wide
  // BORDER.
  virtual void Marker(Point centre, int radius, Color fill, Color border) = 0;
  // UTF-8 text, one line, in the dialog's face.
  virtual void Text(Point anchor, std::string_view text, TextStyle style) = 0;
  // Drawing outside R is dropped until Unclip().
  virtual void Clip(Rect r) = 0;
  virtual void Unclip() = 0;
};

using DrawHandler = std::function<void(Canvas&)>;

// A picture of SIZE pixels drawn by DRAW on a white surface at SCALE. On
// Windows it is drawn with the same platform calls as a window; the headless
// twin draws the shapes without the letters.
Image RenderImage(Size size, double scale, const DrawHandler& draw);

// Puts IMAGE on the clipboard as a device-independent bitmap (CF_DIB), opened
// for OWNER's window. False when the clipboard could not be opened or filled.
bool SetClipboardImage(CDialog* owner, const Image& image);

}  // namespace ui
