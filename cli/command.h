// How a command group of fleetcli plugs itself in.
//
// Each cli/<group>.cpp defines one registration object:
//
//   static fleetcli::CommandRegistration reg{"payload", 20, [](CLI::App& app) {
//     auto* cmd = app.add_subcommand("payload", "...");
//     ...
//     sub->callback([] { fleetcli::SetExitCode(...); });
//   }};
//
// Handlers print results on stdout, a one-line message on stderr for
// failures, and set the process exit code with SetExitCode.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fleetcli {

using Registrar = std::function<void(CLI::App&)>;

struct CommandRegistration {
  // ORDER places the group in the help text (lower first).
  CommandRegistration(std::string name, int order, Registrar registrar);
};

// Exit code of the process once the chosen command has run (0 by default).
void SetExitCode(int code);

// Prints "fleetcli: MESSAGE" on stderr and sets exit code CODE (1 unless given).
void Fail(const std::string& message, int code = 1);

// Adds the required option --root, the simulator's folder (SimRoot), to CMD.
// ROOT receives it without trailing separators, as SimRoot is written (a
// drive's root such as "C:\" keeps its one).
CLI::Option* AddRootOption(CLI::App* cmd, std::string& root);

// A whole number written as an optional sign and decimal digits only; nothing
// for any other text or a number beyond the int range.
std::optional<int> ParseWholeNumber(std::string_view text);

// The per-user (VirtualStore) copies that Windows keeps of FILES: a "note:"
// line each on standard output, naming both paths.
void PrintVirtualStoreNotes(const std::vector<std::string>& files);
// The same as JSON: [{"file": ..., "copy": ...}], or nothing when there is none.
std::optional<nlohmann::ordered_json> VirtualStoreJson(const std::vector<std::string>& files);

}  // namespace fleetcli
