// The balance window on the headless twin, played by the scripted user: what
// the chart area draws (the points, the path, the limit lines and their
// labels), Copy (a picture on the clipboard) and Save As (a PNG or BMP file).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fleetpanel/fuel/balance_chart_dialog.h"
#include "tests/test_support.h"
#include "ui/headless/headless.h"

namespace {

using namespace fuel;
using ui::headless::DialogView;
using ui::headless::DrawOp;
using ui::headless::Session;

BalanceChart Flight() {
  BalanceChart c;
  c.title = "A320-200: balance of the planned flight";
  c.unit = "kg";
  c.forwardLimit = 18.0;
  c.aftLimit = 37.5;
  c.weightLimits = {{"MZFW", 62500}, {"MTOW", 77000}, {"MLW", 64500}};
  c.points = {{"ZFW", 58200, 27.4}, {"TOW", 71300, 17.1}, {"LW", 63900, 26.2}};  // take-off forward of the limit
  return c;
}

std::vector<DrawOp> OfKind(const std::vector<DrawOp>& ops, DrawOp::Kind kind) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : ops) {
    if (op.kind == kind) out.push_back(op);
  }
  return out;
}

bool HasText(const std::vector<DrawOp>& ops, const std::string& text) {
  for (const DrawOp& op : OfKind(ops, DrawOp::Kind::Text)) {
    if (op.text == text) return true;
  }
  return false;
}

