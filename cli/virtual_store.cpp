// What fleetcli says about the per-user copies Windows keeps of the files it
// shows.
#include <iostream>

#include "cli/command.h"
#include "common/files.h"
#include "common/places.h"

namespace fleetcli {

void PrintVirtualStoreNotes(const std::vector<std::string>& files) {
  for (const common::VirtualStoreCopy& c : common::FindVirtualStoreCopies(files)) {
    std::cout << "note: Windows keeps a per-user copy of " << common::DisplayPath(c.file) << ": "
              << common::DisplayPath(c.copy) << "\n      The simulator may read that copy instead of the file.\n";
  }
}

std::optional<nlohmann::ordered_json> VirtualStoreJson(const std::vector<std::string>& files) {
  const std::vector<common::VirtualStoreCopy> copies = common::FindVirtualStoreCopies(files);
  if (copies.empty()) return std::nullopt;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const common::VirtualStoreCopy& c : copies) {
    list.push_back({{"file", common::DisplayPath(c.file)}, {"copy", common::DisplayPath(c.copy)}});
  }
  return list;
}

}  // namespace fleetcli
