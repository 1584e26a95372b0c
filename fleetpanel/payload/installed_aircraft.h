// The installed aircraft of one type, read once per flow: its row of the
// aircraft table, which of its aircraft.cfg files are there, the file its
// values come from, the weight limits in force and the payload saved in that
// file. The load manager, the fuel planner, the loadsheet and fleetcli all
// start from this record. Below it: where a payload is saved (every file of
// the type that exists) and the room below the maximum zero fuel weight.
// Window-free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/payload/balance.h"
#include "fleetpanel/payload/payload.h"

namespace payload {

inline bool HasIaeFolder(const aircraft::Aircraft& type) { return !type.iaeCfgPath.empty(); }

struct InstalledAircraft {
  const aircraft::Aircraft* row = nullptr;
  aircraft::InstalledFiles files;  // the type's files below the simulator folder, and which exist
  // The file the payload, the limits and the other stations are read from
  // and the payload of a change is loaded from: the main file, else the IAE
  // file; empty when the type is not installed.
  std::string valuesPath;
  aircraft::LimitsInForce limits;
  // The payload saved in valuesPath as the load manager opens it (kilograms,
  // paths and isInstalled set); the defaults of a file without stations when
  // the type is not installed.
  PayloadState saved;
  // The stations of valuesPath that the payload does not set (the pilots).
  std::vector<OtherStation> otherStations;
  // What the balance takes from valuesPath: the empty weight's CG, every
  // station's position, the tanks, the wing (empty when not installed).
  balance::BalanceFacts balance;

  bool IsInstalled() const { return files.IsInstalled(); }
};

// The record of ROW below SIM_ROOT: the installation test, then (when
// installed) one read of the values file's weight, fuel and geometry sections
// for the payload, the limits, the other stations and the balance facts.
InstalledAircraft ReadInstalledAircraft(const aircraft::Aircraft& row, std::string_view simRoot);

// The same with the installation test already made (FILES, from
// aircraft::FindInstalledFiles): for a caller that looks at the files before
// anything is read from them.
InstalledAircraft ReadInstalledAircraft(const aircraft::Aircraft& row, aircraft::InstalledFiles files);

// Outcome of the save step after OK.
struct PayloadSaveResult {
  std::vector<std::string> written;  // files that now hold the payload, in write order
  std::vector<std::string> failed;   // files that exist but could not be written
  int zfwKg = 0;                     // zero-fuel weight (kg) of the payload saved: what SavedZfwKg keeps
  // What the system said was in the way of the first failed file.
  common::WriteFailureCause failureCause = common::WriteFailureCause::Unknown;
  // True only when at least one file was written and none failed: the caller
  // may then announce that the payload has been saved.
  bool Ok() const { return !written.empty() && failed.empty(); }
};

// The save step after OK: writes the four station lines into mainCfgPath if
// that file exists, then (types with an IAE folder) into iaeCfgPath if that
// file exists. A missing file is skipped, never created. zfwKg is the
// zero-fuel weight of the payload saved, formed as the last recomputation of
// the same state formed it (in the unit in force).
PayloadSaveResult SaveAircraftPayload(const PayloadState& state, const aircraft::Aircraft& type);

// The payload of the values file (the main file, else the IAE file), CHANGE,
// then the save into every file of the type that exists, with one read of the
// values file, which gives the payload and takes it in the same
// read-modify-write (LoadChangeAndSavePayload): for a change made without the
// window, such as a command's. STATE (paths set, as the record's saved
// payload) ends holding the loaded and changed payload.
PayloadSaveResult ChangeAircraftPayload(PayloadState& state, const aircraft::Aircraft& type,
                                        const PayloadChange& change);

// --- The maximum zero fuel weight ---------------------------------------------

// The payload's zero fuel weight against a maximum zero fuel weight: the room
// left below it, negative when above.
struct ZeroFuelRoom {
  int maxZeroFuelWeightKg = 0;
  int roomKg = 0;
  bool exceeded = false;  // above the limit; exactly at it holds
};
ZeroFuelRoom RoomBelowMaxZeroFuelWeight(int maxZeroFuelWeightKg, int zeroFuelWeightKg);

// A weight in kilograms as the load manager shows it in the unit of
// WEIGHT_FACTOR: truncate(kg * factor), toward zero for a negative room.
int ShownWeight(int kilograms, float weightFactor);

}  // namespace payload
