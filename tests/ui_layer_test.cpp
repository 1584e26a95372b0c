// The dialog layer on its headless twin: every control kind and event, driven
// through the scripted user. Most cases use the control gallery, the dialog
// that the real-window test runs in Wine as well.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/wine/gallery.h"
#include "ui/dialog.h"
#include "ui/headless/headless.h"

namespace {

using namespace gallery;
using ui::headless::DialogView;
using ui::headless::Key;
using ui::headless::Session;

// The gallery logs its events as lines of its list box IdLog, so the log is that control's items,
// oldest first. Use this on views of the gallery only: reading an id that a dialog lacks is
// recorded as a problem of the session.
std::vector<std::string> LogOf(const DialogView& v) { return v.Items(IdLog); }

// Compares whole lines, so "ok" is not found inside a longer entry that happens to contain it.
bool Logged(const DialogView& v, const std::string& line) {
  for (const std::string& l : LogOf(v)) {
    if (l == line) return true;
  }
  return false;
}

// Ends each line with a line feed, the last one too, so an expected log must end in "\n"; no lines
// give "". Comparing the joined text checks order and extra entries at once, and a failure prints
// the whole log.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Runs the gallery (its scene must be in the running session); returns its
// end code.
std::intptr_t RunGallery(Session&) {
  // The dialog object dies on return, so callers look at its final state through session.Closed(),
  // which still answers afterwards. The unnamed parameter only makes a caller show that it has a
  // session.
  CGalleryDlg dlg;
  return dlg.DoModal();
}

// Runs one gallery per way of closing and compares three things: the value DoModal returns, the
// result the session recorded, and whether the OK handler left its line in the log.
TEST(UiModal, EndCodesOfTheStandardWaysToClose) {
  struct Case {
    const char* how;
    // A plain function pointer is enough because the lambdas in the table capture nothing; each
    // gets the scene to fill as its argument.
    void (*script)(ui::headless::Scene&);
    std::intptr_t code;
  };
  const Case cases[] = {
      {"OK button", [](ui::headless::Scene& s) { s.Ok(); }, 1},
      {"Cancel button", [](ui::headless::Scene& s) { s.Cancel(); }, 2},
      {"Enter presses the default button", [](ui::headless::Scene& s) { s.Focus(IdDigits).Enter(); }, 1},
      {"Escape", [](ui::headless::Scene& s) { s.Escape(); }, 2},
      {"close box", [](ui::headless::Scene& s) { s.Close(); }, 2},
  };
  for (const Case& c : cases) {
    // A fresh session for each case keeps problems and closed dialogs apart, so Closed()[0] is
    // this case's gallery.
    Session session;
    // The scene must be filled before the dialog runs: DoModal returns only once the script, or
    // the session itself, has closed the window.
    c.script(session.When(kTemplateId));
    EXPECT_EQ(RunGallery(session), c.code) << c.how;
    EXPECT_TRUE(session.Problems().empty()) << c.how << "\n" << session.LogText();
    // An assertion rather than an expectation, because the lines after it index the first closed
    // dialog.
    ASSERT_EQ(session.Closed().size(), 1u);
    EXPECT_EQ(session.Closed()[0].result, c.code) << c.how;
    // OnOK ran for the OK paths only.
    EXPECT_EQ(Logged(session.Closed()[0].View(), "ok"), c.code == 1) << c.how;
  }
}

// The same key is pressed twice with a different focus: on the push button it clicks that button
// and the gallery stays open, in the digits box it reaches the default button and ends the run
// with 1.
TEST(UiModal, EnterPressesTheFocusedPushButtonInsteadOfTheDefault) {
  Session session;
  session.When(kTemplateId).Focus(IdPush).Enter().Focus(IdDigits).Enter();
  EXPECT_EQ(RunGallery(session), 1);
  const std::vector<std::string> log = LogOf(session.Closed()[0].View());
  // Had the first Enter gone to the default button, the log would be just "init" and "ok", with no
  // click of 1001 between them.
  EXPECT_EQ(Joined(log), "init\nclicked 1001 #1\nok\n");
}

// The inspection comes before any user action, so it sees the window exactly as it opened.
TEST(UiModal, InitialFocusIsTheFirstTabStopAndDefaultIsTheDefPushButton) {
  Session session;
  session.When(kTemplateId)
      .Inspect([](DialogView& v) {
        EXPECT_EQ(v.Focus(), IdPush);
        EXPECT_EQ(v.DefaultButton(), ui::kIdOk);
        EXPECT_EQ(v.Caption(), "Control Gallery");
      })
      .Cancel();
  RunGallery(session);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// A dialog without a default button and with a disabled one.
const ui::DialogTemplate& PlainTemplate() {
  // The local static is built on the first call and lives until the program ends, so the returned
  // reference stays valid for every dialog made from it.
  static const ui::DialogTemplate t{
      .id = 901,
      .caption = "Plain",
      .cx = 100,
      .cy = 60,
      .font = ui::FontSpec{},  // given: left to its default, GCC 12 at -O3 warns of it as uninitialised
      .controls = {ui::Edit(10, 5, 5, 50, 12), ui::PushButton(ui::kIdCancel, "Cancel", 5, 40, 40, 14)},
  };
  return t;
}

// Button 20 is the default but starts disabled, while Cancel stays usable, so a script can still
// leave the dialog after an Enter that did nothing.
const ui::DialogTemplate& DisabledDefaultTemplate() {
  static const ui::DialogTemplate t{
      .id = 902,
      .caption = "Disabled default",
      .cx = 100,
      .cy = 60,
      .font = ui::FontSpec{},  // given: left to its default, GCC 12 at -O3 warns of it as uninitialised
      .controls = {ui::Edit(10, 5, 5, 50, 12), ui::DefPushButton(20, "Go", 5, 40, 40, 14, ui::kDisabled),
                   ui::PushButton(ui::kIdCancel, "Cancel", 50, 40, 40, 14)},
  };
  return t;
}

// Serves any template and keeps the ids of clicked commands in order, which lets a test see which
// command a key press turned into and not only how the dialog ended.
class RecordingDialog : public ui::CDialog {
 public:
  explicit RecordingDialog(const ui::DialogTemplate& t, ui::CDialog* owner = nullptr) : ui::CDialog(t, owner) {}
  void OnCommand(int id, ui::CommandCode code) override {
    // Recorded before the base class acts, so the command that ends the dialog is in the list as
    // well. Other codes, such as an edit's change, are passed on without being recorded.
    if (code == ui::CommandCode::Clicked) commands.push_back(id);
    ui::CDialog::OnCommand(id, code);
  }
  std::vector<int> commands;
};

// Two templates, each in its own block so that the first session is gone before the second begins:
// one has no default button, the other has one that is disabled.
TEST(UiModal, EnterWithoutDefaultButtonIsOkAndADisabledDefaultIgnoresIt) {
  {
    Session session;
    session.When(901).Focus(10).Enter();
    RecordingDialog dlg(PlainTemplate());
    EXPECT_EQ(dlg.DoModal(), 1);
    // The template holds no control with the OK id; Enter still sends that command, and the dialog
    // ends with 1.
    EXPECT_EQ(dlg.commands, std::vector<int>{ui::kIdOk});
  }
  {
    Session session;
    session.When(902).Focus(10).Enter().Escape();
    RecordingDialog dlg(DisabledDefaultTemplate());
    EXPECT_EQ(dlg.DoModal(), 2);
    // Neither 20 nor the OK id is listed: a disabled default takes no click, and Enter does not
    // fall back to OK as it does when there is no default. Escape alone ended this run.
    EXPECT_EQ(dlg.commands, std::vector<int>{ui::kIdCancel});
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  }
}

// Clicks two radio groups alternately and then both check boxes, to show that checking one radio
// clears the others of its own group and that only the automatic box toggles by itself.
TEST(UiButtons, AutoRadiosClearTheirGroupOnlyAndCheckBoxesFollowTheirStyle) {
  Session session;
  session.When(kTemplateId)
      .Inspect([](DialogView& v) {
        // CheckRadioButton in the initialisation.
        EXPECT_FALSE(v.Checked(IdRed));
        EXPECT_TRUE(v.Checked(IdGreen));
        EXPECT_FALSE(v.Checked(IdBlue));
      })
      .Click(IdPictureRadioB)
      .Click(IdBlue)
      .Inspect([](DialogView& v) {
        EXPECT_FALSE(v.Checked(IdRed));
        // The initialisation checked green; the click on blue cleared it without any code of the
        // dialog asking for that.
        EXPECT_FALSE(v.Checked(IdGreen));
        EXPECT_TRUE(v.Checked(IdBlue));
        // Another group: untouched by the colours.
        EXPECT_TRUE(v.Checked(IdPictureRadioB));
      })
      .Click(IdPictureRadioA)
      .Click(IdPictureRadioA)  // clicking the checked one keeps it checked
      .Click(IdAutoCheck)
      .Click(IdAutoCheck)
      .Click(IdAutoCheck)
      .Click(IdManualCheck)
      .Cancel();
  RunGallery(session);
  const DialogView v = session.Closed()[0].View();
  EXPECT_TRUE(v.Checked(IdPictureRadioA));
  EXPECT_FALSE(v.Checked(IdPictureRadioB));
  EXPECT_TRUE(v.Checked(IdBlue));
  // The box starts unchecked, so three clicks take it on, off and on again.
  EXPECT_TRUE(v.Checked(IdAutoCheck));    // three clicks
  EXPECT_TRUE(v.Checked(IdManualCheck));  // set by the handler, not by the click
  // A click is logged even when it changes nothing: 1007 stands twice although the second click
  // found that radio already checked.
  EXPECT_EQ(Joined(LogOf(v)),
            "init\nclicked 1008\nclicked 1006\nclicked 1007\nclicked 1007\nclicked 1002\nclicked 1002\n"
            "clicked 1002\nclicked 1003\n");
}

// Tab enters a radio group at its checked button, not at its first one. Arrow keys then move the
// focus and click the button they land on, wrapping at the group's end.
TEST(UiButtons, KeyboardTabsToTheCheckedRadioAndArrowsClickWithinTheGroup) {
  Session session;
  session.When(kTemplateId)
      .Focus(IdManualCheck)
      .Press(Key::Tab)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Focus(), IdGreen); })
      .Press(Key::Right)
      .Press(Key::Right)  // around the end of the group
      .Inspect([](DialogView& v) {
        // Green was checked, so the first Right goes to blue, the last of the group, and the
        // second wraps round to red.
        EXPECT_EQ(v.Focus(), IdRed);
        EXPECT_TRUE(v.Checked(IdRed));
        EXPECT_FALSE(v.Checked(IdBlue));
      })
      .Press(IdPush, Key::Right)  // a push button's group: focus moves, nothing is clicked
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Focus(), IdAutoCheck); })
      .Press(Key::Space)
      .Cancel();
  RunGallery(session);
  const DialogView v = session.Closed()[0].View();
  // Blue (1006) and red (1004) were clicked by the arrows and the automatic check box (1002) by
  // Space. Tab and the arrow pressed on the push button moved the focus only, so they left no
  // line.
  EXPECT_EQ(Joined(LogOf(v)), "init\nclicked 1006\nclicked 1004\nclicked 1002\n");
  EXPECT_TRUE(v.Checked(IdAutoCheck));
}

