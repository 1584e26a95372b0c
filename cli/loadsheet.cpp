// fleetcli loadsheet: the take-off and landing weights of a planned flight
// against the structural limits, as the fuel planner shows them after
// "Validate", their centres of gravity, and the loadsheet its "Loadsheet..."
// window shows. The payload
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
#include "fleetpanel/payload/balance.h"
#include "fleetpanel/payload/installed_aircraft.h"
#include "fleetpanel/fuel/loadsheet.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

// Exit codes besides 0.
using fleetcli::kBadInput;  // refused arguments or input: nothing read or written
constexpr int kNotInstalled = 3;   // no aircraft.cfg of the type below the root
constexpr int kLimitExceeded = 4;  // loadsheet printed: a weight above its limit, or a CG outside its limits
constexpr int kOverCapacity = 5;   // loadsheet printed, every limit holds, but the tanks can not take the fuel

constexpr const char* kFooter =
    "The payload is the one saved in the type's aircraft.cfg (the main folder's file, else the IAE folder's:\n"
    "the file a payload is saved to first). The dry operating weight is the empty weight plus the\n"
    "aircraft.cfg's other stations (station_load.N the payload does not set, such as the pilots), as the\n"
    "simulator carries them; the zero fuel weight is that plus the traffic load. The fuel plan is made for\n"
    "the load's zero fuel weight unless --zfw is given; a --zfw that is not the load's is a warning, and\n"
    "the weights stay the load's. Every line is converted to the unit once and the totals are their sums.\n"
    "Take-off weight = zero fuel weight + fuel on board - taxi fuel; landing weight = take-off weight -\n"
    "trip fuel.\n"
    "The three limits are those of one published weight variant of the type. The aircraft.cfg's\n"
    "max_gross_weight (WEIGHT_AND_BALANCE, pounds) times 0.45359237, rounded to the kilogram, selects the\n"
    "variant of that maximum take-off weight, whose landing and zero fuel limits come with it; of several\n"
    "variants of that weight, the one with the lowest limits. A value that matches no variant, no key or\n"
    "no file: the type's default variant, and the loadsheet says why. A variant figure that no public\n"
    "source confirms is named in a NOTE line (README: where the weight figures come from).\n"
    "Header options (--flight, --date, --registration, --from, --to, --crew): up to 12 letters, digits,\n"
    "blanks, '-', '/' or '.', printed at the top in capitals; nothing is printed for an option not given.\n"
    "--json prints kilograms whatever the unit: {aircraft, header {flightNumber, date, registration, from,\n"
    "to, crew}, limits {maxZeroFuelWeightKg, maxTakeOffWeightKg, maxLandingWeightKg, variant, source,\n"
    "unchecked, variantChoice (\"matched\", \"not matched\" or \"absent\"), variantsWithThisTakeOffWeight,\n"
    "takeOffFromCfg (variantChoice is \"matched\"), cfgMaxGrossWeightLb, cfgMaxGrossWeightKg}, payload\n"
    "{firstZonePax, secondZonePax, firstZoneKg, secondZoneKg, forwardHoldKg, aftHoldKg, trafficLoadKg,\n"
    "emptyWeightKg, otherStations [{station, name, kg}], dryOperatingWeightKg, zeroFuelWeightKg,\n"
    "payloadZeroFuelWeightKg}, planZeroFuelWeightKg, plan {tripFuelKg, routeReserveKg, finalFuelKg,\n"
    "taxiFuelKg, fuelOnBoardKg, exceedsCapacity}, weights {zeroFuelWeightKg, takeOffFuelKg,\n"
    "takeOffWeightKg, landingWeightKg, checks [{limit, actualKg, maxKg, marginKg, exceeded}], limiting,\n"
    "underloadKg, anyExceeded}, balance {macFt, lemacFt, zeroFuelCgPercentMac, takeOffCgPercentMac,\n"
    "landingCgPercentMac, forwardLimitPercentMac, aftLimitPercentMac, source, outsideLimits, reason},\n"
    "warnings [text]}; unchecked is \"\" or the variant's figures that no public source confirms.\n"
    "Balance: the centre of gravity in % of the mean aerodynamic chord (MAC) with no fuel, at take-off and at\n"
    "landing, from the aircraft.cfg's positions (the empty weight, every station_load.N, the [fuel] tanks)\n"
    "and its [airplane_geometry]. Taxi fuel is taken from the centre tank, then the inner tanks equally;\n"
    "trip fuel from the centre tank, then the inner tanks equally, then the outer tanks equally. The CGs\n"
    "are shown to a tenth (the JSON too; macFt and lemacFt to a hundredth of a foot); a figure that is\n"
    "not known is null, and reason says why (\"\" otherwise). A type without published CG limits has no\n"
    "verdict: source \"no published limits\", outsideLimits null.\n"
    "Exit codes: 0 every limit holds; 2 bad input (nothing computed); 3 aircraft not installed;\n"
    "4 a weight is above its limit, or a centre of gravity outside its published limits (loadsheet\n"
    "printed); 5 every limit holds, but the aircraft can not take enough fuel for this trip.";

