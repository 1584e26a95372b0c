// The system's shared services on Windows: the clipboard (text and pictures),
// the common "Save As" box and the user's Documents folder.
#include "ui/win32/win.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cstring>

#include "ui/detail.h"

namespace ui {

using win32::Narrow;
using win32::OwnerWindow;
using win32::Widen;

HWND win32::OwnerWindow(CDialog* owner) {
  if (owner == nullptr) owner = GetApp() ? GetApp()->m_pMainWnd : nullptr;
  detail::DialogWindow* w = owner ? detail::Backend::Window(*owner) : nullptr;
  return w ? w->hwnd : nullptr;
}

namespace {

// Puts BYTES on the clipboard in FORMAT, replacing what it held.
bool SetClipboardBytes(CDialog* owner, UINT format, const void* bytes, SIZE_T size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  void* data = GlobalLock(memory);
  if (!data) {
    GlobalFree(memory);
    return false;
  }
  std::memcpy(data, bytes, size);
  GlobalUnlock(memory);
  if (!OpenClipboard(OwnerWindow(owner))) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  // Once set, the clipboard owns the memory.
  const bool ok = SetClipboardData(format, memory) != nullptr;
  CloseClipboard();
  if (!ok) GlobalFree(memory);
  return ok;
}

}  // namespace

bool SetClipboardText(CDialog* owner, std::string_view text) {
  const std::wstring wide = Widen(text);
  return SetClipboardBytes(owner, CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

bool SetClipboardImage(CDialog* owner, const Image& image) {
  const std::string dib = EncodeDib(image);
  return SetClipboardBytes(owner, CF_DIB, dib.data(), dib.size());
}

std::optional<SaveFileChoice> AskSaveFile(CDialog* owner, const SaveFileRequest& request,
                                          const std::vector<SaveFileType>& otherTypes) {
  // The filter is pairs of texts, each ending in a NUL, the last pair followed
  // by one more NUL.
  std::wstring filter;
  auto addType = [&filter](std::string_view name, std::string_view extension) {
    filter += Widen(name);
    filter.push_back(L'\0');
    filter += L"*." + Widen(extension);
    filter.push_back(L'\0');
  };
  addType(request.filterName, request.extension);
  for (const SaveFileType& type : otherTypes) addType(type.filterName, type.extension);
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
  const std::wstring folder = Widen(request.folder);
  if (!folder.empty()) ofn.lpstrInitialDir = folder.c_str();
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!GetSaveFileNameW(&ofn)) return std::nullopt;
  // The box numbers its types from 1; "All files" comes after the request's.
  const int chosen = static_cast<int>(ofn.nFilterIndex) - 1;
  const int types = 1 + static_cast<int>(otherTypes.size());
  return SaveFileChoice{Narrow(file.c_str()), chosen >= 0 && chosen < types ? chosen : -1};
}

std::string DocumentsFolder() {
  wchar_t path[MAX_PATH] = {};
  // The folder the user sees as Documents, wherever it was moved.
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return Narrow(path);
}

}  // namespace ui
