// fleetcli fuel: the fuel planner without its window. Takes the flight data
// the planner's boxes take, runs the same plan and prints what the planner
// shows after "Validate", in kilograms or in pounds.
#include "cli/command.h"
#include "cli/fuel_options.h"
#include "cli/json_record.h"
#include "cli/json_text.h"
#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/fuel/fuel_entry.h"
#include "fleetpanel/fuel/fuel_plan.h"
#include "fleetpanel/fuel/fuel_units.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Exit codes besides 0.
using fleetcli::kBadInput;        // refused arguments or input: nothing read or written
constexpr int kOverCapacity = 3;  // plan printed, but the tanks can not take the fuel on board

// What the help says before the JSON's description.
constexpr const char* kFooter =
    "Weights (--zfw, --taxi, --final) are in the unit of --unit and are converted to kilograms as the\n"
    "fuel planner converts its boxes (truncated); results are shown in that unit. In pounds the\n"
    "defaults are the planner's boxes after switching to pounds: taxi 440, final 2204.\n";

// What the help says after the JSON's description.
constexpr const char* kFooterEnd =
    "Exit codes: 0 done; 2 bad input (nothing computed); 3 plan printed, but the aircraft can not\n"
    "take enough fuel for this trip.";

// Adds the aircraft to the options shared with loadsheet. AddFuelOptions and EntriesOrFail take
// the base part, so they work on this object directly.
struct FuelOptions : fleetcli::FuelOptions {
  std::string aircraft;
};

// The shortest decimal that reads back as the same float, as a JSON number.
nlohmann::ordered_json SingleToJson(float value) {
  // Widening a float directly would show its binary error: 0.1f becomes 0.10000000149011612. Here
  // to_chars writes "0.1" and from_chars reads that text as the double 0.1. If to_chars failed,
  // the directly widened value would be returned.
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = value;
  if (r.ec == std::errc()) std::from_chars(buffer, r.ptr, widened);
  return widened;
}

using PlanJson = fleetcli::JsonRecord<fuel::FuelPlan>;
// One table gives both the printed JSON and its description in the help, so a field added here
// appears in both. The ratios go through SingleToJson because they are floats; the other fields
// are named by member pointer.
const PlanJson kPlanJson({
    PlanJson::Value("tripFuelKg", &fuel::FuelPlan::tripFuelKg),
    PlanJson::Value("routeReserveKg", &fuel::FuelPlan::routeReserveKg),
    PlanJson::Value("fuelOnBoardKg", &fuel::FuelPlan::fuelOnBoardKg),
    PlanJson::Value("innerTankKg", &fuel::FuelPlan::innerTankKg, "each wing"),
    PlanJson::Value("innerRatio", [](const fuel::FuelPlan& p) { return SingleToJson(p.innerRatio); }),
    PlanJson::Value("hasOuterTanks", &fuel::FuelPlan::hasOuterTanks),
    PlanJson::Value("outerTankKg", &fuel::FuelPlan::outerTankKg, "each wing"),
    PlanJson::Value("outerRatio", [](const fuel::FuelPlan& p) { return SingleToJson(p.outerRatio); }),
    PlanJson::Value("centerTankKg", &fuel::FuelPlan::centerTankKg),
    PlanJson::Value("centerRatio", [](const fuel::FuelPlan& p) { return SingleToJson(p.centerRatio); }),
    PlanJson::Value("exceedsCapacity", &fuel::FuelPlan::exceedsCapacity),
});