// Tries each kind of input on controls that must refuse it, then enables them again and clicks
// once more to show that the refusal was not lasting.
TEST(UiControls, DisabledHiddenAndReadOnlyControlsIgnoreTheUser) {
  Session session;
  session.When(kTemplateId)
      .Click(IdToggle)  // disables Push, the digits box and the trackbar
      .Click(IdPush)
      .Type(IdDigits, "77")
      .Scroll(IdTrackbar, 40)
      .Press(IdTrackbar, Key::End)
      .Type(IdReadOnly, "typed")
      .Inspect([](DialogView& v) {
        EXPECT_FALSE(v.Enabled(IdPush));
        EXPECT_EQ(v.Text(IdToggle), "Enable");
        // Still the text from the initialisation: typing 77 into the disabled box did not replace
        // it.
        EXPECT_EQ(v.Text(IdDigits), "42");
        EXPECT_EQ(v.Trackbar(IdTrackbar).pos, 10);
        EXPECT_EQ(v.Text(IdReadOnly), "read-only");
        EXPECT_NE(v.Focus(), IdTrackbar);
      })
      .Click(IdToggle)
      .Click(IdPush)
      .Cancel();
  RunGallery(session);
  // Acting on a disabled or read-only control is no mistake of the script; it is ignored, as it
  // would be for a real user, and not reported.
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  // The one accepted click carries the number #1, so the click made while the button was disabled
  // was not even counted.
  EXPECT_EQ(Joined(LogOf(session.Closed()[0].View())), "init\nclicked 1009\nclicked 1009\nclicked 1001 #1\n");
}

