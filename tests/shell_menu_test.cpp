// The configurator's frame on the headless dialog layer: start-up, the main
// menu, the aircraft selector loop, the simulator folder and the pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "common/files.h"
#include "fleetpanel/res/resource.h"
#include "fleetpanel/shell/app.h"
#include "fleetpanel/shell/shell.h"
#include "test_support.h"
#include "ui/headless/headless.h"

namespace {

using namespace shell;

using ui::headless::DialogView;
using ui::headless::Scene;
using ui::headless::Session;

constexpr int kMenu = IDD_MAIN_MENU;
constexpr int kSelector = IDD_AIRCRAFT_SELECTOR;

using aircraft::kA318;
using aircraft::kA319;
using aircraft::kA320;
using aircraft::kA321;
using aircraft::kACJ;
using aircraft::kNoAircraft;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { state_.Reset(); }
  fleetpanel::RunState state_;
  // The application object as the program has it; its run state outlives a run.
  shell::CConfiguratorApp app_;
};

// Runs the whole program as its entry point does.
bool RunProgram(shell::CConfiguratorApp& program) { return program.InitInstance(); }

std::vector<int> OpenedTemplates(const Session& s) {
  std::vector<int> ids;
  for (const auto& o : s.Opened()) ids.push_back(o.templateId);
  return ids;
}

// The focus after each of COUNT presses of KEY, starting with the focus at
// opening.
void RecordFocus(Scene& scene, ui::headless::Key key, int count, std::vector<int>& focus) {
  scene.Inspect([&focus](DialogView& v) { focus.push_back(v.Focus()); });
  for (int i = 0; i < count; ++i) scene.Press(key).Inspect([&focus](DialogView& v) { focus.push_back(v.Focus()); });
}

// What the user sees of the main menu (sizes are checked on the real window
// under Wine): four banner buttons, each showing only its picture, so the
// fourth reads Key Config although its caption repeats "Fuel Planner"; then
// Exit. Tab visits them top to bottom from the first banner.
TEST_F(ShellTest, MainMenuShowsFourBannerButtonsAboveExitInTabOrder) {
  EXPECT_TRUE(MainMenuTemplate().Has(ui::kDlgAppWindow)) << "shown in the task bar";
  struct Row {
    int id;
    const char* caption;
    int picture;  // 0: a plain button that shows its caption
  };
  const Row rows[] = {
      {IDC_MENU_CONFIGURATION, "Aircraft Configuration", IDB_MENU_CONFIGURATION},
      {IDC_MENU_LOAD_MANAGER, "Load Manager", IDB_MENU_LOAD_MANAGER},
      {IDC_MENU_FUEL_PLANNER, "Fuel Planner", IDB_MENU_FUEL_PLANNER},
      {IDC_MENU_KEY_CONFIG, "Fuel Planner", IDB_MENU_KEY_CONFIG},
      {ui::kIdCancel, "Exit", 0},
  };
  Session session;
  std::vector<int> focus;
  Scene& menu = session.When(kMenu).Inspect([&](DialogView& v) {
    EXPECT_EQ(v.Caption(), "FS9 Vantor Config");
    for (const Row& row : rows) {
      SCOPED_TRACE(row.id);
      EXPECT_EQ(v.Kind(row.id), ui::ControlKind::PushButton);
      EXPECT_EQ(v.Text(row.id), row.caption);
      EXPECT_EQ(v.BitmapId(row.id), row.picture);
      EXPECT_TRUE(v.Enabled(row.id));
    }
  });
  RecordFocus(menu, ui::headless::Key::Tab, 5, focus);
  menu.Click(ui::kIdCancel);
  RunProgram(app_);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_EQ(focus, (std::vector<int>{IDC_MENU_CONFIGURATION, IDC_MENU_LOAD_MANAGER, IDC_MENU_FUEL_PLANNER,
                                     IDC_MENU_KEY_CONFIG, ui::kIdCancel, IDC_MENU_CONFIGURATION}));
}

