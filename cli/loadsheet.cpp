// fleetcli loadsheet: the take-off and landing weights of a planned flight
// against the structural limits, as the fuel planner shows them after
// "Validate", and the loadsheet its "Loadsheet..." window shows. The payload
// is the one saved in the type's aircraft.cfg; the flight data are those of
// "fleetcli fuel".
#include "cli/command.h"
#include "cli/fuel_options.h"
#include "cli/json_text.h"
#include "cli/special_file.h"
#include "common/files.h"
#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/fuel/fuel_plan.h"
#include "fleetpanel/fuel/fuel_units.h"
#include "fleetpanel/loadmanager/variants.h"
#include "fleetpanel/fuel/loadsheet.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

// Exit codes besides 0.
using fleetcli::kBadInput;  // refused arguments or input: nothing read or written
constexpr int kNotInstalled = 3;   // no aircraft.cfg of the type below the root
constexpr int kLimitExceeded = 4;  // loadsheet printed: a weight is above its limit
constexpr int kOverCapacity = 5;   // loadsheet printed, every limit holds, but the tanks can not take the fuel

constexpr const char* kFooter =
    "The payload is the one saved in the type's aircraft.cfg (main folder, as the load manager reads it);\n"
    "its zero fuel weight is the plan's unless --zfw is given. Take-off weight = zero fuel weight + fuel on\n"
    "board - taxi fuel; landing weight = take-off weight - trip fuel.\n"
    "The three limits are those of one published weight variant of the type. The aircraft.cfg's\n"
    "max_gross_weight (WEIGHT_AND_BALANCE, pounds) times 0.45359237, rounded to the kilogram, selects the\n"
    "variant of that maximum take-off weight, whose landing and zero fuel limits come with it; of several\n"
    "variants of that weight, the one with the lowest limits. A value that matches no variant, no key or\n"
    "no file: the type's default variant, and the loadsheet says why. A variant figure that no public\n"
    "source confirms is named in a NOTE line (README: where the weight figures come from).\n"
    "--json prints kilograms whatever the unit: {aircraft, limits {maxZeroFuelWeightKg, maxTakeOffWeightKg,\n"
    "maxLandingWeightKg, variant, source, unchecked, variantChoice (\"matched\", \"not matched\" or\n"
    "\"absent\"), variantsWithThisTakeOffWeight, cfgMaxGrossWeightLb, cfgMaxGrossWeightKg}, payload\n"
    "{firstZonePax, secondZonePax, firstZoneKg, secondZoneKg, forwardHoldKg, aftHoldKg, emptyWeightKg,\n"
    "zeroFuelWeightKg}, plan {tripFuelKg, routeReserveKg, finalFuelKg, taxiFuelKg, fuelOnBoardKg,\n"
    "exceedsCapacity}, weights {zeroFuelWeightKg, takeOffFuelKg, takeOffWeightKg, landingWeightKg, checks\n"
    "[{limit, actualKg, maxKg, marginKg, exceeded}], limiting, underloadKg, anyExceeded}}; unchecked is\n"
    "\"\" or the variant's figures that no public source confirms.\n"
    "Exit codes: 0 every limit holds; 2 bad input (nothing computed); 3 aircraft not installed;\n"
    "4 a weight is above its limit (loadsheet printed); 5 every limit holds, but the aircraft can not\n"
    "take enough fuel for this trip.";

struct LoadsheetOptions : fleetcli::FuelOptions {
  std::string root;
  std::string aircraft;
};

nlohmann::ordered_json ToJson(const loadsheet::Document& d, const fuel::FuelPlan& plan, int finalFuelKg) {
  nlohmann::ordered_json out;
  out["aircraft"] = std::string(d.aircraft->name);
  const aircraft::LimitsInForce& l = d.limits;
  const aircraft::WeightVariant& variant = aircraft::VariantInForce(*d.aircraft, l);
  out["limits"] = {
      {"maxZeroFuelWeightKg", l.maxZeroFuelWeightKg},
      {"maxTakeOffWeightKg", l.maxTakeOffWeightKg},
      {"maxLandingWeightKg", l.maxLandingWeightKg},
      {"variant", std::string(variant.name)},
      {"source", std::string(variant.source)},
      {"unchecked", std::string(variant.unchecked)},
      {"variantChoice", std::string(aircraft::VariantChoiceName(l.choice))},
      {"variantsWithThisTakeOffWeight", l.variantsWithThisTakeOffWeight},
      {"cfgMaxGrossWeightLb", l.cfgMaxGrossWeightLb ? nlohmann::ordered_json(*l.cfgMaxGrossWeightLb) : nullptr},
      {"cfgMaxGrossWeightKg", l.cfgMaxGrossWeightLb ? nlohmann::ordered_json(l.cfgMaxGrossWeightKg) : nullptr}};
  if (d.payload) {
    const loadsheet::Payload& p = *d.payload;
    out["payload"] = {{"firstZonePax", p.firstZonePax},   {"secondZonePax", p.secondZonePax},
                      {"firstZoneKg", p.firstZoneKg},     {"secondZoneKg", p.secondZoneKg},
                      {"forwardHoldKg", p.forwardHoldKg}, {"aftHoldKg", p.aftHoldKg},
                      {"emptyWeightKg", p.emptyWeightKg}, {"zeroFuelWeightKg", p.zeroFuelWeightKg}};
  }
  out["plan"] = {{"tripFuelKg", plan.tripFuelKg},       {"routeReserveKg", plan.routeReserveKg},
                 {"finalFuelKg", finalFuelKg},          {"taxiFuelKg", d.fuel.taxiFuelKg},
                 {"fuelOnBoardKg", plan.fuelOnBoardKg}, {"exceedsCapacity", plan.exceedsCapacity}};
  const loadsheet::Weights& w = d.weights;
  nlohmann::ordered_json checks = nlohmann::ordered_json::array();
  for (const loadsheet::LimitCheck& c : w.checks) {
    checks.push_back({{"limit", std::string(loadsheet::ShortName(c.limit))},
                      {"actualKg", c.actualKg},
                      {"maxKg", c.maxKg},
                      {"marginKg", c.marginKg},
                      {"exceeded", c.exceeded}});
  }
  out["weights"] = {{"zeroFuelWeightKg", w.zeroFuelWeightKg},
                    {"takeOffFuelKg", w.takeOffFuelKg},
                    {"takeOffWeightKg", w.takeOffWeightKg},
                    {"landingWeightKg", w.landingWeightKg},
                    {"checks", checks},
                    {"limiting", std::string(loadsheet::ShortName(w.limiting))},
                    {"underloadKg", w.underloadKg},
                    {"anyExceeded", w.anyExceeded}};
  return out;
}

