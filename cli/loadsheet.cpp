// fleetcli loadsheet: the take-off and landing weights of a planned flight
// against the structural limits, as the fuel planner shows them after
// "Validate", their centres of gravity, and the loadsheet its "Loadsheet..."
// window shows. The payload
// is the one saved in the type's aircraft.cfg; the flight data are those of
// "fleetcli fuel".
#include "cli/command.h"
#include "cli/fuel_options.h"
#include "cli/json_record.h"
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
using fleetcli::kBadInput;         // refused arguments or input: nothing read or written
// Returned when neither the main nor the IAE aircraft.cfg was found. Run ends with it before
// anything is read or printed on stdout.
constexpr int kNotInstalled = 3;   // no aircraft.cfg of the type below the root
// Takes precedence over kOverCapacity: a flight that breaks a limit and also lacks tank capacity
// ends with 4, and the capacity then shows as the message on stderr and in the output.
constexpr int kLimitExceeded = 4;  // loadsheet printed: a weight above its limit, or a CG outside its limits
// Set after the limit test has passed, so a script that receives 5 also knows that the printed
// weights and CGs broke no limit.
constexpr int kOverCapacity = 5;   // loadsheet printed, every limit holds, but the tanks can not take the fuel

// What the help says before the JSON's description.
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
    "blanks, '-', '/' or '.', printed at the top in capitals; nothing is printed for an option not given.\n";

// What the help says after the JSON's description.
constexpr const char* kFooterEnd =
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

// The command line parser writes into these members through references taken in RegisterLoadsheet,
// so the object has to outlive that function; Run reads it once parsing has filled it. Unit,
// entries and the JSON flag come from the base, which the shared fuel helpers take directly.
struct LoadsheetOptions : fleetcli::FuelOptions {
  std::string root;
  std::string aircraft;
  loadsheet::FlightHeader header;
};

using Json = nlohmann::ordered_json;

// VALUE rounded to DIGITS decimals as the text prints it, or null.
Json Rounded(std::optional<double> value, int digits) {
  // An unknown figure stays null through the rounding, so callers can pass an optional without
  // testing it first.
  if (!value) return nullptr;
  // Two precisions exist: 1 gives tenths and every other value gives hundredths. A call with 0 or
  // 3 would still round to hundredths, so a new precision needs its own scale here.
  const double scale = digits == 1 ? 10.0 : 100.0;
  // Halves round away from zero: 27.349 to one digit is 273.49, then 273, then 27.3. Adding 0.0
  // turns a negative zero into a plain one: -0.04 gives -0.4, rounds to -0 and would otherwise
  // print as -0.0.
  return std::round(*value * scale) / scale + 0.0;
}

// What the JSON is written from.
struct LoadsheetView {
  // Document and plan are held by reference, so both must outlive the view; Run builds it as a
  // temporary inside the call that writes the JSON. It is filled by position, so the order of the
  // three data members matters.
  const loadsheet::Document& d;
  const fuel::FuelPlan& plan;
  int finalFuelKg;

  // Looked up anew from the limits at each call, so name, source and unchecked figures describe
  // the same variant. The document's aircraft pointer must be set.
  const aircraft::WeightVariant& Variant() const { return aircraft::VariantInForce(*d.aircraft, d.limits); }
  // Null when the document carries no balance; every reader of the result has to test it.
  const balance::FlightBalance* Balance() const { return d.balance ? &*d.balance : nullptr; }
  const balance::MeanAerodynamicChord* Mac() const {
    const balance::FlightBalance* b = Balance();
    // Two absences end in the same null: no balance at all, or a balance whose chord could not be
    // established. The reason key tells them apart.
    return b && b->mac.mac ? &*b->mac.mac : nullptr;
  }
  // Null both without a balance and for a type that has no published limits. A non-null result
  // therefore implies that Balance() is non-null too.
  const balance::BalanceLimits* Limits() const { return d.balance ? d.balance->limits : nullptr; }
  // A centre of gravity of the balance in % MAC, to a tenth; null without a balance.
  Json Cg(balance::CentreOfGravity balance::FlightBalance::*cg) const {
    // The member pointer selects which of the three centres of gravity is read, so the zero fuel,
    // take-off and landing keys share one rounding and one null rule.
    return d.balance ? Rounded(((*d.balance).*cg).percentMac, 1) : Json(nullptr);
  }
};

