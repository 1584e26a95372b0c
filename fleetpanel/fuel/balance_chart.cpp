#include "fleetpanel/fuel/balance_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fuel {

namespace {

// Scale-1 margins around the plot: the weight labels at its left, the title
// and the weight caption above it, and below it three rows (% MAC labels,
// the axis's caption, the note).
constexpr int kLeftMargin = 60;
constexpr int kRightMargin = 16;
constexpr int kTopMargin = 40;
constexpr int kRowHeight = 18;
constexpr int kBottomMargin = 3 * kRowHeight + 4;
constexpr double kRelativeEps = 1e-9;

// The next nice step above STEP: 1 -> 2 -> 5 -> 10 times its power of ten.
double NextNiceStep(double step) {
  const double power = std::pow(10.0, std::floor(std::log10(step) + kRelativeEps));
  const double mantissa = step / power;
  if (mantissa < 1.5) return 2 * power;
  if (mantissa < 3.5) return 5 * power;
  return 10 * power;
}

// Multiples of STEP from LO to HI inclusive (within rounding), as indices.
long FirstIndex(double lo, double step) { return std::lround(std::ceil(lo / step - kRelativeEps)); }
long LastIndex(double hi, double step) { return std::lround(std::floor(hi / step + kRelativeEps)); }

struct FittedAxis {
  AxisRange range;
  double step = 1;
};

// The range given, or fitted to VALUES as the header states, and its step.
FittedAxis Fit(AxisRange given, std::vector<double> values, int maxIntervals, bool percentAxis) {
  if (!given.Empty()) return {given, NiceStep(given.max - given.min, maxIntervals)};
  if (values.empty()) values = {0.0};
  double lo = *std::min_element(values.begin(), values.end());
  double hi = *std::max_element(values.begin(), values.end());
  if (hi - lo <= 0) {
    const double pad = percentAxis ? 1.0 : std::max(std::abs(lo) * 0.01, 1.0);
    lo -= pad;
    hi += pad;
  } else {
    const double pad = (hi - lo) / 20;
    lo -= pad;
    hi += pad;
  }
  double step = NiceStep(hi - lo, maxIntervals);
  // Rounding outwards may add an interval at either end: take a wider step
  // until the rounded range fits the ticks' room.
  while (LastIndex(std::ceil(hi / step - kRelativeEps) * step, step) -
             FirstIndex(std::floor(lo / step + kRelativeEps) * step, step) >
         maxIntervals) {
    step = NextNiceStep(step);
  }
  const double min = std::floor(lo / step + kRelativeEps) * step;
  const double max = std::ceil(hi / step - kRelativeEps) * step;
  return {{min, max}, step};
}

// VALUE with as many decimals as STEP needs (none for steps of 1 and above).
std::string FormatTick(double value, double step) {
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - kRelativeEps));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value == 0 ? 0.0 : value);
  return buf;
}

std::string FormatPercent(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f%%", value);
  return buf;
}

std::string FormatWeight(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", value);
  return buf;
}

bool Within(double value, AxisRange range) {
  const double eps = (range.max - range.min) * kRelativeEps;
  return value >= range.min - eps && value <= range.max + eps;
}

}  // namespace

double NiceStep(double span, int maxIntervals) {
  const double raw = span / std::max(maxIntervals, 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double mantissa : {1.0, 2.0, 5.0}) {
    if (mantissa * power >= raw * (1 - kRelativeEps)) return mantissa * power;
  }
  return 10 * power;
}

int ChartLayout::X(double percentMac) const {
  const double f = (percentMac - macAxis.min) / (macAxis.max - macAxis.min);
  return plot.left + static_cast<int>(std::lround(f * (plot.right - 1 - plot.left)));
}

int ChartLayout::Y(double weight) const {
  const double f = (weight - weightAxis.min) / (weightAxis.max - weightAxis.min);
  return plot.bottom - 1 - static_cast<int>(std::lround(f * (plot.bottom - 1 - plot.top)));
}

