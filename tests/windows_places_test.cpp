// What the programs do for a Windows user's folders and rights: the simulator
// folder of an installer started by a double click, the per-user copies
// (VirtualStore) of the files the configurator writes, the About box with the
// build's version, and a save refused in a protected folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/files.h"
#include "common/places.h"
#include "fleet_version.h"
#include "fleetpanel/shell/app.h"
#include "fleetpanel/shell/shell.h"
#include "gaugepatcher/installer_app.h"
#include "test_support.h"
#include "ui/headless/headless.h"
#include "ui/write_failure.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMainMenu = 101;

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A scratch folder that is also the working folder, so that Windows-style
// paths "C:\..." name files below it (drive C: is the folder "C:").
class ScratchFolder {
 public:
  ScratchFolder() : old_(fs::current_path()) { fs::current_path(dir_.Path()); }
  ~ScratchFolder() {
    fs::current_path(old_);
    unsetenv("LOCALAPPDATA");
  }
  const fs::path& Dir() const { return dir_.Path(); }

 private:
  fs::path old_;
  testsupport::TempDir dir_;  // removed after the working folder is given back
};

TEST(Places, CollapseDotsAsWindowsResolvesThem) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\FS9\\Tessary\\Vantor\\..\\..", "C:\\FS9"},  // the installer's own folder, two levels up
      {"C:\\FS9\\.\\Aircraft\\", "C:\\FS9\\Aircraft"},
      {"C:\\..\\FS9", "C:\\FS9"},  // nothing above the root
      {"C:/FS9/Tessary/..", "C:\\FS9"},
      {"/home/pilot/fs9/Tessary/Vantor/../..", "\\home\\pilot\\fs9"},
      {"C:\\FS9\\Modules\\..\\..", "C:\\"},                 // the working-folder fallback from Modules
      {"\\\\server\\FS9\\Modules\\..", "\\\\server\\FS9"},  // a network path keeps its two separators
      {"Tessary\\..", "."},                                 // nothing left: the working folder
      {"..\\..\\FS9", "..\\..\\FS9"},                       // a relative path keeps what it cannot resolve
  };
  for (const auto& c : cases) EXPECT_EQ(common::CollapseDots(c.in), c.out) << c.in;
}

// What the user is shown of a path: no "." nor ".." left, in the local form.
TEST(Places, DisplayPathTakesOutTheDots) {
  const struct {
    const char* in;
    const char* shown;
  } cases[] = {
      {"/home/pilot/fs9/Modules/Vantor\\..\\..", "/home/pilot/fs9"},  // the configurator's working-folder fallback
      {"/home/pilot/fs9/./Aircraft\\Tessary Zel A320\\..", "/home/pilot/fs9/Aircraft"},
      {"/..", "/"},
      {"relative/fs9/..", "relative"},
      {"/home/a\\b", "/home/a/b"},  // the simulator's separators, as NativePath maps them
  };
  for (const auto& c : cases) EXPECT_EQ(common::DisplayPath(c.in), c.shown) << c.in;
  // A local POSIX name may hold a backslash: only '/' separates there.
  EXPECT_EQ(common::CollapseDots("/srv/a\\b/../c", '/'), "/srv/c");
  EXPECT_EQ(common::CollapseDots("/srv/a\\..", '/'), "/srv/a\\..");
}

