// The five load manager templates: one control set, built from a small
// layout record per aircraft type (dialog size, gauge places, and the one
// template whose totals are read-only boxes).
#include <array>
#include <map>
#include <string>

#include "fleetpanel/loadmanager/load_manager_dialog.h"
#include "fleetpanel/res/resource.h"

namespace loadmanager {

namespace {

using namespace ui;

// The gauges lie over the cabin zones (top view) and the holds (side view)
// as the pictures draw them; each type's pictures place them differently.
constexpr std::array<LoadManagerLayout, 5> kLayouts{{
    {IDD_A318_LOAD_MANAGER,
     411,
     422,
     true,
     {85, 183, 51, 35},
     {141, 183, 126, 35},
     {79, 283, 38, 14},
     {187, 283, 66, 14}},
    {IDD_A319_LOAD_MANAGER,
     410,
     435,
     false,
     {79, 182, 51, 35},
     {133, 182, 146, 35},
     {75, 280, 48, 14},
     {178, 280, 86, 14}},
    {IDD_A320_LOAD_MANAGER,
     410,
     436,
     false,
     {79, 184, 51, 31},
     {133, 184, 160, 31},
     {73, 278, 48, 14},
     {195, 279, 86, 14}},
    {IDD_A321_LOAD_MANAGER,
     410,
     437,
     false,
     {69, 187, 59, 25},
     {130, 187, 179, 25},
     {72, 280, 70, 14},
     {193, 280, 94, 14}},
    {IDD_ACJ_LOAD_MANAGER,
     410,
     437,
     false,
     {93, 187, 35, 25},
     {140, 187, 145, 25},
     {74, 279, 50, 14},
     {193, 279, 74, 14}},
}};

// Rows of the payload group (y of the trackbar; its boxes sit 3 lower).
constexpr int kRowY[4] = {78, 94, 122, 138};
constexpr int kCountX = 281;
constexpr int kWeightX = 339;
constexpr int kBoxCx = 52;
constexpr int kBoxCy = 12;
// A read-only number, centred.
constexpr std::uint32_t kNumberBox = kReadOnly | kNumber | kCentre | kBorder;
// A total shown as text: centred, with a border.
constexpr std::uint32_t kTotalText = kCentre | kBorder;

ControlTemplate Gauge(int id, const DluRect& r) { return Progress(id, r.x, r.y, r.cx, r.cy, kSmooth); }

DialogTemplate Build(const LoadManagerLayout& layout, const aircraft::Aircraft& variant) {
  DialogTemplate t{
      .id = layout.templateId,
      .caption = std::string(variant.caption),
      .cx = layout.cx,
      .cy = layout.cy,
      .style = kDlgStandard,
      .font = FontSpec{},
      .controls = {},
  };
  auto& c = t.controls;
  c.push_back(Picture(kIdStatic, IDB_LOAD_MANAGER_HEADER, 7, 7, 397, 50, kKeepDialogUnits));

  // Payload: four rows of label, trackbar, count or percent, weight.
  c.push_back(GroupBox(kIdStatic, "Payload", 7, 60, 397, 99));
  c.push_back(Text(kIdStatic, "Pax", kCountX, 69, kBoxCx, 8, kCentre));
  c.push_back(Text(kIdStatic, "Weight", kWeightX, 69, kBoxCx, 8, kCentre));
  c.push_back(Text(kIdStatic, "%", kCountX, 113, kBoxCx, 8, kCentre));
  c.push_back(Text(kIdStatic, "Weight", kWeightX, 113, kBoxCx, 8, kCentre));
  struct Row {
    std::string label;
    int trackbar, count, weight;
  };
  const Row rows[4] = {
      {std::string(variant.payload.firstZoneLabel), IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, IDC_LOAD_MANAGER_BUSINESS_COUNT,
       IDC_LOAD_MANAGER_BUSINESS_WEIGHT},
      {std::string(variant.payload.secondZoneLabel), IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, IDC_LOAD_MANAGER_ECONOMY_COUNT,
       IDC_LOAD_MANAGER_ECONOMY_WEIGHT},
      {"Forward Cargo", IDC_LOAD_MANAGER_FORWARD_TRACKBAR, IDC_LOAD_MANAGER_FORWARD_PERCENT,
       IDC_LOAD_MANAGER_FORWARD_WEIGHT},
      {"Aft Cargo", IDC_LOAD_MANAGER_AFT_TRACKBAR, IDC_LOAD_MANAGER_AFT_PERCENT, IDC_LOAD_MANAGER_AFT_WEIGHT},
  };
  for (int i = 0; i < 4; ++i) {
    const Row& r = rows[i];
    const int y = kRowY[i];
    c.push_back(Text(kIdStatic, r.label, 16, y + 4, 68, 8));
    c.push_back(Trackbar(r.trackbar, 87, y, 188, 16, (i == 0 ? kGroup : 0u) | kTabStop | kNoTicks));
    c.push_back(Edit(r.count, kCountX, y + 3, kBoxCx, kBoxCy, kNumberBox));
    c.push_back(Edit(r.weight, kWeightX, y + 3, kBoxCx, kBoxCy, kNumberBox));
  }
  // Above the trackbars' right end, left of the "Pax" title: after the
  // trackbars in the tab order. No other control has a mnemonic.
  c.push_back(PushButton(IDC_LOAD_MANAGER_LOAD_TO, "Load &to...", 215, 64, 60, 12, kTabStop));

  // The gauges come before the pictures: earlier controls lie above later
  // ones, and a picture that clips its siblings leaves them visible when it
  // repaints, so the gauges stay drawn over the aircraft. The pictures keep
  // their size in dialog units whatever the font, so that the gauges stay
  // over the cabin zones and holds.
  c.push_back(Gauge(IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE, layout.forwardCabinGauge));
  c.push_back(Gauge(IDC_LOAD_MANAGER_REAR_CABIN_GAUGE, layout.rearCabinGauge));
  c.push_back(Gauge(IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE, layout.forwardHoldGauge));
  c.push_back(Gauge(IDC_LOAD_MANAGER_AFT_HOLD_GAUGE, layout.aftHoldGauge));
  constexpr std::uint32_t kView = kSunken | kCentreImage | kClipSiblings | kKeepDialogUnits;
  c.push_back(Picture(IDC_LOAD_MANAGER_TOP_VIEW, variant.topViewPicture, 14, 162, 381, 75, kView));
  c.push_back(Picture(IDC_LOAD_MANAGER_SIDE_VIEW, variant.sideViewPicture, 14, 241, 381, 75, kView));

  // Totals, bottom left; the group reaches down to the dialog's margin.
  const int totalsCy = layout.cy - 7 - 321;
  c.push_back(GroupBox(kIdStatic, "Total Weight", 7, 321, 262, totalsCy));
  const char* totalLabels[4] = {"Pax Weight", "Cargo Weight", "Aircraft Weight", "ZFW"};
  const int totalY[4] = {335, 351, 367, 385};
  for (int i = 0; i < 4; ++i) c.push_back(Text(kIdStatic, totalLabels[i], 20, totalY[i] + 2, 90, 8));
  const std::uint32_t paxStyle = layout.totalsInBoxes ? kNumberBox : kTotalText;
  if (layout.totalsInBoxes) {
    c.push_back(Edit(IDC_LOAD_MANAGER_PAX_WEIGHT, 130, totalY[0], 80, kBoxCy, paxStyle));
  } else {
    c.push_back(Text(IDC_LOAD_MANAGER_PAX_WEIGHT, "", 130, totalY[0], 80, kBoxCy, paxStyle));
  }
  c.push_back(Text(IDC_LOAD_MANAGER_CARGO_WEIGHT, "", 130, totalY[1], 80, kBoxCy, kTotalText));
  c.push_back(Text(IDC_LOAD_MANAGER_AIRCRAFT_WEIGHT, "", 130, totalY[2], 80, kBoxCy, kTotalText));
  if (layout.totalsInBoxes) {
    c.push_back(Edit(IDC_LOAD_MANAGER_ZFW, 130, totalY[3] - 2, 80, 16, kNumberBox | kDoubleBorder));
  } else {
    c.push_back(Text(IDC_LOAD_MANAGER_ZFW, "", 130, totalY[3] - 2, 80, 16, kTotalText | kDoubleBorder));
  }

  // Beside the zero fuel weight, in the group's free right-hand column: the
  // maximum zero fuel weight and the room below it.
  c.push_back(Text(kIdStatic, "Max ZFW", 216, totalY[0] + 2, 48, 8, kCentre));
  c.push_back(Text(IDC_LOAD_MANAGER_MAX_ZFW, "", 216, totalY[1], 48, kBoxCy, kTotalText));
  c.push_back(Text(kIdStatic, "Room", 216, totalY[2] + 2, 48, 8, kCentre));
  c.push_back(Text(IDC_LOAD_MANAGER_ZFW_ROOM, "", 216, totalY[3] - 2, 48, 16, kTotalText));

  // Unit, bottom right, then OK and Cancel in the corner.
  c.push_back(GroupBox(kIdStatic, "Weight Unit", 277, 321, 127, 46));
  c.push_back(AutoRadioButton(IDC_LOAD_MANAGER_METRIC, "Metric (KG)", 287, 334, 100, 10, kGroup | kTabStop));
  c.push_back(AutoRadioButton(IDC_LOAD_MANAGER_IMPERIAL, "Imperial (LBS)", 287, 350, 100, 10));
  // Below the unit: the zero fuel centre of gravity and its limits.
  c.push_back(Text(kIdStatic, "ZFW CG", 277, 373, 36, 8));
  c.push_back(Text(IDC_LOAD_MANAGER_ZFW_CG, "", 316, 371, 88, kBoxCy, kTotalText));
  c.push_back(Text(IDC_LOAD_MANAGER_CG_LIMITS, "", 277, 384, 127, 16));
  const int buttonY = layout.cy - 7 - 14;
  c.push_back(DefPushButton(kIdOk, "OK", 277, buttonY, 60, 14, kGroup | kTabStop));
  c.push_back(PushButton(kIdCancel, "Cancel", 344, buttonY, 60, 14, kTabStop));
  return t;
}

}  // namespace

const LoadManagerLayout& LayoutFor(const aircraft::Aircraft& variant) {
  for (const LoadManagerLayout& l : kLayouts)
    if (l.templateId == variant.dialogTemplate) return l;
  return kLayouts[0];
}

const ui::DialogTemplate& LoadManagerTemplate(const aircraft::Aircraft& variant) {
  // Built on first use and kept: a dialog refers to its template while it runs.
  static std::map<int, DialogTemplate> built;
  auto it = built.find(variant.dialogTemplate);
  if (it == built.end()) it = built.emplace(variant.dialogTemplate, Build(LayoutFor(variant), variant)).first;
  return it->second;
}

}  // namespace loadmanager
