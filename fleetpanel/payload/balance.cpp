#include "fleetpanel/payload/balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/weights.h"

namespace balance {

namespace {

constexpr std::size_t kValueSize = 256;
constexpr double kPi = 3.14159265358979323846;

// The comma-separated numbers that open VALUE, at most COUNT of them; the
// first text that is no number ends the list.
std::vector<double> LeadingNumbers(const std::string& value, std::size_t count) {
  std::vector<double> numbers;
  const char* p = value.c_str();
  while (numbers.size() < count) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p || !std::isfinite(v)) break;
    numbers.push_back(v);
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != ',') break;
    ++p;
  }
  return numbers;
}

std::optional<double> NumberOf(const common::ProfileSnapshot& file, std::string_view section, std::string_view key) {
  const std::string value = file.GetString(section, key, common::kUndefined, kValueSize);
  if (value == common::kUndefined) return std::nullopt;
  const std::vector<double> numbers = LeadingNumbers(value, 1);
  if (numbers.empty()) return std::nullopt;
  return numbers.front();
}

Position PositionOf(const std::vector<double>& numbers, std::size_t first) {
  Position at;
  double* fields[] = {&at.longitudinalFt, &at.lateralFt, &at.verticalFt};
  for (std::size_t i = 0; i < 3 && first + i < numbers.size(); ++i) *fields[i] = numbers[first + i];
  return at;
}

// Where a save writes a payload station that the file lacks (feet forward
// of the datum), by station number 2..5.
double SavedPositionFt(int number) {
  switch (number) {
    case 4: return 26.0;  // business
    case 2: return 16.0;  // forward hold
    default: return 0.0;  // economy, aft hold
  }
}

double RoundedToTenth(double percent) { return std::round(percent * 10.0) / 10.0; }

}  // namespace

BalanceFacts BalanceFactsOf(const common::ProfileSnapshot& file) {
  BalanceFacts facts;
  if (const std::optional<double> empty = NumberOf(file, payload::kWeightSection, payload::kEmptyWeightKey);
      empty && *empty > 0.0)
    facts.emptyWeightLb = empty;
  const std::string cg =
      file.GetString(payload::kWeightSection, "empty_weight_CG_position", common::kUndefined, kValueSize);
  if (cg != common::kUndefined) facts.emptyWeightCg = PositionOf(LeadingNumbers(cg, 3), 0);

  constexpr std::string_view kPrefix = "station_load.";
  for (const std::string& key : file.KeysOf(payload::kWeightSection)) {
    if (key.size() <= kPrefix.size() || key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    const std::string_view digits = std::string_view(key).substr(kPrefix.size());
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const std::vector<double> numbers =
        LeadingNumbers(file.GetString(payload::kWeightSection, key, common::kUndefined, kValueSize), 4);
    if (numbers.empty()) continue;
    facts.stations.push_back({std::stoi(std::string(digits)), numbers[0], PositionOf(numbers, 1)});
  }
  std::sort(facts.stations.begin(), facts.stations.end(),
            [](const StationLine& a, const StationLine& b) { return a.number < b.number; });

  for (std::size_t i = 0; i < kTankKeys.size(); ++i) {
    const std::string tank = file.GetString(kFuelSection, kTankKeys[i], common::kUndefined, kValueSize);
    if (tank != common::kUndefined) facts.tanks[i] = PositionOf(LeadingNumbers(tank, 3), 0);
  }

  WingGeometry& w = facts.wing;
  w.areaSqFt = NumberOf(file, kGeometrySection, "wing_area");
  w.spanFt = NumberOf(file, kGeometrySection, "wing_span");
  w.rootChordFt = NumberOf(file, kGeometrySection, "wing_root_chord");
  w.cgRefChordFt = NumberOf(file, kGeometrySection, "wing_cg_ref_chord");
  w.sweepDeg = NumberOf(file, kGeometrySection, "wing_sweep");
  w.apexLongitudinalFt = NumberOf(file, kGeometrySection, "wing_pos_apex_lon");
  return facts;
}

MacOrReason MeanAerodynamicChordOf(const WingGeometry& wing) {
  MacOrReason result;
  const std::pair<const std::optional<double>*, std::string_view> required[] = {
      {&wing.areaSqFt, "wing_area"}, {&wing.spanFt, "wing_span"}, {&wing.rootChordFt, "wing_root_chord"}};
  for (const auto& [value, key] : required) {
    if (!*value || !(**value > 0.0)) {
      result.reason = "no " + std::string(key) + " in [airplane_geometry]";
      return result;
    }
  }
  MeanAerodynamicChord m;
  m.smcFt = *wing.areaSqFt / *wing.spanFt;
  m.rootChordFt = *wing.rootChordFt > 2.0 * m.smcFt ? m.smcFt : *wing.rootChordFt;
  m.tipChordFt = 2.0 * m.smcFt - m.rootChordFt;
  m.taper = m.tipChordFt / m.rootChordFt;
  const double l = m.taper;
  m.macFt = (2.0 / 3.0) * m.rootChordFt * (1.0 + l + l * l) / (1.0 + l);
  if (wing.cgRefChordFt && *wing.cgRefChordFt > 0.0) m.macFt = *wing.cgRefChordFt;
  m.spanwiseFt = (*wing.spanFt / 6.0) * (1.0 + 2.0 * l) / (1.0 + l);
  m.lemacFt =
      wing.apexLongitudinalFt.value_or(0.0) - m.spanwiseFt * std::tan(wing.sweepDeg.value_or(0.0) * kPi / 180.0);
  result.mac = m;
  return result;
}

double PercentMac(const MeanAerodynamicChord& mac, double xCgFt) { return (mac.lemacFt - xCgFt) / mac.macFt * 100.0; }

// No public source that was read states a single forward and aft limit in
// % MAC for any of the five types (the envelopes are drawn against weight in
// the flight manuals, which are not public), so every type shows its CG
// without a verdict. A row added here names its source beside the figures.
const BalanceLimits* PublishedLimitsFor(int /*aircraftType*/) { return nullptr; }

Verdict VerdictOf(std::optional<double> percentMac, const BalanceLimits* limits) {
  if (!percentMac || limits == nullptr) return Verdict::NoVerdict;
  const double shown = RoundedToTenth(*percentMac);
  if (shown < limits->forwardPercentMac) return Verdict::ForwardOfLimit;
  if (shown > limits->aftPercentMac) return Verdict::AftOfLimit;
  return Verdict::Within;
}

std::string_view VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::NoVerdict: return "";
    case Verdict::Within: return "within limits";
    case Verdict::ForwardOfLimit: return "FORWARD of limit";
    case Verdict::AftOfLimit: return "AFT of limit";
  }
  return "";
}