TEST(Places, VirtualStorePathOfProtectedFoldersOnly) {
  const std::string local = "C:\\Users\\Pilot\\AppData\\Local";
  const struct {
    const char* path;
    const char* copy;  // nullptr: no per-user copy
  } cases[] = {
      {"C:\\Program Files\\Microsoft Games\\Flight Simulator 9\\Tessary\\Vantor\\Prefs.cfg",
       "C:\\Users\\Pilot\\AppData\\Local\\VirtualStore\\Program Files\\Microsoft Games\\Flight Simulator "
       "9\\Tessary\\Vantor\\Prefs.cfg"},
      {"D:\\program files (x86)\\FS9\\Aircraft\\A\\aircraft.cfg",  // any drive, any case
       "C:\\Users\\Pilot\\AppData\\Local\\VirtualStore\\program files (x86)\\FS9\\Aircraft\\A\\aircraft.cfg"},
      {"C:\\Program Files\\FS9\\Modules\\..\\..\\FS9\\Prefs.cfg",  // dots resolved first
       "C:\\Users\\Pilot\\AppData\\Local\\VirtualStore\\Program Files\\FS9\\Prefs.cfg"},
      {"C:\\FS9\\Tessary\\Vantor\\Prefs.cfg", nullptr},               // not protected
      {"C:\\Program Files Games\\FS9\\Prefs.cfg", nullptr},           // only the exact folder names
      {"\\\\server\\share\\Program Files\\FS9\\Prefs.cfg", nullptr},  // a network path
      {"/home/pilot/Program Files/FS9/Prefs.cfg", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto copy = common::VirtualStorePath(c.path, local);
    if (c.copy) {
      ASSERT_TRUE(copy.has_value());
      EXPECT_EQ(*copy, c.copy);
    } else {
      EXPECT_FALSE(copy.has_value()) << *copy;
    }
  }
  EXPECT_FALSE(common::VirtualStorePath("C:\\Program Files\\FS9\\Prefs.cfg", "").has_value());
}

TEST(InstallerStart, FolderFoundAsTheConfiguratorFindsIt) {
  // The command line wins and adds no line.
  auto given = gaugepatcher::ResolveInstallerRoot("D:\\Sim", std::string("C:\\FS9"), "C:\\FS9\\Tessary\\Vantor");
  EXPECT_EQ(given.root, "D:\\Sim");
  EXPECT_TRUE(given.firstLines.empty());
  // A double click: the registry value, without its trailing separator.
  auto registry = gaugepatcher::ResolveInstallerRoot("", std::string("C:\\FS9\\"), "E:\\Elsewhere");
  EXPECT_EQ(registry.root, "C:\\FS9");
  EXPECT_EQ(registry.firstLines,
            std::vector<std::string>{"Simulator folder to upgrade: C:\\FS9 (from the registry value \"EXE Path\")"});
  // No registry value: two levels above the installer's folder.
  auto fallback = gaugepatcher::ResolveInstallerRoot("", std::nullopt, "C:\\Games\\FS9\\Tessary\\Vantor");
  EXPECT_EQ(fallback.root, "C:\\Games\\FS9");
  EXPECT_EQ(fallback.firstLines,
            std::vector<std::string>{
                "Simulator folder to upgrade: C:\\Games\\FS9 (two levels above the installer's folder)"});
  // A registry value with dots: opened as written, shown resolved.
  auto dotted = gaugepatcher::ResolveInstallerRoot("", std::string("C:\\FS9\\Modules\\.."), "E:\\Elsewhere");
  EXPECT_EQ(dotted.root, "C:\\FS9\\Modules\\..");
  EXPECT_EQ(dotted.firstLines,
            std::vector<std::string>{"Simulator folder to upgrade: C:\\FS9 (from the registry value \"EXE Path\")"});
  // A long folder: every line fits the list, and together they give the folder.
  const std::string deep =
      "D:\\Program Files (x86)\\Microsoft Games\\Flight Simulator 9\\Second Installation For Airliners";
  auto wrapped = gaugepatcher::ResolveInstallerRoot("", deep, "E:\\Elsewhere");
  ASSERT_GT(wrapped.firstLines.size(), 1u);
  std::string joined;
  for (const std::string& line : wrapped.firstLines) {
    EXPECT_LE(line.size(), gaugepatcher::kListLineChars) << line;
    joined += line.substr(&line == &wrapped.firstLines.front() ? 0 : 2);
  }
  // (A break at a blank drops the blank.)
  const auto withoutBlanks = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
  };
  EXPECT_NE(withoutBlanks(joined).find(withoutBlanks(deep)), std::string::npos) << joined;
}

