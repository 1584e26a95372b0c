// fleetcli payload: the load manager without its window. "show" prints what
// the load manager shows when it opens; "set" changes the payload and saves it
// as an OK in the load manager does.
#include "cli/command.h"
#include "cli/json_text.h"
#include "cli/special_file.h"
#include "common/files.h"
#include "fleetpanel/payload/balance.h"
#include "fleetpanel/payload/installed_aircraft.h"
#include "fleetpanel/payload/loading.h"
#include "fleetpanel/payload/payload.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using LoadManagerVariant = aircraft::Aircraft;
using payload::PayloadState;
using payload::PayloadWeights;

// Exit codes besides 0.
using fleetcli::kBadInput;  // refused arguments or input: nothing read or written
constexpr int kNotInstalled = 3;  // no aircraft.cfg of the type below the root
constexpr int kWriteFailed = 4;   // at least one existing aircraft.cfg could not be written

constexpr const char* kExitCodes =
    "Exit codes: 0 done; 2 bad input, nothing written; 3 aircraft not installed;\n"
    "4 an aircraft.cfg could not be written (each file is either fully written or untouched).";

constexpr const char* kJsonHelp =
    "--json prints one object (keys in this order):\n"
    "  aircraft, aircraftType, caption, firstZoneLabel, secondZoneLabel,\n"
    "  spec    {maxBusinessPax, maxEconomyPax, defaultEmptyWeightLb, forwardHoldKg, aftHoldKg},\n"
    "  unit    \"kg\" or \"lb\",\n"
    "  state   {weightFactor, emptyWeightKg, businessPax, economyPax, forwardCargoPct,\n"
    "           forwardCargoWeight, aftCargoPct, aftCargoWeight, mainCfgPath, iaeCfgPath, isInstalled},\n"
    "  files   {mainCfgExists, mainCfgFile, iaeCfgExists, iaeCfgFile}   (iaeCfgPath \"\" and\n"
    "           iaeCfgFile null for types without an IAE folder; *File is the local file name),\n"
    "  weights {businessWeight, economyWeight, paxWeight, forwardCargoWeight, aftCargoWeight,\n"
    "           cargoWeight, aircraftWeight, zfw}   (in the unit),\n"
    "  CurrentZfwKg   zero-fuel weight in kg as the load manager forms it in that unit,\n"
    "  for \"show\" also zeroFuelCgPercentMac (the payload's zero fuel centre of gravity in % of the\n"
    "           mean aerodynamic chord, to a tenth; null without the wing's geometry) and\n"
    "           zeroFuelCgNote (why there is no % MAC, the verdict, or \"no published limits\"),\n"
    "  and for \"set\" also maxZeroFuelWeightKg, aboveMaxZeroFuelWeight (true: a warning was printed),\n"
    "           saved (false for --dry-run), dryRun, written [files in write order; for --dry-run the\n"
    "           files that would be written], and with --pax, --cargo, --zfw or --random:\n"
    "  placed  {asked {passengers, cargo, targetZfw} (null where not given; for --random the drawn figures),\n"
    "           reached {passengers, cargo, zfw} (in the unit), passengersFrom and cargoFrom (\"kept\",\n"
    "           \"asked\", \"target ZFW\"), rules {businessPax, economyPax, forwardCargoPct, aftCargoPct}\n"
    "           (\"kept\", \"asked\", \"seats in proportion\", \"even fill\" or \"balance\"), summary},\n"
    "  random  {seed, loadFactorPercent, baggageKg, freightKg}   (--random only).";

