#include "cli/fuel_options.h"

#include <limits>

namespace fleetcli {

void AddFuelOptions(CLI::App* cmd, FuelOptions& o, const std::string& zfwHelp) {
  cmd->add_option("--distance", o.distance, "Flying distance, NM (mandatory, > 0)");
  cmd->add_option("--altitude", o.altitude, "Cruising altitude, ft (mandatory, > 0)");
  cmd->add_option("--cost-index", o.costIndex, "Cost index (> 0)")->capture_default_str();
  cmd->add_option("--zfw", o.zfw, zfwHelp);
  // The planner's boxes take digits only: none of these is negative.
  const CLI::Range notNegative(0, std::numeric_limits<int>::max());
  cmd->add_option("--taxi", o.taxi, "Taxi fuel, in the unit [200 kg / 440 lb]")->check(notNegative);
  cmd->add_option("--reserve", o.reserve, "Route reserve, per cent of the trip fuel")
      ->check(notNegative)
      ->capture_default_str();
  cmd->add_option("--final", o.final, "Final reserve fuel, in the unit [1000 kg / 2204 lb]")->check(notNegative);
  cmd->add_option("--unit", o.unit, "Weight unit of entries and results")
      ->check(CLI::IsMember({"kg", "lb"}))
      ->capture_default_str();
}

fuel::FuelEntries EntriesOf(const FuelOptions& o, int defaultZfw) {
  fuel::FuelEntries entries;
  entries.distanceNm = o.distance;
  entries.cruiseAltitudeFt = o.altitude;
  entries.costIndex = o.costIndex;
  entries.zeroFuelWeight = o.zfw ? *o.zfw : defaultZfw;
  entries.taxiFuel = o.taxi ? *o.taxi : fuel::DefaultTaxiFuel(o.Unit());
  entries.routeReservePercent = o.reserve;
  entries.finalFuel = o.final ? *o.final : fuel::DefaultFinalFuel(o.Unit());
  return entries;
}

namespace {

// The option that gives a mandatory entry.
const char* MandatoryOption(fuel::MandatoryEntry entry) {
  switch (entry) {
    case fuel::MandatoryEntry::Distance: return "--distance";
    case fuel::MandatoryEntry::CruiseAltitude: return "--altitude";
    case fuel::MandatoryEntry::CostIndex: return "--cost-index";
    case fuel::MandatoryEntry::ZeroFuelWeight: break;
  }
  return "--zfw";
}

}  // namespace

std::optional<fuel::FuelPlanInput> PlanInputOrFail(int aircraftType, const fuel::FuelEntries& entries, float unitFactor,
                                                   int badInput) {
  const std::optional<fuel::FuelPlanInput> in = fuel::PlanInputFromEntries(aircraftType, entries, unitFactor);
  if (!in) {
    // The planner's message, and which options it is about.
    std::string missing;
    for (const fuel::MandatoryEntry entry : fuel::MissingMandatoryEntries(entries, unitFactor)) {
      missing += missing.empty() ? " Missing or not greater than 0: " : ", ";
      missing += MandatoryOption(entry);
      if (entry == fuel::MandatoryEntry::ZeroFuelWeight && entries.zeroFuelWeight > 0) missing += " (comes to 0 kg)";
    }
    Fail(std::string(fuel::kMandatoryFieldsMessage) + missing + ".", badInput);
    return std::nullopt;
  }
  return in;
}

}  // namespace fleetcli
