// fleetcli: the command-line face of the configurator and the upgrade
// installer. Every group of commands registers itself (see command.h).
#include "cli/command.h"

#include "fleet_version.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <iostream>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fleetcli {
namespace {

struct Entry {
  std::string name;
  int order;
  Registrar registrar;
};

std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

int& ExitCode() {
  static int code = 0;
  return code;
}

}  // namespace

CommandRegistration::CommandRegistration(std::string name, int order, Registrar registrar) {
  Registry().push_back({std::move(name), order, std::move(registrar)});
}

void SetExitCode(int code) { ExitCode() = code; }

void Fail(const std::string& message, int code) {
  std::cerr << "fleetcli: " << message << '\n';
  SetExitCode(code);
}

std::string CauseSentence(common::WriteFailureCause cause) {
  const std::string_view sentence = common::WriteFailureSentence(cause);
  return sentence.empty() ? std::string() : ". " + std::string(sentence);
}

CLI::Option* AddRootOption(CLI::App* cmd, std::string& root) {
  const CLI::Validator withoutTrailingSeparators(
      [](std::string& text) {
        auto separator = [](char c) { return c == '/' || c == '\\'; };
        while (text.size() > 1 && separator(text.back()) && !(text.size() == 3 && text[1] == ':')) text.pop_back();
        return std::string();
      },
      "", "SimRoot");
  return cmd->add_option("--root", root, "Simulator root folder (SimRoot)")
      ->required()
      ->transform(withoutTrailingSeparators);
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace fleetcli


int main(int argc, char** argv) {
#ifdef _WIN32
  // Our texts are UTF-8; let the console show them as such.
  SetConsoleOutputCP(CP_UTF8);
#endif
  // A command's output leaves in a few large writes rather than one system
  // call per line or per byte, which the C run-time of Windows would make:
  // std::cout writes through stdout (synchronised with C streams), which is
  // fully buffered in 64 KiB blocks; a flush (std::endl) still hands a line
  // over at once. Errors on stderr still appear at once.
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  CLI::App app{"fleetcli - command-line companion of the Vantor airliner configurator and upgrade installer.\n"
               "Reads and edits the files below a FS2004 simulator folder exactly as the configurator does.",
               "fleetcli"};
  app.set_version_flag("-V,--version", std::string("fleetcli ") + FLEET_VERSION_TEXT);
  app.require_subcommand(1);
  app.footer(fleetcli::kExitCodesHelp);

  auto& entries = fleetcli::Registry();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.order < b.order; });
  for (auto& e : entries) e.registrar(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version end with 0; every refused argument (unknown option,
    // missing value, value out of its set or range) with the documented code.
    const int code = app.exit(e);
    return code == 0 ? 0 : fleetcli::kBadInput;
  } catch (const std::exception& e) {
    // Whatever a command lets escape (text it cannot print, memory) ends the
    // program with one line, never with an abort.
    std::cout.flush();
    std::cerr << "fleetcli: " << e.what() << '\n';
    return 1;
  } catch (...) {
    std::cerr << "fleetcli: unexpected failure\n";
    return 1;
  }
  return fleetcli::ExitCode();
}
