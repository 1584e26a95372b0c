// The balance window: the balance chart of the planned flight (weight against
// the centre of gravity in % MAC, fuel/balance_chart.h) filling the window,
// which the user can copy to the clipboard as a picture and save as a PNG or
// BMP file. Opened by the fuel planner's "Balance..." button.
#pragma once

#include <string>
#include <string_view>

#include "fleetpanel/fuel/balance_chart.h"
#include "ui/canvas.h"
#include "ui/dialog.h"

namespace fuel {

inline constexpr int IDD_BALANCE_CHART = 172;
inline constexpr int IDC_BALANCE_CHART_AREA = 1101;  // the chart, drawn at the display's scaling
inline constexpr int IDC_BALANCE_CHART_COPY = 1102;  // the picture to the clipboard
inline constexpr int IDC_BALANCE_CHART_SAVE = 1103;  // "Save As" box (PNG or BMP), then the file

// The picture that Copy and Save As make: a fixed size and scaling, whatever
// the window's.
inline constexpr ui::Size kBalancePictureSize{900, 600};
inline constexpr double kBalancePictureScale = 1.25;

// The colours of the chart.
inline constexpr ui::Color kBalanceBackground = ui::Rgb(255, 255, 255);
inline constexpr ui::Color kBalanceGrid = ui::Rgb(225, 225, 225);
inline constexpr ui::Color kBalanceAxis = ui::Rgb(0, 0, 0);
inline constexpr ui::Color kBalanceCgLimit = ui::Rgb(200, 0, 0);        // forward and aft limits
inline constexpr ui::Color kBalanceWeightLimit = ui::Rgb(210, 110, 0);  // MZFW, MTOW, MLW
inline constexpr ui::Color kBalancePath = ui::Rgb(0, 70, 180);          // the line joining the points
inline constexpr ui::Color kBalancePoint = ui::Rgb(0, 70, 180);         // a point within the limits
inline constexpr ui::Color kBalancePointOutside = ui::Rgb(220, 0, 0);   // a point beyond a known limit
inline constexpr ui::Color kBalanceText = ui::Rgb(0, 0, 0);

// What the window says when a copy or a save fails (caption "ERROR").
inline constexpr std::string_view kBalanceCopyFailedMessage = "The balance chart could not be copied to the clipboard.";
std::string BalanceSaveFailedMessage(std::string_view path);

const ui::DialogTemplate& BalanceChartTemplate();

// Draws CHART on the whole of CANVAS, laid out for its size and scale.
void DrawBalanceChart(ui::Canvas& canvas, const BalanceChart& chart);

// The picture file Save As writes to PATH: BMP when PATH ends in ".bmp", PNG
// when it ends in ".png" (either in any case), else the type chosen in the
// box's list (1: BMP, otherwise PNG).
enum class PictureFormat { Png, Bmp };
PictureFormat PictureFormatFor(std::string_view path, int chosenType);

// Shows CHART modally, owned by OWNER; FILE_NAME is the name the "Save As"
// box proposes (without extension: the box adds the chosen type's). Returns
// the end code (2: closed).
int RunBalanceChart(ui::CDialog* owner, const BalanceChart& chart, std::string_view fileName);

}  // namespace fuel
