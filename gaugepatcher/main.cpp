// The upgrade installer program. Its window arrives with the dialog layer.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
