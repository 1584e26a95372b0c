// The control gallery: one dialog with every control kind and event of the
// dialog layer. The same class runs on the headless twin (tests/ui_layer_test.cpp)
// and in real windows (uigallery.exe, driven by tests/wine_ui_gallery.test.sh),
// so both backends are held to the same observable behaviour.
//
// Every event the dialog receives is appended to the log list box (1021) as a
// line such as "clicked 1001" or "hscroll 1030 8 25"; the custom-draw count
// of the trackbar is shown in 1032.
#pragma once

#include <string>

#include "ui/dialog.h"

namespace gallery {

// Describes a dialog as data and gives it a class whose handlers act on the controls and leave
// their results in other controls, where a test can read them. DoDataExchange ties member objects
// to ids from the template, and OnInitDialog, the handlers and Log then work through those
// members, so the attaching has to come first. Clicks, selection changes and scrolls end in a log
// line. Trackbar draws and timer ticks are counted and shown in texts of their own instead, and a
// draw also carries the trackbar's position over to the progress bar.
inline constexpr int kTemplateId = 900;
inline constexpr int kPictureResource = 151;  // a selector picture of the configurator
inline constexpr int kIconResource = 135;     // the configurator's icon

// The log prints ids as plain numbers, so a changed value changes the log text too. IdRed to
// IdBlue must stay consecutive, since OnInitDialog hands CheckRadioButton the first and last of
// them as a range.
enum : int {
  IdPush = 1001,
  IdAutoCheck = 1002,
  IdManualCheck = 1003,
  IdRed = 1004,
  IdGreen = 1005,
  IdBlue = 1006,
  IdPictureRadioA = 1007,
  IdPictureRadioB = 1008,
  IdToggle = 1009,
  IdDigits = 1010,
  IdReadOnly = 1011,
  IdColorBox = 1012,
  IdBoldText = 1013,
  IdCombo = 1020,
  IdLog = 1021,
  IdTrackbar = 1030,
  IdTrackbarValue = 1031,
  IdDraws = 1032,
  IdProgress = 1040,
  IdHotKey = 1050,
  IdReadKey = 1051,
  IdPicture = 1060,
  IdIcon = 1061,
  IdMessage = 1070,
  IdBeep = 1071,
  IdTimer = 1072,
  IdTicks = 1073,
};

inline const ui::Color kOrange = ui::Rgb(255, 200, 130);
inline const ui::Color kDarkBlue = ui::Rgb(0, 0, 150);
inline const ui::Color kWhite = ui::Rgb(255, 255, 255);
inline const ui::FontSpec kBold{"Tahoma", 9, 700};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid
// for any dialog made from it. In a Windows dialog template the order of the controls is the tab
// order, and a group lasts until the next control with the group style: Red opens one that holds
// Green and Blue, and picture radio A ends it by opening its own.
inline const ui::DialogTemplate& GalleryTemplate() {
  using namespace ui;
  static const DialogTemplate t{
      .id = kTemplateId,
      .caption = "Control Gallery",
      .cx = 340,
      .cy = 262,
      .style = kDlgStandard | kDlgAppWindow,
      .font = ui::FontSpec{},
      .controls =
          {
              GroupBox(kIdStatic, "Buttons", 7, 4, 160, 106),
              PushButton(IdPush, "Push", 14, 16, 46, 14, kGroup | kTabStop),
              AutoCheckBox(IdAutoCheck, "Auto check", 66, 16, 60, 10),
              CheckBox(IdManualCheck, "Manual check", 66, 28, 60, 10),
              AutoRadioButton(IdRed, "Red", 14, 40, 40, 10, kGroup | kTabStop),
              AutoRadioButton(IdGreen, "Green", 56, 40, 40, 10),
              AutoRadioButton(IdBlue, "Blue", 100, 40, 40, 10),
              AutoRadioButton(IdPictureRadioA, "A", 14, 54, 70, 28, kGroup | kTabStop | kPushLike | kBitmapOnly),
              AutoRadioButton(IdPictureRadioB, "B", 88, 54, 70, 28, kPushLike),
              PushButton(IdToggle, "Disable", 14, 88, 60, 14, kGroup | kTabStop),
              GroupBox(kIdStatic, "Texts", 173, 4, 160, 106),
              Text(kIdStatic, "Digits", 180, 18, 40, 8),
              Edit(IdDigits, 226, 16, 50, 12, kTabStop | kBorder | kNumber | kRight),
              Text(kIdStatic, "Read-only", 180, 34, 40, 8),
              Edit(IdReadOnly, 226, 32, 100, 12, kBorder | ui::kReadOnly | kCentre | kAutoHScroll),
              Edit(IdColorBox, 180, 48, 146, 16, ui::kReadOnly | kCentre | kDoubleBorder),
              Text(IdBoldText, "Tahoma bold", 180, 70, 146, 10, kCentre | kBorder),
              ComboBox(IdCombo, {"Select an item"}, 180, 86, 146, 80, kTabStop | kVScroll),
              ListBox(IdLog, 7, 116, 160, 98, kVScroll | kBorder | kNoIntegralHeight | kNotify),
              Trackbar(IdTrackbar, 173, 116, 120, 16, kTabStop | kNoTicks),
              Text(IdTrackbarValue, "", 296, 119, 30, 10, kCentre | kBorder),
              Text(IdDraws, "", 173, 134, 80, 8),
              Progress(IdProgress, 173, 146, 153, 10, kSmooth),
              HotKey(IdHotKey, 173, 162, 80, 12),
              PushButton(IdReadKey, "Read key", 258, 161, 68, 14, kTabStop),
              Picture(IdPicture, kPictureResource, 173, 180, 110, 40, kCentreImage | kSunken),
              IconPicture(IdIcon, kIconResource, 300, 186, 21, 20),
              PushButton(IdMessage, "Message", 7, 222, 50, 14, kTabStop),
              PushButton(IdBeep, "Beep", 61, 222, 40, 14, kTabStop),
              PushButton(IdTimer, "Timer", 105, 222, 40, 14, kTabStop),
              Text(IdTicks, "ticks: 0", 150, 225, 60, 8),
              DefPushButton(kIdOk, "OK", 226, 242, 50, 14, kGroup | kTabStop),
              PushButton(kIdCancel, "Cancel", 283, 242, 50, 14, kTabStop),
          },
  };
  return t;
}

class CGalleryDlg : public ui::CDialog {
 public:
  explicit CGalleryDlg(ui::CDialog* owner = nullptr) : ui::CDialog(GalleryTemplate(), owner) {
    // Push has a handler of its own, whose line carries a running count: "clicked 1001 #1", then
    // "clicked 1001 #2". The lambda holds this, so the dialog object must not move or die while
    // the handler can still be called.
    MapClicked(IdPush, [this] { Log("clicked " + std::to_string(IdPush) + " #" + std::to_string(++pushes_)); });
  }

