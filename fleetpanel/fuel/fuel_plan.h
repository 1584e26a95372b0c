// The fuel computation: trip fuel by a climb, cruise and descent model over the
// performance tables, the reserves and fuel on board, and the distribution of
// the fuel over the tanks. Whole kilograms; no pounds, no text, no window.
//
// Precision is part of the behaviour: the speed factors, the climb fuel and
// distance, the distance left after the climb, the distances given to
// CruiseTime and the cruise times, and the descent distance and fuel are held
// in single precision; 1/300, 1.1, 1/60 and 0.01 are the single-precision
// constants 0.0033333334, 1.1, 0.016666668 and 0.0099999998. Everything else
// is double precision, multiplied in the order written. "trunc" truncates
// toward zero; a value beyond the int range saturates at its end (entries
// within the planner's ranges, fuel_entry.h, never get there), so no input is
// undefined.
#pragma once

#include "fleetpanel/fuel/fuel_tables.h"

namespace fuel {

struct FuelPlanInput {
  int aircraftType = 0;         // 1 (A318) to 5 (ACJ)
  int distanceNm = 0;           // > 0
  int cruiseAltitudeFt = 0;     // > 0
  int costIndex = 0;            // > 0
  int zeroFuelWeightKg = 0;     // > 0
  int taxiFuelKg = 0;           // 0 when not given
  int routeReservePercent = 0;  // per cent of the trip fuel; 0 when not given
  int finalFuelKg = 0;          // 0 when not given
};

// The tank fields of a plan.
struct TankDistribution {
  int innerTankKg = 0;      // each wing
  float innerRatio = 0.0f;  // innerTankKg / inner capacity
  bool hasOuterTanks = false;
  int outerTankKg = 0;      // each wing; 0 without outer tanks
  float outerRatio = 0.0f;  // 0 without outer tanks
  int centerTankKg = 0;
  float centerRatio = 0.0f;
  bool exceedsCapacity = false;  // the fuel on board does not fit into the tanks
};

// The plan: the trip fuel, reserves and fuel on board, and the distribution
// of the fuel on board over the tanks (the plan is a TankDistribution).
struct FuelPlan : TankDistribution {
  int tripFuelKg = 0;
  int routeReserveKg = 0;
  int fuelOnBoardKg = 0;
};

// The single-precision constants of the computation.
inline constexpr float kSpeedFactorPerKt = 0.0033333334f;  // 1/300
inline constexpr float kFuelFlowMargin = 1.1f;             // 1.10000002384
inline constexpr float kHoursPerMinute = 0.016666668f;     // 1/60
inline constexpr float kPerCent = 0.0099999998f;           // 0.01
inline constexpr int kEngineCount = 2;

// Climb and descent speeds (kt) for the cruising altitude (ft) and cost index:
// with q = (33000 - altitude) / 1000 truncated toward zero,
// floor(q + 0.38 * ci + 281.5) and floor(q + 1.18 * ci + 241.5), each capped at 340.
int ClimbSpeed(int cruiseAltitudeFt, int costIndex);
int DescentSpeed(int cruiseAltitudeFt, int costIndex);

// Every intermediate value of one trip evaluation, for checking and display.
struct TripSteps {
  float climbFactor = 0.0f;         // fc = ClimbSpeed / 300
  float descentFactor = 0.0f;       // fd = DescentSpeed / 300
  float climbFuelKg = 0.0f;         // Fc = ClimbFuel * fc
  float climbDistanceNm = 0.0f;     // Dc
  int topOfClimbWeightKg = 0;       // W1 = trunc(W - Fc)
  float cruiseDistanceNm = 0.0f;    // X = d - Dc
  double fuelFlowKgH = 0.0;         // FF = CruiseFuelFlow(h, W1) * 1.1, one engine
  float firstCruiseTimeMin = 0.0f;  // t1, for X - 50
  double firstCruiseFuelKg = 0.0;   // E1
  int topOfDescentWeightKg = 0;     // W2 = trunc(W1 - E1)
  float descentDistanceNm = 0.0f;   // Dd, with the 15-NM allowance
  float descentFuelKg = 0.0f;       // Fd, with the 250-kg allowance
  float cruiseTimeMin = 0.0f;       // t2, for X - Dd
  double cruiseFuelKg = 0.0;        // E2
  int tripFuelKg = 0;               // trunc(E2 + Fd + Fc)
};

TripSteps EvaluateTripSteps(int aircraftType, int distanceNm, int cruiseAltitudeFt, int costIndex, int weightKg);

// One evaluation of the trip fuel (kg) from the starting weight WEIGHT_KG.
int EvaluateTrip(int aircraftType, int distanceNm, int cruiseAltitudeFt, int costIndex, int weightKg);

// Two evaluations: from zero fuel weight + 20 kg per NM, then from zero fuel
// weight + the first result. No further pass.
int ComputeTripFuel(const FuelPlanInput& input);

// trunc(percent * tripFuelKg * 0.0099999998): 5 % of 10000 kg is 499 kg.
int RouteReserve(int percent, int tripFuelKg);

// Fills the inner tanks, then the outer tanks (both wings alike), then the
// center tank; an odd kilogram ends in the center tank.
TankDistribution DistributeFuel(int aircraftType, int fuelOnBoardKg);

// The whole plan.
FuelPlan PlanFuel(const FuelPlanInput& input);

}  // namespace fuel
