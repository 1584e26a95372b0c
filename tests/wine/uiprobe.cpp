// uiprobe: drives and reads real windows from outside their process, for the
// real-window tests (run under Wine by tests/wine/lib.sh, or on Windows).
// Windows and controls are found by caption and id; results go to stdout.
//
//   uiprobe COMMAND CAPTION [ID] [ARGS...]      (see Usage below)
//
// Exit codes: 0 done, 1 window or control not found (or timed out), 2 usage,
// 3 refused (the control is disabled: a user could not reach it).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Runs one query or action per call on windows of other processes. wmain tries commands in stages:
// those that need no open window, then those on a window found by caption, then those on a control
// found by id, so a command's place there decides what it can rely on. Most queries are sent and
// wait for the answer, while clicks, keys and notifications are posted, so the probe may exit
// before they are handled. Text is UTF-16 inside and becomes UTF-8 in Narrow; Fail and Usage
// return the exit code they stand for.
std::string Narrow(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Flushed line by line, so a script reading through a pipe sees each result while a longer command
// such as tab-walk is still running.
void Out(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

// Hands back the code it was given, so a caller can report and leave in one statement: return
// Fail(1, ...).
int Fail(int code, const std::string& message) {
  std::fputs(("uiprobe: " + message + "\n").c_str(), stderr);
  std::fflush(stderr);
  return code;
}

// Asks for the length, then for the text with room for the closing null: length 5 gives a buffer
// of 6. The reported length may be larger than the text, so the string is cut to the count
// WM_GETTEXT returns. Both calls wait for the window's thread.
std::wstring TextOf(HWND h) {
  // WM_GETTEXT is marshalled between processes.
  const LRESULT n = SendMessageW(h, WM_GETTEXTLENGTH, 0, 0);
  std::wstring buf(static_cast<std::size_t>(n) + 1, L'\0');
  const LRESULT got = SendMessageW(h, WM_GETTEXT, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(static_cast<std::size_t>(got));
  return buf;
}

// The buffer starts zeroed, so a failed call gives an empty name, which matches no class asked for
// here.
std::wstring ClassOf(HWND h) {
  wchar_t buf[128] = {};
  GetClassNameW(h, buf, 127);
  return buf;
}

// Compares without regard to case, as Windows does with class names.
bool IsClass(HWND h, const wchar_t* name) { return lstrcmpiW(ClassOf(h).c_str(), name) == 0; }

// Travels through the LPARAM of EnumWindows: the caption goes in, the window comes out, and found
// stays nullptr when nothing matched.
struct FindData {
  std::wstring caption;
  HWND found = nullptr;
};

// Hidden windows are passed over before their text is asked for. The caption must match whole and
// in case; FALSE ends the enumeration at the first match.
BOOL CALLBACK FindTop(HWND h, LPARAM lp) {
  auto* d = reinterpret_cast<FindData*>(lp);
  if (!IsWindowVisible(h)) return TRUE;
  if (TextOf(h) == d->caption) {
    d->found = h;
    return FALSE;
  }
  return TRUE;
}

// When several visible windows share the caption, the first one enumerated is taken. EnumWindows
// returns only after the last callback, so passing the address of a local is sound.
HWND FindTopWindow(const std::wstring& caption) {
  FindData d{caption, nullptr};
  EnumWindows(&FindTop, reinterpret_cast<LPARAM>(&d));
  return d.found;
}

// Looks before it checks the clock, so a timeout of 0 still makes one attempt. With 250 ms it
// looks at about 0, 100, 200 and 300 ms and then gives up with nullptr.
HWND WaitWindow(const std::wstring& caption, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (HWND h = FindTopWindow(caption)) return h;
    if (GetTickCount64() >= end) return nullptr;
    Sleep(100);
  }
}

// Gives "x y w h" in screen pixels. Right and bottom lie just outside the window, so plain
// differences are the size: left 10 and right 110 make a width of 100.
std::string RectText(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
         std::to_string(r.bottom - r.top);
}

// Returns TRUE for hidden windows as well, since FALSE would end the list there.
BOOL CALLBACK ListTop(HWND h, LPARAM) {
  if (IsWindowVisible(h)) Out(Narrow(ClassOf(h)) + "\t" + RectText(h) + "\t" + Narrow(TextOf(h)));
  return TRUE;
}

// Gives decimal parts, red first; a COLORREF holds red in its lowest byte, so 0x0082C8FF becomes
// "255,200,130". The longest result has 11 characters and fits the buffer.
std::string Hex(COLORREF c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%u,%u,%u", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// Lists direct children in Z order, top one first. Windows nested deeper, such as the edit inside
// a combo box, are left out.
std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

// GetFocus would tell only of the probe's own thread, so this asks for the state of the thread
// that owns the window. The result can be a window inside a control, or nullptr when that thread
// has no focus.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return info.hwndFocus;
  return nullptr;
}

// The nearest monitor is used, so a window moved off every screen still gets a work area. The
// structure's size must be filled in before the call.
RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// CONTROL shows inside the client area of WINDOW and inside the work area,
// whole, or as much of it as the client area can hold (a control larger than
// the window): a user sees it without moving the window.
bool InView(HWND window, HWND control) {
  RECT area{};
  GetClientRect(window, &area);
  // Turns the client area, as two corner points, into screen coordinates, the ones GetWindowRect
  // and the work area use; the rectangles could not be compared otherwise.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  const RECT work = WorkAreaOf(window);
  IntersectRect(&area, &area, &work);
  RECT r{};
  GetWindowRect(control, &r);
  RECT shown{};
  IntersectRect(&shown, &r, &area);
  const auto width = [](const RECT& x) { return x.right - x.left; };
  const auto height = [](const RECT& x) { return x.bottom - x.top; };
  // A control 100 wide in an area 300 wide must show all 100, so 60 is not enough. In an area 80
  // wide, showing 80 passes, as no more could fit.
  return width(shown) == std::min(width(r), width(area)) && height(shown) == std::min(height(r), height(area));
}

// The dialog's control holding the focus, or nullptr.
HWND FocusedControl(HWND window) {
  // The focus may sit deeper than the control, as in a combo box's edit, so this climbs to the
  // direct child of the window. If the climb never meets the window, as when the dialog itself has
  // the focus, the result is nullptr.
  HWND f = FocusOf(window);
  while (f && GetParent(f) && GetParent(f) != window) f = GetParent(f);
  return f && GetParent(f) == window ? f : nullptr;
}

// Presses Tab (as the `key` command does) until the focus comes to a control
// it has been on, waiting for each move; prints each control reached.
int TabWalk(HWND window) {
  HWND at = FocusedControl(window);
  if (!at) return Fail(1, "no control has the focus");
  std::vector<HWND> seen{at};
  // The limit ends the walk if the focus keeps reaching new controls.
  while (seen.size() < 200) {
    HWND target = FocusOf(window);
    const UINT scan = MapVirtualKeyW(VK_TAB, MAPVK_VK_TO_VSC);
    // The last argument packs a repeat count of 1 and the scan code from bit 16 up; the key-up
    // adds bits 30 and 31, for a key that was down and is now released. With scan code 0x0F that
    // makes 0x000F0001 and 0xC00F0001.
    PostMessageW(target, WM_KEYDOWN, VK_TAB, 1 | (scan << 16));
    PostMessageW(target, WM_KEYUP, VK_TAB, 1 | (scan << 16) | (1u << 30) | (1u << 31));
    const ULONGLONG end = GetTickCount64() + 3000;
    HWND now = FocusedControl(window);
    // Posting returns before the key is handled, so the focus is polled for up to 3 seconds. A
    // dialog with a single tab stop fails here, because Tab leaves the focus where it was.
    while (now == at && GetTickCount64() < end) {
      Sleep(20);
      now = FocusedControl(window);
    }
    if (!now || now == at) return Fail(1, "Tab did not move the focus");
    at = now;
    // The window scrolls on the focus change; its thread answers once done.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 3000, nullptr);
    Out(std::to_string(GetDlgCtrlID(at)) + " " + (InView(window, at) ? "1" : "0"));
    // Checked after printing, so the control that closes the circle is listed too: starting on
    // 1001 with stops 1001, 1002 and 1003, the lines are for 1002, 1003 and 1001.
    if (std::find(seen.begin(), seen.end(), at) != seen.end()) return 0;
    seen.push_back(at);
  }
  return Fail(1, "Tab never came back to a control it had reached");
}

// The font a dialog template naming FACE at POINTS gets, created as the
// dialog manager creates it, and the base units it derives from it: the
// average width of the 52 Latin letters (rounded) and the cell height.
// Prints "face|width|height" (the face the font mapper actually chose).
std::string DialogFont(const std::wstring& face, int points, int weight) {
  HDC screen = GetDC(nullptr);
  // A negative height asks for the height of the characters without internal leading: 9 points at
  // 96 dots per inch give -12.
  const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  HFONT font = CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_DONTCARE, face.c_str());
  HGDIOBJ old = SelectObject(screen, font);
  static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size{};
  GetTextExtentPoint32W(screen, kLetters, 52, &size);
  TEXTMETRICW tm{};
  GetTextMetricsW(screen, &tm);
  wchar_t used[LF_FACESIZE] = {};
  GetTextFaceW(screen, LF_FACESIZE, used);
  // The old font goes back first, since a font must not be deleted while it is selected into a
  // device context.
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  // Rounds the average by way of its double: a width of 338 gives 338 / 26 = 13 and (13 + 1) / 2 =
  // 7 for an average of 6.5, while 312 gives 12 and then 6.
  return Narrow(used) + "|" + std::to_string((size.cx / 26 + 1) / 2) + "|" + std::to_string(tm.tmHeight);
}

// The clipboard's device-independent bitmap (the system makes one from any
// picture format put there) written to FILE behind a .bmp file header.
int SaveClipboardBitmap(const std::wstring& file) {
  if (!OpenClipboard(nullptr)) return Fail(1, "the clipboard cannot be opened");
  // The clipboard owns this handle, so it is unlocked but never freed, and the pointer is used
  // only until the unlock and close below.
  HANDLE data = GetClipboardData(CF_DIB);
  const auto* dib = data ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
  if (!dib) {
    CloseClipboard();
    return Fail(1, "no picture on the clipboard");
  }
  const SIZE_T size = GlobalSize(data);
  BITMAPINFOHEADER info{};
  std::memcpy(&info, dib, sizeof info);
  // The pixels follow the header, its colour masks and its colour table.
  DWORD colours = info.biClrUsed;
  // A count of 0 means a full table at 8 bits a pixel or fewer: 16 entries for 4 bits, 256 for 8.
  // Above that, 0 means there is no table.
  if (colours == 0 && info.biBitCount <= 8) colours = 1u << info.biBitCount;
  // Three masks of 4 bytes follow the plain header in this mode; the larger header versions hold
  // the masks inside themselves and so already count them in biSize.
  const DWORD masks = info.biCompression == BI_BITFIELDS && info.biSize == sizeof info ? 12 : 0;
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;  // "BM"
  header.bfSize = static_cast<DWORD>(sizeof header + size);
  // With a 40-byte header, 24-bit pixels without a table start at 14 + 40 = 54, and 8-bit pixels
  // with a full table at 54 + 256 * 4 = 1078.
  header.bfOffBits = static_cast<DWORD>(sizeof header + info.biSize + masks + colours * 4);
  std::FILE* out = _wfopen(file.c_str(), L"wb");
  bool ok = out != nullptr;
  if (out) {
    ok = std::fwrite(&header, sizeof header, 1, out) == 1 && std::fwrite(dib, 1, size, out) == size;
    // Closing writes out what is still buffered, so its failure counts as a failed write. It
    // stands first in the condition so that the file is closed even after an error.
    ok = std::fclose(out) == 0 && ok;
  }
  GlobalUnlock(data);
  CloseClipboard();
  return ok ? 0 : Fail(1, "cannot write " + Narrow(file));
}

int Usage() {
  std::fputs(
      "usage: uiprobe COMMAND ...\n"
      "  find CAPTION [TIMEOUT_MS]        wait for a visible window; prints its screen rect (x y w h)\n"
      "  gone CAPTION [TIMEOUT_MS]        wait until no visible window has CAPTION\n"
      "  windows                          list the visible top-level windows\n"
      "  clipboard                        the clipboard's text\n"
      "  clipboard-bitmap FILE            the clipboard's picture (CF_DIB) saved as a .bmp file\n"
      "  controls CAPTION                 list the controls: id, class, enabled, visible, check, rect, text\n"
      "  hwnd CAPTION                     handle of the window (tells a reopened window from the first)\n"
      "  rect CAPTION [ID]                screen rect of the window or of control ID\n"
      "  client CAPTION                   size of the window's client area (w h)\n"
      "  font FACE POINTS [WEIGHT]        the face the system draws a dialog font with, and the\n"
      "                                   dialog manager's base units for it: face|width|height\n"
      "  text CAPTION ID                  text of control ID (a combo box: its selected item)\n"
      "  wait-text CAPTION ID TEXT [MS]   wait until control ID shows TEXT\n"
      "  checked CAPTION ID               0, 1 or 2\n"
      "  enabled CAPTION ID               1 or 0\n"
      "  focus CAPTION                    id of the control that has the keyboard focus\n"
      "  workarea CAPTION                 screen rect of the work area of the window's monitor\n"
      "  vbar CAPTION                     screen rect of the window's own vertical scroll bar\n"
      "  inview CAPTION ID                1 when control ID shows whole in the client area and work area\n"
      "                                   (or as much of it as the client area can hold)\n"
      "  tab-walk CAPTION                 presses Tab until the focus comes back; one line per control\n"
      "                                   reached: its id and whether it showed whole (inview)\n"
      "  click CAPTION ID                 click a button (refused when disabled)\n"
      "  key CAPTION KEY                  enter, escape, space, tab, left, right, up, down, home, end, pageup, "
      "pagedown\n"
      "  close CAPTION                    the close box\n"
      "  type CAPTION ID TEXT             type TEXT over the edit's content, as the keyboard would\n"
      "  select CAPTION ID INDEX          choose an item of a combo or list box\n"
      "  scroll CAPTION ID POS            drag a trackbar's thumb to POS\n"
      "  trackbar CAPTION ID              pos min max\n"
      "  progress CAPTION ID              pos min max bar-colour back-colour\n"
      "  items CAPTION ID                 count, selection and top index, then one line per item\n"
      "  hotkey CAPTION ID [VK MODS]      read (virtual key, modifiers) or set the hot key\n"
      "  minimise CAPTION | restore CAPTION\n"
      "  version FILE                     the version resource of a program: fixed file version,\n"
      "                                   then FileVersion and ProductVersion texts (tab-separated)\n"
      "  manifest FILE                    the manifest a program carries (resource 1)\n",
      stderr);
  return 2;
}

// Names must match exactly. 0 is no virtual key, so the caller can take it as an unknown name.
WORD KeyCode(const std::string& name) {
  if (name == "enter") return VK_RETURN;
  if (name == "escape") return VK_ESCAPE;
  if (name == "space") return VK_SPACE;
  if (name == "tab") return VK_TAB;
  if (name == "left") return VK_LEFT;
  if (name == "right") return VK_RIGHT;
  if (name == "up") return VK_UP;
  if (name == "down") return VK_DOWN;
  if (name == "home") return VK_HOME;
  if (name == "end") return VK_END;
  if (name == "pageup") return VK_PRIOR;
  if (name == "pagedown") return VK_NEXT;
  return 0;
}

// The version resource of FILE: "a.b.c.d<TAB>FileVersion<TAB>ProductVersion".
int PrintVersion(const std::wstring& file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return Fail(1, "no version resource in " + Narrow(file));
  // The pointers VerQueryValueW gives out below point into this buffer, so it must outlive their
  // use.
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return Fail(1, "version resource unreadable");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) || !fixed) {
    return Fail(1, "no fixed version");
  }
  // Each 32-bit half holds two numbers: 0x00010002 in the upper half reads as "1.2".
  std::string line =
      std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
      std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
  for (const wchar_t* name :
       {L"\\StringFileInfo\\040904b0\\FileVersion", L"\\StringFileInfo\\040904b0\\ProductVersion"}) {
    wchar_t* text = nullptr;
    len = 0;
    const bool found = VerQueryValueW(data.data(), name, reinterpret_cast<void**>(&text), &len) && text;
    line += '\t';
    // A missing text prints as "?", which keeps the line at three tab-separated columns.
    line += found ? Narrow(text) : std::string("?");
  }
  Out(line);
  return 0;
}

