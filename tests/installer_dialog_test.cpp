// The installer window on the headless dialog layer: a scripted user presses
// START, lets the tick timer run the upgrade of a copy of the demo folder (with
// the real file system and the stand-in patching program), meets the error
// boxes and the exit guard, and presses End. And the program's start: the
// command-line arguments joined into the simulator folder.
#include "fixtures/gauges/demo_folder.h"
#include "gaugepatcher/installer_app.h"
#include "gaugepatcher/installer_dialog.h"
#include "gaugepatcher/res/resource.h"
#include "ui/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace gaugepatcher;
using ui::headless::DialogView;
using Lines = std::vector<std::string>;
using Timers = std::vector<std::pair<std::uintptr_t, unsigned>>;

constexpr unsigned kTick = kTickMilliseconds;
// Every demo entry is upgraded: ten ticks for each of the ten entries.
constexpr unsigned kDemoRunTicks = 100;

Lines Intro() { return Lines(IntroductoryLines().begin(), IntroductoryLines().end()); }

Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Lines First(const Lines& lines, std::size_t n) { return Lines(lines.begin(), lines.begin() + static_cast<long>(n)); }

CInstallerDlg* Installer(DialogView& v) { return dynamic_cast<CInstallerDlg*>(v.Dialog()); }

class InstallerDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!BuiltWithFixtureDigests()) GTEST_SKIP() << "built with a vendor's gauge digests";
  }
};

TEST_F(InstallerDialog, RunsTheUpgradeFromStartToEnd) {
  gptest::DemoCopy demo;
  const Lines run = gptest::DemoUpgradeLines(demo.Root());
  const Lines all = Concat({Intro(), run});

  ui::headless::Session session;
  session.When(IDD_INSTALLER)
      .Inspect([&](DialogView& v) {
        SCOPED_TRACE("opened");
        EXPECT_EQ(v.Caption(), "Vantor Upgrade v2 Installer");
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), Intro());
        EXPECT_EQ(v.Text(IDC_INSTALLER_START_END), "START");
        EXPECT_TRUE(v.Enabled(IDC_INSTALLER_START_END));
        EXPECT_EQ(v.Focus(), IDC_INSTALLER_START_END);
        EXPECT_TRUE(v.Timers().empty());
        EXPECT_TRUE(Installer(v)->LogOpen());  // the first line opened it
        // The program's icon in the caption and the task bar.
        EXPECT_EQ(v.BigIcon(), IDI_INSTALLER);
        EXPECT_EQ(v.SmallIcon(), IDI_INSTALLER);
      })
      .Click(IDC_INSTALLER_START_END)
      .Inspect([&](DialogView& v) {
        SCOPED_TRACE("START pressed");
        EXPECT_EQ(v.Text(IDC_INSTALLER_START_END), "START");
        EXPECT_FALSE(v.Enabled(IDC_INSTALLER_START_END));
        EXPECT_EQ(v.Timers(), (Timers{{kTickTimerId, kTick}}));
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), Intro());
      })
      .Click(IDC_INSTALLER_START_END)  // disabled: a second click is impossible
      .Advance(3 * kTick - 1)
      .Inspect([&](DialogView& v) {
        // Two ticks: the gauge located and found not yet upgraded, silently.
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), Intro());
      })
      .Advance(1)
      .Inspect([&](DialogView& v) {
        // The third tick looks for the backup.
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), Concat({Intro(), First(run, 3)}));
      })
      .Advance((kDemoRunTicks - 3) * kTick - 1)
      .Inspect([&](DialogView& v) {
        SCOPED_TRACE("one tick before the end");
        EXPECT_FALSE(v.Enabled(IDC_INSTALLER_START_END));
        EXPECT_EQ(v.Timers(), (Timers{{kTickTimerId, kTick}}));
        // The last tick closes the last entry (two lines) and the run (three).
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), First(all, all.size() - 5));
      })
      .Advance(1)
      .Inspect([&](DialogView& v) {
        SCOPED_TRACE("completion hook");
        EXPECT_EQ(v.Text(IDC_INSTALLER_START_END), "End");
        EXPECT_TRUE(v.Enabled(IDC_INSTALLER_START_END));
        // It has the keyboard focus again (it lost it while disabled), so
        // Enter, Escape and Tab reach the window without a click.
        EXPECT_EQ(v.Focus(), IDC_INSTALLER_START_END);
        EXPECT_TRUE(v.Timers().empty());
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), all);
        // The newest line is in view.
        EXPECT_EQ(v.TopIndex(IDC_INSTALLER_PROGRESS_LIST),
                  static_cast<int>(all.size()) - v.VisibleRows(IDC_INSTALLER_PROGRESS_LIST));
        EXPECT_TRUE(Installer(v)->LogOpen());
      })
      .Advance(10 * kTick)  // nothing more happens until End
      .Inspect([&](DialogView& v) { EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), all); })
      .Click(IDC_INSTALLER_START_END);

  CInstallerDlg dlg(demo.Root());
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_FALSE(dlg.LogOpen()) << "End closes the log";
  EXPECT_TRUE(dlg.Run().AllSucceeded());
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(session.MessageBoxes().empty());
  EXPECT_EQ(session.Beeps(), std::vector<ui::MessageIcon>{ui::MessageIcon::Information});
  EXPECT_EQ(gptest::ReadBytes(demo.Log()), gptest::AsLog(all));
  gptest::ExpectDemoUpgraded(demo.Root());
}

