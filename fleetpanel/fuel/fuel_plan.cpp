/*
 * Estimates the trip fuel, adds the reserves and spreads the total over the tanks. PlanFuel leads:
 * ComputeTripFuel runs EvaluateTripSteps twice, the second time from a weight based on the first
 * result, then RouteReserve takes its percentage and DistributeFuel splits the sum. Within one
 * evaluation each step feeds the next, from climb through a provisional cruise and the descent to
 * the final cruise. Nothing is kept between calls. Narrowing to single precision and truncating
 * can shift a result by a kilogram, so the order and type of the operations matter.
 */
#include "fleetpanel/fuel/fuel_plan.h"

#include "common/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#if defined(__FAST_MATH__)
#error "the fuel computation must not be compiled with fast-math"
#endif
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error "the fuel computation needs float and double arithmetic in their own precision (SSE, not x87)"
#endif

namespace fuel {
namespace {

// Held in single precision.
float Single(double value) { return static_cast<float>(value); }

int CappedSpeed(int cruiseAltitudeFt, int costIndex, double perCostIndex, double offset) {
  // Integer division truncates toward zero; 64-bit so that no altitude overflows.
  const std::int64_t q = (33000 - static_cast<std::int64_t>(cruiseAltitudeFt)) / 1000;
  // For a climb at 35500 ft with cost index 50, q is -2500 / 1000 = -2, and -2 + 19 + 281.5 =
  // 298.5 gives 298 kt. Rounding q down to -3 instead would give 297.
  const int speed = common::TruncateToInt(
      std::floor(static_cast<double>(q) + perCostIndex * static_cast<double>(costIndex) + offset));
  return speed >= 340 ? 340 : speed;
}

float Ratio(int amountKg, int capacityKg) {
  // A tank of no capacity shows a ratio of 0 instead of the infinity or NaN a division by zero
  // would give.
  if (capacityKg <= 0) return 0.0f;
  return static_cast<float>(amountKg) / static_cast<float>(capacityKg);
}

}  // namespace

int ClimbSpeed(int cruiseAltitudeFt, int costIndex) { return CappedSpeed(cruiseAltitudeFt, costIndex, 0.38, 281.5); }

int DescentSpeed(int cruiseAltitudeFt, int costIndex) { return CappedSpeed(cruiseAltitudeFt, costIndex, 1.18, 241.5); }

TripSteps EvaluateTripSteps(int aircraftType, int distanceNm, int cruiseAltitudeFt, int costIndex, int weightKg) {
  const int h = cruiseAltitudeFt;
  const double minutesToHours = kHoursPerMinute;
  TripSteps s;

  // Speed factors.
  s.climbFactor = Single(static_cast<double>(ClimbSpeed(h, costIndex)) * kSpeedFactorPerKt);
  s.descentFactor = Single(static_cast<double>(DescentSpeed(h, costIndex)) * kSpeedFactorPerKt);
  const double fc = s.climbFactor;
  const double fd = s.descentFactor;
  // Needs a climb speed other than 0. Within the planner's ranges the lowest is 269 kt, at 45000
  // ft with cost index 1.
  const double u = Single(1.0 / fc);

  // Climb.
  s.climbFuelKg = Single(ClimbFuel(aircraftType, h, weightKg) * fc);
  s.climbDistanceNm = Single(ClimbDistance(aircraftType, h, weightKg));
  s.topOfClimbWeightKg = common::TruncateToInt(static_cast<double>(weightKg) - s.climbFuelKg);
  s.cruiseDistanceNm = Single(static_cast<double>(distanceNm) - s.climbDistanceNm);

  // Fuel flow of one engine with its margin, at the top-of-climb weight.
  s.fuelFlowKgH = CruiseFuelFlow(h, s.topOfClimbWeightKg) * static_cast<double>(kFuelFlowMargin);

  // First cruise estimate with a provisional descent of 50 NM.
  const float firstDistance = Single(static_cast<double>(s.cruiseDistanceNm) - 50.0);
  // The descent depends on the weight at its start, which depends on the cruise fuel, which
  // depends on the descent's length. The assumed 50 NM breaks that circle.
  s.firstCruiseTimeMin = Single(CruiseTime(h, firstDistance));
  const double s1 = Single(s.firstCruiseTimeMin * u);
  // s1 already holds 1/fc, so multiplying by fc nearly cancels it. The pair still leaves its
  // single-precision rounding in the result, and dropping it could move a truncated weight by a
  // kilogram.
  s.firstCruiseFuelKg = s.fuelFlowKgH * kEngineCount * s1 * fc * minutesToHours;
  s.topOfDescentWeightKg = common::TruncateToInt(static_cast<double>(s.topOfClimbWeightKg) - s.firstCruiseFuelKg);

  // Descent with its allowances (the 250 kg are scaled, the 15 NM are not).
  s.descentDistanceNm = Single(DescentDistance(aircraftType, h, s.topOfDescentWeightKg) + 15.0);
  s.descentFuelKg = Single((DescentFuel(aircraftType, h, s.topOfDescentWeightKg) + 250.0) * fd);

  // Cruise over what is left; the flow stays the one at the top of climb.
  // Not bounded: a trip shorter than climb plus descent gets a negative cruise.
  const float cruiseDistance = Single(static_cast<double>(s.cruiseDistanceNm) - s.descentDistanceNm);
  s.cruiseTimeMin = Single(CruiseTime(h, cruiseDistance));
  const double s2 = Single(s.cruiseTimeMin * u);
  s.cruiseFuelKg = s.fuelFlowKgH * kEngineCount * s2 * fc * minutesToHours;

  // 9.
  s.tripFuelKg = common::TruncateToInt(s.cruiseFuelKg + s.descentFuelKg + s.climbFuelKg);
  return s;
}

int EvaluateTrip(int aircraftType, int distanceNm, int cruiseAltitudeFt, int costIndex, int weightKg) {
  return EvaluateTripSteps(aircraftType, distanceNm, cruiseAltitudeFt, costIndex, weightKg).tripFuelKg;
}

int ComputeTripFuel(const FuelPlanInput& input) {
  // The opening guess: 60000 kg over 1000 NM starts the first pass at 80000 kg. The sum is made in
  // 64 bits so that it saturates instead of overflowing.
  const int firstWeight = common::SaturateToInt(static_cast<std::int64_t>(input.zeroFuelWeightKg) +
                                                20 * static_cast<std::int64_t>(input.distanceNm));
  const int firstTrip =
      EvaluateTrip(input.aircraftType, input.distanceNm, input.cruiseAltitudeFt, input.costIndex, firstWeight);
  // The computed trip fuel now replaces the guess of 20 kg per NM; a first result of 6000 kg would
  // start this pass at 66000 kg.
  const int secondWeight = common::SaturateToInt(static_cast<std::int64_t>(input.zeroFuelWeightKg) + firstTrip);
  return EvaluateTrip(input.aircraftType, input.distanceNm, input.cruiseAltitudeFt, input.costIndex, secondWeight);
}

int RouteReserve(int percent, int tripFuelKg) {
  // The constant lies just below 0.01, so an exact result drops by one: 5 * 10000 * 0.0099999998
  // is 499.99999, truncated to 499.
  return common::TruncateToInt(static_cast<double>(percent) * static_cast<double>(tripFuelKg) *
                               static_cast<double>(kPerCent));
}

TankDistribution DistributeFuel(int aircraftType, int fuelOnBoardKg) {
  const TankCapacity cap = TankCapacities(aircraftType);
  TankDistribution d;

  // With capacities of 5000 inner, 600 outer and 6000 center, 12001 kg puts 5000 in each inner
  // tank and leaves 2001, then 600 in each outer tank and leaves 801 for the center.
  int half = fuelOnBoardKg / 2;
  d.innerTankKg = half < cap.innerKg ? half : cap.innerKg;
  d.innerRatio = Ratio(d.innerTankKg, cap.innerKg);
  std::int64_t remaining = static_cast<std::int64_t>(fuelOnBoardKg) - 2 * static_cast<std::int64_t>(d.innerTankKg);

  if (cap.outerKg < 1) {
    // The outer amount and ratio keep their zeros, and what the inner tanks left goes on to the
    // center tank whole.
    d.hasOuterTanks = false;
  } else {
    d.hasOuterTanks = true;
    half = static_cast<int>(remaining / 2);
    d.outerTankKg = half < cap.outerKg ? half : cap.outerKg;
    d.outerRatio = Ratio(d.outerTankKg, cap.outerKg);
    remaining -= 2 * static_cast<std::int64_t>(d.outerTankKg);
  }

  d.centerTankKg = remaining < cap.centerKg ? static_cast<int>(remaining) : cap.centerKg;
  d.centerRatio = Ratio(d.centerTankKg, cap.centerKg);
  // Fuel that fits nowhere appears in no tank field; this flag alone reports it, and the tanks are
  // still returned filled.
  d.exceedsCapacity = remaining - d.centerTankKg > 0;
  return d;
}

FuelPlan PlanFuel(const FuelPlanInput& input) {
  FuelPlan plan;
  plan.tripFuelKg = ComputeTripFuel(input);
  plan.routeReserveKg = RouteReserve(input.routeReservePercent, plan.tripFuelKg);
  // Widening the first term makes the whole sum 64-bit, as the additions run from left to right.
  plan.fuelOnBoardKg = common::SaturateToInt(static_cast<std::int64_t>(plan.tripFuelKg) + input.finalFuelKg +
                                             plan.routeReserveKg + input.taxiFuelKg);

  // Assigns the base part alone, so the three fuel figures set above survive. It must follow them,
  // since it distributes the fuel on board.
  static_cast<TankDistribution&>(plan) = DistributeFuel(input.aircraftType, plan.fuelOnBoardKg);
  return plan;
}

}  // namespace fuel
