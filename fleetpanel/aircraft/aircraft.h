// The five aircraft types of the configurator, in one table: the value of
// AircraftType that names each, its name, its load manager's caption and
// template, its pictures, where its aircraft.cfg files lie below the
// simulator folder, whether it has outer wing tanks, its structural weight
// limits and its payload facts (cabin zones, seats, holds). The load manager, the fuel planner and fleetcli read this table;
// nothing here needs a window. Below the table: whether a type is installed
// (asked once, here, for every flow) and the take-off weight limit of the
// installed aircraft.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fleetpanel/res/resource.h"

namespace aircraft {

// Values of AircraftType, the aircraft chosen for the running flow.
inline constexpr int kNoAircraft = 0;
inline constexpr int kA318 = 1;
inline constexpr int kA319 = 2;
inline constexpr int kA320 = 3;
inline constexpr int kA321 = 4;
inline constexpr int kACJ = 5;

// Templates of the five load managers (built at run time by the load manager).
inline constexpr int IDD_A318_LOAD_MANAGER = 131;
inline constexpr int IDD_A319_LOAD_MANAGER = 132;
inline constexpr int IDD_A320_LOAD_MANAGER = 133;
inline constexpr int IDD_A321_LOAD_MANAGER = 134;
inline constexpr int IDD_ACJ_LOAD_MANAGER = 143;

// Structural weight limits of one type, whole kilograms, from the published
// figures of one weight variant (the manufacturer's "Aircraft Characteristics -
// Airport and Maintenance Planning" document of the type, section 2-1-1,
// "General Aircraft Characteristics Data"). A type is sold in several weight
// variants; the lightest and heaviest maximum take-off weights among them tell
// whether an aircraft.cfg's own value is sensible for the type.
struct WeightLimits {
  int maxZeroFuelWeightKg;
  int maxTakeOffWeightKg;
  int maxLandingWeightKg;
  std::string_view variant;   // the weight variant the three figures belong to
  std::string_view source;    // where they are published
  int lightestTakeOffWeightKg;  // lowest maximum take-off weight of the type's variants
  int heaviestTakeOffWeightKg;  // highest maximum take-off weight of the type's variants
};

// The payload facts of one type: the seats of its two cabin zones and their
// names, the capacities of its two holds, and the empty weight used when its
// aircraft.cfg gives none.
struct PayloadSpec {
  int maxBusinessPax;        // seats of the first cabin zone
  int maxEconomyPax;         // seats of the second cabin zone
  int defaultEmptyWeightLb;  // empty weight when the file gives none
  int forwardHoldKg;         // forward hold capacity at 100 %
  int aftHoldKg;             // aft hold capacity at 100 %
  std::string_view firstZoneLabel = "Business Class";  // ACJ: "Crew"
  std::string_view secondZoneLabel = "Economy Class";  // ACJ: "Guests"
};

struct Aircraft {
  int aircraftType;              // kA318 .. kACJ
  std::string_view name;         // "A318", "A319", "A320", "A321", "ACJ"
  std::string_view caption;      // of its load manager: "A318 Load Manager", ...
  int dialogTemplate;            // of its load manager: IDD_A318_LOAD_MANAGER, ...
  int selectorPicture;           // its button in the aircraft selector
  int topViewPicture;            // its load manager's top view
  int sideViewPicture;           // its load manager's side view
  std::string_view mainCfgPath;  // below SimRoot: the aircraft.cfg of its folder
  std::string_view iaeCfgPath;   // below SimRoot: the IAE-engined folder's file; empty when it has none
  bool hasOuterTanks;            // an outer tank in each wing (every type but the A321)
  WeightLimits limits;
  PayloadSpec payload;
};

inline constexpr std::string_view kPublishedFigures =
    "manufacturer's Aircraft Characteristics (AC), 2-1-1";

inline constexpr std::array<Aircraft, 5> kAircraft{{
    {kA318, "A318", "A318 Load Manager", IDD_A318_LOAD_MANAGER, IDB_AIRCRAFT_A318, IDB_A318_TOP_VIEW,
     IDB_A318_SIDE_VIEW, "\\Aircraft\\Tessary Zel A318\\Aircraft.cfg", "", true,
     {53000, 59000, 56000, "A318-100 WV000", kPublishedFigures, 59000, 68000},
     {8, 99, 86650, 1614, 2131}},
    {kA319, "A319", "A319 Load Manager", IDD_A319_LOAD_MANAGER, IDB_AIRCRAFT_A319, IDB_A319_TOP_VIEW,
     IDB_A319_SIDE_VIEW, "\\Aircraft\\Tessary Zel A319\\Aircraft.cfg", "\\Aircraft\\Tessary Zel A319IAE\\Aircraft.cfg", true,
     {57000, 64000, 61000, "A319-100 WV000", kPublishedFigures, 64000, 75500},
     {8, 116, 89500, 2260, 3020}},
    {kA320, "A320", "A320 Load Manager", IDD_A320_LOAD_MANAGER, IDB_AIRCRAFT_A320, IDB_A320_TOP_VIEW,
     IDB_A320_SIDE_VIEW, "\\Aircraft\\Tessary Zel A320\\Aircraft.cfg", "\\Aircraft\\Tessary Zel A320IAE\\Aircraft.cfg", true,
     {61000, 73500, 64500, "A320-200 WV000", kPublishedFigures, 68000, 78000},
     {12, 138, 93500, 3402, 4536}},
    {kA321, "A321", "A321 Load Manager", IDD_A321_LOAD_MANAGER, IDB_AIRCRAFT_A321, IDB_A321_TOP_VIEW,
     IDB_A321_SIDE_VIEW, "\\Aircraft\\Tessary Zel A321\\Aircraft.cfg", "\\Aircraft\\Tessary Zel A321IAE\\Aircraft.cfg", false,
     {71500, 89000, 75500, "A321-200 WV000", kPublishedFigures, 83000, 93500},
     {16, 169, 106300, 5670, 5670}},
    {kACJ, "ACJ", "ACJ Load Manager", IDD_ACJ_LOAD_MANAGER, IDB_AIRCRAFT_ACJ, IDB_ACJ_TOP_VIEW, IDB_ACJ_SIDE_VIEW,
     "\\Aircraft\\Tessary Zel A319CJ\\Aircraft.cfg", "", true,
     {58500, 75500, 62500, "A319CJ (A319-100, 75.5 t variant)", kPublishedFigures, 75500, 76500},
     {6, 36, 89500, 2260, 3020, "Crew", "Guests"}},
}};

// True for kA318 .. kACJ.
constexpr bool IsAircraftType(int aircraftType) { return aircraftType >= kA318 && aircraftType <= kACJ; }

// The row of AIRCRAFT_TYPE, which must be kA318 .. kACJ.
constexpr const Aircraft& AircraftOf(int aircraftType) { return kAircraft[static_cast<std::size_t>(aircraftType - 1)]; }

// The row of AIRCRAFT_TYPE, or nullptr for any other value.
const Aircraft* FindAircraft(int aircraftType);

// The row named NAME ("A318" ... "ACJ", any case), or nullptr.
const Aircraft* FindAircraft(std::string_view name);

// --- Installed or not -----------------------------------------------------------

// The aircraft.cfg files of one type below a simulator folder, and which of
// them can be read.
struct InstalledFiles {
  std::string mainCfgPath;  // SimRoot + the main folder's file
  std::string iaeCfgPath;   // SimRoot + the IAE folder's file; empty for types without one
  bool mainExists = false;
  bool iaeExists = false;   // tested only when the main file is missing
  // The type counts as installed when the main file, or else the IAE file,
  // can be opened for reading.
  bool IsInstalled() const { return mainExists || iaeExists; }
  // The file the type's own values are read from: the main file when it
  // exists, else the IAE file; empty when neither does.
  std::string ReadablePath() const { return mainExists ? mainCfgPath : iaeExists ? iaeCfgPath : std::string(); }
};

// Builds the paths of AIRCRAFT below SIM_ROOT and tests each (opened for
// reading and closed again; nothing is read).
InstalledFiles FindInstalledFiles(const Aircraft& aircraft, std::string_view simRoot);


// What the flows show when the chosen type is not installed (caption "ERROR",
// exclamation icon).
inline constexpr std::string_view kNotInstalledCaption = "ERROR";
inline constexpr std::string_view kNotInstalledMessage = "Sorry, this aircraft is not installed on your system";
// The not-installed message with the folders that were searched for the
// type's aircraft.cfg (the IAE folder too, for types with one), as the user's
// system names them.
std::string NotInstalledMessage(const InstalledFiles& files);

// --- The limits in force ---------------------------------------------------------

// Section and key of the installed aircraft's own take-off weight limit.
inline constexpr std::string_view kWeightSection = "WEIGHT_AND_BALANCE";
inline constexpr std::string_view kMaxGrossWeightKey = "max_gross_weight";

// The three limits a flight is checked against, and where the take-off limit
// comes from.
struct LimitsInForce {
  int maxZeroFuelWeightKg = 0;
  int maxTakeOffWeightKg = 0;
  int maxLandingWeightKg = 0;
  bool takeOffFromCfg = false;  // true: the aircraft.cfg's max_gross_weight; false: the table
  // The aircraft.cfg's max_gross_weight as read (pounds, leading integer) and
  // in kilograms; nothing when the key is absent or holds no number.
  std::optional<int> cfgMaxGrossWeightLb;
  int cfgMaxGrossWeightKg = 0;
};

// The limits of AIRCRAFT given the max_gross_weight text read from its
// aircraft.cfg (nothing: no file or no key). The value is taken as the
// maximum take-off weight when, in kilograms (truncate(lb * 0.4536)), it lies
// within the lightest and heaviest take-off weights of the type's weight
// variants; otherwise the table's figure holds. The zero fuel and landing
// limits always come from the table.
LimitsInForce LimitsFor(const Aircraft& aircraft, std::optional<std::string_view> maxGrossWeightText);

// LimitsFor with the max_gross_weight of the file at CFG_PATH (empty: none).
LimitsInForce ReadLimits(const Aircraft& aircraft, std::string_view cfgPath);

// One line saying which take-off limit is used and why, e.g.
// "MTOW 77001 kg from aircraft.cfg (max_gross_weight 169756 lb)" or
// "MTOW 59000 kg from A318-100 WV000 (aircraft.cfg: max_gross_weight 169756 lb = 77001 kg,
// outside 59000..68000 kg)".
std::string TakeOffLimitSource(const Aircraft& aircraft, const LimitsInForce& limits);

// The same in two short lines for a window: the weight variant, then where the
// take-off limit comes from ("MTOW from aircraft.cfg", "MTOW from the table").
std::string LimitsSummary(const Aircraft& aircraft, const LimitsInForce& limits);

}  // namespace aircraft
