/*
 * Builds the sentences the load manager shows about overweight payloads, failed saves and the
 * "Load to..." window, and turns the text typed in that window's boxes into numbers. The functions
 * keep no state and open no window: each works from its arguments alone, and the caller shows the
 * result. Weights arrive in kilograms and are converted only as the text is put together, except
 * for random cargo, which arrives in the window's unit.
 */
#include "fleetpanel/loadmanager/load_manager_messages.h"

#include "common/numbers.h"
#include "common/text.h"
#include "common/files.h"

namespace loadmanager {

std::string OverMaxZeroFuelWeightQuestion(const aircraft::Aircraft& type, const aircraft::LimitsInForce& limits,
                                          int zeroFuelWeightKg, float weightFactor) {
  // The room is negative above the maximum, so the text negates it to show the excess: a maximum
  // of 60000 kg and a load of 61500 kg give a room of -1500, shown as 1500. Call this only for a
  // load above the maximum, or the excess would read as negative.
  const payload::ZeroFuelRoom room = payload::RoomBelowMaxZeroFuelWeight(limits.maxZeroFuelWeightKg, zeroFuelWeightKg);
  const std::string unit = " " + std::string(common::WeightUnit::FromFactor(weightFactor).suffix);
  auto shown = [&](int kg) { return common::FormatInt(payload::ShownWeight(kg, weightFactor)) + unit; };
  return "The zero fuel weight of this payload, " + shown(zeroFuelWeightKg) +
         ", is above the maximum zero fuel weight of the " + std::string(type.name) + " (" +
         shown(room.maxZeroFuelWeightKg) + ", " + std::string(aircraft::VariantInForce(type, limits).name) + ") by " +
         shown(-room.roomKg) + ".\n\nSave this payload anyway?";
}

std::string PayloadNotSavedMessage(const payload::PayloadSaveResult& result) {
  // Both lists empty means that no file was there to write, so there is no path to name.
  if (result.failed.empty() && result.written.empty())
    return "The new payload was not saved: the aircraft file (aircraft.cfg) is no longer there.";
  std::string text = result.failed.size() == 1 ? "The new payload could not be written to this aircraft file:\n"
                                               : "The new payload could not be written to these aircraft files:\n";
  for (const std::string& path : result.failed) text += path + "\n";
  text += result.failed.size() == 1 ? "The payload was not saved there; the file was left as it was."
                                    : "The payload was not saved there; the files were left as they were.";
  if (const std::string_view cause = common::WriteFailureSentence(result.failureCause); !cause.empty())
    text.append("\n").append(cause);
  if (!result.written.empty()) {
    text += "\n\nIt was saved in:\n";
    // The line break goes before each path but the first, so the message does not end in a blank
    // line.
    for (std::size_t i = 0; i < result.written.size(); ++i) text += (i ? "\n" : "") + result.written[i];
  }
  return text;
}

LoadFigure ReadLoadFigure(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t from = 0, to = text.size();
  while (from < to && isSpace(text[from])) ++from;
  while (to > from && isSpace(text[to - 1])) --to;
  const std::string_view figure = text.substr(from, to - from);
  // The default LoadFigure is a valid answer without a value, which keeps an empty box apart from
  // a typed 0.
  if (figure.empty()) return {};
  std::size_t digits = figure[0] == '-' || figure[0] == '+' ? 1 : 0;
  // A sign alone has no digits to read.
  if (digits == figure.size()) return {false, std::nullopt};
  for (std::size_t i = digits; i < figure.size(); ++i) {
    if (figure[i] < '0' || figure[i] > '9') return {false, std::nullopt};
  }
  // More than nine digits may not fit; ParseLeadingInt would saturate.
  std::size_t first = digits;
  while (first + 1 < figure.size() && figure[first] == '0') ++first;
  // Leading zeros do not count: "-0000000012" has two digits left and reads as -12. The largest
  // figure let through, 999999999, fits in a 32-bit int. Negative figures pass too, so range
  // checks are up to the caller.
  if (figure.size() - first > 9) return {false, std::nullopt};
  return {true, common::ParseLeadingInt(figure)};
}

std::string NotAWholeNumberMessage(std::string_view box, std::string_view text) {
  return "The " + std::string(box) + " box holds \"" + std::string(text) +
         "\", which is not a whole number.\nType a whole number, such as 150 or 3000, or leave the box empty.";
}

std::string LoadToRulesNote(std::string_view unitSuffix) {
  const std::string unit(unitSuffix);
  return "Fill in any of the three; an empty box keeps that part of the load as it stands. Passengers are seated "
         "in proportion to the seats of each cabin zone, cargo fills both holds in whole percent as near the "
         "weight as they allow, and a target ZFW takes passengers first (" +
         std::to_string(payload::kPersonKg) + " kg each), then cargo. Weights in " + unit + ".";
}

// Baggage and freight stay in kilograms whatever the suffix, so in pounds they do not add up to
// the cargo figure.
std::string RandomLoadNote(const loading::RandomLoad& drawn, std::string_view unitSuffix) {
  return "Random load, seed " + std::to_string(drawn.seed) + ": load factor " +
         std::to_string(drawn.loadFactorPercent) + " %, " + std::to_string(drawn.passengers) + " passengers and " +
         std::to_string(drawn.cargo) + " " + std::string(unitSuffix) +
         " of cargo (drawn: " + std::to_string(drawn.baggageKg) + " kg baggage, " + std::to_string(drawn.freightKg) +
         " kg freight; a load above the maximum ZFW loses cargo, then passengers). OK places it.";
}

}  // namespace loadmanager