// Disabling stops the user, not the program: text and position set through the dialog's own calls
// still take effect.
TEST(UiControls, ProgramKeepsControlOfDisabledControls) {
  Session session;
  session.When(kTemplateId)
      .Click(IdToggle)
      .Inspect([](DialogView& v) {
        // The unchecked cast is right only because this scene belongs to kTemplateId, which this
        // test opens as a CGalleryDlg. In a scene for another dialog the same cast would be
        // undefined behaviour.
        auto& dlg = static_cast<CGalleryDlg&>(*v.Dialog());
        dlg.SetDlgItemInt(IdDigits, 7);
        dlg.m_trackbar.SetPos(33);
        EXPECT_EQ(v.Text(IdDigits), "7");
        EXPECT_EQ(v.Trackbar(IdTrackbar).pos, 33);
      })
      .Cancel();
  RunGallery(session);
  // Read after closing rather than inside the inspection, because the repaint that SetPos causes
  // comes only when the message loop is idle again.
  EXPECT_EQ(session.Closed()[0].View().Text(IdTrackbarValue), "33");
}

// First typing into a digits-only box, then how the text of an ordinary edit converts to an
// integer, with the limits of both the signed and the unsigned reading.
TEST(UiEdits, DigitsOnlyBoxesRefuseOtherCharactersAndIntegersReadAsThePlatformDoes) {
  Session session;
  session.When(kTemplateId).Type(IdDigits, "12a-3 4").Cancel();
  RunGallery(session);
  // The typed text replaces the initial 42, and the letter, the minus and the space are dropped
  // one by one while the digits around them stay: "12a-3 4" becomes 1234.
  EXPECT_EQ(session.Closed()[0].View().Text(IdDigits), "1234");

  struct Case {
    // VALUE is an int for unsigned reads too, so 4294967295 is expected as -1. TRANSLATED is what
    // tells a failed read, which gives 0, from a text that really is 0.
    const char* text;
    bool isSigned;
    int value;
    bool translated;
  };
  const Case cases[] = {
      {"42", true, 42, true},
      {"  -17", true, -17, true},
      {"+8", true, 8, true},
      {"12abc", true, 12, true},  // what follows the digits is ignored
      {"", true, 0, false},
      {"abc", true, 0, false},
      {"-", true, 0, false},
      {"2147483647", true, 2147483647, true},
      {"2147483648", true, 0, false},  // beyond a signed 32-bit value
      {"-2147483648", true, -2147483647 - 1, true},
      {"4294967295", false, -1, true},  // 0xFFFFFFFF read unsigned
      {"4294967296", false, 0, false},
  };
  for (const Case& c : cases) {
    // Opened while the outer session still exists. The scene is given to this inner one, and the
    // dialog below follows it.
    Session s;
    s.When(901)
        .Inspect([&](DialogView& v) {
          // Set by the program instead of typed, so that the text arrives as a whole, the empty
          // one included.
          v.Dialog()->SetDlgItemText(10, c.text);
          // Starts as the opposite of what is expected, so a call that leaves the flag untouched
          // fails the case.
          bool translated = !c.translated;
          EXPECT_EQ(v.Dialog()->GetDlgItemInt(10, &translated, c.isSigned), c.value) << '"' << c.text << '"';
          EXPECT_EQ(translated, c.translated) << '"' << c.text << '"';
        })
        .Cancel();
    RecordingDialog dlg(PlainTemplate());
    dlg.DoModal();
  }
}

