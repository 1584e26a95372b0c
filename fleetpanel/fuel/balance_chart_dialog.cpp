#include "fleetpanel/fuel/balance_chart_dialog.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "common/files.h"

namespace fuel {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

std::string BalanceSaveFailedMessage(std::string_view path) {
  std::string message = "The balance chart could not be saved as " + common::DisplayPath(path) + ".";
  if (const std::string_view cause = common::WriteFailureSentence(common::LastWriteFailureCause()); !cause.empty())
    message.append("\n").append(cause);
  return message;
}

PictureFormat PictureFormatFor(std::string_view path, int chosenType) {
  if (EndsWithNoCase(path, ".bmp")) return PictureFormat::Bmp;
  if (EndsWithNoCase(path, ".png")) return PictureFormat::Png;
  return chosenType == 1 ? PictureFormat::Bmp : PictureFormat::Png;
}

const ui::DialogTemplate& BalanceChartTemplate() {
  using namespace ui;
  static const DialogTemplate t{
      .id = IDD_BALANCE_CHART,
      .caption = "Balance",
      .cx = 380,
      .cy = 270,
      .style = kDlgStandard,
      .font = FontSpec{},
      .controls =
          {
              CanvasArea(IDC_BALANCE_CHART_AREA, 7, 7, 366, 234, kSunken),
              PushButton(IDC_BALANCE_CHART_COPY, "Copy", 7, 249, 60, 14, kGroup | kTabStop),
              PushButton(IDC_BALANCE_CHART_SAVE, "Save As...", 73, 249, 60, 14, kTabStop),
              DefPushButton(kIdCancel, "Close", 313, 249, 60, 14, kTabStop),
          },
  };
  return t;
}

void DrawBalanceChart(ui::Canvas& canvas, const BalanceChart& chart) {
  const ui::Size size = canvas.GetSize();
  const ChartLayout l = LayOutBalanceChart(chart, size.cx, size.cy, canvas.Scale());
  const ui::Rect plot{l.plot.left, l.plot.top, l.plot.right, l.plot.bottom};
  auto at = [](PixelPoint p) { return ui::Point{p.x, p.y}; };
  auto text = [&l](ui::HAlign h, ui::VAlign v, bool bold = false) {
    return ui::TextStyle{kBalanceText, bold ? l.titlePoints : l.textPoints, bold, h, v};
  };

  canvas.FillRect({0, 0, size.cx, size.cy}, kBalanceBackground);

  // The grid and the axes' labels.
  for (const Tick& t : l.macTicks) {
    canvas.Line({t.pixel, plot.top}, {t.pixel, plot.bottom - 1}, {kBalanceGrid, 1});
    canvas.Text({t.pixel, l.macLabelY}, t.label, text(ui::HAlign::Centre, ui::VAlign::Top));
  }
  for (const Tick& t : l.weightTicks) {
    canvas.Line({plot.left, t.pixel}, {plot.right - 1, t.pixel}, {kBalanceGrid, 1});
    canvas.Text({l.weightLabelX, t.pixel}, t.label, text(ui::HAlign::Right, ui::VAlign::Middle));
  }
  canvas.FrameRect(plot, {kBalanceAxis, 1});

  // The limits, then the flight over them; nothing spills out of the plot.
  canvas.Clip(plot);
  for (const PlacedLine& line : l.weightLimits) {
    canvas.Line({plot.left, line.pixel}, {plot.right - 1, line.pixel}, {kBalanceWeightLimit, l.limitWidth, true});
    canvas.Text(at(line.labelAt), line.label,
                {kBalanceWeightLimit, l.textPoints, false, ui::HAlign::Left, ui::VAlign::Bottom});
  }
  auto cgLimit = [&](const std::optional<PlacedLine>& line, ui::HAlign labelSide) {
    if (!line) return;
    canvas.Line({line->pixel, plot.top}, {line->pixel, plot.bottom - 1}, {kBalanceCgLimit, l.limitWidth});
    canvas.Text(at(line->labelAt), line->label, {kBalanceCgLimit, l.textPoints, false, labelSide, ui::VAlign::Bottom});
  };
  cgLimit(l.forwardLimit, ui::HAlign::Left);
  cgLimit(l.aftLimit, ui::HAlign::Right);
  for (std::size_t i = 1; i < l.points.size(); ++i) {
    canvas.Line(at(l.points[i - 1].at), at(l.points[i].at), {kBalancePath, l.lineWidth});
  }
  for (const PlacedPoint& p : l.points) {
    canvas.Marker(at(p.at), l.markerRadius, p.outsideLimits ? kBalancePointOutside : kBalancePoint, kBalanceAxis);
    canvas.Text(
        at(p.labelAt), p.label,
        {p.outsideLimits ? kBalancePointOutside : kBalanceText, l.textPoints, true,
         p.labelOnLeft ? ui::HAlign::Right : ui::HAlign::Left, p.labelAbove ? ui::VAlign::Bottom : ui::VAlign::Top});
  }
  canvas.Unclip();

  canvas.Text(at(l.titleAt), l.title, text(ui::HAlign::Centre, ui::VAlign::Top, /*bold=*/true));
  canvas.Text(at(l.weightCaptionAt), l.weightCaption, text(ui::HAlign::Left, ui::VAlign::Bottom));
  canvas.Text(at(l.macCaptionAt), l.macCaption, text(ui::HAlign::Centre, ui::VAlign::Top));
  if (!l.note.empty()) canvas.Text(at(l.noteAt), l.note, text(ui::HAlign::Left, ui::VAlign::Top));
}

namespace {

class CBalanceChartDlg : public ui::CDialog {
 public:
  CBalanceChartDlg(ui::CDialog* owner, const BalanceChart& chart, std::string_view fileName)
      : ui::CDialog(BalanceChartTemplate(), owner), chart_(chart), fileName_(fileName) {
    MapDraw(IDC_BALANCE_CHART_AREA, [this](ui::Canvas& canvas) { DrawBalanceChart(canvas, chart_); });
    MapClicked(IDC_BALANCE_CHART_COPY, [this] { OnCopy(); });
    MapClicked(IDC_BALANCE_CHART_SAVE, [this] { OnSave(); });
  }

