// The fuel planner window: the user enters the flight data of one trip for
// the chosen aircraft, presses "Validate" and reads the trip fuel, the fuel on
// board and its distribution over the five tanks, in kilograms or pounds. The
// numbers come from the fuel model; the window reads and writes no file.
#pragma once

#include <string_view>

#include "fleetpanel/payload/installed_aircraft.h"
#include "ui/dialog.h"
#include "ui/palette.h"
#include "ui/template.h"

namespace fleetpanel {
struct RunState;
}

namespace fuel {

inline constexpr int IDD_FUEL_PLANNER = 142;

// Flight information: the four mandatory entries, then the optional ones and
// the trip fuel (an output).
inline constexpr int IDC_FUEL_PLANNER_DISTANCE = 1009;
inline constexpr int IDC_FUEL_PLANNER_ALTITUDE = 1010;
inline constexpr int IDC_FUEL_PLANNER_COST_INDEX = 1011;
inline constexpr int IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT = 1012;
inline constexpr int IDC_FUEL_PLANNER_TAXI_FUEL = 1013;
inline constexpr int IDC_FUEL_PLANNER_TRIP_FUEL = 1014;
inline constexpr int IDC_FUEL_PLANNER_ROUTE_RESERVE = 1015;
inline constexpr int IDC_FUEL_PLANNER_FINAL_FUEL = 1016;
// Unit labels ("kg" / "lb", and the cost index's "kg/min" / "100lb/h").
inline constexpr int IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_UNIT = 1031;
inline constexpr int IDC_FUEL_PLANNER_COST_INDEX_UNIT = 1033;
inline constexpr int IDC_FUEL_PLANNER_TAXI_FUEL_UNIT = 1034;
inline constexpr int IDC_FUEL_PLANNER_TRIP_FUEL_UNIT = 1035;
inline constexpr int IDC_FUEL_PLANNER_FINAL_FUEL_UNIT = 1036;
inline constexpr int IDC_FUEL_PLANNER_FUEL_ON_BOARD_UNIT = 1037;
// Unit system and "Validate".
inline constexpr int IDC_FUEL_PLANNER_METRIC = 1029;
inline constexpr int IDC_FUEL_PLANNER_IMPERIAL = 1030;
inline constexpr int IDC_FUEL_PLANNER_VALIDATE = 1024;
// Fuel management: fuel on board and the tanks, left to right.
inline constexpr int IDC_FUEL_PLANNER_FUEL_ON_BOARD = 1032;
inline constexpr int IDC_FUEL_PLANNER_LEFT_OUTER_TANK = 1023;
inline constexpr int IDC_FUEL_PLANNER_LEFT_INNER_TANK = 1026;
inline constexpr int IDC_FUEL_PLANNER_CENTER_TANK = 1028;
inline constexpr int IDC_FUEL_PLANNER_RIGHT_INNER_TANK = 1027;
inline constexpr int IDC_FUEL_PLANNER_RIGHT_OUTER_TANK = 1025;
// Weights and limits, beside the design's controls: after "Validate" the zero
// fuel, take-off and landing weights, each with its limit and its margin (the
// weight box turns red when the limit is exceeded), the limiting one, where
// the limits come from, and the loadsheet of the plan.
inline constexpr int IDC_FUEL_PLANNER_WEIGHTS_UNIT = 1038;
inline constexpr int IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_ACTUAL = 1039;
inline constexpr int IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MAX = 1040;
inline constexpr int IDC_FUEL_PLANNER_ZERO_FUEL_WEIGHT_MARGIN = 1041;
inline constexpr int IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_ACTUAL = 1042;
inline constexpr int IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MAX = 1043;
inline constexpr int IDC_FUEL_PLANNER_TAKE_OFF_WEIGHT_MARGIN = 1044;
inline constexpr int IDC_FUEL_PLANNER_LANDING_WEIGHT_ACTUAL = 1045;
inline constexpr int IDC_FUEL_PLANNER_LANDING_WEIGHT_MAX = 1046;
inline constexpr int IDC_FUEL_PLANNER_LANDING_WEIGHT_MARGIN = 1047;
inline constexpr int IDC_FUEL_PLANNER_LIMITING_TEXT = 1048;
inline constexpr int IDC_FUEL_PLANNER_LIMITS_SOURCE_TEXT = 1049;
inline constexpr int IDC_FUEL_PLANNER_LOADSHEET = 1050;  // enabled while the plan shown is current
// Below the limits' source: what the loadsheet warns of (a plan made for
// another zero fuel weight than the saved load's, stations the load manager
// does not count); empty when nothing.
inline constexpr int IDC_FUEL_PLANNER_WARNINGS_TEXT = 1051;
// The take-off centre of gravity in % MAC after a plan, marked when outside
// its limits, and the balance chart of the flight (enabled with it).
inline constexpr int IDC_FUEL_PLANNER_TAKE_OFF_CG = 1052;
inline constexpr int IDC_FUEL_PLANNER_BALANCE = 1053;
// Right of "Validate": kOutOfDateNote while the figures shown are out of
// date, else empty.
inline constexpr int IDC_FUEL_PLANNER_OUT_OF_DATE_TEXT = 1054;

// Out of date figures. When an entry changes after a plan, the figures of
// that plan stay on screen for comparison, but every result box writes them
// in kOutOfDateText (the fuel on board, on its dark blue, in
// kOutOfDateTextOnDark), the note below appears and "Balance..." and
// "Loadsheet..." are disabled, so that nothing of the old plan is taken for
// the new entries; the next successful "Validate" makes them current again,
// as does typing the entries of the plan back. A unit switch converts the
// entries and the figures alike and changes nothing of this.
inline constexpr std::string_view kOutOfDateNote = "Entries changed: press Validate for the new figures.";
inline constexpr ui::Color kOutOfDateText = ui::Rgb(128, 128, 128);
inline constexpr ui::Color kOutOfDateTextOnDark = ui::Rgb(150, 150, 200);  // the fuel on board's

// The weight boxes: white, or marked light red when above their limits
// (ui/palette.h).

// Template 142, "Fuel Planner".
const ui::DialogTemplate& FuelPlannerTemplate();

// Runs the planner for state.AircraftType modally, owned by OWNER (without
// one, the application's main window); its zero fuel weight box opens with
// the type's state.SavedZfwKg when that is above 0. The type's installed
// aircraft.cfg (below state.SimRoot) is read for its payload and its
// max_gross_weight, for the weights against the limits and the loadsheet.
// Nothing of STATE changes. Returns the end code (the cancel result when the
// user closes it), or ui::kNoWindow without opening when no aircraft type is
// chosen.
int RunFuelPlanner(ui::CDialog* owner, const fleetpanel::RunState& state);

// The same with the installed aircraft of state.AircraftType already read
// (the menu's flow reads it once, for its installation test and the window).
int RunFuelPlanner(ui::CDialog* owner, const fleetpanel::RunState& state, const payload::InstalledAircraft& installed);

}  // namespace fuel
