// The flight data options that "fleetcli fuel" and "fleetcli loadsheet" share:
// what the fuel planner's boxes take, with the planner's defaults.
#pragma once

#include <optional>
#include <string>

#include "cli/command.h"
#include "fleetpanel/fuel/fuel_entry.h"

namespace fleetcli {

struct FuelOptions {
  int distance = 0;
  int altitude = 0;
  int costIndex = fuel::kDefaultCostIndex;
  std::optional<int> zfw;
  std::optional<int> taxi;
  int reserve = fuel::kDefaultRouteReservePercent;
  std::optional<int> final;
  std::string unit = "kg";
  bool json = false;

  fuel::WeightUnit Unit() const { return unit == "lb" ? fuel::WeightUnit::Pounds : fuel::WeightUnit::Kilograms; }
};

// Adds --distance, --altitude, --cost-index, --zfw (described by ZFW_HELP),
// --taxi, --reserve, --final (none negative) and --unit (kg or lb) to CMD.
void AddFuelOptions(CLI::App* cmd, FuelOptions& options, const std::string& zfwHelp);

// The entries as the planner's boxes would hold them: taxi and final fuel
// default to the boxes' opening values in the unit, the zero fuel weight to
// DEFAULT_ZFW (in the unit) when --zfw is not given.
fuel::FuelEntries EntriesOf(const FuelOptions& options, int defaultZfw);

// The computation's input, or nothing after a message on stderr and exit code
// BAD_INPUT when a mandatory entry is missing (the planner's message).
std::optional<fuel::FuelPlanInput> PlanInputOrFail(int aircraftType, const fuel::FuelEntries& entries, float unitFactor,
                                                   int badInput);

}  // namespace fleetcli
