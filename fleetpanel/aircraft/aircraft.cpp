#include "fleetpanel/aircraft/aircraft.h"

#include "common/files.h"
#include "common/profile.h"
#include "common/text.h"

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

std::string_view VariantChoiceName(VariantChoice choice) {
  switch (choice) {
    case VariantChoice::Matched: return "matched";
    case VariantChoice::NotMatched: return "not matched";
    case VariantChoice::Absent: break;
  }
  return "absent";
}

const WeightVariant& VariantInForce(const Aircraft& aircraft, const LimitsInForce& limits) {
  return limits.variant ? *limits.variant : aircraft.limits.Default();
}

LimitsInForce LimitsFor(const Aircraft& aircraft, std::optional<std::string_view> maxGrossWeightText) {
  LimitsInForce limits;
  const WeightVariant* variant = &aircraft.limits.Default();
  if (maxGrossWeightText) {
    limits.choice = VariantChoice::NotMatched;
    limits.cfgMaxGrossWeightLb = common::ParseLeadingInt(*maxGrossWeightText);
  }
  if (limits.cfgMaxGrossWeightLb) {
    limits.cfgMaxGrossWeightKg = PoundsToKilograms(*limits.cfgMaxGrossWeightLb);
    const TakeOffWeightMatch match = MatchTakeOffWeight(aircraft.limits.variants, limits.cfgMaxGrossWeightKg);
    if (match.variant) {
      variant = match.variant;
      limits.choice = VariantChoice::Matched;
      limits.variantsWithThisTakeOffWeight = match.count;
    }
  }
  limits.variant = variant;
  limits.maxZeroFuelWeightKg = variant->maxZeroFuelWeightKg;
  limits.maxTakeOffWeightKg = variant->maxTakeOffWeightKg;
  limits.maxLandingWeightKg = variant->maxLandingWeightKg;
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
  const std::string cfgValue = limits.cfgMaxGrossWeightLb
                                   ? "max_gross_weight " + common::FormatInt(*limits.cfgMaxGrossWeightLb) + " lb (" +
                                         common::FormatInt(limits.cfgMaxGrossWeightKg) + " kg)"
                                   : std::string();
  switch (limits.choice) {
    case VariantChoice::Matched: {
      std::string text = "From aircraft.cfg, " + cfgValue;
      if (limits.variantsWithThisTakeOffWeight > 1) {
        text += "\n" + common::FormatInt(limits.variantsWithThisTakeOffWeight) +
                " variants have this MTOW; the lowest limits apply";
      }
      return text;
    }
    case VariantChoice::NotMatched:
      if (!limits.cfgMaxGrossWeightLb) return "Default variant: aircraft.cfg max_gross_weight holds no number";
      return "Default variant: no " + std::string(aircraft.name) + " weight variant matches aircraft.cfg\n" + cfgValue;
    case VariantChoice::Absent: break;
  }
  return "Default variant: no max_gross_weight in aircraft.cfg";
}

std::string UncheckedFiguresNote(const Aircraft& aircraft, const LimitsInForce& limits) {
  const WeightVariant& variant = VariantInForce(aircraft, limits);
  if (variant.Checked()) return std::string();
  return "Not checked against a public source: " + std::string(variant.unchecked);
}

std::string LimitsSummary(const Aircraft& aircraft, const LimitsInForce& limits) {
  const WeightVariant& variant = VariantInForce(aircraft, limits);
  std::string text = (limits.choice == VariantChoice::Matched ? "Limits: " : "Default: ") + std::string(variant.name);
  switch (limits.choice) {
    case VariantChoice::Matched: text += "\nMTOW of aircraft.cfg"; break;
    case VariantChoice::NotMatched: text += "\ncfg MTOW fits none"; break;
    case VariantChoice::Absent: text += "\nno MTOW in aircraft.cfg"; break;
  }
  if (!variant.Checked()) text += "; unchecked";
  return text;
}

}  // namespace aircraft