// The manifest resource (id 1) of FILE, as it is stored.
int PrintManifest(const std::wstring& file) {
  // Opened as data, so no code of the program runs.
  HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return Fail(1, "cannot open " + Narrow(file));
  int code = 1;
  if (HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    if (HGLOBAL loaded = LoadResource(module, res)) {
      const char* bytes = static_cast<const char*>(LockResource(loaded));
      // Written as stored, with no conversion or added line end. The bytes belong to the loaded
      // module and must be written before FreeLibrary.
      std::fwrite(bytes, 1, SizeofResource(module, res), stdout);
      std::fflush(stdout);
      code = 0;
    }
  }
  FreeLibrary(module);
  return code == 0 ? 0 : Fail(1, "no manifest in " + Narrow(file));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = Narrow(argv[1]);
  auto arg = [&](int i) { return i < argc ? std::wstring(argv[i]) : std::wstring(); };
  // The fallback serves for a missing argument only; one that is present but is not a number reads
  // as 0.
  auto num = [&](int i, long fallback) { return i < argc ? std::wcstol(argv[i], nullptr, 10) : fallback; };

  // These take a file where later commands take a caption, so they must be handled before any
  // window is looked up.
  if (cmd == "version" && argc == 3) return PrintVersion(arg(2));
  if (cmd == "manifest" && argc == 3) return PrintManifest(arg(2));
  if (cmd == "windows") {
    EnumWindows(&ListTop, 0);
    return 0;
  }
  if (cmd == "clipboard") {
    if (!OpenClipboard(nullptr)) return Fail(1, "the clipboard cannot be opened");
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    // The text is copied while the memory is still locked, as the pointer may not be used after
    // the unlock.
    const std::string narrow = text ? Narrow(text) : std::string();
    if (text) GlobalUnlock(data);
    CloseClipboard();
    if (!data) return Fail(1, "no text on the clipboard");
    std::fputs(narrow.c_str(), stdout);
    std::fflush(stdout);
    return 0;
  }
  if (argc < 3) return Usage();
  if (cmd == "clipboard-bitmap") return SaveClipboardBitmap(arg(2));
  const std::wstring caption = arg(2);

  // Here the third argument is the name of a font face, not a caption.
  if (cmd == "font") {
    if (argc < 4) return Usage();
    Out(DialogFont(caption, static_cast<int>(num(3, 8)), static_cast<int>(num(4, FW_NORMAL))));
    return 0;
  }

  // Stands before the common look-up below because the window may not be open yet; "gone" does so
  // because a missing window is its success. Without a timeout, each looks once.
  if (cmd == "find") {
    HWND h = WaitWindow(caption, static_cast<DWORD>(num(3, 0)));
    if (!h) return Fail(1, "no window \"" + Narrow(caption) + "\"");
    Out(RectText(h));
    return 0;
  }
  if (cmd == "gone") {
    const ULONGLONG end = GetTickCount64() + static_cast<DWORD>(num(3, 0));
    while (FindTopWindow(caption)) {
      if (GetTickCount64() >= end) return Fail(1, "window \"" + Narrow(caption) + "\" is still there");
      Sleep(100);
    }
    return 0;
  }

  // Looks once without waiting, so a script should run "find" first when the window may still be
  // opening.
  HWND window = FindTopWindow(caption);
  if (!window) return Fail(1, "no window \"" + Narrow(caption) + "\"");

  if (cmd == "controls") {
    for (HWND c : Children(window)) {
      // BM_GETCHECK is a button message whose number may mean something else to another class, so
      // other controls are listed with 0.
      const LRESULT check = IsClass(c, L"Button") ? SendMessageW(c, BM_GETCHECK, 0, 0) : 0;
      // Control ids are 16-bit in a dialog template; the cast to short shows 65535 as -1.
      Out(std::to_string(static_cast<int>(static_cast<short>(GetDlgCtrlID(c)))) + "\t" + Narrow(ClassOf(c)) + "\t" +
          (IsWindowEnabled(c) ? "enabled" : "disabled") + "\t" + (IsWindowVisible(c) ? "visible" : "hidden") + "\t" +
          std::to_string(check) + "\t" + RectText(c) + "\t" + Narrow(TextOf(c)));
    }
    return 0;
  }
  if (cmd == "hwnd") {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
    Out(buf);
    return 0;
  }
  if (cmd == "client") {
    RECT r{};
    GetClientRect(window, &r);
    Out(std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
    return 0;
  }
  // With an id given, the command passes on to the branch for controls further down.
  if (cmd == "rect" && argc == 3) {
    Out(RectText(window));
    return 0;
  }
  if (cmd == "focus") {
    HWND f = FocusOf(window);
    while (f && GetParent(f) && GetParent(f) != window) f = GetParent(f);
    // Prints 0 when no control of the window holds the focus.
    Out(f && GetParent(f) == window ? std::to_string(GetDlgCtrlID(f)) : "0");
    return 0;
  }
  if (cmd == "workarea") {
    const RECT w = WorkAreaOf(window);
    Out(std::to_string(w.left) + " " + std::to_string(w.top) + " " + std::to_string(w.right - w.left) + " " +
        std::to_string(w.bottom - w.top));
    return 0;
  }
  if (cmd == "vbar") {
    // From the window's geometry: another process cannot read a window's own
    // scroll bar under Wine. The bar lies right of the client area.
    if (!(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL)) return Fail(1, "no vertical scroll bar");
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // The client area's right edge, in screen coordinates, is the x at which the bar begins.
    Out(std::to_string(client.right) + " " + std::to_string(client.top) + " " +
        std::to_string(GetSystemMetrics(SM_CXVSCROLL)) + " " + std::to_string(client.bottom - client.top));
    return 0;
  }
  if (cmd == "tab-walk") return TabWalk(window);
  if (cmd == "key") {
    const WORD vk = KeyCode(Narrow(arg(3)));
    if (!vk) return Usage();
    HWND target = FocusOf(window);
    // With no focus to aim at, the window itself gets the key.
    if (!target) target = window;
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    // Posted, so the key passes through the target's message loop, where a dialog turns Tab,
    // Enter, Escape and the arrows into moves and commands. A sent message would go straight to
    // the control and miss that step.
    PostMessageW(target, WM_KEYDOWN, vk, 1 | (scan << 16));
    if (vk == VK_SPACE) PostMessageW(target, WM_CHAR, L' ', 1 | (scan << 16));
    PostMessageW(target, WM_KEYUP, vk, 1 | (scan << 16) | (1u << 30) | (1u << 31));
    return 0;
  }
  if (cmd == "close") {
    // Posted like a click on the close box, so a question the window asks before closing does not
    // hold up the probe.
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  if (cmd == "minimise" || cmd == "restore") {
    ShowWindowAsync(window, cmd == "minimise" ? SW_MINIMIZE : SW_RESTORE);
    return 0;
  }

  if (argc < 4) return Usage();
  const int id = static_cast<int>(num(3, 0));
  // Finds direct children only, and the first of them when several share the id, as static texts
  // often do.
  HWND c = GetDlgItem(window, id);
  if (!c) return Fail(1, "no control " + std::to_string(id) + " in \"" + Narrow(caption) + "\"");

  if (cmd == "rect") {
    Out(RectText(c));
    return 0;
  }
  if (cmd == "inview") {
    Out(InView(window, c) ? "1" : "0");
    return 0;
  }
  if (cmd == "hscroll") {
    // Whether the control has a horizontal scroll bar, how far a list box
    // scrolls sideways, and the width of its client area, in pixels.
    RECT client{};
    GetClientRect(c, &client);
    const bool bar = (GetWindowLongW(c, GWL_STYLE) & WS_HSCROLL) != 0;
    Out(std::string(bar ? "1" : "0") + " " + std::to_string(SendMessageW(c, LB_GETHORIZONTALEXTENT, 0, 0)) + " " +
        std::to_string(client.right - client.left));
    return 0;
  }
  if (cmd == "text") {
    if (IsClass(c, WC_COMBOBOXW)) {
      const LRESULT sel = SendMessageW(c, CB_GETCURSEL, 0, 0);
      // No selection is an empty line and still a success.
      if (sel < 0) return Out(""), 0;
      const LRESULT n = SendMessageW(c, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0);
      std::wstring buf(static_cast<std::size_t>(n) + 1, L'\0');
      SendMessageW(c, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf.data()));
      buf.resize(static_cast<std::size_t>(n));
      Out(Narrow(buf));
      return 0;
    }
    Out(Narrow(TextOf(c)));
    return 0;
  }
  if (cmd == "wait-text") {
    // Reads the window text, for a combo box too. The text is compared before the clock is
    // checked, and a failure reports that last text read.
    const std::wstring want = arg(4);
    const ULONGLONG end = GetTickCount64() + static_cast<DWORD>(num(5, 5000));
    for (;;) {
      const std::wstring have = TextOf(c);
      if (have == want) return 0;
      if (GetTickCount64() >= end) return Fail(1, "control " + std::to_string(id) + " shows \"" + Narrow(have) + "\"");
      Sleep(100);
    }
  }
  if (cmd == "checked") {
    Out(std::to_string(SendMessageW(c, BM_GETCHECK, 0, 0)));
    return 0;
  }
  if (cmd == "enabled") {
    Out(IsWindowEnabled(c) ? "1" : "0");
    return 0;
  }
  if (cmd == "click") {
    // A hidden control is refused with the same code as a disabled one.
    if (!IsWindowEnabled(c) || !IsWindowVisible(c)) return Fail(3, "control " + std::to_string(id) + " is disabled");
    // Posted: a click that opens a modal window must not block the probe.
    PostMessageW(c, BM_CLICK, 0, 0);
    return 0;
  }
  if (cmd == "type") {
    if (!IsWindowEnabled(c)) return Fail(3, "control " + std::to_string(id) + " is disabled");
    const std::wstring text = arg(4);
    // Selects everything, deletes it with a backspace, then posts the characters; posted messages
    // keep their order. Arriving as WM_CHAR, they meet the edit's own rules, such as digits only.
    // An empty TEXT just clears the edit.
    PostMessageW(c, EM_SETSEL, 0, -1);
    PostMessageW(c, WM_CHAR, VK_BACK, 1);
    for (wchar_t ch : text) PostMessageW(c, WM_CHAR, ch, 1);
    return 0;
  }
  if (cmd == "select") {
    if (!IsWindowEnabled(c)) return Fail(3, "control " + std::to_string(id) + " is disabled");
    const long index = num(4, -1);
    const bool combo = IsClass(c, WC_COMBOBOXW);
    SendMessageW(c, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Setting a selection by message does not notify the parent, so the notice a user's choice
    // would cause is posted separately. Without it the dialog would not react.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(c));
    return 0;
  }
  if (cmd == "scroll") {
    if (!IsWindowEnabled(c)) return Fail(3, "control " + std::to_string(id) + " is disabled");
    const long pos = num(4, 0);
    SendMessageW(c, TBM_SETPOS, TRUE, pos);
    // The trackbar keeps positions within its range, so the notice must carry the position read
    // back: asking for 80 in a range of 0 to 50 reports 50. Setting it by message tells the parent
    // nothing, hence the two posts, the second standing for the release of the thumb.
    const LRESULT at = SendMessageW(c, TBM_GETPOS, 0, 0);
    PostMessageW(window, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, at), reinterpret_cast<LPARAM>(c));
    PostMessageW(window, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(c));
    return 0;
  }
  if (cmd == "trackbar") {
    Out(std::to_string(SendMessageW(c, TBM_GETPOS, 0, 0)) + " " +
        std::to_string(SendMessageW(c, TBM_GETRANGEMIN, 0, 0)) + " " +
        std::to_string(SendMessageW(c, TBM_GETRANGEMAX, 0, 0)));
    return 0;
  }
  if (cmd == "progress") {
    // TRUE asks for the lower limit and FALSE for the upper one.
    Out(std::to_string(SendMessageW(c, PBM_GETPOS, 0, 0)) + " " +
        std::to_string(SendMessageW(c, PBM_GETRANGE, TRUE, 0)) + " " +
        std::to_string(SendMessageW(c, PBM_GETRANGE, FALSE, 0)) + " " +
        Hex(static_cast<COLORREF>(SendMessageW(c, PBM_GETBARCOLOR, 0, 0))) + " " +
        Hex(static_cast<COLORREF>(SendMessageW(c, PBM_GETBKCOLOR, 0, 0))));
    return 0;
  }
  if (cmd == "items") {
    const bool combo = IsClass(c, WC_COMBOBOXW);
    const LRESULT count = SendMessageW(c, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    const LRESULT sel = SendMessageW(c, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
    // The top index is asked of list boxes only; a combo box prints 0 in its place.
    const LRESULT top = combo ? 0 : SendMessageW(c, LB_GETTOPINDEX, 0, 0);
    Out(std::to_string(count) + " " + std::to_string(sel) + " " + std::to_string(top));
    for (LRESULT i = 0; i < count; ++i) {
      const LRESULT n = SendMessageW(c, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      std::wstring buf(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, L'\0');
      SendMessageW(c, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
      // Cut at the first null instead of at n, because the reported length can exceed the text. An
      // error length below 0 gets a one-character buffer.
      buf.resize(wcslen(buf.c_str()));
      Out(Narrow(buf));
    }
    return 0;
  }
  if (cmd == "hotkey") {
    if (argc >= 6) {
      // The key goes in the low byte and the modifiers in the high one: 65 and 2 make 0x0241. Both
      // must be given; with a key alone the command reads instead.
      SendMessageW(c, HKM_SETHOTKEY, MAKEWORD(num(4, 0), num(5, 0)), 0);
      return 0;
    }
    const LRESULT v = SendMessageW(c, HKM_GETHOTKEY, 0, 0);
    Out(std::to_string(LOBYTE(LOWORD(v))) + " " + std::to_string(HIBYTE(LOWORD(v))));
    return 0;
  }
  // An unknown command gets here only after its window and control were found; if either is
  // missing, the exit code is 1 instead.
  return Usage();
}
