// fleetcli payload: the load manager without its window. "show" prints what
// the load manager shows when it opens; "set" changes the payload and saves it
// as an OK in the load manager does.
#include "cli/command.h"
#include "cli/json_record.h"
#include "cli/json_text.h"
#include "cli/special_file.h"
#include "common/files.h"
#include "fleetpanel/payload/balance.h"
#include "fleetpanel/payload/installed_aircraft.h"
#include "fleetpanel/payload/loading.h"
#include "fleetpanel/payload/payload.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace {

using LoadManagerVariant = aircraft::Aircraft;
using payload::PayloadState;
using payload::PayloadWeights;

// Exit codes besides 0.
using fleetcli::kBadInput;        // refused arguments or input: nothing read or written
constexpr int kNotInstalled = 3;  // no aircraft.cfg of the type below the root
constexpr int kWriteFailed = 4;   // at least one existing aircraft.cfg could not be written

// Shown at the foot of the help of both commands. The numbers are typed out in the text, so it has
// to change together with kBadInput, kNotInstalled and kWriteFailed.
constexpr const char* kExitCodes =
    "Exit codes: 0 done; 2 bad input, nothing written; 3 aircraft not installed;\n"
    "4 an aircraft.cfg could not be written (each file is either fully written or untouched).";

// Help of "set" only. The pairs of options it names as refused are the rules table in
// ConflictOrNone, and the figures come from the loading functions, so a change to either has to be
// repeated here by hand.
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

// One instance serves both subcommands, of which a run takes exactly one. An empty optional means
// the option was not given, which is different from zero: --business 0 empties the first zone,
// while no --business keeps the count read from the file.
struct PayloadOptions {
  std::string root;
  std::string aircraft;
  common::WeightUnit unit = common::WeightUnit::kKilograms;
  bool json = false;
  // Whole numbers in their options' ranges; the seats of the type are checked
  // once the type is known.
  std::optional<int> business, economy, forwardPct, aftPct;
  // pax counts people, but cargo and zfw are weights in the unit of --unit, not kilograms.
  // PlaceAsked therefore sets the weight factor on the payload before these figures are placed.
  std::optional<int> pax, cargo, zfw;
  // Empty with --random makes Set draw a seed; 0 is a seed like the others and counts as given.
  std::optional<std::uint32_t> seed;
  bool random = false;
  bool dryRun = false;
  // Matters only together with --zfw. A load from the other options that ends above the maximum is
  // saved with a warning whether or not this is set.
  bool overMzfw = false;
};

using common::DisplayPath;

// The type of --aircraft, whose validator took only names of the table.
const LoadManagerVariant* VariantOrFail(const std::string& name) {
  // The lookup is still tested, so that a name accepted by the option but not found ends as a
  // refusal. The code does not count on Fail leaving the function: null goes back, and Show and
  // Set stop on it.
  const LoadManagerVariant* variant = aircraft::FindAircraft(name);
  if (variant == nullptr) fleetcli::Fail("no aircraft type \"" + name + "\"", kBadInput);
  return variant;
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
  // Both paths are looked at before the first read, and one refused file stops the command even
  // when the other is an ordinary one. An empty path, as for a type without an IAE folder, has
  // nothing to look at.
  for (const std::string* path : {&files.mainCfgPath, &files.iaeCfgPath}) {
    if (!path->empty() && fleetcli::RefuseSpecialFile(*path)) return false;
  }
  // An aircraft that is not installed takes the else branch even with READ, so that the two paths
  // are in the state for the message below.
  if (read && files.IsInstalled()) {
    payload::InstalledAircraft installed = payload::ReadInstalledAircraft(variant, std::move(files));
    // Replaces the whole state, paths and isInstalled included, so whatever the caller had put
    // into it is gone. That is why Show sets the weight factor after this call and not before.
    // FACTS is filled from the same read and stays as it was when the aircraft is not installed.
    state = std::move(installed.saved);
    if (facts != nullptr) *facts = std::move(installed.balance);
  } else {
    // Only the paths and the flag are filled here. The four loads keep their initial values and
    // must not be used until Set has filled the state from the dry run's copy or through
    // ChangeAircraftPayload.
    state.mainCfgPath = files.mainCfgPath;
    state.iaeCfgPath = files.iaeCfgPath;
    state.isInstalled = files.IsInstalled();
  }
  if (state.isInstalled) return true;
  fleetcli::Fail(fleetcli::NotInstalledLine(state.mainCfgPath, state.iaeCfgPath), kNotInstalled);
  return false;
}

// Beside the zero fuel CG: why it has no % MAC, else its verdict, else that
// the type has no published limits.
std::string ZeroFuelCgNote(const balance::ZeroFuelBalance& b) {
  // The order matters: the limits are looked at only once there is a percentage to hold against
  // them, and the verdict is worded only when both exist.
  if (!b.zeroFuel.percentMac) return "no % MAC: " + b.mac.reason;
  if (b.limits == nullptr) return std::string(balance::kNoPublishedLimits);
  return std::string(balance::VerdictText(b.zeroFuel.verdict));
}

// What the JSON of both commands begins with.
struct PayloadView {
  // Holds references and owns nothing but the unit. A view is built as a temporary in the call
  // that writes the JSON, so the variant, state and weights have to outlive that call, as the
  // locals of Show and Set do.
  const LoadManagerVariant& variant;
  const PayloadState& state;
  const PayloadWeights& weights;
  common::WeightUnit unit;
};