using View = fleetcli::JsonRecord<LoadsheetView>;

using HeaderJson = fleetcli::JsonRecord<loadsheet::FlightHeader>;
// Each record in this part of the program serves twice: Run writes the JSON from it and
// RegisterLoadsheet takes the help's description from it. A key added, renamed or moved here thus
// reaches both.
const HeaderJson kHeaderJson({
    HeaderJson::Value("flightNumber", &loadsheet::FlightHeader::flightNumber),
    HeaderJson::Value("date", &loadsheet::FlightHeader::date),
    HeaderJson::Value("registration", &loadsheet::FlightHeader::registration),
    HeaderJson::Value("from", &loadsheet::FlightHeader::from),
    HeaderJson::Value("to", &loadsheet::FlightHeader::to),
    HeaderJson::Value("crew", &loadsheet::FlightHeader::crew),
});

// The three maxima and the variant's texts come from the same limits in force, so they belong
// together. takeOffFromCfg is derived from the choice and can not contradict variantChoice.
const View kLimitsJson({
    View::Value("maxZeroFuelWeightKg", [](const LoadsheetView& v) { return v.d.limits.maxZeroFuelWeightKg; }),
    View::Value("maxTakeOffWeightKg", [](const LoadsheetView& v) { return v.d.limits.maxTakeOffWeightKg; }),
    View::Value("maxLandingWeightKg", [](const LoadsheetView& v) { return v.d.limits.maxLandingWeightKg; }),
    View::Value("variant", [](const LoadsheetView& v) { return std::string(v.Variant().name); }),
    View::Value("source", [](const LoadsheetView& v) { return std::string(v.Variant().source); }),
    View::Value(
        "unchecked", [](const LoadsheetView& v) { return std::string(v.Variant().unchecked); },
        "\"\" or the variant's figures that no public source confirms"),
    View::Value(
        "variantChoice",
        [](const LoadsheetView& v) { return std::string(aircraft::VariantChoiceName(v.d.limits.choice)); },
        "\"matched\", \"not matched\" or \"absent\""),
    View::Value("variantsWithThisTakeOffWeight",
                [](const LoadsheetView& v) { return v.d.limits.variantsWithThisTakeOffWeight; }),
    View::Value(
        "takeOffFromCfg", [](const LoadsheetView& v) { return v.d.limits.choice == aircraft::VariantChoice::Matched; },
        "variantChoice is \"matched\""),
    View::Value("cfgMaxGrossWeightLb",
                [](const LoadsheetView& v) {
                  const aircraft::LimitsInForce& l = v.d.limits;
                  // Both branches are wrapped in Json because a number and a null have no common
                  // type for the conditional; the same pattern recurs in the balance record.
                  return l.cfgMaxGrossWeightLb ? Json(*l.cfgMaxGrossWeightLb) : Json(nullptr);
                }),
    View::Value("cfgMaxGrossWeightKg",
                [](const LoadsheetView& v) {
                  // The kilogram figure is a plain number with no absent state of its own, so the
                  // presence of the pounds decides whether it is shown. With the conversion the
                  // help gives, 169756 lb times 0.45359237 is 77000.03, shown as 77000.
                  const aircraft::LimitsInForce& l = v.d.limits;
                  return l.cfgMaxGrossWeightLb ? Json(l.cfgMaxGrossWeightKg) : Json(nullptr);
                }),
});

