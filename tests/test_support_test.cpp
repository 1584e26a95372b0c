// The test helpers' own promises: a TempDir is a fresh folder of its own, gone
// with everything in it when it goes, and a failure with its reason where
// none can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

TEST(TempDir, AFreshEmptyFolderOfItsOwnRemovedWithWhatItHolds) {
  fs::path first, second;
  {
    const TempDir a;
    const TempDir b;
    first = a.Path();
    second = b.Path();
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_TRUE(fs::is_empty(first));
    EXPECT_NE(first.filename().string().find("TempDir-AFreshEmptyFolder"), std::string::npos) << first;
    // Contents without write rights, as the read-only tests leave them.
    const fs::path file = a.Put("sub/folder/file.cfg", "[A]\r\nk=v\r\n");
    EXPECT_EQ(file.string(), a.File("sub/folder/file.cfg"));
    EXPECT_EQ(testsupport::Slurp(file), "[A]\r\nk=v\r\n");
    fs::permissions(file, fs::perms::owner_read);
    fs::permissions(first / "sub" / "folder", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(first, fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

TEST(TempDir, WhereNoFolderCanBeMadeTheTestFailsWithAReason) {
  const TempDir place;
  const std::string notAFolder = place.Put("a file", "").string();
  const char* old = std::getenv("TMPDIR");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("TMPDIR", notAFolder.c_str(), 1);
  std::string reason;
  try {
    const TempDir nowhere;
  } catch (const std::exception& e) {
    reason = e.what();
  }
  if (saved) {
    ::setenv("TMPDIR", saved->c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_EQ(reason.rfind("cannot make the temporary folder: ", 0), 0u) << reason;
}

}  // namespace