struct LoadsheetOptions : fleetcli::FuelOptions {
  std::string root;
  std::string aircraft;
  loadsheet::FlightHeader header;
};

// VALUE rounded to DIGITS decimals as the text prints it, or null.
nlohmann::ordered_json Rounded(std::optional<double> value, int digits) {
  if (!value) return nullptr;
  const double scale = digits == 1 ? 10.0 : 100.0;
  return std::round(*value * scale) / scale + 0.0;
}

nlohmann::ordered_json BalanceJson(const loadsheet::Document& d) {
  nlohmann::ordered_json out;
  const balance::FlightBalance* b = d.balance ? &*d.balance : nullptr;
  const balance::MeanAerodynamicChord* mac = b && b->mac.mac ? &*b->mac.mac : nullptr;
  const balance::BalanceLimits* limits = b ? b->limits : nullptr;
  const auto percent = [](const balance::CentreOfGravity& cg) { return Rounded(cg.percentMac, 1); };
  out["macFt"] = mac ? Rounded(mac->macFt, 2) : nullptr;
  out["lemacFt"] = mac ? Rounded(mac->lemacFt, 2) : nullptr;
  out["zeroFuelCgPercentMac"] = b ? percent(b->zeroFuel) : nullptr;
  out["takeOffCgPercentMac"] = b ? percent(b->takeOff) : nullptr;
  out["landingCgPercentMac"] = b ? percent(b->landing) : nullptr;
  out["forwardLimitPercentMac"] = limits ? Rounded(limits->forwardPercentMac, 1) : nullptr;
  out["aftLimitPercentMac"] = limits ? Rounded(limits->aftPercentMac, 1) : nullptr;
  out["source"] = limits ? std::string(limits->source) : std::string(balance::kNoPublishedLimits);
  out["outsideLimits"] = limits && mac ? nlohmann::ordered_json(b->OutsideLimits()) : nullptr;
  out["reason"] = b ? b->reason : std::string("no saved payload");
  return out;
}

nlohmann::ordered_json ToJson(const loadsheet::Document& d, const fuel::FuelPlan& plan, int finalFuelKg) {
  nlohmann::ordered_json out;
  out["aircraft"] = std::string(d.aircraft->name);
  out["header"] = {{"flightNumber", d.header.flightNumber}, {"date", d.header.date},
                   {"registration", d.header.registration}, {"from", d.header.from},
                   {"to", d.header.to},                     {"crew", d.header.crew}};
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
      {"takeOffFromCfg", l.choice == aircraft::VariantChoice::Matched},
      {"cfgMaxGrossWeightLb", l.cfgMaxGrossWeightLb ? nlohmann::ordered_json(*l.cfgMaxGrossWeightLb) : nullptr},
      {"cfgMaxGrossWeightKg", l.cfgMaxGrossWeightLb ? nlohmann::ordered_json(l.cfgMaxGrossWeightKg) : nullptr}};
  if (d.payload) {
    const loadsheet::Payload& p = *d.payload;
    nlohmann::ordered_json stations = nlohmann::ordered_json::array();
    for (const loadsheet::Payload::Station& station : p.otherStations)
      stations.push_back({{"station", station.number}, {"name", station.name}, {"kg", station.kg}});
    out["payload"] = {{"firstZonePax", p.firstZonePax},
                      {"secondZonePax", p.secondZonePax},
                      {"firstZoneKg", p.firstZoneKg},
                      {"secondZoneKg", p.secondZoneKg},
                      {"forwardHoldKg", p.forwardHoldKg},
                      {"aftHoldKg", p.aftHoldKg},
                      {"trafficLoadKg", p.TrafficLoadKg()},
                      {"emptyWeightKg", p.emptyWeightKg},
                      {"otherStations", stations},
                      {"dryOperatingWeightKg", p.DryOperatingWeightKg()},
                      {"zeroFuelWeightKg", p.ZeroFuelWeightKg()},
                      {"payloadZeroFuelWeightKg", p.payloadZeroFuelWeightKg}};
  }
  out["planZeroFuelWeightKg"] = d.planZeroFuelWeightKg;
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
  out["balance"] = BalanceJson(d);
  out["warnings"] = loadsheet::Warnings(d, fuel::WeightUnit::kKilograms);
  return out;
}

