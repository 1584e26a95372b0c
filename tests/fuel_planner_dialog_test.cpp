// The fuel planner window on the headless dialog layer: its template, what it
// shows at opening, "Validate" with its messages, the unit switch, boxes
// holding pasted text, and the flow from the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/fuel/fuel_entry.h"
#include "fleetpanel/fuel/balance_chart_dialog.h"
#include "fleetpanel/fuel/fuel_planner_dialog.h"
#include "fleetpanel/fuel/loadsheet_dialog.h"
#include "fleetpanel/fuel/loadsheet.h"
#include "fleetpanel/loadmanager/load_manager_dialog.h"
#include "fleetpanel/res/resource.h"
#include "fleetpanel/shell/app.h"
#include "fleetpanel/shell/shell.h"
#include "fleetpanel/state/run_state.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "ui/headless/headless.h"

namespace {

using namespace shell;  // the main menu's and the selector's ids

using ui::headless::DialogView;
using ui::headless::Scene;
using ui::headless::Session;

// The script key for the tests below: a scene registered with When(kPlanner) is played when this
// window opens. The window runs modally inside the call that opens it, so a script has to be
// complete before RunPlanner, RunPlannerIn or the menu is started.
constexpr int kPlanner = fuel::IDD_FUEL_PLANNER;
using aircraft::kA318;
using aircraft::kA320;
using aircraft::kA321;
using aircraft::kACJ;
using aircraft::kNoAircraft;

// Compared character by character with the text of the message box, so a change of wording in the
// program fails these tests. It is the answer when a mandatory entry comes to 0, whether the box
// is empty, holds "0", or holds pounds that truncate to 0 kg.
constexpr const char* kMandatory = "All the mandatory fields must be filled.";
// Unlike the refusals, this message comes with a finished plan: the result boxes are filled
// although the fuel on board exceeds what the tanks hold.
constexpr const char* kCapacity = "This aircraft can not take enough fuel for this trip !!";
// Only the first sentence of the box; the folders that were searched follow it after a blank line,
// and the flow test adds them.
constexpr const char* kNotInstalled = "Sorry, this aircraft is not installed on your system";

// Every box and label the user reads, by id.
constexpr int kAllBoxes[] = {fuel::IDC_FUEL_PLANNER_DISTANCE,
                             fuel::IDC_FUEL_PLANNER_ALTITUDE,
                             fuel::IDC_FUEL_PLANNER_COST_INDEX,
                             fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT,
                             fuel::IDC_FUEL_PLANNER_TAXI_FUEL,
                             fuel::IDC_FUEL_PLANNER_TRIP_FUEL,
                             fuel::IDC_FUEL_PLANNER_ROUTE_RESERVE,
                             fuel::IDC_FUEL_PLANNER_FINAL_FUEL,
                             fuel::IDC_FUEL_PLANNER_FUEL_ON_BOARD,
                             fuel::IDC_FUEL_PLANNER_LEFT_OUTER_TANK,
                             fuel::IDC_FUEL_PLANNER_LEFT_INNER_TANK,
                             fuel::IDC_FUEL_PLANNER_CENTER_TANK,
                             fuel::IDC_FUEL_PLANNER_RIGHT_INNER_TANK,
                             fuel::IDC_FUEL_PLANNER_RIGHT_OUTER_TANK,
                             fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_UNIT,
                             fuel::IDC_FUEL_PLANNER_COST_INDEX_UNIT,
                             fuel::IDC_FUEL_PLANNER_TAXI_FUEL_UNIT,
                             fuel::IDC_FUEL_PLANNER_TRIP_FUEL_UNIT,
                             fuel::IDC_FUEL_PLANNER_FINAL_FUEL_UNIT,
                             fuel::IDC_FUEL_PLANNER_FUEL_ON_BOARD_UNIT};

// The texts come in the order of kAllBoxes, so two snapshots compare box by box with a plain ==.
// Used to show that a click changed nothing.
std::vector<std::string> AllTexts(const DialogView& v) {
  std::vector<std::string> texts;
  for (int id : kAllBoxes) texts.push_back(v.Text(id));
  return texts;
}

// The results the user reads after "Validate".
struct Results {
  // Held as the strings shown, not as numbers, because an empty box, "---" and "0 (0.0%)" mean
  // different things. Trip and fuel on board are bare figures in the unit in force; the tanks add
  // their filling in percent.
  std::string trip;
  std::string fob;
  // One string for the left and the right tank: the fuel is split evenly, so both boxes must read
  // the same. The same holds for the outer tanks.
  std::string inner;
  // "---" after a plan for a type without outer tanks, and empty for that type until a plan is
  // made, even across a unit switch.
  std::string outer;
  std::string center;
};

// Uses EXPECT throughout, so one wrong box still lets the others be reported. It looks at the
// seven result boxes only; entries, unit labels and the weights column are left to the caller.
void ExpectResults(const DialogView& v, const Results& r) {
  EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_TRIP_FUEL), r.trip);
  EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_FUEL_ON_BOARD), r.fob);
  EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_LEFT_INNER_TANK), r.inner);
  EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_RIGHT_INNER_TANK), r.inner);
  EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_LEFT_OUTER_TANK), r.outer);
  EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_RIGHT_OUTER_TANK), r.outer);
  EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_CENTER_TANK), r.center);
}

// Runs the planner for TYPE as the menu does, with SAVED_ZFW_KG kept for it.
int RunPlanner(int type, int savedZfwKg = 0) {
  // A fresh state for each call, so no saved weight carries over from one case to the next.
  // SimRoot is left as constructed; tests that need an aircraft.cfg use RunPlannerIn.
  fleetpanel::RunState state;
  state.AircraftType = type;
  // Guards the index only: a type outside the array is still passed on, so that the program's own
  // refusal can be tested with types such as 0 and 6.
  if (type >= 0 && type < static_cast<int>(state.SavedZfwKg.size())) {
    state.SavedZfwKg[static_cast<std::size_t>(type)] = savedZfwKg;
  }
  // Returns when the scripted scene has ended the window, so variables captured by reference in
  // the script are still alive while it plays, and their values can be checked after this line.
  return fuel::RunFuelPlanner(nullptr, state);
}

// Pasted text: typing refuses anything but digits, a paste does not.
Scene::Check Paste(int id, std::string text) {
  // Captures by value because the step runs later, when the window is open and this function has
  // long returned. It writes through the dialog itself and so goes round the digit filter of the
  // edit box.
  return [id, text](DialogView& v) { v.Dialog()->SetDlgItemText(id, text); };
}

// Types the four mandatory entries (the cost index only when given).
Scene& TypeFlight(Scene& s, const char* distance, const char* altitude, const char* zfw,
                  const char* costIndex = nullptr) {
  // Type replaces what the box holds instead of adding to it: typing "0" over the opening cost
  // index of 50 leaves "0". Typing "" therefore empties a box.
  s.Type(fuel::IDC_FUEL_PLANNER_DISTANCE, distance).Type(fuel::IDC_FUEL_PLANNER_ALTITUDE, altitude);
  // A null pointer leaves the opening value of 50 in place, while "" empties the box; the cases of
  // a missing cost index depend on that difference.
  if (costIndex) s.Type(fuel::IDC_FUEL_PLANNER_COST_INDEX, costIndex);
  // The zero fuel weight comes last, so the scene goes on from that box when a caller adds Enter.
  // Returning the scene lets callers chain their next steps.
  return s.Type(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, zfw);
}

// An A320 flying 500 NM at 35000 ft with 60000 kg, cost index 50 and the opening taxi, reserve and
// final entries. Trip 4135 kg, 5 % reserve 206.75 cut to 206, taxi 200 and final 1000 make 5541
// kg. Each inner tank takes half, 2770 kg, and the odd kilogram goes to the center tank. Many
// tests below start from this plan.
const Results kWorkedExample{"4135", "5541", "2770 (51.0%)", "0 (0.0%)", "1 (0.0%)"};

// --- Template --------------------------------------------------------------