constexpr const char* kLoadingHelp =
    "Loading to a figure (--pax, --cargo, --zfw, --random); weights in --unit, as the load manager shows them:\n"
    "  --pax N      the passengers split between the cabin zones in proportion to their seats (the first zone\n"
    "               takes N x its seats / all seats, rounded to the nearest person, a half going to the second\n"
    "               zone); every count from 0 to the seats is reached exactly. The holds are kept.\n"
    "  --cargo W    both holds at the same fill in whole percent, or one of them one percent fuller: of those\n"
    "               loads the one nearest W (then the lighter, then the evener, then the extra percent forward),\n"
    "               never further from W than half the larger hold's one-percent step. Where a type's CG limits\n"
    "               are known, the split among all whole percents at least as near W whose zero fuel CG is\n"
    "               nearest the middle of the limits. The cabins are kept.\n"
    "  --zfw W      a target zero fuel weight (the ZFW the load manager shows: empty weight and payload, not the\n"
    "               pilots' stations): passengers first at 75 kg each, as many as fit below W, then cargo for the\n"
    "               rest, placed as --cargo nearest W. With --pax the cargo makes up W; with --cargo the\n"
    "               passengers do (the nearest whole count). A target above the maximum zero fuel weight is\n"
    "               refused unless --over-mzfw is given.\n"
    "  --random     a realistic random load: a load factor of 65 to 95 % of the seats, 15 kg of baggage per\n"
    "               passenger and freight of 0 to 25 % of both holds' capacity (uniform, whole numbers), the\n"
    "               cargo never above the holds, and never above the maximum zero fuel weight (cargo gives way\n"
    "               first, then passengers). --seed N (0 to 4294967295) gives the same load again; without it a\n"
    "               seed is drawn and printed.\n"
    "Refused (exit 2, nothing written): more passengers than seats, more cargo than both holds full, a target\n"
    "below what the given load weighs or above what the stations carry, all three of --pax --cargo --zfw,\n"
    "--pax with --business/--economy, --cargo with --forward-pct/--aft-pct, --zfw with any of those four,\n"
    "--random with any load option, --seed without --random.\n"
    "Any payload set above the maximum zero fuel weight saves with a warning on stderr.";

struct PayloadOptions {
  std::string root;
  std::string aircraft;
  std::string unit = "kg";
  bool json = false;
  std::optional<std::string> business, economy, forwardPct, aftPct;
  std::optional<std::string> pax, cargo, zfw, seed;
  bool random = false;
  bool dryRun = false;
  bool overMzfw = false;
};

using common::DisplayPath;

// The type of --aircraft, whose validator took only names of the table.
const LoadManagerVariant* VariantOrFail(const std::string& name) {
  const LoadManagerVariant* variant = aircraft::FindAircraft(name);
  if (variant == nullptr) fleetcli::Fail("no aircraft type \"" + name + "\"", kBadInput);
  return variant;
}

// --unit takes only "kg" and "lb".
float UnitFactor(const std::string& unit) {
  return common::WeightUnit::FromSuffix(unit).value_or(common::WeightUnit::kKilograms).factor;
}

// A whole number 0..MAX (read as ParseWholeNumber reads); anything else is
// refused with a message naming the option.
std::optional<int> LoadValueOrFail(const std::string& option, const std::string& text, int max,
                                   const std::string& what) {
  const std::optional<int> value = fleetcli::ParseWholeNumber(text);
  if (!value || *value < 0 || *value > max) {
    fleetcli::Fail(option + ": \"" + text + "\" is not a whole number from 0 to " + std::to_string(max) + " (" +
                       what + ")",
                   kBadInput);
    return std::nullopt;
  }
  return value;
}

// The installed aircraft of the type, read once: its files (looked at before
// anything is read from them) and, with READ, the payload saved in the file
// its values come from (the main file, else the IAE file), as the load
// manager opens it, and its balance facts into FACTS when given; without,
// only the files (a change reads the payload in its own read-modify-write).
// Fails when the type is not installed.
bool SetUpOrFail(PayloadState& state, const LoadManagerVariant& variant, const std::string& root, bool read,
                 balance::BalanceFacts* facts = nullptr) {
  aircraft::InstalledFiles files = aircraft::FindInstalledFiles(variant, root);
  for (const std::string* path : {&files.mainCfgPath, &files.iaeCfgPath}) {
    if (!path->empty() && fleetcli::RefuseSpecialFile(*path)) return false;
  }
  if (read && files.IsInstalled()) {
    payload::InstalledAircraft installed = payload::ReadInstalledAircraft(variant, std::move(files));
    state = std::move(installed.saved);
    if (facts != nullptr) *facts = std::move(installed.balance);
  } else {
    state.mainCfgPath = files.mainCfgPath;
    state.iaeCfgPath = files.iaeCfgPath;
    state.isInstalled = files.IsInstalled();
  }
  if (state.isInstalled) return true;
  fleetcli::Fail(fleetcli::NotInstalledLine(state.mainCfgPath, state.iaeCfgPath), kNotInstalled);
  return false;
}