std::string FormatPercent(double percent) {
  char text[32];
  const double shown = RoundedToTenth(percent);
  std::snprintf(text, sizeof text, "%.1f", shown == 0.0 ? 0.0 : shown);  // never "-0.0"
  return text;
}

TankFuel Burn(const TankFuel& fuel, double burnKg) {
  TankFuel left = fuel;
  double rest = std::max(burnKg, 0.0);
  const double fromCenter = std::min(rest, left.centerKg);
  left.centerKg -= fromCenter;
  rest -= fromCenter;
  const double fromEachInner = std::min(rest / 2.0, left.innerKg);
  left.innerKg -= fromEachInner;
  rest -= 2.0 * fromEachInner;
  const double fromEachOuter = std::min(rest / 2.0, left.outerKg);
  left.outerKg -= fromEachOuter;
  return left;
}

bool FlightBalance::OutsideLimits() const {
  for (const CentreOfGravity* cg : {&zeroFuel, &takeOff, &landing}) {
    if (cg->verdict == Verdict::ForwardOfLimit || cg->verdict == Verdict::AftOfLimit) return true;
  }
  return false;
}

namespace {

// Weight and moment (pounds, pound-feet) summed up, then placed.
struct Moments {
  double weightLb = 0.0;
  double momentLbFt = 0.0;
  void Add(double pounds, const Position& at) {
    weightLb += pounds;
    momentLbFt += pounds * at.longitudinalFt;
  }
};

Moments ZeroFuelMoments(const BalanceFacts& facts, const payload::PayloadState& state, const aircraft::Aircraft& type) {
  Moments m;
  m.Add(facts.emptyWeightLb.value_or(state.emptyWeightKg * common::kLbPerKg), facts.emptyWeightCg);
  const payload::StationPounds pounds = payload::StationPoundsFor(state, type.payload);
  const std::array<std::pair<int, int>, 4> payloadStations = {
      {{4, pounds.business}, {5, pounds.economy}, {2, pounds.forwardHold}, {3, pounds.aftHold}}};
  for (const auto& [number, weight] : payloadStations) {
    Position at{SavedPositionFt(number), 0.0, 0.0};
    for (const StationLine& line : facts.stations)
      if (line.number == number) at = line.at;
    m.Add(weight, at);
  }
  for (const StationLine& line : facts.stations) {
    if (line.number >= 2 && line.number <= 5) continue;  // the payload's, above
    m.Add(line.pounds, line.at);
  }
  return m;
}

CentreOfGravity Placed(const Moments& m, const MacOrReason& mac, const BalanceLimits* limits, bool placeable) {
  CentreOfGravity cg;
  cg.weightLb = m.weightLb;
  cg.momentLbFt = m.momentLbFt;
  if (placeable && m.weightLb > 0.0) cg.armFt = m.momentLbFt / m.weightLb;
  if (cg.armFt && mac.mac) cg.percentMac = PercentMac(*mac.mac, *cg.armFt);
  cg.verdict = VerdictOf(cg.percentMac, limits);
  return cg;
}

// Adds FUEL at the file's tanks to M; the name of the first tank that holds
// fuel but is missing from the file, or "".
std::string AddFuel(Moments& m, const BalanceFacts& facts, const TankFuel& fuel) {
  const std::array<double, 5> kg = {fuel.centerKg, fuel.innerKg, fuel.innerKg, fuel.outerKg, fuel.outerKg};
  std::string missing;
  for (std::size_t i = 0; i < kg.size(); ++i) {
    if (!(kg[i] > 0.0)) continue;
    if (!facts.tanks[i]) {
      if (missing.empty()) missing = std::string(kTankKeys[i]);
      continue;
    }
    m.Add(kg[i] * common::kLbPerKg, *facts.tanks[i]);
  }
  return missing;
}

}  // namespace

