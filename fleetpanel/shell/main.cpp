// The configurator program (Windows): the application object and the entry
// point that runs it.
#include <windows.h>

#include "fleetpanel/shell/app.h"

namespace {
shell::CConfiguratorApp g_configuratorApp;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return ui::RunApplication(g_configuratorApp); }