nlohmann::ordered_json ToJson(const LoadManagerVariant& variant, const PayloadState& state,
                              const PayloadWeights& w, const std::string& unit) {
  nlohmann::ordered_json out;
  out["aircraft"] = std::string(variant.name);
  out["aircraftType"] = variant.aircraftType;
  out["caption"] = std::string(variant.caption);
  out["firstZoneLabel"] = std::string(variant.payload.firstZoneLabel);
  out["secondZoneLabel"] = std::string(variant.payload.secondZoneLabel);
  out["spec"] = {{"maxBusinessPax", variant.payload.maxBusinessPax},
                 {"maxEconomyPax", variant.payload.maxEconomyPax},
                 {"defaultEmptyWeightLb", variant.payload.defaultEmptyWeightLb},
                 {"forwardHoldKg", variant.payload.forwardHoldKg},
                 {"aftHoldKg", variant.payload.aftHoldKg}};
  out["unit"] = unit;
  out["state"] = {{"weightFactor", static_cast<double>(state.weightFactor)},
                  {"emptyWeightKg", state.emptyWeightKg},
                  {"businessPax", state.businessPax},
                  {"economyPax", state.economyPax},
                  {"forwardCargoPct", state.forwardCargoPct},
                  {"forwardCargoWeight", state.forwardCargoWeight},
                  {"aftCargoPct", state.aftCargoPct},
                  {"aftCargoWeight", state.aftCargoWeight},
                  {"mainCfgPath", state.mainCfgPath},
                  {"iaeCfgPath", state.iaeCfgPath},
                  {"isInstalled", state.isInstalled}};
  const bool hasIae = payload::HasIaeFolder(variant);
  out["files"] = {{"mainCfgExists", common::FileExists(state.mainCfgPath)},
                  {"mainCfgFile", DisplayPath(state.mainCfgPath)},
                  {"iaeCfgExists", hasIae && common::FileExists(state.iaeCfgPath)},
                  {"iaeCfgFile", hasIae ? nlohmann::ordered_json(DisplayPath(state.iaeCfgPath)) : nullptr}};
  out["weights"] = {{"businessWeight", w.businessWeight},   {"economyWeight", w.economyWeight},
                    {"paxWeight", w.paxWeight},             {"forwardCargoWeight", w.forwardCargoWeight},
                    {"aftCargoWeight", w.aftCargoWeight},   {"cargoWeight", w.cargoWeight},
                    {"aircraftWeight", w.aircraftWeight},   {"zfw", w.zfw}};
  out["CurrentZfwKg"] = w.zfwKg;
  return out;
}