using StationJson = fleetcli::JsonRecord<loadsheet::Payload::Station>;
const StationJson kStationJson({
    StationJson::Value("station", &loadsheet::Payload::Station::number),
    StationJson::Value("name", &loadsheet::Payload::Station::name),
    StationJson::Value("kg", &loadsheet::Payload::Station::kg),
});

using PayloadJson = fleetcli::JsonRecord<loadsheet::Payload>;
// Two zero fuel weights are reported side by side. payloadZeroFuelWeightKg is the one Run makes
// the fuel plan for when --zfw is not given; zeroFuelWeightKg is the loadsheet's own total,
// including the other stations.
const PayloadJson kPayloadJson({
    PayloadJson::Value("firstZonePax", &loadsheet::Payload::firstZonePax),
    PayloadJson::Value("secondZonePax", &loadsheet::Payload::secondZonePax),
    PayloadJson::Value("firstZoneKg", &loadsheet::Payload::firstZoneKg),
    PayloadJson::Value("secondZoneKg", &loadsheet::Payload::secondZoneKg),
    PayloadJson::Value("forwardHoldKg", &loadsheet::Payload::forwardHoldKg),
    PayloadJson::Value("aftHoldKg", &loadsheet::Payload::aftHoldKg),
    PayloadJson::Value("trafficLoadKg", &loadsheet::Payload::TrafficLoadKg),
    PayloadJson::Value("emptyWeightKg", &loadsheet::Payload::emptyWeightKg),
    PayloadJson::Array("otherStations", kStationJson, &loadsheet::Payload::otherStations),
    PayloadJson::Value("dryOperatingWeightKg", &loadsheet::Payload::DryOperatingWeightKg),
    PayloadJson::Value("zeroFuelWeightKg", &loadsheet::Payload::ZeroFuelWeightKg),
    PayloadJson::Value("payloadZeroFuelWeightKg", &loadsheet::Payload::payloadZeroFuelWeightKg),
});

// Gathered from three places: most figures are the plan's results, the taxi fuel is the
// document's, and the final fuel is handed to the view separately from the plan's input.
const View kPlanJson({
    View::Value("tripFuelKg", [](const LoadsheetView& v) { return v.plan.tripFuelKg; }),
    View::Value("routeReserveKg", [](const LoadsheetView& v) { return v.plan.routeReserveKg; }),
    View::Value("finalFuelKg", [](const LoadsheetView& v) { return v.finalFuelKg; }),
    View::Value("taxiFuelKg", [](const LoadsheetView& v) { return v.d.fuel.taxiFuelKg; }),
    View::Value("fuelOnBoardKg", [](const LoadsheetView& v) { return v.plan.fuelOnBoardKg; }),
    View::Value("exceedsCapacity", [](const LoadsheetView& v) { return v.plan.exceedsCapacity; }),
});

using CheckJson = fleetcli::JsonRecord<loadsheet::LimitCheck>;
// The limit is written by its short name, as is the limiting one in the weights record, so a
// reader can match "limiting" to its entry in "checks".
const CheckJson kCheckJson({
    CheckJson::Value("limit",
                     [](const loadsheet::LimitCheck& c) { return std::string(loadsheet::ShortName(c.limit)); }),
    CheckJson::Value("actualKg", &loadsheet::LimitCheck::actualKg),
    CheckJson::Value("maxKg", &loadsheet::LimitCheck::maxKg),
    CheckJson::Value("marginKg", &loadsheet::LimitCheck::marginKg),
    CheckJson::Value("exceeded", &loadsheet::LimitCheck::exceeded),
});

