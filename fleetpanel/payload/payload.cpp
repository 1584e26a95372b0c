#include "fleetpanel/payload/payload.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/files.h"
#include "common/numbers.h"
#include "common/text.h"

namespace payload {

namespace {

bool IsAbsent(std::string_view readResult) { return readResult == common::kUndefined; }

// The leading integer of a present value; a text without one counts as -1.
int LeadingValue(std::string_view readResult) { return common::ParseLeadingInt(readResult).value_or(-1); }

std::string ReadStation(const common::ProfileSnapshot& file, std::string_view key) {
  return file.GetString(kWeightSection, key, common::kUndefined, kStationReadSize);
}

// One station as it is written: its key, the design's value before the weight's
// fixed positions are done, and the station's name, which ends a line that has
// nothing of its own after the four numbers.
struct StationFormat {
  std::string_view key;
  const char* numbers;    // the weight and the three positions
  std::string_view name;  // what follows them in a line of ours
};

// In the order of the loads (business, economy, forward hold, aft hold).
constexpr std::array<StationFormat, 4> kStationFormats{{
    {kBusinessStationKey, "%d,   26.0, 0.0, 0.0", ", First"},
    {kEconomyStationKey, "%d,  0.0, 0.0, 0.0", ", Coach"},
    {kForwardHoldStationKey, "%d,   16.0, 0.0, 0.0", ", Baggage"},
    {kAftHoldStationKey, "%d,   0.0, 0.0, 0.0", ", Cargo"},
}};

std::array<int, 4> LoadsOf(const PayloadState& s) {
  return {s.businessPax, s.economyPax, s.forwardCargoPct, s.aftCargoPct};
}

// The largest load of the station at INDEX (in the order of LoadsOf).
int LoadLimit(const PayloadSpec& spec, std::size_t index) {
  const std::array<int, 4> limits = {spec.maxBusinessPax, spec.maxEconomyPax, 100, 100};
  return limits[index];
}

// Where the fourth of the comma-separated numbers that open VALUE ends, or
// nothing when VALUE does not open with four numbers.
std::optional<std::size_t> EndOfFourNumbers(std::string_view value) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  };
  for (int n = 0; n < 4; ++n) {
    skipBlanks();
    if (n > 0) {
      if (i >= value.size() || value[i] != ',') return std::nullopt;
      ++i;
      skipBlanks();
    }
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
    bool digits = false, point = false;
    while (i < value.size()) {
      const char c = value[i];
      if (c >= '0' && c <= '9') {
        digits = true;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
      ++i;
    }
    if (!digits) return std::nullopt;
  }
  return i;
}

// Where the first number of VALUE (blanks, a sign, digits and one point)
// ends; VALUE opens with four numbers.
std::size_t EndOfFirstNumber(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
  bool point = false;
  while (i < value.size() && ((value[i] >= '0' && value[i] <= '9') || (value[i] == '.' && !point))) {
    point = point || value[i] == '.';
    ++i;
  }
  return i;
}

// A station value in double quotes: POUNDS, then REST as the file held it
// after its weight (the positions and what follows them).
std::string QuotedWithWeight(int pounds, std::string_view rest) {
  std::string value = "\"";
  value += std::to_string(pounds);
  value += rest;
  value += '"';
  return value;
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

void LoadPayloadFrom(PayloadState& state, const common::ProfileSnapshot& file, const PayloadSpec& spec) {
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
  // A stored weight lies within the limits when it is not negative and does not
  // read as more than the row's maximum; one outside them is saved at the limit.
  const std::array<int, 4> unlimited = LoadsOf(state);
  ClampPayload(state, spec);
  const std::array<int, 4> limited = LoadsOf(state);
  const std::array<const std::string*, 4> texts = {&business, &economy, &forwardHold, &aftHold};
  state.stored.emplace();
  for (std::size_t i = 0; i < 4; ++i) {
    StoredStation& stored = (*state.stored)[i];
    stored.load = limited[i];
    stored.pounds.reset();
    stored.present = !IsAbsent(*texts[i]);
    if (!stored.present) continue;
    const std::optional<int> pounds = common::ParseLeadingInt(*texts[i]);
    if (pounds && *pounds >= 0 && unlimited[i] == limited[i]) stored.pounds = pounds;
  }
}

std::vector<OtherStation> OtherStationsOf(const common::ProfileSnapshot& file) {
  constexpr std::string_view kPrefix = "station_load.";
  std::vector<OtherStation> stations;
  for (const std::string& key : file.KeysOf(kWeightSection)) {
    if (key.size() <= kPrefix.size() || key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    const std::string_view digits = std::string_view(key).substr(kPrefix.size());
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const int number = std::stoi(std::string(digits));
    if (number >= 2 && number <= 5) continue;  // the payload stations
    const std::string value = file.GetString(kWeightSection, key, common::kUndefined, kStationReadSize);
    OtherStation station;
    station.number = number;
    const char* begin = value.c_str();
    char* end = nullptr;
    station.pounds = std::strtod(begin, &end);
    if (end == begin || !(station.pounds > 0.0) || !std::isfinite(station.pounds)) continue;
    if (const std::optional<std::size_t> four = EndOfFourNumbers(value)) {
      std::string_view name = std::string_view(value).substr(*four);
      // What follows the numbers: ", Pilot" or a comment, "// Pilot".
      while (!name.empty() && std::string_view(", \t/;").find(name.front()) != std::string_view::npos)
        name.remove_prefix(1);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
      station.name = std::string(name);
    }
    stations.push_back(std::move(station));
  }
  std::sort(stations.begin(), stations.end(),
            [](const OtherStation& a, const OtherStation& b) { return a.number < b.number; });
  return stations;
}

void LoadPayload(PayloadState& state, std::string_view path, const PayloadSpec& spec) {
  // One read of the file for the five values.
  LoadPayloadFrom(state, common::ProfileSnapshot::Read(path, {kWeightSection}), spec);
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
  // Unchanged loads keep the weights the file held.
  const std::array<int, 4> loads = LoadsOf(s);
  const std::array<int*, 4> pounds = {&p.business, &p.economy, &p.forwardHold, &p.aftHold};
  for (std::size_t i = 0; state.stored && i < 4; ++i) {
    const StoredStation& stored = (*state.stored)[i];
    if (stored.pounds && loads[i] == stored.load) *pounds[i] = *stored.pounds;
  }
  return p;
}

namespace {

std::array<int, 4> PoundsInLoadOrder(const PayloadState& state, const PayloadSpec& spec) {
  const StationPounds p = StationPoundsFor(state, spec);
  return {p.business, p.economy, p.forwardHold, p.aftHold};
}

// The value of a station line: in double quotes, the weight and the fixed
// positions, then TAIL.
std::string StationValue(const StationFormat& format, int pounds, std::string_view tail) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, format.numbers, pounds);
  // Appended piece by piece: GCC 12 at -O3 warns of an overlapping copy in
  // "\"" + std::string(...), which cannot happen (-Wrestrict).
  std::string value = "\"";
  value += numbers;
  value += tail;
  value += '"';
  return value;
}

}  // namespace

std::vector<common::ProfileWrite> StationWrites(const PayloadState& state, const PayloadSpec& spec) {
  const std::array<int, 4> pounds = PoundsInLoadOrder(state, spec);
  std::vector<common::ProfileWrite> writes;
  for (std::size_t i = 0; i < 4; ++i) {
    const StationFormat& f = kStationFormats[i];
    writes.push_back({std::string(kWeightSection), std::string(f.key), StationValue(f, pounds[i], f.name)});
  }
  return writes;
}

namespace {

// StationWritesInto for a file of CONTENT_SIZE bytes whose weight section FILE
// holds.
std::vector<common::ProfileWrite> StationWritesFrom(const common::ProfileSnapshot& file, std::size_t contentSize,
                                                    const PayloadState& state, const PayloadSpec& spec) {
  const std::array<int, 4> pounds = PoundsInLoadOrder(state, spec);
  const std::array<int, 4> loads = LoadsOf(state);
  std::vector<common::ProfileWrite> writes;
  for (std::size_t i = 0; i < 4; ++i) {
    const StationFormat& f = kStationFormats[i];
    // The whole value, however long its comment.
    const std::string held = file.GetString(kWeightSection, f.key, common::kUndefined, contentSize + 1);
    std::string_view tail = f.name;
    // Missing from the loaded file and still at the load that gave: nothing to
    // save, and whatever this file holds stays.
    if (state.stored && !(*state.stored)[i].present &&
        std::clamp(loads[i], 0, LoadLimit(spec, i)) == (*state.stored)[i].load)
      continue;
    if (held != common::kUndefined) {
      if (common::ParseLeadingInt(held) == pounds[i]) continue;  // it holds this weight already
      // A station line of four numbers keeps its positions and whatever
      // follows them: only its weight changes, so the simulator's centre of
      // gravity moves only by the weight.
      if (EndOfFourNumbers(held)) {
        writes.push_back({std::string(kWeightSection), std::string(f.key),
                          QuotedWithWeight(pounds[i], std::string_view(held).substr(EndOfFirstNumber(held)))});
        continue;
      }
    }
    writes.push_back({std::string(kWeightSection), std::string(f.key), StationValue(f, pounds[i], tail)});
  }
  return writes;
}

}  // namespace

std::vector<common::ProfileWrite> StationWritesInto(std::string_view content, const PayloadState& state,
                                                    const PayloadSpec& spec) {
  return StationWritesFrom(common::ProfileSnapshot(content, {kWeightSection}), content.size(), state, spec);
}

bool SavePayload(const PayloadState& state, std::string_view path, const PayloadSpec& spec) {
  // Never create an aircraft.cfg: a file that has gone away is a failed save.
  if (!common::FileExists(path)) return false;
  return common::EditProfile(path, [&](std::string_view content) { return StationWritesInto(content, state, spec); });
}

bool LoadChangeAndSavePayload(PayloadState& state, std::string_view path, const PayloadSpec& spec,
                              const PayloadChange& change) {
  bool loaded = false;
  const auto loadChangeAndSave = [&](std::string_view content) {
    // One look at the weight section for both the load and the save.
    const common::ProfileSnapshot file(content, {kWeightSection});
    LoadPayloadFrom(state, file, spec);
    change(state);
    loaded = true;
    return StationWritesFrom(file, content.size(), state, spec);
  };
  // Never create an aircraft.cfg, as SavePayload.
  const bool saved = common::FileExists(path) && common::EditProfile(path, loadChangeAndSave);
  if (!loaded) loadChangeAndSave(std::string_view());  // a file that cannot be read: every key absent
  return saved;
}

}  // namespace payload
