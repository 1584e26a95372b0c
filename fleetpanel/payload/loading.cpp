#include "fleetpanel/payload/loading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <tuple>
#include <vector>

#include "common/text.h"
#include "common/weights.h"
#include "fleetpanel/payload/installed_aircraft.h"

namespace loading {

namespace {

using payload::PayloadState;
using payload::PayloadWeights;

// The four loads of one candidate.
struct Loads {
  int business = 0;
  int economy = 0;
  int forward = 0;
  int aft = 0;
};

class Loader {
 public:
  explicit Loader(const LoadingContext& context) : c_(context), spec_(context.type->payload) {}

  int Seats() const { return spec_.maxBusinessPax + spec_.maxEconomyPax; }

  // The count split in proportion to the seats: the first zone's share
  // rounded to the nearest person, a half going to the second zone.
  Loads WithPassengers(Loads loads, int count) const {
    const long long seats = Seats();
    loads.business =
        seats == 0 ? 0 : static_cast<int>((2LL * count * spec_.maxBusinessPax + seats - 1) / (2LL * seats));
    loads.economy = count - loads.business;
    return loads;
  }

  // What the load manager shows for LOADS, in the context's unit.
  PayloadWeights Shown(const Loads& loads) const {
    return payload::ComputePayloadWeights(StateOf(loads, c_.current.weightFactor), spec_);
  }

  PayloadState StateOf(const Loads& loads, float factor) const {
    PayloadState s = c_.current;
    s.weightFactor = factor;
    s.businessPax = loads.business;
    s.economyPax = loads.economy;
    s.forwardCargoPct = loads.forward;
    s.aftCargoPct = loads.aft;
    return s;
  }

  // The zero fuel CG of LOADS against LIMITS, or nothing without a % MAC.
  std::optional<double> CgOf(const Loads& loads) const {
    if (c_.facts == nullptr) return std::nullopt;
    const PayloadState s = StateOf(loads, payload::kKilogramDisplayFactor);
    return balance::ZeroFuelBalanceOf(*c_.facts, s, *c_.type, c_.limits).zeroFuel.percentMac;
  }

  bool CanBalance() const {
    return c_.facts != nullptr && c_.limits != nullptr && balance::MeanAerodynamicChordOf(c_.facts->wing).mac;
  }

  // The cargo of BASE's cabins placed so that FIGURE (the shown cargo or the
  // shown ZFW) is nearest WANTED: the even fill, or the balanced split where
  // the limits are known and a CG can be formed.
  std::pair<Loads, CargoSplit> PlaceCargo(const Loads& base, bool byZfw, int wanted) const {
    auto figure = [&](const Loads& l) {
      const PayloadWeights w = Shown(l);
      return byZfw ? w.zfw : w.cargoWeight;
    };
    auto with = [&](int f, int a) {
      Loads l = base;
      l.forward = f;
      l.aft = a;
      return l;
    };
    // Ranking of the even fill: nearest, lighter, evener, extra percent forward.
    auto evenKey = [&](const Loads& l) {
      const int fig = figure(l);
      return std::make_tuple(std::abs(fig - wanted), fig, std::abs(l.forward - l.aft), l.forward < l.aft);
    };
    Loads best = with(0, 0);
    auto bestKey = evenKey(best);
    for (int p = 0; p <= 100; ++p) {
      for (const Loads& l : {with(p, p), with(std::min(p + 1, 100), p), with(p, std::min(p + 1, 100))}) {
        const auto key = evenKey(l);
        if (key < bestKey) {
          best = l;
          bestKey = key;
        }
      }
    }
    if (!CanBalance()) return {best, CargoSplit::EvenFill};

    const int evenError = std::get<0>(bestKey);
    const double middle = (c_.limits->forwardPercentMac + c_.limits->aftPercentMac) / 2.0;
    std::optional<std::tuple<double, decltype(bestKey)>> balancedKey;
    Loads balanced = best;
    for (int f = 0; f <= 100; ++f) {
      for (int a = 0; a <= 100; ++a) {
        const Loads l = with(f, a);
        const auto key = evenKey(l);
        if (std::get<0>(key) > evenError) continue;
        const std::optional<double> cg = CgOf(l);
        if (!cg) continue;
        const auto candidate = std::make_tuple(std::abs(*cg - middle), key);
        if (!balancedKey || candidate < *balancedKey) {
          balancedKey = candidate;
          balanced = l;
        }
      }
    }
    if (!balancedKey) return {best, CargoSplit::EvenFill};
    return {balanced, CargoSplit::Balance};
  }

  std::string Weight(int shown) const {
    return common::FormatInt(shown) + " " + std::string(common::WeightUnit::FromFactor(c_.current.weightFactor).suffix);
  }
  std::string Name() const { return std::string(c_.type->name); }

