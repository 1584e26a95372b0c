#include "fleetpanel/fuel/fuel_planner_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/fuel/balance_chart_dialog.h"
#include "fleetpanel/fuel/fuel_entry.h"
#include "fleetpanel/fuel/fuel_plan.h"
#include "fleetpanel/fuel/fuel_units.h"
#include "fleetpanel/fuel/loadsheet_dialog.h"
#include "fleetpanel/fuel/loadsheet.h"
#include "fleetpanel/res/resource.h"
#include "fleetpanel/state/run_state.h"

namespace fuel {

using namespace ui::palette;

const ui::DialogTemplate& FuelPlannerTemplate() {
  using namespace ui;
  // The seven entries are the only tab stops, in reading order; buttons and
  // radio buttons carry none. The results are read-only and take no focus.
  constexpr std::uint32_t kEntry = kTabStop | kBorder | kNumber | kRight | kAutoHScroll;
  constexpr std::uint32_t kTank = kBorder | kReadOnly | kCentre;
  static const DialogTemplate t{
      .id = IDD_FUEL_PLANNER,
      .caption = "Fuel Planner",
      // Wider than the planner's own 339 units by the weights column.
      .cx = 499,
      .cy = 335,
      .style = kDlgStandard,
      .font = FontSpec{},
      .controls =
          {
              // The main menu's banner, reused.
              Picture(kIdStatic, IDB_MENU_FUEL_PLANNER, 7, 7, 325, 45, kCentreImage),
              GroupBox(kIdStatic, "Flight Information", 7, 58, 325, 89),
              Text(kIdStatic, "Flying Distance *", 17, 75, 72, 8),
              Edit(IDC_FUEL_PLANNER_DISTANCE, 92, 73, 40, 14, kEntry),
              Text(kIdStatic, "NM", 138, 75, 30, 8),
              Text(kIdStatic, "Cruising Altitude *", 17, 93, 72, 8),
              Edit(IDC_FUEL_PLANNER_ALTITUDE, 92, 91, 40, 14, kEntry),
              Text(kIdStatic, "feet", 138, 93, 30, 8),
              Text(kIdStatic, "Cost Index *", 17, 111, 72, 8),
              Edit(IDC_FUEL_PLANNER_COST_INDEX, 92, 109, 40, 14, kEntry),
              Text(IDC_FUEL_PLANNER_COST_INDEX_UNIT, "kg/min", 139, 112, 40, 8),
              Text(kIdStatic, "Zero Fuel Weight *", 17, 129, 72, 8),
              Edit(IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, 92, 127, 40, 14, kEntry),
              Text(IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_UNIT, "kg", 138, 129, 30, 8),
              Text(kIdStatic, "Taxi Fuel", 204, 75, 50, 8),
              Edit(IDC_FUEL_PLANNER_TAXI_FUEL, 257, 73, 40, 14, kEntry),
              Text(IDC_FUEL_PLANNER_TAXI_FUEL_UNIT, "kg", 304, 75, 24, 8),
              Text(kIdStatic, "Trip Fuel", 204, 93, 50, 8),
              Edit(IDC_FUEL_PLANNER_TRIP_FUEL, 257, 91, 40, 14, kBorder | kReadOnly | kNumber | kRight | kAutoHScroll),
              Text(IDC_FUEL_PLANNER_TRIP_FUEL_UNIT, "kg", 304, 93, 24, 8),
              // Wide enough for its text in the dialog's font (it wrapped
              // at 50); it still ends where its box begins.
              Text(kIdStatic, "Route Reserve", 204, 111, 53, 8),
              Edit(IDC_FUEL_PLANNER_ROUTE_RESERVE, 257, 109, 40, 14, kEntry),
              Text(kIdStatic, "%", 304, 112, 24, 8),
              Text(kIdStatic, "Final Fuel", 204, 129, 50, 8),
              Edit(IDC_FUEL_PLANNER_FINAL_FUEL, 257, 127, 40, 14, kEntry),
              Text(IDC_FUEL_PLANNER_FINAL_FUEL_UNIT, "kg", 304, 129, 24, 8),
              GroupBox(kIdStatic, "Unit System", 7, 152, 325, 34),
              AutoRadioButton(IDC_FUEL_PLANNER_METRIC, "Metric (kg)", 82, 167, 60, 10, kGroup),
              AutoRadioButton(IDC_FUEL_PLANNER_IMPERIAL, "Imperial (lbs)", 196, 167, 64, 10),
              // Starts a group of its own, which ends the radio group.
              DefPushButton(IDC_FUEL_PLANNER_VALIDATE, "Validate", 133, 198, 73, 14, kGroup),
              Text(IDC_FUEL_PLANNER_OUT_OF_DATE_TEXT, "", 212, 197, 120, 18),
              GroupBox(kIdStatic, "Fuel Management", 7, 218, 325, 84),
              Text(kIdStatic, "FOB", 71, 233, 20, 8),
              // Its one line in the middle of the box, which is taller than a line.
              Edit(IDC_FUEL_PLANNER_FUEL_ON_BOARD, 109, 228, 124, 18,
                   kReadOnly | kCentre | kCentreVertically | kSunken),
              Text(IDC_FUEL_PLANNER_FUEL_ON_BOARD_UNIT, "kg", 250, 233, 24, 8),
              // Tank captions centred over where their boxes meet.
              Text(kIdStatic, "LEFT", 70, 255, 20, 8, kCentre),
              Text(kIdStatic, "CENTER", 153, 255, 32, 8, kCentre),
              Text(kIdStatic, "RIGHT", 247, 255, 24, 8, kCentre),
              // As wide as the group box allows: a full tank in pounds,
              // "14277 (100.0%)", shows whole, its ")" included.
              Edit(IDC_FUEL_PLANNER_LEFT_OUTER_TANK, 8, 267, 63, 14, kTank),
              Edit(IDC_FUEL_PLANNER_LEFT_INNER_TANK, 72, 272, 63, 14, kTank),
              Edit(IDC_FUEL_PLANNER_CENTER_TANK, 136, 280, 63, 14, kTank),
              Edit(IDC_FUEL_PLANNER_RIGHT_INNER_TANK, 200, 272, 63, 14, kTank),
              Edit(IDC_FUEL_PLANNER_RIGHT_OUTER_TANK, 264, 267, 63, 14, kTank),
              PushButton(kIdCancel, "Close", 282, 314, 50, 14, kGroup),
              // The weights column, right of the planner's own controls.
              GroupBox(kIdStatic, "Weights and Limits", 339, 58, 153, 244),
              Text(IDC_FUEL_PLANNER_WEIGHTS_UNIT, "kg", 346, 73, 30, 8),
              Text(kIdStatic, "Actual", 380, 73, 34, 8, kCentre),
              Text(kIdStatic, "Max", 417, 73, 34, 8, kCentre),
              Text(kIdStatic, "Margin", 454, 73, 34, 8, kCentre),
              Text(kIdStatic, "ZFW", 346, 88, 30, 8),
              Edit(IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL, 380, 86, 34, 14, kTank),
              Edit(IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MAX, 417, 86, 34, 14, kTank),
              Edit(IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MARGIN, 454, 86, 34, 14, kTank),
              Text(kIdStatic, "TOW", 346, 106, 30, 8),
              Edit(IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_ACTUAL, 380, 104, 34, 14, kTank),
              Edit(IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MAX, 417, 104, 34, 14, kTank),
              Edit(IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MARGIN, 454, 104, 34, 14, kTank),
              Text(kIdStatic, "LW", 346, 124, 30, 8),
              Edit(IDC_FUEL_PLANNER_LANDING_WEIGHT_ACTUAL, 380, 122, 34, 14, kTank),
              Edit(IDC_FUEL_PLANNER_LANDING_WEIGHT_MAX, 417, 122, 34, 14, kTank),
              Edit(IDC_FUEL_PLANNER_LANDING_WEIGHT_MARGIN, 454, 122, 34, 14, kTank),
              Text(IDC_FUEL_PLANNER_LIMITING_TEXT, "", 346, 144, 142, 18),
              Text(IDC_FUEL_PLANNER_LIMITS_SOURCE_TEXT, "", 346, 168, 142, 18),
              Text(IDC_FUEL_PLANNER_WARNINGS_TEXT, "", 346, 190, 142, 50),
              Text(kIdStatic, "TOW CG", 346, 246, 30, 8),
              Edit(IDC_FUEL_PLANNER_TAKE_OFF_CG, 380, 244, 108, 14, kTank),
              PushButton(IDC_FUEL_PLANNER_BALANCE, "Balance...", 380, 262, 73, 14, kDisabled),
              PushButton(IDC_FUEL_PLANNER_LOADSHEET, "Loadsheet...", 380, 280, 73, 14, kDisabled),
          },
  };
  return t;
}

namespace {

// Longest text read from a box, terminator included: 99 characters.
constexpr std::size_t kBoxCapacity = 100;

// What the planner takes from the run and the installed aircraft.
struct FuelPlannerInputs {
  const aircraft::Aircraft* aircraft = nullptr;
  int savedZfwKg = 0;  // 0: none saved in this run
  // The type's files, limits in force and saved payload, read once.
  payload::InstalledAircraft installed;
};

class FuelPlanner : public ui::CDialog {
 public:
  FuelPlanner(ui::CDialog* owner, FuelPlannerInputs inputs)
      : ui::CDialog(FuelPlannerTemplate(), owner),
        inputs_(std::move(inputs)),
        hasOuterTanks_(inputs_.aircraft->hasOuterTanks) {
    MapClicked(IDC_FUEL_PLANNER_VALIDATE, [this] { OnValidate(); });
    MapClicked(IDC_FUEL_PLANNER_METRIC, [this] { OnMetric(); });
    MapClicked(IDC_FUEL_PLANNER_IMPERIAL, [this] { OnImperial(); });
    MapClicked(IDC_FUEL_PLANNER_LOADSHEET, [this] { OnLoadsheet(); });
    MapClicked(IDC_FUEL_PLANNER_BALANCE, [this] { OnBalance(); });
  }