// What the user sees of the selector: five aircraft pictures drawn as push
// buttons, one radio group (the arrow keys cycle through the five and never
// reach the button below, choosing as they go), and "Select an aircraft...".
TEST_F(ShellTest, SelectorShowsFiveAircraftPicturesInOneGroupAndItsButton) {
  struct Row {
    int id;
    const char* caption;
    int picture;
  };
  const Row rows[] = {
      {IDC_SELECT_A318, "A318", IDB_AIRCRAFT_A318}, {IDC_SELECT_A319, "A319", IDB_AIRCRAFT_A319},
      {IDC_SELECT_A320, "A320", IDB_AIRCRAFT_A320}, {IDC_SELECT_A321, "A321", IDB_AIRCRAFT_A321},
      {IDC_SELECT_ACJ, "ACJ", IDB_AIRCRAFT_ACJ},
  };
  Session session;
  std::vector<int> focus;
  Scene& selector = session.When(kSelector).Inspect([&](DialogView& v) {
    EXPECT_EQ(v.Caption(), "Aircraft Selector");
    for (const Row& row : rows) {
      SCOPED_TRACE(row.caption);
      EXPECT_EQ(v.Kind(row.id), ui::ControlKind::AutoRadioButton);
      EXPECT_EQ(v.Text(row.id), row.caption);
      EXPECT_EQ(v.BitmapId(row.id), row.picture);
    }
    EXPECT_EQ(v.Kind(ui::kIdCancel), ui::ControlKind::PushButton);
    EXPECT_EQ(v.Text(ui::kIdCancel), "Select an aircraft...");
    EXPECT_EQ(v.BitmapId(ui::kIdCancel), 0);
  });
  selector.Press(ui::headless::Key::Tab);  // from the button into the group
  RecordFocus(selector, ui::headless::Key::Down, 5, focus);
  selector.Press(ui::headless::Key::Up).Inspect([](DialogView& v) {
    EXPECT_EQ(v.Focus(), IDC_SELECT_ACJ);
    EXPECT_TRUE(v.Checked(IDC_SELECT_ACJ));
    EXPECT_FALSE(v.Checked(IDC_SELECT_A318));
  });
  selector.Cancel();
  shell::ChooseAircraft(nullptr, state_);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_EQ(focus, (std::vector<int>{IDC_SELECT_A318, IDC_SELECT_A319, IDC_SELECT_A320, IDC_SELECT_A321, IDC_SELECT_ACJ,
                                     IDC_SELECT_A318}));
  EXPECT_EQ(state_.AircraftType, kACJ) << "the arrow keys choose as they move";
  EXPECT_EQ(session.Opened().size(), 1u);
}

TEST_F(ShellTest, StartUpShowsTheMenuWithItsPicturesAndIconAndExitEndsTheProgram) {
  Session session;
  session.When(kMenu)
      .Inspect([this](DialogView& v) {
        EXPECT_EQ(v.Caption(), "FS9 Vantor Config");
        EXPECT_EQ(v.BitmapId(1000), 132);
        EXPECT_EQ(v.BitmapId(1001), 134);
        EXPECT_EQ(v.BitmapId(1002), 138);
        EXPECT_EQ(v.BitmapId(1003), 162);
        EXPECT_EQ(v.BitmapId(2), 0);
        EXPECT_EQ(v.BigIcon(), 135);
        EXPECT_EQ(v.SmallIcon(), 135);
        EXPECT_EQ(v.DragIcon(), 135);
        // The simulator's folder is worked out while the menu opens.
        EXPECT_FALSE(app_.State().SimRoot.empty());
      })
      .Click(2);
  EXPECT_FALSE(RunProgram(app_));  // false: the program ends with the menu
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.CommonControlsInitialised());
  EXPECT_EQ(OpenedTemplates(session), std::vector<int>{kMenu});
  EXPECT_EQ(session.Closed()[0].result, 2);
  EXPECT_TRUE(session.MessageBoxes().empty());
}

TEST_F(ShellTest, RegistryKeyIsTheFrameworksCustomaryOne) {
  Session session;
  session.When(kMenu).Escape();
  app_.InitInstance();
  EXPECT_EQ(app_.RegistryKey(), "Local AppWizard-Generated Applications");
  EXPECT_EQ(app_.m_pMainWnd, nullptr);  // the menu is gone with the program's end
}

