// The Win32 backend's resources and process services: pictures and icons
// from the program's resources, brushes, the command line, sounds and the
// keyboard layout.
#include "ui/win32/win.h"

#include <shellapi.h>

#include "common/files.h"

namespace ui {

namespace win32 {

// Turns the program's resources and process state into values the dialogs can use. A resource id
// becomes a GDI or icon handle kept in a shared record; bitmaps are first enlarged for the
// screen's resolution, through the same stretching helper that other backend code can call. A
// failed load gives an empty object, whose resource id reads as 0, so callers test the object they
// get back. The process services keep no state between calls and can be used in any order.
std::wstring Widen(std::string_view utf8) { return common::Widen(utf8); }
std::string Narrow(std::wstring_view wide) { return common::Narrow(wide); }

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

namespace {

// Falls back to 96, the unscaled density, if the device reports nothing usable.
int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// A copy of SOURCE enlarged for a screen above 96 dots per inch, so that
// pictures keep their place in dialogs that grow with the font.
HBITMAP ScaledForScreen(HBITMAP source) {
  // Takes over SOURCE: the caller gets back either the same handle or a new one, and owns just
  // that one. At 144 dots per inch a 32 x 32 picture becomes 48 x 48.
  const int dpi = ScreenDpi();
  if (dpi == 96) return source;
  BITMAP info{};
  if (!GetObjectW(source, sizeof info, &info)) return source;
  HBITMAP scaled = StretchedCopy(source, MulDiv(info.bmWidth, dpi, 96), MulDiv(info.bmHeight, dpi, 96));
  if (!scaled) return source;
  DeleteObject(source);
  return scaled;
}

}  // namespace

// Leaves SOURCE as it is; the caller owns the result, which is null on failure.
HBITMAP StretchedCopy(HBITMAP source, int cx, int cy) {
  BITMAP info{};
  if (!GetObjectW(source, sizeof info, &info)) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  // Made from the screen's context because a new memory context holds a monochrome bitmap, and a
  // bitmap compatible with that would lose its colours.
  HBITMAP scaled = CreateCompatibleBitmap(screen, cx, cy);
  if (scaled) {
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, scaled);
    // Halftone mode averages source pixels, and Windows requires the brush origin to be set again
    // after choosing it.
    SetStretchBltMode(to, HALFTONE);
    SetBrushOrgEx(to, 0, 0, nullptr);
    StretchBlt(to, 0, 0, cx, cy, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // GDI does not delete a bitmap that is still selected, so both go out before the contexts do.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  DeleteDC(from);
  DeleteDC(to);
  ReleaseDC(nullptr, screen);
  return scaled;
}

}  // namespace win32

int Bitmap::ResourceId() const { return data_ ? data_->id : 0; }
int Icon::ResourceId() const { return data_ ? data_->id : 0; }

SolidBrush::SolidBrush(Color c) : color_(c), data_(std::make_shared<detail::BrushData>()) {
  data_->handle = CreateSolidBrush(RGB(c.r, c.g, c.b));
}

Bitmap LoadBitmapResource(int resourceId) {
  if (resourceId <= 0) return {};
  HANDLE h = LoadImageW(win32::Instance(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
  if (!h) return {};
  auto data = std::make_shared<detail::BitmapData>();
  data->id = resourceId;
  // The scaling step may have deleted h, so the record keeps what it returns.
  data->handle = win32::ScaledForScreen(static_cast<HBITMAP>(h));
  return Bitmap(std::move(data));
}

Icon LoadIconResource(int resourceId) {
  if (resourceId <= 0) return {};
  HINSTANCE inst = win32::Instance();
  auto big = static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                           GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  if (!big) return {};
  // The small icon may be null; a missing big one fails the whole load.
  auto small =
      static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  auto data = std::make_shared<detail::IconData>();
  data->id = resourceId;
  data->big = big;
  data->small = small;
  return Icon(std::move(data));
}

Size LargeIconSize() { return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}; }

void MessageBeep(MessageIcon icon) { ::MessageBeep(static_cast<UINT>(icon)); }

unsigned InputLanguage() {
  // The low word of the layout handle is the language: 0x04090409 gives 0x0409.
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)) & 0xFFFFu);
}

bool RestartAsAdministrator() {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (got == 0) return false;
    // A result equal to the buffer size means the path was cut, so the buffer doubles: 260, 520,
    // 1040.
    if (got < program.size()) {
      program.resize(got);
      break;
    }
    program.resize(program.size() * 2);
  }
  // The first call counts the terminating null, the second does not: a path of 6 characters gives
  // 7, then 6.
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(n, L'\0');
  folder.resize(GetCurrentDirectoryW(n, folder.data()));
  // The arguments: the command line after the program's name.
  const wchar_t* args = GetCommandLineW();
  // Blanks inside quotes belong to the program's name: "C:\My App\a.exe" /x leaves /x. The rest is
  // passed on unparsed, so its own quoting survives.
  bool quoted = false;
  while (*args && (quoted || (*args != L' ' && *args != L'\t'))) {
    if (*args == L'"') quoted = !quoted;
    ++args;
  }
  while (*args == L' ' || *args == L'\t') ++args;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC;
  // This verb asks Windows for elevation; if the user declines, the call fails and the method
  // returns false.
  info.lpVerb = L"runas";
  info.lpFile = program.c_str();
  info.lpParameters = *args ? args : nullptr;
  info.lpDirectory = folder.c_str();  // the same folder: the same simulator folder
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info) != FALSE;
}

void InitCommonControls() {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_HOTKEY_CLASS;
  InitCommonControlsEx(&icc);
}

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> out;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return out;
  for (int i = 1; i < argc; ++i) out.push_back(win32::Narrow(argv[i]));
  // The array and its strings are one block, freed once.
  LocalFree(argv);
  return out;
}

}  // namespace ui