// ENTRIES as given, in the unit: the weights are shown as entered.
void PrintText(const aircraft::Aircraft& aircraft, const FuelOptions& o, const fuel::FuelPlanInput& in,
               const fuel::FuelEntries& entries, float factor, const fuel::FuelPlan& p) {
  const std::string_view unit = o.unit.suffix;
  // The text is gathered first and written at once. The stream's left and right settings persist,
  // so each helper below sets its own, while setw holds for the next item only.
  std::ostringstream s;
  s << aircraft.name << ": " << in.distanceNm << " NM at " << in.cruiseAltitudeFt << " ft, cost index " << in.costIndex
    << ", zero fuel weight " << entries.zeroFuelWeight << ' ' << unit << '\n';
  // One weight line: the label fills 15 columns on the left, the value 8 on the right, so the
  // units line up under each other.
  auto weight = [&](std::string_view label, int value, std::string_view note = {}) {
    s << "  " << std::left << std::setw(15) << label << std::right << std::setw(8) << value << ' ' << unit << note
      << '\n';
  };
  // Taxi and final fuel come from the entries, already in the unit. Converting them to kilograms
  // and back could change them: 1 lb truncates to 0 kg and would show as 0. The computed weights
  // exist only in kilograms and must be converted.
  weight("Taxi Fuel", entries.taxiFuel);
  weight("Trip Fuel", fuel::KilogramsToDisplay(p.tripFuelKg, factor));
  weight("Route Reserve", fuel::KilogramsToDisplay(p.routeReserveKg, factor),
         " (" + std::to_string(in.routeReservePercent) + " %)");
  weight("Final Fuel", entries.finalFuel);
  weight("FOB", fuel::KilogramsToDisplay(p.fuelOnBoardKg, factor));
  // The plan holds one figure for each wing, so the same text serves the left and the right tank.
  // A type without outer tanks shows "---" in both places.
  const std::string outer = p.hasOuterTanks ? fuel::FormatTankBox(p.outerTankKg, p.outerRatio, factor) : "---";
  const std::string inner = fuel::FormatTankBox(p.innerTankKg, p.innerRatio, factor);
  auto tank = [&](std::string_view label, const std::string& text) {
    s << "  " << std::left << std::setw(15) << label << text << '\n';
  };
  tank("LEFT outer", outer);
  tank("LEFT inner", inner);
  tank("CENTER", fuel::FormatTankBox(p.centerTankKg, p.centerRatio, factor));
  tank("RIGHT inner", inner);
  tank("RIGHT outer", outer);
  if (p.exceedsCapacity) s << fuel::kCapacityMessage << '\n';
  std::cout << s.str();
}

// Options become entries in the chosen unit, then the plan's input in kilograms, then the plan. A
// step that fails has reported its error and set the exit code, so Run just returns.
void Run(const FuelOptions& o) {
  const aircraft::Aircraft* type = aircraft::FindAircraft(o.aircraft);
  // The --aircraft option already limits the text to names of the table; this keeps a null pointer
  // from being used below if a name is still not found.
  if (type == nullptr) {
    fleetcli::Fail("no aircraft \"" + o.aircraft + "\" in the table", kBadInput);
    return;
  }
  const float factor = fuel::UnitFactor(o.unit);

  // Taxi and final fuel default to the planner's boxes as they read in the unit.
  const std::optional<fuel::FuelEntries> entries = fleetcli::EntriesOrFail(o, 0, kBadInput);
  // Entries stay in the unit given; factor carries them to kilograms in the next step.
  if (!entries) return;
  const std::optional<fuel::FuelPlanInput> in =
      fleetcli::PlanInputOrFail(type->aircraftType, *entries, factor, kBadInput);
  if (!in) return;

  const fuel::FuelPlan plan = fuel::PlanFuel(*in);
  // With --json the capacity message goes to standard error, so that standard output holds nothing
  // but the JSON. The text form prints it below the tanks.
  if (o.json) {
    std::cout << fleetcli::JsonText(kPlanJson.Json(plan)) << '\n';
    if (plan.exceedsCapacity) std::cerr << fuel::kCapacityMessage << '\n';
  } else {
    PrintText(*type, o, *in, *entries, factor, plan);
  }
  // Set after either form of output: exit code 3 means that a plan was printed, unlike code 2.
  if (plan.exceedsCapacity) fleetcli::SetExitCode(kOverCapacity);
}

// The options are shared with the callback, which runs only after this function has returned. The
// options write into *o while the command line is parsed.
void RegisterFuel(CLI::App& app) {
  auto o = std::make_shared<FuelOptions>();
  auto* cmd = app.add_subcommand("fuel",
                                 "Plan the fuel of one trip as the fuel planner does: trip fuel, reserves, fuel on "
                                 "board and its distribution over the tanks");
  // The JSON description is built from kPlanJson and wrapped to the help's width; the fixed texts
  // around it carry their own line breaks.
  cmd->footer(std::string(fleetcli::kWholeNumberHelp) + "\n" + kFooter +
              fleetcli::WrapHelp("--json prints the plan in kilograms whatever the unit: " + kPlanJson.Help() + ".",
                                 fleetcli::kHelpWidth) +
              "\n" + kFooterEnd);
  fleetcli::AddAircraftOption(cmd, o->aircraft, "Aircraft type: A318, A319, A320, A321 or ACJ");
  fleetcli::AddFuelOptions(cmd, *o, " (mandatory)");
  cmd->add_flag("--json", o->json, "Print the plan as JSON, in kilograms");
  cmd->callback([o] { Run(*o); });
}

// Constructing this object registers the group. Order 30 places it before backups (45) and gauges
// (60) in the help.
const fleetcli::CommandRegistration kFuel{"fuel", 30, RegisterFuel};

}  // namespace
