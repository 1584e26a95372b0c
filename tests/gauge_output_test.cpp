// The installer's output channels, its install log, and the aircraft.cfg edit.
#include "common/profile.h"
#include "gaugepatcher/channels.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace gaugepatcher;
namespace fs = std::filesystem;

// Reads in binary, so line breaks are compared as they are on disk. A file that cannot be opened
// gives an empty string, not an error.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Records lines and error boxes in a single list, so a test can check their order relative to each
// other as well as their text.
class Window : public InstallerWindow {
 public:
  void ShowLine(std::string_view text) override { events.push_back("line: " + std::string(text)); }
  void ShowError(std::string_view text, std::string_view caption) override {
    events.push_back("box " + std::string(caption) + ": " + std::string(text));
    // Called while ShowError is still running, which lets a test look at the disk at the moment
    // the user would be facing the box.
    if (onBox) onBox();
  }
  std::vector<std::string> events;
  std::function<void()> onBox;
};

// Gives each test an empty root with the VantorUpgrade folder in place. The log does not create
// that folder itself, so SetUp has to.
class InstallerOutput : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(root_ / "VantorUpgrade"); }
  fs::path LogFile() const { return root_ / "VantorUpgrade" / "Install_v2_Vol1.log"; }

  const testsupport::TempDir folder_;
  // Initialised from folder_, so it must stay declared after it; members are initialised in the
  // order of declaration.
  const fs::path root_ = folder_.Path();
};

// Follows one sequence through both outputs: AddLine reaches window and log, LogLine the log only,
// and ReportError the log first and then a box.
TEST_F(InstallerOutput, ListAndLogGetTheLinesErrorsGoToTheLogAndABox) {
  Window window;
  InstallLog log(root_.string());
  InstallerChannels out(window, log);
  // Constructing the log opens nothing; the first line written does.
  EXPECT_FALSE(log.IsOpen());
  // The path is reported with backslashes, although LogFile finds the same file through the
  // platform's own separators.
  EXPECT_EQ(log.Path(), root_.string() + "\\VantorUpgrade\\Install_v2_Vol1.log");
  std::string logWhenBoxOpened;
  window.onBox = [&] { logWhenBoxOpened = Read(LogFile()); };

  out.AddLine("first");
  EXPECT_TRUE(log.IsOpen());
  out.LogLine("log only");
  out.ReportError("The new gauge generation was not successful.\nCheck failed...", "Failure");
  out.AddLine(" ");

  EXPECT_EQ(window.events, (std::vector<std::string>{
                               "line: first",
                               "box Failure: The new gauge generation was not successful.\nCheck failed...",
                               "line:  ",
                           }));
  // The error reached the log before the box opened; its line break gives two lines.
  EXPECT_EQ(logWhenBoxOpened,
            "first\nlog only\nERROR: The new gauge generation was not successful.\nCheck failed...\n");
  // Only the line holding a single space has been added since the box opened. It is kept as a line
  // of its own, not trimmed away.
  EXPECT_EQ(Read(LogFile()), logWhenBoxOpened + " \n");
}

// The error line in the log is 2007 characters long, 7 for "ERROR: " and 2000 for the text. The
// "y" at the end of the second text would be the first character lost if it were cut.
TEST_F(InstallerOutput, LongTextsAreNotCutShort) {
  Window window;
  InstallLog log(root_.string());
  InstallerChannels out(window, log);
  const std::string longText(2000, 'x');
  out.ReportError(longText, "Error");
  out.AddLine(longText + "y");
  log.Close();
  EXPECT_EQ(Read(LogFile()), "ERROR: " + longText + "\n" + longText + "y\n");
  EXPECT_EQ(window.events.back(), "line: " + longText + "y");
}

// The old content goes when the log first opens, and later lines are appended. The file is read
// while the log is still open, so a line held back in a buffer would fail the check.
TEST_F(InstallerOutput, EachStartEmptiesTheLogAndEveryLineIsOnDiskAtOnce) {
  std::ofstream(LogFile()) << "previous start\n";
  InstallLog log(root_.string());
  log.LogLine("one");
  EXPECT_EQ(Read(LogFile()), "one\n");  // the stream is still open
  log.LogLine("two");
  EXPECT_EQ(Read(LogFile()), "one\ntwo\n");
  log.Close();
  EXPECT_FALSE(log.IsOpen());
}

