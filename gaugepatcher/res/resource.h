// Resource ids of the installer that the resource compiler must see (only
// #define lines). The dialog template is data (installer_dialog.cpp).
#pragma once

// The program's icon, the first icon of the file: what the shell shows for
// gaugepatcher.exe.
#define IDI_INSTALLER 128