TEST(FuelPlannerTemplate, Template142WithTheBannerTheEntriesAndTheResults) {
  // The template is examined as data, without opening a window. Literal ids are used in part of
  // the test, so renumbering a control fails here even if the resource constants change along with
  // it.
  const ui::DialogTemplate& t = fuel::FuelPlannerTemplate();
  EXPECT_EQ(t.id, 142);
  EXPECT_EQ(t.caption, "Fuel Planner");
  // (Its size, widened by the weights column, is checked on the real window
  // under Wine.)
  EXPECT_EQ(t.font, (ui::FontSpec{"MS Shell Dlg", 8}));
  EXPECT_TRUE(t.Has(ui::kDlgCaption | ui::kDlgSysMenu | ui::kDlgModalFrame));
  EXPECT_FALSE(t.Has(ui::kDlgAppWindow));

  // The main menu's banner, reused.
  ASSERT_FALSE(t.controls.empty());
  // Position 0 matters twice: the banner is the first control here, and the layout check at the
  // end of this test takes the same element as its yardstick.
  EXPECT_EQ(t.controls[0].kind, ui::ControlKind::Picture);
  EXPECT_EQ(t.controls[0].image, IDB_MENU_FUEL_PLANNER);
  EXPECT_EQ(IDB_MENU_FUEL_PLANNER, 138);

  // Tab order: the seven editable boxes, nothing else.
  std::vector<int> tabStops;
  // Ids are gathered in template order, which is the order Tab follows in a Windows dialog. The
  // comparison therefore checks the sequence as well as the set. 1014 lies between the others by
  // number but is no tab stop.
  for (const ui::ControlTemplate& c : t.controls) {
    if (c.Has(ui::kTabStop)) tabStops.push_back(c.id);
  }
  EXPECT_EQ(tabStops, (std::vector<int>{1009, 1010, 1011, 1012, 1013, 1015, 1016}));

  // Entries take digits only; the results are read-only.
  for (int id : {1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016}) {
    SCOPED_TRACE(id);
    // ASSERT and not EXPECT, because the following lines dereference the pointer; a missing
    // control ends the test here instead of crashing it.
    ASSERT_NE(t.Find(id), nullptr);
    EXPECT_EQ(t.Find(id)->kind, ui::ControlKind::Edit);
    EXPECT_TRUE(t.Find(id)->Has(ui::kNumber | ui::kRight));
    // Compares two booleans, so it demands the read-only style for 1014 and demands its absence
    // for the seven others.
    EXPECT_EQ(t.Find(id)->Has(ui::kReadOnly), id == 1014);
  }
  for (int id : {1032, 1023, 1026, 1028, 1027, 1025}) {
    SCOPED_TRACE(id);
    ASSERT_NE(t.Find(id), nullptr);
    EXPECT_TRUE(t.Find(id)->Has(ui::kReadOnly | ui::kCentre));
  }
  EXPECT_TRUE(t.Find(1032)->Has(ui::kSunken));

  EXPECT_EQ(t.Find(1024)->kind, ui::ControlKind::DefPushButton);
  EXPECT_EQ(t.Find(1024)->text, "Validate");
  EXPECT_EQ(t.Find(2)->text, "Close");
  EXPECT_EQ(t.Find(1029)->kind, ui::ControlKind::AutoRadioButton);
  EXPECT_EQ(t.Find(1030)->kind, ui::ControlKind::AutoRadioButton);
  EXPECT_EQ(t.Find(1029)->text, "Metric (kg)");
  EXPECT_EQ(t.Find(1030)->text, "Imperial (lbs)");

  // The starred labels mark the four mandatory entries.
  std::vector<std::string> starred;
  for (const ui::ControlTemplate& c : t.controls) {
    // The cost index carries a star even though it opens filled with 50: emptying it or setting it
    // to 0 makes "Validate" refuse, as with the other three.
    if (c.kind == ui::ControlKind::Text && c.text.ends_with(" *")) starred.push_back(c.text);
  }
  EXPECT_EQ(starred, (std::vector<std::string>{"Flying Distance *", "Cruising Altitude *", "Cost Index *",
                                               "Zero Fuel Weight *"}));

  // Which controls each group frames.
  using testsupport::IdsOf;
  using testsupport::InGroup;
  using testsupport::LabelsOf;
  // These lists compare order too, so moving a control within the template shows up here, not only
  // moving it to another group.
  EXPECT_EQ(IdsOf(InGroup(t, "Flight Information")),
            (std::vector<int>{fuel::IDC_FUEL_PLANNER_DISTANCE, fuel::IDC_FUEL_PLANNER_ALTITUDE,
                              fuel::IDC_FUEL_PLANNER_COST_INDEX, fuel::IDC_FUEL_PLANNER_COST_INDEX_UNIT,
                              fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_UNIT,
                              fuel::IDC_FUEL_PLANNER_TAXI_FUEL, fuel::IDC_FUEL_PLANNER_TAXI_FUEL_UNIT,
                              fuel::IDC_FUEL_PLANNER_TRIP_FUEL, fuel::IDC_FUEL_PLANNER_TRIP_FUEL_UNIT,
                              fuel::IDC_FUEL_PLANNER_ROUTE_RESERVE, fuel::IDC_FUEL_PLANNER_FINAL_FUEL,
                              fuel::IDC_FUEL_PLANNER_FINAL_FUEL_UNIT}));
  // Fixed units such as "NM", "feet" and "%" turn up among the labels. The weight units and the
  // cost index unit are found by id in the list above instead, because the program rewrites them
  // at a unit switch.
  EXPECT_EQ(
      LabelsOf(InGroup(t, "Flight Information")),
      (std::vector<std::string>{"Flying Distance *", "NM", "Cruising Altitude *", "feet", "Cost Index *",
                                "Zero Fuel Weight *", "Taxi Fuel", "Trip Fuel", "Route Reserve", "%", "Final Fuel"}));
  EXPECT_EQ(IdsOf(InGroup(t, "Unit System")),
            (std::vector<int>{fuel::IDC_FUEL_PLANNER_METRIC, fuel::IDC_FUEL_PLANNER_IMPERIAL}));
  EXPECT_EQ(IdsOf(InGroup(t, "Fuel Management")),
            (std::vector<int>{fuel::IDC_FUEL_PLANNER_FUEL_ON_BOARD, fuel::IDC_FUEL_PLANNER_FUEL_ON_BOARD_UNIT,
                              fuel::IDC_FUEL_PLANNER_LEFT_OUTER_TANK, fuel::IDC_FUEL_PLANNER_LEFT_INNER_TANK,
                              fuel::IDC_FUEL_PLANNER_CENTER_TANK, fuel::IDC_FUEL_PLANNER_RIGHT_INNER_TANK,
                              fuel::IDC_FUEL_PLANNER_RIGHT_OUTER_TANK}));
  EXPECT_EQ(LabelsOf(InGroup(t, "Fuel Management")), (std::vector<std::string>{"FOB", "LEFT", "CENTER", "RIGHT"}));
  EXPECT_EQ(
      IdsOf(InGroup(t, "Weights and Limits")),
      (std::vector<int>{fuel::IDC_FUEL_PLANNER_WEIGHTS_UNIT, fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL,
                        fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MAX, fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MARGIN,
                        fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_ACTUAL, fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MAX,
                        fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MARGIN, fuel::IDC_FUEL_PLANNER_LANDING_WEIGHT_ACTUAL,
                        fuel::IDC_FUEL_PLANNER_LANDING_WEIGHT_MAX, fuel::IDC_FUEL_PLANNER_LANDING_WEIGHT_MARGIN,
                        fuel::IDC_FUEL_PLANNER_LIMITING_TEXT, fuel::IDC_FUEL_PLANNER_LIMITS_SOURCE_TEXT,
                        fuel::IDC_FUEL_PLANNER_WARNINGS_TEXT, fuel::IDC_FUEL_PLANNER_TAKE_OFF_CG,
                        fuel::IDC_FUEL_PLANNER_BALANCE, fuel::IDC_FUEL_PLANNER_LOADSHEET}));
  EXPECT_EQ(LabelsOf(InGroup(t, "Weights and Limits")),
            (std::vector<std::string>{"Actual", "Max", "Margin", "ZFW", "TOW", "LW", "TOW CG"}));
  // Validate and Close stand outside every group.
  for (const char* group : {"Flight Information", "Unit System", "Fuel Management", "Weights and Limits"}) {
    for (int id : {fuel::IDC_FUEL_PLANNER_VALIDATE, ui::kIdCancel}) {
      // Counting 0 occurrences proves the button is outside this group; the group and the id are
      // streamed because the two loops share one assertion.
      const std::vector<int> ids = IdsOf(InGroup(t, group));
      EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << group << " " << id;
    }
  }

  // The weights column, the last controls of the template, stands beside the
  // planner's own: those lie under the banner's width, left of the column.
  // (Every window keeps its controls inside it and apart: DialogTemplates.)
  const ui::ControlTemplate& banner = t.controls[0];
  // Flips once the "Weights and Limits" box is met. From then on controls must lie inside that
  // box; before it they must lie within the banner's width. A new planner control appended after
  // the weights column would thus fail, so it has to be inserted before the group box.
  bool weightsColumn = false;
  // Points into the template's own list, which the reference t keeps reachable for the rest of the
  // test.
  const ui::ControlTemplate* weights = nullptr;
  for (const ui::ControlTemplate& c : t.controls) {
    SCOPED_TRACE(testsupport::NameOf(c));
    if (c.kind == ui::ControlKind::GroupBox && c.text == "Weights and Limits") {
      weightsColumn = true;
      weights = &c;
      // The frame itself belongs to neither check: it is not inside itself and it lies to the
      // right of the banner.
      continue;
    }
    if (weightsColumn) {
      EXPECT_TRUE(testsupport::Inside(c, *weights));
    } else {
      EXPECT_TRUE(c.x >= banner.x && c.x + c.cx <= banner.x + banner.cx);
    }
  }
  // Without the group box the loop would have treated all controls as planner controls, and the
  // next line would read through a null pointer.
  ASSERT_NE(weights, nullptr);
  EXPECT_GT(weights->x, banner.x + banner.cx);
}

// --- Opening -----------------------------------------------------------------

TEST(FuelPlannerDialog, OpensWithTheDefaultsTheColoursAndTheSavedZeroFuelWeight) {
  // A saved weight of 0 means that no payload was saved, and the box then opens empty instead of
  // showing "0".
  struct Case {
    const char* why;
    int type;
    int savedZfwKg;
    const char* zfwShown;
  };
  const Case cases[] = {
      {"no payload saved in this run", kA320, 0, ""},
      {"a payload saved for this type", kA320, 60000, "60000"},
      {"another type without outer tanks", kA321, 71234, "71234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Session session;
    // The lambda may hold c by reference because the window opens and closes within this round of
    // the loop.
    session.When(kPlanner)
        .Inspect([&c](DialogView& v) {
          EXPECT_EQ(v.Caption(), "Fuel Planner");
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_COST_INDEX), "50");
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), c.zfwShown);
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_TAXI_FUEL), "200");
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ROUTE_RESERVE), "5");
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_FINAL_FUEL), "1000");
          // Distance and altitude have no defaults, and results exist only after "Validate", so
          // these boxes must open empty.
          for (int id :
               {fuel::IDC_FUEL_PLANNER_DISTANCE, fuel::IDC_FUEL_PLANNER_ALTITUDE, fuel::IDC_FUEL_PLANNER_TRIP_FUEL,
                fuel::IDC_FUEL_PLANNER_FUEL_ON_BOARD, fuel::IDC_FUEL_PLANNER_LEFT_OUTER_TANK,
                fuel::IDC_FUEL_PLANNER_LEFT_INNER_TANK, fuel::IDC_FUEL_PLANNER_CENTER_TANK,
                fuel::IDC_FUEL_PLANNER_RIGHT_INNER_TANK, fuel::IDC_FUEL_PLANNER_RIGHT_OUTER_TANK}) {
            EXPECT_EQ(v.Text(id), "") << id;
          }
          EXPECT_TRUE(v.Checked(fuel::IDC_FUEL_PLANNER_METRIC));
          EXPECT_FALSE(v.Checked(fuel::IDC_FUEL_PLANNER_IMPERIAL));
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_COST_INDEX_UNIT), "kg/min");
          for (int id : {1031, 1034, 1035, 1036, 1037}) EXPECT_EQ(v.Text(id), "kg") << id;
          // The user can start typing the distance at once, and since "Validate" is the default
          // button, Enter then presses it from an entry box.
          EXPECT_EQ(v.Focus(), fuel::IDC_FUEL_PLANNER_DISTANCE);
          EXPECT_EQ(v.DefaultButton(), fuel::IDC_FUEL_PLANNER_VALIDATE);

          struct Paint {
            int id;
            ui::Color back;
            ui::Color text;
          };
          const Paint paints[] = {
              {1023, ui::Rgb(255, 255, 128), ui::Rgb(0, 0, 0)}, {1025, ui::Rgb(255, 255, 128), ui::Rgb(0, 0, 0)},
              {1026, ui::Rgb(255, 200, 130), ui::Rgb(0, 0, 0)}, {1027, ui::Rgb(255, 200, 130), ui::Rgb(0, 0, 0)},
              {1028, ui::Rgb(192, 255, 192), ui::Rgb(0, 0, 0)}, {1032, ui::Rgb(0, 0, 150), ui::Rgb(255, 255, 255)},
          };
          for (const Paint& p : paints) {
            // In Windows a control's colour has two halves: the back colour behind the characters
            // and the brush that fills the rest. Both are compared with the same value, because a
            // difference would show as a patch behind the text.
            const ui::headless::ColorState colors = v.Colors(p.id);
            EXPECT_TRUE(colors.custom) << p.id;
            EXPECT_EQ(colors.back, p.back) << p.id;
            EXPECT_EQ(colors.brush, p.back) << p.id;
            EXPECT_EQ(colors.text, p.text) << p.id;
          }
        })
        .Cancel();
    EXPECT_EQ(RunPlanner(c.type, c.savedZfwKg), ui::kIdCancel);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    EXPECT_TRUE(session.MessageBoxes().empty());
  }
}

// The window has no OK result: even after a successful plan the three ways out return the cancel
// id, so callers cannot learn from the return value whether a plan was made.
TEST(FuelPlannerDialog, CloseEscapeAndTheCloseBoxEndWithTheCancelResult) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    Session session;
    Scene& s = session.When(kPlanner);
    // A plan is made first, so the result is checked for a window that has something to show, not
    // just for an untouched one.
    TypeFlight(s, "500", "35000", "60000").Click(fuel::IDC_FUEL_PLANNER_VALIDATE);
    if (way == 0) s.Click(ui::kIdCancel);
    if (way == 1) s.Escape();
    if (way == 2) s.Close();
    EXPECT_EQ(RunPlanner(kA320), ui::kIdCancel);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  }
}

// Types 0 and 6 get -1 and no window. A saved weight is passed along so that the refusal cannot
// come from a missing weight.
TEST(FuelPlannerDialog, OnlyTheFiveTypesOpenIt) {
  Session session;
  EXPECT_EQ(RunPlanner(0, 60000), -1);
  EXPECT_EQ(RunPlanner(6, 60000), -1);
  EXPECT_TRUE(session.Opened().empty());
}

// --- Validate ---------------------------------------------------------------