// The same 32 bits are written once as unsigned and once as signed, then a text is read back with
// and without a limit on its length.
TEST(UiEdits, SetDlgItemIntIsUnsignedByDefaultAndTextReadsHonourTheCapacity) {
  Session session;
  session.When(901)
      .Inspect([](DialogView& v) {
        ui::CDialog& d = *v.Dialog();
        d.SetDlgItemInt(10, static_cast<unsigned>(-5));
        // -5 as an unsigned 32-bit value is 4294967296 - 5 = 4294967291; the third argument below
        // makes the same bits read as -5.
        EXPECT_EQ(v.Text(10), "4294967291");
        d.SetDlgItemInt(10, static_cast<unsigned>(-5), true);
        EXPECT_EQ(v.Text(10), "-5");
        d.SetDlgItemText(10, "abcdef");
        // The capacity counts the terminating null as in the platform's call, so 4 leaves room for
        // three characters.
        EXPECT_EQ(d.GetDlgItemText(10, 4), "abc");
        EXPECT_EQ(d.GetDlgItemText(10), "abcdef");
      })
      .Cancel();
  RecordingDialog dlg(PlainTemplate());
  dlg.DoModal();
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// Steps the trackbar through positions outside its range and through a smaller range, counting
// repaints between the inspections, where the message loop gets its turn.
TEST(UiTrackbar, RangeAndPositionClampAndEveryRepaintSendsTheCustomDraw) {
  Session session;
  session.When(kTemplateId)
      .Inspect([](DialogView& v) {
        // Shown once: one repaint with the position set at opening.
        EXPECT_EQ(v.CustomDraws(IdTrackbar), 1);
        EXPECT_EQ(v.Text(IdTrackbarValue), "10");
        // In order: the ends of the range, the position, the step of an arrow key and the step of
        // a page.
        EXPECT_EQ(v.Trackbar(IdTrackbar), (ui::headless::TrackbarState{0, 50, 10, 1, 10}));
        auto& dlg = static_cast<CGalleryDlg&>(*v.Dialog());
        dlg.m_trackbar.SetPos(80);
        EXPECT_EQ(dlg.m_trackbar.GetPos(), 50);
        dlg.m_trackbar.SetPos(-3);
        EXPECT_EQ(dlg.m_trackbar.GetPos(), 0);
        dlg.m_trackbar.SetPos(30);
        dlg.m_trackbar.SetRange(0, 20, true);  // the position follows a shrinking range
        EXPECT_EQ(dlg.m_trackbar.GetPos(), 20);
        // The page follows the range at a fifth of it: 50 / 5 = 10 at opening, 20 / 5 = 4 now.
        EXPECT_EQ(v.Trackbar(IdTrackbar).page, 4);
        // Repaints come when the message loop is idle, not inside the call.
        EXPECT_EQ(v.CustomDraws(IdTrackbar), 1);
      })
      .Inspect([](DialogView& v) {
        // Three changes of position and one of range in the step before gave a single repaint,
        // from 1 to 2; the label and the progress bar show only the last position.
        EXPECT_EQ(v.CustomDraws(IdTrackbar), 2);
        EXPECT_EQ(v.Text(IdTrackbarValue), "20");
        EXPECT_EQ(v.Progress(IdProgress).pos, 20);
        auto& dlg = static_cast<CGalleryDlg&>(*v.Dialog());
        dlg.m_trackbar.SetPos(20);  // no change: no repaint
      })
      .Inspect([](DialogView& v) { EXPECT_EQ(v.CustomDraws(IdTrackbar), 2); })
      .Repaint()
      .Inspect([](DialogView& v) { EXPECT_EQ(v.CustomDraws(IdTrackbar), 3); })
      .Cancel();
  RunGallery(session);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// Moves the trackbar by dragging and by keys, and checks the notifications each move sends as well
// as where it ends.
TEST(UiTrackbar, UserMovesSendHorizontalScrollsAndRepaint) {
  Session session;
  session.When(kTemplateId)
      .Scroll(IdTrackbar, 25)
      .Scroll(IdTrackbar, 99)  // dragged past the end: stops at the maximum
      .Press(Key::Left)
      .Press(Key::PageUp)
      .Press(Key::Home)
      .Press(Key::End)
      .Press(Key::Right)  // at the end already
      .Cancel();
  RunGallery(session);
  const DialogView v = session.Closed()[0].View();
  // Each line gives the control, the scroll code and the position after the move. A drag sends 5,
  // 4 and 8, a key its own code and then 8. The positions run 25, 50 (99 held at the maximum), 49,
  // 39 (a page of 10), 0, 50; Right at the end still sends its pair, with 50 unchanged.
  EXPECT_EQ(Joined(LogOf(v)),
            "init\n"
            "hscroll 1030 5 25\nhscroll 1030 4 25\nhscroll 1030 8 25\n"
            "hscroll 1030 5 50\nhscroll 1030 4 50\nhscroll 1030 8 50\n"
            "hscroll 1030 0 49\nhscroll 1030 8 49\n"
            "hscroll 1030 2 39\nhscroll 1030 8 39\n"
            "hscroll 1030 6 0\nhscroll 1030 8 0\n"
            "hscroll 1030 7 50\nhscroll 1030 8 50\n"
            "hscroll 1030 1 50\nhscroll 1030 8 50\n");
  EXPECT_EQ(v.Text(IdTrackbarValue), "50");
  EXPECT_EQ(v.Progress(IdProgress).pos, 50);
  // First paint, one repaint per move (the focus arrived with the first),
  // and one when the focus left for the Cancel button.
  EXPECT_EQ(v.CustomDraws(IdTrackbar), 9);
}

// Values outside the range are held at its nearest end, and a range that shrinks below the
// position pulls the position down with it.
TEST(UiProgress, ClampsAndKeepsItsColours) {
  Session session;
  session.When(kTemplateId)
      .Inspect([](DialogView& v) {
        auto& dlg = static_cast<CGalleryDlg&>(*v.Dialog());
        EXPECT_EQ(v.Progress(IdProgress).bar, (ui::OptionalColor{true, kOrange}));
        EXPECT_EQ(v.Progress(IdProgress).back, (ui::OptionalColor{true, kWhite}));
        // SetPos returns the position before the call: 10 from the opening, then 50 in the next
        // call, because 70 was held at the maximum.
        EXPECT_EQ(dlg.m_progress.SetPos(70), 10);
        EXPECT_EQ(dlg.m_progress.GetPos(), 50);
        EXPECT_EQ(dlg.m_progress.SetPos(-1), 50);
        EXPECT_EQ(dlg.m_progress.GetPos(), 0);
        dlg.m_progress.SetPos(40);
        dlg.m_progress.SetRange(0, 30);
        EXPECT_EQ(dlg.m_progress.GetPos(), 30);
      })
      .Cancel();
  RunGallery(session);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// The program's own selections come first and the user's after them, so that the log can show
// which of the two send a notification.
TEST(UiLists, ComboKeepsItemsInOrderAndReportsTheUsersChoice) {
  Session session;
  session.When(kTemplateId)
      .Inspect([](DialogView& v) {
        EXPECT_EQ(v.Items(IdCombo), (std::vector<std::string>{"Select an item", "Alpha", "Bravo", "Charlie"}));
        EXPECT_EQ(v.CurSel(IdCombo), 0);
        auto& dlg = static_cast<CGalleryDlg&>(*v.Dialog());
        // A failed selection does not keep the old one: item 0 was selected before, and afterwards
        // nothing is, so the text reads empty.
        EXPECT_EQ(dlg.m_combo.SetCurSel(9), -1);  // no such item: no selection
        EXPECT_EQ(dlg.m_combo.GetCurSel(), -1);
        EXPECT_EQ(dlg.GetDlgItemText(IdCombo), "");
        EXPECT_EQ(dlg.m_combo.SetCurSel(3), 3);
        EXPECT_EQ(dlg.GetDlgItemText(IdCombo), "Charlie");
        EXPECT_EQ(dlg.m_combo.GetLBText(1), "Alpha");
        EXPECT_EQ(dlg.m_combo.GetCount(), 4);
      })
      .Select(IdCombo, 2)
      .Press(Key::Down)
      .Press(Key::Down)    // already the last
      .Select(IdCombo, 7)  // not an item: a problem of the script
      .Cancel();
  RunGallery(session);
  const DialogView v = session.Closed()[0].View();
  // Two lines only: the program's calls to SetCurSel, the Down at the last item and the choice of
  // item 7 sent no notification.
  EXPECT_EQ(Joined(LogOf(v)), "init\nselchange 1020 2\nselchange 1020 3\n");
  EXPECT_EQ(v.Text(IdReadOnly), "Charlie");
  ASSERT_EQ(session.Problems().size(), 1u);
  EXPECT_NE(session.Problems()[0].find("no item 7"), std::string::npos);
}

// Fills the list beyond its height and sets the top row past the end, in the middle and below
// zero.
TEST(UiLists, ListBoxAppendsAndScrollsNoFurtherThanItsLastPage) {
  Session session;
  session.When(kTemplateId)
      .Inspect([](DialogView& v) {
        ui::CDialog& d = *v.Dialog();
        const int rows = v.VisibleRows(IdLog);
        EXPECT_EQ(rows, 11);  // 98 dialog units high
        for (int i = 0; i < 30; ++i) d.ListAddString(IdLog, "line " + std::to_string(i));
        EXPECT_EQ(d.ListGetCount(IdLog), 31);
        EXPECT_EQ(d.ListGetText(IdLog, 1), "line 0");
        EXPECT_EQ(d.ListGetText(IdLog, 30), "line 29");
        d.ListSetTopIndex(IdLog, 30);
        // The top row stops where the last page is just full: 31 items less 11 visible rows gives
        // 20, not the 30 asked for.
        EXPECT_EQ(d.ListGetTopIndex(IdLog), 31 - rows);
        d.ListSetTopIndex(IdLog, 3);
        EXPECT_EQ(d.ListGetTopIndex(IdLog), 3);
        d.ListSetTopIndex(IdLog, -4);
        EXPECT_EQ(d.ListGetTopIndex(IdLog), 0);
      })
      .Cancel();
  RunGallery(session);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// The user sets the key in the control, and the gallery's button then reads it back through the
// program's side.
TEST(UiHotKey, ReadsTheVirtualKeyAndModifierFlags) {
  Session session;
  // Control+Shift+F5.
  session.When(kTemplateId)
      .HotKey(IdHotKey, 0x74, ui::kHotkeyControl | ui::kHotkeyShift)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.HotKey(IdHotKey), 0x0374); })
      .Click(IdReadKey)
      .Cancel();
  RunGallery(session);
  // The packed value 0x0374 seen by the view holds the modifiers 3 in its high byte and the key
  // 0x74 in its low byte; the program gets them apart, the key as 116 in decimal.
  EXPECT_EQ(session.Closed()[0].View().Text(IdReadOnly), "key 116 mods 3");
}

TEST(UiPictures, PicturesIconsFontsAndColours) {
  Session session;
  session.When(kTemplateId)
      .Inspect([](DialogView& v) {
        EXPECT_EQ(v.BitmapId(IdPicture), kPictureResource);  // from the template
        EXPECT_EQ(v.IconId(IdIcon), kIconResource);
        EXPECT_EQ(v.BitmapId(IdPictureRadioA), kPictureResource);  // set on a push-like radio
        EXPECT_EQ(v.BigIcon(), kIconResource);
        EXPECT_EQ(v.SmallIcon(), kIconResource);
        EXPECT_EQ(v.Font(IdBoldText), kBold);
        // No value means that no font was set for this control, which is different from one set to
        // the default.
        EXPECT_FALSE(v.Font(IdDigits).has_value());

        // A copy of the state at this moment; after the colour changes below, the view has to be
        // asked again.
        const ui::headless::ColorState box = v.Colors(IdColorBox);
        EXPECT_TRUE(box.custom);
        EXPECT_EQ(box.back, kDarkBlue);
        EXPECT_EQ(box.brush, kDarkBlue);
        EXPECT_EQ(box.text, kWhite);
        // Controls without a colour of their own keep the platform's.
        EXPECT_FALSE(v.Colors(IdReadOnly).custom);

        auto& dlg = static_cast<CGalleryDlg&>(*v.Dialog());
        // Only the background changes. The text colour set at opening must stay white, which the
        // checks below confirm.
        dlg.m_color.SetBackgroundColor(kOrange);
        EXPECT_EQ(v.Colors(IdColorBox).back, kOrange);
        EXPECT_EQ(v.Colors(IdColorBox).text, kWhite);
        EXPECT_EQ(dlg.m_color.GetBackgroundColor(), kOrange);
      })
      .Cancel();
  RunGallery(session);
  const ui::headless::ColorState last = session.Closed()[0].View().Colors(IdColorBox);
  EXPECT_TRUE(last.custom);
  EXPECT_EQ(last.back, kOrange);
}

// The inner block ends the life of the colour box while the window is still open, which is the
// only way to see that its destructor undoes the binding.
TEST(UiColorEdit, AnswersTheColourQueryOnlyWhileBound) {
  Session session;
  session.When(901)
      .Inspect([](DialogView& v) {
        {
          ui::CColorEdit box;
          box.Attach(*v.Dialog(), 10);
          EXPECT_TRUE(v.Colors(10).custom);
          // Black on white until set.
          EXPECT_EQ(v.Colors(10).text, ui::Rgb(0, 0, 0));
          EXPECT_EQ(v.Colors(10).back, ui::Rgb(255, 255, 255));
          box.SetForegroundColor(ui::Rgb(1, 2, 3));
          EXPECT_EQ(v.Colors(10).text, ui::Rgb(1, 2, 3));
        }
        // The box is gone and the edit has the platform's colours again; a binding left behind
        // would point to a destroyed object.
        EXPECT_FALSE(v.Colors(10).custom);
      })
      .Cancel();
  RecordingDialog dlg(PlainTemplate());
  dlg.DoModal();
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// Time in a session moves only by Advance, so the ticks are exact and the test does not wait.
TEST(UiTimers, FireOnlyAsTimePassesAndStopWhenKilled) {
  Session session;
  session.When(kTemplateId)
      .Click(IdTimer)
      .Advance(199)
      .Inspect([](DialogView& v) {
        // 199 of the timer's 200 milliseconds have passed, one too few for a tick; the next step
        // adds the missing one.
        EXPECT_EQ(v.Text(IdTicks), "ticks: 0");
        EXPECT_EQ(v.Timers(), (std::vector<std::pair<std::uintptr_t, unsigned>>{{1, 200}}));
      })
      .Advance(1)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IdTicks), "ticks: 1"); })
      .Advance(5000)  // the handler kills the timer at the fifth tick
      .Inspect([](DialogView& v) {
        // 5000 milliseconds would hold 25 more ticks, but the count stops at 5 because the handler
        // killed the timer in the middle of the advance.
        EXPECT_EQ(v.Text(IdTicks), "ticks: 5");
        EXPECT_TRUE(v.Timers().empty());
      })
      .Click(IdTimer)
      .Advance(400)
      .Cancel();
  RunGallery(session);
  // 199 + 1 + 5000 + 400: the clicks and inspections take no time.
  EXPECT_EQ(session.Now(), 5600u);
  const DialogView v = session.Closed()[0].View();
  // Starting the timer again began a new count, and 400 milliseconds at 200 each make two ticks.
  EXPECT_EQ(v.Text(IdTicks), "ticks: 2");
  EXPECT_EQ(v.Timers().size(), 1u);  // still running when the window closed
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// The gallery's script stands still while a message box is open, and the box's own scene goes on
// instead; that is how time can pass under the second box.
TEST(UiMessageBoxes, AreRecordedWithOwnerCaptionAndIconAndTimersTickBeneathThem) {
  Session session;
  session.When(kTemplateId).Click(IdTimer).Click(IdMessage).Click(IdBeep).Click(IdMessage).Cancel();
  // The second box stays open while a second passes.
  session.WhenMessageBox("Status");
  // Scenes for the same caption are used in the order they were added, so this one belongs to the
  // second box. The view it is given is that of the box's owner.
  session.WhenMessageBox("Status").Advance(1000).Inspect([](DialogView& v) {
    EXPECT_EQ(v.TemplateId(), kTemplateId);  // the owner
    // The timer was started before the boxes and no time passed in the first one, so the 1000
    // milliseconds here give all 5 ticks of 200.
    EXPECT_EQ(v.Text(IdTicks), "ticks: 5");
  });
  RunGallery(session);
  ASSERT_EQ(session.MessageBoxes().size(), 2u);
  for (const auto& box : session.MessageBoxes()) {
    EXPECT_EQ(box.ownerTemplateId, kTemplateId);
    EXPECT_EQ(box.text, "Gallery message");
    EXPECT_EQ(box.caption, "Status");
    EXPECT_EQ(box.icon, ui::MessageIcon::Information);
  }
  EXPECT_EQ(session.Beeps(), std::vector<ui::MessageIcon>{ui::MessageIcon::Information});
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

TEST(UiMessageBoxes, AFreeMessageBoxWithoutOwnerAndTheIconValues) {
  Session session;
  // No scene is prepared for this box; it ends by itself with its default button instead of
  // waiting.
  EXPECT_EQ(ui::MessageBox(nullptr, "text", "ERROR", ui::MessageIcon::Exclamation), ui::kIdOk);
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  // An owner id of 0 stands for no owner.
  EXPECT_EQ(session.MessageBoxes()[0].ownerTemplateId, 0);
  // The platform's values: exclamation and warning are one icon.
  EXPECT_EQ(static_cast<unsigned>(ui::MessageIcon::Error), 0x10u);
  EXPECT_EQ(static_cast<unsigned>(ui::MessageIcon::Exclamation), 0x30u);
  EXPECT_EQ(ui::MessageIcon::Warning, ui::MessageIcon::Exclamation);
  EXPECT_EQ(static_cast<unsigned>(ui::MessageIcon::Information), 0x40u);
}

// A dialog whose button opens the gallery, modally, inside its own run.
class OpenerDialog : public ui::CDialog {
 public:
  OpenerDialog() : ui::CDialog(PlainTemplate()) {}
  void OnEditChange(int) override {}
  void OnClicked(int) override {}
  bool OnInitDialog() override {
    ui::CDialog::OnInitDialog();
    return true;
  }
  // Called from a step of the outer dialog's script. It comes back only when the gallery has
  // closed, and then reads the outer edit to show that the outer window is still open and
  // unchanged.
  void OpenGallery() {
    CGalleryDlg inner;
    inner_result = inner.DoModal();
    after_inner = GetDlgItemText(10);
  }
  std::intptr_t inner_result = 0;
  std::string after_inner;
};

// The outer script pauses in its inspection while the gallery runs its own scene, and goes on
// afterwards with the second Type.
TEST(UiModal, NestedDialogsRunInsideTheOuterOneAndAreOwnedByIt) {
  Session session;
  // Declared before the scene because the script's lambda keeps a reference to it.
  OpenerDialog outer;
  session.When(901)
      .Type(10, "before")
      .Inspect([&outer](DialogView&) { outer.OpenGallery(); })
      .Type(10, "after")
      .Cancel();
  session.When(kTemplateId).Inspect([](DialogView& v) { EXPECT_EQ(v.TemplateId(), kTemplateId); }).Ok();
  EXPECT_EQ(outer.DoModal(), 2);
  EXPECT_EQ(outer.inner_result, 1);
  // Read between the two Type steps, so it proves that the outer script did not run on while the
  // gallery was open.
  EXPECT_EQ(outer.after_inner, "before");
  ASSERT_EQ(session.Opened().size(), 2u);
  EXPECT_EQ(session.Opened()[1].templateId, kTemplateId);
  // Without an explicit owner the application's main window owns a dialog;
  // here there is no application, so the gallery has none.
  EXPECT_EQ(session.Opened()[1].ownerTemplateId, 0);
  // Dialogs are listed by the order of closing here: the gallery closed first, so the outer one is
  // [1], although [1] among the opened ones is the gallery.
  EXPECT_EQ(session.Closed()[1].View().Text(10), "after");
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// Opens one dialog without an owner and one with, both from inside the running main window, and
// compares the owners recorded at opening.
TEST(UiModal, OwnerIsTheExplicitOneElseTheApplicationsMainWindow) {
  Session session;
  ui::CWinApp app;
  RecordingDialog mainWindow(PlainTemplate());
  // Set before anything opens, since a dialog without an explicit owner falls back to this
  // pointer.
  app.m_pMainWnd = &mainWindow;
  session.When(901)
      .Inspect([&mainWindow](DialogView&) {
        CGalleryDlg unowned;
        unowned.DoModal();
        RecordingDialog explicitOwnerDialog(DisabledDefaultTemplate(), &mainWindow);
        explicitOwnerDialog.DoModal();
      })
      .Cancel();
  session.When(kTemplateId).Cancel();
  session.When(902).Cancel();
  mainWindow.DoModal();
  ASSERT_EQ(session.Opened().size(), 3u);
  // The main window does not become its own owner, although the application already points to it.
  EXPECT_EQ(session.Opened()[0].ownerTemplateId, 0);
  EXPECT_EQ(session.Opened()[1].ownerTemplateId, 901);
  EXPECT_EQ(session.Opened()[2].ownerTemplateId, 901);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// Makes five different mistakes in one session and checks that each is reported once, in a fixed
// order.
TEST(UiScript, DeviationsFromTheScriptAreReported) {
  Session session;
  session.When(901).Click(4242).Type(ui::kIdCancel, "x");  // no such control; not an edit; left open
  session.When(777).Cancel();                              // never opens
  RecordingDialog dlg(PlainTemplate());
  // The script ran out with the window still open; the session cancels it so that DoModal returns
  // and the test cannot hang.
  EXPECT_EQ(dlg.DoModal(), 2);  // cancelled for the test
  CGalleryDlg unscripted;
  // A dialog without any scene is cancelled in the same way, which gives 2 as well.
  EXPECT_EQ(unscripted.DoModal(), 2);
  const std::vector<std::string> problems = session.Problems();
  ASSERT_EQ(problems.size(), 5u) << Joined(problems);
  EXPECT_NE(problems[0].find("no control 4242"), std::string::npos);
  EXPECT_NE(problems[1].find("not an edit"), std::string::npos);
  EXPECT_NE(problems[2].find("still open"), std::string::npos);
  EXPECT_NE(problems[3].find("without a scene"), std::string::npos);
  // A scene that was never used is listed after the problems met while the dialogs ran.
  EXPECT_NE(problems[4].find("777 did not open"), std::string::npos);
}

// Steps left over after the closing one are not dropped in silence: the Click cannot run any more
// and becomes the one problem.
TEST(UiScript, ActionsAfterTheDialogClosedAreReported) {
  Session session;
  session.When(901).Cancel().Click(10);
  RecordingDialog dlg(PlainTemplate());
  dlg.DoModal();
  ASSERT_EQ(session.Problems().size(), 1u);
  EXPECT_NE(session.Problems()[0].find("closed before"), std::string::npos);
}

// A wrong id or a control of the wrong kind gives what Windows gives (nothing
// happens, reads are empty), and the twin reports it, whether the program or
// the test's view addressed it.
TEST(UiStrictness, AMissingControlOrTheWrongKindIsAProblemWithTheResultAsOnWindows) {
  struct Case {
    const char* what;
    // Gets the dialog as well as the view, so one table covers wrong addresses used by the program
    // and by the test.
    std::function<void(ui::CDialog&, DialogView&)> act;
    const char* problem;  // part of the one problem reported
  };
  const Case cases[] = {
      {"text of a missing id", [](ui::CDialog& d, DialogView&) { EXPECT_EQ(d.GetDlgItemText(999), ""); },
       "control 999, which"},
      {"setting text of a missing id", [](ui::CDialog& d, DialogView&) { d.SetDlgItemText(999, "x"); },
       "control 999, which"},
      {"enabling a missing id", [](ui::CDialog& d, DialogView&) { d.EnableDlgItem(998, false); }, "control 998, which"},
      {"trackbar position of an edit", [](ui::CDialog& d, DialogView&) { EXPECT_EQ(d.TrackbarGetPos(IdDigits), 0); },
       "kind edit, not a trackbar"},
      {"checking a trackbar",
       [](ui::CDialog& d, DialogView&) {
         d.CheckDlgButton(IdTrackbar, 1);
         // This id is a real check box, so reading it adds no second problem; it shows that the
         // refused call checked nothing else.
         EXPECT_EQ(d.IsDlgButtonChecked(IdAutoCheck), 0);
       },
       "not a button"},
      {"adding to a list box as to a combo box",
       [](ui::CDialog& d, DialogView& v) {
         // Counted first because the log already holds the line of the opening; the refused call
         // must leave the number as it was.
         const std::size_t before = v.Items(IdLog).size();
         EXPECT_EQ(d.ComboAddString(IdLog, "x"), -1);
         EXPECT_EQ(v.Items(IdLog).size(), before);
       },
       "not a combo box"},
      {"the view reads a missing id", [](ui::CDialog&, DialogView& v) { EXPECT_EQ(v.Text(4242), ""); },
       "the test reads the text of control 4242"},
      {"the view reads a push button as a trackbar",
       [](ui::CDialog&, DialogView& v) { EXPECT_EQ(v.Trackbar(IdPush).pos, 0); }, "not a trackbar"},
      {"the view reads the items of an edit",
       [](ui::CDialog&, DialogView& v) { EXPECT_TRUE(v.Items(IdDigits).empty()); }, "not a combo or list box"},
  };
  for (const Case& c : cases) {
    // Names the case in every failure below, including those raised inside the lambda while the
    // dialog runs.
    SCOPED_TRACE(c.what);
    Session session;
    session.When(kTemplateId).Inspect([&c](DialogView& v) { c.act(*v.Dialog(), v); }).Cancel();
    RunGallery(session);
    const std::vector<std::string> problems = session.Problems();
    // Exactly one: the wrong access is reported once, and the rest of the gallery's run adds
    // nothing.
    ASSERT_EQ(problems.size(), 1u) << session.LogText();
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

// The dialog is constructed but never run, so there is no window behind it: writes are lost and
// reads give empty or zero.
TEST(UiOperations, DoNothingWhileTheWindowIsClosed) {
  Session session;
  CGalleryDlg dlg;
  dlg.SetDlgItemText(IdDigits, "5");
  // The text set just before is not kept for a later opening either.
  EXPECT_EQ(dlg.GetDlgItemText(IdDigits), "");
  EXPECT_EQ(dlg.TrackbarGetPos(IdTrackbar), 0);
  // 0 means that no timer was started.
  EXPECT_EQ(dlg.SetTimer(1, 100), 0u);
  EXPECT_FALSE(dlg.IsOpen());
  EXPECT_FALSE(dlg.IsIconic());
}

// Turns each call into one line of text, so a single comparison covers the arguments, their order
// and both flags.
class ArgsInfo : public ui::CCommandLineInfo {
 public:
  void ParseParam(const std::string& param, bool isFlag, bool isLast) override {
    seen.push_back(param + (isFlag ? " flag" : "") + (isLast ? " last" : ""));
  }
  std::vector<std::string> seen;
};

TEST(UiApplication, CommandLineArgumentsArriveInOrderWithOneLeadingDashOrSlashRemoved) {
  Session session;
  // The arguments come already split: the path with a space is two of them and is not put together
  // again.
  session.SetCommandLine({"C:\\Program", "Files\\FS9", "-x", "/y", "--z", "//w", "-"});
  ui::CWinApp app;
  ArgsInfo info;
  app.ParseCommandLine(info);
  // Only the first dash or slash goes, so "--z" arrives as "-z" and "//w" as "/w". A lone "-"
  // leaves an empty parameter that is still a flag, which is why the last line starts with a
  // space.
  EXPECT_EQ(info.seen, (std::vector<std::string>{"C:\\Program", "Files\\FS9", "x flag", "y flag", "-z flag", "/w flag",
                                                 " flag last"}));
  EXPECT_EQ(ui::GetApp(), &app);
}

// Both settings belong to the session: the language has a starting value that a test can replace,
// and the common controls count as initialised only after the program asks for them.
TEST(UiApplication, KeyboardLanguageAndCommonControls) {
  Session session;
  EXPECT_EQ(ui::InputLanguage(), 0x0409u);
  session.SetInputLanguage(0x040C);
  EXPECT_EQ(ui::InputLanguage(), 0x040Cu);
  EXPECT_FALSE(session.CommonControlsInitialised());
  ui::InitCommonControls();
  EXPECT_TRUE(session.CommonControlsInitialised());
}

// A Yes/No box ends with its default button (Yes, or No when asked for)
// unless the user answers; the answer is recorded;
// a button the box does not offer is the script's problem.
TEST(HeadlessMessageBoxes, YesNoBoxesTakeTheUsersAnswer) {
  struct Case {
    const char* why;
    std::vector<int> answers;  // Answer() calls of the box's scene; none: no scene
    ui::MessageButtons buttons;
    int result;
    // Whether the session must report a problem, which happens when the answer is a button that
    // the box does not have.
    bool problem;
  };
  const Case cases[] = {
      {"no scene: the default button, Yes", {}, ui::MessageButtons::YesNo, ui::kIdYes, false},
      {"No", {ui::kIdNo}, ui::MessageButtons::YesNo, ui::kIdNo, false},
      {"an OK box has no No", {ui::kIdNo}, ui::MessageButtons::Ok, ui::kIdOk, true},
      {"a Yes/No box has no OK", {ui::kIdOk}, ui::MessageButtons::YesNo, ui::kIdYes, true},
      {"No the default: no scene (Enter) answers No", {}, ui::MessageButtons::YesNoDefaultNo, ui::kIdNo, false},
      {"No the default, the user clicks Yes", {ui::kIdYes}, ui::MessageButtons::YesNoDefaultNo, ui::kIdYes, false},
      {"No the default, and no OK either", {ui::kIdOk}, ui::MessageButtons::YesNoDefaultNo, ui::kIdNo, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Session session;
    // A case without answers must not register a scene at all, because it is about a box that the
    // script does not mention.
    if (!c.answers.empty()) {
      ui::headless::Scene& box = session.WhenMessageBox("Q");
      for (int answer : c.answers) box.Answer(answer);
    }
    // An answer that the box does not offer is refused and the default button ends it: No to an OK
    // box gives OK, and OK to a Yes/No box gives Yes, or No where No is the default.
    EXPECT_EQ(ui::MessageBox(nullptr, "Sure?", "Q", ui::MessageIcon::Question, c.buttons), c.result);
    EXPECT_EQ(session.Problems().empty(), !c.problem) << session.LogText();
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    EXPECT_EQ(session.MessageBoxes()[0].buttons, c.buttons);
    // The record holds the button that really ended the box, also when that was the default and
    // not the scripted answer.
    EXPECT_EQ(session.MessageBoxes()[0].answer, c.result);
  }
  Session session;
  // Answer is meant for message boxes; in a dialog's scene it is one problem, and the script goes
  // on to Cancel.
  session.When(kTemplateId).Answer(ui::kIdYes).Cancel();
  CGalleryDlg dialog;
  dialog.DoModal();
  EXPECT_EQ(session.Problems().size(), 1u) << "Answer in a dialog's scene";
}

}  // namespace