  // A new member control needs its Attach here before Log, a handler or OnInitDialog uses it.
  void DoDataExchange() override {
    m_color.Attach(*this, IdColorBox);
    m_trackbar.Attach(*this, IdTrackbar);
    m_progress.Attach(*this, IdProgress);
    m_combo.Attach(*this, IdCombo);
    m_log.Attach(*this, IdLog);
    m_hotkey.Attach(*this, IdHotKey);
  }

  bool OnInitDialog() override {
    ui::CDialog::OnInitDialog();
    icon_ = ui::LoadIconResource(kIconResource);
    SetIcon(icon_, true);
    SetIcon(icon_, false);
    for (const char* item : {"Alpha", "Bravo", "Charlie"}) m_combo.AddString(item);
    m_combo.SetCurSel(0);
    picture_ = ui::LoadBitmapResource(kPictureResource);
    // Radio A has the bitmap-only style and shows this picture; B lacks that style and is given no
    // bitmap.
    SetButtonBitmap(IdPictureRadioA, picture_);
    m_trackbar.SetRange(0, 50, true);
    m_trackbar.SetPos(10);
    // The same range as the trackbar, which lets OnTrackbarCustomDraw pass the position on
    // unscaled: 25 fills half the bar.
    m_progress.SetRange(0, 50);
    m_progress.SetBarColor(kOrange);
    m_progress.SetBkColor(kWhite);
    m_color.SetBackgroundColor(kDarkBlue);
    m_color.SetForegroundColor(kWhite);
    m_color.SetWindowText("colour box");
    SetDlgItemFont(IdBoldText, kBold);
    m_color.SetFont(kBold);
    SetDlgItemInt(IdDigits, 42);
    SetDlgItemText(IdReadOnly, "read-only");
    CheckRadioButton(IdRed, IdBlue, IdGreen);
    // Comes after the set-up above, so whoever finds this line knows that the starting values have
    // been set.
    Log("init");
    return true;
  }

