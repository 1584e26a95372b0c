#include "fleetpanel/aircraft/aircraft.h"

#include "common/files.h"
#include "common/numbers.h"
#include "common/profile.h"
#include "common/text.h"
#include "common/weights.h"

namespace aircraft {

static_assert(AircraftOf(kACJ).aircraftType == kACJ, "the table is in AircraftType order");

namespace {

// Capacity of the read buffer of max_gross_weight, terminator included.
constexpr std::size_t kValueReadSize = 99;

}  // namespace

const Aircraft* FindAircraft(int aircraftType) {
  return IsAircraftType(aircraftType) ? &AircraftOf(aircraftType) : nullptr;
}

const Aircraft* FindAircraft(std::string_view name) {
  for (const Aircraft& a : kAircraft)
    if (common::EqualsIgnoreCase(a.name, name)) return &a;
  return nullptr;
}

InstalledFiles FindInstalledFiles(const Aircraft& aircraft, std::string_view simRoot) {
  InstalledFiles files;
  files.mainCfgPath = std::string(simRoot) + std::string(aircraft.mainCfgPath);
  if (!aircraft.iaeCfgPath.empty()) files.iaeCfgPath = std::string(simRoot) + std::string(aircraft.iaeCfgPath);
  files.mainExists = common::FileExists(files.mainCfgPath);
  // The IAE file is tested only when the main file is missing, as the
  // installation test always did.
  files.iaeExists = !files.mainExists && !files.iaeCfgPath.empty() && common::FileExists(files.iaeCfgPath);
  return files;
}

std::string NotInstalledMessage(const InstalledFiles& files) {
  std::string text(kNotInstalledMessage);
  // The folder of each file, as it is shown on this system.
  auto folder = [](const std::string& path) {
    return common::DisplayNativePath(common::FolderOf(common::NativePath(path)));
  };
  // Appended piece by piece: `"\n" + folder(...)` makes GCC 12 warn of an
  // overlapping copy that cannot happen (-Wrestrict).
  text += "\n\nNo aircraft.cfg was found in:\n";
  text += folder(files.mainCfgPath);
  if (!files.iaeCfgPath.empty()) {
    text += '\n';
    text += folder(files.iaeCfgPath);
  }
  return text;
}

LimitsInForce LimitsFor(const Aircraft& aircraft, std::optional<std::string_view> maxGrossWeightText) {
  const WeightLimits& table = aircraft.limits;
  LimitsInForce limits;
  limits.maxZeroFuelWeightKg = table.maxZeroFuelWeightKg;
  limits.maxTakeOffWeightKg = table.maxTakeOffWeightKg;
  limits.maxLandingWeightKg = table.maxLandingWeightKg;
  if (maxGrossWeightText) limits.cfgMaxGrossWeightLb = common::ParseLeadingInt(*maxGrossWeightText);
  if (limits.cfgMaxGrossWeightLb) {
    limits.cfgMaxGrossWeightKg = common::TruncateToInt(*limits.cfgMaxGrossWeightLb * common::kKgPerLb);
    if (limits.cfgMaxGrossWeightKg >= table.lightestTakeOffWeightKg &&
        limits.cfgMaxGrossWeightKg <= table.heaviestTakeOffWeightKg) {
      limits.maxTakeOffWeightKg = limits.cfgMaxGrossWeightKg;
      limits.takeOffFromCfg = true;
    }
  }
  return limits;
}

LimitsInForce ReadLimits(const Aircraft& aircraft, std::string_view cfgPath) {
  if (cfgPath.empty()) return LimitsFor(aircraft, std::nullopt);
  const std::string text =
      common::GetProfileString(cfgPath, kWeightSection, kMaxGrossWeightKey, common::kUndefined, kValueReadSize);
  if (text == common::kUndefined) return LimitsFor(aircraft, std::nullopt);
  return LimitsFor(aircraft, std::string_view(text));
}

std::string TakeOffLimitSource(const Aircraft& aircraft, const LimitsInForce& limits) {
  const std::string mtow = "MTOW " + common::FormatInt(limits.maxTakeOffWeightKg) + " kg";
  const std::string cfgValue =
      limits.cfgMaxGrossWeightLb ? "max_gross_weight " + common::FormatInt(*limits.cfgMaxGrossWeightLb) + " lb" : "";
  if (limits.takeOffFromCfg) return mtow + " from aircraft.cfg (" + cfgValue + ")";
  std::string text = mtow + " from " + std::string(aircraft.limits.variant);
  if (limits.cfgMaxGrossWeightLb) {
    text += " (aircraft.cfg: " + cfgValue + " = " + common::FormatInt(limits.cfgMaxGrossWeightKg) + " kg, outside " +
            common::FormatInt(aircraft.limits.lightestTakeOffWeightKg) + ".." +
            common::FormatInt(aircraft.limits.heaviestTakeOffWeightKg) + " kg)";
  } else {
    text += " (no max_gross_weight in aircraft.cfg)";
  }
  return text;
}

std::string LimitsSummary(const Aircraft& aircraft, const LimitsInForce& limits) {
  return "Limits: " + std::string(aircraft.limits.variant) + "\n" +
         (limits.takeOffFromCfg ? "MTOW from aircraft.cfg" : "MTOW from the table");
}

}  // namespace aircraft