TEST(FuelPlannerDialog, EnterAfterTypingTheWorkedExamplePressesValidate) {
  Session session;
  Scene& s = session.When(kPlanner);
  // Typing ends in the zero fuel weight box and no button has been clicked, so the plan can only
  // come from Enter reaching the default button.
  TypeFlight(s, "500", "35000", "60000")
      .Enter()
      .Inspect([](DialogView& v) {
        ExpectResults(v, kWorkedExample);
        // The entries keep what was typed.
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_DISTANCE), "500");
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ALTITUDE), "35000");
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), "60000");
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_TAXI_FUEL), "200");
      })
      .Cancel();
  EXPECT_EQ(RunPlanner(kA320), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.MessageBoxes().empty());
}

// One "Validate" from the opening state: the entries typed, the message shown,
// and what the result boxes read afterwards.
TEST(FuelPlannerDialog, ValidateComputesOrRefuses) {
  // One row is one run of a new window. The defaults for taxi, reserve and final fuel (200, 5 and
  // 1000, converted when the row is in pounds) apply unless the row brings its own three.
  struct Case {
    const char* why;
    int type;
    bool pounds;  // "Imperial (lbs)" clicked before the entries
    const char* distance;
    const char* altitude;
    const char* costIndex;  // nullptr: the opening 50
    const char* zfw;
    std::optional<std::array<const char*, 3>> taxiReserveFinal;  // nullopt: the boxes as they are
    const char* message;                                         // nullptr: none
    Results results;
  };
  // Refused: nothing computed; a switch to pounds has written empty tanks.
  const Results nothing{"", "", "", "", ""};
  // Trip and fuel on board stay empty because an empty box converts to an empty box, while the
  // tank boxes are written anew from the kept quantities, which are 0 before the first plan.
  const Results nothingInPounds{"", "", "0 (0.0%)", "0 (0.0%)", "0 (0.0%)"};
  // Fuel on board is trip, truncated reserve, taxi and final together. In the capacity row 19249 +
  // 962 + 200 + 1000 = 21411 kg, but full tanks hold 2 x 5435 + 2 x 691 + 6476 = 18728 kg, hence
  // the message. The A321 row gives 12151 + 607 + 1200 = 13958 kg: 6084 in each inner tank and the
  // remaining 1790 in the center tank. In pounds, 3 lb is 1.36 kg and counts as 1, while 2 lb is
  // 0.91 kg and counts as 0.
  const Case cases[] = {
      {"worked example", kA320, false, "500", "35000", nullptr, "60000", std::nullopt, nullptr, kWorkedExample},
      // 132275 lb is 59999 kg; taxi 440 lb 199 kg, final 2204 lb 999 kg.
      {"pounds: the zero fuel weight truncated to kilograms",
       kA320,
       true,
       "500",
       "35000",
       nullptr,
       "132275",
       std::nullopt,
       nullptr,
       {"9115", "12211", "6104 (50.9%)", "0 (0.0%)", "2 (0.0%)"}},
      {"1 lb comes to 0 kg", kA320, true, "500", "35000", nullptr, "1", std::nullopt, kMandatory, nothingInPounds},
      {"2 lb comes to 0 kg", kA320, true, "500", "35000", nullptr, "2", std::nullopt, kMandatory, nothingInPounds},
      {"3 lb is the first to make a kilogram",
       kA320,
       true,
       "500",
       "35000",
       nullptr,
       "3",
       std::nullopt,
       nullptr,
       {"7043", "10035", "5017 (41.9%)", "0 (0.0%)", "0 (0.0%)"}},
      {"cost index 0", kA320, false, "500", "35000", "0", "60000", std::nullopt, kMandatory, nothing},
      {"cost index empty", kA320, false, "500", "35000", "", "60000", std::nullopt, kMandatory, nothing},
      {"distance empty", kA320, false, "", "35000", nullptr, "60000", std::nullopt, kMandatory, nothing},
      {"altitude 0", kA320, false, "500", "0", nullptr, "60000", std::nullopt, kMandatory, nothing},
      {"zero fuel weight empty", kA320, false, "500", "35000", nullptr, "", std::nullopt, kMandatory, nothing},
      {"empty taxi, reserve and final count as 0",
       kA320,
       false,
       "500",
       "35000",
       nullptr,
       "60000",
       std::array<const char*, 3>{"", "", ""},
       nullptr,
       {"4135", "4135", "2067 (38.0%)", "0 (0.0%)", "1 (0.0%)"}},
      {"capacity exceeded: every box filled, then the message",
       kA320,
       false,
       "2500",
       "37000",
       nullptr,
       "60000",
       std::nullopt,
       kCapacity,
       {"19249", "21411", "5435 (100.0%)", "691 (100.0%)", "6476 (100.0%)"}},
      {"no outer tanks",
       kA321,
       false,
       "1500",
       "35000",
       nullptr,
       "70000",
       std::nullopt,
       nullptr,
       {"12151", "13958", "6084 (100.0%)", "---", "1790 (27.8%)"}},
      {"corporate jet within capacity",
       kACJ,
       false,
       "2500",
       "39000",
       nullptr,
       "60000",
       std::nullopt,
       nullptr,
       {"20698", "22932", "5435 (100.0%)", "691 (100.0%)", "10680 (91.1%)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Session session;
    Scene& s = session.When(kPlanner);
    // The unit goes first. A switch converts what the boxes already hold, so clicking it after the
    // typing would turn an entry of 132275 into another number.
    if (c.pounds) s.Click(fuel::IDC_FUEL_PLANNER_IMPERIAL);
    TypeFlight(s, c.distance, c.altitude, c.zfw, c.costIndex);
    // The three defaults are replaced together; with "" in each the plan is the bare trip fuel,
    // 4135 kg, and "Validate" does not complain.
    if (c.taxiReserveFinal) {
      s.Type(fuel::IDC_FUEL_PLANNER_TAXI_FUEL, (*c.taxiReserveFinal)[0])
          .Type(fuel::IDC_FUEL_PLANNER_ROUTE_RESERVE, (*c.taxiReserveFinal)[1])
          .Type(fuel::IDC_FUEL_PLANNER_FINAL_FUEL, (*c.taxiReserveFinal)[2]);
    }
    // The results are checked after refusals as well, which shows that a refusal writes nothing
    // into the boxes.
    s.Click(fuel::IDC_FUEL_PLANNER_VALIDATE).Inspect([&c](DialogView& v) { ExpectResults(v, c.results); });
    s.Cancel();
    EXPECT_EQ(RunPlanner(c.type), ui::kIdCancel);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    if (c.message == nullptr) {
      EXPECT_TRUE(session.MessageBoxes().empty());
    } else {
      // ASSERT stops the test before element 0 of an empty list is read.
      ASSERT_EQ(session.MessageBoxes().size(), 1u);
      const ui::headless::MessageBoxRecord& box = session.MessageBoxes()[0];
      EXPECT_EQ(box.text, c.message);
      EXPECT_EQ(box.caption, "ERROR");
      EXPECT_EQ(box.icon, ui::MessageIcon::Error);
      // The owner must be the planner, so the message is modal to the window with the entries and
      // not to whatever lies behind it.
      EXPECT_EQ(box.ownerTemplateId, kPlanner);
    }
  }
}

// Checks the order of events, which the final texts cannot show: the boxes are read while the
// message is still open. If the program showed the message first, the strings collected would be
// empty.
TEST(FuelPlannerDialog, TheCapacityMessageComesAfterTheBoxesAreFilled) {
  Session session;
  // Set by the planner's script just before the click on "Validate" and used by the message box's
  // script during that click. It is valid only while the planner is open.
  ui::CDialog* planner = nullptr;
  std::vector<std::string> whileMessageOpen;
  // The view passed to this step belongs to the message box, not to the planner, which is why the
  // parameter is unused and the planner is reached through the pointer.
  session.WhenMessageBox("ERROR").Inspect([&](DialogView&) {
    for (int id : {fuel::IDC_FUEL_PLANNER_TRIP_FUEL, fuel::IDC_FUEL_PLANNER_FUEL_ON_BOARD,
                   fuel::IDC_FUEL_PLANNER_LEFT_OUTER_TANK, fuel::IDC_FUEL_PLANNER_CENTER_TANK}) {
      whileMessageOpen.push_back(planner->GetDlgItemText(id));
    }
  });
  Scene& s = session.When(kPlanner);
  TypeFlight(s, "2500", "37000", "60000")
      .Inspect([&](DialogView& v) { planner = v.Dialog(); })
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Cancel();
  RunPlanner(kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  // The strings were copied while the window existed, so they can be compared after it has closed.
  EXPECT_EQ(whileMessageOpen, (std::vector<std::string>{"19249", "21411", "691 (100.0%)", "6476 (100.0%)"}));
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  EXPECT_EQ(session.MessageBoxes()[0].text, kCapacity);
}

// Refusing and planning alternate in one window: a good plan, a refusal that must not clear it,
// then a plan that exceeds the tanks. The two messages have to appear in that order.
TEST(FuelPlannerDialog, ARefusedValidateLeavesTheEarlierResultsOnScreen) {
  Session session;
  Scene& s = session.When(kPlanner);
  TypeFlight(s, "500", "35000", "60000")
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Type(fuel::IDC_FUEL_PLANNER_COST_INDEX, "0")
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Inspect([](DialogView& v) {
        ExpectResults(v, kWorkedExample);
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_COST_INDEX), "0");
      })
      .Type(fuel::IDC_FUEL_PLANNER_COST_INDEX, "50")
      .Type(fuel::IDC_FUEL_PLANNER_DISTANCE, "2500")
      .Type(fuel::IDC_FUEL_PLANNER_ALTITUDE, "37000")
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)  // every Validate recomputes from the boxes
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_CENTER_TANK), "6476 (100.0%)"); })
      .Cancel();
  RunPlanner(kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_EQ(session.MessageBoxes().size(), 2u);
  EXPECT_EQ(session.MessageBoxes()[0].text, kMandatory);
  EXPECT_EQ(session.MessageBoxes()[1].text, kCapacity);
}

// --- Figures out of date ------------------------------------------------------

// The result boxes whose figures a change of the entries makes out of date,
// besides the fuel on board (painted on dark blue).
constexpr int kResultBoxes[] = {fuel::IDC_FUEL_PLANNER_TRIP_FUEL,
                                fuel::IDC_FUEL_PLANNER_LEFT_OUTER_TANK,
                                fuel::IDC_FUEL_PLANNER_LEFT_INNER_TANK,
                                fuel::IDC_FUEL_PLANNER_CENTER_TANK,
                                fuel::IDC_FUEL_PLANNER_RIGHT_INNER_TANK,
                                fuel::IDC_FUEL_PLANNER_RIGHT_OUTER_TANK,
                                fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL,
                                fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MARGIN,
                                fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_ACTUAL,
                                fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MARGIN,
                                fuel::IDC_FUEL_PLANNER_LANDING_WEIGHT_ACTUAL,
                                fuel::IDC_FUEL_PLANNER_LANDING_WEIGHT_MARGIN,
                                fuel::IDC_FUEL_PLANNER_TAKE_OFF_CG};

// What the user sees of a plan that is out of date, or current.
void ExpectOutOfDate(const DialogView& v, bool outOfDate) {
  // The marking has three signs that go together: the note, the two disabled buttons and the grey
  // of the figures. With outOfDate false the buttons must be enabled, so this helper fits only
  // after a plan has been made.
  EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_OUT_OF_DATE_TEXT), outOfDate ? fuel::kOutOfDateNote : "");
  // Loadsheet and balance chart work from the plan, so they are locked while the entries on screen
  // no longer match it.
  EXPECT_EQ(v.Enabled(fuel::IDC_FUEL_PLANNER_LOADSHEET), !outOfDate);
  EXPECT_EQ(v.Enabled(fuel::IDC_FUEL_PLANNER_BALANCE), !outOfDate);
  for (int id : kResultBoxes) {
    EXPECT_EQ(v.Colors(id).text, outOfDate ? fuel::kOutOfDateText : ui::Rgb(0, 0, 0)) << "box " << id;
  }
  // The fuel on board stands on dark blue, where the text for current figures is white and the
  // colour used for out-of-date figures on a white box would not do; hence its own pair of
  // colours.
  EXPECT_EQ(v.Colors(fuel::IDC_FUEL_PLANNER_FUEL_ON_BOARD).text,
            outOfDate ? fuel::kOutOfDateTextOnDark : ui::palette::kWhite);
  // The marks of a limit stay what they were.
  EXPECT_EQ(v.Colors(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL).back, ui::palette::kWhite);
}