void PrintText(const LoadManagerVariant& variant, const PayloadState& state, const PayloadWeights& w,
               const std::string& unit) {
  auto fileLine = [](const std::string& path) {
    return DisplayPath(path) + (common::FileExists(path) ? "" : " (missing)");
  };
  std::ostringstream s;
  s << variant.caption << " (AircraftType " << variant.aircraftType << ")\n";
  s << "  main file: " << fileLine(state.mainCfgPath) << '\n';
  s << "  IAE file:  " << (payload::HasIaeFolder(variant) ? fileLine(state.iaeCfgPath) : "none for this type")
    << '\n';
  auto row = [&](std::string_view label, int value, const std::string& of, int weight) {
    s << "  " << std::left << std::setw(16) << label << std::right << std::setw(4) << value << ' ' << std::left
      << std::setw(8) << of << std::right << std::setw(8) << weight << ' ' << unit << '\n';
  };
  row(variant.payload.firstZoneLabel, state.businessPax, "of " + std::to_string(variant.payload.maxBusinessPax),
      w.businessWeight);
  row(variant.payload.secondZoneLabel, state.economyPax, "of " + std::to_string(variant.payload.maxEconomyPax),
      w.economyWeight);
  row("Forward Cargo", state.forwardCargoPct, "%", w.forwardCargoWeight);
  row("Aft Cargo", state.aftCargoPct, "%", w.aftCargoWeight);
  auto total = [&](std::string_view label, int weight) {
    s << "  " << std::left << std::setw(29) << label << std::right << std::setw(8) << weight << ' ' << unit << '\n';
  };
  total("Pax Weight", w.paxWeight);
  total("Cargo Weight", w.cargoWeight);
  total("Aircraft Weight", w.aircraftWeight);
  total("ZFW", w.zfw);
  s << "  CurrentZfwKg " << w.zfwKg << '\n';
  std::cout << s.str();
}

// Beside the zero fuel CG: why it has no % MAC, else its verdict, else that
// the type has no published limits.
std::string ZeroFuelCgNote(const balance::ZeroFuelBalance& b) {
  if (!b.zeroFuel.percentMac) return "no % MAC: " + b.mac.reason;
  if (b.limits == nullptr) return std::string(balance::kNoPublishedLimits);
  return std::string(balance::VerdictText(b.zeroFuel.verdict));
}

void Show(const PayloadOptions& o) {
  const LoadManagerVariant* variant = VariantOrFail(o.aircraft);
  if (variant == nullptr) return;
  const float factor = UnitFactor(o.unit);
  PayloadState state;
  balance::BalanceFacts facts;
  if (!SetUpOrFail(state, *variant, o.root, /*read=*/true, &facts)) return;
  state.weightFactor = factor;
  int currentZfwKg = 0;
  const PayloadWeights w = payload::RecomputePayload(state, variant->payload, currentZfwKg);
  const balance::ZeroFuelBalance zeroFuel = balance::ZeroFuelBalanceOf(facts, state, *variant);
  std::vector<std::string> files{state.mainCfgPath};
  if (!state.iaeCfgPath.empty()) files.push_back(state.iaeCfgPath);
  const std::optional<double>& percent = zeroFuel.zeroFuel.percentMac;
  if (o.json) {
    nlohmann::ordered_json out = ToJson(*variant, state, w, o.unit);
    out["zeroFuelCgPercentMac"] = percent ? nlohmann::ordered_json(std::round(*percent * 10.0) / 10.0 + 0.0) : nullptr;
    out["zeroFuelCgNote"] = ZeroFuelCgNote(zeroFuel);
    if (auto copies = fleetcli::VirtualStoreJson(files)) out["virtualStoreCopies"] = *copies;
    std::cout << fleetcli::JsonText(out) << '\n';
  } else {
    PrintText(*variant, state, w, o.unit);
    std::cout << "  ZFW CG " << (percent ? balance::FormatPercent(*percent) + " % MAC" : std::string("unknown")) << " ("
              << ZeroFuelCgNote(zeroFuel) << ")\n";
    fleetcli::PrintVirtualStoreNotes(files);
  }
}

// A weight or count of 0 or more given to a loading option; anything else is
// refused with a message naming the option.
std::optional<int> FigureOrFail(const std::string& option, const std::string& text, const std::string& what) {
  const std::optional<int> value = fleetcli::ParseWholeNumber(text);
  if (!value || *value < 0) {
    fleetcli::Fail(option + ": \"" + text + "\" is not a whole number of 0 or more (" + what + ")", kBadInput);
    return std::nullopt;
  }
  return value;
}

// --seed: a whole number from 0 to 4294967295, digits only.
std::optional<std::uint32_t> SeedOrFail(const std::string& text) {
  std::uint32_t seed = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, seed);
  if (text.empty() || error != std::errc() || at != end || text.front() == '+') {
    fleetcli::Fail("--seed: \"" + text + "\" is not a whole number from 0 to 4294967295", kBadInput);
    return std::nullopt;
  }
  return seed;
}

