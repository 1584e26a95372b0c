// fleetpanel-paths: prints the simulator folder and the preferences file as
// the configurator works them out at start-up (registry value, else the
// working folder), for the real-window test of the registry reading.
#include <cstdio>

#include "fleetpanel/shell/shell.h"

int main() {
  fleetpanel::RunState state;
  shell::ResolveSimRoot(state);
  std::printf("SimRoot=%s\nPrefsPath=%s\n", state.SimRoot.c_str(), state.PrefsPath.c_str());
  return 0;
}