void Run(const LoadsheetOptions& o) {
  const loadmanager::LoadManagerVariant* variant = loadmanager::FindLoadManagerVariant(o.aircraft);
  if (variant == nullptr) {
    fleetcli::Fail("no load manager for aircraft \"" + o.aircraft + "\"", kBadInput);
    return;
  }
  const aircraft::InstalledFiles files = aircraft::FindInstalledFiles(*variant, o.root);
  for (const std::string* path : {&files.mainCfgPath, &files.iaeCfgPath}) {
    if (!path->empty() && fleetcli::RefuseSpecialFile(*path)) return;
  }
  if (!files.IsInstalled()) {
    fleetcli::Fail(fleetcli::NotInstalledLine(files.mainCfgPath, files.iaeCfgPath), kNotInstalled);
    return;
  }

  // The payload as the load manager opens it, and the limits of the file the
  // type's values are read from.
  loadmanager::PayloadState state;
  loadmanager::SetUpAircraftFiles(state, *variant, o.root);
  loadmanager::LoadAircraftPayload(state, *variant);
  const loadsheet::Payload payload = loadsheet::PayloadOf(state, *variant);
  const aircraft::LimitsInForce limits = aircraft::ReadLimits(*variant, files.ReadablePath());

  const float factor = fuel::UnitFactor(o.Unit());
  const std::optional<fuel::FuelEntries> entries =
      fleetcli::EntriesOrFail(o, fuel::KilogramsToDisplay(payload.zeroFuelWeightKg, factor), kBadInput);
  if (!entries) return;
  std::optional<fuel::FuelPlanInput> in = fleetcli::PlanInputOrFail(variant->aircraftType, *entries, factor, kBadInput);
  if (!in) return;
  // Without --zfw the plan is made for the payload's own kilograms, as the
  // planner's box holds them after a payload is saved.
  if (!o.Given(fuel::Entry::ZeroFuelWeight)) in->zeroFuelWeightKg = payload.zeroFuelWeightKg;

  const fuel::FuelPlan plan = fuel::PlanFuel(*in);
  loadsheet::Document d;
  d.aircraft = variant;
  d.limits = limits;
  d.payload = payload;
  d.distanceNm = in->distanceNm;
  d.cruiseAltitudeFt = in->cruiseAltitudeFt;
  d.costIndex = in->costIndex;
  d.fuel = loadsheet::FuelFiguresOf(plan, in->taxiFuelKg);
  d.weights = loadsheet::ComputeWeights(in->zeroFuelWeightKg, d.fuel, limits);

  if (o.json) {
    std::cout << fleetcli::JsonText(ToJson(d, plan, in->finalFuelKg)) << '\n';
  } else {
    std::cout << loadsheet::LoadsheetText(d, factor);
  }
  if (plan.exceedsCapacity) std::cerr << fuel::kCapacityMessage << '\n';
  if (d.weights.anyExceeded) {
    fleetcli::SetExitCode(kLimitExceeded);
  } else if (plan.exceedsCapacity) {
    fleetcli::SetExitCode(kOverCapacity);
  }
}

void RegisterLoadsheet(CLI::App& app) {
  auto o = std::make_shared<LoadsheetOptions>();
  auto* cmd = app.add_subcommand("loadsheet",
                                 "The loadsheet of one flight: the payload saved in the aircraft.cfg, the fuel plan, "
                                 "and the zero fuel, take-off and landing weights against their limits");
  cmd->footer(std::string(fleetcli::kWholeNumberHelp) + "\n" + kFooter);
  fleetcli::AddRootOption(cmd, o->root);
  fleetcli::AddAircraftOption(cmd, o->aircraft, "Aircraft type: A318, A319, A320, A321 or ACJ");
  fleetcli::AddFuelOptions(cmd, *o, " [the saved payload's]");
  cmd->add_flag("--json", o->json, "Print the loadsheet as JSON, in kilograms");
  cmd->callback([o] { Run(*o); });
}

const fleetcli::CommandRegistration kLoadsheet{"loadsheet", 35, RegisterLoadsheet};

}  // namespace
