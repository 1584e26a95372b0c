// fleetcli payload: the load manager without its window. "show" prints what
// the load manager shows when it opens; "set" changes the payload and saves it
// as an OK in the load manager does.
#include "cli/command.h"
#include "cli/json_text.h"
#include "cli/special_file.h"
#include "common/files.h"
#include "fleetpanel/payload/balance.h"
#include "fleetpanel/payload/installed_aircraft.h"
#include "fleetpanel/payload/payload.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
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
    "  and for \"set\" also saved (true), written [files in write order].";

struct PayloadOptions {
  std::string root;
  std::string aircraft;
  std::string unit = "kg";
  bool json = false;
  std::optional<std::string> business, economy, forwardPct, aftPct;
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

void Set(const PayloadOptions& o) {
  // Everything is checked before any file is touched.
  const LoadManagerVariant* variant = VariantOrFail(o.aircraft);
  if (variant == nullptr) return;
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

  PayloadState state;
  if (!SetUpOrFail(state, *variant, o.root, /*read=*/false)) return;
  // None of our writers between this load and the save (always main file first).
  const common::FileWriteLock mainLock(state.mainCfgPath);
  std::optional<common::FileWriteLock> iaeLock;
  if (!state.iaeCfgPath.empty()) iaeLock.emplace(state.iaeCfgPath);
  // The file the payload comes from (the main file, else the IAE file) is
  // read once, for the load and the save together.
  const payload::PayloadSaveResult saved =
      payload::ChangeAircraftPayload(state, *variant, [&changes](PayloadState& loaded) {
        for (const auto& [field, value] : changes) loaded.*field = value;
      });
  if (!saved.Ok()) {
    std::string message;
    for (const auto& path : saved.failed) message += (message.empty() ? "" : "; ") + ("could not write " + DisplayPath(path));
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

  state.weightFactor = factor;
  int currentZfwKg = 0;
  const PayloadWeights w = payload::RecomputePayload(state, spec, currentZfwKg);
  if (o.json) {
    nlohmann::ordered_json out = ToJson(*variant, state, w, o.unit);
    out["saved"] = true;
    nlohmann::ordered_json written = nlohmann::ordered_json::array();
    for (const auto& path : saved.written) written.push_back(DisplayPath(path));
    out["written"] = written;
    std::cout << fleetcli::JsonText(out) << '\n';
  } else {
    PrintText(*variant, state, w, o.unit);
    for (const auto& path : saved.written) std::cout << "  saved into " << DisplayPath(path) << '\n';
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
  set->footer(std::string(kJsonHelp) + "\n" + fleetcli::kWholeNumberHelp + "\n" + kExitCodes);
  set->add_option("--business", opts->business, "People in the first cabin zone (business; crew on the ACJ)")
      ->type_name("INT");
  set->add_option("--economy", opts->economy, "People in the second cabin zone (economy; guests on the ACJ)")
      ->type_name("INT");
  set->add_option("--forward-pct", opts->forwardPct, "Forward hold load, percent 0..100")->type_name("INT");
  set->add_option("--aft-pct", opts->aftPct, "Aft hold load, percent 0..100")->type_name("INT");
  set->callback([opts] { Set(*opts); });
}};

}  // namespace
