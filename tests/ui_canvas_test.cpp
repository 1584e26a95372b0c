// The dialog layer's canvas on the headless twin: a canvas is painted by its
// drawing handler when the window opens and again when invalidated, on a
// surface of its size; reading a drawing of another kind of control is a
// problem of the test; a picture in memory is drawn by the same handler.
#include <gtest/gtest.h>

#include "ui/canvas.h"
#include "ui/dialog.h"
#include "ui/headless/headless.h"

namespace {

using ui::headless::DrawOp;
using ui::headless::Session;

constexpr int kTemplate = 9001;
constexpr int kArea = 10;
constexpr int kBlank = 11;  // a canvas without a handler
constexpr int kRedraw = 12;

const ui::DialogTemplate& CanvasTemplate() {
  static const ui::DialogTemplate t{
      .id = kTemplate,
      .caption = "Canvas",
      .cx = 200,
      .cy = 120,
      .font = ui::FontSpec{},  // given: left to its default, GCC 12 at -O3 warns of it as uninitialised
      .controls = {ui::CanvasArea(kArea, 0, 0, 100, 80), ui::CanvasArea(kBlank, 100, 0, 100, 80),
                   ui::PushButton(kRedraw, "Redraw", 0, 90, 50, 14),
                   ui::DefPushButton(ui::kIdCancel, "Close", 60, 90, 50, 14)},
  };
  return t;
}

// Draws a line across the whole surface, a disc in its middle and a label,
// with the count of paintings so far in the label.
void Drawing(ui::Canvas& canvas, int& paints) {
  const ui::Size s = canvas.GetSize();
  canvas.Line({0, 0}, {s.cx - 1, s.cy - 1}, {ui::Rgb(255, 0, 0), 3});
  canvas.Marker({s.cx / 2, s.cy / 2}, 4, ui::Rgb(0, 0, 255), ui::Rgb(0, 0, 0));
  canvas.Text({1, 1}, "paint " + std::to_string(++paints), {});
}

class CCanvasDlg : public ui::CDialog {
 public:
  CCanvasDlg() : ui::CDialog(CanvasTemplate()) {
    MapDraw(kArea, [this](ui::Canvas& c) { Drawing(c, paints_); });
    MapClicked(kRedraw, [this] { InvalidateDlgItem(kArea); });
  }

 private:
  int paints_ = 0;
};

TEST(UiCanvas, PaintedOnOpeningAndWhenInvalidatedOnASurfaceOfItsSize) {
  Session session;
  session.When(kTemplate)
      .Inspect([](ui::headless::DialogView& v) {
        const ui::headless::CanvasDrawing d = v.Drawing(kArea);
        EXPECT_EQ(d.paints, 1);
        EXPECT_EQ(d.size, (ui::Size{150, 130}));  // 100 x 80 dialog units at 6 x 13 pixels per 4 x 8
        EXPECT_EQ(d.scale, 1.0);
        ASSERT_EQ(d.ops.size(), 3u);
        EXPECT_EQ(d.ops[0].kind, DrawOp::Kind::Line);
        EXPECT_EQ(d.ops[0].b, (ui::Point{149, 129}));
        EXPECT_EQ(d.ops[1].kind, DrawOp::Kind::Marker);
        EXPECT_EQ(d.ops[2].text, "paint 1");
        // A canvas without a handler is painted white: nothing drawn.
        EXPECT_EQ(v.Drawing(kBlank).paints, 1);
        EXPECT_TRUE(v.Drawing(kBlank).ops.empty());
      })
      .Click(kRedraw)
      .Inspect([](ui::headless::DialogView& v) {
        EXPECT_EQ(v.Drawing(kArea).paints, 2);
        EXPECT_EQ(v.Drawing(kArea).ops.back().text, "paint 2");
        EXPECT_EQ(v.Drawing(kBlank).paints, 1);  // only the invalidated one
      })
      .Click(kArea)  // a click on a canvas does nothing
      .Escape();
  CCanvasDlg dialog;
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_EQ(session.Closed()[0].View().Drawing(kArea).paints, 2);
}

TEST(UiCanvas, ReadingTheDrawingOfAnotherControlIsAProblem) {
  Session session;
  session.When(kTemplate)
      .Inspect([](ui::headless::DialogView& v) { EXPECT_TRUE(v.Drawing(kRedraw).ops.empty()); })
      .Escape();
  CCanvasDlg dialog;
  dialog.DoModal();
  ASSERT_EQ(session.Problems().size(), 1u);
  EXPECT_NE(session.Problems()[0].find("not a canvas"), std::string::npos) << session.Problems()[0];
}

TEST(UiCanvas, RenderImageDrawsTheShapesOnAWhitePicture) {
  Session session;
  int paints = 0;
  const ui::Image image = ui::RenderImage({40, 30}, 1.0, [&paints](ui::Canvas& c) { Drawing(c, paints); });
  ASSERT_EQ(image.width, 40);
  ASSERT_EQ(image.height, 30);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(image.At(0, 0), ui::Rgb(255, 0, 0));    // the line's first end
  EXPECT_EQ(image.At(39, 29), ui::Rgb(255, 0, 0));  // and its last
  EXPECT_EQ(image.At(1, 0), ui::Rgb(255, 0, 0));    // three pixels wide
  EXPECT_EQ(image.At(20, 15), ui::Rgb(0, 0, 255));  // the disc's middle
  EXPECT_EQ(image.At(20, 11), ui::Rgb(0, 0, 0));    // its border
  EXPECT_EQ(image.At(39, 0), ui::Rgb(255, 255, 255));
}

TEST(UiCanvas, APictureOnTheClipboardReplacesTheTextAndTheOtherWayRound) {
  Session session;
  const ui::Image image = ui::RenderImage({4, 3}, 1.0, {});
  EXPECT_TRUE(ui::SetClipboardText(nullptr, "text"));
  EXPECT_TRUE(ui::SetClipboardImage(nullptr, image));
  EXPECT_EQ(session.Clipboard(), "");
  ASSERT_TRUE(session.ClipboardImage().has_value());
  EXPECT_EQ(session.ClipboardImage()->rgb, image.rgb);
  EXPECT_TRUE(ui::SetClipboardText(nullptr, "text"));
  EXPECT_EQ(session.Clipboard(), "text");
  EXPECT_FALSE(session.ClipboardImage().has_value());
}

}  // namespace
