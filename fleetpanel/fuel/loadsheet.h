// The loadsheet of one planned flight, built once from the installed
// aircraft (its saved payload, the stations the payload does not set, the
// limits in force) and a fuel plan: the dry operating weight, the traffic
// load, the zero fuel, take-off and landing weights, each of the three
// structural weights against its limit, the margin of each, the limiting one
// and the underload before last-minute changes; the balance (the zero fuel,
// take-off and landing centres of gravity in % MAC, fleetpanel/payload/
// balance.h, with their limits and verdicts); and the loadsheet as text in
// an airline's layout (fixed-width columns). The fuel planner's window and
// fleetcli only present it.
//
// Whole kilograms inside. A unit presents the document (ShowIn): each figure
// that comes from outside (a load, the dry operating weight, the fuel on
// board, the trip fuel, a limit) is converted once, trunc(kg * factor) as the
// planner shows weights, an entry typed in that unit shows as typed, and
// every sum, margin and verdict is formed from the figures shown, so the
// printed lines add up to the printed totals in either unit.
// Pure functions: no file, no window.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/fuel/fuel_plan.h"
#include "common/weights.h"
#include "fleetpanel/payload/balance.h"
#include "fleetpanel/fuel/balance_chart.h"
#include "fleetpanel/payload/installed_aircraft.h"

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

// One or two short lines for a window, weights as shown in UNIT: the
// underload and the limiting limit ("Underload 3371 kg\nlimited by MZFW"), or
// every limit exceeded ("Over MZFW by 629 kg, MLW by 12 kg"). WEIGHTS are
// those of ShowIn(document, UNIT).
std::string LimitingSummary(const Weights& weights, common::WeightUnit unit);

// The payload as the loadsheet lists it, in kilograms: the saved payload and
// what else the simulator carries without fuel.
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
  // The stations of aircraft.cfg that the payload does not set (the pilots),
  // each in kilograms as a station is read (round(pounds * 0.4536)), and
  // their sum.
  struct Station {
    int number = 0;    // N of station_load.N
    std::string name;  // as the file names it; may be empty
    int kg = 0;
  };
  std::vector<Station> otherStations;
  int otherStationsKg = 0;
  // The zero fuel weight of the payload alone (empty weight + traffic load,
  // in kilograms), as the load manager forms it and saves it as SavedZfwKg.
  int payloadZeroFuelWeightKg = 0;

  int TrafficLoadKg() const { return firstZoneKg + secondZoneKg + forwardHoldKg + aftHoldKg; }
  // Empty weight + the other stations: what the simulator carries before any
  // traffic load or fuel.
  int DryOperatingWeightKg() const { return emptyWeightKg + otherStationsKg; }
  int ZeroFuelWeightKg() const { return DryOperatingWeightKg() + TrafficLoadKg(); }
};

// The payload of a load manager's state (its four loads and empty weight) for
// TYPE, with OTHER_STATIONS.
Payload PayloadOf(const payload::PayloadState& state, const aircraft::Aircraft& type,
                  const std::vector<payload::OtherStation>& otherStations = {});

// The flight header of an airline loadsheet: optional entries, each shown at
// the top only when given. Entries are kept as given (upper-cased for the
// text); HeaderEntryError says what a field may hold.
struct FlightHeader {
  std::string flightNumber;  // "VZ123"
  std::string date;          // "18DEC26", "2026-12-18"
  std::string registration;  // "D-AVZA"
  std::string from;          // "EDDF"
  std::string to;            // "LFPG"
  std::string crew;          // "2/4": cockpit / cabin
  bool Empty() const {
    return flightNumber.empty() && date.empty() && registration.empty() && from.empty() && to.empty() && crew.empty();
  }
};

// Longest text of a header entry.
inline constexpr std::size_t kHeaderEntryMaxLength = 12;
// Why TEXT cannot be a header entry (longer than kHeaderEntryMaxLength, or a
// character other than letters, digits, blank, '-', '/', '.'), or nothing
// when it can.
std::optional<std::string> HeaderEntryError(std::string_view text);