using WeightsJson = fleetcli::JsonRecord<loadsheet::Weights>;
// Written from the document's own weights, in kilograms. With --json the exit code is judged in
// kilograms as well, so anyExceeded and the exit code tell the same story about the weights.
const WeightsJson kWeightsJson({
    WeightsJson::Value("zeroFuelWeightKg", &loadsheet::Weights::zeroFuelWeightKg),
    WeightsJson::Value("takeOffFuelKg", &loadsheet::Weights::takeOffFuelKg),
    WeightsJson::Value("takeOffWeightKg", &loadsheet::Weights::takeOffWeightKg),
    WeightsJson::Value("landingWeightKg", &loadsheet::Weights::landingWeightKg),
    WeightsJson::Array("checks", kCheckJson, &loadsheet::Weights::checks),
    WeightsJson::Value("limiting",
                       [](const loadsheet::Weights& w) { return std::string(loadsheet::ShortName(w.limiting)); }),
    WeightsJson::Value("underloadKg", &loadsheet::Weights::underloadKg),
    WeightsJson::Value("anyExceeded", &loadsheet::Weights::anyExceeded),
});

// Every key is present whatever is known: figures that depend on a missing balance, chord or limit
// become null one by one, while source and reason remain texts.
const View kBalanceJson({
    View::Value("macFt", [](const LoadsheetView& v) { return v.Mac() ? Rounded(v.Mac()->macFt, 2) : Json(nullptr); }),
    View::Value("lemacFt",
                [](const LoadsheetView& v) { return v.Mac() ? Rounded(v.Mac()->lemacFt, 2) : Json(nullptr); }),
    View::Value("zeroFuelCgPercentMac", [](const LoadsheetView& v) { return v.Cg(&balance::FlightBalance::zeroFuel); }),
    View::Value("takeOffCgPercentMac", [](const LoadsheetView& v) { return v.Cg(&balance::FlightBalance::takeOff); }),
    View::Value("landingCgPercentMac", [](const LoadsheetView& v) { return v.Cg(&balance::FlightBalance::landing); }),
    View::Value("forwardLimitPercentMac",
                [](const LoadsheetView& v) {
                  return v.Limits() ? Rounded(v.Limits()->forwardPercentMac, 1) : Json(nullptr);
                }),
    View::Value("aftLimitPercentMac",
                [](const LoadsheetView& v) {
                  return v.Limits() ? Rounded(v.Limits()->aftPercentMac, 1) : Json(nullptr);
                }),
    View::Value("source",
                [](const LoadsheetView& v) {
                  // The same text stands for a missing balance, since Limits() is null then too;
                  // reason shows which case it is.
                  return v.Limits() ? std::string(v.Limits()->source) : std::string(balance::kNoPublishedLimits);
                }),
    View::Value("outsideLimits",
                [](const LoadsheetView& v) {
                  // Three states: true, false, or null when no verdict is possible. Limits in %
                  // MAC mean nothing without a chord, so both are required, and a null must not be
                  // read as "inside". Balance() can be dereferenced because Limits() was non-null.
                  return v.Limits() && v.Mac() ? Json(v.Balance()->OutsideLimits()) : Json(nullptr);
                }),
    View::Value("reason",
                [](const LoadsheetView& v) {
                  // Without a balance there is no object to ask, so the reason is supplied here.
                  return v.Balance() ? v.Balance()->reason : std::string("no saved payload");
                }),
});

// Must stay below the records it nests, as objects at namespace scope in one file are constructed
// from top to bottom. Limits, plan and balance receive the whole view, since they draw on several
// members; a missing payload is passed as a null pointer. Warnings are worded in kilograms even
// when --unit names another unit.
const View kLoadsheetJson({
    View::Value("aircraft", [](const LoadsheetView& v) { return std::string(v.d.aircraft->name); }),
    View::Object("header", kHeaderJson, [](const LoadsheetView& v) { return &v.d.header; }),
    View::Object("limits", kLimitsJson, [](const LoadsheetView& v) { return &v; }),
    View::Object("payload", kPayloadJson, [](const LoadsheetView& v) { return v.d.payload ? &*v.d.payload : nullptr; }),
    View::Value("planZeroFuelWeightKg", [](const LoadsheetView& v) { return v.d.planZeroFuelWeightKg; }),
    View::Object("plan", kPlanJson, [](const LoadsheetView& v) { return &v; }),
    View::Object("weights", kWeightsJson, [](const LoadsheetView& v) { return &v.d.weights; }),
    View::Object("balance", kBalanceJson, [](const LoadsheetView& v) { return &v; }),
    View::Shaped("warnings", " [text]",
                 [](const LoadsheetView& v) { return loadsheet::Warnings(v.d, fuel::WeightUnit::kKilograms); }),
});

