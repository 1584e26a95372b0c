// Loading to a figure: the payload of one aircraft from what a pilot knows
// of a flight (a passenger count, a cargo weight, a target zero fuel weight)
// rather than four slider positions, and a realistic random load.
// Window-free; the load manager's "Load to..." window and fleetcli payload
// set both place their loads here, so the two agree to the kilogram.
//
// The rules, as the user guide and fleetcli's help state them:
// - Weights are figures in the shown unit (kilograms or pounds), compared as
//   the load manager shows them: a cargo weight with the "Cargo Weight" total,
//   a target with the "ZFW" total (the empty weight and the payload; the
//   pilots' stations are not part of it, as in the window).
// - Passengers: the count is split between the two cabin zones in proportion
//   to their seats: the first zone takes count x its seats / all seats,
//   rounded to the nearest person (a half goes to the second zone), the
//   second zone the rest. Every count from 0 to the seats is reached exactly
//   and neither zone ever holds more than its seats.
// - Cargo: both holds at the same fill in whole percent, or one of them one
//   percent fuller (the holds keep whole percent, as the sliders do): of those
//   loads, the one whose weight is nearest the asked weight; between two as
//   near, the lighter, then the evener, then the one whose extra percent is
//   in the forward hold. So the weight is never further from the asked one
//   than half the one-percent step of the larger hold.
// - Where the type's centre of gravity limits are known (and the file gives
//   the wing's geometry), the cargo is split instead among every pair of
//   whole percents at least as near the asked weight as that even fill: the
//   one whose zero fuel CG lies nearest the middle of the limits.
// - A target zero fuel weight: passengers first, at 75 kg each (as many
//   whole people as fit below the target, up to the seats), then cargo for
//   the rest, placed as above (nearest the target). With the passengers
//   given, only the cargo makes up the target; with the cargo given, the
//   passengers do (the nearest whole count).
// - Refused, with nothing changed: a negative figure; more passengers than
//   seats; more cargo than both holds full; a target below what the load
//   given already weighs (the aircraft's weight when nothing is given) or
//   above what the stations can carry; all three figures at once. A target
//   above the maximum zero fuel weight is not refused: the load says so, and
//   the caller asks (the window the question its OK asks) before taking it.
// - A random load: a load factor drawn from 65 to 95 % of the seats (whole
//   percent, uniform), 15 kg of baggage per passenger and freight drawn from 0
//   to 25 % of both holds' capacity (whole kilograms, uniform), the cargo
//   never above the holds; a load above the maximum zero fuel weight loses
//   cargo, then passengers, until it is at or below it. The draws come from
//   std::mt19937 seeded with the seed and mapped to their ranges by our own
//   arithmetic, so a seed gives the same load on every platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/payload/balance.h"
#include "fleetpanel/payload/payload.h"

namespace payload {
struct InstalledAircraft;
}

namespace loading {

// Baggage per passenger and the freight range of a random load.
inline constexpr int kBaggagePerPassengerKg = 15;
inline constexpr int kLowestLoadFactorPercent = 65;
inline constexpr int kHighestLoadFactorPercent = 95;
inline constexpr int kMostFreightPercentOfHolds = 25;

// What the loading starts from: the type, the payload as it stands (its
// empty weight, its four loads, and its weightFactor: the unit of every
// figure asked and given back), the maximum zero fuel weight in force, and
// for the balanced split the file's balance facts and the type's limits.
struct LoadingContext {
  const aircraft::Aircraft* type = nullptr;
  payload::PayloadState current;
  int maxZeroFuelWeightKg = 0;
  const balance::BalanceFacts* facts = nullptr;    // nullptr: no balanced split
  const balance::BalanceLimits* limits = nullptr;  // nullptr: no balanced split
};

// The context of an installed aircraft with CURRENT as the payload that
// stands (the window's loads and unit, or the saved payload), against the
// type's published CG limits.
LoadingContext ContextOf(const payload::InstalledAircraft& installed, const payload::PayloadState& current);

// What a pilot asks for; any of the three, weights in the context's unit.
struct LoadRequest {
  std::optional<int> passengers;
  std::optional<int> cargo;
  std::optional<int> targetZfw;
};

// Where a figure came from.
enum class Source {
  Kept,    // the load as it stood
  Asked,   // the figure asked for
  Target,  // made up to the target zero fuel weight
};

// How the cargo was split between the holds.
enum class CargoSplit {
  Kept,      // not placed: the holds as they stood
  EvenFill,  // the same fill, or one percent apart
  Balance,   // the zero fuel CG nearest the middle of the limits
};

// Short texts of the two, as fleetcli's JSON and the window's note say them:
// "kept", "asked", "target ZFW"; "kept", "even fill", "balance".
std::string_view SourceText(Source source);
std::string_view SplitText(CargoSplit split);
// The rule that placed each cabin zone and hold: "kept", or how it was split
// ("seats in proportion", "even fill", "balance").
std::string_view PassengerRuleText(Source source);

// A load placed by the rules, and what it gives.
struct PlacedLoad {
  int businessPax = 0;
  int economyPax = 0;
  int forwardCargoPct = 0;
  int aftCargoPct = 0;
  Source passengersFrom = Source::Kept;
  Source cargoFrom = Source::Kept;
  CargoSplit split = CargoSplit::Kept;
  // The totals as the load manager shows them for this load (shown unit),
  // and its zero fuel weight in kilograms (CurrentZfwKg).
  int passengers = 0;
  int cargo = 0;
  int zfw = 0;
  int zfwKg = 0;
  // Above the maximum zero fuel weight: the caller asks before taking it.
  bool aboveMaxZeroFuelWeight = false;
  // The zero fuel CG of the load (nothing without the wing's geometry), and
  // whether it lies within the limits used for the split (false without).
  std::optional<double> zeroFuelCgPercentMac;
  bool cgWithinLimits = false;

  // The context's payload with this load's four loads.
  payload::PayloadState Applied(const payload::PayloadState& current) const;
};

// A placed load, or why the request was refused (the load is then empty).
struct LoadOutcome {
  std::optional<PlacedLoad> load;
  std::string refusal;  // one or two sentences, for a message box or stderr
};

// The load of REQUEST in CONTEXT. An empty request places nothing: the load
// as it stands.
LoadOutcome PlaceLoad(const LoadingContext& context, const LoadRequest& request);

// A random load: the passengers and the cargo (in the context's unit) drawn
// from SEED by the rules above; PlaceLoad of it gives the load.
struct RandomLoad {
  std::uint32_t seed = 0;
  int loadFactorPercent = 0;
  int passengers = 0;
  int baggageKg = 0;
  int freightKg = 0;
  int cargo = 0;  // shown unit, as asked of PlaceLoad
  LoadRequest Request() const { return {passengers, cargo, std::nullopt}; }
};
RandomLoad DrawRandomLoad(const LoadingContext& context, std::uint32_t seed);

// One line that says how a placed load was formed, for the window's note:
// "150 passengers (seats in proportion), 3,000 kg of cargo (even fill):
// ZFW 56,666 kg".
std::string Summary(const PlacedLoad& load, float weightFactor);

}  // namespace loading
