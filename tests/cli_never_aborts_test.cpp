// fleetcli never aborts: a simulator folder whose name is not UTF-8 is shown
// or refused with one line, by every command that prints it.
#include <gtest/gtest.h>

#include "test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

using testsupport::Quote;

// Runs COMMAND through the shell; its exit status (-1 when it did not exit,
// e.g. aborted by a signal) and what it wrote on standard error.
std::pair<int, std::string> RunForStderr(const std::string& command) {
  return testsupport::RunShell(command + " 2>&1 >/dev/null");
}

TEST(CliRobustness, ARootThatIsNotUtf8NeverAbortsAnyCommand) {
  const testsupport::TempDir dir;
  const std::string root = dir.File("FS9 \xff\xfe latin1 \xe9");
  fs::create_directories(fs::path(root) / "Tessary" / "Vantor");
  const char* commands[] = {
      "prefs show --json",
      "prefs show",
      "keys list --json --layout default",
      "keys conflicts --json --layout default",
      "payload show --aircraft A320 --json",
      "gauges --json",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    const auto [status, err] = RunForStderr(Quote(FLEETCLI_PATH) + " " + command + " --root " + Quote(root));
    ASSERT_NE(status, -1) << "no normal exit: " << err;
    EXPECT_NE(status, 134);
    if (status != 0) {
      // A refusal is one line naming the program.
      EXPECT_EQ(err.rfind("fleetcli: ", 0), 0u) << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
  }
}

}  // namespace
