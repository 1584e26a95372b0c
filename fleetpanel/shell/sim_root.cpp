#include "fleetpanel/shell/shell.h"

#include "common/files.h"
#include "fleetpanel/aircraft/aircraft.h"
#include "fleet_version.h"

namespace shell {

std::string ComposeSimRoot(const std::optional<std::string>& registryValue, std::string_view workingFolder) {
  if (registryValue) return *registryValue;
  // The working folder may be long: the text is kept whole rather than cut,
  // which would name another folder.
  return std::string(workingFolder) + std::string(kParentOfParent);
}

std::string AboutText(std::string_view simRoot) {
  return std::string("FS9 Vantor Config\nVersion ") + FLEET_VERSION_TEXT +
         "\n\nLoad manager, fuel planner, aircraft settings and key assignments of the Vantor airliners for "
         "FS2004.\n\nSimulator folder:\n" +
         common::DisplayPath(simRoot);
}

std::vector<std::string> WrittenFiles(const fleetpanel::RunState& state) {
  std::vector<std::string> files{state.PrefsPath};
  for (const aircraft::Aircraft& type : aircraft::kAircraft) {
    files.push_back(state.SimRoot + std::string(type.mainCfgPath));
    if (!type.iaeCfgPath.empty()) files.push_back(state.SimRoot + std::string(type.iaeCfgPath));
  }
  return files;
}

void ResolveSimRoot(fleetpanel::RunState& state) {
  state.SimRoot = ComposeSimRoot(ReadSimulatorFolderFromRegistry(), WorkingFolder());
  state.PrefsPath = common::PrefsPathFor(state.SimRoot);
}

}  // namespace shell