TEST_F(ShellTest, ClosingTheSelectorBeforeChoosingOpensItAgain) {
  Session session;
  // Its button, its close box, Escape and Enter (the focus is on its button)
  // all close it without a choice.
  session.When(kSelector)
      .Inspect([](DialogView& v) {
        for (int id = 1008; id <= 1012; ++id) EXPECT_FALSE(v.Checked(id)) << id;  // none pressed at opening
        EXPECT_EQ(v.Focus(), 2);
      })
      .Cancel();
  session.When(kSelector).Close();
  session.When(kSelector).Escape();
  session.When(kSelector).Enter();
  session.When(kSelector).Click(1010).Cancel();
  shell::ChooseAircraft(nullptr, state_);
  EXPECT_EQ(state_.AircraftType, kA320);
  EXPECT_EQ(OpenedTemplates(session), std::vector<int>(5, kSelector));
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

TEST_F(ShellTest, TheLastAircraftClickedIsTheChoiceAndStaysPressed) {
  struct Case {
    std::vector<int> clicks;
    int type;
  };
  const Case cases[] = {
      {{1008}, kA318},
      {{1009}, kA319},
      {{1010}, kA320},
      {{1011}, kA321},
      {{1012}, kACJ},
      {{1010, 1012}, kACJ},
      {{1012, 1008, 1011}, kA321},
  };
  for (const Case& c : cases) {
    state_.AircraftType = kNoAircraft;
    Session session;
    auto& scene = session.When(kSelector);
    for (int id : c.clicks) scene.Click(id);
    scene.Cancel();
    shell::ChooseAircraft(nullptr, state_);
    EXPECT_EQ(state_.AircraftType, c.type);
    const DialogView v = session.Closed()[0].View();
    for (int id = 1008; id <= 1012; ++id) EXPECT_EQ(v.Checked(id), id == c.clicks.back()) << id;
    EXPECT_EQ(session.Opened().size(), 1u);
  }
}

TEST_F(ShellTest, ChooseAircraftShowsNothingWhenAnAircraftIsAlreadyChosen) {
  Session session;
  state_.AircraftType = kA321;
  shell::ChooseAircraft(nullptr, state_);
  EXPECT_TRUE(session.Opened().empty());
  EXPECT_EQ(state_.AircraftType, kA321);
}

TEST_F(ShellTest, ToolFlowsFromTheMenuRunTheSelectorOwnedByTheMenuAndEndWithNoAircraft) {
  Session session;
  session.When(kMenu)
      .Click(1001)
      .Inspect([this](DialogView&) { EXPECT_EQ(app_.State().AircraftType, kNoAircraft); })
      .Click(1002)
      .Click(2);
  session.When(kSelector).Escape();
  session.When(kSelector).Click(1010).Click(1012).Cancel();
  session.When(kSelector).Click(1009).Close();
  RunProgram(app_);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_EQ(OpenedTemplates(session), (std::vector<int>{kMenu, kSelector, kSelector, kSelector}));
  for (std::size_t i = 1; i < session.Opened().size(); ++i) EXPECT_EQ(session.Opened()[i].ownerTemplateId, kMenu);
  EXPECT_EQ(app_.State().AircraftType, kNoAircraft);
  // The working folder's simulator has no aircraft: the load manager flow
  // (ACJ) and the fuel planner flow (A319) say so, in boxes owned by the
  // menu, and open no window.
  ASSERT_EQ(session.MessageBoxes().size(), 2u);
  for (const auto& box : session.MessageBoxes()) {
    EXPECT_EQ(box.text.substr(0, box.text.find('\n')), "Sorry, this aircraft is not installed on your system");
    EXPECT_EQ(box.caption, "ERROR");
    EXPECT_EQ(box.ownerTemplateId, kMenu);
  }
  // Each names the folders it searched: the ACJ's, then the A319's two.
  EXPECT_NE(session.MessageBoxes()[0].text.find("No aircraft.cfg was found in:\n"), std::string::npos);
  EXPECT_NE(session.MessageBoxes()[0].text.find("/Aircraft/Tessary Zel A319CJ"), std::string::npos);
  EXPECT_NE(session.MessageBoxes()[1].text.find("/Aircraft/Tessary Zel A319IAE"), std::string::npos);
}

TEST_F(ShellTest, PicturesAreLoadedOnceAndKeptForTheRun) {
  Session session;
  std::vector<int> selectorLoads;
  std::vector<int> selectorPictures;
  auto look = [&](DialogView& v) {
    selectorLoads.push_back(session.BitmapLoads(151) + session.BitmapLoads(155));
    selectorPictures.push_back(v.BitmapId(1008) * 1000 + v.BitmapId(1012));
  };
  session.When(kMenu).Click(1001).Click(1002).Click(1001).Click(2);
  session.When(kSelector).Inspect(look).Cancel();
  session.When(kSelector).Inspect(look).Click(1008).Cancel();
  session.When(kSelector).Inspect(look).Click(1009).Cancel();
  session.When(kSelector).Inspect(look).Click(1011).Cancel();
  RunProgram(app_);
  const int menuLoads = session.BitmapLoads(132) + session.BitmapLoads(162);
  session.When(kMenu).Click(2);
  RunProgram(app_);  // the menu opens again in the same process
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_EQ(selectorLoads.size(), 4u);
  // Whatever an earlier test loaded, no opening loads them again.
  for (int loads : selectorLoads) EXPECT_EQ(loads, selectorLoads[0]);
  EXPECT_LE(selectorLoads[0], 2);
  for (int p : selectorPictures) EXPECT_EQ(p, 151155);
  EXPECT_EQ(session.BitmapLoads(132) + session.BitmapLoads(162), menuLoads);
  EXPECT_EQ(session.Closed().back().View().BitmapId(1003), 162);
}

TEST_F(ShellTest, MinimisedMenuDrawsItsIconCentredAndRestoredPaintsNormally) {
  struct Case {
    ui::Size client;
    int x, y;
  };
  // x = (width - 32 + 1) / 2, y = (height - 32 + 1) / 2 with a 32 x 32 icon.
  const Case cases[] = {{{32, 32}, 0, 0}, {{100, 60}, 34, 14}, {{101, 61}, 35, 15}, {{36, 33}, 2, 1}};
  for (const Case& c : cases) {
    Session session;
    session.When(kMenu)
        .Minimise(c.client)
        .Inspect([&c](DialogView& v) {
          EXPECT_TRUE(v.Iconic());
          const std::vector<ui::headless::PaintOp> ops = v.LastPaint();
          ASSERT_EQ(ops.size(), 2u);
          EXPECT_EQ(ops[0].what, "erase-icon-background");
          EXPECT_EQ(ops[1].what, "icon");
          EXPECT_EQ(ops[1].x, c.x);
          EXPECT_EQ(ops[1].y, c.y);
          EXPECT_EQ(ops[1].icon, 135);
        })
        .Restore()
        .Inspect([](DialogView& v) {
          EXPECT_FALSE(v.Iconic());
          EXPECT_TRUE(v.LastPaint().empty());  // the dialog's own painting
        })
        .Click(2);
    RunProgram(app_);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  }
}

TEST_F(ShellTest, SimRootFallsBackToTheWorkingFolderFollowedByTwoParentSteps) {
  const std::filesystem::path old = std::filesystem::current_path();
  const testsupport::TempDir folder;
  const std::filesystem::path dir = folder.Path() / "fleet shell test" / "Modules";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  shell::ResolveSimRoot(state_);
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(old);
  // No registry here: the fallback applies, parent steps kept as text.
  EXPECT_EQ(state_.SimRoot, cwd + "\\..\\..");
  EXPECT_EQ(state_.SimRoot.substr(state_.SimRoot.size() - 6), "\\..\\..");
  EXPECT_EQ(state_.PrefsPath, cwd + "\\..\\..\\Tessary\\Vantor\\Prefs.cfg");
}

TEST(ShellSimRoot, ComposedFromTheRegistryValueExactlyAsStored) {
  struct Case {
    std::optional<std::string> registry;
    std::string cwd;
    std::string simRoot;
    std::string prefs;
  };
  const std::string longCwd = "C:\\" + std::string(600, 'd');
  const Case cases[] = {
      {"C:\\Games\\FS9", "C:\\x", "C:\\Games\\FS9", "C:\\Games\\FS9\\Tessary\\Vantor\\Prefs.cfg"},
      // A trailing backslash stays: the separator is doubled, and used so.
      {"C:\\Games\\FS9\\", "C:\\x", "C:\\Games\\FS9\\", "C:\\Games\\FS9\\\\Tessary\\Vantor\\Prefs.cfg"},
      {"", "C:\\x", "", "\\Tessary\\Vantor\\Prefs.cfg"},  // an empty value is a value
      {std::nullopt, "C:\\FS9\\Modules\\x", "C:\\FS9\\Modules\\x\\..\\..",
       "C:\\FS9\\Modules\\x\\..\\..\\Tessary\\Vantor\\Prefs.cfg"},
      // A long working folder is kept whole rather than cut to another folder.
      {std::nullopt, longCwd, longCwd + "\\..\\..", longCwd + "\\..\\..\\Tessary\\Vantor\\Prefs.cfg"},
  };
  for (const Case& c : cases) {
    const std::string root = shell::ComposeSimRoot(c.registry, c.cwd);
    EXPECT_EQ(root, c.simRoot);
    EXPECT_EQ(common::PrefsPathFor(root), c.prefs);
  }
  EXPECT_FALSE(shell::ReadSimulatorFolderFromRegistry().has_value());
}

// --- Resources -------------------------------------------------------------

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct BmpSize {
  int width = 0;
  int height = 0;
  int bits = 0;
  int compression = -1;  // 0 none, 1 run-length encoded with 8 bits per pixel
};

BmpSize ReadBmpHeader(const std::filesystem::path& p) {
  const std::string data = ReadText(p);
  BmpSize s;
  if (data.size() < 30 || data.compare(0, 2, "BM") != 0) return s;
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
  };
  s.width = static_cast<int>(u32(18));
  s.height = static_cast<int>(u32(22));
  s.bits = static_cast<unsigned char>(data[28]);
  if (data.size() >= 34) s.compression = static_cast<int>(u32(30));
  return s;
}

