// The balance of one aircraft: its centre of gravity in per cent of the mean
// aerodynamic chord (% MAC) with no fuel, at take-off and at landing, from the
// positions its aircraft.cfg states. Window-free, pure functions; the load
// manager, the fuel planner, the loadsheet and fleetcli all show these
// figures.
//
// The rules:
// - Moments are taken about the file's reference datum, x positive forward,
//   in feet and pounds as aircraft.cfg states them. Only the longitudinal
//   position (the first of a position's three numbers) enters the % MAC.
// - What is counted: the empty weight (empty_weight, pounds) at
//   empty_weight_CG_position; every station_load.N of the file at its own
//   position, the pilots too, as the simulator counts them; the payload
//   stations (station_load.4 business, .5 economy, .2 forward hold, .3 aft
//   hold) weigh what the payload being planned puts in them
//   (payload::StationPoundsFor), at the positions of the file's line; a
//   payload station whose line is missing sits where a save would write it:
//   business 26.0 ft, economy 0.0, forward hold 16.0, aft hold 0.0. A
//   position the file leaves out counts 0; so does a missing
//   empty_weight_CG_position. A missing or unusable empty_weight is the
//   payload's empty weight in pounds.
// - Fuel: the [fuel] tanks Center1 (centre), LeftMain/RightMain (the inner
//   tank of each wing) and LeftAux/RightAux (the outer tanks), each at its
//   own position; the plan's kilograms become pounds with common::kLbPerKg.
//   Fuel planned into a tank that the file does not have leaves that centre
//   of gravity unknown, and the reason names the tank.
// - The burn order. Taxi fuel comes from the centre tank first, then from
//   the inner tanks equally (then the outer tanks equally, should it ever
//   exceed both); trip fuel is taken the same way from what is left at
//   take-off: centre, then inner tanks equally, then outer tanks equally.
// - The mean aerodynamic chord, as for a straight-tapered wing, from
//   [airplane_geometry]: SMC = wing_area / wing_span; root chord
//   c_r = wing_root_chord, but SMC where that is more than twice SMC; tip
//   chord c_t = 2 SMC - c_r; taper l = c_t / c_r;
//   MAC = (2/3) c_r (1 + l + l^2) / (1 + l), or wing_cg_ref_chord where that
//   is present and above 0; the MAC lies y = (wing_span / 6) (1 + 2 l) / (1 + l)
//   from the centre line, and its leading edge at
//   LEMAC = wing_pos_apex_lon - y tan(wing_sweep, degrees); a missing
//   wing_pos_apex_lon or wing_sweep counts 0. Without a wing_area, wing_span
//   or wing_root_chord above 0 there is no % MAC, and the reason says which
//   is missing.
// - CG % MAC = (LEMAC - x_cg) / MAC * 100. A verdict is formed from the CG
//   rounded to a tenth of a per cent, as every view shows it, so a shown
//   figure never contradicts its mark; a CG exactly at a limit holds.
// - Limits: forward and aft limits in % MAC for the types where a public
//   source states them, with that source (PublishedLimitsFor); for any other
//   type the CG is shown without a verdict, and "no published limits".
//
// Worked example, the demo A320 (tools/demo/aircraft-cfg.sh, and
// tests/fixtures/common/aircraft.cfg): wing_area 1317.5, wing_span 111.8,
// wing_root_chord 20.0, no sweep, no apex. SMC = 11.7844 ft; c_r = 20.0 (not
// above 23.5689); c_t = 3.5689; l = 0.178444; MAC = 13.6936 ft;
// y = 21.4549 ft; LEMAC = 0 - 21.4549 * tan 0 = 0.0 ft. Zero fuel: empty
// 93100 lb at -3.5 ft, the pilots 2 x 170 lb at 40.0, business 1984 lb at
// 26.0, economy 19183 lb at 0.0, forward hold 3300 lb at 16.0, aft hold
// 4200 lb at 0.0: 122107 lb, moment -207866 lb ft, x_cg = -1.7023 ft,
// CG = (0.0 + 1.7023) / 13.6936 * 100 = 12.4 % MAC. With 1000 kg in the
// centre tank (-4.0 ft) and 2000 kg in each inner tank (-6.0 ft), 200 kg of
// taxi fuel and 3000 kg of trip fuel: at take-off 800 kg centre and
// 2 x 2000 kg inner, 14.7 % MAC; at landing (the centre's 800 kg, then
// 1100 kg from each inner tank) 2 x 900 kg inner, 13.4 % MAC.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/profile.h"
#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/payload/payload.h"