// The entries of the fuel plan as they were typed, in the unit they were
// typed in: shown verbatim in that unit.
struct TypedEntries {
  common::WeightUnit unit = common::WeightUnit::kKilograms;
  int zeroFuelWeight = 0;
  int taxiFuel = 0;
};

// Everything the text shows.
struct Document {
  const aircraft::Aircraft* aircraft = nullptr;
  aircraft::LimitsInForce limits;
  std::optional<Payload> payload;  // nothing: no payload known, only the plan's zero fuel weight
  FlightHeader header;
  int distanceNm = 0;
  int cruiseAltitudeFt = 0;
  int costIndex = 0;
  FuelFigures fuel;
  std::optional<TypedEntries> typed;
  // The zero fuel weight the fuel plan was made for (kilograms).
  int planZeroFuelWeightKg = 0;
  // The weights in kilograms: from the payload's zero fuel weight when a
  // payload is known, else from the plan's.
  Weights weights;
  // The three centres of gravity of the saved payload with the plan's tank
  // distribution, taxi and trip fuel; nothing when no payload is known.
  std::optional<balance::FlightBalance> balance;
};

// The tank distribution of PLAN as the balance takes it.
balance::TankFuel TankFuelOf(const fuel::TankDistribution& plan);

// True when a centre of gravity of the document lies outside its published
// limits (never without limits or without % MAC).
bool BalanceOutsideLimits(const Document& document);

// The loadsheet of AIRCRAFT (its saved payload, other stations and limits;
// no payload when it is not installed) for the fuel plan PLAN made from
// INPUT, with the entries as TYPED and HEADER.
Document BuildLoadsheet(const payload::InstalledAircraft& aircraft, const fuel::FuelPlanInput& input,
                        const fuel::FuelPlan& plan, const TypedEntries& typed, const FlightHeader& header = {});

// True when the zero fuel weight the plan was made for is not the saved
// payload's (payloadZeroFuelWeightKg): typed in kilograms, any difference;
// typed in pounds, more than the one kilogram that a conversion may lose.
bool PlanZeroFuelWeightDiffers(const Document& document);

// The document's figures as shown in one unit (see the top of this file).
struct Shown {
  common::WeightUnit unit = common::WeightUnit::kKilograms;
  int firstZone = 0, secondZone = 0, forwardHold = 0, aftHold = 0, trafficLoad = 0;
  int emptyWeight = 0, otherStations = 0, dryOperatingWeight = 0;
  int fuelOnBoard = 0, taxiFuel = 0, tripFuel = 0;
  Weights weights;  // zero fuel, take-off and landing weights, checks, underload: in UNIT
};
Shown ShowIn(const Document& document, common::WeightUnit unit);

// The warnings of the document, weights in UNIT: a plan made for another zero
// fuel weight than the load's, the other stations that make the loadsheet's
// zero fuel weight differ from the payload's alone, each centre of gravity
// outside its limits. Each one line, in capitals, as the text prints them.
std::vector<std::string> Warnings(const Document& document, common::WeightUnit unit);

// The same warnings, short, in sentence case, for the planner's window: one
// line each, "" when none.
std::string WindowNotes(const Document& document, common::WeightUnit unit);

// The balance chart of the document, weights in UNIT as ShowIn gives them:
// the zero fuel, take-off and landing points that have a % MAC, the three
// structural limits, the CG limits where published (else the note "no
// published limits"), or, without a % MAC, the reason as its note.
fuel::BalanceChart BalanceChartOf(const Document& document, common::WeightUnit unit);

// The loadsheet as text, lines ending in "\n", at most kTextColumns wide,
// weights in UNIT.
inline constexpr int kTextColumns = 60;
std::string LoadsheetText(const Document& document, common::WeightUnit unit);

// The name proposed when the loadsheet is saved: "Loadsheet A320.txt".
std::string LoadsheetFileName(const Document& document);

// The same text with "\r\n" line ends, as Windows edit controls, the
// clipboard and text files expect.
std::string WithCrLf(std::string_view text);

}  // namespace loadsheet
