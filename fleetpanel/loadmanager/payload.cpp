#include "fleetpanel/loadmanager/payload.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "common/files.h"
#include "common/text.h"

namespace loadmanager {

namespace {

// Drops the fraction, as a conversion from double to int does. Values outside
// the int range (only possible with absurd file contents) saturate instead of
// being undefined.
int Truncate(double value) {
  if (!(value == value)) return 0;  // NaN
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

bool IsAbsent(std::string_view readResult) { return readResult == common::kUndefined; }

// The leading integer of a present value; a text without one counts as -1.
int LeadingValue(std::string_view readResult) { return common::ParseLeadingInt(readResult).value_or(-1); }

std::string StationValue(const char* format, int pounds) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, pounds);
  return buffer;
}

std::string ReadStation(std::string_view path, std::string_view key) {
  return common::GetProfileString(path, kWeightSection, key, common::kUndefined, kStationReadSize);
}

}  // namespace

int EmptyWeightKgFromText(std::string_view readResult, const PayloadSpec& spec) {
  if (IsAbsent(readResult)) return Truncate(spec.defaultEmptyWeightLb * kKgPerLb);
  const int v = LeadingValue(readResult);
  if (v > 0) return Truncate(v * kKgPerLb + 0.5);
  return Truncate(spec.defaultEmptyWeightLb * kKgPerLb + 0.5);
}

int PaxFromStationText(std::string_view readResult) {
  if (IsAbsent(readResult)) return 0;
  const int v = LeadingValue(readResult);
  if (v <= 0) return 0;
  return Truncate(v * kKgPerLb * kOneSeventyFifth + 0.5);
}

int CargoPctFromStationText(std::string_view readResult, int holdKg) {
  if (IsAbsent(readResult)) return 0;
  const int v = LeadingValue(readResult);
  if (v <= 0) return 0;
  return Truncate(v * kHoldPercentFactor / holdKg + 0.5);
}

void ClampPayload(PayloadState& state, const PayloadSpec& spec) {
  state.businessPax = std::clamp(state.businessPax, 0, spec.maxBusinessPax);
  state.economyPax = std::clamp(state.economyPax, 0, spec.maxEconomyPax);
  state.forwardCargoPct = std::clamp(state.forwardCargoPct, 0, 100);
  state.aftCargoPct = std::clamp(state.aftCargoPct, 0, 100);
}

void LoadPayload(PayloadState& state, std::string_view path, const PayloadSpec& spec) {
  // Read in the order the stations have always been read.
  const std::string emptyWeight = ReadStation(path, kEmptyWeightKey);
  const std::string business = ReadStation(path, kBusinessStationKey);
  const std::string economy = ReadStation(path, kEconomyStationKey);
  const std::string forwardHold = ReadStation(path, kForwardHoldStationKey);
  const std::string aftHold = ReadStation(path, kAftHoldStationKey);

  state.emptyWeightKg = EmptyWeightKgFromText(emptyWeight, spec);
  state.businessPax = PaxFromStationText(business);
  state.economyPax = PaxFromStationText(economy);
  state.forwardCargoPct = CargoPctFromStationText(forwardHold, spec.forwardHoldKg);
  state.aftCargoPct = CargoPctFromStationText(aftHold, spec.aftHoldKg);
  ClampPayload(state, spec);
}

PayloadWeights ComputePayloadWeights(const PayloadState& state, const PayloadSpec& spec) {
  const double factor = static_cast<double>(state.weightFactor);
  PayloadWeights w;
  w.businessWeight = Truncate(state.businessPax * kPersonKg * factor + 0.5);
  w.economyWeight = Truncate(state.economyPax * kPersonKg * factor + 0.5);
  w.paxWeight = Truncate((state.businessPax + state.economyPax) * kPersonKg * factor);
  w.forwardCargoWeight = Truncate((state.forwardCargoPct * spec.forwardHoldKg / 100) * factor + 0.5);
  w.aftCargoWeight = Truncate((state.aftCargoPct * spec.aftHoldKg / 100) * factor + 0.5);
  w.cargoWeight = w.forwardCargoWeight + w.aftCargoWeight;
  w.aircraftWeight = Truncate(state.emptyWeightKg * factor);
  // Formed from the two displayed totals, so in pounds it may differ by a
  // kilogram from the kilogram result.
  w.zfwKg = Truncate((w.paxWeight + w.cargoWeight) / factor + state.emptyWeightKg);
  w.zfw = Truncate(w.zfwKg * factor + 0.5);
  return w;
}

PayloadWeights RecomputePayload(PayloadState& state, const PayloadSpec& spec, int& currentZfwKg) {
  const PayloadWeights w = ComputePayloadWeights(state, spec);
  state.forwardCargoWeight = w.forwardCargoWeight;
  state.aftCargoWeight = w.aftCargoWeight;
  currentZfwKg = w.zfwKg;
  return w;
}

StationPounds StationPoundsFor(const PayloadState& state, const PayloadSpec& spec) {
  PayloadState s = state;
  ClampPayload(s, spec);
  StationPounds p;
  p.business = Truncate(s.businessPax * kPersonKg * kLbPerKg);
  p.economy = Truncate(s.economyPax * kPersonKg * kLbPerKg);
  p.forwardHold = Truncate((s.forwardCargoPct * spec.forwardHoldKg / 100) * kLbPerKg);
  p.aftHold = Truncate((s.aftCargoPct * spec.aftHoldKg / 100) * kLbPerKg);
  return p;
}

std::vector<common::ProfileWrite> StationWrites(const PayloadState& state, const PayloadSpec& spec) {
  const StationPounds p = StationPoundsFor(state, spec);
  const std::string section(kWeightSection);
  return {
      {section, std::string(kBusinessStationKey), StationValue("\"%d,   26.0, 0.0, 0.0, First\"", p.business)},
      {section, std::string(kEconomyStationKey), StationValue("\"%d,  0.0, 0.0, 0.0, Coach\"", p.economy)},
      {section, std::string(kForwardHoldStationKey),
       StationValue("\"%d,   16.0, 0.0, 0.0, Baggage\"", p.forwardHold)},
      {section, std::string(kAftHoldStationKey), StationValue("\"%d,   0.0, 0.0, 0.0, Cargo\"", p.aftHold)},
  };
}

bool SavePayload(const PayloadState& state, std::string_view path, const PayloadSpec& spec) {
  // Never create an aircraft.cfg: a file that has gone away is a failed save.
  if (!common::FileExists(path)) return false;
  return common::WriteProfileBatch(path, StationWrites(state, spec));
}

}  // namespace loadmanager
