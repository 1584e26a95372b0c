// The fuel planner window: the user enters the flight data of one trip for
// the chosen aircraft, presses "Validate" and reads the trip fuel, the fuel on
// board and its distribution over the five tanks, in kilograms or pounds. The
// numbers come from the fuel model; the window reads and writes no file.
#pragma once

#include "ui/dialog.h"
#include "ui/palette.h"
#include "ui/template.h"

namespace fleetpanel {
struct RunState;
}

namespace fuel {

inline constexpr int kFuelPlannerTemplate = 142;

// Flight information: the four mandatory entries, then the optional ones and
// the trip fuel (an output).
inline constexpr int kDistanceBox = 1009;
inline constexpr int kAltitudeBox = 1010;
inline constexpr int kCostIndexBox = 1011;
inline constexpr int kZeroFuelWeightBox = 1012;
inline constexpr int kTaxiFuelBox = 1013;
inline constexpr int kTripFuelBox = 1014;
inline constexpr int kRouteReserveBox = 1015;
inline constexpr int kFinalFuelBox = 1016;
// Unit labels ("kg" / "lb", and the cost index's "kg/min" / "100lb/h").
inline constexpr int kZeroFuelWeightUnit = 1031;
inline constexpr int kCostIndexUnit = 1033;
inline constexpr int kTaxiFuelUnit = 1034;
inline constexpr int kTripFuelUnit = 1035;
inline constexpr int kFinalFuelUnit = 1036;
inline constexpr int kFuelOnBoardUnit = 1037;
// Unit system and "Validate".
inline constexpr int kMetricRadio = 1029;
inline constexpr int kImperialRadio = 1030;
inline constexpr int kValidateButton = 1024;
// Fuel management: fuel on board and the tanks, left to right.
inline constexpr int kFuelOnBoardBox = 1032;
inline constexpr int kLeftOuterTankBox = 1023;
inline constexpr int kLeftInnerTankBox = 1026;
inline constexpr int kCenterTankBox = 1028;
inline constexpr int kRightInnerTankBox = 1027;
inline constexpr int kRightOuterTankBox = 1025;
// Weights and limits, beside the design's controls: after "Validate" the zero
// fuel, take-off and landing weights, each with its limit and its margin (the
// weight box turns red when the limit is exceeded), the limiting one, where
// the limits come from, and the loadsheet of the plan.
inline constexpr int kWeightsUnit = 1038;
inline constexpr int kZeroFuelWeightActualBox = 1039;
inline constexpr int kZeroFuelWeightMaxBox = 1040;
inline constexpr int kZeroFuelWeightMarginBox = 1041;
inline constexpr int kTakeOffWeightActualBox = 1042;
inline constexpr int kTakeOffWeightMaxBox = 1043;
inline constexpr int kTakeOffWeightMarginBox = 1044;
inline constexpr int kLandingWeightActualBox = 1045;
inline constexpr int kLandingWeightMaxBox = 1046;
inline constexpr int kLandingWeightMarginBox = 1047;
inline constexpr int kLimitingText = 1048;
inline constexpr int kLimitsSourceText = 1049;
inline constexpr int kLoadsheetButton = 1050;  // enabled after the first plan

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

}  // namespace fuel
