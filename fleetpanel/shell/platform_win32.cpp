// The working folder on Windows.
#include <windows.h>

#include "common/files.h"
#include "fleetpanel/shell/shell.h"

namespace shell {

using common::Narrow;

std::string WorkingFolder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return ".";
  std::wstring buf(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, buf.data());
  buf.resize(got);
  return Narrow(buf);
}

}  // namespace shell
