// The ERROR box of a write that failed, for every window that saves a file:
// when the file's folder is protected (below "Program Files" without
// administrator rights), the box says so and offers to start the program
// again as administrator.
#pragma once

#include <string_view>

#include "ui/dialog.h"

namespace ui {

// The configurator's name in the offer.
inline constexpr std::string_view kConfiguratorName = "the configurator";

// Shows TEXT (which names the file not written) with CAPTION and ICON, owned
// by OWNER. When WriteAccessDenied(PATH) holds, the box also names the
// protected folder and asks Yes/No whether to start PROGRAM again as
// administrator (same folder, same command line); Yes starts it and, once
// it has started, ends this run's windows (every open dialog ends with 0).
// Returns true when the program was started again.
bool ReportWriteFailure(CDialog* owner, std::string_view text, std::string_view caption, MessageIcon icon,
                        std::string_view path, std::string_view program = kConfiguratorName);

// Ends every open dialog of the program (result 0), innermost first, so that
// the program ends as its main window closes.
void EndAllDialogs();

}  // namespace ui
