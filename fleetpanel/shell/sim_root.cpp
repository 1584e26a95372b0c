#include "fleetpanel/shell/shell.h"

#include "common/files.h"

namespace shell {

std::string ComposeSimRoot(const std::optional<std::string>& registryValue, std::string_view workingFolder) {
  if (registryValue) return *registryValue;
  // The working folder may be long: the text is kept whole rather than cut,
  // which would name another folder.
  return std::string(workingFolder) + std::string(kParentOfParent);
}

void ResolveSimRoot(fleetpanel::RunState& state) {
  state.SimRoot = ComposeSimRoot(ReadSimulatorFolderFromRegistry(), WorkingFolder());
  state.PrefsPath = common::PrefsPathFor(state.SimRoot);
}

}  // namespace shell
