// The flight data options that "fleetcli fuel" and "fleetcli loadsheet" share:
// what the fuel planner's boxes take, with the planner's defaults and ranges.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cli/command.h"
#include "fleetpanel/fuel/fuel_entry.h"

namespace fleetcli {

struct FuelOptions {
  // Each flight data entry as written on the command line, at the place of
  // its fuel::Entry; nothing when its option is not given.
  std::array<std::optional<std::string>, std::size(fuel::kEntryRules)> given;
  fuel::WeightUnit unit = fuel::WeightUnit::kKilograms;
  bool json = false;

  bool Given(fuel::Entry entry) const { return given[static_cast<std::size_t>(entry)].has_value(); }
};

// Adds --distance, --altitude, --cost-index, --zfw (described by ZFW_HELP),
// --taxi, --reserve and --final, each with its range in its help, and --unit
// (kg or lb) to CMD.
void AddFuelOptions(CLI::App* cmd, FuelOptions& options, const std::string& zfwHelp);

// The entries as the planner's boxes would hold them. A given option is read
// as ParseWholeNumber reads (decimal digits only) and must lie within its
// entry's range (fuel::IsWithinRange); taxi and final fuel default to the
// boxes' opening values in the unit, the cost index and route reserve to
// theirs, the zero fuel weight to DEFAULT_ZFW (in the unit), which must lie
// within its range too. Nothing, after a message on stderr naming the option,
// the text and the range, and exit code BAD_INPUT, when one does not.
std::optional<fuel::FuelEntries> EntriesOrFail(const FuelOptions& options, int defaultZfw, int badInput);

// The computation's input, or nothing after a message on stderr and exit code
// BAD_INPUT when a mandatory entry is missing (the planner's message, naming
// the options it is about).
std::optional<fuel::FuelPlanInput> PlanInputOrFail(int aircraftType, const fuel::FuelEntries& entries, float unitFactor,
                                                   int badInput);

}  // namespace fleetcli
