#include "fleetpanel/payload/installed_aircraft.h"

#include "common/files.h"
#include "common/numbers.h"
#include "common/profile.h"

#include <utility>

namespace payload {

InstalledAircraft ReadInstalledAircraft(const aircraft::Aircraft& row, std::string_view simRoot) {
  return ReadInstalledAircraft(row, aircraft::FindInstalledFiles(row, simRoot));
}

InstalledAircraft ReadInstalledAircraft(const aircraft::Aircraft& row, aircraft::InstalledFiles files) {
  InstalledAircraft record;
  record.row = &row;
  record.files = std::move(files);
  record.valuesPath = record.files.ReadablePath();
  record.saved.mainCfgPath = record.files.mainCfgPath;
  record.saved.iaeCfgPath = record.files.iaeCfgPath;
  record.saved.isInstalled = record.IsInstalled();
  // One read of the weight, fuel and geometry sections gives the payload,
  // the take-off limit's source, the other stations and the balance facts; a
  // type that is not installed reads as a file without any of them.
  const common::ProfileSnapshot file =
      record.valuesPath.empty()
          ? common::ProfileSnapshot(std::string_view(), {kWeightSection})
          : common::ProfileSnapshot::Read(record.valuesPath,
                                          {kWeightSection, balance::kFuelSection, balance::kGeometrySection});
  record.saved.weightFactor = kKilogramDisplayFactor;
  LoadPayloadFrom(record.saved, file, row.payload);
  const std::string maxGrossWeight =
      file.GetString(aircraft::kWeightSection, aircraft::kMaxGrossWeightKey, common::kUndefined, kStationReadSize);
  record.limits = aircraft::LimitsFor(
      row, maxGrossWeight == common::kUndefined ? std::nullopt : std::optional<std::string_view>(maxGrossWeight));
  record.otherStations = OtherStationsOf(file);
  record.balance = balance::BalanceFactsOf(file);
  return record;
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

PayloadSaveResult SaveAircraftPayload(const PayloadState& state, const aircraft::Aircraft& type) {
  PayloadSaveResult result;
  result.zfwKg = ComputePayloadWeights(state, type.payload).zfwKg;
  const auto save = [&](const std::string& path) { return SavePayload(state, path, type.payload); };
  SaveIfThere(result, state.mainCfgPath, save);
  if (HasIaeFolder(type)) SaveIfThere(result, state.iaeCfgPath, save);
  return result;
}

PayloadSaveResult ChangeAircraftPayload(PayloadState& state, const aircraft::Aircraft& type,
                                        const PayloadChange& change) {
  state.weightFactor = kKilogramDisplayFactor;
  PayloadSaveResult result;
  bool loaded = false;
  const auto loadChangeAndSave = [&](const std::string& path) {
    loaded = true;
    return LoadChangeAndSavePayload(state, path, type.payload, change);
  };
  const auto save = [&](const std::string& path) { return SavePayload(state, path, type.payload); };
  // The payload comes from the file it is saved to first: the main file, or
  // the IAE file when the main file is missing.
  SaveIfThere(result, state.mainCfgPath, loadChangeAndSave);
  if (HasIaeFolder(type)) {
    if (loaded) {
      SaveIfThere(result, state.iaeCfgPath, save);
    } else {
      SaveIfThere(result, state.iaeCfgPath, loadChangeAndSave);
    }
  }
  if (!loaded) {  // no file left: the payload of a file whose keys are all absent
    LoadPayload(state, std::string_view(), type.payload);
    change(state);
  }
  result.zfwKg = ComputePayloadWeights(state, type.payload).zfwKg;
  return result;
}

ZeroFuelRoom RoomBelowMaxZeroFuelWeight(int maxZeroFuelWeightKg, int zeroFuelWeightKg) {
  ZeroFuelRoom room;
  room.maxZeroFuelWeightKg = maxZeroFuelWeightKg;
  room.roomKg = maxZeroFuelWeightKg - zeroFuelWeightKg;
  room.exceeded = room.roomKg < 0;
  return room;
}

int ShownWeight(int kilograms, float weightFactor) {
  return common::TruncateToInt(kilograms * static_cast<double>(weightFactor));
}

}  // namespace payload