using Json = nlohmann::ordered_json;
using PayloadRecord = fleetcli::JsonRecord<PayloadView>;

using SpecJson = fleetcli::JsonRecord<aircraft::PayloadSpec>;
// The records are built in the order they stand in this source. One that names another, as
// kPayloadJson names this one, has to stay below it, or it would be given a record that is not
// constructed yet.
const SpecJson kSpecJson({
    SpecJson::Value("maxBusinessPax", &aircraft::PayloadSpec::maxBusinessPax),
    SpecJson::Value("maxEconomyPax", &aircraft::PayloadSpec::maxEconomyPax),
    SpecJson::Value("defaultEmptyWeightLb", &aircraft::PayloadSpec::defaultEmptyWeightLb),
    SpecJson::Value("forwardHoldKg", &aircraft::PayloadSpec::forwardHoldKg),
    SpecJson::Value("aftHoldKg", &aircraft::PayloadSpec::aftHoldKg),
});

using StateJson = fleetcli::JsonRecord<PayloadState>;
// forwardCargoWeight and aftCargoWeight appear twice in the output: here as the state's own
// fields, and under "weights" as RecomputePayload returned them. weightFactor is the factor of
// --unit, since both commands set it after reading the file.
const StateJson kStateJson({
    StateJson::Value("weightFactor", [](const PayloadState& s) { return static_cast<double>(s.weightFactor); }),
    StateJson::Value("emptyWeightKg", &PayloadState::emptyWeightKg),
    StateJson::Value("businessPax", &PayloadState::businessPax),
    StateJson::Value("economyPax", &PayloadState::economyPax),
    StateJson::Value("forwardCargoPct", &PayloadState::forwardCargoPct),
    StateJson::Value("forwardCargoWeight", &PayloadState::forwardCargoWeight),
    StateJson::Value("aftCargoPct", &PayloadState::aftCargoPct),
    StateJson::Value("aftCargoWeight", &PayloadState::aftCargoWeight),
    StateJson::Value("mainCfgPath", &PayloadState::mainCfgPath),
    StateJson::Value("iaeCfgPath", &PayloadState::iaeCfgPath),
    StateJson::Value("isInstalled", &PayloadState::isInstalled),
});

// Existence is tested when the JSON is written, so for "set" it tells what is there after the save
// and not before it.
const PayloadRecord kFilesJson({
    PayloadRecord::Value("mainCfgExists", [](const PayloadView& v) { return common::FileExists(v.state.mainCfgPath); }),
    PayloadRecord::Value("mainCfgFile", [](const PayloadView& v) { return DisplayPath(v.state.mainCfgPath); }),
    PayloadRecord::Value("iaeCfgExists",
                         [](const PayloadView& v) {
                           // The folder is asked for first, so a type without one gives false and
                           // its empty path is not looked up.
                           return payload::HasIaeFolder(v.variant) && common::FileExists(v.state.iaeCfgPath);
                         }),
    PayloadRecord::Value("iaeCfgFile",
                         [](const PayloadView& v) {
                           // Both arms are made Json because a conditional expression needs one
                           // common type, and a string and a null have none. A type without the
                           // folder gives null, where a folder without the file still gives the
                           // name.
                           return payload::HasIaeFolder(v.variant) ? Json(DisplayPath(v.state.iaeCfgPath))
                                                                   : Json(nullptr);
                         }),
});

using WeightsJson = fleetcli::JsonRecord<PayloadWeights>;
// These are in the chosen unit. zfwKg is left out because it stays in kilograms whatever the unit;
// kPayloadJson prints it on its own as CurrentZfwKg.
const WeightsJson kWeightsJson({
    WeightsJson::Value("businessWeight", &PayloadWeights::businessWeight),
    WeightsJson::Value("economyWeight", &PayloadWeights::economyWeight),
    WeightsJson::Value("paxWeight", &PayloadWeights::paxWeight),
    WeightsJson::Value("forwardCargoWeight", &PayloadWeights::forwardCargoWeight),
    WeightsJson::Value("aftCargoWeight", &PayloadWeights::aftCargoWeight),
    WeightsJson::Value("cargoWeight", &PayloadWeights::cargoWeight),
    WeightsJson::Value("aircraftWeight", &PayloadWeights::aircraftWeight),
    WeightsJson::Value("zfw", &PayloadWeights::zfw),
});

// The fields both commands print first.
const PayloadRecord kPayloadJson({
    PayloadRecord::Value("aircraft", [](const PayloadView& v) { return std::string(v.variant.name); }),
    PayloadRecord::Value("aircraftType", [](const PayloadView& v) { return v.variant.aircraftType; }),
    PayloadRecord::Value("caption", [](const PayloadView& v) { return std::string(v.variant.caption); }),
    PayloadRecord::Value("firstZoneLabel",
                         [](const PayloadView& v) { return std::string(v.variant.payload.firstZoneLabel); }),
    PayloadRecord::Value("secondZoneLabel",
                         [](const PayloadView& v) { return std::string(v.variant.payload.secondZoneLabel); }),
    PayloadRecord::Object("spec", kSpecJson, [](const PayloadView& v) { return &v.variant.payload; }),
    PayloadRecord::Value(
        "unit", [](const PayloadView& v) { return std::string(v.unit.suffix); }, "\"kg\" or \"lb\""),
    PayloadRecord::Object("state", kStateJson, [](const PayloadView& v) { return &v.state; }),
    PayloadRecord::Object(
        "files", kFilesJson, [](const PayloadView& v) { return &v; },
        "iaeCfgPath \"\" and iaeCfgFile null for types without an IAE folder; *File is the local "
        "file name"),
    PayloadRecord::Object(
        "weights", kWeightsJson, [](const PayloadView& v) { return &v.weights; }, "in the unit"),
    PayloadRecord::Value(
        "CurrentZfwKg", [](const PayloadView& v) { return v.weights.zfwKg; },
        "zero-fuel weight in kg as the load manager forms it in that unit"),
});

