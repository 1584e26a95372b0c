// The balance chart of a planned flight, window-free: what it shows
// (BalanceChart) and where each part of it lies on a surface of a given size
// (LayOutBalanceChart). The window draws the layout; nothing here draws.
//
// The chart plots weight (vertical) against the centre of gravity in % MAC
// (horizontal):
// - the forward and aft limits, where known, as vertical lines;
// - the structural weight limits (MZFW, MTOW, MLW) as horizontal lines, each
//   with its label and weight;
// - the zero fuel, take-off and landing points, joined in that order, as the
//   flight moves through them; a point outside known limits is marked.
//
// Axes. An axis whose range the chart leaves empty is fitted to what is
// drawn on it (points and limit lines), widened by a twentieth of its span on
// either side (or by 1 % MAC / 1 % of the weight when everything lies on one
// value) and then rounded outwards to its tick step. A tick step is a "nice"
// number, 1, 2 or 5 times a power of ten, the smallest that keeps the ticks
// at least kMinTickSpacingX (horizontal) or kMinTickSpacingY (vertical)
// pixels apart at scale 1. Ticks lie on the multiples of the step inside the
// range.
//
// Pixels. Margins, line widths, the marker radius and the text sizes are
// given for 96 dots per inch and multiplied by the surface's scale (1.5 at
// 150 %), rounded, so the chart keeps its proportions and stays legible. A
// value maps linearly: the range's minimum to the plot's left (bottom) pixel,
// its maximum to the right (top) pixel, rounded to the nearest pixel.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fuel {

struct ChartPoint {
  std::string label;  // "ZFW", "TOW", "LW"
  double weight = 0;  // in the chart's unit
  double percentMac = 0;
};

struct WeightLimitLine {
  std::string label;  // "MZFW", "MTOW", "MLW"
  double weight = 0;  // in the chart's unit
};

// MIN..MAX; empty (MAX not above MIN) when the layout should fit it.
struct AxisRange {
  double min = 0;
  double max = 0;
  bool Empty() const { return !(max > min); }
};

struct BalanceChart {
  std::string title;  // e.g. "A320-200: balance of the planned flight"
  std::string unit;   // weight unit: "kg" or "lb"
  AxisRange weightAxis;
  AxisRange macAxis;
  std::optional<double> forwardLimit;  // % MAC
  std::optional<double> aftLimit;      // % MAC
  std::vector<WeightLimitLine> weightLimits;
  std::vector<ChartPoint> points;  // joined in this order
  std::string note;                // e.g. "no published limits"; empty: none
};

// Scale-1 sizes of the layout, in pixels.
inline constexpr int kMinTickSpacingX = 60;
inline constexpr int kMinTickSpacingY = 32;

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(PixelPoint, PixelPoint) = default;
};

// The pixels LEFT <= x < RIGHT, TOP <= y < BOTTOM.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(PixelRect, PixelRect) = default;
};

struct Tick {
  double value = 0;
  int pixel = 0;  // x on the % MAC axis, y on the weight axis
  std::string label;
};

// A limit line across the plot. Its label's anchor: for a horizontal line
// the label's bottom left corner (above the line at the plot's left end);
// for the forward limit its bottom left corner, for the aft limit its bottom
// right corner (at the foot of the plot, each on the side of its line that
// faces the allowed range, clear of the weight lines' labels).
struct PlacedLine {
  std::string label;  // e.g. "MTOW 78000" or "FWD 9.0%"
  int pixel = 0;      // x of a vertical line, y of a horizontal one
  PixelPoint labelAt;
};

// A point of the flight; its label's bottom left corner at labelAt.
// A point's label lies beside its marker on the side with room: right of it
// in the plot's left half, left of it (ending there) in the right half, so
// it never runs out of the plot; above the heaviest point (the path leaves
// it downwards on both sides), below the others.
struct PlacedPoint {
  std::string label;  // e.g. "TOW 25.3%"
  PixelPoint at;
  PixelPoint labelAt;          // the label's corner nearest the marker
  bool outsideLimits = false;  // beyond a known forward or aft limit
  bool labelOnLeft = false;    // labelAt is the label's right end
  bool labelAbove = false;     // labelAt is the label's bottom; else its top
};

struct ChartLayout {
  int width = 0;
  int height = 0;
  double scale = 1;
  PixelRect plot;        // the area inside the axes
  AxisRange weightAxis;  // as drawn
  AxisRange macAxis;
  double weightStep = 0;
  double macStep = 0;
  std::vector<Tick> weightTicks;
  std::vector<Tick> macTicks;
  int weightLabelX = 0;                    // right end of the weight ticks' labels (centred on their tick)
  int macLabelY = 0;                       // top of the % MAC ticks' labels (centred on their tick)
  std::optional<PlacedLine> forwardLimit;  // when known and inside the range
  std::optional<PlacedLine> aftLimit;
  std::vector<PlacedLine> weightLimits;  // in the chart's order; those inside the range
  std::vector<PlacedPoint> points;       // in the chart's order
  // Texts, each anchored at the middle of its top (the title, the % MAC
  // caption below the axis's labels) or at its top left corner (the note,
  // below the caption) or bottom left corner (the weight caption, above the
  // axis's labels).
  std::string title;
  PixelPoint titleAt;
  std::string weightCaption;
  PixelPoint weightCaptionAt;
  std::string macCaption;
  PixelPoint macCaptionAt;
  std::string note;
  PixelPoint noteAt;
  // Sizes at the layout's scale.
  int textPoints = 8;  // labels (in points at 96 dots per inch; the surface scales them)
  int titlePoints = 10;
  int lineWidth = 2;   // the flight's path
  int limitWidth = 2;  // limit lines
  int markerRadius = 5;

  int X(double percentMac) const;
  int Y(double weight) const;
};

// The smallest step of 1, 2 or 5 times a power of ten that divides SPAN into
// at most MAX_INTERVALS intervals (MAX_INTERVALS at least 1; SPAN above 0).
double NiceStep(double span, int maxIntervals);

// Where every part of CHART lies on a surface of WIDTH x HEIGHT pixels at
// SCALE (1.0 at 96 dots per inch).
ChartLayout LayOutBalanceChart(const BalanceChart& chart, int width, int height, double scale);

}  // namespace fuel
