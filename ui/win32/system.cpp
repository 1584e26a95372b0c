// The system's shared services on Windows: the clipboard and the common
// "Save As" box.
#include "ui/win32/win.h"

#include <commdlg.h>

#include <cstring>

#include "ui/detail.h"

namespace ui {

using win32::Narrow;
using win32::Widen;

namespace {

HWND OwnerWindow(CDialog* owner) {
  if (owner == nullptr) owner = GetApp() ? GetApp()->m_pMainWnd : nullptr;
  detail::DialogWindow* w = owner ? detail::Backend::Window(*owner) : nullptr;
  return w ? w->hwnd : nullptr;
}

}  // namespace

bool SetClipboardText(CDialog* owner, std::string_view text) {
  const std::wstring wide = Widen(text);
  const SIZE_T bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return false;
  void* data = GlobalLock(memory);
  if (!data) {
    GlobalFree(memory);
    return false;
  }
  std::memcpy(data, wide.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(OwnerWindow(owner))) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  // Once set, the clipboard owns the memory.
  const bool ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!ok) GlobalFree(memory);
  return ok;
}

std::optional<std::string> AskSaveFileName(CDialog* owner, const SaveFileRequest& request) {
  // The filter is pairs of texts, each ending in a NUL, the last pair followed
  // by one more NUL.
  std::wstring filter = Widen(request.filterName);
  filter.push_back(L'\0');
  filter += L"*." + Widen(request.extension);
  filter.push_back(L'\0');
  filter += L"All files (*.*)";
  filter.push_back(L'\0');
  filter += L"*.*";
  filter.push_back(L'\0');
  const std::wstring title = Widen(request.title);
  const std::wstring extension = Widen(request.extension);
  std::wstring file = Widen(request.fileName);
  file.resize(32768, L'\0');  // the longest path the box may return

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = OwnerWindow(owner);
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = extension.c_str();
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!GetSaveFileNameW(&ofn)) return std::nullopt;
  return Narrow(file.c_str());
}

}  // namespace ui