  // The action runs before the log line, so the line for Message is written once MessageBox has
  // returned. Ids without a case are just logged.
  void OnClicked(int id) override {
    switch (id) {
      // This box is not an auto check box, so the code has to flip the mark itself: 0 becomes 1,
      // and any other state becomes 0.
      case IdManualCheck: CheckDlgButton(IdManualCheck, IsDlgButtonChecked(IdManualCheck) ? 0 : 1); break;
      case IdToggle: {
        // The state of Push stands for all three controls, which switch together. The caption
        // names what the next click will do, so it reads "Disable" while they are enabled.
        const bool enable = !IsDlgItemEnabled(IdPush);
        EnableDlgItem(IdPush, enable);
        EnableDlgItem(IdDigits, enable);
        EnableDlgItem(IdTrackbar, enable);
        SetDlgItemText(IdToggle, enable ? "Disable" : "Enable");
        break;
      }
      case IdReadKey: {
        unsigned vk = 0;
        unsigned mods = 0;
        m_hotkey.GetHotKey(vk, mods);
        SetDlgItemText(IdReadOnly, "key " + std::to_string(vk) + " mods " + std::to_string(mods));
        break;
      }
      case IdMessage: MessageBox("Gallery message", "Status", ui::MessageIcon::Information); break;
      case IdBeep: ui::MessageBeep(ui::MessageIcon::Information); break;
      case IdTimer:
        // Counting starts again from 0 on each click, also while the timer is still running;
        // OnTimer relies on this to reach its stop value.
        ticks_ = 0;
        SetTimer(1, 200);
        break;
      default: break;
    }
    Log("clicked " + std::to_string(id));
  }

  void OnSelChange(int id) override {
    if (id == IdCombo) SetDlgItemText(IdReadOnly, m_combo.GetLBText(m_combo.GetCurSel()));
    Log("selchange " + std::to_string(id) + " " + std::to_string(m_combo.GetCurSel()));
  }

  // Reports the event and changes nothing else: the value text and the progress bar follow from
  // the custom draw below.
  void OnHScroll(int id, ui::ScrollCode code, int pos) override {
    Log("hscroll " + std::to_string(id) + " " + std::to_string(static_cast<unsigned>(code)) + " " +
        std::to_string(pos));
  }

  // As the load manager does: every repaint of the trackbar refreshes what
  // depends on its position.
  void OnTrackbarCustomDraw(int id) override {
    if (id != IdTrackbar) return;
    const int pos = m_trackbar.GetPos();
    SetDlgItemInt(IdTrackbarValue, static_cast<unsigned>(pos));
    // Changes go to other controls here; a change that repainted the trackbar would bring on
    // another custom draw, and so on without end.
    m_progress.SetPos(pos);
    SetDlgItemText(IdDraws, "draws: " + std::to_string(++draws_));
  }

  void OnTimer(std::uintptr_t timerId) override {
    ++ticks_;
    SetDlgItemText(IdTicks, "ticks: " + std::to_string(ticks_));
    // Stops the timer at the fifth tick, about one second after the start at 200 ms a tick, once
    // the text shows "ticks: 5". The test is for equality, so the count must start below 5.
    if (ticks_ == 5) KillTimer(timerId);
  }

  void OnOK() override {
    // Logged before the base call ends the dialog, while the list box is still there to take the
    // line.
    Log("ok");
    ui::CDialog::OnOK();
  }

  int Draws() const { return draws_; }
  int Ticks() const { return ticks_; }

  ui::CColorEdit m_color;
  ui::CSliderCtrl m_trackbar;
  ui::CProgressCtrl m_progress;
  ui::CComboBox m_combo;
  ui::CListBox m_log;
  ui::CHotKeyCtrl m_hotkey;

 private:
  void Log(const std::string& line) {
    m_log.AddString(line);
    // Scrolls to the newest line; indexes count from 0, so with 12 lines this asks for index 11.
    m_log.SetTopIndex(m_log.GetCount() - 1);
  }

  // Kept as members so that they last as long as the dialog object whose window and button show
  // them.
  ui::Icon icon_;
  ui::Bitmap picture_;
  int pushes_ = 0;
  int draws_ = 0;
  int ticks_ = 0;
};

}  // namespace gallery
