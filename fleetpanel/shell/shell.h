// The configurator's frame: the simulator's folder and the choice of an
// aircraft, both kept in the run state that the tools share.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "fleetpanel/state/run_state.h"

namespace ui {
class CDialog;
}

namespace shell {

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
std::string ComposeSimRoot(const std::optional<std::string>& registryValue, std::string_view workingFolder);

// Platform: the registry value "EXE Path" of the simulator's key (the
// simulator is a 32-bit program, so its key lives in the 32-bit view), or
// nothing when it is absent, not text, or too long. Always nothing where
// there is no registry.
std::optional<std::string> ReadSimulatorFolderFromRegistry();
// Platform: the current working folder.
std::string WorkingFolder();

// Sets the SimRoot and PrefsPath of STATE.
void ResolveSimRoot(fleetpanel::RunState& state);

// Shows the aircraft selector, owned by OWNER (the application's main window
// when null), until an aircraft has been chosen (the choice is in
// state.AircraftType). Stops early only if the selector cannot be shown.
void ChooseAircraft(ui::CDialog* owner, fleetpanel::RunState& state);

}  // namespace shell