 private:
  const LoadingContext& c_;
  const aircraft::PayloadSpec& spec_;
};

LoadOutcome Refused(std::string why) { return {std::nullopt, std::move(why)}; }

std::string People(int count) { return common::FormatInt(count) + (count == 1 ? " passenger" : " passengers"); }

// A whole number drawn uniformly from LO..HI.
int Draw(std::mt19937& generator, int lo, int hi) {
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>((static_cast<std::uint64_t>(generator()) * span) >> 32);
}

}  // namespace

LoadingContext ContextOf(const payload::InstalledAircraft& installed, const payload::PayloadState& current) {
  LoadingContext c;
  c.type = installed.row;
  c.current = current;
  c.maxZeroFuelWeightKg = installed.limits.maxZeroFuelWeightKg;
  c.facts = &installed.balance;
  c.limits = installed.row ? balance::PublishedLimitsFor(installed.row->aircraftType) : nullptr;
  return c;
}

std::string_view SourceText(Source source) {
  switch (source) {
    case Source::Kept: return "kept";
    case Source::Asked: return "asked";
    case Source::Target: return "target ZFW";
  }
  return "";
}

std::string_view SplitText(CargoSplit split) {
  switch (split) {
    case CargoSplit::Kept: return "kept";
    case CargoSplit::EvenFill: return "even fill";
    case CargoSplit::Balance: return "balance";
  }
  return "";
}

std::string_view PassengerRuleText(Source source) { return source == Source::Kept ? "kept" : "seats in proportion"; }

PayloadState PlacedLoad::Applied(const PayloadState& current) const {
  PayloadState s = current;
  s.businessPax = businessPax;
  s.economyPax = economyPax;
  s.forwardCargoPct = forwardCargoPct;
  s.aftCargoPct = aftCargoPct;
  return s;
}

LoadOutcome PlaceLoad(const LoadingContext& context, const LoadRequest& request) {
  const Loader loader(context);
  const PayloadState& now = context.current;
  const aircraft::PayloadSpec& spec = context.type->payload;
  if (request.passengers && request.cargo && request.targetZfw) {
    return Refused(
        "Passengers, cargo and a target zero fuel weight together fix the load twice: leave one of them out.");
  }
  for (const std::optional<int>& figure : {request.passengers, request.cargo, request.targetZfw}) {
    if (figure && *figure < 0) return Refused("Passengers, cargo and the zero fuel weight can not be negative.");
  }
  if (request.passengers && *request.passengers > loader.Seats()) {
    return Refused(People(*request.passengers) + " do not fit: the " + loader.Name() + " has " +
                   common::FormatInt(loader.Seats()) + " seats (" + common::FormatInt(spec.maxBusinessPax) + " " +
                   std::string(spec.firstZoneLabel) + ", " + common::FormatInt(spec.maxEconomyPax) + " " +
                   std::string(spec.secondZoneLabel) + ").");
  }
  const PayloadWeights full = loader.Shown({0, 0, 100, 100});
  if (request.cargo && *request.cargo > full.cargoWeight) {
    return Refused(loader.Weight(*request.cargo) + " of cargo does not fit: the holds of the " + loader.Name() +
                   " take " + loader.Weight(full.cargoWeight) + " (forward " + loader.Weight(full.forwardCargoWeight) +
                   ", aft " + loader.Weight(full.aftCargoWeight) + ").");
  }

  PlacedLoad placed;
  Loads loads{now.businessPax, now.economyPax, now.forwardCargoPct, now.aftCargoPct};
  if (request.passengers) {
    loads = loader.WithPassengers(loads, *request.passengers);
    placed.passengersFrom = Source::Asked;
  }
  if (request.cargo) {
    std::tie(loads, placed.split) = loader.PlaceCargo(loads, /*byZfw=*/false, *request.cargo);
    placed.cargoFrom = Source::Asked;
  }

  if (request.targetZfw) {
    const int target = *request.targetZfw;
    // The lightest and heaviest loads the figures given leave open.
    Loads lightest = loads, heaviest = loads;
    std::string what;
    if (request.passengers) {
      lightest.forward = lightest.aft = 0;
      heaviest.forward = heaviest.aft = 100;
      what = "with " + People(*request.passengers);
    } else if (request.cargo) {
      lightest = loader.WithPassengers(lightest, 0);
      heaviest = loader.WithPassengers(heaviest, loader.Seats());
      what = "with " + loader.Weight(loader.Shown(loads).cargoWeight) + " of cargo";
    } else {
      lightest = {0, 0, 0, 0};
      heaviest = loader.WithPassengers({0, 0, 100, 100}, loader.Seats());
    }
    const int lowest = loader.Shown(lightest).zfw;
    const int highest = loader.Shown(heaviest).zfw;
    const bool given = request.passengers || request.cargo;
    if (target < lowest) {
      return Refused("A zero fuel weight of " + loader.Weight(target) + " is below " +
                     (given ? "the lightest the " + loader.Name() + " can be " + what + ": "
                            : "the aircraft weight of the " + loader.Name() + ", ") +
                     loader.Weight(lowest) + ".");
    }
    if (target > highest) {
      return Refused("A zero fuel weight of " + loader.Weight(target) + " is above what the " + loader.Name() +
                     " can carry" + (given ? " " + what : std::string()) + ": at most " + loader.Weight(highest) +
                     (request.passengers ? ", both holds full."
                      : request.cargo    ? ", every seat taken."
                                         : ", every seat taken and both holds full."));
    }
    if (request.cargo) {
      // The passengers make up the target: the nearest whole count, the
      // fewer of two as near.
      int bestCount = 0;
      int bestError = -1;
      for (int n = 0; n <= loader.Seats(); ++n) {
        const int error = std::abs(loader.Shown(loader.WithPassengers(loads, n)).zfw - target);
        if (bestError < 0 || error < bestError) {
          bestError = error;
          bestCount = n;
        }
      }
      loads = loader.WithPassengers(loads, bestCount);
      placed.passengersFrom = Source::Target;
    } else {
      if (!request.passengers) {
        // Passengers first: as many as fit below the target.
        int count = 0;
        for (int n = 0; n <= loader.Seats(); ++n) {
          if (loader.Shown(loader.WithPassengers({0, 0, 0, 0}, n)).zfw <= target) count = n;
        }
        loads = loader.WithPassengers({0, 0, 0, 0}, count);
        placed.passengersFrom = Source::Target;
      }
      std::tie(loads, placed.split) = loader.PlaceCargo(loads, /*byZfw=*/true, target);
      placed.cargoFrom = Source::Target;
    }
  }

  placed.businessPax = loads.business;
  placed.economyPax = loads.economy;
  placed.forwardCargoPct = loads.forward;
  placed.aftCargoPct = loads.aft;
  const PayloadWeights shown = loader.Shown(loads);
  placed.passengers = loads.business + loads.economy;
  placed.cargo = shown.cargoWeight;
  placed.zfw = shown.zfw;
  placed.zfwKg = shown.zfwKg;
  placed.aboveMaxZeroFuelWeight =
      payload::RoomBelowMaxZeroFuelWeight(context.maxZeroFuelWeightKg, shown.zfwKg).exceeded;
  placed.zeroFuelCgPercentMac = loader.CgOf(loads);
  placed.cgWithinLimits = context.limits != nullptr &&
                          balance::VerdictOf(placed.zeroFuelCgPercentMac, context.limits) == balance::Verdict::Within;
  return {placed, ""};
}

RandomLoad DrawRandomLoad(const LoadingContext& context, std::uint32_t seed) {
  const aircraft::PayloadSpec& spec = context.type->payload;
  std::mt19937 generator(seed);
  RandomLoad r;
  r.seed = seed;
  r.loadFactorPercent = Draw(generator, kLowestLoadFactorPercent, kHighestLoadFactorPercent);
  const int seats = spec.maxBusinessPax + spec.maxEconomyPax;
  r.passengers = (2 * seats * r.loadFactorPercent + 99) / 200;  // nearest, a half down
  const int holdsKg = spec.forwardHoldKg + spec.aftHoldKg;
  r.baggageKg = r.passengers * kBaggagePerPassengerKg;
  r.freightKg = Draw(generator, 0, holdsKg * kMostFreightPercentOfHolds / 100);
  int cargoKg = std::min(r.baggageKg + r.freightKg, holdsKg);
  const float factor = context.current.weightFactor;
  auto inUnit = [factor](int kg) { return static_cast<int>(kg * static_cast<double>(factor) + 0.5); };
  // Never more than the holds as the window shows them full.
  payload::PayloadState full = context.current;
  full.forwardCargoPct = full.aftCargoPct = 100;
  const int fullCargo = payload::ComputePayloadWeights(full, spec).cargoWeight;
  r.cargo = std::min(inUnit(cargoKg), fullCargo);
  // At or below the maximum zero fuel weight: cargo gives way first, then
  // passengers (one percent of the larger hold, or one person, at a time).
  const int cargoStepKg = std::max(1, std::max(spec.forwardHoldKg, spec.aftHoldKg) / 100);
  for (;;) {
    const LoadOutcome placed = PlaceLoad(context, r.Request());
    if (!placed.load || !placed.load->aboveMaxZeroFuelWeight) break;
    if (cargoKg > 0) {
      cargoKg = std::max(0, cargoKg - cargoStepKg);
      r.cargo = std::min(inUnit(cargoKg), fullCargo);
    } else if (r.passengers > 0) {
      --r.passengers;
    } else {
      break;
    }
  }
  return r;
}

std::string Summary(const PlacedLoad& load, float weightFactor) {
  const std::string unit = " " + std::string(common::WeightUnit::FromFactor(weightFactor).suffix);
  std::string text = People(load.passengers);
  if (load.passengersFrom != Source::Kept) text += " (" + std::string(PassengerRuleText(load.passengersFrom)) + ")";
  text += ", " + common::FormatInt(load.cargo) + unit + " of cargo";
  if (load.split != CargoSplit::Kept) text += " (" + std::string(SplitText(load.split)) + ")";
  text += ": ZFW " + common::FormatInt(load.zfw) + unit;
  return text;
}

}  // namespace loading
