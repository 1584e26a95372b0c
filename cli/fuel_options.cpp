/*
 * Turns the flight data options of a command into the input of the fuel computation, in three
 * steps that callers take in order. AddFuelOptions makes the options, which store their text as
 * typed. After parsing, EntriesOrFail reads and range-checks those texts over the defaults, in the
 * user's unit, and PlanInputOrFail turns the entries into the planner's input. The two later steps
 * return nothing on bad input, having printed a message that names the option and set the caller's
 * exit code.
 */
#include "cli/fuel_options.h"

#include <string_view>

namespace fleetcli {

namespace {

// The option of each entry, in the order of fuel::kEntryRules; its help is
// TEXT, then the range, then NOTE.
struct EntryOption {
  fuel::Entry entry;
  const char* name;
  const char* text;
  // A string, unlike the literals above, because notes are put together at run time from the
  // defaults.
  std::string note;
};

std::array<EntryOption, std::size(fuel::kEntryRules)> EntryOptions(const std::string& zfwNote) {
  using fuel::Entry;
  const std::string costIndex = std::to_string(fuel::kDefaultCostIndex);
  const std::string reserve = std::to_string(fuel::kDefaultRouteReservePercent);
  const auto weights = [](int kilograms, int pounds) {
    return " [" + std::to_string(kilograms) + " kg / " + std::to_string(pounds) + " lb]";
  };
  // OptionName indexes this array by the value of the Entry, so each row must stand at its
  // enumerator's place. A new entry rule enlarges the array and needs a row here, or its name
  // would be null.
  return {{
      {Entry::Distance, "--distance", "Flying distance, NM", " (mandatory)"},
      {Entry::CruiseAltitude, "--altitude", "Cruising altitude, ft", " (mandatory)"},
      {Entry::CostIndex, "--cost-index", "Cost index", " [" + costIndex + "]"},
      {Entry::ZeroFuelWeight, "--zfw", "Zero fuel weight, in the unit", zfwNote},
      {Entry::TaxiFuel, "--taxi", "Taxi fuel, in the unit",
       weights(fuel::DefaultTaxiFuel(fuel::WeightUnit::kKilograms), fuel::DefaultTaxiFuel(fuel::WeightUnit::kPounds))},
      {Entry::RouteReserve, "--reserve", "Route reserve, per cent of the trip fuel", " [" + reserve + "]"},
      {Entry::FinalFuel, "--final", "Final reserve fuel, in the unit",
       weights(fuel::DefaultFinalFuel(fuel::WeightUnit::kKilograms),
               fuel::DefaultFinalFuel(fuel::WeightUnit::kPounds))},
  }};
}

// The note is left empty as only the name is wanted. The name points to a literal, so it outlives
// the temporary array.
const char* OptionName(fuel::Entry entry) { return EntryOptions({})[static_cast<std::size_t>(entry)].name; }

}  // namespace

void AddFuelOptions(CLI::App* cmd, FuelOptions& o, const std::string& zfwNote) {
  for (const EntryOption& option : EntryOptions(zfwNote)) {
    const fuel::EntryRule& rule = fuel::RuleOf(option.entry);
    const std::string range = std::to_string(rule.Min()) + " to " + std::to_string(rule.max);
    // The text is stored unparsed, so CLI11's own number reading never applies and EntriesOrFail
    // can quote it as typed. INT is only what the help shows.
    cmd->add_option(option.name, o.given[static_cast<std::size_t>(option.entry)],
                    option.text + (": " + range) + option.note)
        ->type_name("INT");
  }
  AddUnitOption(cmd, o.unit, "Weight unit of entries and results")->default_str(std::string(o.unit.suffix));
}

std::optional<fuel::FuelEntries> EntriesOrFail(const FuelOptions& o, int defaultZfw, int badInput) {
  fuel::FuelEntries entries;
  entries.costIndex = fuel::kDefaultCostIndex;
  entries.zeroFuelWeight = defaultZfw;
  entries.taxiFuel = fuel::DefaultTaxiFuel(o.unit);
  entries.routeReservePercent = fuel::kDefaultRouteReservePercent;
  entries.finalFuel = fuel::DefaultFinalFuel(o.unit);
  // Options not given keep the defaults set above. The first bad one ends the reading, so one
  // message is printed at most.
  for (const fuel::EntryRule& rule : fuel::kEntryRules) {
    const std::optional<std::string>& text = o.given[static_cast<std::size_t>(rule.entry)];
    if (!text) continue;
    const std::optional<int> value = ParseWholeNumber(*text);
    if (!value || !fuel::IsWithinRange(rule.entry, *value)) {
      Fail(std::string(OptionName(rule.entry)) + ": \"" + *text + "\" is not " + fuel::RangeText(rule.entry, o.unit),
           badInput);
      return std::nullopt;
    }
    // The rule names its field by member pointer, so this one line fills all the entries.
    entries.*rule.field = *value;
  }
  // The loop checks only options that were given, so a default zero fuel weight needs its own
  // range check and a message that does not blame an option.
  if (!o.Given(fuel::Entry::ZeroFuelWeight) && !fuel::IsWithinRange(fuel::Entry::ZeroFuelWeight, defaultZfw)) {
    Fail("the zero fuel weight of the saved payload, " + std::to_string(defaultZfw) + " " + std::string(o.unit.suffix) +
             ", is not " + fuel::RangeText(fuel::Entry::ZeroFuelWeight, o.unit) + ": give --zfw",
         badInput);
    return std::nullopt;
  }
  return entries;
}

std::optional<fuel::FuelPlanInput> PlanInputOrFail(int aircraftType, const fuel::FuelEntries& entries, float unitFactor,
                                                   int badInput) {
  const std::optional<fuel::FuelPlanInput> in = fuel::PlanInputFromEntries(aircraftType, entries, unitFactor);
  if (!in) {
    // The planner's message, and which options it is about.
    std::string missing;
    // The first name is preceded by the explanation, later ones by a comma.
    for (const fuel::Entry entry : fuel::MissingMandatoryEntries(entries, unitFactor)) {
      missing += missing.empty() ? " Missing or not greater than 0: " : ", ";
      missing += OptionName(entry);
      // A weight above 0 can still be missing to the planner: 1 lb is about 0.45 kg and truncates
      // to 0. The note tells the user why a positive number was refused.
      if (entry == fuel::Entry::ZeroFuelWeight && entries.zeroFuelWeight > 0) missing += " (comes to 0 kg)";
    }
    Fail(std::string(fuel::kMandatoryFieldsMessage) + missing + ".", badInput);
    return std::nullopt;
  }
  return in;
}

}  // namespace fleetcli
