#include "fleetpanel/shell/shell.h"

#include "common/files.h"

namespace shell {

std::string SimRoot;
std::string PrefsPath;
int AircraftType = kNoAircraft;
std::array<int, 6> SavedZfwKg{};

std::string ComposeSimRoot(const std::optional<std::string>& registry_value, std::string_view working_folder) {
  if (registry_value) return *registry_value;
  // The working folder may be long: the text is kept whole rather than cut,
  // which would name another folder.
  return std::string(working_folder) + std::string(kParentOfParent);
}

void ResolveSimRoot() {
  SimRoot = ComposeSimRoot(ReadSimulatorFolderFromRegistry(), WorkingFolder());
  PrefsPath = common::PrefsPathFor(SimRoot);
}

}  // namespace shell
