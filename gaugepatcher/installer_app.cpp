#include "gaugepatcher/installer_app.h"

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

bool CInstallerApp::InitInstance() {
  ui::InitCommonControls();
  CRootCommandLineInfo info;
  ParseCommandLine(info);
  RunInstaller(info.Root());  // the end code is not used
  return false;
}

}  // namespace gaugepatcher
