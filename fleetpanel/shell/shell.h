// The configurator's frame: the simulator's folder and the choice of an
// aircraft, both kept in the run state that the tools share.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/places.h"
#include "fleetpanel/state/run_state.h"

namespace ui {
class CDialog;
}

namespace shell {

// The registry key and value of the simulator's folder, and the capacity of
// its text (common/places.h, which the installer shares).
using common::kSimRootCapacity;
using common::kSimulatorKey;
using common::kSimulatorValue;
// What follows the working folder when the registry has no value.
inline constexpr std::string_view kParentOfParent = "\\..\\..";

// The simulator's folder from the registry value when there is one, else the
// working folder followed by "\..\..".
std::string ComposeSimRoot(const std::optional<std::string>& registryValue, std::string_view workingFolder);

// Platform: the registry value "EXE Path" of the simulator's key, which the
// installer reads too (common/places.h).
using common::ReadSimulatorFolderFromRegistry;
// Platform: the current working folder.
std::string WorkingFolder();

// The item "About..." that the main menu adds to its system menu, and what its
// box says: the program, its version and the simulator folder in use.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr std::string_view kAboutMenuText = "About...";
inline constexpr std::string_view kAboutCaption = "About FS9 Vantor Config";
std::string AboutText(std::string_view simRoot);

// Every file the configurator writes below the simulator folder: Prefs.cfg
// and each type's aircraft.cfg files.
std::vector<std::string> WrittenFiles(const fleetpanel::RunState& state);

// Sets the SimRoot and PrefsPath of STATE.
void ResolveSimRoot(fleetpanel::RunState& state);

// Shows the aircraft selector, owned by OWNER (the application's main window
// when null), until an aircraft has been chosen (the choice is in
// state.AircraftType). Stops early only if the selector cannot be shown.
void ChooseAircraft(ui::CDialog* owner, fleetpanel::RunState& state);

}  // namespace shell