// Options that can not be given together: the first places what the
// others set.
bool ConflictOrNone(const PayloadOptions& o) {
  struct Given {
    const char* name;
    bool given;
  };
  const Given business{"--business", o.business.has_value()}, economy{"--economy", o.economy.has_value()},
      forward{"--forward-pct", o.forwardPct.has_value()}, aft{"--aft-pct", o.aftPct.has_value()},
      pax{"--pax", o.pax.has_value()}, cargo{"--cargo", o.cargo.has_value()}, zfw{"--zfw", o.zfw.has_value()};
  struct Rule {
    Given option;
    std::vector<Given> others;
    const char* why;
  };
  const Rule rules[] = {
      {{"--random", o.random}, {pax, cargo, zfw, business, economy, forward, aft}, "--random draws the whole load"},
      {pax, {business, economy}, "--pax places both cabin zones"},
      {cargo, {forward, aft}, "--cargo places both holds"},
      {zfw, {business, economy, forward, aft}, "--zfw places the cabin zones and the holds"},
  };
  for (const Rule& rule : rules) {
    if (!rule.option.given) continue;
    for (const Given& other : rule.others) {
      if (!other.given) continue;
      fleetcli::Fail(std::string(rule.option.name) + " and " + other.name + " can not be given together: " + rule.why,
                     kBadInput);
      return true;
    }
  }
  if (o.seed && !o.random) {
    fleetcli::Fail("--seed needs --random", kBadInput);
    return true;
  }
  return false;
}

// What a loading option placed, for the output.
struct Placement {
  loading::LoadRequest asked;
  std::optional<loading::PlacedLoad> load;
  std::optional<loading::RandomLoad> drawn;
};

// The load asked by the options, placed on LOADED (the payload as read, the
// per-zone changes made) in the unit of FACTOR; the refusal otherwise.
std::variant<Placement, std::string> PlaceAsked(const PayloadOptions& o, const loading::LoadRequest& asked,
                                                std::optional<std::uint32_t> seed,
                                                const payload::InstalledAircraft& installed,
                                                const PayloadState& loaded, float factor) {
  PayloadState current = loaded;
  current.weightFactor = factor;
  const loading::LoadingContext context = loading::ContextOf(installed, current);
  Placement p;
  p.asked = asked;
  if (o.random) {
    p.drawn = loading::DrawRandomLoad(context, seed.value_or(0));
    p.asked = p.drawn->Request();
  }
  loading::LoadOutcome outcome = loading::PlaceLoad(context, p.asked);
  if (!outcome.load) return outcome.refusal;
  if (outcome.load->aboveMaxZeroFuelWeight && asked.targetZfw && !o.overMzfw) {
    const common::WeightUnit unit = common::WeightUnit::FromFactor(factor);
    return "a zero fuel weight of " + std::to_string(outcome.load->zfw) + " " + std::string(unit.suffix) +
           " is above the maximum zero fuel weight of the " + std::string(installed.row->name) + " (" +
           std::to_string(payload::ShownWeight(context.maxZeroFuelWeightKg, factor)) + " " + std::string(unit.suffix) +
           "): add --over-mzfw to load it anyway";
  }
  p.load = outcome.load;
  return p;
}

void ApplyPlacement(const Placement& p, PayloadState& state) {
  if (!p.load) return;
  state.businessPax = p.load->businessPax;
  state.economyPax = p.load->economyPax;
  state.forwardCargoPct = p.load->forwardCargoPct;
  state.aftCargoPct = p.load->aftCargoPct;
}

