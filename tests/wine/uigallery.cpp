// uigallery: the control gallery in a real window, for the real-window test
// of the dialog layer (tests/wine_ui_gallery.test.sh).
#include <windows.h>

#include "tests/wine/gallery.h"

namespace {

class CGalleryApp : public ui::CWinApp {
 public:
  bool InitInstance() override {
    ui::InitCommonControls();
    gallery::CGalleryDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return false;
  }
};

CGalleryApp g_galleryApp;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return ui::RunApplication(g_galleryApp); }
