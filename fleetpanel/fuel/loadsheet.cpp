#include "fleetpanel/fuel/loadsheet.h"

#include <cstdint>
#include <cstdio>

#include "common/numbers.h"
#include "common/text.h"
#include "fleetpanel/fuel/fuel_units.h"
#include "fleetpanel/loadmanager/payload.h"

namespace loadsheet {

namespace {

// One line of the text: LABEL left, then right-aligned columns.
class Lines {
 public:
  explicit Lines(float unitFactor) : factor_(unitFactor) {}

  void Rule() { text_ += std::string(kTextColumns, '-') + "\n"; }
  void Plain(std::string_view line) { text_ += std::string(line) + "\n"; }
  // TEXT broken at blanks into lines of at most kTextColumns, the later ones
  // indented by INDENT; a "\n" in TEXT starts such a later line.
  void Wrapped(std::string_view text, std::size_t indent) {
    std::string line;
    while (!text.empty()) {
      const std::size_t blank = text.find_first_of(" \n");
      const std::string_view word = text.substr(0, blank);
      const bool breakAfter = blank != std::string_view::npos && text[blank] == '\n';
      if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(kTextColumns)) {
        Plain(line);
        line = std::string(indent, ' ');
      } else if (!line.empty() && line.find_first_not_of(' ') != std::string::npos) {
        line += ' ';
      }
      line += word;
      if (breakAfter) {
        Plain(line);
        line = std::string(indent, ' ');
      }
      text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    }
    if (line.find_first_not_of(' ') != std::string::npos) Plain(line);
  }
  // LABEL, a count (or blank) and a weight in the display unit.
  void Weight(std::string_view label, int kilograms, std::string_view count = {}) {
    text_ += Pad(label, 26) + Right(count, 6) + Right(Shown(kilograms), 10) + "\n";
  }
  void Check(const LimitCheck& c, bool limiting) {
    std::string mark = c.exceeded ? "  OVER" : "";
    if (limiting) mark += c.exceeded ? " L" : "  L";
    text_ += Pad(LongLabel(c.limit), 20) + Right(Shown(c.actualKg), 9) + Right(Shown(c.maxKg), 9) +
             Right(Shown(c.marginKg), 9) + mark + "\n";
  }
  std::string Shown(int kilograms) const { return common::FormatInt(fuel::KilogramsToDisplay(kilograms, factor_)); }
  const std::string& Text() const { return text_; }

  static std::string Pad(std::string_view text, std::size_t width) {
    std::string s(text);
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
  }
  static std::string Right(std::string_view text, std::size_t width) {
    std::string s(text);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
  }

 private:
  static std::string_view LongLabel(Limit limit) {
    switch (limit) {
      case Limit::ZeroFuelWeight: return "ZERO FUEL WEIGHT";
      case Limit::TakeOffWeight: return "TAKE OFF WEIGHT";
      case Limit::LandingWeight: return "LANDING WEIGHT";
    }
    return "";
  }