TEST(ShellResources, EveryPictureAndTheIconAreInTheResourceScriptWithTheirSizes) {
  const std::filesystem::path res = std::filesystem::path(FLEET_SOURCE_DIR) / "fleetpanel" / "res";
  // Resource ids from resource.h, files from the resource script.
  std::map<std::string, int> ids;
  const std::string header = ReadText(res / "resource.h");
  const std::regex define(R"(#define\s+(\w+)\s+(\d+))");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), define); it != std::sregex_iterator(); ++it) {
    ids[(*it)[1]] = std::stoi((*it)[2]);
  }
  std::map<int, std::string> bitmaps;
  std::map<int, std::string> icons;
  const std::string script = ReadText(res / "fleetpanel.rc");
  const std::regex entry(R"((\w+)\s+(BITMAP|ICON)\s+\"([^\"]+)\")");
  for (auto it = std::sregex_iterator(script.begin(), script.end(), entry); it != std::sregex_iterator(); ++it) {
    ASSERT_TRUE(ids.count((*it)[1])) << (*it)[1];
    ((*it)[2] == "BITMAP" ? bitmaps : icons)[ids[(*it)[1]]] = (*it)[3];
  }

  struct Picture {
    int id;
    int width;
    int height;
  };
  const Picture pictures[] = {{132, 450, 69}, {134, 450, 69}, {138, 450, 69}, {162, 450, 69}, {151, 200, 65},
                              {152, 200, 65}, {153, 200, 65}, {154, 200, 65}, {155, 200, 65}};
  for (const Picture& p : pictures) {
    ASSERT_TRUE(bitmaps.count(p.id)) << "bitmap " << p.id << " is not in fleetpanel.rc";
    const BmpSize size = ReadBmpHeader(res / bitmaps[p.id]);
    EXPECT_EQ(size.width, p.width) << bitmaps[p.id];
    EXPECT_EQ(size.height, p.height) << bitmaps[p.id];
    // Stored small: a 256-colour palette, run-length encoded.
    EXPECT_EQ(size.bits, 8) << bitmaps[p.id];
    EXPECT_EQ(size.compression, 1) << bitmaps[p.id];
  }
  ASSERT_TRUE(icons.count(135));
  const std::string ico = ReadText(res / icons[135]);
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(ico.substr(0, 4), std::string("\0\0\1\0", 4));  // an icon file
  EXPECT_GE(static_cast<unsigned char>(ico[4]), 3);         // several sizes
  EXPECT_NE(script.find("RT_MANIFEST \"fleetpanel.manifest\""), std::string::npos);
  // The build fills the version into the manifest's template.
  const std::string manifest = ReadText(res / "fleetpanel.manifest.in");
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("dpiAware"), std::string::npos);
}

// The rights each program asks Windows for: the configurator runs with the
// user's own (and offers a restart when a save is refused), the installer
// writes below the simulator's folder and asks for an administrator's.
TEST(ProgramManifests, ExecutionLevels) {
  const std::filesystem::path src = FLEET_SOURCE_DIR;
  const struct {
    const char* manifest;
    const char* level;
  } programs[] = {{"fleetpanel/res/fleetpanel.manifest.in", "asInvoker"},
                  {"gaugepatcher/res/gaugepatcher.manifest.in", "requireAdministrator"}};
  for (const auto& p : programs) {
    SCOPED_TRACE(p.manifest);
    const std::string text = ReadText(src / p.manifest);
    const std::size_t at = text.find("<requestedExecutionLevel level=\"");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at + 32, text.find('"', at + 32) - (at + 32)), p.level);
    EXPECT_EQ(text.find("requestedExecutionLevel", at + 2), std::string::npos) << "one level only";
    EXPECT_NE(text.find("version=\"@FLEET_VERSION_RESOURCE@\""), std::string::npos) << "the build's version";
  }
}

}  // namespace