 protected:
  bool OnInitDialog() override {
    ui::CDialog::OnInitDialog();
    GotoDlgCtrl(ui::kIdCancel);
    return false;
  }

  void OnCopy() {
    if (!ui::SetClipboardImage(this, Picture())) {
      MessageBox(kBalanceCopyFailedMessage, ui::kErrorCaption, ui::MessageIcon::Error);
    }
  }

  void OnSave() {
    const std::optional<ui::SaveFileChoice> choice =
        ui::AskSaveFile(this, {"Save Balance Chart", fileName_, "PNG pictures (*.png)", "png", ui::DocumentsFolder()},
                        {{"BMP pictures (*.bmp)", "bmp"}});
    if (!choice) return;
    const ui::Image picture = Picture();
    const std::string bytes = PictureFormatFor(choice->path, choice->type) == PictureFormat::Bmp
                                  ? ui::EncodeBmp(picture)
                                  : ui::EncodePng(picture);
    if (!common::ReplaceFileAtomically(choice->path, bytes)) {
      MessageBox(BalanceSaveFailedMessage(choice->path), ui::kErrorCaption, ui::MessageIcon::Error);
    }
  }

 private:
  ui::Image Picture() const {
    return ui::RenderImage(kBalancePictureSize, kBalancePictureScale,
                           [this](ui::Canvas& canvas) { DrawBalanceChart(canvas, chart_); });
  }

  BalanceChart chart_;
  std::string fileName_;
};

}  // namespace

int RunBalanceChart(ui::CDialog* owner, const BalanceChart& chart, std::string_view fileName) {
  CBalanceChartDlg dialog(owner, chart, fileName);
  return static_cast<int>(dialog.DoModal());
}

}  // namespace fuel
