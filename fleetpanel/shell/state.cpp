#include "fleetpanel/shell/shell.h"

#include "common/files.h"

namespace shell {

std::string ComposeSimRoot(const std::optional<std::string>& registry_value, std::string_view working_folder) {
  if (registry_value) return *registry_value;
  // The working folder may be long: the text is kept whole rather than cut,
  // which would name another folder.
  return std::string(working_folder) + std::string(kParentOfParent);
}

void ResolveSimRoot(fleetpanel::RunState& state) {
  state.SimRoot = ComposeSimRoot(ReadSimulatorFolderFromRegistry(), WorkingFolder());
  state.PrefsPath = common::PrefsPathFor(state.SimRoot);
}

}  // namespace shell
