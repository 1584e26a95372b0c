// The configurator's frame: the process-wide state that the tools share, the
// simulator's folder, and the choice of an aircraft.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "fleetpanel/shell/aircraft_type.h"

namespace shell {


// The simulator's root folder, without a trailing separator added or
// removed; set once by ResolveSimRoot.
extern std::string SimRoot;
// SimRoot followed by "\Tessary\Vantor\Prefs.cfg".
extern std::string PrefsPath;
// The aircraft chosen for the running flow: 0 none, 1 A318, 2 A319, 3 A320,
// 4 A321, 5 ACJ. Set only by the aircraft selector; back to 0 when a flow ends.
extern int AircraftType;
// Zero-fuel weight (kg) confirmed in a load manager during this run, per
// AircraftType 1..5 (index 0 unused); 0 until then, never stored.
extern std::array<int, 6> SavedZfwKg;

// The registry key and value of the simulator's folder.
inline constexpr std::string_view kSimulatorKey = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";
inline constexpr std::string_view kSimulatorValue = "EXE Path";
// What follows the working folder when the registry has no value.
inline constexpr std::string_view kParentOfParent = "\\..\\..";
// Capacity of the simulator folder's text, terminator included: a longer
// registry value is not read.
inline constexpr std::size_t kSimRootCapacity = 500;

// The simulator's folder from the registry value when there is one, else the
// working folder followed by "\..\..".
std::string ComposeSimRoot(const std::optional<std::string>& registry_value, std::string_view working_folder);

// Platform: the registry value "EXE Path" of the simulator's key (the
// simulator is a 32-bit program, so its key lives in the 32-bit view), or
// nothing when it is absent, not text, or too long. Always nothing where
// there is no registry.
std::optional<std::string> ReadSimulatorFolderFromRegistry();
// Platform: the current working folder.
std::string WorkingFolder();

// Sets SimRoot and PrefsPath.
void ResolveSimRoot();

// Shows the aircraft selector until an aircraft has been chosen (the choice
// is in AircraftType). Stops early only if the selector cannot be shown.
void ChooseAircraft();

}  // namespace shell