nlohmann::ordered_json PlacementJson(const Placement& p, const PayloadOptions& o) {
  nlohmann::ordered_json out;
  auto figure = [](const std::optional<int>& v) { return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr); };
  out["asked"] = {{"passengers", figure(p.asked.passengers)},
                  {"cargo", figure(p.asked.cargo)},
                  {"targetZfw", figure(p.asked.targetZfw)}};
  const loading::PlacedLoad& l = *p.load;
  out["reached"] = {{"passengers", l.passengers}, {"cargo", l.cargo}, {"zfw", l.zfw}};
  out["passengersFrom"] = std::string(loading::SourceText(l.passengersFrom));
  out["cargoFrom"] = std::string(loading::SourceText(l.cargoFrom));
  const std::string paxRule(loading::PassengerRuleText(l.passengersFrom));
  const std::string cargoRule(loading::SplitText(l.split));
  auto ruleOf = [](const std::string& placedBy, bool asked) { return placedBy != "kept" ? placedBy : asked ? "asked" : "kept"; };
  out["rules"] = {{"businessPax", ruleOf(paxRule, o.business.has_value())},
                  {"economyPax", ruleOf(paxRule, o.economy.has_value())},
                  {"forwardCargoPct", ruleOf(cargoRule, o.forwardPct.has_value())},
                  {"aftCargoPct", ruleOf(cargoRule, o.aftPct.has_value())}};
  out["summary"] = loading::Summary(l, UnitFactor(o.unit));
  return out;
}

