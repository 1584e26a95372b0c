// Performance data of the fuel planner: the climb and descent profiles by
// altitude and weight, the cruise table (true airspeed and fuel flow per
// engine by altitude and weight), and for each aircraft type its operating
// empty weight and tank capacities. Every lookup is a pure function.
//
// Units: altitude ft, weight and fuel kg, distance NM, speed kt, fuel flow kg/h
// for one engine.
//
// Precision is part of the behaviour. The profile values of one row are formed
// for a weight step and rounded to single precision before any interpolation;
// all other arithmetic is double precision, in the order written here. This
// file must be compiled without floating-point contraction or fast-math (the
// build sets -ffp-contract=off -fno-fast-math, and SSE arithmetic on 32-bit x86).
#pragma once

#include <array>

#include "fleetpanel/aircraft/aircraft.h"

namespace fuel {

// Values of AircraftType.
using aircraft::kA318;
using aircraft::kA319;
using aircraft::kA320;
using aircraft::kA321;
using aircraft::kACJ;

// True for 1 (A318) to 5 (ACJ). Lookups given any other type use an empty
// weight of 0 and no tanks at all.
bool IsFuelAircraftType(int aircraftType);

// One row of the climb or descent profile: distance and fuel, each a base and
// an increment per 1000-kg weight step.
struct ProfileRow {
  float distanceBase;     // NM
  float distancePerStep;  // NM per 1000 kg
  float fuelBase;         // kg
  float fuelPerStep;      // kg per 1000 kg
};

// Climb from 0 ft: row i is the altitude 1000 * i ft (0 to 33000 ft).
extern const std::array<ProfileRow, 34> kClimbProfile;
// Descent from 33000 ft: row i is the altitude 33000 - 1000 * i ft (33000 down
// to 2000 ft); row 0 is zero.
extern const std::array<ProfileRow, 32> kDescentProfile;

// One row of the cruise table.
struct CruiseRow {
  int altitudeFt;
  int trueAirspeedKt;
  std::array<int, 7> fuelFlowKgH;  // at CruiseWeightKg(0) ... CruiseWeightKg(6)
};

// 13 rows in descending altitude, 39000 ft down to 19000 ft.
extern const std::array<CruiseRow, 13> kCruiseTable;

// Gross weight of fuel-flow column J (0 to 6): 44000 kg to 80000 kg.
inline constexpr int CruiseWeightKg(int column) { return 44000 + 6000 * column; }

// Reference weights added to the empty weight for the weight step.
inline constexpr int kClimbReferenceKg = 8400;
inline constexpr int kDescentReferenceKg = 5610;

struct TankCapacity {
  int innerKg;   // inner tank of each wing
  int outerKg;   // outer tank of each wing; 0 when the aircraft has none (A321)
  int centerKg;  // center tank
};

// Operating empty weight in whole kilograms: the stored pounds (single
// precision) times 0.4536, truncated toward zero.
int OperatingEmptyWeight(int aircraftType);

TankCapacity TankCapacities(int aircraftType);

// Whole 1000-kg steps by which WEIGHT exceeds the type's empty weight plus
// REFERENCE, truncated toward zero (-999 kg gives 0, -1000 kg gives -1).
int WeightStep(int aircraftType, int weight, int reference);

// Distance flown (NM) and fuel burnt (kg) climbing from 0 ft to ALTITUDE. Above
// 33000 ft the last profile segment is continued; below 0 ft the result is 0.
double ClimbDistance(int aircraftType, int altitude, int weight);
double ClimbFuel(int aircraftType, int altitude, int weight);

// Distance flown (NM) and fuel burnt (kg) descending from ALTITUDE to 2000 ft.
// Above 33000 ft the mean slope from 28000 to 33000 ft is continued; below
// 2000 ft the result is 0. The last 2000 ft are not included.
double DescentDistance(int aircraftType, int altitude, int weight);
double DescentFuel(int aircraftType, int altitude, int weight);

// Cruise true airspeed (kt), interpolated between the rows that bracket
// ALTITUDE (above the lower, at or below the upper). Where no pair brackets it
// (at or below 19000 ft, or above 39000 ft) the speed is that of the last row,
// 394 kt.
double CruiseTrueAirspeed(int altitude);

// Minutes to fly DISTANCE (NM) at the cruise true airspeed of ALTITUDE:
// distance / speed * 60. A negative distance gives a negative time.
double CruiseTime(int altitude, double distance);

// Fuel flow of one engine (kg/h), without margin: bilinear in altitude and
// weight within the table. A weight below 44000 kg or at 80000 kg and above
// takes the 80000-kg value of the upper row of the altitude pair.
//
// Outside the table's altitudes the flow of the nearest row is held, read at
// the weight as within the table (80000-kg value outside the weight columns):
// above 39000 ft the 39000-ft row, at or below 19000 ft the 19000-ft row.
// Nothing is extrapolated from data the table does not have. Above 39000 ft
// only light aircraft cruise, and their tabulated flows still fall with
// altitude, so holding the top row errs on the side of more fuel; below
// 19000 ft the flows hardly change over the lowest 10000 ft of the table, and
// holding the lowest row follows that trend without inventing a slope. The
// result is always one of the table's own values or an interpolation of them.
double CruiseFuelFlow(int altitude, int weight);

}  // namespace fuel