// The wrapping of a line for the progress list: breaks after separators and
// at blanks, continuation lines indented; nothing lost but the blank broken at.
TEST(InstallerStart, LongLinesWrapAtSeparatorsAndBlanks) {
  const struct {
    const char* text;
    std::size_t width;
    std::vector<std::string> lines;
    const char* why;
  } cases[] = {
      {"Folder: C:\\FS9", 20, {"Folder: C:\\FS9"}, "fits: one line"},
      {"Folder: C:\\FS9\\Aircraft", 20, {"Folder: C:\\FS9\\", "  Aircraft"}, "after the separator"},
      {"one two three four", 9, {"one two", "  three", "  four"}, "at blanks, which are dropped"},
      {"C:\\Averyveryverylongname", 10, {"C:\\", "  Averyver", "  yverylon", "  gname"}, "no break: cut"},
      {"", 10, {}, "nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<std::string> lines = gaugepatcher::WrapLine(c.text, c.width);
    EXPECT_EQ(lines, c.lines);
    for (const std::string& line : lines) EXPECT_LE(line.size(), c.width) << line;
  }
}

// The main menu tells once, naming both paths, when Windows keeps a per-user
// copy of a file the configurator writes; nothing without one.
TEST(MainMenu, VirtualStoreCopyIsToldOnceWithBothPaths) {
  ScratchFolder scratch;
  const std::string sim = "C:\\Program Files\\FS9";
  setenv("LOCALAPPDATA", "C:\\Users\\Pilot\\AppData\\Local", 1);
  for (bool planted : {false, true}) {
    SCOPED_TRACE(planted ? "with a copy of Prefs.cfg" : "without a copy");
    if (planted) {
      Write(scratch.Dir() / "C:/Users/Pilot/AppData/Local/VirtualStore/Program Files/FS9/Tessary/Vantor/Prefs.cfg",
            "[Common]\r\n");
    }
    fleetpanel::RunState state;
    state.SimRoot = sim;
    state.PrefsPath = sim + "\\Tessary\\Vantor\\Prefs.cfg";
    const auto copies = common::FindVirtualStoreCopies(shell::WrittenFiles(state));
    ASSERT_EQ(copies.size(), planted ? 1u : 0u);
    if (!planted) continue;
    EXPECT_EQ(copies[0].file, state.PrefsPath);
    const std::string notice = common::VirtualStoreNotice(copies);
    EXPECT_NE(notice.find(common::DisplayPath(state.PrefsPath)), std::string::npos) << notice;
    EXPECT_NE(notice.find(common::DisplayPath(copies[0].copy)), std::string::npos) << notice;
    EXPECT_NE(notice.find("may read the copy instead"), std::string::npos) << notice;
  }
}

// "About..." of the main menu's system menu shows the build's version.
TEST(MainMenu, AboutBoxShowsTheVersion) {
  ui::headless::Session session;
  session.When(kMainMenu)
      .Inspect([](ui::headless::DialogView& v) {
        const auto items = v.SystemMenu();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].first, shell::IDM_ABOUTBOX);
        EXPECT_EQ(items[0].second, "About...");
      })
      .SystemMenu(shell::IDM_ABOUTBOX)
      .Cancel();
  shell::CConfiguratorApp app;
  app.InitInstance();
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  const auto& box = session.MessageBoxes()[0];
  EXPECT_EQ(box.caption, "About FS9 Vantor Config");
  EXPECT_EQ(box.ownerTemplateId, kMainMenu);
  EXPECT_NE(box.text.find(std::string("Version ") + FLEET_VERSION_TEXT), std::string::npos) << box.text;
  EXPECT_EQ(std::string(FLEET_VERSION_TEXT), "1.0.0");
}

// A save that fails: a read-only file keeps the plain ERROR box (administrator
// rights would not lift it); a folder that refuses new files is a protected
// folder: the box names it and offers the restart, which Yes asks for.
TEST(WriteFailure, ProtectedFolderOffersARestartAsAdministrator) {
  ScratchFolder scratch;
  const fs::path readOnly = scratch.Dir() / "open" / "Prefs.cfg";
  Write(readOnly, "[Common]\r\n");
  chmod(readOnly.c_str(), 0444);
  {
    ui::headless::Session session;
    EXPECT_FALSE(ui::ReportWriteFailure(nullptr, "The file could not be written.", "ERROR", ui::MessageIcon::Error,
                                        readOnly.string()));
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    EXPECT_EQ(session.MessageBoxes()[0].buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(session.MessageBoxes()[0].text, "The file could not be written.");
    EXPECT_EQ(session.AdministratorRestarts(), 0);
  }

  // A protected folder: an immutable one refuses new files even to root.
  const fs::path folder = scratch.Dir() / "Program Files";
  const fs::path file = folder / "aircraft.cfg";
  Write(file, "[WEIGHT_AND_BALANCE]\r\n");
  const std::string lock = "chattr +i '" + folder.string() + "' 2>/dev/null";
  if (std::system(lock.c_str()) != 0) GTEST_SKIP() << "chattr +i is not available here: no protected folder to test";
  struct Unlock {
    std::string folder;
    ~Unlock() { std::system(("chattr -i '" + folder + "'").c_str()); }
  } unlock{folder.string()};
  EXPECT_TRUE(common::WriteAccessDenied(file.string()));
  for (int answer : {ui::kIdNo, ui::kIdYes}) {
    SCOPED_TRACE(answer == ui::kIdYes ? "Yes" : "No");
    ui::headless::Session session;
    session.WhenMessageBox("ERROR").Answer(answer);
    const bool restarted =
        ui::ReportWriteFailure(nullptr, "The new payload could not be written to this aircraft file:\n" + file.string(),
                               "ERROR", ui::MessageIcon::Error, file.string());
    EXPECT_FALSE(restarted);  // the twin's restart does not start a process (as when the user declines)
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    const auto& box = session.MessageBoxes()[0];
    EXPECT_EQ(box.buttons, ui::MessageButtons::YesNo);
    EXPECT_EQ(box.answer, answer);
    EXPECT_NE(box.text.find(file.string()), std::string::npos) << "the file not written";
    EXPECT_NE(box.text.find("The folder " + folder.string() + " is protected"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("again as administrator?"), std::string::npos) << box.text;
    EXPECT_EQ(session.AdministratorRestarts(), answer == ui::kIdYes ? 1 : 0);
  }
}

}  // namespace