// What "show" adds.
struct ShowView {
  // References again: Show keeps the balance and the list of paths alive while the record is
  // written.
  const balance::ZeroFuelBalance& zeroFuel;
  const std::vector<std::string>& files;
};

using ShowRecord = fleetcli::JsonRecord<ShowView>;
// WriteInto adds these keys to the object that kPayloadJson began, so they come after the common
// ones, which is the order JsonHelp tells.
const ShowRecord kShowJson({
    ShowRecord::Value(
        "zeroFuelCgPercentMac",
        [](const ShowView& v) {
          const std::optional<double>& percent = v.zeroFuel.zeroFuel.percentMac;
          // Multiplying by ten, rounding and dividing gives one decimal: 27.46 becomes 274.6, then
          // 275, then 27.5. Adding 0.0 turns a negative zero into a plain one: -0.04 rounds to
          // -0.0, which would otherwise print with its minus sign.
          return percent ? Json(std::round(*percent * 10.0) / 10.0 + 0.0) : Json(nullptr);
        },
        "the payload's zero fuel centre of gravity in % of the mean aerodynamic chord, to a tenth; "
        "null without the wing's geometry"),
    ShowRecord::Value(
        "zeroFuelCgNote", [](const ShowView& v) { return ZeroFuelCgNote(v.zeroFuel); },
        "why there is no % MAC, the verdict, or \"no published limits\""),
    {"virtualStoreCopies", " [{file, copy}]",
     "the per-user copies that Windows keeps of the files; left out when "
     "there is none",
     [](const ShowView& v) { return fleetcli::VirtualStoreJson(v.files); }},
});

// Prints the part of the text that both commands share. The weights in W have to be computed
// already in UNIT, since nothing is converted here and the suffix is only put behind them.
void PrintText(const LoadManagerVariant& variant, const PayloadState& state, const PayloadWeights& w,
               std::string_view unit) {
  auto fileLine = [](const std::string& path) {
    return DisplayPath(path) + (common::FileExists(path) ? "" : " (missing)");
  };
  // Everything is collected in a local stream first. std::left and std::right stay in force once
  // set, so this also keeps them from changing how std::cout prints the lines that Show and Set
  // add afterwards.
  std::ostringstream s;
  s << variant.caption << " (AircraftType " << variant.aircraftType << ")\n";
  s << "  main file: " << fileLine(state.mainCfgPath) << '\n';
  s << "  IAE file:  " << (payload::HasIaeFolder(variant) ? fileLine(state.iaeCfgPath) : "none for this type") << '\n';
  // A width holds for the next item only, so each column sets its own. The widths are minimums: a
  // label of more than 16 characters is not cut but pushes the rest of its row to the right.
  auto row = [&](std::string_view label, int value, const std::string& of, int weight) {
    s << "  " << std::left << std::setw(16) << label << std::right << std::setw(4) << value << ' ' << std::left
      << std::setw(8) << of << std::right << std::setw(8) << weight << ' ' << unit << '\n';
  };
  // businessPax is the count of the first zone and economyPax that of the second, whatever the
  // labels of the type say; the ACJ carries crew and guests there.
  row(variant.payload.firstZoneLabel, state.businessPax, "of " + std::to_string(variant.payload.maxBusinessPax),
      w.businessWeight);
  row(variant.payload.secondZoneLabel, state.economyPax, "of " + std::to_string(variant.payload.maxEconomyPax),
      w.economyWeight);
  row("Forward Cargo", state.forwardCargoPct, "%", w.forwardCargoWeight);
  row("Aft Cargo", state.aftCargoPct, "%", w.aftCargoWeight);
  // The width of 29 is the columns of a station row before its weight, 16 + 4 + 1 + 8, so that the
  // totals stand under the station weights. A change to the widths in one lambda needs the same
  // change in the other.
  auto total = [&](std::string_view label, int weight) {
    s << "  " << std::left << std::setw(29) << label << std::right << std::setw(8) << weight << ' ' << unit << '\n';
  };
  total("Pax Weight", w.paxWeight);
  total("Cargo Weight", w.cargoWeight);
  total("Aircraft Weight", w.aircraftWeight);
  total("ZFW", w.zfw);
  // Always kilograms and so without the suffix; with --unit lb this figure differs from the ZFW on
  // the line above.
  s << "  CurrentZfwKg " << w.zfwKg << '\n';
  std::cout << s.str();
}

