// The headless twin's drawing: a canvas's painting is recorded operation by
// operation (what a test reads), and a picture in memory is drawn by a small
// software rasteriser. The twin has no fonts: its pictures hold the shapes,
// not the letters (the recorded operations keep every text).
#include <algorithm>
#include <cstdlib>

#include "ui/detail.h"
#include "ui/headless/state.h"

namespace ui::headless {

namespace {

DrawOp Op(DrawOp::Kind kind) {
  DrawOp op;
  op.kind = kind;
  return op;
}

}  // namespace

void RecordingCanvas::FillRect(Rect r, Color c) {
  DrawOp op = Op(DrawOp::Kind::FillRect);
  op.rect = r;
  op.color = c;
  ops.push_back(std::move(op));
}

void RecordingCanvas::FrameRect(Rect r, Pen pen) {
  DrawOp op = Op(DrawOp::Kind::FrameRect);
  op.rect = r;
  op.pen = pen;
  ops.push_back(std::move(op));
}

void RecordingCanvas::Line(Point a, Point b, Pen pen) {
  DrawOp op = Op(DrawOp::Kind::Line);
  op.a = a;
  op.b = b;
  op.pen = pen;
  ops.push_back(std::move(op));
}

void RecordingCanvas::Marker(Point centre, int radius, Color fill, Color border) {
  DrawOp op = Op(DrawOp::Kind::Marker);
  op.a = centre;
  op.radius = radius;
  op.color = fill;
  op.border = border;
  ops.push_back(std::move(op));
}

void RecordingCanvas::Text(Point anchor, std::string_view text, TextStyle style) {
  DrawOp op = Op(DrawOp::Kind::Text);
  op.a = anchor;
  op.color = style.color;
  op.text = std::string(text);
  op.style = style;
  ops.push_back(std::move(op));
}

void RecordingCanvas::Clip(Rect r) {
  DrawOp op = Op(DrawOp::Kind::Clip);
  op.rect = r;
  ops.push_back(std::move(op));
}

void RecordingCanvas::Unclip() { ops.push_back(Op(DrawOp::Kind::Unclip)); }

void PaintCanvas(detail::DialogWindow& w, int id) {
  ControlState* c = w.state.Find(id);
  if (!c) return;
  RecordingCanvas canvas({PixelsX(c->cx), PixelsY(c->cy)}, 1.0);
  const bool drawn = detail::Backend::Draw(*w.dialog, id, canvas);
  // The window may have changed under the handler: find the control again.
  c = w.state.Find(id);
  if (!c) return;
  c->drawing.size = canvas.GetSize();
  c->drawing.scale = canvas.Scale();
  ++c->drawing.paints;
  c->drawing.ops = drawn ? std::move(canvas.ops) : std::vector<DrawOp>{};
}

namespace {

// Draws on an Image: straight lines of any width (dashes of three widths'
// length on, two off), rectangles and discs, within the clip.
class PixelCanvas : public Canvas {
 public:
  PixelCanvas(Image& image, double scale) : image_(image), scale_(scale) { Unclip(); }
  Size GetSize() const override { return {image_.width, image_.height}; }
  double Scale() const override { return scale_; }

  void FillRect(Rect r, Color c) override {
    for (int y = std::max(r.top, clip_.top); y < std::min(r.bottom, clip_.bottom); ++y) {
      for (int x = std::max(r.left, clip_.left); x < std::min(r.right, clip_.right); ++x) image_.Set(x, y, c);
    }
  }

  void Line(Point a, Point b, Pen pen) override {
    const int w = std::max(pen.width, 1);
    const int dx = std::abs(b.x - a.x);
    const int dy = std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    const int dash = 3 * w + 2;
    const int gap = 2 * w + 2;
    int error = dx - dy;
    Point p = a;
    for (int step = 0;; ++step) {
      if (!pen.dashed || step % (dash + gap) < dash) {
        FillRect({p.x - (w - 1) / 2, p.y - (w - 1) / 2, p.x + w / 2 + 1, p.y + w / 2 + 1}, pen.color);
      }
      if (p == b) break;
      const int twice = 2 * error;
      if (twice > -dy) {
        error -= dy;
        p.x += sx;
      }
      if (twice < dx) {
        error += dx;
        p.y += sy;
      }
    }
  }

  void Marker(Point centre, int radius, Color fill, Color border) override {
    const int outer = radius * radius;
    const int inner = (radius - 1) * (radius - 1);
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        const int d = dx * dx + dy * dy;
        if (d > outer) continue;
        const Point p{centre.x + dx, centre.y + dy};
        if (clip_.Contains(p)) image_.Set(p.x, p.y, d > inner ? border : fill);
      }
    }
  }

  void Text(Point, std::string_view, TextStyle) override {}

  void Clip(Rect r) override {
    clip_ = {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, image_.width),
             std::min(r.bottom, image_.height)};
  }
  void Unclip() override { clip_ = {0, 0, image_.width, image_.height}; }

 private:
  Image& image_;
  double scale_;
  Rect clip_{};
};

}  // namespace

}  // namespace ui::headless

namespace ui {

Image RenderImage(Size size, double scale, const DrawHandler& draw) {
  Image image(size.cx, size.cy, Rgb(255, 255, 255));
  headless::PixelCanvas canvas(image, scale);
  if (draw) draw(canvas);
  headless::Log("picture drawn: " + std::to_string(size.cx) + " x " + std::to_string(size.cy));
  return image;
}

}  // namespace ui