// After the worked example's "Validate", what the user does next, and whether
// the figures shown are then out of date. While they are, they stay as the
// plan made them.
TEST(FuelPlannerOutOfDate, AChangedEntryMarksTheFiguresUntilTheNextValidate) {
  struct Case {
    const char* why;
    // Adds further steps to the script; nothing happens until the planner is run. Rows can
    // therefore chain several actions, or none.
    std::function<void(Scene&)> act;
    bool outOfDate;
    // False where the worked example's kilogram texts can no longer be on screen: after a switch
    // to pounds, after a round trip that cuts units off, or after a new plan. The figures are then
    // not compared.
    bool figuresInKilograms;  // the worked example's figures as they were shown
  };
  // What counts is whether the entries differ from those of the plan, not whether they were
  // touched: 500 changed to 1500 and back to 500 is current again. The text matters, not only the
  // number read from it: "500 NM" reads as 500 and still marks the figures. A unit switch is no
  // change, even though 60000 kg comes back from pounds as 59999.
  const Case cases[] = {
      {"nothing changed", [](Scene&) {}, false, true},
      {"flying distance", [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_DISTANCE, "1500"); }, true, true},
      {"cruising altitude", [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_ALTITUDE, "37000"); }, true, true},
      {"cost index", [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_COST_INDEX, "60"); }, true, true},
      {"zero fuel weight", [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, "61000"); }, true, true},
      {"taxi fuel", [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_TAXI_FUEL, "300"); }, true, true},
      {"route reserve", [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_ROUTE_RESERVE, "6"); }, true, true},
      {"final fuel", [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_FINAL_FUEL, "1100"); }, true, true},
      {"an entry emptied", [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_DISTANCE, ""); }, true, true},
      {"text pasted after the number", [](Scene& s) { s.Inspect(Paste(fuel::IDC_FUEL_PLANNER_DISTANCE, "500 NM")); },
       true, true},
      {"an entry typed back as the plan had it",
       [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_DISTANCE, "1500").Type(fuel::IDC_FUEL_PLANNER_DISTANCE, "500"); },
       false, true},
      {"a refused Validate leaves the old figures out of date",
       [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_COST_INDEX, "0").Click(fuel::IDC_FUEL_PLANNER_VALIDATE); }, true,
       true},
      {"the unit switch converts entries and figures alike", [](Scene& s) { s.Click(fuel::IDC_FUEL_PLANNER_IMPERIAL); },
       false, false},
      {"to pounds and back, though a round trip may lose a unit",
       [](Scene& s) { s.Click(fuel::IDC_FUEL_PLANNER_IMPERIAL).Click(fuel::IDC_FUEL_PLANNER_METRIC); }, false, false},
      {"a change stays one across a unit switch",
       [](Scene& s) {
         // The changed weight becomes 134479 in the box. It must still count as a change, since
         // the plan was made for 60000 kg.
         s.Type(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, "61000").Click(fuel::IDC_FUEL_PLANNER_IMPERIAL);
       },
       true, false},
      {"Validate after a change makes the new figures current",
       [](Scene& s) { s.Type(fuel::IDC_FUEL_PLANNER_DISTANCE, "1500").Click(fuel::IDC_FUEL_PLANNER_VALIDATE); }, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Session session;
    Scene& s = session.When(kPlanner);
    // Each row starts from a current plan; without this "Validate" there would be nothing that
    // could go out of date.
    TypeFlight(s, "500", "35000", "60000").Click(fuel::IDC_FUEL_PLANNER_VALIDATE);
    c.act(s);
    s.Inspect([&c](DialogView& v) {
       ExpectOutOfDate(v, c.outOfDate);
       if (c.figuresInKilograms) ExpectResults(v, kWorkedExample);
     }).Cancel();
    EXPECT_EQ(RunPlanner(kA320), ui::kIdCancel);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  }
}