TEST_F(InstallerDialog, ExitGuardRefusesToCloseInEveryState) {
  gptest::DemoCopy demo;
  const Lines run = gptest::DemoUpgradeLines(demo.Root());
  const std::size_t intro = Intro().size();

  ui::headless::Session session;
  session.WhenMessageBox("ABORT").Inspect([](DialogView& v) {
    SCOPED_TRACE("guard before the run");
    EXPECT_EQ(v.Text(IDC_INSTALLER_START_END), "START");
    EXPECT_TRUE(v.Timers().empty());
  });
  session.WhenMessageBox("ABORT")
      .Advance(4 * kTick)  // the run goes on under the guard
      .Inspect([&](DialogView& v) {
        SCOPED_TRACE("guard during the run");
        // Ticks 4 to 7: base verified, backup made, gauge generated and checked.
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), Concat({Intro(), First(run, 13)}));
      });
  session.WhenMessageBox("ABORT").Advance(10 * kTick).Inspect([&](DialogView& v) {
    SCOPED_TRACE("guard after the run");
    EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST).size(), intro + run.size());
    EXPECT_TRUE(v.Timers().empty());
  });
  session.When(IDD_INSTALLER)
      .Escape()
      .Inspect([](DialogView& v) {
        EXPECT_TRUE(v.IsOpen());
        EXPECT_TRUE(v.Enabled(IDC_INSTALLER_START_END));
      })
      .Click(IDC_INSTALLER_START_END)
      .Advance(3 * kTick)
      .Close()  // the close box during the run
      .Inspect([&](DialogView& v) {
        EXPECT_TRUE(v.IsOpen());
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), Concat({Intro(), First(run, 13)}));
        EXPECT_EQ(v.Timers(), (Timers{{kTickTimerId, kTick}}));
      })
      .Enter()  // Enter during the run does not end the window either
      .Inspect([](DialogView& v) { EXPECT_TRUE(v.IsOpen()); })
      .Advance((kDemoRunTicks - 7) * kTick)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_INSTALLER_START_END), "End"); })
      .Escape()
      .Inspect([&](DialogView& v) {
        EXPECT_TRUE(v.IsOpen());
        EXPECT_TRUE(Installer(v)->LogOpen());
      })
      .Click(IDC_INSTALLER_START_END);

  CInstallerDlg dlg(demo.Root());
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_EQ(session.MessageBoxes().size(), 3u);
  for (const auto& box : session.MessageBoxes()) {
    EXPECT_EQ(box.ownerTemplateId, IDD_INSTALLER);
    EXPECT_EQ(box.caption, "ABORT");
    EXPECT_EQ(box.text, "You can not exit now before the aircraft gauge has \nbeen upgraded to version 2.");
    EXPECT_EQ(box.icon, ui::MessageIcon::Warning);
  }
  EXPECT_TRUE(dlg.Run().AllSucceeded());
  // The guard writes nothing: the log holds the run alone.
  EXPECT_EQ(gptest::ReadBytes(demo.Log()), gptest::AsLog(Concat({Intro(), run})));
}