void Run(const LoadsheetOptions& o) {
  const aircraft::Aircraft* type = aircraft::FindAircraft(o.aircraft);
  if (type == nullptr) {
    fleetcli::Fail("no aircraft type \"" + o.aircraft + "\"", kBadInput);
    return;
  }
  const aircraft::InstalledFiles files = aircraft::FindInstalledFiles(*type, o.root);
  for (const std::string* path : {&files.mainCfgPath, &files.iaeCfgPath}) {
    if (!path->empty() && fleetcli::RefuseSpecialFile(*path)) return;
  }
  // The installed aircraft, read once: its saved payload, the stations the
  // payload does not set and the limits in force, from the file its values
  // come from.
  if (!files.IsInstalled()) {
    fleetcli::Fail(fleetcli::NotInstalledLine(files.mainCfgPath, files.iaeCfgPath), kNotInstalled);
    return;
  }
  const payload::InstalledAircraft installed = payload::ReadInstalledAircraft(*type, files);
  const int loadZfwKg = loadsheet::PayloadOf(installed.saved, *type).payloadZeroFuelWeightKg;

  const fuel::WeightUnit unit = o.unit;
  const std::optional<fuel::FuelEntries> entries = fleetcli::EntriesOrFail(o, unit.Shown(loadZfwKg), kBadInput);
  if (!entries) return;
  std::optional<fuel::FuelPlanInput> in = fleetcli::PlanInputOrFail(type->aircraftType, *entries, unit.factor, kBadInput);
  if (!in) return;
  // Without --zfw the plan is made for the payload's own kilograms, as the
  // planner's box holds them after a payload is saved.
  if (!o.Given(fuel::Entry::ZeroFuelWeight)) in->zeroFuelWeightKg = loadZfwKg;

  const fuel::FuelPlan plan = fuel::PlanFuel(*in);
  loadsheet::TypedEntries typed{unit, entries->zeroFuelWeight, entries->taxiFuel};
  if (!o.Given(fuel::Entry::ZeroFuelWeight)) typed.zeroFuelWeight = unit.Shown(loadZfwKg);
  const loadsheet::Document d = loadsheet::BuildLoadsheet(installed, *in, plan, typed, o.header);
  const loadsheet::Shown shown = loadsheet::ShowIn(d, o.json ? fuel::WeightUnit::kKilograms : unit);

  if (o.json) {
    std::cout << fleetcli::JsonText(ToJson(d, plan, in->finalFuelKg)) << '\n';
  } else {
    std::cout << loadsheet::LoadsheetText(d, unit);
  }
  if (plan.exceedsCapacity) std::cerr << fuel::kCapacityMessage << '\n';
  // The verdict of the figures printed (JSON: kilograms), and of the CGs as
  // shown.
  if (shown.weights.anyExceeded || loadsheet::BalanceOutsideLimits(d)) {
    fleetcli::SetExitCode(kLimitExceeded);
  } else if (plan.exceedsCapacity) {
    fleetcli::SetExitCode(kOverCapacity);
  }
}

void RegisterLoadsheet(CLI::App& app) {
  auto o = std::make_shared<LoadsheetOptions>();
  auto* cmd = app.add_subcommand("loadsheet",
                                 "The loadsheet of one flight: the payload saved in the aircraft.cfg, the fuel plan, "
                                 "the zero fuel, take-off and landing weights against their limits, and their "
                                 "centres of gravity in % MAC");
  cmd->footer(std::string(fleetcli::kWholeNumberHelp) + "\n" + kFooter);
  fleetcli::AddRootOption(cmd, o->root);
  fleetcli::AddAircraftOption(cmd, o->aircraft, "Aircraft type: A318, A319, A320, A321 or ACJ");
  fleetcli::AddFuelOptions(cmd, *o, " [the saved payload's]");
  cmd->add_flag("--json", o->json, "Print the loadsheet as JSON, in kilograms");
  // The flight header: optional, each checked as the window checks its box.
  const auto headerCheck = CLI::Validator(
      [](const std::string& text) { return loadsheet::HeaderEntryError(text).value_or(std::string()); }, "TEXT");
  loadsheet::FlightHeader& h = o->header;
  cmd->add_option("--flight", h.flightNumber, "Flight number for the header, e.g. VZ123")->check(headerCheck);
  cmd->add_option("--date", h.date, "Date for the header, e.g. 18DEC26")->check(headerCheck);
  cmd->add_option("--registration", h.registration, "Registration for the header, e.g. D-AVZA")->check(headerCheck);
  cmd->add_option("--from", h.from, "Departure for the header, e.g. EDDF")->check(headerCheck);
  cmd->add_option("--to", h.to, "Destination for the header, e.g. LFPG")->check(headerCheck);
  cmd->add_option("--crew", h.crew, "Crew for the header: cockpit/cabin, e.g. 2/4")->check(headerCheck);
  cmd->callback([o] { Run(*o); });
}

const fleetcli::CommandRegistration kLoadsheet{"loadsheet", 35, RegisterLoadsheet};

}  // namespace