// Before the first plan there are no figures to mark: typing changes nothing
// and both buttons stay disabled until a plan is made.
TEST(FuelPlannerOutOfDate, BeforeTheFirstPlanNothingIsMarked) {
  Session session;
  Scene& s = session.When(kPlanner);
  // The entries are complete but "Validate" was not pressed. ExpectOutOfDate cannot be used here,
  // since its current state expects both buttons enabled.
  TypeFlight(s, "500", "35000", "60000").Inspect([](DialogView& v) {
    EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_OUT_OF_DATE_TEXT), "");
    EXPECT_FALSE(v.Enabled(fuel::IDC_FUEL_PLANNER_LOADSHEET));
    EXPECT_FALSE(v.Enabled(fuel::IDC_FUEL_PLANNER_BALANCE));
    EXPECT_EQ(v.Colors(fuel::IDC_FUEL_PLANNER_TRIP_FUEL).text, ui::Rgb(0, 0, 0));
  });
  s.Cancel();
  RunPlanner(kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// The flight the loadsheet prints is the one on screen: after a change and a
// new "Validate" it carries the new distance and trip fuel.
TEST(FuelPlannerOutOfDate, TheLoadsheetAfterANewValidateIsTheNewFlights) {
  Session session;
  // Carries the figure from the planner's script to the loadsheet's. The planner step that fills
  // it runs before the click that opens the loadsheet, so it is set by the time it is read.
  std::string tripFuel;
  Scene& s = session.When(kPlanner);
  TypeFlight(s, "500", "35000", "60000")
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Type(fuel::IDC_FUEL_PLANNER_DISTANCE, "1500")
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Inspect([&tripFuel](DialogView& v) {
        tripFuel = v.Text(fuel::IDC_FUEL_PLANNER_TRIP_FUEL);
        // Makes the later search meaningful: if the trip fuel were unchanged, finding it on the
        // loadsheet would not tell the new plan from the old one.
        EXPECT_NE(tripFuel, kWorkedExample.trip);
      })
      .Click(fuel::IDC_FUEL_PLANNER_LOADSHEET)
      .Cancel();
  // A second script in the same session, for the window that the first one opens. The planner's
  // own script goes on with Cancel once the loadsheet has closed.
  session.When(fuel::IDD_LOADSHEET)
      .Inspect([&tripFuel](DialogView& v) {
        const std::string text = v.Text(fuel::IDC_LOADSHEET_TEXT);
        EXPECT_NE(text.find("FLIGHT  1500 NM"), std::string::npos) << text;
        EXPECT_EQ(text.find("FLIGHT  500 NM"), std::string::npos) << text;
        const std::size_t trip = text.find("TRIP FUEL");
        ASSERT_NE(trip, std::string::npos) << text;
        // Cuts out the single line, which ends at the carriage return, so that the same digits
        // elsewhere on the loadsheet cannot satisfy the check.
        const std::string line = text.substr(trip, text.find('\r', trip) - trip);
        // The leading blank makes the match begin at the start of a number; without it the figure
        // could match the tail of a longer one.
        EXPECT_NE(line.find(" " + tripFuel), std::string::npos) << line;
      })
      .Cancel();
  RunPlanner(kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// --- Text that typing cannot produce -------------------------------------------

TEST(FuelPlannerBoxText, ReadsDigitsAndRefusesWhatIsNoNumber) {
  struct Case {
    const char* text;
    std::optional<int> value;
    const char* why;
  };
  // An empty result and 0 are different answers. An empty box gives 0, which "Validate" accepts
  // for taxi, reserve and final fuel and reports as a missing field for mandatory entries; no
  // value at all leads to the message about an unreadable number. 2147483647 is the largest 32-bit
  // int, so one more must give no value instead of wrapping to a negative one.
  const Case cases[] = {
      {"", 0, "an empty box counts as 0"},
      {"   ", 0, "blanks only: empty"},
      {"500", 500, "digits"},
      {"  500", 500, "leading blanks skipped"},
      {"60000kg", 60000, "the leading number, whatever follows"},
      {"007", 7, "leading zeros"},
      {"2147483647", 2147483647, "the largest int"},
      {"2147483648", std::nullopt, "beyond the int range"},
      {"99999999999999999999", std::nullopt, "far beyond"},
      {"abc", std::nullopt, "a letter first"},
      {"-200", std::nullopt, "a sign is not a digit: no negative fuel from a paste"},
      {"+5", std::nullopt, "a plus sign neither"},
      {".5", std::nullopt, "a decimal point first"},
      {"x500", std::nullopt, "a letter before the digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Compares the optionals themselves, so "no value" never passes for 0.
    EXPECT_EQ(fuel::ReadBoxNumber(c.text), c.value) << c.text;
  }
}

// With the factor 2.2045855, 60000 kg is 132275.13 lb and is cut to 132275; back again that is
// 59999.94 kg, cut to 59999. Conversion truncates in both directions, so a round trip can lose a
// unit but never gains one.
TEST(FuelPlannerBoxText, AUnitSwitchConvertsNumbersAndLeavesTheRestAlone) {
  EXPECT_EQ(fuel::ConvertBoxOnUnitSwitch("60000", fuel::WeightUnit::kPounds), "132275");
  EXPECT_EQ(fuel::ConvertBoxOnUnitSwitch("132275", fuel::WeightUnit::kKilograms), "59999");
  EXPECT_EQ(fuel::ConvertBoxOnUnitSwitch("", fuel::WeightUnit::kPounds), "");
  EXPECT_EQ(fuel::ConvertBoxOnUnitSwitch("abc", fuel::WeightUnit::kPounds), "abc");
  // This text is already too large to be read as an int, so it is treated like "abc" and handed
  // back unchanged. The next case can be read and only its product, about 4.4 billion, leaves the
  // range.
  EXPECT_EQ(fuel::ConvertBoxOnUnitSwitch("2147483648", fuel::WeightUnit::kPounds), "2147483648");
  // Beyond the int range after conversion: saturates rather than wraps.
  EXPECT_EQ(fuel::ConvertBoxOnUnitSwitch("2000000000", fuel::WeightUnit::kPounds), "2147483647");
}

// Unreadable text stops "Validate" before anything is computed. The user gets one message, the
// offending box keeps its text, and the plan made earlier stays on screen.
TEST(FuelPlannerDialog, PastedTextThatIsNoNumberIsRefusedInItsBox) {
  struct Case {
    int box;
    const char* text;
  };
  const Case cases[] = {
      {fuel::IDC_FUEL_PLANNER_DISTANCE, "abc"},          {fuel::IDC_FUEL_PLANNER_ALTITUDE, "-35000"},
      {fuel::IDC_FUEL_PLANNER_COST_INDEX, "fifty"},      {fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, "99999999999"},
      {fuel::IDC_FUEL_PLANNER_TAXI_FUEL, "-200"},        {fuel::IDC_FUEL_PLANNER_ROUTE_RESERVE, "five"},
      {fuel::IDC_FUEL_PLANNER_FINAL_FUEL, "2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Session session;
    Scene& s = session.When(kPlanner);
    // A plan is made before the paste, so there are results that a refusal could damage. The focus
    // is then put on the distance box, so finding it in another box afterwards shows that the
    // refusal moved it there.
    TypeFlight(s, "500", "35000", "60000")
        .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
        .Inspect(Paste(c.box, c.text))
        .Focus(fuel::IDC_FUEL_PLANNER_DISTANCE)
        .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
        .Inspect([&c](DialogView& v) {
          EXPECT_EQ(v.Focus(), c.box);       // the box to correct has the focus
          EXPECT_EQ(v.Text(c.box), c.text);  // and keeps what was pasted
          ExpectResults(v, kWorkedExample);  // the earlier plan stays
        })
        .Cancel();
    RunPlanner(kA320);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    // Compared with the program's own constant, so only the choice of message is tested here and
    // not its wording.
    EXPECT_EQ(session.MessageBoxes()[0].text, fuel::kUnreadableNumberMessage);
    EXPECT_EQ(session.MessageBoxes()[0].caption, "ERROR");
    EXPECT_EQ(session.MessageBoxes()[0].icon, ui::MessageIcon::Error);
  }
}

// Pasted text with a blank in front and a unit behind must give the same plan as typed digits. The
// second half takes the largest int through a switch to pounds.
TEST(FuelPlannerDialog, PastedNumbersAreReadByTheirLeadingDigitsAndHugeOnesDoNotOverflow) {
  Session session;
  Scene& s = session.When(kPlanner);
  // The zero fuel weight is left empty here and filled by the paste, so the plan can only come
  // from the pasted text.
  TypeFlight(s, "500", "35000", "")
      .Inspect(Paste(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, " 60000 kg"))
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Inspect([](DialogView& v) { ExpectResults(v, kWorkedExample); })
      // The largest int: a unit switch converts it to the end of the range,
      // and "Validate" refuses it (the next test), so no plan overflows.
      .Type(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, "2147483647")
      .Click(fuel::IDC_FUEL_PLANNER_IMPERIAL)
      .Inspect([](DialogView& v) {
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), "2147483647");  // saturated, not wrapped
      })
      .Cancel();
  RunPlanner(kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// The ranges start at 1 for the four mandatory entries and at 0 for taxi, reserve and final fuel,
// which may be left out. The message names the entry, its range and the unit in force.
TEST(FuelPlannerDialog, AnEntryBeyondItsRangeIsRefusedInItsBoxWithItsRange) {
  struct Case {
    int box;
    const char* text;
    bool pounds;
    const char* message;
  };
  // Several rows use the first number beyond the limit: 45001 ft, cost index 1000, 101 %. The
  // range applies to the number as shown, in either unit: 1000000 lb is only about 453600 kg and
  // is refused all the same.
  const Case cases[] = {
      {fuel::IDC_FUEL_PLANNER_DISTANCE, "273463859", false,
       "Please enter a whole number from 1 to 10800 NM for the flying distance."},
      {fuel::IDC_FUEL_PLANNER_ALTITUDE, "45001", false,
       "Please enter a whole number from 1 to 45000 ft for the cruising altitude."},
      {fuel::IDC_FUEL_PLANNER_COST_INDEX, "1000", false,
       "Please enter a whole number from 1 to 999 for the cost index."},
      {fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, "2147000000", false,
       "Please enter a whole number from 1 to 999999 kg for the zero fuel weight."},
      {fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, "1000000", true,
       "Please enter a whole number from 1 to 999999 lb for the zero fuel weight."},
      {fuel::IDC_FUEL_PLANNER_TAXI_FUEL, "1000000", false,
       "Please enter a whole number from 0 to 999999 kg for the taxi fuel."},
      {fuel::IDC_FUEL_PLANNER_ROUTE_RESERVE, "101", false,
       "Please enter a whole number from 0 to 100 % for the route reserve."},
      {fuel::IDC_FUEL_PLANNER_FINAL_FUEL, "2147483647", true,
       "Please enter a whole number from 0 to 999999 lb for the final fuel."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Session session;
    Scene& s = session.When(kPlanner);
    TypeFlight(s, "500", "35000", "60000").Click(fuel::IDC_FUEL_PLANNER_VALIDATE);
    // The switch comes before the paste, so the pasted number is checked as it stands and is not
    // converted first.
    if (c.pounds) s.Click(fuel::IDC_FUEL_PLANNER_IMPERIAL);
    s.Inspect(Paste(c.box, c.text))
        .Focus(fuel::IDC_FUEL_PLANNER_DISTANCE)
        .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
        .Inspect([&c](DialogView& v) {
          EXPECT_EQ(v.Focus(), c.box);       // the box to correct has the focus
          EXPECT_EQ(v.Text(c.box), c.text);  // and keeps what was entered
          // The trip fuel of the earlier plan in the unit now shown: 4135 kg converts to 9115.96
          // lb and is cut to 9115.
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_TRIP_FUEL), c.pounds ? "9115" : "4135");  // the earlier plan stays
        })
        .Cancel();
    RunPlanner(kA320);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    EXPECT_EQ(session.MessageBoxes()[0].text, c.message);
    EXPECT_EQ(session.MessageBoxes()[0].caption, "ERROR");
    EXPECT_EQ(session.MessageBoxes()[0].icon, ui::MessageIcon::Error);
  }
}

// Takes the upper limits of the seven entries at once. The plan must go through the arithmetic
// without wrapping, mark all three weights as too high, and give only the capacity message.
TEST(FuelPlannerDialog, TheLargestEntriesGiveExactWeightsAboveTheirLimits) {
  Session session;
  Scene& s = session.When(kPlanner);
  TypeFlight(s, "10800", "45000", "999999", "999")
      .Type(fuel::IDC_FUEL_PLANNER_TAXI_FUEL, "999999")
      .Type(fuel::IDC_FUEL_PLANNER_ROUTE_RESERVE, "100")
      .Type(fuel::IDC_FUEL_PLANNER_FINAL_FUEL, "999999")
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Inspect([](DialogView& v) {
        // The window's texts are read back as 64-bit numbers, so the sums formed in this test
        // cannot overflow on their own account.
        const long long fob = std::stoll(v.Text(fuel::IDC_FUEL_PLANNER_FUEL_ON_BOARD));
        const long long trip = std::stoll(v.Text(fuel::IDC_FUEL_PLANNER_TRIP_FUEL));
        EXPECT_GT(trip, 0);
        EXPECT_EQ(std::stoll(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL)), 999999);
        const long long takeOff = std::stoll(v.Text(fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_ACTUAL));
        // Take-off weight is zero fuel weight plus fuel on board less taxi fuel. Weight and taxi
        // are both 999999 here and cancel out, so the result equals the fuel on board; the terms
        // are written out to keep the rule visible.
        EXPECT_EQ(takeOff, 999999 + fob - 999999);
        EXPECT_EQ(std::stoll(v.Text(fuel::IDC_FUEL_PLANNER_LANDING_WEIGHT_ACTUAL)), takeOff - trip);
        // The margin is the limit less the weight and is negative here. It must be that exact
        // difference, not a value clipped at 0.
        EXPECT_EQ(std::stoll(v.Text(fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MARGIN)),
                  std::stoll(v.Text(fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MAX)) - takeOff);
        for (int id : {fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL, fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_ACTUAL,
                       fuel::IDC_FUEL_PLANNER_LANDING_WEIGHT_ACTUAL}) {
          EXPECT_EQ(v.Colors(id).back, ui::palette::kLightRed) << id;
        }
        // rfind with position 0 returns 0 only when the text begins with this phrase; the amount
        // after it is left open.
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_LIMITING_TEXT).rfind("Over MZFW by ", 0), 0u);
      })
      .Cancel();
  RunPlanner(kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  EXPECT_EQ(session.MessageBoxes()[0].text, kCapacity);
}

// --- Unit switch ----------------------------------------------------------------

TEST(FuelPlannerDialog, ToPoundsAndBackConvertsTheTextsAndRewritesTheTanks) {
  Session session;
  Scene& s = session.When(kPlanner);
  // The plan is made in kilograms first, so the switch has results to convert and not only
  // entries.
  TypeFlight(s, "500", "35000", "60000")
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Click(fuel::IDC_FUEL_PLANNER_IMPERIAL)
      .Inspect([](DialogView& v) {
        EXPECT_TRUE(v.Checked(fuel::IDC_FUEL_PLANNER_IMPERIAL));
        EXPECT_FALSE(v.Checked(fuel::IDC_FUEL_PLANNER_METRIC));
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), "132275");
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_TAXI_FUEL), "440");
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_FINAL_FUEL), "2204");
        // From the kept kilograms: 5541 gives 12215 lb, 2770 gives 6106 lb and 1 gives 2 lb. The
        // percentages do not change, because they describe the filling of a tank and not a weight.
        ExpectResults(v, {"9115", "12215", "6106 (51.0%)", "0 (0.0%)", "2 (0.0%)"});
        for (int id : {1031, 1034, 1035, 1036, 1037}) EXPECT_EQ(v.Text(id), "lb") << id;
        // Only the label of the cost index changes. Its value stays 50, as checked further down,
        // because it is an index and not a weight.
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_COST_INDEX_UNIT), "100lb/h");
        // Not weights: untouched.
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_DISTANCE), "500");
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ALTITUDE), "35000");
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_COST_INDEX), "50");
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ROUTE_RESERVE), "5");
      })
      .Click(fuel::IDC_FUEL_PLANNER_METRIC)
      .Inspect([](DialogView& v) {
        EXPECT_TRUE(v.Checked(fuel::IDC_FUEL_PLANNER_METRIC));
        // Converted back from the text in the box: 132275 lb is 59999.94 kg. Trip and fuel on
        // board go the same way, 9115 lb to 4134 and 12215 lb to 5540, while the inner tanks
        // return to exactly 2770.
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), "59999");
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_TAXI_FUEL), "199");
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_FINAL_FUEL), "999");
        // Each switch truncates the texts; the tanks come from the kept kilograms.
        ExpectResults(v, {"4134", "5540", "2770 (51.0%)", "0 (0.0%)", "1 (0.0%)"});
        for (int id : {1031, 1034, 1035, 1036, 1037}) EXPECT_EQ(v.Text(id), "kg") << id;
        EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_COST_INDEX_UNIT), "kg/min");
      })
      .Cancel();
  RunPlanner(kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.MessageBoxes().empty());
}

// A click on the radio button that is already set must not convert again. If it did, 60000 kg
// would become 132275 while the window still said kilograms, and a second click on pounds would
// multiply once more.
TEST(FuelPlannerDialog, ClickingTheUnitInForceChangesNothing) {
  Session session;
  std::vector<std::string> before;
  // The snapshot is taken once in kilograms and again after the real switch to pounds, so both
  // units are tested as the one in force.
  Scene& s = session.When(kPlanner);
  TypeFlight(s, "500", "35000", "60000")
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Inspect([&](DialogView& v) { before = AllTexts(v); })
      .Click(fuel::IDC_FUEL_PLANNER_METRIC)
      .Inspect([&](DialogView& v) { EXPECT_EQ(AllTexts(v), before); })
      .Click(fuel::IDC_FUEL_PLANNER_IMPERIAL)
      .Inspect([&](DialogView& v) { before = AllTexts(v); })
      .Click(fuel::IDC_FUEL_PLANNER_IMPERIAL)
      .Inspect([&](DialogView& v) { EXPECT_EQ(AllTexts(v), before); })
      .Cancel();
  RunPlanner(kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// Tank boxes are rewritten at a switch even when there is no plan, from quantities that are still
// 0. The other result boxes stay empty.
TEST(FuelPlannerDialog, ASwitchBeforeAnyValidateWritesEmptyTanks) {
  struct Case {
    int type;
    const char* outer;  // the outer boxes afterwards
  };
  // The A321 has no outer tanks, so the switch leaves those two boxes as they are: still empty,
  // since the dashes appear only with a plan.
  const Case cases[] = {{kA320, "0 (0.0%)"}, {kA321, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Session session;
    session.When(kPlanner)
        .Click(fuel::IDC_FUEL_PLANNER_IMPERIAL)
        .Inspect([&c](DialogView& v) {
          ExpectResults(v, {"", "", "0 (0.0%)", c.outer, "0 (0.0%)"});
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), "");  // an empty box stays empty
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_TAXI_FUEL), "440");
        })
        .Cancel();
    RunPlanner(c.type);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  }
}

