// Stand-in for the outside patching program "patch.bin", for tests and the
// demo folder. It accepts the installer's command line
//
//   patch.bin -d -f -s SOURCE PACKAGE OUTPUT
//
// and writes the Upgrade v2 gauge that PACKAGE holds to OUTPUT, provided that
// SOURCE is the Upgrade v1 gauge the package applies to. A package is a small
// text header followed by the new gauge's bytes:
//
//   PAK2
//   base <MD5 of the Upgrade v1 gauge, 32 hexadecimal digits>
//   result <MD5 of the Upgrade v2 gauge>
//   behaviour <ok | wrong | untouched | empty | absent | fail-status | crash>
//   size <number of bytes that follow the blank line>
//   <blank line>
//   <the Upgrade v2 gauge>
//
// The behaviours other than "ok" make the program fail in the ways the
// installer must survive: "wrong" writes a gauge with one byte changed,
// "untouched" writes nothing, "empty" leaves OUTPUT empty, "absent" deletes
// OUTPUT, "fail-status" writes the right gauge and exits with status 3, and
// "crash" writes half of the gauge and then crashes.
//
// Exit status: 0 done; 2 bad package or wrong source (nothing written);
// 3 "fail-status"; 4 the output could not be written (a read-only OUTPUT
// never is, as on Windows, whoever runs the program); 64 bad command line.
#include "gaugepatcher/md5.h"

#include <cctype>
#include <cstdio>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

struct Package {
  std::string base;
  std::string result;
  std::string behaviour = "ok";
  std::string gauge;
};

std::optional<std::string> ReadFile(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return content;
}

std::string Md5Text(const std::string& bytes) {
  gaugepatcher::Md5 md5;
  md5.Update(bytes.data(), bytes.size());
  return gaugepatcher::DigestText(md5.Finish());
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::optional<Package> ParsePackage(const std::string& content, std::string& error) {
  Package p;
  std::size_t pos = 0;
  bool magic = false, sized = false;
  std::size_t size = 0;
  for (;;) {
    const std::size_t end = content.find('\n', pos);
    if (end == std::string::npos) {
      error = "header not terminated by a blank line";
      return std::nullopt;
    }
    std::string line = content.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) break;
    if (!magic) {
      if (line != "PAK2") {
        error = "not a PAK2 package";
        return std::nullopt;
      }
      magic = true;
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (key == "base") {
      p.base = Upper(value);
    } else if (key == "result") {
      p.result = Upper(value);
    } else if (key == "behaviour") {
      p.behaviour = value;
    } else if (key == "size") {
      try {
        size = static_cast<std::size_t>(std::stoull(value));
        sized = true;
      } catch (const std::exception&) {
        error = "bad size";
        return std::nullopt;
      }
    } else {
      error = "unknown header line '" + key + "'";
      return std::nullopt;
    }
  }
  if (!magic || !sized || p.base.size() != 32 || p.result.size() != 32) {
    error = "incomplete header";
    return std::nullopt;
  }
  if (content.size() - pos != size) {
    error = "size does not match the data";
    return std::nullopt;
  }
  p.gauge = content.substr(pos);
  if (Md5Text(p.gauge) != p.result) {
    error = "damaged package: its gauge does not carry the result digest";
    return std::nullopt;
  }
  return p;
}

// True when PATH is a file that nobody may write: the read-only attribute on
// Windows, which stops every user, and its like elsewhere (even for root).
bool ReadOnly(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return !ec && fs::is_regular_file(status) && (status.permissions() & kWrite) == fs::perms::none;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  if (ReadOnly(path)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  return static_cast<bool>(out);
}

[[noreturn]] void Crash() {
#ifdef _WIN32
  TerminateProcess(GetCurrentProcess(), 0xC0000005u);  // as an access violation ends a program
#else
  struct rlimit none {};
  setrlimit(RLIMIT_CORE, &none);  // no core file
  std::signal(SIGSEGV, SIG_DFL);
  std::raise(SIGSEGV);
#endif
  std::_Exit(139);
}

int Fail(int status, const std::string& message) {
  std::cerr << "patch.bin: " << message << '\n';
  return status;
}

int Run(const std::vector<fs::path>& args) {
  if (args.size() != 6 || args[0] != "-d" || args[1] != "-f" || args[2] != "-s") {
    return Fail(64, "usage: patch.bin -d -f -s SOURCE PACKAGE OUTPUT");
  }
  const fs::path& source = args[3];
  const fs::path& packagePath = args[4];
  const fs::path& output = args[5];

  const std::optional<std::string> packageBytes = ReadFile(packagePath);
  if (!packageBytes) return Fail(2, "cannot read the package " + packagePath.string());
  std::string error;
  const std::optional<Package> package = ParsePackage(*packageBytes, error);
  if (!package) return Fail(2, packagePath.string() + ": " + error);
  const std::optional<std::string> sourceBytes = ReadFile(source);
  if (!sourceBytes) return Fail(2, "cannot read the source gauge " + source.string());
  if (Md5Text(*sourceBytes) != package->base) {
    return Fail(2, "the source gauge is not the one this package applies to");
  }

  const std::string& b = package->behaviour;
  if (b == "ok" || b == "fail-status") {
    if (!WriteFile(output, package->gauge)) return Fail(4, "cannot write " + output.string());
    return b == "ok" ? 0 : Fail(3, "finished with an error status (as the package asks)");
  }
  if (b == "wrong") {
    std::string gauge = package->gauge;
    if (gauge.empty()) gauge.push_back('\0');
    gauge[gauge.size() / 2] = static_cast<char>(gauge[gauge.size() / 2] ^ 0x5A);
    if (!WriteFile(output, gauge)) return Fail(4, "cannot write " + output.string());
    return 0;
  }
  if (b == "untouched") return 0;
  if (b == "empty") return WriteFile(output, std::string()) ? 0 : Fail(4, "cannot write " + output.string());
  if (b == "absent") {
    std::error_code ec;
    fs::remove(output, ec);
    return 0;
  }
  if (b == "crash") {
    WriteFile(output, package->gauge.substr(0, package->gauge.size() / 2));
    Crash();
  }
  return Fail(2, "unknown behaviour '" + b + "'");
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<fs::path> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Run(args);
}
#else
int main(int argc, char** argv) {
  std::vector<fs::path> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Run(args);
}
#endif