// Reads, computes and prints without writing to an aircraft.cfg. Each step that can fail comes
// before the first output, so a failed run leaves no half-printed report.
void Show(const PayloadOptions& o) {
  const LoadManagerVariant* variant = VariantOrFail(o.aircraft);
  if (variant == nullptr) return;
  const float factor = o.unit.factor;
  PayloadState state;
  balance::BalanceFacts facts;
  if (!SetUpOrFail(state, *variant, o.root, /*read=*/true, &facts)) return;
  // Has to stand between the read, which replaces the state, and RecomputePayload, which turns the
  // loads into weights of this unit.
  state.weightFactor = factor;
  // Needed only for the call; the kilograms that are printed come from the zfwKg of the weights
  // returned.
  int currentZfwKg = 0;
  const PayloadWeights w = payload::RecomputePayload(state, variant->payload, currentZfwKg);
  const balance::ZeroFuelBalance zeroFuel = balance::ZeroFuelBalanceOf(facts, state, *variant);
  // The paths go in whether or not the files exist, the IAE one only for a type that has such a
  // path. Text and JSON both look for per-user copies from this list.
  std::vector<std::string> files{state.mainCfgPath};
  if (!state.iaeCfgPath.empty()) files.push_back(state.iaeCfgPath);
  const std::optional<double>& percent = zeroFuel.zeroFuel.percentMac;
  if (o.json) {
    // Starts the object with the fields common to both commands; the next line adds those of
    // "show" behind them.
    Json out = kPayloadJson.Json({*variant, state, w, o.unit});
    kShowJson.WriteInto(out, {zeroFuel, files});
    std::cout << fleetcli::JsonText(out) << '\n';
  } else {
    PrintText(*variant, state, w, o.unit.suffix);
    // "unknown" stands in for the figure when there is no % MAC, and the note in brackets then
    // gives the reason; otherwise the brackets hold the verdict or the lack of limits.
    std::cout << "  ZFW CG " << (percent ? balance::FormatPercent(*percent) + " % MAC" : std::string("unknown")) << " ("
              << ZeroFuelCgNote(zeroFuel) << ")\n";
    fleetcli::PrintVirtualStoreNotes(files);
  }
}

// Options that can not be given together: the first places what the
// others set.
bool ConflictOrNone(const PayloadOptions& o) {
  // The function returns true when it has refused something, so the caller stops on true. Only the
  // first conflict found is reported: --random with --pax and --business names --random and --pax,
  // because that rule and that option come first.
  struct Given {
    const char* name;
    bool given;
  };
  // An option counts as given by being there, not by its value, so --pax 0 conflicts with
  // --business just as --pax 100 does.
  const Given business{"--business", o.business.has_value()}, economy{"--economy", o.economy.has_value()},
      forward{"--forward-pct", o.forwardPct.has_value()}, aft{"--aft-pct", o.aftPct.has_value()},
      pax{"--pax", o.pax.has_value()}, cargo{"--cargo", o.cargo.has_value()}, zfw{"--zfw", o.zfw.has_value()};
  struct Rule {
    Given option;
    std::vector<Given> others;
    const char* why;
  };
  // What is not listed may be combined: --pax with --forward-pct, --cargo with --business, or
  // --zfw with either --pax or --cargo. All three of --pax, --cargo and --zfw also pass this table
  // and go on to loading::PlaceLoad as asked.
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
  // Tested by presence, so --seed 0 without --random is refused too.
  if (o.seed && !o.random) {
    fleetcli::Fail("--seed needs --random", kBadInput);
    return true;
  }
  return false;
}

// What a loading option placed, for the output.
struct Placement {
  // For --random these are the drawn figures and not the options, which were empty. PlaceAsked
  // returns a Placement only with the load filled; drawn is filled for --random alone.
  loading::LoadRequest asked;
  std::optional<loading::PlacedLoad> load;
  std::optional<loading::RandomLoad> drawn;
};