// The dashes are not a number and must survive the switches. The center tank shows that no loss
// builds up over repeated switches.
TEST(FuelPlannerDialog, TheA321OuterBoxesKeepTheirDashesAcrossSwitches) {
  Session session;
  Scene& s = session.When(kPlanner);
  TypeFlight(s, "1500", "35000", "70000").Click(fuel::IDC_FUEL_PLANNER_VALIDATE);
  // Two round trips, because a loss could stay hidden in one. 1790 kg shows as 3946 lb; converting
  // that text back would give 1789, so seeing 1790 each time shows that the tanks come from the
  // kept kilograms.
  for (int i = 0; i < 2; ++i) {
    s.Click(fuel::IDC_FUEL_PLANNER_IMPERIAL)
        .Inspect([](DialogView& v) {
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_LEFT_OUTER_TANK), "---");
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_RIGHT_OUTER_TANK), "---");
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_CENTER_TANK), "3946 (27.8%)");
        })
        .Click(fuel::IDC_FUEL_PLANNER_METRIC)
        .Inspect([](DialogView& v) {
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_LEFT_OUTER_TANK), "---");
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_RIGHT_OUTER_TANK), "---");
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_CENTER_TANK), "1790 (27.8%)");
        });
  }
  s.Cancel();
  RunPlanner(kA321);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// The switch has no refusal of its own: it skips what it cannot read, shows no complaint that ends
// the script, and leaves it to "Validate" to report the box.
TEST(FuelPlannerDialog, ASwitchLeavesPastedTextThatIsNoNumberAsItIs) {
  Session session;
  session.When(kPlanner)
      .Inspect(Paste(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT, "heavy"))
      .Click(fuel::IDC_FUEL_PLANNER_IMPERIAL)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), "heavy"); })
      .Cancel();
  RunPlanner(kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// --- The flow from the main menu ------------------------------------------------------

class FuelPlannerFlow : public ::testing::Test {
 protected:
  // An aircraft.cfg below the simulator folder (FOLDER below "Aircraft").
  std::filesystem::path Install(const std::string& folder,
                                const std::string& text = "[WEIGHT_AND_BALANCE]\nempty_weight=93100.0\n") {
    // Hands back the path of the file written, so that a test can check later whether the program
    // touched it.
    return sim_.PutAircraftCfg(folder, text);
  }

  // Runs the menu, answering the selector with AIRCRAFT_BUTTON after each
  // click on "Fuel Planner".
  void RunMenu(Session& session, int aircraftButton, int flows = 1) {
    // The whole run is scripted first and InitInstance then plays it. The menu's script ends with
    // its cancel id, without which the menu would stay open.
    Scene& menu = session.When(IDD_MAIN_MENU);
    // The simulator folder is set from inside the menu, before the first click, so the flow that
    // follows looks in the temporary folder.
    menu.Inspect([this](DialogView&) { app_.State().SimRoot = SimRoot(); });
    for (int i = 0; i < flows; ++i) {
      // The Inspect after the click runs once the flow is over and the menu has control again. The
      // chosen type must be gone by then, whether the planner opened or not.
      menu.Click(IDC_MENU_FUEL_PLANNER).Inspect([this](DialogView&) {
        EXPECT_EQ(app_.State().AircraftType, kNoAircraft);  // back to 0 when the flow ends
      });
      // One selector script for each click on the menu button, since each flow asks for the
      // aircraft anew.
      session.When(IDD_AIRCRAFT_SELECTOR).Click(aircraftButton).Cancel();
    }
    menu.Click(ui::kIdCancel);
    app_.InitInstance();
  }

  // The simulator folder as the run state holds it; the program joins the
  // aircraft paths to it with backslashes, which the file layer maps to this
  // system's separators.
  std::string SimRoot() const { return sim_.Root().string(); }

  // Belongs to the fixture, which googletest builds anew for each test, so one test never finds
  // another's aircraft.
  testsupport::TempSimFolder sim_;
  // Holds the run state across windows; the tests read it both while a window is open and after
  // InitInstance has returned.
  shell::CConfiguratorApp app_;
};

// The ids come in the order of opening, so a comparison with this list checks which windows
// appeared, in which order, and that no other one did.
std::vector<int> OpenedTemplates(const Session& s) {
  std::vector<int> ids;
  for (const auto& o : s.Opened()) ids.push_back(o.templateId);
  return ids;
}

// Installs a neighbouring type on purpose: the simulator folder and its "Aircraft" folder exist,
// and only the chosen type is missing. The message must name both folders that count for the A320.
TEST_F(FuelPlannerFlow, AnAircraftThatIsNotInstalledGetsTheSorryBoxAndNoWindow) {
  Install("Tessary Zel A318");  // another type
  Session session;
  RunMenu(session, IDC_SELECT_A320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_EQ(OpenedTemplates(session), (std::vector<int>{IDD_MAIN_MENU, IDD_AIRCRAFT_SELECTOR}));
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  // The sentence, then where it looked.
  EXPECT_EQ(session.MessageBoxes()[0].text, std::string(kNotInstalled) + "\n\nNo aircraft.cfg was found in:\n" +
                                                SimRoot() + "/Aircraft/Tessary Zel A320\n" + SimRoot() +
                                                "/Aircraft/Tessary Zel A320IAE");
  EXPECT_EQ(session.MessageBoxes()[0].caption, "ERROR");
  EXPECT_EQ(session.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);
  // The box belongs to the main menu, because the selector has closed and no planner was opened.
  EXPECT_EQ(session.MessageBoxes()[0].ownerTemplateId, IDD_MAIN_MENU);
  EXPECT_EQ(app_.State().AircraftType, kNoAircraft);
}

// Opening the planner must not write to the aircraft's file. Both the content and the time of the
// last write are compared, because rewriting the same bytes would change only the time.
TEST_F(FuelPlannerFlow, AnInstalledAircraftOpensThePlannerOnlyAndLeavesItsFilesAlone) {
  struct Case {
    const char* why;
    const char* folder;
    int button;
  };
  const Case cases[] = {
      {"main folder", "Tessary Zel A320", IDC_SELECT_A320},
      {"only the IAE-engined folder", "Tessary Zel A320IAE", IDC_SELECT_A320},
      {"the corporate jet", "Tessary Zel A319CJ", IDC_SELECT_ACJ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Without this the A320 folder of the first row would still be there in the second, and the
    // IAE folder alone would never be tested.
    std::filesystem::remove_all(sim_.Root() / "Aircraft");  // only this case's aircraft
    const std::filesystem::path cfg = Install(c.folder);
    // Taken before the run; it is the reference for the check at the end of the round.
    const auto written = std::filesystem::last_write_time(cfg);
    Session session;
    session.When(kPlanner)
        .Inspect([this](DialogView& v) {
          // The type is set while the planner is open and back to none afterwards, so the state
          // has to be read from inside the script.
          EXPECT_NE(app_.State().AircraftType, kNoAircraft);  // fixed while the planner is open
          EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), "");
        })
        .Cancel();
    RunMenu(session, c.button);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    // No load manager window: the installation test only opens the file.
    EXPECT_EQ(OpenedTemplates(session), (std::vector<int>{IDD_MAIN_MENU, IDD_AIRCRAFT_SELECTOR, kPlanner}));
    EXPECT_EQ(session.Opened()[2].ownerTemplateId, IDD_MAIN_MENU);
    EXPECT_TRUE(session.MessageBoxes().empty());
    EXPECT_EQ(app_.State().AircraftType, kNoAircraft);
    // Opened in binary mode so that the bytes are compared without any translation of line ends.
    std::ifstream in(cfg, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[WEIGHT_AND_BALANCE]\nempty_weight=93100.0\n");
    EXPECT_EQ(std::filesystem::last_write_time(cfg), written);
  }
}

// Follows one payload through the run: no weight before it is saved, 60000 kg afterwards for the
// same type, and again none for another type.
TEST_F(FuelPlannerFlow, APayloadSavedInTheLoadManagerFillsThePlannersZeroFuelWeight) {
  // 115741 lb empty is 52500 kg; 100 passengers of 75 kg make 60000 kg.
  Install("Tessary Zel A320",
          "[WEIGHT_AND_BALANCE]\r\nempty_weight=115741.0\r\n"
          "station_load.4=\"0,   26.0, 0.0, 0.0, First\"\r\nstation_load.5=\"0,  0.0, 0.0, 0.0, Coach\"\r\n"
          "station_load.2=\"0,   16.0, 0.0, 0.0, Baggage\"\r\nstation_load.3=\"0,   0.0, 0.0, 0.0, Cargo\"\r\n");
  Install("Tessary Zel A318");
  Session session;
  Scene& menu = session.When(IDD_MAIN_MENU);
  menu.Inspect([this](DialogView&) { app_.State().SimRoot = SimRoot(); })
      .Click(IDC_MENU_FUEL_PLANNER)  // before any payload is saved
      .Click(IDC_MENU_LOAD_MANAGER)
      .Click(IDC_MENU_FUEL_PLANNER)
      .Click(IDC_MENU_FUEL_PLANNER)  // another type
      .Click(ui::kIdCancel);
  // Four visits to the selector, in step with the four clicks above: planner, load manager and
  // planner for the A320, then the planner for the A318.
  for (int button : {IDC_SELECT_A320, IDC_SELECT_A320, IDC_SELECT_A320, IDC_SELECT_A318}) {
    session.When(IDD_AIRCRAFT_SELECTOR).Click(button).Cancel();
  }
  // The three planner scripts answer the openings in the order they are registered, so their order
  // here must match the clicks on the menu.
  session.When(kPlanner)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), ""); })
      .Cancel();
  // Moves the economy slider to 100 passengers: 52500 + 100 x 75 = 60000 kg. Ok saves the payload,
  // and that is what puts the weight into the run state.
  session.When(loadmanager::IDD_A320_LOAD_MANAGER)
      .Scroll(loadmanager::IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, 100)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(loadmanager::IDC_LOAD_MANAGER_ZFW), "60000"); })
      .Ok();
  // The weight is not typed: the plan succeeds with only distance and altitude entered, so the
  // saved weight serves as a full entry and not just as a display.
  session.When(kPlanner)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), "60000"); })
      .Type(fuel::IDC_FUEL_PLANNER_DISTANCE, "500")
      .Type(fuel::IDC_FUEL_PLANNER_ALTITUDE, "35000")
      .Enter()
      .Inspect([](DialogView& v) { ExpectResults(v, kWorkedExample); })
      .Cancel();
  session.When(kPlanner)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT), ""); })
      .Cancel();
  app_.InitInstance();
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  // Kept in kilograms under the aircraft type, which is why the A318 opened with an empty box.
  EXPECT_EQ(app_.State().SavedZfwKg[kA320], 60000);
  // The load manager's notice is the only box.
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  EXPECT_EQ(session.MessageBoxes()[0].caption, "WARNING");
}

}  // namespace

// --- Weights against the limits, and the loadsheet ----------------------------------