 protected:
  void DoDataExchange() override;
  bool OnInitDialog() override;
  // An entry typed (or pasted): the figures are out of date unless the
  // entries read as those of the plan shown.
  void OnEditChange(int id) override;
  void OnValidate();
  void OnMetric() { SwitchUnit(WeightUnit::kKilograms); }
  void OnImperial() { SwitchUnit(WeightUnit::kPounds); }
  void OnLoadsheet();
  // The balance chart of the last plan, weights in the unit in force.
  void OnBalance();

 private:
  void SwitchUnit(WeightUnit unit);
  // Marks the figures shown as out of date or current (kOutOfDateNote).
  void ShowOutOfDate(bool outOfDate);
  void ShowTanks();
  // The weights against the limits of the last plan, in the unit in force.
  void ShowLimits();
  // The take-off centre of gravity of the last plan.
  void ShowTakeOffBalance();
  void ShowWeight(int id, int kilograms);
  WeightUnit Unit() const { return WeightUnit::FromFactor(m_fUnitFactor); }
  // The number of box ID; nothing when its text reads as no number.
  std::optional<int> ReadBox(int id) const { return ReadBoxNumber(GetDlgItemText(id, kBoxCapacity)); }

  const FuelPlannerInputs inputs_;
  const bool hasOuterTanks_;
  // The loadsheet of the last plan; nothing before the first one.
  std::optional<loadsheet::Document> loadsheet_;
  // The loadsheet window's header entries as last typed: shown again at its
  // next opening while the planner is open.
  loadsheet::FlightHeader header_;
  // The entry boxes' texts that made the plan shown, in the order of
  // kEntryBoxes, converted with the boxes on a unit switch.
  std::array<std::string, std::size(kEntryRules)> planEntries_;
  bool outOfDate_ = false;
  // Set while the window itself rewrites entry boxes (a unit switch), whose
  // changes are no user's.
  bool converting_ = false;