ChartLayout LayOutBalanceChart(const BalanceChart& chart, int width, int height, double scale) {
  ChartLayout l;
  l.width = width;
  l.height = height;
  l.scale = scale > 0 ? scale : 1.0;
  auto px = [&l](double v) { return std::max(1, static_cast<int>(std::lround(v * l.scale))); };

  l.plot = {px(kLeftMargin), px(kTopMargin), width - px(kRightMargin), height - px(kBottomMargin)};
  // A surface too small for the margins still gets a plot of a few pixels.
  l.plot.right = std::max(l.plot.right, l.plot.left + 2);
  l.plot.bottom = std::max(l.plot.bottom, l.plot.top + 2);
  l.lineWidth = px(2);
  l.limitWidth = px(2);
  l.markerRadius = px(5);

  std::vector<double> macValues;
  std::vector<double> weightValues;
  for (const ChartPoint& p : chart.points) {
    macValues.push_back(p.percentMac);
    weightValues.push_back(p.weight);
  }
  if (chart.forwardLimit) macValues.push_back(*chart.forwardLimit);
  if (chart.aftLimit) macValues.push_back(*chart.aftLimit);
  for (const WeightLimitLine& line : chart.weightLimits) weightValues.push_back(line.weight);

  const int macIntervals = std::max(1, (l.plot.right - l.plot.left) / px(kMinTickSpacingX));
  const int weightIntervals = std::max(1, (l.plot.bottom - l.plot.top) / px(kMinTickSpacingY));
  const FittedAxis mac = Fit(chart.macAxis, macValues, macIntervals, /*percentAxis=*/true);
  const FittedAxis weight = Fit(chart.weightAxis, weightValues, weightIntervals, /*percentAxis=*/false);
  l.macAxis = mac.range;
  l.macStep = mac.step;
  l.weightAxis = weight.range;
  l.weightStep = weight.step;

  for (long k = FirstIndex(l.macAxis.min, l.macStep); k <= LastIndex(l.macAxis.max, l.macStep); ++k) {
    const double v = static_cast<double>(k) * l.macStep;
    l.macTicks.push_back({v, l.X(v), FormatTick(v, l.macStep)});
  }
  for (long k = FirstIndex(l.weightAxis.min, l.weightStep); k <= LastIndex(l.weightAxis.max, l.weightStep); ++k) {
    const double v = static_cast<double>(k) * l.weightStep;
    l.weightTicks.push_back({v, l.Y(v), FormatTick(v, l.weightStep)});
  }
  l.weightLabelX = l.plot.left - px(6);
  l.macLabelY = l.plot.bottom + px(4);

  if (chart.forwardLimit && Within(*chart.forwardLimit, l.macAxis)) {
    const int x = l.X(*chart.forwardLimit);
    l.forwardLimit = PlacedLine{"FWD " + FormatPercent(*chart.forwardLimit), x, {x + px(4), l.plot.bottom - px(4)}};
  }
  if (chart.aftLimit && Within(*chart.aftLimit, l.macAxis)) {
    const int x = l.X(*chart.aftLimit);
    l.aftLimit = PlacedLine{"AFT " + FormatPercent(*chart.aftLimit), x, {x - px(4), l.plot.bottom - px(4)}};
  }
  for (const WeightLimitLine& line : chart.weightLimits) {
    if (!Within(line.weight, l.weightAxis)) continue;
    const int y = l.Y(line.weight);
    l.weightLimits.push_back({line.label + " " + FormatWeight(line.weight), y, {l.plot.left + px(4), y - px(2)}});
  }
  double heaviest = 0;
  for (const ChartPoint& p : chart.points) heaviest = std::max(heaviest, p.weight);
  for (const ChartPoint& p : chart.points) {
    const PixelPoint at{l.X(p.percentMac), l.Y(p.weight)};
    const bool outside = (chart.forwardLimit && p.percentMac < *chart.forwardLimit) ||
                         (chart.aftLimit && p.percentMac > *chart.aftLimit);
    const bool onLeft = at.x > (l.plot.left + l.plot.right) / 2;
    const bool above = p.weight >= heaviest;
    const int dx = l.markerRadius + px(3);
    const int dy = l.markerRadius / 2 + px(3);
    const PixelPoint labelAt{onLeft ? at.x - dx : at.x + dx, above ? at.y - dy : at.y + dy};
    l.points.push_back({p.label + " " + FormatPercent(p.percentMac), at, labelAt, outside, onLeft, above});
  }

  l.title = chart.title;
  l.titleAt = {width / 2, px(8)};
  l.weightCaption = "Weight (" + chart.unit + ")";
  l.weightCaptionAt = {px(4), l.plot.top - px(6)};
  l.macCaption = "Centre of gravity (% MAC)";
  l.macCaptionAt = {(l.plot.left + l.plot.right) / 2, l.plot.bottom + px(4 + kRowHeight)};
  l.note = chart.note;
  l.noteAt = {l.plot.left, l.plot.bottom + px(4 + 2 * kRowHeight)};
  return l;
}

}  // namespace fuel
