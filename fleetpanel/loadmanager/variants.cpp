#include "fleetpanel/loadmanager/variants.h"

#include <array>

#include "common/files.h"
#include "common/numbers.h"
#include "common/text.h"

namespace loadmanager {

namespace {

using aircraft::AircraftOf;

constexpr std::array<LoadManagerVariant, 5> kVariants{{
    {AircraftOf(kA318), "Business Class", "Economy Class", {8, 99, 86650, 1614, 2131}},
    {AircraftOf(kA319), "Business Class", "Economy Class", {8, 116, 89500, 2260, 3020}},
    {AircraftOf(kA320), "Business Class", "Economy Class", {12, 138, 93500, 3402, 4536}},
    {AircraftOf(kA321), "Business Class", "Economy Class", {16, 169, 106300, 5670, 5670}},
    {AircraftOf(kACJ), "Crew", "Guests", {6, 36, 89500, 2260, 3020}},
}};

}  // namespace

std::span<const LoadManagerVariant> LoadManagerVariants() { return kVariants; }

const LoadManagerVariant* FindLoadManagerVariant(int aircraftType) {
  for (const auto& v : kVariants)
    if (v.aircraftType == aircraftType) return &v;
  return nullptr;
}

const LoadManagerVariant* FindLoadManagerVariant(std::string_view name) {
  for (const auto& v : kVariants)
    if (common::EqualsIgnoreCase(v.name, name)) return &v;
  return nullptr;
}

void SetUpAircraftFiles(PayloadState& state, const LoadManagerVariant& variant, std::string_view simRoot) {
  const aircraft::InstalledFiles files = aircraft::FindInstalledFiles(variant, simRoot);
  state.mainCfgPath = files.mainCfgPath;
  state.iaeCfgPath = files.iaeCfgPath;
  state.isInstalled = files.IsInstalled();
}

void LoadAircraftPayload(PayloadState& state, const LoadManagerVariant& variant) {
  state.weightFactor = kKilogramDisplayFactor;
  LoadPayload(state, state.mainCfgPath, variant.spec);
}

namespace {

// Saves into the file at PATH through SAVE when that file exists, and notes
// in RESULT how it went (with the cause of the first failure); a missing file
// is skipped.
template <class Save>
void SaveIfThere(PayloadSaveResult& result, const std::string& path, Save save) {
  if (path.empty() || !common::FileExists(path)) return;
  if (save(path)) {
    result.written.push_back(path);
    return;
  }
  if (result.failed.empty()) result.failureCause = common::LastWriteFailureCause();
  result.failed.push_back(path);
}

}  // namespace

PayloadSaveResult SaveAircraftPayload(const PayloadState& state, const LoadManagerVariant& variant) {
  PayloadSaveResult result;
  result.zfwKg = ComputePayloadWeights(state, variant.spec).zfwKg;
  const auto save = [&](const std::string& path) { return SavePayload(state, path, variant.spec); };
  SaveIfThere(result, state.mainCfgPath, save);
  if (HasIaeVariant(variant)) SaveIfThere(result, state.iaeCfgPath, save);
  return result;
}

PayloadSaveResult ChangeAircraftPayload(PayloadState& state, const LoadManagerVariant& variant,
                                        const PayloadChange& change) {
  state.weightFactor = kKilogramDisplayFactor;
  PayloadSaveResult result;
  bool loaded = false;
  SaveIfThere(result, state.mainCfgPath, [&](const std::string& path) {
    loaded = true;
    return LoadChangeAndSavePayload(state, path, variant.spec, change);
  });
  if (!loaded) {  // no main file: the payload of a file whose keys are all absent
    LoadPayload(state, state.mainCfgPath, variant.spec);
    change(state);
  }
  if (HasIaeVariant(variant)) {
    SaveIfThere(result, state.iaeCfgPath,
                [&](const std::string& path) { return SavePayload(state, path, variant.spec); });
  }
  result.zfwKg = ComputePayloadWeights(state, variant.spec).zfwKg;
  return result;
}

ZeroFuelRoom RoomBelowMaxZeroFuelWeight(const aircraft::LimitsInForce& limits, int zeroFuelWeightKg) {
  ZeroFuelRoom room;
  room.maxZeroFuelWeightKg = limits.maxZeroFuelWeightKg;
  room.roomKg = room.maxZeroFuelWeightKg - zeroFuelWeightKg;
  room.exceeded = room.roomKg < 0;
  return room;
}

int ShownWeight(int kilograms, float weightFactor) {
  return common::TruncateToInt(kilograms * static_cast<double>(weightFactor));
}

std::string OverMaxZeroFuelWeightQuestion(const LoadManagerVariant& variant, const aircraft::LimitsInForce& limits,
                                          int zeroFuelWeightKg, float weightFactor) {
  const ZeroFuelRoom room = RoomBelowMaxZeroFuelWeight(limits, zeroFuelWeightKg);
  const std::string unit = weightFactor == kKilogramDisplayFactor ? " kg" : " lb";
  auto shown = [&](int kg) { return common::FormatInt(ShownWeight(kg, weightFactor)) + unit; };
  return "The zero fuel weight of this payload, " + shown(zeroFuelWeightKg) +
         ", is above the maximum zero fuel weight of the " + std::string(variant.name) + " (" +
         shown(room.maxZeroFuelWeightKg) + ", " + std::string(aircraft::VariantInForce(variant, limits).name) +
         ") by " + shown(-room.roomKg) + ".\n\nSave this payload anyway?";
}

std::string PayloadNotSavedMessage(const PayloadSaveResult& result) {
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