  float m_fUnitFactor = UnitFactor(WeightUnit::kKilograms);
  int m_nDistance = -1;
  int m_nAltitude = -1;
  int m_nCostIndex = kDefaultCostIndex;
  int m_nZeroFuelWeight = -1;
  int m_nFuelOnBoard = 0;
  int m_nInnerTank = 0;
  int m_nOuterTank = 0;
  int m_nCenterTank = 0;
  float m_fInnerRatio = 0.0f;
  float m_fOuterRatio = 0.0f;
  float m_fCenterRatio = 0.0f;

  // The boxes painted in their own colours; the plain boxes are reached by id.
  ui::CColorEdit fuelOnBoardBox_;
  ui::CColorEdit centerTankBox_;
  ui::CColorEdit rightInnerTankBox_;
  ui::CColorEdit rightOuterTankBox_;
  ui::CColorEdit leftOuterTankBox_;
  ui::CColorEdit leftInnerTankBox_;
  // The three weights, marked when above their limits.
  std::array<ui::CColorEdit, 3> actualBoxes_;
  // The take-off centre of gravity, marked when outside its limits.
  ui::CColorEdit takeOffCgBox_;
  // The remaining results, painted only to mark them out of date.
  ui::CColorEdit tripFuelBox_;
  std::array<ui::CColorEdit, 3> marginBoxes_;
};

// The entry boxes, in the order of the entries.
struct EntryBox {
  Entry entry;
  int box;
};
constexpr std::array<EntryBox, std::size(kEntryRules)> kEntryBoxes{{
    {Entry::Distance, IDC_FUEL_PLANNER_DISTANCE},
    {Entry::CruiseAltitude, IDC_FUEL_PLANNER_ALTITUDE},
    {Entry::CostIndex, IDC_FUEL_PLANNER_COST_INDEX},
    {Entry::ZeroFuelWeight, IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT},
    {Entry::TaxiFuel, IDC_FUEL_PLANNER_TAXI_FUEL},
    {Entry::RouteReserve, IDC_FUEL_PLANNER_ROUTE_RESERVE},
    {Entry::FinalFuel, IDC_FUEL_PLANNER_FINAL_FUEL},
}};

// The boxes of each limit's row: actual, max, margin.
struct LimitRow {
  int actual, max, margin;
};
constexpr std::array<LimitRow, 3> kLimitRows{{
    {IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL, IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MAX,
     IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MARGIN},
    {IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_ACTUAL, IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MAX,
     IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MARGIN},
    {IDC_FUEL_PLANNER_LANDING_WEIGHT_ACTUAL, IDC_FUEL_PLANNER_LANDING_WEIGHT_MAX,
     IDC_FUEL_PLANNER_LANDING_WEIGHT_MARGIN},
}};

void FuelPlanner::DoDataExchange() {
  fuelOnBoardBox_.Attach(*this, IDC_FUEL_PLANNER_FUEL_ON_BOARD);
  centerTankBox_.Attach(*this, IDC_FUEL_PLANNER_CENTER_TANK);
  rightInnerTankBox_.Attach(*this, IDC_FUEL_PLANNER_RIGHT_INNER_TANK);
  rightOuterTankBox_.Attach(*this, IDC_FUEL_PLANNER_RIGHT_OUTER_TANK);
  leftOuterTankBox_.Attach(*this, IDC_FUEL_PLANNER_LEFT_OUTER_TANK);
  leftInnerTankBox_.Attach(*this, IDC_FUEL_PLANNER_LEFT_INNER_TANK);
  for (std::size_t i = 0; i < kLimitRows.size(); ++i) {
    actualBoxes_[i].Attach(*this, kLimitRows[i].actual);
    marginBoxes_[i].Attach(*this, kLimitRows[i].margin);
  }
  takeOffCgBox_.Attach(*this, IDC_FUEL_PLANNER_TAKE_OFF_CG);
  tripFuelBox_.Attach(*this, IDC_FUEL_PLANNER_TRIP_FUEL);
}

bool FuelPlanner::OnInitDialog() {
  ui::CDialog::OnInitDialog();

  leftOuterTankBox_.SetBackgroundColor(kLightYellow);
  rightOuterTankBox_.SetBackgroundColor(kLightYellow);
  leftInnerTankBox_.SetBackgroundColor(kLightOrange);
  rightInnerTankBox_.SetBackgroundColor(kLightOrange);
  centerTankBox_.SetBackgroundColor(kPaleGreen);
  fuelOnBoardBox_.SetBackgroundColor(kDarkBlue);
  fuelOnBoardBox_.SetForegroundColor(kWhite);

  SetDlgItemInt(IDC_FUEL_PLANNER_COST_INDEX, static_cast<unsigned>(m_nCostIndex));
  for (ui::CColorEdit& box : actualBoxes_) box.SetBackgroundColor(kWhite);
  for (ui::CColorEdit& box : marginBoxes_) box.SetBackgroundColor(kWhite);
  takeOffCgBox_.SetBackgroundColor(kWhite);
  tripFuelBox_.SetBackgroundColor(kWhite);
  SetDlgItemText(IDC_FUEL_PLANNER_LIMITS_SOURCE_TEXT,
                 aircraft::LimitsSummary(*inputs_.aircraft, inputs_.installed.limits));

  m_nZeroFuelWeight = inputs_.savedZfwKg;
  if (m_nZeroFuelWeight > 0) SetDlgItemText(IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, std::to_string(m_nZeroFuelWeight));
  CheckRadioButton(IDC_FUEL_PLANNER_METRIC, IDC_FUEL_PLANNER_IMPERIAL, IDC_FUEL_PLANNER_METRIC);
  SetDlgItemText(IDC_FUEL_PLANNER_TAXI_FUEL, std::to_string(DefaultTaxiFuel(WeightUnit::kKilograms)));
  SetDlgItemText(IDC_FUEL_PLANNER_ROUTE_RESERVE, std::to_string(kDefaultRouteReservePercent));
  SetDlgItemText(IDC_FUEL_PLANNER_FINAL_FUEL, std::to_string(DefaultFinalFuel(WeightUnit::kKilograms)));

  m_nInnerTank = m_nOuterTank = m_nCenterTank = 0;
  m_fUnitFactor = UnitFactor(WeightUnit::kKilograms);
  return true;  // the distance box, the first tab stop, takes the focus
}

void FuelPlanner::OnValidate() {
  // Every box is read first; the first one that holds no number (pasted
  // text) or a number out of its entry's range gets the focus and its
  // message, and nothing is computed.
  FuelEntries entries;
  for (const EntryBox& e : kEntryBoxes) {
    const std::optional<int> value = ReadBox(e.box);
    if (!value) {
      GotoDlgCtrl(e.box);
      MessageBox(kUnreadableNumberMessage, ui::kErrorCaption, ui::MessageIcon::Error);
      return;
    }
    if (!IsWithinRange(e.entry, *value)) {
      GotoDlgCtrl(e.box);
      MessageBox(OutOfRangeMessage(e.entry, Unit()), ui::kErrorCaption, ui::MessageIcon::Error);
      return;
    }
    entries.*RuleOf(e.entry).field = *value;
  }

  m_nDistance = entries.distanceNm;
  m_nAltitude = entries.cruiseAltitudeFt;
  m_nCostIndex = entries.costIndex;
  m_nZeroFuelWeight = EnteredToKilograms(entries.zeroFuelWeight, m_fUnitFactor);
  const std::optional<FuelPlanInput> input =
      PlanInputFromEntries(inputs_.aircraft->aircraftType, entries, m_fUnitFactor);
  if (!input) {
    MessageBox(kMandatoryFieldsMessage, ui::kErrorCaption, ui::MessageIcon::Error);
    return;
  }
  const FuelPlan plan = PlanFuel(*input);

  ShowWeight(IDC_FUEL_PLANNER_TRIP_FUEL, plan.tripFuelKg);
  ShowWeight(IDC_FUEL_PLANNER_FUEL_ON_BOARD, plan.fuelOnBoardKg);
  m_nFuelOnBoard = plan.fuelOnBoardKg;
  m_nInnerTank = plan.innerTankKg;
  m_fInnerRatio = plan.innerRatio;
  m_nOuterTank = plan.outerTankKg;
  m_fOuterRatio = plan.outerRatio;
  m_nCenterTank = plan.centerTankKg;
  m_fCenterRatio = plan.centerRatio;
  ShowTanks();
  if (!hasOuterTanks_) {
    SetDlgItemText(IDC_FUEL_PLANNER_LEFT_OUTER_TANK, "---");
    SetDlgItemText(IDC_FUEL_PLANNER_RIGHT_OUTER_TANK, "---");
  }

  const loadsheet::TypedEntries typed{Unit(), entries.zeroFuelWeight, entries.taxiFuel};
  const loadsheet::Document sheet = loadsheet::BuildLoadsheet(inputs_.installed, *input, plan, typed);
  loadsheet_ = sheet;
  ShowLimits();
  for (std::size_t i = 0; i < kEntryBoxes.size(); ++i)
    planEntries_[i] = GetDlgItemText(kEntryBoxes[i].box, kBoxCapacity);
  // The first plan enables the buttons; a later one finds them disabled
  // when the entries had changed.
  outOfDate_ = true;
  ShowOutOfDate(false);

  if (plan.exceedsCapacity) MessageBox(kCapacityMessage, ui::kErrorCaption, ui::MessageIcon::Error);
}

void FuelPlanner::OnEditChange(int id) {
  const bool isEntry =
      std::any_of(kEntryBoxes.begin(), kEntryBoxes.end(), [id](const EntryBox& e) { return e.box == id; });
  if (converting_ || !loadsheet_ || !isEntry) return;
  bool changed = false;
  for (std::size_t i = 0; i < kEntryBoxes.size(); ++i) {
    if (GetDlgItemText(kEntryBoxes[i].box, kBoxCapacity) != planEntries_[i]) changed = true;
  }
  ShowOutOfDate(changed);
}

void FuelPlanner::ShowOutOfDate(bool outOfDate) {
  if (outOfDate == outOfDate_) return;
  outOfDate_ = outOfDate;
  const ui::Color text = outOfDate ? kOutOfDateText : ui::Rgb(0, 0, 0);
  for (ui::CColorEdit* box : {&tripFuelBox_, &leftOuterTankBox_, &leftInnerTankBox_, &centerTankBox_,
                              &rightInnerTankBox_, &rightOuterTankBox_, &takeOffCgBox_}) {
    box->SetForegroundColor(text);
  }
  for (ui::CColorEdit& box : actualBoxes_) box.SetForegroundColor(text);
  for (ui::CColorEdit& box : marginBoxes_) box.SetForegroundColor(text);
  // Grey on the fuel on board's dark blue would not be read.
  fuelOnBoardBox_.SetForegroundColor(outOfDate ? kOutOfDateTextOnDark : kWhite);
  SetDlgItemText(IDC_FUEL_PLANNER_OUT_OF_DATE_TEXT, outOfDate ? kOutOfDateNote : "");
  EnableDlgItem(IDC_FUEL_PLANNER_LOADSHEET, !outOfDate);
  EnableDlgItem(IDC_FUEL_PLANNER_BALANCE, !outOfDate);
}

void FuelPlanner::ShowLimits() {
  SetDlgItemText(IDC_FUEL_PLANNER_WEIGHTS_UNIT, Unit().suffix);
  if (!loadsheet_) return;
  // The loadsheet's figures in the unit in force, as its text shows them.
  const loadsheet::Shown shown = loadsheet::ShowIn(*loadsheet_, Unit());
  const loadsheet::Weights& w = shown.weights;
  for (std::size_t i = 0; i < kLimitRows.size(); ++i) {
    const loadsheet::LimitCheck& c = w.checks[i];
    SetDlgItemText(kLimitRows[i].actual, std::to_string(c.actualKg));
    SetDlgItemText(kLimitRows[i].max, std::to_string(c.maxKg));
    SetDlgItemText(kLimitRows[i].margin, std::to_string(c.marginKg));
    const ui::Color back = c.exceeded ? kLightRed : kWhite;
    if (actualBoxes_[i].GetBackgroundColor() != back) actualBoxes_[i].SetBackgroundColor(back);
  }
  SetDlgItemText(IDC_FUEL_PLANNER_LIMITING_TEXT, loadsheet::LimitingSummary(w, Unit()));
  SetDlgItemText(IDC_FUEL_PLANNER_WARNINGS_TEXT, loadsheet::WindowNotes(*loadsheet_, Unit()));
  ShowTakeOffBalance();
}

void FuelPlanner::ShowTakeOffBalance() {
  std::string text = "no % MAC";
  bool outside = false;
  if (loadsheet_ && loadsheet_->balance) {
    const balance::CentreOfGravity& takeOff = loadsheet_->balance->takeOff;
    if (takeOff.percentMac) text = balance::FormatPercent(*takeOff.percentMac) + " % MAC";
    outside = takeOff.verdict == balance::Verdict::ForwardOfLimit || takeOff.verdict == balance::Verdict::AftOfLimit;
    if (!loadsheet_->balance->limits && takeOff.percentMac) text += ", no limits";
  }
  SetDlgItemText(IDC_FUEL_PLANNER_TAKE_OFF_CG, text);
  const ui::Color back = outside ? kLightRed : kWhite;
  if (takeOffCgBox_.GetBackgroundColor() != back) takeOffCgBox_.SetBackgroundColor(back);
}

void FuelPlanner::OnLoadsheet() {
  if (!loadsheet_ || outOfDate_) return;
  RunLoadsheet(this, *loadsheet_, Unit(), header_, loadsheet::LoadsheetFileName(*loadsheet_));
}

void FuelPlanner::OnBalance() {
  if (!loadsheet_ || outOfDate_) return;
  RunBalanceChart(this, loadsheet::BalanceChartOf(*loadsheet_, Unit()),
                  "Balance " + std::string(inputs_.aircraft->name));
}

void FuelPlanner::SwitchUnit(WeightUnit unit) {
  const float factor = UnitFactor(unit);
  if (factor == m_fUnitFactor) return;  // the unit in force
  m_fUnitFactor = factor;
  const bool pounds = unit == WeightUnit::kPounds;

  const std::string weightUnit(unit.suffix);
  for (int id :
       {IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_UNIT, IDC_FUEL_PLANNER_TAXI_FUEL_UNIT, IDC_FUEL_PLANNER_TRIP_FUEL_UNIT,
        IDC_FUEL_PLANNER_FINAL_FUEL_UNIT, IDC_FUEL_PLANNER_FUEL_ON_BOARD_UNIT}) {
    SetDlgItemText(id, weightUnit);
  }
  SetDlgItemText(IDC_FUEL_PLANNER_COST_INDEX_UNIT, pounds ? "100lb/h" : "kg/min");

  // Each switch converts the shown text, so a round trip may lose a unit
  // (60000 kg reads 59999 kg again); the tanks are shown from the kept
  // kilograms instead.
  converting_ = true;
  for (int id : {IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, IDC_FUEL_PLANNER_TAXI_FUEL, IDC_FUEL_PLANNER_TRIP_FUEL,
                 IDC_FUEL_PLANNER_FINAL_FUEL, IDC_FUEL_PLANNER_FUEL_ON_BOARD}) {
    SetDlgItemText(id, ConvertBoxOnUnitSwitch(GetDlgItemText(id, kBoxCapacity), unit));
  }
  converting_ = false;
  // The plan's entries follow as the boxes do, so that entries that made the
  // plan still read as its entries.
  for (std::size_t i = 0; i < kEntryBoxes.size(); ++i) {
    if (RuleOf(kEntryBoxes[i].entry).weight) planEntries_[i] = ConvertBoxOnUnitSwitch(planEntries_[i], unit);
  }
  ShowTanks();
  ShowLimits();
}

void FuelPlanner::ShowTanks() {
  const std::string inner = FormatTankBox(m_nInnerTank, m_fInnerRatio, m_fUnitFactor);
  SetDlgItemText(IDC_FUEL_PLANNER_LEFT_INNER_TANK, inner);
  SetDlgItemText(IDC_FUEL_PLANNER_RIGHT_INNER_TANK, inner);
  SetDlgItemText(IDC_FUEL_PLANNER_CENTER_TANK, FormatTankBox(m_nCenterTank, m_fCenterRatio, m_fUnitFactor));
  if (hasOuterTanks_) {
    const std::string outer = FormatTankBox(m_nOuterTank, m_fOuterRatio, m_fUnitFactor);
    SetDlgItemText(IDC_FUEL_PLANNER_LEFT_OUTER_TANK, outer);
    SetDlgItemText(IDC_FUEL_PLANNER_RIGHT_OUTER_TANK, outer);
  }
}

void FuelPlanner::ShowWeight(int id, int kilograms) {
  SetDlgItemText(id, std::to_string(KilogramsToDisplay(kilograms, m_fUnitFactor)));
}

}  // namespace

int RunFuelPlanner(ui::CDialog* owner, const fleetpanel::RunState& state) {
  const aircraft::Aircraft* type = aircraft::FindAircraft(state.AircraftType);
  if (type == nullptr) return ui::kNoWindow;
  return RunFuelPlanner(owner, state, payload::ReadInstalledAircraft(*type, state.SimRoot));
}

int RunFuelPlanner(ui::CDialog* owner, const fleetpanel::RunState& state, const payload::InstalledAircraft& installed) {
  const aircraft::Aircraft* type = aircraft::FindAircraft(state.AircraftType);
  if (type == nullptr) return ui::kNoWindow;
  FuelPlannerInputs inputs;
  inputs.aircraft = type;
  inputs.savedZfwKg = state.SavedZfwKg[static_cast<std::size_t>(state.AircraftType)];
  inputs.installed = installed;
  FuelPlanner dialog(owner, std::move(inputs));
  return static_cast<int>(dialog.DoModal());
}

}  // namespace fuel