// Works in stages that each end the command on failure: find the type and its files, read the
// aircraft, check the entries, plan the fuel, build the loadsheet, print it, set the exit code.
// Nothing goes to stdout before the last refusal has been passed, so a failed run leaves no
// partial loadsheet.
void Run(const LoadsheetOptions& o) {
  const aircraft::Aircraft* type = aircraft::FindAircraft(o.aircraft);
  if (type == nullptr) {
    fleetcli::Fail("no aircraft type \"" + o.aircraft + "\"", kBadInput);
    return;
  }
  const aircraft::InstalledFiles files = aircraft::FindInstalledFiles(*type, o.root);
  // Both candidates are checked before either is opened. An empty path means that the file was not
  // found and is skipped, leaving that case to the installation test below.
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
  // Needed before the entries are checked, because it stands in for a --zfw that was not given.
  const int loadZfwKg = loadsheet::PayloadOf(installed.saved, *type).payloadZeroFuelWeightKg;

  const fuel::WeightUnit unit = o.unit;
  // The default is passed in the user's unit, like the typed entries, so that one conversion by
  // unit.factor below serves both.
  const std::optional<fuel::FuelEntries> entries = fleetcli::EntriesOrFail(o, unit.Shown(loadZfwKg), kBadInput);
  if (!entries) return;
  // Not const: the zero fuel weight may still be replaced below, which avoids sending the
  // payload's kilograms through the display unit and back.
  std::optional<fuel::FuelPlanInput> in =
      fleetcli::PlanInputOrFail(type->aircraftType, *entries, unit.factor, kBadInput);
  if (!in) return;
  // Without --zfw the plan is made for the payload's own kilograms, as the
  // planner's box holds them after a payload is saved.
  if (!o.Given(fuel::Entry::ZeroFuelWeight)) in->zeroFuelWeightKg = loadZfwKg;

  // Has to follow the replacement of the zero fuel weight, as the trip fuel and all weights built
  // on it depend on that input.
  const fuel::FuelPlan plan = fuel::PlanFuel(*in);
  // Keeps the entries in the user's unit beside the kilograms of the plan, so the loadsheet can
  // work with the numbers as they were typed.
  loadsheet::TypedEntries typed{unit, entries->zeroFuelWeight, entries->taxiFuel};
  // Mirrors the replacement made in the plan's input. Changing one without the other would give
  // the loadsheet a typed weight that differs from the planned one.
  if (!o.Given(fuel::Entry::ZeroFuelWeight)) typed.zeroFuelWeight = unit.Shown(loadZfwKg);
  const loadsheet::Document d = loadsheet::BuildLoadsheet(installed, *in, plan, typed, o.header);
  // The verdict follows the unit printed because sums of rounded lines can differ from a rounded
  // sum: two lines of 11 kg are 24 lb each, 48 together, while 22 kg converts to 49 lb. A total
  // close to its limit could otherwise print as within it and still end with code 4.
  const loadsheet::Shown shown = loadsheet::ShowIn(d, o.json ? fuel::WeightUnit::kKilograms : unit);

  if (o.json) {
    // The braces fill the view's members in order, and the temporary lives until the text has been
    // written.
    std::cout << fleetcli::JsonText(kLoadsheetJson.Json({d, plan, in->finalFuelKg})) << '\n';
  } else {
    std::cout << loadsheet::LoadsheetText(d, unit);
  }
  // Goes to stderr so that stdout holds nothing but the loadsheet and JSON output stays parseable.
  // It appears whichever exit code follows.
  if (plan.exceedsCapacity) std::cerr << fuel::kCapacityMessage << '\n';
  // The verdict of the figures printed (JSON: kilograms), and of the CGs as
  // shown.
  if (shown.weights.anyExceeded || loadsheet::BalanceOutsideLimits(d)) {
    // The loadsheet has been printed by now; the code only reports the verdict. If neither branch
    // applies, the exit code keeps its initial 0.
    fleetcli::SetExitCode(kLimitExceeded);
  } else if (plan.exceedsCapacity) {
    fleetcli::SetExitCode(kOverCapacity);
  }
}

