// The loadsheet of one planned flight: from a zero fuel weight and a fuel
// plan, the take-off and landing weights, each of the three structural
// weights against its limit, the margin of each, the limiting one and the
// underload before last-minute changes; and the loadsheet as text in an
// airline's layout (fixed-width columns), with the payload it was made from.
//
// Whole kilograms throughout; pounds appear only in the text, each figure
// shown as trunc(kg * the pound display factor), as the planner shows them.
// Pure functions: no file, no window.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/fuel/fuel_plan.h"
#include "fleetpanel/loadmanager/variants.h"

namespace loadsheet {

// The three structural limits, in the order the loadsheet lists them.
enum class Limit { ZeroFuelWeight, TakeOffWeight, LandingWeight };

// The fuel figures a loadsheet takes from a fuel plan.
struct FuelFigures {
  int fuelOnBoardKg = 0;
  int taxiFuelKg = 0;
  int tripFuelKg = 0;
};

// One weight against its limit. marginKg = maxKg - actualKg (negative when
// exceeded); exceeded when actualKg is above maxKg (a limit exactly met holds).
struct LimitCheck {
  Limit limit = Limit::ZeroFuelWeight;
  int actualKg = 0;
  int maxKg = 0;
  int marginKg = 0;
  bool exceeded = false;
};

struct Weights {
  int zeroFuelWeightKg = 0;
  int takeOffFuelKg = 0;               // fuel on board - taxi fuel
  int takeOffWeightKg = 0;             // zero fuel weight + take-off fuel
  int landingWeightKg = 0;             // take-off weight - trip fuel
  std::array<LimitCheck, 3> checks{};  // zero fuel, take-off, landing
  // The limit with the smallest margin (the first of the three on a tie), and
  // that margin: the underload before last-minute changes (negative: the
  // overload).
  Limit limiting = Limit::ZeroFuelWeight;
  int underloadKg = 0;
  bool anyExceeded = false;

  const LimitCheck& Check(Limit limit) const { return checks[static_cast<std::size_t>(limit)]; }
};

// The weights of a flight against LIMITS. Every sum, margin and verdict is
// formed in 64 bits, so no figure wraps: for entries within the fuel
// planner's ranges (fuel_entry.h) each figure is exact; a figure beyond the
// int range (only from a caller that skips those ranges) is shown at the
// range's end, its verdict still right.
Weights ComputeWeights(int zeroFuelWeightKg, const FuelFigures& fuel, const aircraft::LimitsInForce& limits);

// The fuel figures of PLAN with the taxi fuel it was made with.
FuelFigures FuelFiguresOf(const fuel::FuelPlan& plan, int taxiFuelKg);

// Short and long names of a limit: "MZFW", "MTOW", "MLW"; "MAXIMUM ZERO FUEL
// WEIGHT", ... .
std::string_view ShortName(Limit limit);
std::string_view LongName(Limit limit);

// One or two short lines for a window, in the unit of UNIT_FACTOR: the
// underload and the limiting limit ("Underload 3371 kg\nlimited by MZFW"), or
// every limit exceeded ("Over MZFW by 629 kg, MLW by 12 kg").
std::string LimitingSummary(const Weights& weights, float unitFactor);

// The payload as the loadsheet lists it, in kilograms.
struct Payload {
  std::string_view firstZoneLabel;   // "Business Class" (ACJ: "Crew")
  std::string_view secondZoneLabel;  // "Economy Class" (ACJ: "Guests")
  int firstZonePax = 0;
  int secondZonePax = 0;
  int firstZoneKg = 0;
  int secondZoneKg = 0;
  int forwardHoldKg = 0;
  int aftHoldKg = 0;
  int emptyWeightKg = 0;
  int zeroFuelWeightKg = 0;  // empty weight + traffic load, as the load manager forms it in kilograms
  int TrafficLoadKg() const { return firstZoneKg + secondZoneKg + forwardHoldKg + aftHoldKg; }
};

// The payload of a load manager's state (its four loads and empty weight).
Payload PayloadOf(const loadmanager::PayloadState& state, const loadmanager::LoadManagerVariant& variant);

// Everything the text shows.
struct Document {
  const aircraft::Aircraft* aircraft = nullptr;
  aircraft::LimitsInForce limits;
  std::optional<Payload> payload;  // nothing: no payload known, only the zero fuel weight
  int distanceNm = 0;
  int cruiseAltitudeFt = 0;
  int costIndex = 0;
  FuelFigures fuel;
  Weights weights;
};

// The loadsheet as text, lines ending in "\n", at most kTextColumns wide,
// weights in kilograms (UNIT_FACTOR 1.0) or pounds (the pound display factor).
inline constexpr int kTextColumns = 60;
std::string LoadsheetText(const Document& document, float unitFactor);

// The name proposed when the loadsheet is saved: "Loadsheet A320.txt".
std::string LoadsheetFileName(const Document& document);

// The same text with "\r\n" line ends, as Windows edit controls, the
// clipboard and text files expect.
std::string WithCrLf(std::string_view text);

}  // namespace loadsheet
