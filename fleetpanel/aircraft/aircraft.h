// The five aircraft types of the configurator, in one table: the value of
// AircraftType that names each, its name, its load manager's caption and
// template, its pictures and where its aircraft.cfg files lie below the
// simulator folder. The load manager, the fuel planner and fleetcli read this
// table; nothing here needs a window.
#pragma once

#include <array>
#include <span>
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
};

inline constexpr std::array<Aircraft, 5> kAircraft{{
    {kA318, "A318", "A318 Load Manager", IDD_A318_LOAD_MANAGER, IDB_AIRCRAFT_A318, IDB_A318_TOP_VIEW,
     IDB_A318_SIDE_VIEW, "\\Aircraft\\Tessary Zel A318\\Aircraft.cfg", ""},
    {kA319, "A319", "A319 Load Manager", IDD_A319_LOAD_MANAGER, IDB_AIRCRAFT_A319, IDB_A319_TOP_VIEW,
     IDB_A319_SIDE_VIEW, "\\Aircraft\\Tessary Zel A319\\Aircraft.cfg", "\\Aircraft\\Tessary Zel A319IAE\\Aircraft.cfg"},
    {kA320, "A320", "A320 Load Manager", IDD_A320_LOAD_MANAGER, IDB_AIRCRAFT_A320, IDB_A320_TOP_VIEW,
     IDB_A320_SIDE_VIEW, "\\Aircraft\\Tessary Zel A320\\Aircraft.cfg", "\\Aircraft\\Tessary Zel A320IAE\\Aircraft.cfg"},
    {kA321, "A321", "A321 Load Manager", IDD_A321_LOAD_MANAGER, IDB_AIRCRAFT_A321, IDB_A321_TOP_VIEW,
     IDB_A321_SIDE_VIEW, "\\Aircraft\\Tessary Zel A321\\Aircraft.cfg", "\\Aircraft\\Tessary Zel A321IAE\\Aircraft.cfg"},
    {kACJ, "ACJ", "ACJ Load Manager", IDD_ACJ_LOAD_MANAGER, IDB_AIRCRAFT_ACJ, IDB_ACJ_TOP_VIEW, IDB_ACJ_SIDE_VIEW,
     "\\Aircraft\\Tessary Zel A319CJ\\Aircraft.cfg", ""},
}};

// True for kA318 .. kACJ.
constexpr bool IsAircraftType(int aircraftType) { return aircraftType >= kA318 && aircraftType <= kACJ; }

// The row of AIRCRAFT_TYPE, which must be kA318 .. kACJ.
constexpr const Aircraft& AircraftOf(int aircraftType) { return kAircraft[static_cast<std::size_t>(aircraftType - 1)]; }

// The row of AIRCRAFT_TYPE, or nullptr for any other value.
const Aircraft* FindAircraft(int aircraftType);

// The row named NAME ("A318" ... "ACJ", any case), or nullptr.
const Aircraft* FindAircraft(std::string_view name);

}  // namespace aircraft