// Called by the main program before it parses the arguments; it merely declares the command and
// does no work on any aircraft.
void RegisterLoadsheet(CLI::App& app) {
  // Parsing happens after this function has returned, so the options live on the heap and the
  // callback's copy of the pointer keeps them alive. A local object would leave every bound option
  // dangling.
  auto o = std::make_shared<LoadsheetOptions>();
  auto* cmd = app.add_subcommand("loadsheet",
                                 "The loadsheet of one flight: the payload saved in the aircraft.cfg, the fuel plan, "
                                 "the zero fuel, take-off and landing weights against their limits, and their "
                                 "centres of gravity in % MAC");
  // The JSON description is generated from the record itself and wrapped to the help's width,
  // while the fixed texts around it carry their own line breaks.
  cmd->footer(std::string(fleetcli::kWholeNumberHelp) + "\n" + kFooter +
              fleetcli::WrapHelp("--json prints kilograms whatever the unit: " + kLoadsheetJson.Help() + ".",
                                 fleetcli::kHelpWidth) +
              "\n" + kFooterEnd);
  // Makes --root required and strips trailing separators, so "C:\Sim\" arrives as "C:\Sim"; a bare
  // drive root such as "C:\" keeps its separator.
  fleetcli::AddRootOption(cmd, o->root);
  fleetcli::AddAircraftOption(cmd, o->aircraft, "Aircraft type: A318, A319, A320, A321 or ACJ");
  // The bracketed text tells the user what an omitted --zfw falls back to; the fallback itself is
  // made in Run.
  fleetcli::AddFuelOptions(cmd, *o, " [the saved payload's]");
  cmd->add_flag("--json", o->json, "Print the loadsheet as JSON, in kilograms");
  // The flight header: optional, each checked as the window checks its box.
  const auto headerCheck = CLI::Validator(
      [](const std::string& text) { return loadsheet::HeaderEntryError(text).value_or(std::string()); }, "TEXT");
  // Refers into the shared options, so the bindings below stay valid as long as the callback holds
  // them.
  loadsheet::FlightHeader& h = o->header;
  // For the validator an empty string means accepted and any other text is the error, which is why
  // a missing error becomes an empty string. A refused header ends the parse, and the main program
  // returns kBadInput without calling Run.
  cmd->add_option("--flight", h.flightNumber, "Flight number for the header, e.g. VZ123")->check(headerCheck);
  cmd->add_option("--date", h.date, "Date for the header, e.g. 18DEC26")->check(headerCheck);
  cmd->add_option("--registration", h.registration, "Registration for the header, e.g. D-AVZA")->check(headerCheck);
  cmd->add_option("--from", h.from, "Departure for the header, e.g. EDDF")->check(headerCheck);
  cmd->add_option("--to", h.to, "Destination for the header, e.g. LFPG")->check(headerCheck);
  cmd->add_option("--crew", h.crew, "Crew for the header: cockpit/cabin, e.g. 2/4")->check(headerCheck);
  // Runs within the parse, so an exception that escapes Run is caught around it in the main
  // program and ends with code 1. Run reports its own failures through the shared exit code, not
  // through a return value.
  cmd->callback([o] { Run(*o); });
}

// Constructed before main starts, which adds the command to the registry. The number 35 sets its
// place among the commands: lower numbers are registered first, and equal ones keep the order in
// which they were added.
const fleetcli::CommandRegistration kLoadsheet{"loadsheet", 35, RegisterLoadsheet};

}  // namespace
