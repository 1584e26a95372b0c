/*
 * Turns a saved payload and a fuel plan into a loadsheet and renders it as printed text, window
 * notes and a balance chart. BuildLoadsheet comes first and gathers everything in kilograms into
 * one Document, including the weights checked against the limits in force and, when a payload is
 * known, the centres of gravity. The renderers take that Document by const reference together with
 * a unit, and ShowIn gives them the figures of that unit, so text, notes and chart agree with each
 * other. ComputeWeights therefore runs twice: on kilograms for the Document, and on the already
 * converted figures for display. The functions keep no state between calls; the text is collected
 * in a local Lines object.
 */
#include "fleetpanel/fuel/loadsheet.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "common/numbers.h"
#include "common/text.h"
#include "fleetpanel/fuel/fuel_units.h"
#include "fleetpanel/payload/payload.h"

namespace loadsheet {

namespace {

// One line of the text: LABEL left, then right-aligned columns.
class Lines {
 public:
  Lines() = default;

  void Rule() { text_ += std::string(kTextColumns, '-') + "\n"; }
  void Plain(std::string_view line) { text_ += std::string(line) + "\n"; }
  // TEXT broken at blanks into lines of at most kTextColumns, the later ones
  // indented by INDENT; a "\n" in TEXT starts such a later line.
  void Wrapped(std::string_view text, std::size_t indent) {
    // Takes one word per pass and keeps the unfinished line in LINE. A word is never split, so one
    // longer than the width runs over it. Two blanks in a row yield an empty word, which still
    // adds its blank; that keeps the double blank after headings such as "SOURCE  ", whose 8
    // characters match the indent of 8 passed with it.
    std::string line;
    while (!text.empty()) {
      const std::size_t blank = text.find_first_of(" \n");
      const std::string_view word = text.substr(0, blank);
      const bool breakAfter = blank != std::string_view::npos && text[blank] == '\n';
      // The extra 1 is the blank that would join the word to the line. The first word of the text
      // skips this test because LINE is still empty.
      if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(kTextColumns)) {
        Plain(line);
        // The following line starts with the indent alone. The test for a non-blank character in
        // the next branch recognises this state and adds no further blank, so the text begins
        // exactly at the indent.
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
    // After a final "\n" the line holds just the indent; testing for a non-blank character keeps
    // that from being printed as an empty line.
    if (line.find_first_not_of(' ') != std::string::npos) Plain(line);
  }
  // LABEL, a count (or blank) and a weight as shown.
  void Weight(std::string_view label, int shown, std::string_view count = {}) {
    // The columns end at 26, 32 and 42. A line without a count still fills its six places with
    // blanks, so the weights stay aligned.
    text_ += Pad(label, 26) + Right(count, 6) + Right(common::FormatInt(shown), 10) + "\n";
  }
  void Check(const LimitCheck& c, bool limiting) {
    // The mark is "  OVER", "  L" or "  OVER L". The limiting limit is marked even when nothing is
    // exceeded, and a limit can be exceeded without being the limiting one.
    std::string mark = c.exceeded ? "  OVER" : "";
    if (limiting) mark += c.exceeded ? " L" : "  L";
    text_ += Pad(LongLabel(c.limit), 20) + Right(common::FormatInt(c.actualKg), 9) +
             Right(common::FormatInt(c.maxKg), 9) + Right(common::FormatInt(c.marginKg), 9) + mark + "\n";
  }
  // The reference points into this object, so a caller that outlives it must copy the text, as
  // LoadsheetText does by returning a string.
  const std::string& Text() const { return text_; }

  // Pad and Right only fill up to WIDTH. Longer text is kept whole and pushes the columns after it
  // to the right.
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
  // Shorter than LongName because the table's MAX column already says that these are maxima, and
  // each label must fit the 20 columns that Check gives it.
  static std::string_view LongLabel(Limit limit) {
    switch (limit) {
      case Limit::ZeroFuelWeight: return "ZERO FUEL WEIGHT";
      case Limit::TakeOffWeight: return "TAKE OFF WEIGHT";
      case Limit::LandingWeight: return "LANDING WEIGHT";
    }
    return "";
  }

  std::string text_;
};

// Changes only ASCII a to z, independent of the locale; digits, signs and other bytes pass through
// unchanged.
std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// Works in whatever unit the arguments share, despite the Kg in the names; ShowIn passes it
// pounds. Example: zero fuel weight 60000, fuel on board 10000, taxi 200 and trip 6000 give 9800
// take-off fuel, 69800 at take-off and 63800 at landing. Against limits of 61000, 73500 and 64500
// the margins are 1000, 3700 and 700, so the underload is 700 and the landing weight is limiting.
Weights ComputeWeights(int zeroFuelWeightKg, const FuelFigures& fuel, const aircraft::LimitsInForce& limits) {
  // Formed in 64 bits, and every verdict and the limiting limit are made
  // before a figure is saturated into an int (which entries within their
  // ranges never need).
  const std::int64_t takeOffFuelKg = static_cast<std::int64_t>(fuel.fuelOnBoardKg) - fuel.taxiFuelKg;
  // The 64-bit take-off fuel widens this sum, and through it the landing weight below, so neither
  // can overflow.
  const std::int64_t takeOffWeightKg = zeroFuelWeightKg + takeOffFuelKg;
  const std::int64_t landingWeightKg = takeOffWeightKg - fuel.tripFuelKg;
  // This array and maxKg must both follow the order of the Limit enumerators, because the loop
  // below casts its index to Limit.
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
    // The first limit seeds the minimum; starting from 0 without it would hide every positive
    // margin. The strict comparison lets the earlier limit win a tie: equal margins at take-off
    // and landing name the take-off weight.
    if (i == 0 || marginKg < underloadKg) {
      underloadKg = marginKg;
      w.limiting = limit;
    }
    w.anyExceeded = w.anyExceeded || marginKg < 0;
  }
  // The smallest margin, so it is negative as soon as one limit is exceeded, and then gives the
  // largest excess.
  w.underloadKg = common::SaturateToInt(underloadKg);
  return w;
}

// The taxi fuel is passed separately because BuildLoadsheet takes it from the plan's input, while
// fuel on board and trip fuel are results of the plan.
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

// W must already be in UNIT, as the weights of ShowIn are; only the suffix is added here, nothing
// is converted. Without an excess the text names the one limiting limit. Otherwise it lists each
// exceeded limit, for example MZFW by 500 and MLW by 200, separated by a comma.
std::string LimitingSummary(const Weights& w, common::WeightUnit unit) {
  auto shown = [&](int weight) { return common::FormatInt(weight) + " " + std::string(unit.suffix); };
  if (!w.anyExceeded) {
    return "Underload " + shown(w.underloadKg) + "\nlimited by " + std::string(ShortName(w.limiting));
  }
  std::string text = "Over ";
  bool first = true;
  for (const LimitCheck& c : w.checks) {
    if (!c.exceeded) continue;
    // An exceeded limit has a negative margin, so the sign is turned to show the excess as a
    // positive number.
    text += (first ? "" : ", ") + std::string(ShortName(c.limit)) + " by " + shown(-c.marginKg);
    first = false;
  }
  return text;
}

Payload PayloadOf(const payload::PayloadState& state, const aircraft::Aircraft& type,
                  const std::vector<payload::OtherStation>& otherStations) {
  // Works on a copy whose display factor is set to kilograms, so the computed weights are
  // kilograms whatever unit the saved state was using. The caller's state is left unchanged.
  payload::PayloadState inKilograms = state;
  inKilograms.weightFactor = payload::kKilogramDisplayFactor;
  const payload::PayloadWeights w = payload::ComputePayloadWeights(inKilograms, type.payload);
  Payload p;
  p.firstZoneLabel = type.payload.firstZoneLabel;
  p.secondZoneLabel = type.payload.secondZoneLabel;
  p.firstZonePax = state.businessPax;
  p.secondZonePax = state.economyPax;
  p.firstZoneKg = w.businessWeight;
  p.secondZoneKg = w.economyWeight;
  p.forwardHoldKg = w.forwardCargoWeight;
  p.aftHoldKg = w.aftCargoWeight;
  p.emptyWeightKg = state.emptyWeightKg;
  p.payloadZeroFuelWeightKg = w.zfwKg;
  std::int64_t sumKg = 0;
  for (const payload::OtherStation& station : otherStations) {
    // Adding a half before truncating rounds a non-negative weight to the nearest kilogram: 77.6
    // becomes 78 and 77.4 becomes 77. The total is summed from these rounded values, so it equals
    // the sum of the stations listed.
    const int kg = common::TruncateToInt(station.pounds * payload::kKgPerLb + 0.5);
    p.otherStations.push_back({station.number, station.name, kg});
    sumKg += kg;
  }
  p.otherStationsKg = common::SaturateToInt(sumKg);
  return p;
}

// No value means the entry is accepted, and an empty entry is. The length is counted in bytes and
// tested first, so an entry that is both too long and has a forbidden character reports the
// length.
std::optional<std::string> HeaderEntryError(std::string_view text) {
  if (text.size() > kHeaderEntryMaxLength) {
    return "at most " + std::to_string(kHeaderEntryMaxLength) + " characters";
  }
  for (const char c : text) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                         c == '-' || c == '/' || c == '.';
    if (!allowed) return "only letters, digits, blanks and - / . are allowed";
  }
  return std::nullopt;
}

// The order matters: the limits, the payload and the fuel figures must be set before the weights
// are computed, and the balance needs both payload and fuel. Without an installed aircraft there
// is no payload and no balance, and the weights rest on the zero fuel weight of the plan's input.
Document BuildLoadsheet(const payload::InstalledAircraft& aircraft, const fuel::FuelPlanInput& input,
                        const fuel::FuelPlan& plan, const TypedEntries& typed, const FlightHeader& header) {
  Document d;
  d.aircraft = aircraft.row;
  d.limits = aircraft.limits;
  // The aircraft row is dereferenced only once IsInstalled holds. The balance step further down
  // relies on the same condition by testing d.payload.
  if (aircraft.IsInstalled()) d.payload = PayloadOf(aircraft.saved, *aircraft.row, aircraft.otherStations);
  d.header = header;
  d.distanceNm = input.distanceNm;
  d.cruiseAltitudeFt = input.cruiseAltitudeFt;
  d.costIndex = input.costIndex;
  d.fuel = FuelFiguresOf(plan, input.taxiFuelKg);
  d.typed = typed;
  d.planZeroFuelWeightKg = input.zeroFuelWeightKg;
  // The load's figures when a load is known: a typed zero fuel weight that
  // is not the load's becomes a warning, never the weight checked.
  const int zeroFuelWeightKg = d.payload ? d.payload->ZeroFuelWeightKg() : input.zeroFuelWeightKg;
  d.weights = ComputeWeights(zeroFuelWeightKg, d.fuel, d.limits);
  if (d.payload) {
    d.balance = balance::FlightBalanceOf(aircraft.balance, aircraft.saved, *aircraft.row, TankFuelOf(plan),
                                         d.fuel.taxiFuelKg, d.fuel.tripFuelKg);
  }
  return d;
}

// The outer tank amount counts only when the plan says that outer tanks exist; otherwise 0 is
// passed on whatever the field holds.
balance::TankFuel TankFuelOf(const fuel::TankDistribution& plan) {
  return {static_cast<double>(plan.centerTankKg), static_cast<double>(plan.innerTankKg),
          plan.hasOuterTanks ? static_cast<double>(plan.outerTankKg) : 0.0};
}

// An unknown balance counts as not outside, so false does not mean that the centre of gravity was
// checked.
bool BalanceOutsideLimits(const Document& d) { return d.balance && d.balance->OutsideLimits(); }

// Compares the plan with the payload's own zero fuel weight, the figure before the other stations.
// An entry typed in pounds may be 1 kg off, because truncating both ways loses a kilogram: with
// the unit-switch factors of fuel_units.h, 61000 kg becomes 134479 lb, and 134479 lb becomes 60999
// kg. Without that tolerance a correct plan would raise the warning.
bool PlanZeroFuelWeightDiffers(const Document& d) {
  if (!d.payload) return false;
  const std::int64_t difference =
      static_cast<std::int64_t>(d.planZeroFuelWeightKg) - d.payload->payloadZeroFuelWeightKg;
  const std::int64_t tolerance = d.typed && d.typed->unit.IsPounds() ? 1 : 0;
  return difference > tolerance || difference < -tolerance;
}

// Sums the converted parts instead of converting the sums, so the printed columns add up. Four
// weights of 1000 kg converted one by one can total a few pounds more or less than 4000 kg
// converted at once.
Shown ShowIn(const Document& d, common::WeightUnit unit) {
  Shown s;
  s.unit = unit;
  // Entries typed in this unit show as typed; every other figure is
  // converted once, and the totals are formed from the figures shown.
  const bool typedHere = d.typed && d.typed->unit == unit;
  std::int64_t zeroFuelWeight = 0;
  if (d.payload) {
    const Payload& p = *d.payload;
    s.firstZone = unit.Shown(p.firstZoneKg);
    s.secondZone = unit.Shown(p.secondZoneKg);
    s.forwardHold = unit.Shown(p.forwardHoldKg);
    s.aftHold = unit.Shown(p.aftHoldKg);
    s.trafficLoad = s.firstZone + s.secondZone + s.forwardHold + s.aftHold;
    s.emptyWeight = unit.Shown(p.emptyWeightKg);
    std::int64_t others = 0;
    for (const Payload::Station& station : p.otherStations) others += unit.Shown(station.kg);
    s.otherStations = common::SaturateToInt(others);
    s.dryOperatingWeight = common::SaturateToInt(static_cast<std::int64_t>(s.emptyWeight) + s.otherStations);
    zeroFuelWeight = static_cast<std::int64_t>(s.dryOperatingWeight) + s.trafficLoad;
  } else {
    // With a payload the typed zero fuel weight is not used here; it then appears only in the
    // warning about the plan.
    zeroFuelWeight = typedHere ? d.typed->zeroFuelWeight : unit.Shown(d.planZeroFuelWeightKg);
  }
  s.fuelOnBoard = unit.Shown(d.fuel.fuelOnBoardKg);
  s.taxiFuel = typedHere ? d.typed->taxiFuel : unit.Shown(d.fuel.taxiFuelKg);
  s.tripFuel = unit.Shown(d.fuel.tripFuelKg);
  // The copy keeps the remaining fields of the limits; its three weights are then overwritten with
  // values in UNIT, so from here on the Kg fields hold display figures. Margins are thus
  // differences of the numbers shown, and they can round slightly apart from those in d.weights.
  aircraft::LimitsInForce limits = d.limits;
  limits.maxZeroFuelWeightKg = unit.Shown(d.limits.maxZeroFuelWeightKg);
  limits.maxTakeOffWeightKg = unit.Shown(d.limits.maxTakeOffWeightKg);
  limits.maxLandingWeightKg = unit.Shown(d.limits.maxLandingWeightKg);
  s.weights = ComputeWeights(common::SaturateToInt(zeroFuelWeight), {s.fuelOnBoard, s.taxiFuel, s.tripFuel}, limits);
  return s;
}

namespace {

// The upper-case letters of UNIT's suffix: "KG", "LB".
std::string UnitWord(common::WeightUnit unit) { return Upper(unit.suffix); }

// TEXT with every character outside printable ASCII left out, at most
// MAX_LENGTH long: a name read from aircraft.cfg as the text may print it.
std::string Printable(std::string_view text, std::size_t maxLength) {
  // The maximum counts the characters kept, not those read, so dropped ones use up no room.
  std::string out;
  for (const char c : text) {
    if (c >= ' ' && c <= '~') out += c;
    if (out.size() == maxLength) break;
  }
  return out;
}

// The three centres of gravity of a flight with their names: the text's
// and the window's.
struct NamedCentre {
  // Points into the FlightBalance given to CentresOf, so that object must outlive the array. The
  // callers here pass the one held in their Document.
  const balance::CentreOfGravity* cg;
  std::string_view textLabel;    // "ZERO FUEL WEIGHT CG"
  std::string_view windowLabel;  // "Zero fuel CG"
};
std::array<NamedCentre, 3> CentresOf(const balance::FlightBalance& b) {
  return {{{&b.zeroFuel, "ZERO FUEL WEIGHT CG", "Zero fuel CG"},
           {&b.takeOff, "TAKE OFF WEIGHT CG", "Take-off CG"},
           {&b.landing, "LANDING WEIGHT CG", "Landing CG"}}};
}

// The limit a CG is outside of, in % MAC as shown, and its side.
std::pair<std::string, std::string_view> LimitPassed(const balance::CentreOfGravity& cg,
                                                     const balance::BalanceLimits& limits) {
  // Call this only for a centre of gravity with a ForwardOfLimit or AftOfLimit verdict, as the
  // callers do; any other verdict would be reported as aft.
  const bool forward = cg.verdict == balance::Verdict::ForwardOfLimit;
  return {balance::FormatPercent(forward ? limits.forwardPercentMac : limits.aftPercentMac),
          forward ? "FORWARD" : "AFT"};
}

// A station 1 named "Pilot" gives "STATION 1 PILOT". A name that is empty, or has no printable
// character left, gives just "STATION 1" without a trailing blank.
std::string StationLabel(const Payload::Station& station) {
  const std::string name = Printable(station.name, 16);
  return "STATION " + std::to_string(station.number) + (name.empty() ? "" : " " + Upper(name));
}

// The warnings of the weights half: the plan's zero fuel weight, the other
// stations.
std::vector<std::string> WeightWarnings(const Document& d, common::WeightUnit unit) {
  // Both warnings concern a saved load, so without a payload the list is empty.
  std::vector<std::string> warnings;
  if (!d.payload) return warnings;
  const Payload& p = *d.payload;
  const std::string word = " " + UnitWord(unit);
  auto shown = [&](std::int64_t weight) { return common::FormatInt(common::SaturateToInt(weight)) + word; };
  if (PlanZeroFuelWeightDiffers(d)) {
    // Same choice as in ShowIn: a figure typed in this unit is quoted exactly as it was entered.
    const bool typedHere = d.typed && d.typed->unit == unit;
    const std::int64_t planned = typedHere ? d.typed->zeroFuelWeight : unit.Shown(d.planZeroFuelWeightKg);
    const std::int64_t load = unit.Shown(p.payloadZeroFuelWeightKg);
    // The sign chooses the word and the size is printed without it: 60500 planned against a load
    // of 61000 reads 500 LESS PLANNED.
    const std::int64_t difference = planned - load;
    warnings.push_back("WARNING: THE FUEL PLAN WAS MADE FOR A ZERO FUEL WEIGHT OF " + shown(planned) +
                       "; THE SAVED LOAD MAKES " + shown(load) + " (" +
                       shown(difference < 0 ? -difference : difference) + (difference < 0 ? " LESS" : " MORE") +
                       " PLANNED). THE WEIGHTS ABOVE ARE THE LOAD'S: PLAN AGAIN FOR IT.");
  }
  if (p.otherStationsKg != 0) {
    // Takes the stations' total from ShowIn rather than converting otherStationsKg, so the note
    // quotes the sum of the station lines printed in the sheet.
    const Shown s = ShowIn(d, unit);
    const std::size_t n = p.otherStations.size();
    warnings.push_back("NOTE: THE DRY OPERATING WEIGHT HOLDS " + std::to_string(n) +
                       (n == 1 ? " STATION" : " STATIONS") + " OF AIRCRAFT.CFG THAT THE PAYLOAD DOES NOT SET (" +
                       shown(s.otherStations) + "), AS THE SIMULATOR CARRIES THEM: THE ZERO FUEL WEIGHT IS " +
                       shown(s.otherStations) + " ABOVE THAT OF THE PAYLOAD ALONE (EMPTY WEIGHT + TRAFFIC LOAD).");
  }
  return warnings;
}

// The warnings of the balance half: each CG outside its limits.
std::vector<std::string> BalanceWarnings(const Document& d) {
  std::vector<std::string> warnings;
  if (d.balance && d.balance->limits != nullptr) {
    for (const NamedCentre& c : CentresOf(*d.balance)) {
      // Only the two outside verdicts go on. The lines below dereference percentMac without a
      // test, so such a verdict must come with a value.
      if (c.cg->verdict != balance::Verdict::ForwardOfLimit && c.cg->verdict != balance::Verdict::AftOfLimit) continue;
      const auto [limit, side] = LimitPassed(*c.cg, *d.balance->limits);
      warnings.push_back("WARNING: THE " + std::string(c.textLabel) + " OF " +
                         balance::FormatPercent(*c.cg->percentMac) + " % MAC IS " + std::string(side) + " OF THE " +
                         std::string(side) + " LIMIT (" + limit + " % MAC).");
    }
  }
  return warnings;
}

}  // namespace

// The weight warnings come first, then those of the balance. LoadsheetText calls the two halves
// itself because it prints each below its own section.
std::vector<std::string> Warnings(const Document& d, common::WeightUnit unit) {
  std::vector<std::string> warnings = WeightWarnings(d, unit);
  for (std::string& warning : BalanceWarnings(d)) warnings.push_back(std::move(warning));
  return warnings;
}

// The mixed-case counterpart of Warnings, with the same conditions in the same order; a condition
// changed in one place must be changed in the other. Notes are separated by a blank line, and an
// empty string means there is nothing to note.
std::string WindowNotes(const Document& d, common::WeightUnit unit) {
  if (!d.payload) return {};
  std::string text;
  const std::string suffix = " " + std::string(unit.suffix);
  if (PlanZeroFuelWeightDiffers(d)) {
    const bool typedHere = d.typed && d.typed->unit == unit;
    const int planned = typedHere ? d.typed->zeroFuelWeight : unit.Shown(d.planZeroFuelWeightKg);
    text += "Planned for ZFW " + common::FormatInt(planned) + suffix + ", but the saved load makes " +
            common::FormatInt(unit.Shown(d.payload->payloadZeroFuelWeightKg)) + suffix +
            ": the weights above are the load's.";
  }
  if (d.payload->otherStationsKg != 0) {
    const Shown s = ShowIn(d, unit);
    if (!text.empty()) text += "\n\n";
    text += "ZFW includes " + common::FormatInt(s.otherStations) + suffix +
            " of stations the load manager does not set (pilots).";
  }
  if (d.balance && d.balance->limits != nullptr) {
    for (const NamedCentre& c : CentresOf(*d.balance)) {
      if (c.cg->verdict != balance::Verdict::ForwardOfLimit && c.cg->verdict != balance::Verdict::AftOfLimit) continue;
      const auto [limit, side] = LimitPassed(*c.cg, *d.balance->limits);
      if (!text.empty()) text += "\n\n";
      text += std::string(c.windowLabel) + " " + balance::FormatPercent(*c.cg->percentMac) + " % MAC is " +
              (side == "FORWARD" ? "forward" : "aft") + " of the limit (" + limit + " % MAC).";
    }
  }
  return text;
}

namespace {

std::string Feet(double feet) {
  char text[32];
  // Rounding first and then adding 0.0 turns a negative zero into a plain one: -0.001 rounds to
  // -0.0 and prints as "0.00", not "-0.00".
  std::snprintf(text, sizeof text, "%.2f", std::round(feet * 100.0) / 100.0 + 0.0);
  return text;
}

// The balance: the three CGs in % MAC with the limits and verdicts, the MAC
// and its leading edge, and where the limits come from or why there are none.
void BalanceSection(Lines& out, const Document& d) {
  // Without a payload no balance was computed, so one line says so in place of the table.
  if (!d.balance) {
    out.Plain("BALANCE  NOT KNOWN WITHOUT A SAVED PAYLOAD");
    return;
  }
  const balance::FlightBalance& b = *d.balance;
  out.Plain(Lines::Pad("BALANCE", 20) + Lines::Right("% MAC", 9) + Lines::Right("FWD", 8) + Lines::Right("AFT", 8));
  // The same two limits are repeated on every row, or a dash when there are none.
  const std::string forward = b.limits ? balance::FormatPercent(b.limits->forwardPercentMac) : "-";
  const std::string aft = b.limits ? balance::FormatPercent(b.limits->aftPercentMac) : "-";
  for (const NamedCentre& c : CentresOf(b)) {
    const std::string cg = c.cg->percentMac ? balance::FormatPercent(*c.cg->percentMac) : "-";
    std::string verdict;
    switch (c.cg->verdict) {
      // No text is added for a missing verdict; the CG LIMITS line at the end of the section
      // states that there are no published limits.
      case balance::Verdict::NoVerdict: break;
      case balance::Verdict::Within: verdict = " WITHIN"; break;
      case balance::Verdict::ForwardOfLimit: verdict = " FWD OF LIMIT"; break;
      case balance::Verdict::AftOfLimit: verdict = " AFT OF LIMIT"; break;
    }
    out.Plain(Lines::Pad(c.textLabel, 20) + Lines::Right(cg, 9) + Lines::Right(forward, 8) + Lines::Right(aft, 8) +
              verdict);
  }
  if (b.mac.mac) {
    out.Plain("MAC " + Feet(b.mac.mac->macFt) + " FT  LEMAC " + Feet(b.mac.mac->lemacFt) + " FT (DATUM 0, FWD +)");
  }
  if (!b.reason.empty()) out.Wrapped("NO % MAC: " + Upper(b.reason), 10);
  if (b.limits) {
    out.Wrapped("CG LIMITS  " + std::string(b.limits->source), 11);
  } else {
    out.Plain("CG LIMITS  " + Upper(balance::kNoPublishedLimits) + ": NO VERDICT");
  }
}

}  // namespace

std::string LoadsheetText(const Document& d, common::WeightUnit unit) {
  Lines out;
  // All weights printed below come from S or use the same conversion; taking them from the
  // Document would mix kilograms into a sheet in pounds.
  const Shown s = ShowIn(d, unit);
  const std::string name = d.aircraft ? std::string(d.aircraft->name) : std::string();
  const std::string variant =
      d.aircraft ? std::string(aircraft::VariantInForce(*d.aircraft, d.limits).name) : std::string();
  out.Plain(Lines::Pad("LOADSHEET", 20) + Lines::Pad(name, 8) + Upper(variant));
  if (!d.header.Empty()) {
    const FlightHeader& h = d.header;
    // Leaves out empty entries together with their labels, so a flight number and a registration
    // without a date give one line with just FLT and REG. If all three are empty, the result is
    // empty and the caller prints no line.
    auto join = [](std::initializer_list<std::pair<std::string_view, const std::string*>> fields) {
      std::string line;
      for (const auto& [label, value] : fields) {
        if (value->empty()) continue;
        if (!line.empty()) line += "  ";
        line += std::string(label) + " " + Upper(Printable(*value, kHeaderEntryMaxLength));
      }
      return line;
    };
    if (const std::string line = join({{"FLT", &h.flightNumber}, {"DATE", &h.date}, {"REG", &h.registration}});
        !line.empty())
      out.Plain(line);
    if (const std::string line = join({{"FROM", &h.from}, {"TO", &h.to}, {"CREW", &h.crew}}); !line.empty())
      out.Plain(line);
  }
  // The flight level is the altitude in hundreds of feet, cut off by integer division: 35000 ft
  // gives FL350, and so does 35050 ft.
  out.Plain("FLIGHT  " + common::FormatInt(d.distanceNm) + " NM  FL" + common::FormatInt(d.cruiseAltitudeFt / 100) +
            "  COST INDEX " + common::FormatInt(d.costIndex));
  out.Plain(unit.IsPounds() ? "ALL WEIGHTS IN POUNDS" : "ALL WEIGHTS IN KILOGRAMS");
  out.Rule();
  if (d.payload) {
    const Payload& p = *d.payload;
    out.Plain("PASSENGERS AND LOAD");
    out.Weight("  " + Upper(p.firstZoneLabel), s.firstZone, common::FormatInt(p.firstZonePax));
    out.Weight("  " + Upper(p.secondZoneLabel), s.secondZone, common::FormatInt(p.secondZonePax));
    out.Weight("  FORWARD HOLD", s.forwardHold);
    out.Weight("  AFT HOLD", s.aftHold);
    out.Weight("TOTAL TRAFFIC LOAD", s.trafficLoad, common::FormatInt(p.firstZonePax + p.secondZonePax));
    // Empty weight and stations are itemised only when there are other stations; without them the
    // dry operating weight equals the empty weight and the lines would repeat it.
    if (!p.otherStations.empty()) {
      out.Weight("  EMPTY WEIGHT", s.emptyWeight);
      for (const Payload::Station& station : p.otherStations)
        out.Weight("  " + StationLabel(station), unit.Shown(station.kg));
    }
    out.Weight("DRY OPERATING WEIGHT", s.dryOperatingWeight);
    out.Rule();
  }
  out.Weight("FUEL ON BOARD", s.fuelOnBoard);
  out.Weight("TAXI FUEL", s.taxiFuel);
  // Taken from the weights of ShowIn, so it is exactly the fuel on board minus the taxi fuel
  // printed above it.
  out.Weight("TAKE OFF FUEL", s.weights.takeOffFuelKg);
  out.Weight("TRIP FUEL", s.tripFuel);
  out.Rule();
  out.Plain(Lines::Pad("", 20) + Lines::Right("ACTUAL", 9) + Lines::Right("MAX", 9) + Lines::Right("MARGIN", 9));
  for (const LimitCheck& c : s.weights.checks) out.Check(c, c.limit == s.weights.limiting);
  out.Rule();
  out.Weight("UNDERLOAD BEFORE LMC", s.weights.underloadKg);
  out.Plain("LIMITED BY " + std::string(LongName(s.weights.limiting)) + " (L)");
  for (const LimitCheck& c : s.weights.checks) {
    if (c.exceeded) {
      out.Plain(std::string(ShortName(c.limit)) + " EXCEEDED BY " + common::FormatInt(-c.marginKg) + " " +
                UnitWord(unit));
    }
  }
  // Must stay below the weights table, since the warning about the plan speaks of "the weights
  // above".
  for (const std::string& warning : WeightWarnings(d, unit)) out.Wrapped(warning, 6);
  out.Rule();
  BalanceSection(out, d);
  for (const std::string& warning : BalanceWarnings(d)) out.Wrapped(warning, 6);
  out.Rule();
  if (d.aircraft) {
    // The variant is looked up from the limits stored in the Document, so the name and source
    // printed belong to the figures the weights were checked against.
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
// Uses the weights and limits of ShowIn, so the chart carries the same numbers as the text in that
// unit. The weight limits are filled in before the balance is tested and are therefore present
// even without a payload.
fuel::BalanceChart BalanceChartOf(const Document& d, common::WeightUnit unit) {
  fuel::BalanceChart chart;
  chart.unit = std::string(unit.suffix);
  chart.title = d.aircraft ? std::string(d.aircraft->name) + ": balance of the planned flight"
                           : std::string("Balance of the planned flight");
  const Shown s = ShowIn(d, unit);
  for (const LimitCheck& c : s.weights.checks)
    chart.weightLimits.push_back({std::string(ShortName(c.limit)), double(c.maxKg)});
  if (!d.balance) {
    chart.note = "no saved payload: no centre of gravity";
    return chart;
  }
  const balance::FlightBalance& b = *d.balance;
  // The order here must match the weights array below, because one index pairs each centre of
  // gravity with its weight.
  const std::array<std::pair<const char*, const balance::CentreOfGravity*>, 3> cgs{
      {{"ZFW", &b.zeroFuel}, {"TOW", &b.takeOff}, {"LW", &b.landing}}};
  const std::array<int, 3> weights{s.weights.zeroFuelWeightKg, s.weights.takeOffWeightKg, s.weights.landingWeightKg};
  for (std::size_t i = 0; i < cgs.size(); ++i) {
    // A centre of gravity without a % MAC has no place on the chart and is left out; the others
    // are still drawn.
    if (cgs[i].second->percentMac)
      chart.points.push_back({cgs[i].first, double(weights[i]), *cgs[i].second->percentMac});
  }
  if (b.limits) {
    chart.forwardLimit = b.limits->forwardPercentMac;
    chart.aftLimit = b.limits->aftPercentMac;
  }
  // The chart has a single note, and the reason for a missing % MAC takes precedence over the
  // remark that no limits are published.
  if (!b.reason.empty()) {
    chart.note = b.reason;
  } else if (!b.limits) {
    chart.note = std::string(balance::kNoPublishedLimits);
  }
  return chart;
}

std::string LoadsheetFileName(const Document& d) {
  return "Loadsheet " + (d.aircraft ? std::string(d.aircraft->name) : std::string()) + ".txt";
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  // The reserve allows for one added character per 32 and merely saves reallocations; text with
  // shorter lines still grows as needed.
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "\n" that already follows "\r" is left alone, so text with CR LF endings passes unchanged
    // and converting twice adds nothing: "a\nb" becomes "a\r\nb" and stays so.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace loadsheet