namespace {

namespace fs = std::filesystem;

// A simulator folder with one A320 whose aircraft.cfg holds a payload (12
// business, 116 economy, 44 % and 42 % holds: 55231 kg) and the demo's
// max_gross_weight of 169756 lb (77000 kg: the 77 t variant with the lower
// limits, MZFW 61000 kg and MLW 64500 kg).
class PlannerSim {
 public:
  // The empty weight is text in pounds, as it stands in the file. The default of 93100 lb is 42230
  // kg, which with the 13001 kg load makes 55231 kg; passing "107000" gives 48535 kg and a total
  // of 61536 kg, above the 61000 kg limit.
  explicit PlannerSim(const std::string& emptyWeight = "93100.0") {
    sim_.PutAircraftCfg(
        "Tessary Zel A320",
        "[WEIGHT_AND_BALANCE]\r\nmax_gross_weight = 169756  // (pounds)\r\nempty_weight = " + emptyWeight +
            "\r\n"
            "station_load.2 = \"3298,   16.0, 0.0, 0.0, Baggage\"\r\n"
            "station_load.3 = \"4199,   0.0, 0.0, 0.0, Cargo\"\r\n"
            "station_load.4 = \"1984,   26.0, 0.0, 0.0, First\"\r\n"
            "station_load.5 = \"19180,  0.0, 0.0, 0.0, Coach\"\r\n"
            "empty_weight_CG_position = -3.5, 0.0, 0.0\r\n"
            "[fuel]\r\nCenter1 = -4.0, 0.0, -1.0, 2179.0, 0.0\r\nLeftMain = -6.0, -15.0, 0.0, 1816.0, 0.0\r\n"
            "RightMain = -6.0, 15.0, 0.0, 1816.0, 0.0\r\nLeftAux = -8.0, -30.0, 1.0, 230.0, 0.0\r\n"
            "RightAux = -8.0, 30.0, 1.0, 230.0, 0.0\r\n"
            "[airplane_geometry]\r\nwing_area = 1317.5\r\nwing_span = 111.8\r\nwing_root_chord = 20.0\r\n");
  }
  std::string Root() const { return sim_.Root().string(); }
  // For files that a test saves; they lie in the temporary folder beside the aircraft.
  fs::path At(const std::string& name) const { return sim_.Root() / name; }

 private:
  testsupport::TempSimFolder sim_;
};

// Unlike RunPlanner it sets the simulator folder, so limits and load come from the aircraft.cfg.
// savedZfwKg only fills the entry box: with 0 the box opens empty while the weights column still
// uses the load in the file.
int RunPlannerIn(const PlannerSim& sim, int savedZfwKg) {
  fleetpanel::RunState state;
  state.SimRoot = sim.Root();
  state.AircraftType = kA320;
  state.SavedZfwKg[kA320] = savedZfwKg;
  return fuel::RunFuelPlanner(nullptr, state);
}

// Nine texts, three for each row in the order zero fuel, take-off and landing weight, and within a
// row actual, maximum and margin. Row r begins at index 3 x r, which the tests below rely on.
std::vector<std::string> WeightRows(const DialogView& v) {
  std::vector<std::string> rows;
  for (int id : {fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL, fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MAX,
                 fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MARGIN, fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_ACTUAL,
                 fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MAX, fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MARGIN,
                 fuel::IDC_FUEL_PLANNER_LANDING_WEIGHT_ACTUAL, fuel::IDC_FUEL_PLANNER_LANDING_WEIGHT_MAX,
                 fuel::IDC_FUEL_PLANNER_LANDING_WEIGHT_MARGIN}) {
    rows.push_back(v.Text(id));
  }
  return rows;
}

}  // namespace

// The plan is made for 60000 kg on purpose, while the load in the file makes 55231 kg, so the test
// can tell which of the two the weights column uses.
TEST(FuelPlannerLimits, ValidateShowsTheWeightsAgainstTheirLimitsAndMarksTheOnesExceeded) {
  PlannerSim sim;
  Session session;
  Scene& s = session.When(kPlanner);
  s.Inspect([](DialogView& v) {
    // Before a plan: no weights, the limits' source, no loadsheet yet.
    EXPECT_EQ(WeightRows(v), std::vector<std::string>(9, ""));
    // The limits are known from the aircraft's file before any plan. The three figures are the
    // maximum take-off, landing and zero fuel weights in tonnes.
    EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_LIMITS_SOURCE_TEXT), "Limits: A320-200 77/64.5/61 t\nMTOW of aircraft.cfg");
    EXPECT_FALSE(v.Enabled(fuel::IDC_FUEL_PLANNER_LOADSHEET));
  });
  // The worked example: a plan made for 60000 kg (fuel on board 5541, taxi
  // 200, trip 4135) while the saved load makes 55231 kg. The weights are the
  // load's: take-off weight 55231 + 5341 = 60572, landing weight 60572 - 4135
  // = 56437; the window says the plan was made for another weight.
  TypeFlight(s, "500", "35000", "60000").Click(fuel::IDC_FUEL_PLANNER_VALIDATE).Inspect([](DialogView& v) {
    // Each margin is the limit less the weight: 61000 - 55231 = 5769, 77000 - 60572 = 16428 and
    // 64500 - 56437 = 8063. The smallest of them decides, so the underload is 5769 kg and the
    // limit named is the MZFW.
    EXPECT_EQ(WeightRows(v), (std::vector<std::string>{"55231", "61000", "5769", "60572", "77000", "16428", "56437",
                                                       "64500", "8063"}));
    EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_LIMITING_TEXT), "Underload 5769 kg\nlimited by MZFW");
    EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_WARNINGS_TEXT),
              "Planned for ZFW 60000 kg, but the saved load makes 55231 kg: the weights above are the load's.");
    EXPECT_EQ(v.Colors(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL).back, ui::palette::kWhite);
    EXPECT_TRUE(v.Enabled(fuel::IDC_FUEL_PLANNER_LOADSHEET));
  });
  // Pounds: each figure from outside converted once, the rest formed from
  // them, so the rows add up in pounds too.
  s.Click(fuel::IDC_FUEL_PLANNER_IMPERIAL).Inspect([](DialogView& v) {
    EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_WEIGHTS_UNIT), "lb");
    const std::vector<std::string> rows = WeightRows(v);
    std::vector<long> n;
    // Turned into numbers so that the sums within the column can be checked, not only single
    // texts.
    for (const std::string& r : rows) n.push_back(std::stol(r));
    EXPECT_EQ(n[1], 134479);  // trunc(61000 * 2.2045855)
    // Steps from row to row. Converting each figure on its own could break the sum: 77000 and
    // 60572 kg become 169753 and 133536 lb, which are 36217 apart, while the margin of 16428 kg
    // alone would become 36216.
    for (std::size_t i = 0; i < 9; i += 3) EXPECT_EQ(n[i + 2], n[i + 1] - n[i]) << "margin of row " << i / 3;
    // Take-off fuel 11775 lb (fuel on board 12215 - taxi 440 as the box holds it after the switch).
    EXPECT_EQ(n[3] - n[0], 12215 - 440);
    EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_LIMITING_TEXT), "Underload " + rows[2] + " lb\nlimited by MZFW");
  });
  s.Cancel();
  EXPECT_EQ(RunPlannerIn(sim, 0), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// A load above the maximum zero fuel weight: its row is marked, whatever
// zero fuel weight the plan was made for.
TEST(FuelPlannerLimits, ALoadAboveTheMaximumZeroFuelWeightIsMarked) {
  PlannerSim sim("107000");  // 48535 kg empty + 13001 kg traffic load = 61536 kg
  Session session;
  Scene& s = session.When(kPlanner);
  // The entry equals the load in the file, so no warning about a plan for another weight may
  // appear; the empty warning text is checked below.
  TypeFlight(s, "500", "35000", "61536").Click(fuel::IDC_FUEL_PLANNER_VALIDATE).Inspect([](DialogView& v) {
    EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL), "61536");
    EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MARGIN), "-536");
    EXPECT_EQ(v.Colors(fuel::IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL).back, ui::palette::kLightRed);
    // Marking goes row by row: the take-off weight is within its limit and stays white beside the
    // marked zero fuel weight.
    EXPECT_EQ(v.Colors(fuel::IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_ACTUAL).back, ui::palette::kWhite);
    EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_LIMITING_TEXT), "Over MZFW by 536 kg");
    EXPECT_EQ(v.Text(fuel::IDC_FUEL_PLANNER_WARNINGS_TEXT), "");
  });
  s.Cancel();
  EXPECT_EQ(RunPlannerIn(sim, 0), ui::kIdCancel);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// Compares four outputs of the same plan: the text in the window, the clipboard, the saved file,
// and what the command line program prints for the same folder.
TEST(FuelPlannerLimits, TheLoadsheetWindowShowsCopiesAndSavesWhatFleetcliPrints) {
  PlannerSim sim;
  const std::string saved = sim.At("my loadsheet.txt").string();
  Session session;
  session.SetDocumentsFolder("D:\\Pilot\\My Documents");
  // Answers are used in the order given, one for each click on "Save". The cancelled one must
  // leave no file and no message, and the next click must work as usual.
  session.AnswerSaveAs(std::nullopt);  // the first "Save As" is cancelled
  session.AnswerSaveAs(saved);
  std::string shown, takeOffCg;
  // The saved payload's zero fuel weight fills the box, as after a save in the
  // load manager.
  Scene& s = session.When(kPlanner);
  TypeFlight(s, "500", "35000", "55231")
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Inspect([&takeOffCg](DialogView& v) { takeOffCg = v.Text(fuel::IDC_FUEL_PLANNER_TAKE_OFF_CG); })
      .Click(fuel::IDC_FUEL_PLANNER_LOADSHEET)
      .Cancel();
  session.When(fuel::IDD_LOADSHEET)
      .Inspect([&shown](DialogView& v) {
        EXPECT_EQ(v.Caption(), "Loadsheet");
        EXPECT_EQ(v.Font(fuel::IDC_LOADSHEET_TEXT), fuel::kLoadsheetFont);
        EXPECT_EQ(v.Focus(), ui::kIdCancel);
        shown = v.Text(fuel::IDC_LOADSHEET_TEXT);
      })
      .Click(fuel::IDC_LOADSHEET_COPY)
      .Click(fuel::IDC_LOADSHEET_SAVE)
      .Click(fuel::IDC_LOADSHEET_SAVE)
      .Cancel();
  RunPlannerIn(sim, 55231);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.MessageBoxes().empty());

  // Windows text: lines end in CR LF in the window, on the clipboard and in
  // the file; the same text as fleetcli loadsheet prints for the same folder.
  EXPECT_NE(shown.find("TAKE OFF WEIGHT         60351    77000    16649\r\n"), std::string::npos) << shown;
  // The window's take-off CG is the loadsheet's.
  const std::string suffix = " % MAC, no limits";
  // Must hold before the next line: the sizes are unsigned, and a text shorter than the suffix
  // would make the difference wrap to a huge position.
  ASSERT_GT(takeOffCg.size(), suffix.size());
  ASSERT_EQ(takeOffCg.substr(takeOffCg.size() - suffix.size()), suffix) << takeOffCg;
  EXPECT_NE(shown.find("TAKE OFF WEIGHT CG       " + takeOffCg.substr(0, takeOffCg.size() - suffix.size()) + " "),
            std::string::npos)
      << takeOffCg << "\n"
      << shown;
  EXPECT_EQ(session.Clipboard(), shown);
  EXPECT_EQ(testsupport::Slurp(saved), shown);
  // Two requests although only one file was written: the cancelled "Save As" was asked too.
  ASSERT_EQ(session.SaveAsRequests().size(), 2u);
  EXPECT_EQ(session.SaveAsRequests()[0], (ui::SaveFileRequest{"Save Loadsheet", "Loadsheet A320.txt",
                                                              "Text files (*.txt)", "txt", "D:\\Pilot\\My Documents"}));
  // Runs the real program as a separate process on the same folder. It is given no zero fuel
  // weight, so it must arrive at the 55231 kg of the load by itself.
  const auto [status, printed] =
      testsupport::RunShell(testsupport::Quote(FLEETCLI_PATH) + " loadsheet --root " + testsupport::Quote(sim.Root()) +
                            " --aircraft A320 --distance 500 --altitude 35000");
  EXPECT_EQ(status, 0);
  // The program prints plain line feeds, so its output is brought to Windows line ends before the
  // comparison.
  EXPECT_EQ(loadsheet::WithCrLf(printed), shown);
}

