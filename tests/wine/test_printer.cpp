// testprinter: installs a printer in the Wine prefix for the real-window
// tests, so that the programs' Print boxes have one to offer.
//
//   testprinter NAME PORT    adds printer NAME (the system's own PostScript
//                            driver) on PORT, e.g. FILE:, and makes it the
//                            default printer
//
// Exit codes: 0 done, 1 refused (the reason on stderr), 2 usage.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "testprinter: %s failed (error %lu)\n", what, GetLastError());
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: testprinter NAME PORT\n", stderr);
    return 2;
  }
  std::wstring driverName = L"Test PostScript";
  std::wstring driverFile = L"wineps.drv";
  std::wstring dataFile = L"generic.ppd";
  DRIVER_INFO_3W driver{};
  driver.cVersion = 3;
  driver.pName = driverName.data();
  driver.pDriverPath = driverFile.data();
  driver.pDataFile = dataFile.data();
  driver.pConfigFile = driverFile.data();
  if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&driver)) &&
      GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED) {
    return Fail("AddPrinterDriver");
  }
  std::wstring processor = L"WinPrint";
  std::wstring dataType = L"RAW";
  PRINTER_INFO_2W printer{};
  printer.pPrinterName = argv[1];
  printer.pPortName = argv[2];
  printer.pDriverName = driverName.data();
  printer.pPrintProcessor = processor.data();
  printer.pDatatype = dataType.data();
  printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
  if (!handle) return Fail("AddPrinter");
  ClosePrinter(handle);
  if (!SetDefaultPrinterW(argv[1])) return Fail("SetDefaultPrinter");
  return 0;
}