ZeroFuelBalance ZeroFuelBalanceOf(const BalanceFacts& facts, const payload::PayloadState& state,
                                  const aircraft::Aircraft& type) {
  return ZeroFuelBalanceOf(facts, state, type, PublishedLimitsFor(type.aircraftType));
}

ZeroFuelBalance ZeroFuelBalanceOf(const BalanceFacts& facts, const payload::PayloadState& state,
                                  const aircraft::Aircraft& type, const BalanceLimits* limits) {
  ZeroFuelBalance b;
  b.mac = MeanAerodynamicChordOf(facts.wing);
  b.limits = limits;
  b.zeroFuel = Placed(ZeroFuelMoments(facts, state, type), b.mac, b.limits, true);
  return b;
}

FlightBalance FlightBalanceOf(const BalanceFacts& facts, const payload::PayloadState& state,
                              const aircraft::Aircraft& type, const TankFuel& onBoard, double taxiKg, double tripKg) {
  return FlightBalanceOf(facts, state, type, onBoard, taxiKg, tripKg, PublishedLimitsFor(type.aircraftType));
}

FlightBalance FlightBalanceOf(const BalanceFacts& facts, const payload::PayloadState& state,
                              const aircraft::Aircraft& type, const TankFuel& onBoard, double taxiKg, double tripKg,
                              const BalanceLimits* limits) {
  FlightBalance b;
  b.mac = MeanAerodynamicChordOf(facts.wing);
  b.limits = limits;
  b.takeOffFuel = Burn(onBoard, taxiKg);
  b.landingFuel = Burn(b.takeOffFuel, tripKg);
  const Moments zeroFuel = ZeroFuelMoments(facts, state, type);
  b.zeroFuel = Placed(zeroFuel, b.mac, b.limits, true);
  Moments takeOff = zeroFuel;
  const std::string missingAtTakeOff = AddFuel(takeOff, facts, b.takeOffFuel);
  b.takeOff = Placed(takeOff, b.mac, b.limits, missingAtTakeOff.empty());
  Moments landing = zeroFuel;
  const std::string missingAtLanding = AddFuel(landing, facts, b.landingFuel);
  b.landing = Placed(landing, b.mac, b.limits, missingAtLanding.empty());
  const std::string& missing = missingAtTakeOff.empty() ? missingAtLanding : missingAtTakeOff;
  if (!b.mac.mac) {
    b.reason = b.mac.reason;
  } else if (!missing.empty()) {
    b.reason = "fuel planned in the " + missing + " tank, which [fuel] lacks";
  }
  return b;
}

}  // namespace balance
