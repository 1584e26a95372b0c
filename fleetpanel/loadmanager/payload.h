// Payload of one aircraft: passengers in the two cabin zones, the two cargo
// holds and the empty weight, the weights derived from them in the display
// unit, the zero-fuel weight, and the payload stations of the aircraft's
// aircraft.cfg (section "WEIGHT_AND_BALANCE") they are read from and written to.
//
// Weights are whole kilograms internally. The stations of aircraft.cfg hold
// pounds. All arithmetic is double precision, evaluated in the order given;
// the pound display factor is the single-precision value nearest to 2.2045855.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/profile.h"

namespace loadmanager {

// Mass of one person in either cabin zone (crew included), kg.
inline constexpr int kPersonKg = 75;
// Kilograms per pound, used when reading a station.
inline constexpr double kKgPerLb = 0.4536;
// Pounds per kilogram, used when writing a station (the reciprocal of 0.4536).
inline constexpr double kLbPerKg = 2.204585537918871;
// One seventy-fifth, used when reading a cabin station.
inline constexpr double kOneSeventyFifth = 0.013333333333333334;
// Percent factor of a hold, used when reading a hold station.
inline constexpr double kHoldPercentFactor = 45.36;
// Display factor for pounds: the float nearest to 2.2045855
// (2.204585552215576 when widened to double).
inline constexpr float kPoundDisplayFactor = 2.2045855f;
// Display factor for kilograms.
inline constexpr float kKilogramDisplayFactor = 1.0f;

// Section and keys of aircraft.cfg.
inline constexpr std::string_view kWeightSection = "WEIGHT_AND_BALANCE";
inline constexpr std::string_view kEmptyWeightKey = "empty_weight";
inline constexpr std::string_view kBusinessStationKey = "station_load.4";
inline constexpr std::string_view kEconomyStationKey = "station_load.5";
inline constexpr std::string_view kForwardHoldStationKey = "station_load.2";
inline constexpr std::string_view kAftHoldStationKey = "station_load.3";
// Capacity of the read buffer, terminator included.
inline constexpr std::size_t kStationReadSize = 99;

// Constants of one aircraft type.
struct PayloadSpec {
  int maxBusinessPax;        // seats of the first cabin zone
  int maxEconomyPax;         // seats of the second cabin zone
  int defaultEmptyWeightLb;  // empty weight when the file gives none
  int forwardHoldKg;         // forward hold capacity at 100 %
  int aftHoldKg;             // aft hold capacity at 100 %
};

// The payload of one open load manager.
struct PayloadState {
  float weightFactor = kKilogramDisplayFactor;  // 1.0 for kg, kPoundDisplayFactor for lb
  int emptyWeightKg = 0;
  int businessPax = 0;          // 0..maxBusinessPax (crew on the ACJ)
  int economyPax = 0;           // 0..maxEconomyPax (guests on the ACJ)
  int forwardCargoPct = 0;      // 0..100
  int forwardCargoWeight = 0;   // display unit, as last recomputed
  int aftCargoPct = 0;          // 0..100
  int aftCargoWeight = 0;       // display unit, as last recomputed
  std::string mainCfgPath;      // aircraft.cfg of the type's folder
  std::string iaeCfgPath;       // aircraft.cfg of the IAE folder; empty when the type has none
  bool isInstalled = false;     // at least one of the two files can be read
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
// limited to its range. A missing or unreadable file counts as every key absent.
void LoadPayload(PayloadState& state, std::string_view path, const PayloadSpec& spec);

// The values shown for STATE, without side effects.
PayloadWeights ComputePayloadWeights(const PayloadState& state, const PayloadSpec& spec);

// ComputePayloadWeights, then stores forwardCargoWeight and aftCargoWeight in
// STATE and the zero-fuel weight in kg in CURRENT_ZFW_KG (the run's
// CurrentZfwKg, which the load manager passes).
PayloadWeights RecomputePayload(PayloadState& state, const PayloadSpec& spec, int& currentZfwKg);

// Whole-pound weights written into the stations (independent of weightFactor).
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

// Writes the four station lines into the existing file at PATH as one atomic
// batch. Returns false, leaving the file as it was, when the write fails. The
// caller writes only to a file that exists (FileExists) so that no
// aircraft.cfg is ever created.
bool SavePayload(const PayloadState& state, std::string_view path, const PayloadSpec& spec);

}  // namespace loadmanager