void Set(const PayloadOptions& o) {
  // Everything is checked before any file is touched.
  const LoadManagerVariant* variant = VariantOrFail(o.aircraft);
  if (variant == nullptr) return;
  if (ConflictOrNone(o)) return;
  const float factor = UnitFactor(o.unit);
  const auto& spec = variant->payload;
  const std::string type(variant->name);
  struct Given {
    const std::optional<std::string>& text;
    const char* option;
    int max;
    std::string what;
    int PayloadState::*field;
  };
  const Given given[] = {
      {o.business, "--business", spec.maxBusinessPax, type + " " + std::string(variant->payload.firstZoneLabel),
       &PayloadState::businessPax},
      {o.economy, "--economy", spec.maxEconomyPax, type + " " + std::string(variant->payload.secondZoneLabel),
       &PayloadState::economyPax},
      {o.forwardPct, "--forward-pct", 100, "percent of the forward hold", &PayloadState::forwardCargoPct},
      {o.aftPct, "--aft-pct", 100, "percent of the aft hold", &PayloadState::aftCargoPct},
  };
  std::vector<std::pair<int PayloadState::*, int>> changes;
  for (const Given& g : given) {
    if (!g.text) continue;
    const std::optional<int> value = LoadValueOrFail(g.option, *g.text, g.max, g.what);
    if (!value) return;
    changes.emplace_back(g.field, *value);
  }
  loading::LoadRequest asked;
  const std::string unitWord = "in " + o.unit;
  struct Figure {
    const std::optional<std::string>& text;
    const char* option;
    std::string what;
    std::optional<int>& into;
  };
  const Figure figures[] = {{o.pax, "--pax", "passengers", asked.passengers},
                            {o.cargo, "--cargo", "cargo " + unitWord, asked.cargo},
                            {o.zfw, "--zfw", "target zero fuel weight " + unitWord, asked.targetZfw}};
  for (const Figure& f : figures) {
    if (!f.text) continue;
    f.into = FigureOrFail(f.option, *f.text, f.what);
    if (!f.into) return;
  }
  std::optional<std::uint32_t> seed;
  if (o.seed) {
    seed = SeedOrFail(*o.seed);
    if (!seed) return;
  } else if (o.random) {
    seed = std::random_device{}();
  }
  const bool placing = o.random || asked.passengers || asked.cargo || asked.targetZfw;
  auto withChanges = [&changes](PayloadState loaded) {
    for (const auto& [field, value] : changes) loaded.*field = value;
    return loaded;
  };

  PayloadState state;
  if (!SetUpOrFail(state, *variant, o.root, /*read=*/false)) return;
  // The load is placed on the payload as read before any lock is taken, so
  // that a refused load touches nothing; under the lock it is placed again
  // on the payload the save loads.
  payload::InstalledAircraft installed = payload::ReadInstalledAircraft(*variant, o.root);
  std::optional<Placement> placement;
  if (placing) {
    auto placed = PlaceAsked(o, asked, seed, installed, withChanges(installed.saved), factor);
    if (auto* refusal = std::get_if<std::string>(&placed)) {
      fleetcli::Fail(*refusal, kBadInput);
      return;
    }
    placement = std::get<Placement>(std::move(placed));
  }

  std::vector<std::string> written;
  if (o.dryRun) {
    state = withChanges(installed.saved);
    if (placement) ApplyPlacement(*placement, state);
    for (const std::string* path : {&state.mainCfgPath, &state.iaeCfgPath}) {
      if (!path->empty() && common::FileExists(*path)) written.push_back(*path);
    }
  } else {
    // None of our writers between this load and the save (always main file first).
    const common::FileWriteLock mainLock(state.mainCfgPath);
    std::optional<common::FileWriteLock> iaeLock;
    if (!state.iaeCfgPath.empty()) iaeLock.emplace(state.iaeCfgPath);
    installed = payload::ReadInstalledAircraft(*variant, o.root);
    std::optional<std::string> refusedNow;
    // The file the payload comes from (the main file, else the IAE file) is
    // read once, for the load and the save together.
    const payload::PayloadSaveResult saved =
        payload::ChangeAircraftPayload(state, *variant, [&](PayloadState& loaded) {
          const PayloadState changed = withChanges(loaded);
          if (placing) {
            auto placed = PlaceAsked(o, asked, seed, installed, changed, factor);
            if (auto* refusal = std::get_if<std::string>(&placed)) {
              refusedNow = *refusal;  // the file changed since: keep its payload
              return;
            }
            placement = std::get<Placement>(std::move(placed));
          }
          loaded = changed;
          if (placement) ApplyPlacement(*placement, loaded);
        });
    if (refusedNow) {
      fleetcli::Fail(*refusedNow, kBadInput);
      return;
    }
    if (!saved.Ok()) {
      std::string message;
      for (const auto& path : saved.failed)
        message += (message.empty() ? "" : "; ") + ("could not write " + DisplayPath(path));
      if (saved.failed.empty()) message = "no aircraft.cfg of the " + type + " is left to write";
      if (!saved.written.empty()) {
        message += " (written: ";
        for (std::size_t i = 0; i < saved.written.size(); ++i)
          message += (i ? ", " : "") + DisplayPath(saved.written[i]);
        message += ")";
      }
      fleetcli::Fail("payload not saved: " + message + fleetcli::CauseSentence(saved.failureCause), kWriteFailed);
      return;
    }
    written = saved.written;
  }

  state.weightFactor = factor;
  int currentZfwKg = 0;
  const PayloadWeights w = payload::RecomputePayload(state, spec, currentZfwKg);
  const payload::ZeroFuelRoom room =
      payload::RoomBelowMaxZeroFuelWeight(installed.limits.maxZeroFuelWeightKg, w.zfwKg);
  if (room.exceeded) {
    auto shown = [&](int kg) { return std::to_string(payload::ShownWeight(kg, factor)) + " " + o.unit; };
    std::cerr << "fleetcli: warning: the zero fuel weight, " << shown(w.zfwKg)
              << ", is above the maximum zero fuel weight of the " << type << " ("
              << shown(room.maxZeroFuelWeightKg) << ", "
              << aircraft::VariantInForce(*variant, installed.limits).name << ") by " << shown(-room.roomKg)
              << (o.dryRun ? "\n" : "; saved all the same\n");
  }
  if (o.json) {
    nlohmann::ordered_json out = ToJson(*variant, state, w, o.unit);
    out["maxZeroFuelWeightKg"] = room.maxZeroFuelWeightKg;
    out["aboveMaxZeroFuelWeight"] = room.exceeded;
    out["saved"] = !o.dryRun;
    out["dryRun"] = o.dryRun;
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const auto& path : written) files.push_back(DisplayPath(path));
    out["written"] = files;
    if (placement && placement->load) out["placed"] = PlacementJson(*placement, o);
    if (placement && placement->drawn) {
      const loading::RandomLoad& r = *placement->drawn;
      out["random"] = {{"seed", r.seed},
                       {"loadFactorPercent", r.loadFactorPercent},
                       {"baggageKg", r.baggageKg},
                       {"freightKg", r.freightKg}};
    }
    std::cout << fleetcli::JsonText(out) << '\n';
  } else {
    PrintText(*variant, state, w, o.unit);
    if (placement && placement->drawn) {
      const loading::RandomLoad& r = *placement->drawn;
      std::cout << "  random load: seed " << r.seed << ", load factor " << r.loadFactorPercent << " %, baggage "
                << r.baggageKg << " kg, freight " << r.freightKg << " kg\n";
    }
    if (placement && placement->load) std::cout << "  placed: " << loading::Summary(*placement->load, factor) << '\n';
    for (const auto& path : written)
      std::cout << (o.dryRun ? "  dry run, not written: would save into " : "  saved into ") << DisplayPath(path)
                << '\n';
  }
}

