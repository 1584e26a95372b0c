// Payload of one aircraft: passengers in the two cabin zones, the two cargo
// holds and the empty weight, the weights derived from them in the display
// unit, the zero-fuel weight, and the payload stations of the aircraft's
// aircraft.cfg (section "WEIGHT_AND_BALANCE") they are read from and written to.
//
// Weights are whole kilograms internally. The stations of aircraft.cfg hold
// pounds. All arithmetic is double precision, evaluated in the order given;
// the pound display factor is the single-precision value nearest to 2.2045855.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/profile.h"
#include "common/weights.h"
#include "fleetpanel/aircraft/aircraft.h"

namespace payload {

// Mass of one person in either cabin zone (crew included), kg.
inline constexpr int kPersonKg = 75;
// Kilograms per pound (reading a station), pounds per kilogram (writing one),
// and the display factors of the two units.
using common::kKgPerLb;
using common::kKilogramDisplayFactor;
using common::kLbPerKg;
using common::kPoundDisplayFactor;
// One seventy-fifth, used when reading a cabin station.
inline constexpr double kOneSeventyFifth = 0.013333333333333334;
// Percent factor of a hold, used when reading a hold station.
inline constexpr double kHoldPercentFactor = 45.36;

// Section and keys of aircraft.cfg.
inline constexpr std::string_view kWeightSection = "WEIGHT_AND_BALANCE";
inline constexpr std::string_view kEmptyWeightKey = "empty_weight";
inline constexpr std::string_view kBusinessStationKey = "station_load.4";
inline constexpr std::string_view kEconomyStationKey = "station_load.5";
inline constexpr std::string_view kForwardHoldStationKey = "station_load.2";
inline constexpr std::string_view kAftHoldStationKey = "station_load.3";
// Capacity of the read buffer, terminator included.
inline constexpr std::size_t kStationReadSize = 99;

// The payload facts of one type (seats, holds, default empty weight): its row
// of the aircraft table carries them.
using aircraft::PayloadSpec;

// What one station of the loaded file held: whether it was there, the load it
// read as (limited to its range) and, when the stored weight lies within the
// limits the window shows, that weight in pounds. A save keeps this weight
// exactly for as long as the load stays what it read as, and writes no station
// that was missing while its load stays 0, so that saving an unchanged payload
// changes no byte of any file.
struct StoredStation {
  bool present = false;
  int load = 0;
  std::optional<int> pounds;
};

// The four stations in the order of the loads: business (station_load.4),
// economy (.5), forward hold (.2), aft hold (.3).
using StoredStations = std::array<StoredStation, 4>;

// The payload of one aircraft as the load manager holds it.
struct PayloadState {
  float weightFactor = kKilogramDisplayFactor;  // 1.0 for kg, kPoundDisplayFactor for lb
  int emptyWeightKg = 0;
  int businessPax = 0;                   // 0..maxBusinessPax (crew on the ACJ)
  int economyPax = 0;                    // 0..maxEconomyPax (guests on the ACJ)
  int forwardCargoPct = 0;               // 0..100
  int forwardCargoWeight = 0;            // display unit, as last recomputed
  int aftCargoPct = 0;                   // 0..100
  int aftCargoWeight = 0;                // display unit, as last recomputed
  std::string mainCfgPath;               // aircraft.cfg of the type's folder
  std::string iaeCfgPath;                // aircraft.cfg of the IAE folder; empty when the type has none
  bool isInstalled = false;              // at least one of the two files can be read
  std::optional<StoredStations> stored;  // what LoadPayload found; nothing for a payload not loaded
};

// What one recomputation shows; every weight is in the display unit except
// zfwKg.
struct PayloadWeights {
  int businessWeight = 0;
  int economyWeight = 0;
  int paxWeight = 0;
  int forwardCargoWeight = 0;
  int aftCargoWeight = 0;
  int cargoWeight = 0;
  int aircraftWeight = 0;
  int zfwKg = 0;  // becomes CurrentZfwKg
  int zfw = 0;
};

// --- Reading one value ------------------------------------------------------
// Each takes what the profile read returned for the key (kUndefined when the
// key is absent) and applies the reading rules; none of them limits the result
// to its range (LoadPayload does).
int EmptyWeightKgFromText(std::string_view readResult, const PayloadSpec& spec);
int PaxFromStationText(std::string_view readResult);
int CargoPctFromStationText(std::string_view readResult, int holdKg);

// Limits the four loads to their ranges (a larger value becomes the maximum, a
// negative one 0), as the dialog's trackbars do.
void ClampPayload(PayloadState& state, const PayloadSpec& spec);

// Fills emptyWeightKg and the four loads from the file at PATH, each load
// limited to its range, and records what each station held (stored). A missing
// or unreadable file counts as every key absent.
void LoadPayload(PayloadState& state, std::string_view path, const PayloadSpec& spec);

// LoadPayload from FILE, a snapshot that indexes the weight section.
void LoadPayloadFrom(PayloadState& state, const common::ProfileSnapshot& file, const PayloadSpec& spec);

// A station of aircraft.cfg that the payload does not set (the pilots' seats,
// an observer): the simulator carries its weight all the same, so it belongs
// to the dry operating weight.
struct OtherStation {
  int number = 0;       // N of "station_load.N"
  double pounds = 0.0;  // its weight as the file states it
  std::string name;     // what follows its four numbers, without separators or comment marks ("Pilot"); may be empty
};

// Every station_load.N of FILE's weight section other than the four payload
// stations, by N, with a weight above 0 (a station that holds nothing, or no
// number, weighs nothing).
std::vector<OtherStation> OtherStationsOf(const common::ProfileSnapshot& file);

// The values shown for STATE, without side effects.
PayloadWeights ComputePayloadWeights(const PayloadState& state, const PayloadSpec& spec);

// ComputePayloadWeights, then stores forwardCargoWeight and aftCargoWeight in
// STATE and the zero-fuel weight in kg in CURRENT_ZFW_KG (the run's
// CurrentZfwKg, which the load manager passes).
PayloadWeights RecomputePayload(PayloadState& state, const PayloadSpec& spec, int& currentZfwKg);

// Whole-pound weights written into the stations (independent of weightFactor):
// a station whose load is still the one it was loaded with keeps its stored
// weight when that lies within the limits; any other gets the weight of its load.
struct StationPounds {
  int business;     // station_load.4
  int economy;      // station_load.5
  int forwardHold;  // station_load.2
  int aftHold;      // station_load.3
};
StationPounds StationPoundsFor(const PayloadState& state, const PayloadSpec& spec);

// The four station writes in the order they are written: station_load.4, .5,
// .2, .3, each value enclosed in double quotes. Loads outside their ranges are
// limited first.
std::vector<common::ProfileWrite> StationWrites(const PayloadState& state, const PayloadSpec& spec);

// The station writes that make the file CONTENT hold STATE's payload: a station
// whose value already starts with its weight is left alone (no write), as is a
// station that the loaded file lacked while its load is unchanged; a
// station line that opens with four numbers keeps its three positions and
// every character after its weight (a comment, or the station's name): only
// the weight changes. A line without four numbers, or a missing one, is
// written with the station's fixed positions and its own name.
std::vector<common::ProfileWrite> StationWritesInto(std::string_view content, const PayloadState& state,
                                                    const PayloadSpec& spec);

// Makes the existing file at PATH hold the payload: the writes of
// StationWritesInto as one atomic batch, or no write at all when every station
// already holds its weight (the file keeps every byte). Returns false, leaving
// the file as it was, when the write fails. The caller writes only to a file
// that exists (FileExists) so that no aircraft.cfg is ever created.
bool SavePayload(const PayloadState& state, std::string_view path, const PayloadSpec& spec);

// A change that a caller makes to a loaded payload before it is saved.
using PayloadChange = std::function<void(PayloadState&)>;

// LoadPayload from the existing file at PATH, CHANGE, then SavePayload into
// that file, with one read of it under its write lock (common::EditProfile):
// the file's bytes are in memory once, and only its weight section is looked
// up. Afterwards STATE holds the loaded and changed payload whatever the save
// gave (a file that cannot be read loads as every key absent). Returns as
// SavePayload does.
bool LoadChangeAndSavePayload(PayloadState& state, std::string_view path, const PayloadSpec& spec,
                              const PayloadChange& change);

}  // namespace payload
