// The aircraft type option of payload, fuel and loadsheet, and the line they
// print when the type is not installed.
#include "cli/command.h"
#include "common/files.h"
#include "fleetpanel/aircraft/aircraft.h"

#include <string>
#include <vector>

namespace fleetcli {

CLI::Option* AddAircraftOption(CLI::App* cmd, std::string& aircraft, const std::string& help) {
  std::vector<std::string> names;
  for (const aircraft::Aircraft& type : aircraft::kAircraft) names.emplace_back(type.name);
  return cmd->add_option("--aircraft", aircraft, help)
      ->required()
      ->transform(CLI::IsMember(names, CLI::ignore_case));
}

std::string NotInstalledLine(const std::string& mainCfgPath, const std::string& iaeCfgPath) {
  std::string where = common::DisplayPath(mainCfgPath);
  if (!iaeCfgPath.empty()) where += " nor " + common::DisplayPath(iaeCfgPath);
  return std::string(aircraft::kNotInstalledMessage) + " (no " + where + ")";
}

}  // namespace fleetcli
