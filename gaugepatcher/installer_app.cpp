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
  std::string_view why;
  if (registry && !registry->empty()) {
    found.root = *registry;
    // The installer's paths add their own separator.
    while (found.root.size() > 3 && (found.root.back() == '\\' || found.root.back() == '/')) found.root.pop_back();
    why = " (from the registry value \"EXE Path\")";
  } else {
    found.root = common::CollapseDots(std::string(programFolder) + "\\..\\..");
    why = " (two levels above the installer's folder)";
  }
  // The registry's text is opened as it is; only the line shows it resolved.
  found.firstLines = WrapLine("Simulator folder to upgrade: " + common::CollapseDots(found.root) + std::string(why));
  return found;
}

std::vector<std::string> WrapLine(std::string_view text, std::size_t width) {
  constexpr std::string_view kIndent = "  ";
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    // At least one character a line, however narrow the width asked for.
    const std::size_t room = width > line.size() + 1 ? width - line.size() : 1;
    if (text.size() <= room) {
      line += text;
      break;
    }
    // The last break that fits: after a separator, or at a blank (dropped).
    std::size_t cut = std::string_view::npos;
    for (std::size_t i = room; i > 0; --i) {
      const char c = text[i - 1];
      if (c == '\\' || c == '/') cut = i;
      if (c == ' ' && i - 1 > 0) cut = i - 1;
      if (cut != std::string_view::npos) break;
    }
    if (cut == std::string_view::npos) cut = room;  // nowhere to break: cut
    line += text.substr(0, cut);
    text.remove_prefix(cut);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    lines.push_back(std::move(line));
    line = kIndent;
  }
  if (!line.empty() && line != kIndent) lines.push_back(std::move(line));
  return lines;
}

bool CInstallerApp::InitInstance() {
  ui::InitCommonControls();
  CRootCommandLineInfo info;
  ParseCommandLine(info);
  const InstallerRoot where =
      info.Root().empty()
          ? ResolveInstallerRoot(info.Root(), common::ReadSimulatorFolderFromRegistry(), common::ProgramFolder())
          : InstallerRoot{info.Root(), {}};
  RunInstaller(where.root, where.firstLines);  // the end code is not used
  return false;
}

}  // namespace gaugepatcher