TEST(BalanceChartWindow, DrawsThePointsJoinedInOrderAndTheLimitLines) {
  const BalanceChart chart = Flight();
  Session session;
  session.When(IDD_BALANCE_CHART)
      .Inspect([&chart](DialogView& v) {
        EXPECT_EQ(v.Caption(), "Balance");
        EXPECT_EQ(v.Focus(), ui::kIdCancel);
        const ui::headless::CanvasDrawing d = v.Drawing(IDC_BALANCE_CHART_AREA);
        EXPECT_EQ(d.paints, 1);
        ASSERT_GT(d.size.cx, 400);
        ASSERT_GT(d.size.cy, 300);
        // Where the layout for the area's own size puts everything.
        const ChartLayout l = LayOutBalanceChart(chart, d.size.cx, d.size.cy, d.scale);
        const std::vector<DrawOp> markers = OfKind(d.ops, DrawOp::Kind::Marker);
        ASSERT_EQ(markers.size(), 3u);
        const ui::Color fills[] = {kBalancePoint, kBalancePointOutside, kBalancePoint};
        for (std::size_t i = 0; i < 3; ++i) {
          SCOPED_TRACE(chart.points[i].label);
          EXPECT_EQ(markers[i].a, (ui::Point{l.X(chart.points[i].percentMac), l.Y(chart.points[i].weight)}));
          EXPECT_EQ(markers[i].color, fills[i]);
          EXPECT_EQ(markers[i].radius, l.markerRadius);
        }
        // The path: ZFW to TOW, TOW to LW.
        std::vector<std::pair<ui::Point, ui::Point>> path;
        for (const DrawOp& op : OfKind(d.ops, DrawOp::Kind::Line)) {
          if (op.pen.color == kBalancePath) path.emplace_back(op.a, op.b);
        }
        EXPECT_EQ(path, (std::vector<std::pair<ui::Point, ui::Point>>{{markers[0].a, markers[1].a},
                                                                      {markers[1].a, markers[2].a}}));
        // The weight limits: dashed lines across the plot at their weights.
        std::vector<int> weightLines;
        std::vector<int> cgLines;
        for (const DrawOp& op : OfKind(d.ops, DrawOp::Kind::Line)) {
          if (op.pen.color == kBalanceWeightLimit) {
            EXPECT_TRUE(op.pen.dashed);
            EXPECT_EQ(op.a.y, op.b.y);
            EXPECT_EQ(op.a.x, l.plot.left);
            EXPECT_EQ(op.b.x, l.plot.right - 1);
            weightLines.push_back(op.a.y);
          }
          if (op.pen.color == kBalanceCgLimit) {
            EXPECT_EQ(op.a.x, op.b.x);
            cgLines.push_back(op.a.x);
          }
        }
        EXPECT_EQ(weightLines, (std::vector<int>{l.Y(62500), l.Y(77000), l.Y(64500)}));
        EXPECT_EQ(cgLines, (std::vector<int>{l.X(18.0), l.X(37.5)}));
        for (const char* text :
             {"MZFW 62500", "MTOW 77000", "MLW 64500", "FWD 18.0%", "AFT 37.5%", "ZFW 27.4%", "TOW 17.1%", "LW 26.2%",
              "Weight (kg)", "Centre of gravity (% MAC)", "A320-200: balance of the planned flight"}) {
          EXPECT_TRUE(HasText(d.ops, text)) << text;
        }
        // The limits and the flight are clipped to the plot.
        const std::vector<DrawOp> clips = OfKind(d.ops, DrawOp::Kind::Clip);
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].rect, (ui::Rect{l.plot.left, l.plot.top, l.plot.right, l.plot.bottom}));
      })
      .Escape();
  EXPECT_EQ(RunBalanceChart(/*owner=*/nullptr, chart, "A320 balance"), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

TEST(BalanceChartWindow, WithoutLimitsTheNoteIsShownAndNoPointIsMarked) {
  BalanceChart chart = Flight();
  chart.forwardLimit.reset();
  chart.aftLimit.reset();
  chart.note = "no published limits";
  Session session;
  session.When(IDD_BALANCE_CHART)
      .Inspect([](DialogView& v) {
        const std::vector<DrawOp> ops = v.Drawing(IDC_BALANCE_CHART_AREA).ops;
        EXPECT_TRUE(HasText(ops, "no published limits"));
        for (const DrawOp& op : OfKind(ops, DrawOp::Kind::Marker)) EXPECT_EQ(op.color, kBalancePoint);
        for (const DrawOp& op : OfKind(ops, DrawOp::Kind::Line)) EXPECT_NE(op.pen.color, kBalanceCgLimit);
      })
      .Click(ui::kIdCancel);
  EXPECT_EQ(RunBalanceChart(nullptr, chart, "A320 balance"), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

TEST(BalanceChartWindow, CopyPutsThePictureOfTheChartOnTheClipboard) {
  const BalanceChart chart = Flight();
  Session session;
  session.When(IDD_BALANCE_CHART).Click(IDC_BALANCE_CHART_COPY).Close();
  EXPECT_EQ(RunBalanceChart(nullptr, chart, "A320 balance"), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_TRUE(session.ClipboardImage().has_value());
  const ui::Image& picture = *session.ClipboardImage();
  ASSERT_EQ(picture.width, kBalancePictureSize.cx);
  ASSERT_EQ(picture.height, kBalancePictureSize.cy);
  // The picture's own layout: its size, at its scaling.
  const ChartLayout l = LayOutBalanceChart(chart, picture.width, picture.height, kBalancePictureScale);
  const ui::Color fills[] = {kBalancePoint, kBalancePointOutside, kBalancePoint};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(chart.points[i].label);
    EXPECT_EQ(picture.At(l.points[i].at.x, l.points[i].at.y), fills[i]);
  }
  EXPECT_EQ(picture.At(l.plot.left + 1, l.Y(62500)), kBalanceWeightLimit);  // a dash starts at the axis
  EXPECT_EQ(picture.At(l.X(37.5), (l.plot.top + l.plot.bottom) / 2), kBalanceCgLimit);
  EXPECT_EQ(picture.At(l.plot.left, l.plot.top), kBalanceAxis);
  EXPECT_EQ(picture.At(2, 2), kBalanceBackground);
}

TEST(BalanceChartWindow, SaveAsWritesPngOrBmpAsTheTypeOrTheExtensionSays) {
  const testsupport::TempSimFolder folder;
  const std::filesystem::path dir = folder.Root();
  const BalanceChart chart = Flight();
  Session session;
  session.AnswerSaveAs(std::nullopt);                                      // cancelled: nothing written
  session.AnswerSaveAs(ui::SaveFileChoice{(dir / "a").string(), 0});       // PNG, the first type
  session.AnswerSaveAs(ui::SaveFileChoice{(dir / "b").string(), 1});       // BMP, the second type
  session.AnswerSaveAs(ui::SaveFileChoice{(dir / "c.PNG").string(), 1});   // the extension wins
  session.AnswerSaveAs(ui::SaveFileChoice{(dir / "d.bmp").string(), -1});  // "All files"
  session.When(IDD_BALANCE_CHART)
      .Click(IDC_BALANCE_CHART_SAVE)
      .Click(IDC_BALANCE_CHART_SAVE)
      .Click(IDC_BALANCE_CHART_SAVE)
      .Click(IDC_BALANCE_CHART_SAVE)
      .Click(IDC_BALANCE_CHART_SAVE)
      .Click(IDC_BALANCE_CHART_COPY)
      .Escape();
  EXPECT_EQ(RunBalanceChart(nullptr, chart, "A320 balance"), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.MessageBoxes().empty());
  ASSERT_EQ(session.SaveAsRequests().size(), 5u);
  EXPECT_EQ(session.SaveAsRequests()[0],
            (ui::SaveFileRequest{"Save Balance Chart", "A320 balance", "PNG pictures (*.png)", "png",
                                 "C:\\Users\\pilot\\Documents"}));
  EXPECT_EQ(session.SaveAsOtherTypes()[0], (std::vector<ui::SaveFileType>{{"BMP pictures (*.bmp)", "bmp"}}));

  // Each file is the picture that Copy makes, in its format.
  ASSERT_TRUE(session.ClipboardImage().has_value());
  const std::string png = ui::EncodePng(*session.ClipboardImage());
  const std::string bmp = ui::EncodeBmp(*session.ClipboardImage());
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
  EXPECT_EQ(testsupport::Slurp(dir / "a"), png);
  EXPECT_EQ(testsupport::Slurp(dir / "b"), bmp);
  EXPECT_EQ(testsupport::Slurp(dir / "c.PNG"), png);
  EXPECT_EQ(testsupport::Slurp(dir / "d.bmp"), bmp);
}

TEST(BalanceChartWindow, AFailedSaveSaysSoAndWritesNothing) {
  const testsupport::TempSimFolder folder;
  const std::string path = (folder.Root() / "no such folder" / "chart.png").string();
  Session session;
  session.AnswerSaveAs(ui::SaveFileChoice{path, 0});
  session.When(IDD_BALANCE_CHART).Click(IDC_BALANCE_CHART_SAVE).Escape();
  EXPECT_EQ(RunBalanceChart(nullptr, Flight(), "A320 balance"), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  EXPECT_EQ(session.MessageBoxes()[0].caption, "ERROR");
  EXPECT_EQ(session.MessageBoxes()[0].text.rfind("The balance chart could not be saved as ", 0), 0u)
      << session.MessageBoxes()[0].text;
  EXPECT_EQ(session.MessageBoxes()[0].ownerTemplateId, IDD_BALANCE_CHART);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(BalanceChartWindow, PictureFormatFollowsTheExtensionThenTheChosenType) {
  struct Case {
    const char* path;
    int type;
    PictureFormat format;
  };
  const Case cases[] = {
      {"chart.png", 1, PictureFormat::Png}, {"chart.BMP", 0, PictureFormat::Bmp},
      {"chart", 0, PictureFormat::Png},     {"chart", 1, PictureFormat::Bmp},
      {"chart", -1, PictureFormat::Png},    {"chart.bmp.txt", 1, PictureFormat::Bmp},
      {"png", 1, PictureFormat::Bmp},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureFormatFor(c.path, c.type), c.format) << c.path << " " << c.type;
  }
}

}  // namespace
