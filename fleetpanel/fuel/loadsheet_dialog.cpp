#include "fleetpanel/fuel/loadsheet_dialog.h"

#include "common/files.h"
#include "fleetpanel/fuel/loadsheet.h"

namespace fuel {

std::string SaveFailedMessage(std::string_view path) {
  std::string message = "The loadsheet could not be saved as " + common::DisplayPath(path) + ".";
  if (const std::string_view cause = common::WriteFailureSentence(common::LastWriteFailureCause()); !cause.empty())
    message.append("\n").append(cause);
  return message;
}

const ui::DialogTemplate& LoadsheetTemplate() {
  using namespace ui;
  static const DialogTemplate t{
      .id = IDD_LOADSHEET,
      .caption = "Loadsheet",
      .cx = 318,
      .cy = 306,
      .style = kDlgStandard,
      .font = FontSpec{},
      .controls =
          {
              Edit(IDC_LOADSHEET_TEXT, 7, 7, 304, 270, kTabStop | kBorder | kReadOnly | kMultiline | kVScroll),
              PushButton(IDC_LOADSHEET_COPY, "Copy", 7, 285, 60, 14, kGroup | kTabStop),
              PushButton(IDC_LOADSHEET_SAVE, "Save As...", 73, 285, 60, 14, kTabStop),
              DefPushButton(kIdCancel, "Close", 251, 285, 60, 14, kTabStop),
          },
  };
  return t;
}

namespace {

class CLoadsheetDlg : public ui::CDialog {
 public:
  CLoadsheetDlg(ui::CDialog* owner, std::string_view text, std::string_view fileName)
      : ui::CDialog(LoadsheetTemplate(), owner), text_(loadsheet::WithCrLf(text)), fileName_(fileName) {
    MapClicked(IDC_LOADSHEET_COPY, [this] { OnCopy(); });
    MapClicked(IDC_LOADSHEET_SAVE, [this] { OnSave(); });
  }

 protected:
  bool OnInitDialog() override {
    ui::CDialog::OnInitDialog();
    SetDlgItemFont(IDC_LOADSHEET_TEXT, kLoadsheetFont);
    SetDlgItemText(IDC_LOADSHEET_TEXT, text_);
    // The focus on Close, so that the text is not shown all selected.
    GotoDlgCtrl(ui::kIdCancel);
    return false;
  }

  void OnCopy() {
    if (!ui::SetClipboardText(this, text_)) MessageBox(kCopyFailedMessage, "ERROR", ui::MessageIcon::Error);
  }

  void OnSave() {
    const std::optional<std::string> path =
        ui::AskSaveFileName(this, {"Save Loadsheet", fileName_, "Text files (*.txt)", "txt"});
    if (!path) return;
    if (!common::ReplaceFileAtomically(*path, text_)) {
      MessageBox(SaveFailedMessage(*path), "ERROR", ui::MessageIcon::Error);
    }
  }

 private:
  std::string text_;  // with "\r\n" line ends, as the edit control, the clipboard and a text file take it
  std::string fileName_;
};

}  // namespace

int RunLoadsheet(ui::CDialog* owner, std::string_view text, std::string_view fileName) {
  CLoadsheetDlg dialog(owner, text, fileName);
  return static_cast<int>(dialog.DoModal());
}

}  // namespace fuel