void AddCommon(CLI::App* cmd, PayloadOptions& o) {
  fleetcli::AddRootOption(cmd, o.root);
  fleetcli::AddAircraftOption(cmd, o.aircraft, "A318, A319, A320, A321 or ACJ (any case)");
  cmd->add_option("--unit", o.unit, "Weights shown in kg or lb (default kg)")->check(CLI::IsMember({"kg", "lb"}));
  cmd->add_flag("--json", o.json, "Print one JSON object (see below)");
  cmd->footer(std::string(kJsonHelp) + "\n" + kExitCodes);
}

const fleetcli::CommandRegistration kPayload{"payload", 20, [](CLI::App& app) {
  auto opts = std::make_shared<PayloadOptions>();
  auto* payload = app.add_subcommand("payload", "Payload of an aircraft type, as the load manager shows and saves it");
  payload->require_subcommand(1);

  auto* show = payload->add_subcommand(
      "show",
      "Show what the load manager shows when it opens: the four loads read from the type's main\n"
      "aircraft.cfg (else the IAE one), every weight in the chosen unit, the ZFW and CurrentZfwKg, and which files exist.");
  AddCommon(show, *opts);
  show->callback([opts] { Show(*opts); });

  auto* set = payload->add_subcommand(
      "set",
      "Load the payload as the load manager does, change the given loads and save as its OK does:\n"
      "the four station lines go into the main and the IAE aircraft.cfg, each only if it exists.\n"
      "Without any load option the loaded payload is saved back unchanged.");
  AddCommon(set, *opts);
  set->footer(std::string(kLoadingHelp) + "\n" + kJsonHelp + "\n" + fleetcli::kWholeNumberHelp + "\n" + kExitCodes);
  set->add_option("--business", opts->business, "People in the first cabin zone (business; crew on the ACJ)")
      ->type_name("INT");
  set->add_option("--economy", opts->economy, "People in the second cabin zone (economy; guests on the ACJ)")
      ->type_name("INT");
  set->add_option("--forward-pct", opts->forwardPct, "Forward hold load, percent 0..100")->type_name("INT");
  set->add_option("--aft-pct", opts->aftPct, "Aft hold load, percent 0..100")->type_name("INT");
  set->add_option("--pax", opts->pax, "Passengers in all, split between the cabin zones by their seats")
      ->type_name("INT");
  set->add_option("--cargo", opts->cargo, "Cargo weight in --unit, spread over both holds")->type_name("WEIGHT");
  set->add_option("--zfw", opts->zfw, "Target zero fuel weight in --unit: passengers first, then cargo")
      ->type_name("WEIGHT");
  set->add_flag("--over-mzfw", opts->overMzfw, "Load a --zfw target above the maximum zero fuel weight");
  set->add_flag("--random", opts->random, "A realistic random load (see below)");
  set->add_option("--seed", opts->seed, "Seed of --random: the same seed gives the same load")->type_name("N");
  set->add_flag("--dry-run", opts->dryRun, "Print what would be saved, write nothing");
  set->callback([opts] { Set(*opts); });
}};

}  // namespace