TEST_F(InstallerDialog, ErrorBoxPausesTheRunUntilDismissed) {
  gptest::DemoCopy demo;
  demo.SetBehaviour("A318CFM_fs9.pak2", "wrong");  // the first entry's new gauge fails its check
  const std::string gauge = demo.Root() + "\\Aircraft\\Tessary Zel A318\\panel\\A318CFM_Tessary.gau";
  const auto before = gptest::ReadBytes(demo.RootPath() / "Aircraft" / "Tessary Zel A318" / "Aircraft.cfg");

  // The demo run with the first entry failing in its check of the new gauge.
  const Lines ok = gptest::DemoUpgradeLines(demo.Root());
  const std::size_t firstEntryEnd =
      static_cast<std::size_t>(std::find(ok.begin(), ok.end(), std::string(32, '=')) - ok.begin()) + 1;
  const Lines failedEntry =
      Concat({First(ok, 12),
              {"Faulty generated gauge deleted.", "Restoring the backup gauge...", "Gauge restore completed.",
               "Fatal error for A318CFM_Tessary", std::string(32, '-')}});
  ASSERT_EQ(failedEntry[11], gauge);
  Lines rest(ok.begin() + static_cast<long>(firstEntryEnd), ok.end());
  ASSERT_EQ(rest[rest.size() - 2], "Installation of Upgrade v2 successfully completed !!");
  rest[rest.size() - 2] = "Errors occured, please see the log file: VantorUpgrade\\Install_v2_Vol1.log";
  const Lines shown = Concat({Intro(), failedEntry, rest});
  const Lines logged = Concat({Intro(),
                               First(failedEntry, 12),
                               {"ERROR: The new gauge generation was not successful.", "Check failed..."},
                               Lines(failedEntry.begin() + 12, failedEntry.end()),
                               rest});

  ui::headless::Session session;
  session.WhenMessageBox("Failure")
      .Inspect([&](DialogView& v) {
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), Concat({Intro(), First(failedEntry, 12)}));
        EXPECT_EQ(v.Timers(), (Timers{{kTickTimerId, kTick}}));
      })
      .Advance(20 * kTick)
      .Inspect([&](DialogView& v) {
        // Twenty ticks came while the box was open; none did anything.
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), Concat({Intro(), First(failedEntry, 12)}));
      });
  session.When(IDD_INSTALLER)
      .Click(IDC_INSTALLER_START_END)
      .Advance(7 * kTick)  // the seventh tick checks the new gauge: the box
      .Inspect([&](DialogView& v) {
        // Dismissed: the entry was rolled back at once, the next one starts with the next tick.
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), Concat({Intro(), failedEntry}));
        EXPECT_EQ(v.Text(IDC_INSTALLER_START_END), "START");
      })
      .Advance(90 * kTick)
      .Inspect([&](DialogView& v) {
        EXPECT_EQ(v.Text(IDC_INSTALLER_START_END), "End");
        EXPECT_EQ(v.Items(IDC_INSTALLER_PROGRESS_LIST), shown);
      })
      .Click(IDC_INSTALLER_START_END);

  CInstallerDlg dlg(demo.Root());
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_FALSE(dlg.Run().AllSucceeded());
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  EXPECT_EQ(session.MessageBoxes()[0].ownerTemplateId, IDD_INSTALLER);
  EXPECT_EQ(session.MessageBoxes()[0].text, "The new gauge generation was not successful.\nCheck failed...");
  EXPECT_EQ(session.MessageBoxes()[0].icon, ui::MessageIcon::Error);
  EXPECT_EQ(gptest::ReadBytes(demo.Log()), gptest::AsLog(logged));

  // Rolled back: the Upgrade v1 gauge under its name, no backup, aircraft.cfg untouched.
  const auto a318 = InspectInstallation(demo.Root()).entries[0];
  EXPECT_EQ(a318.gauge, Release::UpgradeV1);
  EXPECT_EQ(a318.backup, Release::Absent);
  EXPECT_FALSE(a318.cfgBackupPresent);
  EXPECT_EQ(gptest::ReadBytes(demo.RootPath() / "Aircraft" / "Tessary Zel A318" / "Aircraft.cfg"), before);
}

// --- The program's start ---------------------------------------------------------

TEST(InstallerCommandLine, ArgumentsAreJoinedIntoTheRoot) {
  const std::string longRoot = "C:\\" + std::string(300, 'x');
  struct Case {
    const char* why;
    Lines args;
    std::string root;
  } cases[] = {
      {"no argument: empty", {}, ""},
      {"one argument", {"C:\\FS9"}, "C:\\FS9"},
      {"a folder split at its spaces",
       {"C:\\Program", "Files\\Microsoft", "Games\\FS9"},
       "C:\\Program Files\\Microsoft Games\\FS9"},
      {"runs of spaces become one (the platform split there)", {"D:\\My", "Sim"}, "D:\\My Sim"},
      {"a leading '-' is removed", {"-x"}, "x"},
      {"a leading '/' is removed", {"/x"}, "x"},
      {"only one leading character is removed", {"--x", "//y"}, "-x /y"},
      {"an argument quoted whole keeps its spaces", {"C:\\Program Files\\FS9"}, "C:\\Program Files\\FS9"},
      {"no 260-byte limit", {longRoot, "end"}, longRoot + " end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ui::headless::Session session;
    session.SetCommandLine(c.args);
    CInstallerApp app;
    CRootCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.Root(), c.root);
  }
}

TEST(InstallerCommandLine, ProgramStartRunsTheWindowOnTheJoinedRoot) {
  if (!BuiltWithFixtureDigests()) GTEST_SKIP() << "built with a vendor's gauge digests";
  gptest::DemoCopy demo;  // "demo copy": its name holds a space
  const std::string root = demo.Root();
  const std::size_t space = root.rfind(' ');

  ui::headless::Session session;
  // The start removes one leading "/" of each argument as a switch character;
  // this system's absolute paths begin with one, so it is doubled here.
  session.SetCommandLine({"/" + root.substr(0, space), root.substr(space + 1)});
  CInstallerApp app;
  session.When(IDD_INSTALLER)
      .Inspect([&](DialogView& v) {
        EXPECT_EQ(Installer(v)->Run().Root(), root);
        EXPECT_EQ(app.m_pMainWnd, v.Dialog());
      })
      .Click(IDC_INSTALLER_START_END)
      .Advance(kDemoRunTicks * kTick)
      .Click(IDC_INSTALLER_START_END);
  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(session.CommonControlsInitialised());
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  ASSERT_EQ(session.Closed().size(), 1u);
  EXPECT_EQ(session.Closed()[0].result, ui::kIdOk);
  EXPECT_EQ(gptest::ReadBytes(demo.Log()), gptest::AsLog(Concat({Intro(), gptest::DemoUpgradeLines(root)})));
}

}  // namespace
