// Refusing a path where a profile file should be but something else stands.
#pragma once

#include "cli/command.h"
#include "common/files.h"

#include <string>

namespace fleetcli {

// True, after a one-line message and exit code 1, when PATH is a FIFO, a
// socket or a device: such a file is neither read (it could wait forever) nor
// written.
inline bool RefuseSpecialFile(const std::string& path) {
  if (!common::IsSpecialFile(path)) return false;
  Fail(common::DisplayPath(path) + " is not a regular file (a FIFO, socket or device); it is neither read nor written");
  return true;
}

}  // namespace fleetcli
