// The configurator's run state: everything one run of the program keeps
// between its windows, under the names the tools share. The application
// object owns the one instance and hands it to each tool window; a test makes
// its own. Nothing here is stored on disk.
#pragma once

#include <array>
#include <string>

#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/keys/key_session.h"

namespace fleetpanel {

struct RunState {
  // The simulator's root folder, without a trailing separator added or
  // removed; set once when the main menu opens.
  std::string SimRoot;
  // SimRoot followed by "\Tessary\Vantor\Prefs.cfg".
  std::string PrefsPath;
  // The aircraft chosen for the running flow (aircraft::kNoAircraft,
  // kA318 .. kACJ). Set only by the aircraft selector; back to kNoAircraft
  // when a flow ends.
  int AircraftType = aircraft::kNoAircraft;
  // Zero-fuel weight (kg) of the payload last saved in a load manager during
  // this run, per AircraftType (index 0 unused); 0 until then.
  std::array<int, 6> SavedZfwKg{};
  // Zero-fuel weight (kg) of the most recent load manager recomputation.
  int CurrentZfwKg = 0;

  // Key assignments: the bindings in force, the keyboard layout choice and
  // the slot being edited (CurrentCommandIndex), which the key windows share.
  keys::KeySession Keys;

  // Back to the state of a program that has just started.
  void Reset() { *this = RunState(); }
};

}  // namespace fleetpanel
