// The installer program's start: the simulator's folder from the command line,
// then the installer window until "End".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The folder a run upgrades, and the lines that name it first in the list
// when it was not given on the command line.
struct InstallerRoot {
  std::string root;
  std::vector<std::string> firstLines;  // none for the command-line form
};

// How many characters of a line the progress list shows without scrolling
// sideways: its longest introductory line has 88 of text, and a path's
// capitals and separators are wider than that text's letters.
inline constexpr std::size_t kListLineChars = 84;

// TEXT as lines of at most WIDTH characters, for a list that should not need
// scrolling sideways: broken after a blank or a path's separator, the blank
// dropped; continuation lines start with two blanks. A piece longer than a
// line (a name without blanks or separators) is cut where the line ends.
// Text that fits stays one line.
std::vector<std::string> WrapLine(std::string_view text, std::size_t width = kListLineChars);

// Started with arguments, the installer upgrades the folder they name, as
// always. Started without (a double click), it finds the simulator as the
// configurator does: the registry value "EXE Path" (REGISTRY), else the folder
// two levels above its own folder PROGRAM_FOLDER (<FS2004>\Tessary\Vantor).
// The first lines name the folder with "." and ".." taken out, wrapped.
InstallerRoot ResolveInstallerRoot(const std::string& commandLineRoot, const std::optional<std::string>& registry,
                                   std::string_view programFolder);

class CInstallerApp : public ui::CWinApp {
 public:
  // Runs the installer window on the joined arguments and returns false: the
  // program ends with the window.
  bool InitInstance() override;
};

}  // namespace gaugepatcher