// "Balance..." opens the chart of the plan: the zero fuel, take-off and
// landing points at the loadsheet's weights and centres of gravity, the
// three structural limits, and the note that no CG limits are published; the
// take-off point is the one the weights column shows.
TEST(FuelPlannerLimits, BalanceOpensTheChartOfThePlan) {
  PlannerSim sim;
  Session session;
  std::string takeOffCg;
  Scene& s = session.When(kPlanner);
  s.Inspect([](DialogView& v) { EXPECT_FALSE(v.Enabled(fuel::IDC_FUEL_PLANNER_BALANCE)); });
  // 55231 is the weight of the load in the file, so plan and chart speak of the same aircraft.
  TypeFlight(s, "500", "35000", "55231")
      .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
      .Inspect([&takeOffCg](DialogView& v) {
        EXPECT_TRUE(v.Enabled(fuel::IDC_FUEL_PLANNER_BALANCE));
        takeOffCg = v.Text(fuel::IDC_FUEL_PLANNER_TAKE_OFF_CG);
      })
      .Click(fuel::IDC_FUEL_PLANNER_BALANCE)
      .Cancel();
  session.When(fuel::IDD_BALANCE_CHART)
      .Inspect([&takeOffCg](DialogView& v) {
        // The headless canvas keeps the drawing as a list of operations, so the chart is checked
        // by its texts and markers and not by pixels.
        const ui::headless::CanvasDrawing d = v.Drawing(fuel::IDC_BALANCE_CHART_AREA);
        std::vector<std::string> texts;
        int markers = 0;
        for (const ui::headless::DrawOp& op : d.ops) {
          if (op.kind == ui::headless::DrawOp::Kind::Text) texts.push_back(op.text);
          if (op.kind == ui::headless::DrawOp::Kind::Marker) ++markers;
        }
        EXPECT_EQ(markers, 3);
        // Takes the number before the first blank of the planner's text; the chart writes the same
        // figure with its own "TOW " and "%" around it.
        const std::string figure = takeOffCg.substr(0, takeOffCg.find(' '));
        for (const std::string& text :
             {std::string("TOW ") + figure + "%", std::string("MZFW 61000"), std::string("MTOW 77000"),
              std::string("MLW 64500"), std::string("no published limits")}) {
          EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text << " (" << takeOffCg << ")";
        }
      })
      .Escape();
  RunPlannerIn(sim, 55231);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// The header entries of the loadsheet window: what is typed prints at the top
// of the text at once (entries the header refuses are left out with a note),
// the copy and the file take the text shown, the planner shows the entries
// again at the next opening, and the text equals fleetcli loadsheet's with the
// same header options; with no entry typed nothing is printed.
TEST(FuelPlannerLimits, TheLoadsheetHeaderEntriesPrintAsTypedAndStayForTheNextOpening) {
  using namespace fuel;
  PlannerSim sim;
  const std::string saved = sim.At("with header.txt").string();
  Session session;
  session.AnswerSaveAs(saved);
  // Prints the reference text with the given header options added. The exit status is checked with
  // EXPECT because googletest's ASSERT cannot be used in a function that returns a value.
  const auto fleetcli = [&sim](const std::string& options) {
    const auto [status, printed] = testsupport::RunShell(testsupport::Quote(FLEETCLI_PATH) + " loadsheet --root " +
                                                         testsupport::Quote(sim.Root()) +
                                                         " --aircraft A320 --distance 500 --altitude 35000" + options);
    EXPECT_EQ(status, 0) << printed;
    return loadsheet::WithCrLf(printed);
  };
  const std::string withoutHeader = fleetcli("");
  const std::string withHeader =
      fleetcli(" --flight VZ123 --date 18DEC26 --registration D-AVZA --from EDDF --to LFPG --crew 2/4");
  // If the program ignored the header options, both reference texts would be alike and the
  // comparison at the end would prove nothing.
  ASSERT_NE(withHeader, withoutHeader);

  std::string shown;
  // The loadsheet is opened twice from one planner window, and the two loadsheet scripts below
  // answer these clicks in turn.
  TypeFlight(session.When(kPlanner), "500", "35000", "55231")
      .Click(IDC_FUEL_PLANNER_VALIDATE)
      .Click(IDC_FUEL_PLANNER_LOADSHEET)
      .Click(IDC_FUEL_PLANNER_LOADSHEET)
      .Cancel();
  session.When(IDD_LOADSHEET)
      .Inspect([&](DialogView& v) {
        EXPECT_EQ(v.Text(IDC_LOADSHEET_TEXT), withoutHeader) << "no entry: no header line";
        EXPECT_EQ(v.Text(IDC_LOADSHEET_HEADER_NOTE), "");
      })
      .Type(IDC_LOADSHEET_CREW, "2+4")
      .Type(IDC_LOADSHEET_FROM, "eddf")
      .Type(IDC_LOADSHEET_DATE, "18DEC26")
      .Type(IDC_LOADSHEET_REGISTRATION, "D-AVZA!")
      .Inspect([](DialogView& v) {
        EXPECT_EQ(v.Text(IDC_LOADSHEET_REGISTRATION), "D-AVZA!") << "kept in its box as typed";
        // The refused entries are named in the order of the header, Reg. before Crew, although the
        // crew was typed first. The plus sign and the exclamation mark are what the header does
        // not accept.
        EXPECT_EQ(v.Text(IDC_LOADSHEET_HEADER_NOTE),
                  "Not printed: Reg., Crew (only letters, digits, blanks and - / . are allowed)");
        const std::string text = v.Text(IDC_LOADSHEET_TEXT);
        // A refused entry takes its label with it, so no empty "REG" or "CREW" remains in the
        // text.
        EXPECT_EQ(text.find("REG"), std::string::npos) << text;
        EXPECT_EQ(text.find("CREW"), std::string::npos) << text;
        EXPECT_NE(text.find("DATE 18DEC26"), std::string::npos) << text;
        EXPECT_NE(text.find("FROM EDDF"), std::string::npos) << "upper-cased, printed at once:\n" << text;
      })
      .Type(IDC_LOADSHEET_REGISTRATION, "D-AVZA")
      .Type(IDC_LOADSHEET_CREW, "2/4")
      .Type(IDC_LOADSHEET_TO, "LFPG-TOOLONG-X")  // one character beyond the limit
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_LOADSHEET_TO), "LFPG-TOOLONG"); })
      .Type(IDC_LOADSHEET_TO, "LFPG")
      .Type(IDC_LOADSHEET_FLIGHT, "VZ123")
      .Inspect([&shown](DialogView& v) {
        // With both entries corrected the note must vanish. The text taken here is the one that
        // copy, file and fleetcli are compared with.
        EXPECT_EQ(v.Text(IDC_LOADSHEET_HEADER_NOTE), "");
        shown = v.Text(IDC_LOADSHEET_TEXT);
      })
      .Click(IDC_LOADSHEET_COPY)
      .Click(IDC_LOADSHEET_SAVE)
      .Escape();
  // The next opening: the entries as left, the same text; the tab order runs
  // through the entries, then the text and the buttons.
  Scene& again = session.When(IDD_LOADSHEET)
                     .Inspect([&shown](DialogView& v) {
                       EXPECT_EQ(v.Text(IDC_LOADSHEET_FLIGHT), "VZ123");
                       // The box keeps the small letters as typed; only the printed text is in
                       // capitals.
                       EXPECT_EQ(v.Text(IDC_LOADSHEET_FROM), "eddf");
                       EXPECT_EQ(v.Text(IDC_LOADSHEET_TEXT), shown);
                     })
                     .Focus(IDC_LOADSHEET_FLIGHT);
  // Begins after the flight number, which has the focus, and ends with it: eleven presses of Tab
  // go through the window once and wrap round to the start.
  for (const int id : {IDC_LOADSHEET_DATE, IDC_LOADSHEET_REGISTRATION, IDC_LOADSHEET_FROM, IDC_LOADSHEET_TO,
                       IDC_LOADSHEET_CREW, IDC_LOADSHEET_TEXT, IDC_LOADSHEET_COPY, IDC_LOADSHEET_SAVE,
                       IDC_LOADSHEET_PRINT, ui::kIdCancel, IDC_LOADSHEET_FLIGHT}) {
    // id is captured by value, because these steps run after the loop has finished.
    again.Press(ui::headless::Key::Tab).Inspect([id](DialogView& v) { EXPECT_EQ(v.Focus(), id); });
  }
  again.Escape();
  RunPlannerIn(sim, 55231);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.MessageBoxes().empty());

  EXPECT_EQ(shown, withHeader);
  EXPECT_EQ(session.Clipboard(), shown);
  EXPECT_EQ(testsupport::Slurp(saved), shown);
}

// Print: the text shown, in the window's fixed-width font, goes to the Print
// box; the window says only what went wrong.
TEST(FuelPlannerLimits, PrintSendsTheTextShownAndSaysWhatWentWrong) {
  struct Case {
    const char* why;
    ui::PrintOutcome outcome;
    const char* message;  // nullptr: none
  };
  // Success and cancelling are both silent, since the user knows of either; only a missing printer
  // and a failed page bring a message.
  const Case cases[] = {
      {"printed", ui::PrintOutcome::Printed, nullptr},
      {"the Print box cancelled", ui::PrintOutcome::Cancelled, nullptr},
      {"no printer installed", ui::PrintOutcome::NoPrinter, fuel::kNoPrinterMessage.data()},
      {"the printer refused the page", ui::PrintOutcome::Failed, fuel::kPrintFailedMessage.data()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PlannerSim sim;
    Session session;
    // Sets the outcome that the Print box will report, so the failures can be tested without a
    // printer.
    session.AnswerPrint(c.outcome);
    std::string shown;
    TypeFlight(session.When(kPlanner), "500", "35000", "55231")
        .Click(fuel::IDC_FUEL_PLANNER_VALIDATE)
        .Click(fuel::IDC_FUEL_PLANNER_LOADSHEET)
        .Cancel();
    session.When(fuel::IDD_LOADSHEET)
        .Type(fuel::IDC_LOADSHEET_FLIGHT, "VZ123")
        .Inspect([&shown](DialogView& v) {
          EXPECT_EQ(v.Text(fuel::IDC_LOADSHEET_PRINT), "Print...");
          EXPECT_TRUE(v.Enabled(fuel::IDC_LOADSHEET_PRINT));
          shown = v.Text(fuel::IDC_LOADSHEET_TEXT);
        })
        .Click(fuel::IDC_LOADSHEET_PRINT)
        .Inspect([&shown](DialogView& v) { EXPECT_EQ(v.Text(fuel::IDC_LOADSHEET_TEXT), shown); })
        .Cancel();
    RunPlannerIn(sim, 55231);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    // Holds for the four rows: the request is made in the failing cases too, because the outcome
    // is known only after it.
    ASSERT_EQ(session.PrintRequests().size(), 1u);
    // The document carries the same name as the one proposed for saving, and the text is the one
    // on screen, header line included.
    EXPECT_EQ(session.PrintRequests()[0], (ui::PrintRequest{"Loadsheet A320.txt", shown, fuel::kLoadsheetFont}));
    EXPECT_NE(shown.find("VZ123"), std::string::npos) << "the header typed is printed:\n" << shown;
    if (c.message == nullptr) {
      EXPECT_TRUE(session.MessageBoxes().empty());
    } else {
      ASSERT_EQ(session.MessageBoxes().size(), 1u);
      EXPECT_EQ(session.MessageBoxes()[0].text, c.message);
      EXPECT_EQ(session.MessageBoxes()[0].caption, "ERROR");
      // The loadsheet window owns the message, not the planner behind it, since that is where
      // "Print..." was clicked.
      EXPECT_EQ(session.MessageBoxes()[0].ownerTemplateId, fuel::IDD_LOADSHEET);
    }
  }
}
