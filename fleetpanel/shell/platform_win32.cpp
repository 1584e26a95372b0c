// The simulator's registry value and the working folder on Windows.
#include <windows.h>

#include <vector>

#include "common/files.h"
#include "fleetpanel/shell/shell.h"

namespace shell {

using common::Narrow;
using common::Widen;

std::optional<std::string> ReadSimulatorFolderFromRegistry() {
  // The simulator's installer writes into the 32-bit view of the registry; a
  // 64-bit program must ask for that view explicitly.
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Widen(kSimulatorKey).c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::wstring valueName = Widen(kSimulatorValue);
  DWORD bytes = 0;
  std::optional<std::string> result;
  // REG_EXPAND_SZ values are expanded, as the shell's read does.
  if (RegGetValueW(key, nullptr, valueName.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) == ERROR_SUCCESS &&
      bytes >= sizeof(wchar_t)) {
    std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
    if (RegGetValueW(key, nullptr, valueName.c_str(), RRF_RT_REG_SZ, nullptr, buf.data(), &size) == ERROR_SUCCESS) {
      std::string text = Narrow(buf.data());
      // A value that does not fit the folder text is not read.
      if (text.size() < kSimRootCapacity) result = std::move(text);
    }
  }
  RegCloseKey(key);
  return result;
}

std::string WorkingFolder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return ".";
  std::wstring buf(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, buf.data());
  buf.resize(got);
  return Narrow(buf);
}

}  // namespace shell
