// The balance chart's layout: nice tick steps, fitted axes, the mapping of
// weights and % MAC to pixels at 100 % and 150 %, and the limit lines and
// points placed on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fleetpanel/fuel/balance_chart.h"

namespace {

using fuel::BalanceChart;
using fuel::ChartLayout;
using fuel::LayOutBalanceChart;

// A flight of an A320-sized airliner, in kilograms.
BalanceChart Flight() {
  BalanceChart c;
  c.title = "Balance";
  c.unit = "kg";
  c.forwardLimit = 18.0;
  c.aftLimit = 37.5;
  c.weightLimits = {{"MZFW", 62500}, {"MTOW", 77000}, {"MLW", 64500}};
  c.points = {{"ZFW", 58200, 27.4}, {"TOW", 71300, 25.1}, {"LW", 63900, 26.2}};
  return c;
}

TEST(BalanceChartLayout, NiceStepsAreOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double span;
    int intervals;
    double step;
    const char* why;
  };
  const Case cases[] = {
      {10, 10, 1, "exact fit"},
      {10, 4, 5, "2.5 rounds up to 5"},
      {10, 6, 2, "1.67 rounds up to 2"},
      {19000, 8, 5000, "2375 rounds up to 5000"},
      {19000, 10, 2000, "1900 rounds up to 2000"},
      {0.7, 7, 0.1, "below one"},
      {0.7, 3, 0.5, "0.23 rounds up to 0.5"},
      {30, 2, 20, "15 rounds up to 20"},
      {70, 1, 100, "70 rounds up to the next power of ten"},
      {10, 0, 10, "no room: one interval"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(fuel::NiceStep(c.span, c.intervals), c.step, c.step * 1e-12);
  }
}

TEST(BalanceChartLayout, FittedAxesHoldEverythingAndTicksAreMultiplesOfTheirStep) {
  for (const double scale : {1.0, 1.5}) {
    SCOPED_TRACE(scale);
    const BalanceChart chart = Flight();
    const ChartLayout l = LayOutBalanceChart(chart, 600, 400, scale);
    // Every point and line lies inside the ranges, with room around them.
    EXPECT_LT(l.macAxis.min, 18.0);
    EXPECT_GT(l.macAxis.max, 37.5);
    EXPECT_LT(l.weightAxis.min, 58200);
    EXPECT_GT(l.weightAxis.max, 77000);
    // The ranges end on ticks; ticks are the multiples of the step, in order,
    // at least the minimum spacing apart.
    for (const auto& [ticks, step, range, spacing] :
         {std::tuple{l.macTicks, l.macStep, l.macAxis, fuel::kMinTickSpacingX},
          std::tuple{l.weightTicks, l.weightStep, l.weightAxis, fuel::kMinTickSpacingY}}) {
      ASSERT_GE(ticks.size(), 2u);
      EXPECT_DOUBLE_EQ(ticks.front().value, range.min);
      EXPECT_DOUBLE_EQ(ticks.back().value, range.max);
      for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(std::remainder(ticks[i].value, step), 0.0, step * 1e-9);
        if (i > 0) {
          EXPECT_NEAR(ticks[i].value - ticks[i - 1].value, step, step * 1e-9);
          EXPECT_GE(std::abs(ticks[i].pixel - ticks[i - 1].pixel), std::lround(spacing * scale) - 1);
        }
      }
    }
    // Whole-number steps print no decimals.
    EXPECT_EQ(l.weightTicks.front().label.find('.'), std::string::npos);
  }
}

