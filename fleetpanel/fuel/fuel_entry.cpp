/*
 * Decides which entries a plan can be made from and words the refusals. ReadBoxNumber turns text
 * into an int, IsWithinRange holds that int against its row in kEntryRules, and
 * MissingMandatoryEntries looks for mandatory values of zero or less. PlanInputFromEntries applies
 * both tests before it converts the weights to kilograms. The functions keep no state between
 * calls; ranges, names and units come from the table, whose rows must stand in the order of Entry.
 */
#include "fleetpanel/fuel/fuel_entry.h"

#include <charconv>
#include <iterator>
#include <system_error>

namespace fuel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

// Runs at compile time, so a row out of place stops the build instead of letting RuleOf hand out
// another entry's range and name.
constexpr bool RulesInEntryOrder() {
  for (std::size_t i = 0; i < std::size(kEntryRules); ++i) {
    if (static_cast<std::size_t>(kEntryRules[i].entry) != i) return false;
  }
  return true;
}
static_assert(RulesInEntryOrder(), "RuleOf finds a rule by its entry's place in kEntryRules");

}  // namespace

int DefaultTaxiFuel(WeightUnit unit) {
  return unit == WeightUnit::kPounds ? ConvertOnUnitSwitch(kDefaultTaxiFuelKg, true) : kDefaultTaxiFuelKg;
}

int DefaultFinalFuel(WeightUnit unit) {
  return unit == WeightUnit::kPounds ? ConvertOnUnitSwitch(kDefaultFinalFuelKg, true) : kDefaultFinalFuelKg;
}

const EntryRule& RuleOf(Entry entry) { return kEntryRules[static_cast<std::size_t>(entry)]; }

bool IsWithinRange(Entry entry, int value) {
  const EntryRule& rule = RuleOf(entry);
  return value <= rule.max && (rule.mandatory || value >= 0);
}

std::optional<Entry> FirstEntryOutOfRange(const FuelEntries& entries) {
  for (const EntryRule& rule : kEntryRules) {
    // The member pointer in each rule picks the matching field, so one loop covers entries of
    // different names.
    if (!IsWithinRange(rule.entry, entries.*rule.field)) return rule.entry;
  }
  return std::nullopt;
}

std::string RangeText(Entry entry, WeightUnit unit) {
  const EntryRule& rule = RuleOf(entry);
  // Appended piece by piece: " " + a string makes GCC 12 at -O3 warn of an
  // overlapping copy that cannot happen (-Wrestrict).
  std::string text = "a whole number from ";
  text += std::to_string(rule.Min());
  text += " to ";
  text += std::to_string(rule.max);
  // The cost index is no weight and has an empty unit, so its text ends at the number, without a
  // trailing space.
  const std::string_view suffix = rule.weight ? unit.suffix : rule.unit;
  if (!suffix.empty()) {
    text += ' ';
    text += suffix;
  }
  return text;
}

std::string OutOfRangeMessage(Entry entry, WeightUnit unit) {
  return "Please enter " + RangeText(entry, unit) + " for " + std::string(RuleOf(entry).name) + ".";
}

std::optional<FuelPlanInput> PlanInputFromEntries(int aircraftType, const FuelEntries& entries, float unitFactor) {
  // The range test stands first: when it fails, the second test is skipped, and no weight above
  // its maximum is converted.
  if (FirstEntryOutOfRange(entries) || !MissingMandatoryEntries(entries, unitFactor).empty()) return std::nullopt;
  FuelPlanInput in;
  in.aircraftType = aircraftType;
  in.distanceNm = entries.distanceNm;
  in.cruiseAltitudeFt = entries.cruiseAltitudeFt;
  in.costIndex = entries.costIndex;
  in.zeroFuelWeightKg = EnteredToKilograms(entries.zeroFuelWeight, unitFactor);
  in.taxiFuelKg = EnteredToKilograms(entries.taxiFuel, unitFactor);
  in.routeReservePercent = entries.routeReservePercent;
  in.finalFuelKg = EnteredToKilograms(entries.finalFuel, unitFactor);
  return in;
}

std::vector<Entry> MissingMandatoryEntries(const FuelEntries& entries, float unitFactor) {
  std::vector<Entry> missing;
  if (entries.distanceNm <= 0) missing.push_back(Entry::Distance);
  if (entries.cruiseAltitudeFt <= 0) missing.push_back(Entry::CruiseAltitude);
  if (entries.costIndex <= 0) missing.push_back(Entry::CostIndex);
  // Tested in kilograms because that is what the plan uses: 1 lb is positive as typed, yet would
  // give a plan with a zero fuel weight of 0.
  if (EnteredToKilograms(entries.zeroFuelWeight, unitFactor) <= 0) missing.push_back(Entry::ZeroFuelWeight);
  return missing;
}

std::optional<int> ReadBoxNumber(std::string_view text) {
  const std::string_view rest = SkipBlanks(text);
  if (rest.empty()) return 0;
  // std::from_chars accepts a minus sign, so without this test "-5" would read as -5 instead of
  // being refused.
  if (!IsDigit(rest.front())) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  (void)end;
  // On overflow std::from_chars leaves the value untouched, so without this test "99999999999"
  // would read as 0, just like an empty box.
  if (ec != std::errc()) return std::nullopt;  // beyond the int range
  return value;
}

std::string ConvertBoxOnUnitSwitch(std::string_view text, WeightUnit unit) {
  if (SkipBlanks(text).empty()) return std::string(text);
  const std::optional<int> value = ReadBoxNumber(text);
  if (!value) return std::string(text);
  return std::to_string(ConvertOnUnitSwitch(*value, unit == WeightUnit::kPounds));
}

}  // namespace fuel
