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

#include "common/files.h"
#include "common/weights.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fleetcli {

using Registrar = std::function<void(CLI::App&)>;

// Exit code of every refused argument or input: nothing was read or written.
inline constexpr int kBadInput = 2;

// The exit codes of every command, as "fleetcli --help" lists them. A
// command's own help repeats the ones it uses.
inline constexpr const char* kExitCodesHelp =
    "Exit codes:\n"
    "  0  done (keys conflicts: no two commands share a key)\n"
    "  1  a file could not be read or written, or the root is not a folder;\n"
    "     keys conflicts: at least one pair of commands shares a key\n"
    "  2  bad arguments or input: nothing was read or written\n"
    "  3  payload, loadsheet: aircraft not installed; fuel: the tanks can not take the fuel on board;\n"
    "     gauges upgrade: an entry failed\n"
    "  4  payload: an aircraft.cfg could not be written; loadsheet: a weight is above its limit;\n"
    "     gauges upgrade: no gauge of the catalogue was found\n"
    "  5  loadsheet: every limit holds, but the tanks can not take the fuel";

struct CommandRegistration {
  // ORDER places the group in the help text (lower first).
  CommandRegistration(std::string name, int order, Registrar registrar);
};

// Exit code of the process once the chosen command has run (0 by default).
void SetExitCode(int code);

// Prints "fleetcli: MESSAGE" on stderr and sets exit code CODE (1 unless given).
void Fail(const std::string& message, int code = 1);

// What ends the message of a failed write: ". " and the sentence that names
// CAUSE (common::WriteFailureSentence), or nothing when the cause is unknown.
std::string CauseSentence(common::WriteFailureCause cause);

// Adds the required option --root, the simulator's folder (SimRoot), to CMD.
// ROOT receives it without trailing separators, as SimRoot is written (a
// drive's root such as "C:\" keeps its one).
CLI::Option* AddRootOption(CLI::App* cmd, std::string& root);

// Adds the required option --aircraft to CMD: a type of the aircraft table
// (A318, A319, A320, A321 or ACJ) in any case; AIRCRAFT receives the table's
// name. Another text is refused as bad arguments.
CLI::Option* AddAircraftOption(CLI::App* cmd, std::string& aircraft, const std::string& help);

// "Sorry, this aircraft is not installed on your system (no MAIN nor IAE)":
// the configurator's message and the files looked for (IAE_CFG_PATH empty
// for a type without an IAE folder).
std::string NotInstalledLine(const std::string& mainCfgPath, const std::string& iaeCfgPath);

// A whole number written as an optional sign and decimal digits only; nothing
// for any other text or a number beyond the int range. Leading zeros are
// decimal ("010" is 10) and "-0" is 0; refused are "", blanks anywhere
// (" 5", "5 "), base prefixes ("0x10"), exponents ("1e3"), fractions ("1.5")
// and any digit other than ASCII 0 to 9. Every numeric option reads this way,
// as kWholeNumberHelp tells the user.
std::optional<int> ParseWholeNumber(std::string_view text);
inline constexpr const char* kWholeNumberHelp =
    "Numbers are whole and decimal: digits 0-9 with an optional sign (010 is ten); no blanks, 0x, exponent or\n"
    "fraction.";

// The reading of ParseWholeNumber for a typed CLI11 option, to come before
// its checks (CLI::Range): a text of that form is handed on as the number's
// plain decimal digits ("010" as "10", "+5" as "5", "-0" as "0"), which
// CLI11's own reading would otherwise take for octal or hexadecimal; any other
// text is refused as "TEXT" is not a whole number. WITH_SIGN false refuses a
// sign too (digits only). The range is the checks' to hold.
CLI::Validator WholeNumberText(bool withSign = true);

// Adds the option --unit to CMD: "kg" or "lb", the suffix of a
// common::WeightUnit, decoded into UNIT; another text is refused as bad
// arguments. UNIT keeps its value when the option is not given.
CLI::Option* AddUnitOption(CLI::App* cmd, common::WeightUnit& unit, const std::string& help);

// The per-user (VirtualStore) copies that Windows keeps of FILES: a "note:"
// line each on standard output, naming both paths.
void PrintVirtualStoreNotes(const std::vector<std::string>& files);
// The same as JSON: [{"file": ..., "copy": ...}], or nothing when there is none.
std::optional<nlohmann::ordered_json> VirtualStoreJson(const std::vector<std::string>& files);

}  // namespace fleetcli
