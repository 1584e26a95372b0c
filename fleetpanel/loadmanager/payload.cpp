#include "fleetpanel/loadmanager/payload.h"

#include <algorithm>
#include <cstdio>

#include "common/files.h"
#include "common/numbers.h"
#include "common/text.h"

namespace loadmanager {

namespace {

bool IsAbsent(std::string_view readResult) { return readResult == common::kUndefined; }

// The leading integer of a present value; a text without one counts as -1.
int LeadingValue(std::string_view readResult) { return common::ParseLeadingInt(readResult).value_or(-1); }

std::string StationValue(const char* format, int pounds) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, pounds);
  return buffer;
}

std::string ReadStation(const common::ProfileSnapshot& file, std::string_view key) {
  return file.GetString(kWeightSection, key, common::kUndefined, kStationReadSize);
}

}  // namespace

int EmptyWeightKgFromText(std::string_view readResult, const PayloadSpec& spec) {
  if (IsAbsent(readResult)) return common::TruncateToInt(spec.defaultEmptyWeightLb * kKgPerLb);
  const int v = LeadingValue(readResult);
  if (v > 0) return common::TruncateToInt(v * kKgPerLb + 0.5);
  return common::TruncateToInt(spec.defaultEmptyWeightLb * kKgPerLb + 0.5);
}

int PaxFromStationText(std::string_view readResult) {
  if (IsAbsent(readResult)) return 0;
  const int v = LeadingValue(readResult);
  if (v <= 0) return 0;
  return common::TruncateToInt(v * kKgPerLb * kOneSeventyFifth + 0.5);
}

int CargoPctFromStationText(std::string_view readResult, int holdKg) {
  if (IsAbsent(readResult)) return 0;
  const int v = LeadingValue(readResult);
  if (v <= 0) return 0;
  return common::TruncateToInt(v * kHoldPercentFactor / holdKg + 0.5);
}

void ClampPayload(PayloadState& state, const PayloadSpec& spec) {
  state.businessPax = std::clamp(state.businessPax, 0, spec.maxBusinessPax);
  state.economyPax = std::clamp(state.economyPax, 0, spec.maxEconomyPax);
  state.forwardCargoPct = std::clamp(state.forwardCargoPct, 0, 100);
  state.aftCargoPct = std::clamp(state.aftCargoPct, 0, 100);
}

void LoadPayload(PayloadState& state, std::string_view path, const PayloadSpec& spec) {
  // One read of the file for the five values.
  const common::ProfileSnapshot file = common::ProfileSnapshot::Read(path, {kWeightSection});
  const std::string emptyWeight = ReadStation(file, kEmptyWeightKey);
  const std::string business = ReadStation(file, kBusinessStationKey);
  const std::string economy = ReadStation(file, kEconomyStationKey);
  const std::string forwardHold = ReadStation(file, kForwardHoldStationKey);
  const std::string aftHold = ReadStation(file, kAftHoldStationKey);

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
  w.businessWeight = common::TruncateToInt(state.businessPax * kPersonKg * factor + 0.5);
  w.economyWeight = common::TruncateToInt(state.economyPax * kPersonKg * factor + 0.5);
  w.paxWeight = common::TruncateToInt((state.businessPax + state.economyPax) * kPersonKg * factor);
  w.forwardCargoWeight = common::TruncateToInt((state.forwardCargoPct * spec.forwardHoldKg / 100) * factor + 0.5);
  w.aftCargoWeight = common::TruncateToInt((state.aftCargoPct * spec.aftHoldKg / 100) * factor + 0.5);
  w.cargoWeight = w.forwardCargoWeight + w.aftCargoWeight;
  w.aircraftWeight = common::TruncateToInt(state.emptyWeightKg * factor);
  // Formed from the two displayed totals, so in pounds it may differ by a
  // kilogram from the kilogram result.
  w.zfwKg = common::TruncateToInt((w.paxWeight + w.cargoWeight) / factor + state.emptyWeightKg);
  w.zfw = common::TruncateToInt(w.zfwKg * factor + 0.5);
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
  p.business = common::TruncateToInt(s.businessPax * kPersonKg * kLbPerKg);
  p.economy = common::TruncateToInt(s.economyPax * kPersonKg * kLbPerKg);
  p.forwardHold = common::TruncateToInt((s.forwardCargoPct * spec.forwardHoldKg / 100) * kLbPerKg);
  p.aftHold = common::TruncateToInt((s.aftCargoPct * spec.aftHoldKg / 100) * kLbPerKg);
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
