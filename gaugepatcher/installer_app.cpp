#include "gaugepatcher/installer_app.h"

#include "common/places.h"
#include "gaugepatcher/installer_dialog.h"

namespace gaugepatcher {

void CRootCommandLineInfo::ParseParam(const std::string& param, bool, bool) {
  if (first_) {
    root_ = param;
    first_ = false;
  } else {
    root_.append(" ").append(param);
  }
}

InstallerRoot ResolveInstallerRoot(const std::string& commandLineRoot, const std::optional<std::string>& registry,
                                   std::string_view programFolder) {
  if (!commandLineRoot.empty()) return {commandLineRoot, {}};
  InstallerRoot found;
  if (registry && !registry->empty()) {
    found.root = *registry;
    // The installer's paths add their own separator.
    while (found.root.size() > 3 && (found.root.back() == '\\' || found.root.back() == '/')) found.root.pop_back();
    found.firstLine = "Simulator folder to upgrade: " + found.root + " (from the registry value \"EXE Path\")";
  } else {
    found.root = common::CollapseDots(std::string(programFolder) + "\\..\\..");
    found.firstLine = "Simulator folder to upgrade: " + found.root + " (two levels above the installer's folder)";
  }
  return found;
}

bool CInstallerApp::InitInstance() {
  ui::InitCommonControls();
  CRootCommandLineInfo info;
  ParseCommandLine(info);
  const InstallerRoot where =
      info.Root().empty()
          ? ResolveInstallerRoot(info.Root(), common::ReadSimulatorFolderFromRegistry(), common::ProgramFolder())
          : InstallerRoot{info.Root(), {}};
  RunInstaller(where.root, where.firstLine);  // the end code is not used
  return false;
}

}  // namespace gaugepatcher