TEST(BalanceChartLayout, ValuesMapLinearlyOntoThePlotAndScaleWithTheDisplay) {
  BalanceChart chart = Flight();
  chart.macAxis = {10, 40};
  chart.weightAxis = {40000, 80000};
  const ChartLayout at100 = LayOutBalanceChart(chart, 600, 400, 1.0);
  const ChartLayout at150 = LayOutBalanceChart(chart, 900, 600, 1.5);
  for (const ChartLayout* l : {&at100, &at150}) {
    SCOPED_TRACE(l->scale);
    // The range's ends on the plot's edges (left and bottom pixel for the
    // minimum), its middle in the middle.
    EXPECT_EQ(l->X(10), l->plot.left);
    EXPECT_EQ(l->X(40), l->plot.right - 1);
    EXPECT_NEAR(l->X(25), (l->plot.left + l->plot.right - 1) / 2.0, 0.5);
    EXPECT_EQ(l->Y(40000), l->plot.bottom - 1);
    EXPECT_EQ(l->Y(80000), l->plot.top);
    EXPECT_NEAR(l->Y(60000), (l->plot.top + l->plot.bottom - 1) / 2.0, 0.5);
    // A given range is kept as it is.
    EXPECT_DOUBLE_EQ(l->macAxis.min, 10);
    EXPECT_DOUBLE_EQ(l->weightAxis.max, 80000);
    // The points where the mapping puts them.
    ASSERT_EQ(l->points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(l->points[i].at.x, l->X(chart.points[i].percentMac));
      EXPECT_EQ(l->points[i].at.y, l->Y(chart.points[i].weight));
    }
  }
  // At 150 % on a surface 1.5 times as large, every part lies 1.5 times as far
  // (within rounding), and lines, markers and margins are 1.5 times as thick.
  EXPECT_NEAR(at150.plot.left, at100.plot.left * 1.5, 1);
  EXPECT_NEAR(at150.plot.top, at100.plot.top * 1.5, 1);
  EXPECT_NEAR(at150.points[1].at.x, at100.points[1].at.x * 1.5, 2);
  EXPECT_NEAR(at150.points[1].at.y, at100.points[1].at.y * 1.5, 2);
  EXPECT_EQ(at100.lineWidth, 2);
  EXPECT_EQ(at150.lineWidth, 3);
  EXPECT_EQ(at100.markerRadius, 5);
  EXPECT_EQ(at150.markerRadius, 8);
  // The tick labels: decimals only where the step needs them.
  EXPECT_EQ(at100.macTicks.front().label, "10");
}

TEST(BalanceChartLayout, LimitLinesLabelsAndPointsOutsideTheLimits) {
  BalanceChart chart = Flight();
  chart.points[1].percentMac = 17.2;  // take-off forward of the limit
  chart.weightAxis = {40000, 75000};  // MTOW above the range
  const ChartLayout l = LayOutBalanceChart(chart, 600, 400, 1.0);
  ASSERT_TRUE(l.forwardLimit && l.aftLimit);
  EXPECT_EQ(l.forwardLimit->pixel, l.X(18.0));
  EXPECT_EQ(l.forwardLimit->label, "FWD 18.0%");
  EXPECT_EQ(l.aftLimit->pixel, l.X(37.5));
  EXPECT_EQ(l.aftLimit->label, "AFT 37.5%");
  // The forward label to the right of its line, the aft one to the left.
  EXPECT_GT(l.forwardLimit->labelAt.x, l.forwardLimit->pixel);
  EXPECT_LT(l.aftLimit->labelAt.x, l.aftLimit->pixel);
  // A weight line outside the range is left out, the others kept in order.
  ASSERT_EQ(l.weightLimits.size(), 2u);
  EXPECT_EQ(l.weightLimits[0].label, "MZFW 62500");
  EXPECT_EQ(l.weightLimits[0].pixel, l.Y(62500));
  EXPECT_EQ(l.weightLimits[1].label, "MLW 64500");
  // Only the take-off point lies outside.
  ASSERT_EQ(l.points.size(), 3u);
  EXPECT_EQ(l.points[0].label, "ZFW 27.4%");
  EXPECT_FALSE(l.points[0].outsideLimits);
  EXPECT_EQ(l.points[1].label, "TOW 17.2%");
  EXPECT_TRUE(l.points[1].outsideLimits);
  EXPECT_FALSE(l.points[2].outsideLimits);
  // The texts.
  EXPECT_EQ(l.weightCaption, "Weight (kg)");
  EXPECT_EQ(l.macCaption, "Centre of gravity (% MAC)");
  EXPECT_EQ(l.title, "Balance");
}

