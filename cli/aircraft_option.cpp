// The aircraft type and weight unit options of payload, fuel and loadsheet,
// and the line they print when the type is not installed.
#include "cli/command.h"
#include "common/files.h"
#include "fleetpanel/aircraft/aircraft.h"

#include <string>
#include <vector>

namespace fleetcli {

CLI::Option* AddAircraftOption(CLI::App* cmd, std::string& aircraft, const std::string& help) {
  std::vector<std::string> names;
  for (const aircraft::Aircraft& type : aircraft::kAircraft) names.emplace_back(type.name);
  // IsMember stands as a transform, not a check, so the typed text is replaced by the table's own
  // spelling: with a name A320 in the table, "a320" arrives as "A320".
  return cmd->add_option("--aircraft", aircraft, help)->required()->transform(CLI::IsMember(names, CLI::ignore_case));
}

CLI::Option* AddUnitOption(CLI::App* cmd, common::WeightUnit& unit, const std::string& help) {
  using common::WeightUnit;
  const std::vector<std::string> suffixes{std::string(WeightUnit::kKilograms.suffix),
                                          std::string(WeightUnit::kPounds.suffix)};
  // The check runs before the function, so FromSuffix sees only the two suffixes and its result
  // can be dereferenced. The lambda holds UNIT by reference: UNIT must live until the command line
  // is parsed.
  return cmd
      ->add_option_function<std::string>(
          "--unit", [&unit](const std::string& suffix) { unit = *WeightUnit::FromSuffix(suffix); }, help)
      ->check(CLI::IsMember(suffixes));
}

std::string NotInstalledLine(const std::string& mainCfgPath, const std::string& iaeCfgPath) {
  std::string where = common::DisplayPath(mainCfgPath);
  // An empty IAE path must leave out " nor " as well.
  if (!iaeCfgPath.empty()) where += " nor " + common::DisplayPath(iaeCfgPath);
  return std::string(aircraft::kNotInstalledMessage) + " (no " + where + ")";
}

}  // namespace fleetcli
