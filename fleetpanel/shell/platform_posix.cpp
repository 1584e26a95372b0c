// Where there is no registry the working-folder fallback applies.
#include <filesystem>
#include <system_error>

#include "fleetpanel/shell/shell.h"

namespace shell {

std::string WorkingFolder() {
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

}  // namespace shell
