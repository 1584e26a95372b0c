// The upgrade installer program (Windows): the application object and the
// entry point that runs it.
#include <windows.h>

#include "gaugepatcher/installer_app.h"

namespace {
gaugepatcher::CInstallerApp g_installerApp;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return ui::RunApplication(g_installerApp); }
