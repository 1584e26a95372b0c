#include "fleetpanel/loadmanager/load_manager_messages.h"

#include "common/numbers.h"
#include "common/text.h"
#include "common/files.h"

namespace loadmanager {

std::string OverMaxZeroFuelWeightQuestion(const aircraft::Aircraft& type, const aircraft::LimitsInForce& limits,
                                          int zeroFuelWeightKg, float weightFactor) {
  const payload::ZeroFuelRoom room = payload::RoomBelowMaxZeroFuelWeight(limits.maxZeroFuelWeightKg, zeroFuelWeightKg);
  const std::string unit = " " + std::string(common::WeightUnit::FromFactor(weightFactor).suffix);
  auto shown = [&](int kg) { return common::FormatInt(payload::ShownWeight(kg, weightFactor)) + unit; };
  return "The zero fuel weight of this payload, " + shown(zeroFuelWeightKg) +
         ", is above the maximum zero fuel weight of the " + std::string(type.name) + " (" +
         shown(room.maxZeroFuelWeightKg) + ", " + std::string(aircraft::VariantInForce(type, limits).name) + ") by " +
         shown(-room.roomKg) + ".\n\nSave this payload anyway?";
}

std::string PayloadNotSavedMessage(const payload::PayloadSaveResult& result) {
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
    for (std::size_t i = 0; i < result.written.size(); ++i) text += (i ? "\n" : "") + result.written[i];
  }
  return text;
}

}  // namespace loadmanager
