// Custom drawing with GDI: a canvas control paints into a memory bitmap that
// is then copied to the screen in one go (no flicker), and a picture for the
// clipboard or a file is drawn the same way into a bitmap of its own.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/win32/win.h"
#include "ui/detail.h"

namespace ui {

using win32::Widen;

namespace {

COLORREF Ref(Color c) { return RGB(c.r, c.g, c.b); }

// Draws on DC (a memory device context) of SIZE pixels. The pens, brushes
// and fonts it makes are released as each call ends.
class GdiCanvas : public Canvas {
 public:
  GdiCanvas(HDC dc, Size size, double scale) : dc_(dc), size_(size), scale_(scale) { SetBkMode(dc_, TRANSPARENT); }
  ~GdiCanvas() override { SelectClipRgn(dc_, nullptr); }
  Size GetSize() const override { return size_; }
  double Scale() const override { return scale_; }

  void FillRect(Rect r, Color c) override {
    HBRUSH brush = CreateSolidBrush(Ref(c));
    const RECT rect{r.left, r.top, r.right, r.bottom};
    ::FillRect(dc_, &rect, brush);
    DeleteObject(brush);
  }

  void Line(Point a, Point b, Pen pen) override {
    // A geometric pen keeps its dashes at any width (a cosmetic one dashes
    // only when one pixel wide); square ends so that both ends are drawn.
    LOGBRUSH brush{BS_SOLID, Ref(pen.color), 0};
    const DWORD style = PS_GEOMETRIC | (pen.dashed ? PS_DASH : PS_SOLID) | PS_ENDCAP_SQUARE | PS_JOIN_MITER;
    HPEN p = ExtCreatePen(style, static_cast<DWORD>(std::max(pen.width, 1)), &brush, 0, nullptr);
    HGDIOBJ old = SelectObject(dc_, p);
    MoveToEx(dc_, a.x, a.y, nullptr);
    LineTo(dc_, b.x, b.y);
    SelectObject(dc_, old);
    DeleteObject(p);
  }

  void Marker(Point centre, int radius, Color fill, Color border) override {
    HBRUSH brush = CreateSolidBrush(Ref(fill));
    HPEN pen = CreatePen(PS_SOLID, 1, Ref(border));
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    HGDIOBJ oldPen = SelectObject(dc_, pen);
    Ellipse(dc_, centre.x - radius, centre.y - radius, centre.x + radius + 1, centre.y + radius + 1);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }

  void Text(Point anchor, std::string_view text, TextStyle style) override {
    const std::wstring wide = Widen(text);
    const int height = -static_cast<int>(std::lround(style.points * 96.0 * scale_ / 72.0));
    HFONT font = CreateFontW(height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                             L"MS Shell Dlg 2");
    HGDIOBJ old = SelectObject(dc_, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &extent);
    int x = anchor.x;
    int y = anchor.y;
    if (style.h == HAlign::Centre) x -= extent.cx / 2;
    if (style.h == HAlign::Right) x -= extent.cx;
    if (style.v == VAlign::Middle) y -= extent.cy / 2;
    if (style.v == VAlign::Bottom) y -= extent.cy;
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextColor(dc_, Ref(style.color));
    TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(wide.size()));
    SelectObject(dc_, old);
    DeleteObject(font);
  }

  void Clip(Rect r) override {
    SelectClipRgn(dc_, nullptr);
    IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);
  }
  void Unclip() override { SelectClipRgn(dc_, nullptr); }

 private:
  HDC dc_;
  Size size_;
  double scale_;
};

// A 32-bit top-down DIB section of SIZE selected into a new memory DC, white.
struct MemorySurface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;

  MemorySurface(HDC reference, Size size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(reference);
    bitmap = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !bitmap) return;
    old = SelectObject(dc, bitmap);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const RECT all{0, 0, size.cx, size.cy};
    ::FillRect(dc, &all, white);
  }
  ~MemorySurface() {
    if (old) SelectObject(dc, old);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
  }
  bool Ok() const { return dc && bitmap && bits; }
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;
};

double ScaleOf(HDC dc) { return std::max(GetDeviceCaps(dc, LOGPIXELSY), 1) / 96.0; }

}  // namespace

namespace win32 {

void PaintCanvas(CDialog& dialog, const DRAWITEMSTRUCT& item) {
  const Size size{item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top};
  if (size.cx <= 0 || size.cy <= 0) return;
  MemorySurface surface(item.hDC, size);
  if (!surface.Ok()) return;
  {
    GdiCanvas canvas(surface.dc, size, ScaleOf(item.hDC));
    detail::Backend::Draw(dialog, static_cast<int>(item.CtlID), canvas);
  }
  GdiFlush();
  BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, size.cx, size.cy, surface.dc, 0, 0, SRCCOPY);
}

}  // namespace win32

Image RenderImage(Size size, double scale, const DrawHandler& draw) {
  Image image(size.cx, size.cy, Rgb(255, 255, 255));
  if (size.cx <= 0 || size.cy <= 0) return image;
  HDC screen = GetDC(nullptr);
  {
    MemorySurface surface(screen, size);
    if (surface.Ok()) {
      {
        GdiCanvas canvas(surface.dc, size, scale);
        if (draw) draw(canvas);
      }
      GdiFlush();
      // Blue, green, red, unused: one 32-bit word per pixel.
      const auto* bgrx = static_cast<const unsigned char*>(surface.bits);
      for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
          const unsigned char* p =
              bgrx +
              (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.cx) + static_cast<std::size_t>(x)) * 4;
          image.Set(x, y, Rgb(p[2], p[1], p[0]));
        }
      }
    }
  }
  ReleaseDC(nullptr, screen);
  return image;
}

}  // namespace ui