// Every line written while the log is closed tries to open it again. A line that finds no folder
// is dropped, not queued, so "lost" does not turn up once the folder exists.
TEST_F(InstallerOutput, MissingLogFolderLosesLinesUntilItExists) {
  fs::remove(root_ / "VantorUpgrade");
  InstallLog log(root_.string());
  log.LogLine("lost");
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(fs::exists(root_ / "VantorUpgrade"));  // never created
  fs::create_directory(root_ / "VantorUpgrade");
  log.LogLine("kept");
  EXPECT_TRUE(log.IsOpen());
  EXPECT_EQ(Read(LogFile()), "kept\n");
}

// Stands in for window and log where only the list lines and the number of errors matter; lines
// meant for the log alone are discarded.
class CountingChannels : public OutputChannels {
 public:
  void AddLine(std::string_view text) override { lines.emplace_back(text); }
  void LogLine(std::string_view) override {}
  void ReportError(std::string_view, std::string_view) override { ++errors; }
  std::vector<std::string> lines;
  int errors = 0;
};

// Compares the whole file, so other keys, line breaks and the spelling of existing names must
// survive. Key and section names match in any letter case: ADF.2=0 becomes ADF.2=1 and no second
// Adf.2 is added. A missing section goes at the end after a blank line.
TEST_F(InstallerOutput, AircraftCfgGetsTheTwoKeysWhateverItHolds) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"keys present: replaced in place",
       "[Electrical]\r\nelectric_always_available=1\r\n[Radios]\r\nAdf.2=0\r\nAdf.1=1\r\n",
       "[Electrical]\r\nelectric_always_available=0\r\n[Radios]\r\nAdf.2=1\r\nAdf.1=1\r\n"},
      {"keys of another case: replaced in place",
       "[ELECTRICAL]\r\nElectric_Always_Available=1\r\n[radios]\r\nADF.2=0\r\n",
       "[ELECTRICAL]\r\nElectric_Always_Available=0\r\n[radios]\r\nADF.2=1\r\n"},
      {"sections missing: added with the keys", "[fltsim.0]\r\ntitle=x\r\n",
       "[fltsim.0]\r\ntitle=x\r\n\r\n[Electrical]\r\nelectric_always_available=0\r\n\r\n[Radios]\r\nAdf.2=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path cfg = root_ / "Aircraft.cfg";
    // The unnamed stream closes at the end of this statement, so the content is on disk before the
    // update reads it. Opening it also empties the file left by the previous case.
    std::ofstream(cfg, std::ios::binary) << c.before;
    CountingChannels out;
    FileOperations files;
    // The path uses a backslash and a small "a", while the file on disk is "Aircraft.cfg", so the
    // update has to find it despite both differences.
    UpdateAircraftCfg((root_.string() + "\\aircraft.cfg"), out, files);
    const std::string after = Read(cfg);
    EXPECT_EQ(common::GetProfileString(cfg.string(), "Electrical", "electric_always_available", "", 99), "0");
    EXPECT_EQ(common::GetProfileString(cfg.string(), "Radios", "Adf.2", "", 99), "1");
    // Everything else stays: the file differs from the old one only by the two keys.
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(out.lines, std::vector<std::string>{"Aircraft updated (ADF2 added)."});
  }
}

// The key write fails quietly: the file keeps its bytes, the success line is still shown and no
// error is counted. The report of fleetcli gauges foretells the same outcome for a read-only
// aircraft.cfg.
TEST_F(InstallerOutput, AircraftCfgThatCannotBeWrittenIsLeftAsItWasAndTheLineStillComes) {
  const fs::path cfg = root_ / "aircraft.cfg";
  std::ofstream(cfg) << "[Radios]\nAdf.1=1\n";
  fs::permissions(cfg, fs::perms::owner_read | fs::perms::group_read);  // read-only, as the Windows attribute
  CountingChannels out;
  FileOperations files;
  UpdateAircraftCfg(cfg.string(), out, files);
  EXPECT_EQ(Read(cfg), "[Radios]\nAdf.1=1\n");
  EXPECT_EQ(out.lines, std::vector<std::string>{"Aircraft updated (ADF2 added)."});
  EXPECT_EQ(out.errors, 0);
}

}  // namespace