namespace balance {

// Sections of aircraft.cfg the balance reads besides the weight section.
inline constexpr std::string_view kFuelSection = "fuel";
inline constexpr std::string_view kGeometrySection = "airplane_geometry";

// A position as the file states it: feet from the reference datum,
// longitudinal (positive forward), lateral, vertical.
struct Position {
  double longitudinalFt = 0.0;
  double lateralFt = 0.0;
  double verticalFt = 0.0;
};

// One station_load.N line: its number, its weight and where it sits.
struct StationLine {
  int number = 0;
  double pounds = 0.0;
  Position at;
};

// The tanks, in the order of TankFuel: centre, left and right inner, left
// and right outer.
enum class Tank { Center, LeftInner, RightInner, LeftOuter, RightOuter };
inline constexpr std::array<std::string_view, 5> kTankKeys = {"Center1", "LeftMain", "RightMain", "LeftAux",
                                                              "RightAux"};

// The wing as [airplane_geometry] states it; nothing for a key that is
// absent or holds no number.
struct WingGeometry {
  std::optional<double> areaSqFt;            // wing_area
  std::optional<double> spanFt;              // wing_span
  std::optional<double> rootChordFt;         // wing_root_chord
  std::optional<double> cgRefChordFt;        // wing_cg_ref_chord
  std::optional<double> sweepDeg;            // wing_sweep
  std::optional<double> apexLongitudinalFt;  // wing_pos_apex_lon
};

// Everything the balance takes from one aircraft.cfg.
struct BalanceFacts {
  std::optional<double> emptyWeightLb;           // empty_weight when it is a number above 0
  Position emptyWeightCg;                        // empty_weight_CG_position (0 when absent)
  std::vector<StationLine> stations;             // every station_load.N with a number, by N
  std::array<std::optional<Position>, 5> tanks;  // by Tank; nothing for a tank the file lacks
  WingGeometry wing;
};

// The facts of FILE, a snapshot that indexes the weight section, kFuelSection
// and kGeometrySection (a section it does not index reads as empty).
BalanceFacts BalanceFactsOf(const common::ProfileSnapshot& file);

// The mean aerodynamic chord and the figures it is formed from (feet).
struct MeanAerodynamicChord {
  double smcFt = 0.0;        // mean geometric chord, wing_area / wing_span
  double rootChordFt = 0.0;  // c_r as used
  double tipChordFt = 0.0;   // c_t
  double taper = 0.0;        // l
  double macFt = 0.0;        // the MAC (or wing_cg_ref_chord)
  double spanwiseFt = 0.0;   // y, the MAC's distance from the centre line
  double lemacFt = 0.0;      // leading edge of the MAC, from the datum
};

// The MAC of WING, or why there is none.
struct MacOrReason {
  std::optional<MeanAerodynamicChord> mac;
  std::string reason;  // "" when mac is there: "no wing_area in [airplane_geometry]"
};
MacOrReason MeanAerodynamicChordOf(const WingGeometry& wing);

// The CG at x_cg (feet from the datum) in % MAC.
double PercentMac(const MeanAerodynamicChord& mac, double xCgFt);

// Forward and aft limits of one type, with where they were read.
struct BalanceLimits {
  double forwardPercentMac = 0.0;
  double aftPercentMac = 0.0;
  std::string_view source;
};

// The published limits of AIRCRAFT_TYPE, or nullptr where no public source
// that was read states them.
const BalanceLimits* PublishedLimitsFor(int aircraftType);

// What the views show where a type has no published limits.
inline constexpr std::string_view kNoPublishedLimits = "no published limits";

enum class Verdict {
  NoVerdict,       // no % MAC, or no limits
  Within,          // between the limits, either one met exactly
  ForwardOfLimit,  // below the forward limit
  AftOfLimit,      // above the aft limit
};

// The verdict of PERCENT_MAC (rounded to a tenth first) against LIMITS
// (nullptr: no verdict).
Verdict VerdictOf(std::optional<double> percentMac, const BalanceLimits* limits);

// "within limits", "FORWARD of limit", "AFT of limit", "" for NoVerdict.
std::string_view VerdictText(Verdict verdict);

// PERCENT rounded to a tenth, as every view prints it: "25.3".
std::string FormatPercent(double percent);

// Fuel in the tanks, kilograms (each wing's tank alike).
struct TankFuel {
  double centerKg = 0.0;
  double innerKg = 0.0;  // each wing
  double outerKg = 0.0;  // each wing
  double TotalKg() const { return centerKg + 2.0 * innerKg + 2.0 * outerKg; }
};

// FUEL less BURN_KG, taken in the burn order: the centre tank, then the inner
// tanks equally, then the outer tanks equally; no tank goes below 0.
TankFuel Burn(const TankFuel& fuel, double burnKg);

// One centre of gravity: the weight and moment it is formed from, where it
// lies, and in % MAC with its verdict when those are known.
struct CentreOfGravity {
  double weightLb = 0.0;
  double momentLbFt = 0.0;
  std::optional<double> armFt;       // x_cg; nothing when the weight is not above 0 or a tank is missing
  std::optional<double> percentMac;  // nothing without MAC or arm
  Verdict verdict = Verdict::NoVerdict;
};

// The zero fuel CG of a payload alone (as the load manager shows it live).
struct ZeroFuelBalance {
  MacOrReason mac;
  const BalanceLimits* limits = nullptr;
  CentreOfGravity zeroFuel;
};
ZeroFuelBalance ZeroFuelBalanceOf(const BalanceFacts& facts, const payload::PayloadState& state,
                                  const aircraft::Aircraft& type);
// The same against LIMITS (nullptr: none) instead of the type's published ones.
ZeroFuelBalance ZeroFuelBalanceOf(const BalanceFacts& facts, const payload::PayloadState& state,
                                  const aircraft::Aircraft& type, const BalanceLimits* limits);

// The three CGs of a flight: the payload STATE, ON_BOARD the planned tank
// distribution at fuel on board, TAXI_KG and TRIP_KG burnt in the burn order.
struct FlightBalance {
  MacOrReason mac;
  const BalanceLimits* limits = nullptr;
  TankFuel takeOffFuel;  // on board less the taxi fuel
  TankFuel landingFuel;  // take-off fuel less the trip fuel
  CentreOfGravity zeroFuel, takeOff, landing;
  // Why a CG has no % MAC ("" when all three have one): the MAC's reason,
  // or the tank the file lacks.
  std::string reason;

  // True when a CG with a verdict lies outside its limits.
  bool OutsideLimits() const;
};
FlightBalance FlightBalanceOf(const BalanceFacts& facts, const payload::PayloadState& state,
                              const aircraft::Aircraft& type, const TankFuel& onBoard, double taxiKg, double tripKg);
// The same against LIMITS (nullptr: none) instead of the type's published ones.
FlightBalance FlightBalanceOf(const BalanceFacts& facts, const payload::PayloadState& state,
                              const aircraft::Aircraft& type, const TankFuel& onBoard, double taxiKg, double tripKg,
                              const BalanceLimits* limits);

}  // namespace balance