TEST(BalanceChartLayout, WithoutLimitsNothingIsOutsideAndTheNoteIsPlaced) {
  BalanceChart chart = Flight();
  chart.forwardLimit.reset();
  chart.aftLimit.reset();
  chart.points[1].percentMac = 2.0;
  chart.note = "no published limits";
  const ChartLayout l = LayOutBalanceChart(chart, 600, 400, 1.0);
  EXPECT_FALSE(l.forwardLimit);
  EXPECT_FALSE(l.aftLimit);
  for (const fuel::PlacedPoint& p : l.points) EXPECT_FALSE(p.outsideLimits) << p.label;
  EXPECT_EQ(l.note, "no published limits");
  EXPECT_GT(l.noteAt.y, l.macCaptionAt.y);
  EXPECT_LT(l.noteAt.y, 400);
  // The axis fitted to the points alone.
  EXPECT_LT(l.macAxis.min, 2.0);
  EXPECT_GT(l.macAxis.max, 27.4);
}

TEST(BalanceChartLayout, OneValueAndTinySurfacesStillGiveAnAxisAndAPlot) {
  BalanceChart chart;
  chart.unit = "lb";
  chart.points = {{"ZFW", 100000, 25.0}};
  const ChartLayout l = LayOutBalanceChart(chart, 600, 400, 1.0);
  EXPECT_LT(l.macAxis.min, 25.0);
  EXPECT_GT(l.macAxis.max, 25.0);
  EXPECT_LT(l.weightAxis.min, 100000);
  EXPECT_GT(l.weightAxis.max, 100000);
  EXPECT_EQ(l.weightCaption, "Weight (lb)");

  const ChartLayout tiny = LayOutBalanceChart(Flight(), 20, 10, 1.0);
  EXPECT_GT(tiny.plot.right, tiny.plot.left);
  EXPECT_GT(tiny.plot.bottom, tiny.plot.top);
  EXPECT_GE(tiny.macTicks.size(), 2u);
}

}  // namespace

// A point's label stays inside the plot: right of its marker in the left
// half, ending left of it in the right half; above the heaviest point, below
// the others, so the path (which leaves the heaviest point downwards) does
// not run through it.
TEST(BalanceChartLayout, PointLabelsSitOnTheSideWithRoom) {
  BalanceChart c = Flight();
  c.forwardLimit.reset();  // no limits: the axis fits the points, TOW at its right end
  c.aftLimit.reset();
  c.points = {{"ZFW", 55400, 12.4}, {"TOW", 60700, 15.2}, {"LW", 56600, 13.1}};
  const ChartLayout l = LayOutBalanceChart(c, 600, 400, 1.0);
  ASSERT_EQ(l.points.size(), 3u);
  const auto& zfw = l.points[0];
  const auto& tow = l.points[1];
  const auto& lw = l.points[2];
  const int middle = (l.plot.left + l.plot.right) / 2;
  for (const auto& p : l.points) {
    SCOPED_TRACE(p.label);
    EXPECT_EQ(p.labelOnLeft, p.at.x > middle);
    EXPECT_EQ(p.labelOnLeft ? p.labelAt.x < p.at.x : p.labelAt.x > p.at.x, true);
    EXPECT_EQ(p.labelAbove ? p.labelAt.y < p.at.y : p.labelAt.y > p.at.y, true);
  }
  EXPECT_TRUE(tow.labelOnLeft);
  EXPECT_TRUE(tow.labelAbove);
  EXPECT_FALSE(zfw.labelAbove);
  EXPECT_FALSE(lw.labelAbove);
}
