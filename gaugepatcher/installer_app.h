// The installer program's start: the simulator's folder from the command line,
// then the installer window until "End".
#pragma once

#include <string>

#include "ui/dialog.h"

namespace gaugepatcher {

// Collects the command-line arguments into the simulator's folder: each
// argument (one leading "-" or "/" already removed) joined to the ones before
// it by one space, so that a folder whose name holds spaces and arrives split
// into several arguments is whole again. No length limit.
class CRootCommandLineInfo : public ui::CCommandLineInfo {
 public:
  void ParseParam(const std::string& param, bool isFlag, bool isLast) override;
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
  bool first_ = true;
};

class CInstallerApp : public ui::CWinApp {
 public:
  // Runs the installer window on the joined arguments and returns false: the
  // program ends with the window.
  bool InitInstance() override;
};

}  // namespace gaugepatcher
