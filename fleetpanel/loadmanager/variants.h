// The five aircraft types of the load manager: their constants, where their
// aircraft.cfg files lie below the simulator folder, how a type counts as
// installed, which file is read when a load manager opens and which files are
// written after OK. Window-free: the dialog classes build on these.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/loadmanager/payload.h"

namespace loadmanager {

// Values of AircraftType.
using aircraft::kA318;
using aircraft::kA319;
using aircraft::kA320;
using aircraft::kA321;
using aircraft::kACJ;
using aircraft::kNoAircraft;

// One type as its load manager sees it: its row of the aircraft table
// (name, caption, template, pictures, files) and what only the payload needs.
struct LoadManagerVariant : aircraft::Aircraft {
  std::string_view firstZoneLabel;   // "Business Class" (ACJ: "Crew")
  std::string_view secondZoneLabel;  // "Economy Class" (ACJ: "Guests")
  PayloadSpec spec;
};

// The five types, in AircraftType order.
std::span<const LoadManagerVariant> LoadManagerVariants();

// The type of AIRCRAFT_TYPE (1..5), or nullptr.
const LoadManagerVariant* FindLoadManagerVariant(int aircraftType);

// The type named NAME ("A318"... "ACJ", any case), or nullptr.
const LoadManagerVariant* FindLoadManagerVariant(std::string_view name);

inline bool HasIaeVariant(const LoadManagerVariant& variant) { return !variant.iaeCfgPath.empty(); }

// Construction of a load manager: sets mainCfgPath and iaeCfgPath below
// SIM_ROOT (iaeCfgPath stays empty for types without an IAE folder) and
// isInstalled, by the aircraft table's installation test
// (aircraft::FindInstalledFiles). Reads nothing else.
void SetUpAircraftFiles(PayloadState& state, const LoadManagerVariant& variant, std::string_view simRoot);

// Opening: the load manager starts in kilograms and loads the payload from
// mainCfgPath only (the IAE file is never read). Call SetUpAircraftFiles first.
void LoadAircraftPayload(PayloadState& state, const LoadManagerVariant& variant);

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
PayloadSaveResult SaveAircraftPayload(const PayloadState& state, const LoadManagerVariant& variant);

// LoadAircraftPayload, CHANGE, then SaveAircraftPayload, with one read of the
// main file, which gives the payload and takes it in the same read-modify-write
// (LoadChangeAndSavePayload): for a change made without the window, such as a
// command's. STATE and the result are those of the three steps.
PayloadSaveResult ChangeAircraftPayload(PayloadState& state, const LoadManagerVariant& variant,
                                        const PayloadChange& change);

// --- The maximum zero fuel weight ---------------------------------------------

// The payload's zero fuel weight against the maximum zero fuel weight of the
// weight variant in force: the room left below it, negative when above.
struct ZeroFuelRoom {
  int maxZeroFuelWeightKg = 0;
  int roomKg = 0;
  bool exceeded = false;  // above the limit; exactly at it holds
};
ZeroFuelRoom RoomBelowMaxZeroFuelWeight(const aircraft::LimitsInForce& limits, int zeroFuelWeightKg);

// A weight in kilograms as the load manager shows it in the unit of
// WEIGHT_FACTOR: truncate(kg * factor), toward zero for a negative room.
int ShownWeight(int kilograms, float weightFactor);

// OK with a payload above the maximum zero fuel weight asks once, Yes to save
// anyway (pilots sometimes fly overweight on purpose), No to go back to the
// load manager. Weights in the unit of WEIGHT_FACTOR; the limit and the
// variant named are those of LIMITS.
inline constexpr std::string_view kOverMaxZeroFuelWeightCaption = "WARNING";
std::string OverMaxZeroFuelWeightQuestion(const LoadManagerVariant& variant, const aircraft::LimitsInForce& limits,
                                          int zeroFuelWeightKg, float weightFactor);

// --- What the load manager flow tells the user ------------------------------
inline constexpr std::string_view kErrorCaption = "ERROR";
inline constexpr std::string_view kWarningCaption = "WARNING";
// Every existing file of the type holds the new payload (caption "WARNING",
// information).
inline constexpr std::string_view kPayloadSavedMessage =
    "The new payload has been saved in the aircraft file (aircraft.cfg).\n"
    "It will be taken into account next time the aircraft is loaded in FS.";
// A file could not be written (caption "ERROR", error icon): names each file
// that was left as it was and, when one was, the file that holds the payload;
// also when no file was there any more to be written.
std::string PayloadNotSavedMessage(const PayloadSaveResult& result);

}  // namespace loadmanager