// The load asked by the options, placed on LOADED (the payload as read, the
// per-zone changes made) in the unit of FACTOR; the refusal otherwise.
std::variant<Placement, std::string> PlaceAsked(const PayloadOptions& o, const loading::LoadRequest& asked,
                                                std::optional<std::uint32_t> seed,
                                                const payload::InstalledAircraft& installed, const PayloadState& loaded,
                                                float factor) {
  // Works on a copy, so the caller's payload keeps its own factor. The factor has to be in place
  // before the context is made, because the cargo and the target in ASKED are figures of this
  // unit.
  PayloadState current = loaded;
  current.weightFactor = factor;
  const loading::LoadingContext context = loading::ContextOf(installed, current);
  Placement p;
  p.asked = asked;
  if (o.random) {
    // Set passes a seed whenever --random is given, so the 0 is only what an empty optional falls
    // back to. From here on the drawn load takes the same way through PlaceLoad as one given by
    // options.
    p.drawn = loading::DrawRandomLoad(context, seed.value_or(0));
    p.asked = p.drawn->Request();
  }
  loading::LoadOutcome outcome = loading::PlaceLoad(context, p.asked);
  // An outcome without a load carries the text to show. It is returned and not reported here,
  // because the caller that holds the locks first has to get out of the save.
  if (!outcome.load) return outcome.refusal;
  // Looks at the figures given on the command line and not at p.asked, so a random load is not
  // refused here. A load from --pax or --cargo alone goes through as well, and Set only warns
  // about it.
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

// Writes the four station figures and no weights; those follow from RecomputePayload. It
// overwrites what the per-station options put there, which loses nothing because the load was
// placed on a payload that already had those changes.
void ApplyPlacement(const Placement& p, PayloadState& state) {
  if (!p.load) return;
  state.businessPax = p.load->businessPax;
  state.economyPax = p.load->economyPax;
  state.forwardCargoPct = p.load->forwardCargoPct;
  state.aftCargoPct = p.load->aftCargoPct;
}

// What "set" adds.
struct SetView {
  // Except for the room, the view refers to locals of Set, so it must not outlive the statement
  // that writes the JSON. PLACEMENT may be empty; the two functions below turn that into a null
  // pointer.
  const PayloadOptions& options;
  payload::ZeroFuelRoom room;
  const std::vector<std::string>& written;
  const std::optional<Placement>& placement;

  // This view when a load was placed (its fields read the placement), else null.
  const SetView* Placed() const { return placement && placement->load ? this : nullptr; }
  // Points into the placement and copies nothing, so the pointer is good only as long as the
  // placement is.
  const loading::RandomLoad* Drawn() const { return placement && placement->drawn ? &*placement->drawn : nullptr; }
};

// A figure of the load asked, null where it was not.
Json Figure(const std::optional<int>& figure) { return figure ? Json(*figure) : Json(nullptr); }

using AskedJson = fleetcli::JsonRecord<loading::LoadRequest>;
// Null and 0 say different things: --cargo 0 asks for empty holds, while null means that no cargo
// figure was asked.
const AskedJson kAskedJson({
    AskedJson::Value("passengers", [](const loading::LoadRequest& r) { return Figure(r.passengers); }),
    AskedJson::Value("cargo", [](const loading::LoadRequest& r) { return Figure(r.cargo); }),
    AskedJson::Value("targetZfw", [](const loading::LoadRequest& r) { return Figure(r.targetZfw); }),
});

using ReachedJson = fleetcli::JsonRecord<loading::PlacedLoad>;
// What the placed load really comes to. The holds are filled in whole percents, so the cargo and
// the zero fuel weight can differ from the figures under "asked".
const ReachedJson kReachedJson({
    ReachedJson::Value("passengers", &loading::PlacedLoad::passengers),
    ReachedJson::Value("cargo", &loading::PlacedLoad::cargo),
    ReachedJson::Value("zfw", &loading::PlacedLoad::zfw),
});

// How a station's figure was placed: by the rule that placed its part of the
// load, else "asked" when its own option gave it, else "kept".
std::string RuleOf(std::string_view placedBy, bool asked) {
  // "kept" from the loading rule means that it left this part alone, and only then does the
  // station's own option count. With --pax 100 --forward-pct 50 the cabins show the passenger
  // rule, the forward hold "asked" and the aft hold "kept". The comparison is by text, so a new
  // wording of "kept" in the loading functions has to be followed here.
  return std::string(placedBy != "kept" ? placedBy : asked ? "asked" : "kept");
}

using SetRecord = fleetcli::JsonRecord<SetView>;
constexpr const char* kRuleNote = "\"kept\", \"asked\", \"seats in proportion\", \"even fill\" or \"balance\"";
// The two cabins share one rule and the two holds another, so two stations of a pair differ only
// by whether their own option was given. The functions read the load without testing for it, which
// holds because this record is written only from within kPlacedJson.
const SetRecord kRulesJson({
    SetRecord::Value("businessPax",
                     [](const SetView& v) {
                       return RuleOf(loading::PassengerRuleText(v.placement->load->passengersFrom),
                                     v.options.business.has_value());
                     }),
    SetRecord::Value("economyPax",
                     [](const SetView& v) {
                       return RuleOf(loading::PassengerRuleText(v.placement->load->passengersFrom),
                                     v.options.economy.has_value());
                     }),
    SetRecord::Value("forwardCargoPct",
                     [](const SetView& v) {
                       return RuleOf(loading::SplitText(v.placement->load->split), v.options.forwardPct.has_value());
                     }),
    SetRecord::Value("aftCargoPct",
                     [](const SetView& v) {
                       return RuleOf(loading::SplitText(v.placement->load->split), v.options.aftPct.has_value());
                     }),
});

// Tells where the total of the passengers or of the cargo came from; the notes of kRuleNote tell
// how that total was shared between the stations.
constexpr const char* kSourceNote = "\"kept\", \"asked\", \"target ZFW\"";
// Reached only through SetView::Placed, which gives null when there is no load. The functions here
// and in kRulesJson therefore use placement and load without a test; using this record elsewhere
// would need one.
const SetRecord kPlacedJson({
    SetRecord::Object(
        "asked", kAskedJson, [](const SetView& v) { return &v.placement->asked; },
        "null where not given; for --random the drawn figures"),
    SetRecord::Object(
        "reached", kReachedJson, [](const SetView& v) { return &*v.placement->load; }, "in the unit"),
    SetRecord::Value(
        "passengersFrom",
        [](const SetView& v) { return std::string(loading::SourceText(v.placement->load->passengersFrom)); },
        kSourceNote),
    SetRecord::Value(
        "cargoFrom", [](const SetView& v) { return std::string(loading::SourceText(v.placement->load->cargoFrom)); },
        kSourceNote),
    SetRecord::Object(
        "rules", kRulesJson, [](const SetView& v) { return &v; }, kRuleNote),
    SetRecord::Value("summary",
                     [](const SetView& v) { return loading::Summary(*v.placement->load, v.options.unit.factor); }),
});

using RandomJson = fleetcli::JsonRecord<loading::RandomLoad>;
// The seed is printed also when it was drawn, so that the run can be repeated with --seed. Baggage
// and freight are kilograms whatever --unit says, unlike the figures under "reached".
const RandomJson kRandomJson({
    RandomJson::Value("seed", &loading::RandomLoad::seed),
    RandomJson::Value("loadFactorPercent", &loading::RandomLoad::loadFactorPercent),
    RandomJson::Value("baggageKg", &loading::RandomLoad::baggageKg),
    RandomJson::Value("freightKg", &loading::RandomLoad::freightKg),
});

// Written only at the end of Set, after each refusal and failed save has returned. That is why
// "saved" can be read from --dry-run alone.
const SetRecord kSetJson({
    SetRecord::Value("maxZeroFuelWeightKg", [](const SetView& v) { return v.room.maxZeroFuelWeightKg; }),
    SetRecord::Value(
        "aboveMaxZeroFuelWeight", [](const SetView& v) { return v.room.exceeded; }, "true: a warning was printed"),
    SetRecord::Value(
        "saved", [](const SetView& v) { return !v.options.dryRun; }, "false for --dry-run"),
    SetRecord::Value("dryRun", [](const SetView& v) { return v.options.dryRun; }),
    SetRecord::Shaped("written", " [files in write order; for --dry-run the files that would be written]",
                      [](const SetView& v) {
                        // An empty list is printed as [] and not as null, because the value starts
                        // as an array.
                        Json files = Json::array();
                        for (const std::string& path : v.written) files.push_back(DisplayPath(path));
                        return files;
                      }),
    SetRecord::Object("placed", kPlacedJson, &SetView::Placed, "with --pax, --cargo, --zfw or --random"),
    SetRecord::Object("random", kRandomJson, &SetView::Drawn, "--random only"),
});

// What --json prints, as the help of both commands tells it.
std::string JsonHelp() {
  // The keys are taken from the records themselves, so a field added to a record shows up in the
  // help without an edit here.
  const std::string text = "--json prints one object, its keys in this order: " + kPayloadJson.Keys() +
                           "; \"show\" adds " + kShowJson.Keys() + "; \"set\" adds " + kSetJson.Keys() + ".";
  return fleetcli::WrapHelp(text, fleetcli::kHelpWidth, "  ");
}

// Refusals come in a fixed order: the type, options that exclude each other, the seats, the
// installation, then the load itself. After that either the dry run fills the state or the save
// does, and both meet again below, where weights, warning and output are formed from that state in
// the same way.
void Set(const PayloadOptions& o) {
  // Everything is checked before any file is touched.
  const LoadManagerVariant* variant = VariantOrFail(o.aircraft);
  if (variant == nullptr) return;
  if (ConflictOrNone(o)) return;
  const float factor = o.unit.factor;
  const auto& spec = variant->payload;
  const std::string type(variant->name);
  // The options took whole numbers in their ranges; the seats are the type's.
  struct Given {
    // Refers to the optionals in the options and copies nothing; the table is used up within this
    // call.
    const std::optional<int>& value;
    const char* option;
    int seats;
    std::string_view zone;
  };
  // Only the cabins are checked here, since their limits depend on the type. The percentages were
  // already held to 0 to 100 when the options were read.
  const Given cabins[] = {{o.business, "--business", spec.maxBusinessPax, spec.firstZoneLabel},
                          {o.economy, "--economy", spec.maxEconomyPax, spec.secondZoneLabel}};
  for (const Given& g : cabins) {
    // The number of seats itself is allowed: with 12 seats, 12 passes and 13 is refused. The
    // message is worded as AddNumberOption words its own, so the user sees one style for both.
    if (!g.value || *g.value <= g.seats) continue;
    fleetcli::Fail(std::string(g.option) + ": \"" + std::to_string(*g.value) + "\" is not a whole number from 0 to " +
                       std::to_string(g.seats) + " (" + type + " " + std::string(g.zone) + ")",
                   kBadInput);
    return;
  }
  // Pairs each option with the field it sets, so that withChanges can treat the four alike. A new
  // per-station option needs a row here and, if a placing option excludes it, an entry in
  // ConflictOrNone.
  const std::pair<const std::optional<int>&, int PayloadState::*> stations[] = {
      {o.business, &PayloadState::businessPax},
      {o.economy, &PayloadState::economyPax},
      {o.forwardPct, &PayloadState::forwardCargoPct},
      {o.aftPct, &PayloadState::aftCargoPct}};
  const loading::LoadRequest asked{o.pax, o.cargo, o.zfw};
  std::optional<std::uint32_t> seed = o.seed;
  // Drawn once, before the first placing, so that the check without locks and the placing under
  // them use the same seed, and the one printed is the one used.
  if (o.random && !seed) seed = std::random_device{}();
  // Asks whether a figure was given, not whether it is above zero: --cargo 0 has to place empty
  // holds and not keep the loaded ones.
  const bool placing = o.random || asked.passengers || asked.cargo || asked.targetZfw;
  // Takes the payload by value and returns the changed copy, so the original is still there if the
  // placing is refused afterwards. Stations without an option keep the figure that was read.
  auto withChanges = [&stations](PayloadState loaded) {
    for (const auto& [value, field] : stations) {
      if (value) loaded.*field = *value;
    }
    return loaded;
  };

  // Until one of the two branches below fills it, the state holds paths only and no payload.
  PayloadState state;
  if (!SetUpOrFail(state, *variant, o.root, /*read=*/false)) return;
  // The load is placed on the payload as read before any lock is taken, so
  // that a refused load touches nothing; under the lock it is placed again
  // on the payload the save loads.
  payload::InstalledAircraft installed = payload::ReadInstalledAircraft(*variant, o.root);
  std::optional<Placement> placement;
  if (placing) {
    // For a real save this result is only a trial and is replaced under the lock; for a dry run it
    // is the one that is printed.
    auto placed = PlaceAsked(o, asked, seed, installed, withChanges(installed.saved), factor);
    if (auto* refusal = std::get_if<std::string>(&placed)) {
      fleetcli::Fail(*refusal, kBadInput);
      return;
    }
    placement = std::get<Placement>(std::move(placed));
  }

  std::vector<std::string> written;
  if (o.dryRun) {
    // Brings the paths along with the payload, and the loop below needs them. The per-station
    // changes go in first and the placed load over them, in the same order as in the real save.
    state = withChanges(installed.saved);
    if (placement) ApplyPlacement(*placement, state);
    // Main file first, and only files that exist, so the list names the files in the order the
    // save takes them.
    for (const std::string* path : {&state.mainCfgPath, &state.iaeCfgPath}) {
      if (!path->empty() && common::FileExists(*path)) written.push_back(*path);
    }
  } else {
    // None of our writers between this load and the save (always main file first).
    const common::FileWriteLock mainLock(state.mainCfgPath);
    // Optional because a type may have no IAE file to lock. It is declared outside the if so that
    // it is held until the end of this branch, over the read and the save. Were two writers to
    // take the two locks in opposite orders, each could wait for the other without end.
    std::optional<common::FileWriteLock> iaeLock;
    if (!state.iaeCfgPath.empty()) iaeLock.emplace(state.iaeCfgPath);
    // Read again because the files may have changed while no lock was held. The limits used for
    // the warning further down come from this read as well.
    installed = payload::ReadInstalledAircraft(*variant, o.root);
    // Carries a refusal out of the callback, which has no return value to do it with.
    std::optional<std::string> refusedNow;
    // The file the payload comes from (the main file, else the IAE file) is
    // read once, for the load and the save together.
    const payload::PayloadSaveResult saved = payload::ChangeAircraftPayload(state, *variant, [&](PayloadState& loaded) {
      // LOADED is left alone until the placing has succeeded. A return on a refusal thus leaves
      // the payload exactly as it came from the file, without even the per-station changes.
      const PayloadState changed = withChanges(loaded);
      if (placing) {
        auto placed = PlaceAsked(o, asked, seed, installed, changed, factor);
        if (auto* refusal = std::get_if<std::string>(&placed)) {
          refusedNow = *refusal;  // the file changed since: keep its payload
          return;
        }
        // Replaces the trial placement, so that the output describes the load that was placed on
        // the payload being saved.
        placement = std::get<Placement>(std::move(placed));
      }
      loaded = changed;
      // Has to follow the assignment above, which would otherwise put back the stations as they
      // were before the placing.
      if (placement) ApplyPlacement(*placement, loaded);
    });
    // Asked before the result of the save: the user's load was not applied, so this is a refusal
    // with kBadInput even if the save itself went well.
    if (refusedNow) {
      fleetcli::Fail(*refusedNow, kBadInput);
      return;
    }
    if (!saved.Ok()) {
      std::string message;
      for (const auto& path : saved.failed)
        message += (message.empty() ? "" : "; ") + ("could not write " + DisplayPath(path));
      // Neither a failure nor a success is listed when no file was there to write, for example
      // when it was removed after the check at the start.
      if (saved.failed.empty()) message = "no aircraft.cfg of the " + type + " is left to write";
      // With two files, one can be written while the other fails. The message then names both, as
      // in "could not write B (written: A)", because the two no longer hold the same payload.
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

  // Set only now because both branches may have replaced the state. RecomputePayload then works
  // from the payload that was saved, or would be.
  state.weightFactor = factor;
  int currentZfwKg = 0;
  const PayloadWeights w = payload::RecomputePayload(state, spec, currentZfwKg);
  // Compared in kilograms, so the outcome does not depend on --unit or on the rounding of the
  // weights shown.
  const payload::ZeroFuelRoom room = payload::RoomBelowMaxZeroFuelWeight(installed.limits.maxZeroFuelWeightKg, w.zfwKg);
  // Only a warning: it does not end the run or go through Fail. It goes to stderr, so the JSON on
  // stdout can still be parsed.
  if (room.exceeded) {
    // Turns kilograms into the unit of the output. The room is negative when the limit is
    // exceeded, so the sign is turned below: a room of -500 is shown as 500 too much.
    auto shown = [&](int kg) {
      return std::to_string(payload::ShownWeight(kg, factor)) + " " + std::string(o.unit.suffix);
    };
    std::cerr << "fleetcli: warning: the zero fuel weight, " << shown(w.zfwKg)
              << ", is above the maximum zero fuel weight of the " << type << " (" << shown(room.maxZeroFuelWeightKg)
              << ", " << aircraft::VariantInForce(*variant, installed.limits).name << ") by " << shown(-room.roomKg)
              << (o.dryRun ? "\n" : "; saved all the same\n");
  }
  if (o.json) {
    Json out = kPayloadJson.Json({*variant, state, w, o.unit});
    kSetJson.WriteInto(out, {o, room, written, placement});
    std::cout << fleetcli::JsonText(out) << '\n';
  } else {
    PrintText(*variant, state, w, o.unit.suffix);
    // Prints the seed so that a load drawn without --seed can be had again. These weights are
    // kilograms even with --unit lb.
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

// Binds the options that both commands take to the same fields. It also sets the footer, which
// "set" replaces with a longer one of its own.
void AddCommon(CLI::App* cmd, PayloadOptions& o) {
  fleetcli::AddRootOption(cmd, o.root);
  fleetcli::AddAircraftOption(cmd, o.aircraft, "A318, A319, A320, A321 or ACJ (any case)");
  fleetcli::AddUnitOption(cmd, o.unit, "Weights shown in kg or lb (default kg)");
  cmd->add_flag("--json", o.json, "Print one JSON object (see below)");
  cmd->footer(JsonHelp() + "\n" + kExitCodes);
}

// Adds an option that takes a whole number (read as every option reads one)
// from LOW to HIGH, tested by CLI::Range. A value outside is refused as the
// other refusals of a value are worded, naming the range and WHAT the number
// is (when given); the help says the range in words, so the type is shown alone.
template <class Number>
CLI::Option* AddNumberOption(CLI::App* cmd, const std::string& name, std::optional<Number>& value,
                             const std::string& help, Number low, Number high, const std::string& what,
                             bool withSign = true) {
  const CLI::Range range(low, high);
  // The largest signed value stands for no upper limit and is worded so: "of 0 or more" instead of
  // a range ending in 2147483647. The seed is unsigned, so its full range is printed, from 0 to
  // 4294967295.
  const std::string bounds = std::is_signed_v<Number> && high == std::numeric_limits<Number>::max()
                                 ? "of " + std::to_string(low) + " or more"
                                 : "from " + std::to_string(low) + " to " + std::to_string(high);
  const std::string why = what.empty() ? "" : " (" + what + ")";
  // Captures copies, since the validator runs when the command line is parsed, long after this
  // function has returned.
  CLI::Validator check(
      [range, bounds, why](std::string& text) {
        // An empty text means accepted, as CLI11 expects of a validator. Text that is no number
        // fails the range too, so it gets the same message; 101 for --forward-pct reads: "101" is
        // not a whole number from 0 to 100 (percent of the forward hold).
        if (range(text).empty()) return std::string();
        return "\"" + text + "\" is not a whole number " + bounds + why;
      },
      "");
  // The transform runs before the check, so the range is tested on the text that WholeNumberText
  // leaves. The option is returned so that the caller can set its type name.
  return cmd->add_option(name, value, help)->transform(fleetcli::WholeNumberText(withSign))->check(check);
}

// Stands last because its function builds the help from the records above, which have to be
// constructed by then.
const fleetcli::CommandRegistration kPayload{
    "payload", 20, [](CLI::App& app) {
      // Parsing happens after this function has returned, and the options are bound to fields of
      // this object. The callbacks hold copies of the pointer and so keep it alive until they have
      // run.
      auto opts = std::make_shared<PayloadOptions>();
      auto* payload =
          app.add_subcommand("payload", "Payload of an aircraft type, as the load manager shows and saves it");
      // Exactly one of the two has to be given. This is also what lets them share one set of
      // options.
      payload->require_subcommand(1);

      auto* show = payload->add_subcommand(
          "show",
          "Show what the load manager shows when it opens: the four loads read from the type's main\n"
          "aircraft.cfg (else the IAE one), every weight in the chosen unit, the ZFW and CurrentZfwKg, and which files "
          "exist.");
      AddCommon(show, *opts);
      show->callback([opts] { Show(*opts); });

      auto* set = payload->add_subcommand(
          "set",
          "Load the payload as the load manager does, change the given loads and save as its OK does:\n"
          "the four station lines go into the main and the IAE aircraft.cfg, each only if it exists.\n"
          "Without any load option the loaded payload is saved back unchanged.");
      AddCommon(set, *opts);
      // Has to come after AddCommon, whose footer it replaces; that is why the JSON help and the
      // exit codes are named again here.
      set->footer(std::string(kLoadingHelp) + "\n" + JsonHelp() + "\n" + fleetcli::kWholeNumberHelp + "\n" +
                  kExitCodes);
      // The seats of a cabin zone are the type's, checked once it is known.
      const int most = std::numeric_limits<int>::max();
      AddNumberOption(set, "--business", opts->business, "People in the first cabin zone (business; crew on the ACJ)",
                      0, most, "people in the first cabin zone")
          ->type_name("INT");
      AddNumberOption(set, "--economy", opts->economy, "People in the second cabin zone (economy; guests on the ACJ)",
                      0, most, "people in the second cabin zone")
          ->type_name("INT");
      AddNumberOption(set, "--forward-pct", opts->forwardPct, "Forward hold load, percent 0..100", 0, 100,
                      "percent of the forward hold")
          ->type_name("INT");
      AddNumberOption(set, "--aft-pct", opts->aftPct, "Aft hold load, percent 0..100", 0, 100,
                      "percent of the aft hold")
          ->type_name("INT");
      AddNumberOption(set, "--pax", opts->pax, "Passengers in all, split between the cabin zones by their seats", 0,
                      most, "passengers")
          ->type_name("INT");
      AddNumberOption(set, "--cargo", opts->cargo, "Cargo weight in --unit, spread over both holds", 0, most,
                      "cargo in the unit of --unit")
          ->type_name("WEIGHT");
      AddNumberOption(set, "--zfw", opts->zfw, "Target zero fuel weight in --unit: passengers first, then cargo", 0,
                      most, "target zero fuel weight in the unit of --unit")
          ->type_name("WEIGHT");
      set->add_flag("--over-mzfw", opts->overMzfw, "Load a --zfw target above the maximum zero fuel weight");
      set->add_flag("--random", opts->random, "A realistic random load (see below)");
      // The seed is digits only, as it is printed.
      AddNumberOption(set, "--seed", opts->seed, "Seed of --random: the same seed gives the same load",
                      std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max(), "", /*withSign=*/false)
          ->type_name("N");
      set->add_flag("--dry-run", opts->dryRun, "Print what would be saved, write nothing");
      set->callback([opts] { Set(*opts); });
    }};

}  // namespace