  float factor_;
  std::string text_;
};

std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

Weights ComputeWeights(int zeroFuelWeightKg, const FuelFigures& fuel, const aircraft::LimitsInForce& limits) {
  // Formed in 64 bits, and every verdict and the limiting limit are made
  // before a figure is saturated into an int (which entries within their
  // ranges never need).
  const std::int64_t takeOffFuelKg = static_cast<std::int64_t>(fuel.fuelOnBoardKg) - fuel.taxiFuelKg;
  const std::int64_t takeOffWeightKg = zeroFuelWeightKg + takeOffFuelKg;
  const std::int64_t landingWeightKg = takeOffWeightKg - fuel.tripFuelKg;
  const std::array<std::int64_t, 3> actualKg{zeroFuelWeightKg, takeOffWeightKg, landingWeightKg};
  const std::array<int, 3> maxKg{limits.maxZeroFuelWeightKg, limits.maxTakeOffWeightKg, limits.maxLandingWeightKg};

  Weights w;
  w.zeroFuelWeightKg = zeroFuelWeightKg;
  w.takeOffFuelKg = common::SaturateToInt(takeOffFuelKg);
  w.takeOffWeightKg = common::SaturateToInt(takeOffWeightKg);
  w.landingWeightKg = common::SaturateToInt(landingWeightKg);
  std::int64_t underloadKg = 0;
  for (std::size_t i = 0; i < w.checks.size(); ++i) {
    const Limit limit = static_cast<Limit>(i);
    const std::int64_t marginKg = maxKg[i] - actualKg[i];
    w.checks[i] = {limit, common::SaturateToInt(actualKg[i]), maxKg[i], common::SaturateToInt(marginKg), marginKg < 0};
    if (i == 0 || marginKg < underloadKg) {
      underloadKg = marginKg;
      w.limiting = limit;
    }
    w.anyExceeded = w.anyExceeded || marginKg < 0;
  }
  w.underloadKg = common::SaturateToInt(underloadKg);
  return w;
}

FuelFigures FuelFiguresOf(const fuel::FuelPlan& plan, int taxiFuelKg) {
  return {plan.fuelOnBoardKg, taxiFuelKg, plan.tripFuelKg};
}

std::string_view ShortName(Limit limit) {
  switch (limit) {
    case Limit::ZeroFuelWeight: return "MZFW";
    case Limit::TakeOffWeight: return "MTOW";
    case Limit::LandingWeight: return "MLW";
  }
  return "";
}

std::string_view LongName(Limit limit) {
  switch (limit) {
    case Limit::ZeroFuelWeight: return "MAXIMUM ZERO FUEL WEIGHT";
    case Limit::TakeOffWeight: return "MAXIMUM TAKE OFF WEIGHT";
    case Limit::LandingWeight: return "MAXIMUM LANDING WEIGHT";
  }
  return "";
}

std::string LimitingSummary(const Weights& w, float unitFactor) {
  const std::string unit = unitFactor != loadmanager::kKilogramDisplayFactor ? " lb" : " kg";
  auto shown = [&](int kg) { return common::FormatInt(fuel::KilogramsToDisplay(kg, unitFactor)) + unit; };
  if (!w.anyExceeded) {
    return "Underload " + shown(w.underloadKg) + "\nlimited by " + std::string(ShortName(w.limiting));
  }
  std::string text = "Over ";
  bool first = true;
  for (const LimitCheck& c : w.checks) {
    if (!c.exceeded) continue;
    text += (first ? "" : ", ") + std::string(ShortName(c.limit)) + " by " + shown(-c.marginKg);
    first = false;
  }
  return text;
}

Payload PayloadOf(const loadmanager::PayloadState& state, const loadmanager::LoadManagerVariant& variant) {
  loadmanager::PayloadState inKilograms = state;
  inKilograms.weightFactor = loadmanager::kKilogramDisplayFactor;
  const loadmanager::PayloadWeights w = loadmanager::ComputePayloadWeights(inKilograms, variant.spec);
  Payload p;
  p.firstZoneLabel = variant.firstZoneLabel;
  p.secondZoneLabel = variant.secondZoneLabel;
  p.firstZonePax = state.businessPax;
  p.secondZonePax = state.economyPax;
  p.firstZoneKg = w.businessWeight;
  p.secondZoneKg = w.economyWeight;
  p.forwardHoldKg = w.forwardCargoWeight;
  p.aftHoldKg = w.aftCargoWeight;
  p.emptyWeightKg = state.emptyWeightKg;
  p.zeroFuelWeightKg = w.zfwKg;
  return p;
}

std::string LoadsheetText(const Document& d, float unitFactor) {
  Lines out(unitFactor);
  const bool pounds = unitFactor != loadmanager::kKilogramDisplayFactor;
  const std::string name = d.aircraft ? std::string(d.aircraft->name) : std::string();
  const std::string variant =
      d.aircraft ? std::string(aircraft::VariantInForce(*d.aircraft, d.limits).name) : std::string();
  out.Plain(Lines::Pad("LOADSHEET", 20) + Lines::Pad(name, 8) + Upper(variant));
  out.Plain("FLIGHT  " + common::FormatInt(d.distanceNm) + " NM  FL" + common::FormatInt(d.cruiseAltitudeFt / 100) +
            "  COST INDEX " + common::FormatInt(d.costIndex));
  out.Plain(pounds ? "ALL WEIGHTS IN POUNDS" : "ALL WEIGHTS IN KILOGRAMS");
  out.Rule();
  if (d.payload) {
    const Payload& p = *d.payload;
    out.Plain("PASSENGERS AND LOAD");
    out.Weight("  " + Upper(p.firstZoneLabel), p.firstZoneKg, common::FormatInt(p.firstZonePax));
    out.Weight("  " + Upper(p.secondZoneLabel), p.secondZoneKg, common::FormatInt(p.secondZonePax));
    out.Weight("  FORWARD HOLD", p.forwardHoldKg);
    out.Weight("  AFT HOLD", p.aftHoldKg);
    out.Weight("TOTAL TRAFFIC LOAD", p.TrafficLoadKg(), common::FormatInt(p.firstZonePax + p.secondZonePax));
    out.Weight("DRY OPERATING WEIGHT", p.emptyWeightKg);
    out.Rule();
  }
  out.Weight("FUEL ON BOARD", d.fuel.fuelOnBoardKg);
  out.Weight("TAXI FUEL", d.fuel.taxiFuelKg);
  out.Weight("TAKE OFF FUEL", d.weights.takeOffFuelKg);
  out.Weight("TRIP FUEL", d.fuel.tripFuelKg);
  out.Rule();
  out.Plain(Lines::Pad("", 20) + Lines::Right("ACTUAL", 9) + Lines::Right("MAX", 9) + Lines::Right("MARGIN", 9));
  for (const LimitCheck& c : d.weights.checks) out.Check(c, c.limit == d.weights.limiting);
  out.Rule();
  out.Weight("UNDERLOAD BEFORE LMC", d.weights.underloadKg);
  out.Plain("LIMITED BY " + std::string(LongName(d.weights.limiting)) + " (L)");
  for (const LimitCheck& c : d.weights.checks) {
    if (c.exceeded) {
      out.Plain(std::string(ShortName(c.limit)) + " EXCEEDED BY " + out.Shown(-c.marginKg) + (pounds ? " LB" : " KG"));
    }
  }
  if (d.payload && d.payload->zeroFuelWeightKg != d.weights.zeroFuelWeightKg) {
    out.Plain("NOTE: THE LOAD ABOVE MAKES A ZERO FUEL WEIGHT OF " + out.Shown(d.payload->zeroFuelWeightKg) + ";");
    out.Plain("      THE FUEL PLAN WAS MADE FOR " + out.Shown(d.weights.zeroFuelWeightKg) + ".");
  }
  out.Rule();
  if (d.aircraft) {
    const aircraft::WeightVariant& inForce = aircraft::VariantInForce(*d.aircraft, d.limits);
    out.Plain("LIMITS  " + std::string(inForce.name));
    out.Wrapped("SOURCE  " + std::string(inForce.source), 8);
    if (const std::string note = aircraft::UncheckedFiguresNote(*d.aircraft, d.limits); !note.empty()) {
      out.Wrapped("NOTE    " + note, 8);
    }
    out.Wrapped(aircraft::TakeOffLimitSource(*d.aircraft, d.limits), 8);
  }
  return out.Text();
}

std::string LoadsheetFileName(const Document& d) {
  return "Loadsheet " + (d.aircraft ? std::string(d.aircraft->name) : std::string()) + ".txt";
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace loadsheet
