#include "fleetpanel/fuel/loadsheet_dialog.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/files.h"
#include "ui/print.h"

namespace fuel {

namespace {

// One header entry of the window: its box, its label and where the header
// keeps it. In the order of the row, which is the tab order.
struct HeaderEntry {
  int id;
  std::string_view label;
  std::string loadsheet::FlightHeader::*field;
};
constexpr std::array<HeaderEntry, 6> kHeaderEntries{{
    {IDC_LOADSHEET_FLIGHT, "Flight", &loadsheet::FlightHeader::flightNumber},
    {IDC_LOADSHEET_DATE, "Date", &loadsheet::FlightHeader::date},
    {IDC_LOADSHEET_REGISTRATION, "Reg.", &loadsheet::FlightHeader::registration},
    {IDC_LOADSHEET_FROM, "From", &loadsheet::FlightHeader::from},
    {IDC_LOADSHEET_TO, "To", &loadsheet::FlightHeader::to},
    {IDC_LOADSHEET_CREW, "Crew", &loadsheet::FlightHeader::crew},
}};

}  // namespace

std::string HeaderNote(const loadsheet::FlightHeader& header) {
  // The refused entries grouped by why, in the order of the row, so that the
  // note stays one short line.
  std::vector<std::pair<std::string, std::string>> groups;  // why, labels
  for (const HeaderEntry& entry : kHeaderEntries) {
    const std::optional<std::string> error = loadsheet::HeaderEntryError(header.*entry.field);
    if (!error) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&error](const auto& g) { return g.first == *error; });
    if (group == groups.end()) group = groups.insert(groups.end(), {*error, ""});
    group->second.append(group->second.empty() ? "" : ", ").append(entry.label);
  }
  std::string note;
  for (const auto& [why, labels] : groups) {
    note.append(note.empty() ? "Not printed: " : "; ").append(labels).append(" (").append(why).append(")");
  }
  return note;
}

loadsheet::FlightHeader PrintableHeader(const loadsheet::FlightHeader& header) {
  loadsheet::FlightHeader printable = header;
  for (const HeaderEntry& entry : kHeaderEntries) {
    if (loadsheet::HeaderEntryError(header.*entry.field)) (printable.*entry.field).clear();
  }
  return printable;
}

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
              // The header row: six labelled entries across the text's width,
              // in the order the text prints them.
              Text(kIdStatic, "Flight", 7, 7, 49, 8),
              Edit(IDC_LOADSHEET_FLIGHT, 7, 16, 49, 13, kGroup | kTabStop | kBorder | kAutoHScroll),
              Text(kIdStatic, "Date", 58, 7, 49, 8),
              Edit(IDC_LOADSHEET_DATE, 58, 16, 49, 13, kTabStop | kBorder | kAutoHScroll),
              Text(kIdStatic, "Reg.", 109, 7, 49, 8),
              Edit(IDC_LOADSHEET_REGISTRATION, 109, 16, 49, 13, kTabStop | kBorder | kAutoHScroll),
              Text(kIdStatic, "From", 160, 7, 49, 8),
              Edit(IDC_LOADSHEET_FROM, 160, 16, 49, 13, kTabStop | kBorder | kAutoHScroll),
              Text(kIdStatic, "To", 211, 7, 49, 8),
              Edit(IDC_LOADSHEET_TO, 211, 16, 49, 13, kTabStop | kBorder | kAutoHScroll),
              Text(kIdStatic, "Crew", 262, 7, 49, 8),
              Edit(IDC_LOADSHEET_CREW, 262, 16, 49, 13, kTabStop | kBorder | kAutoHScroll),
              Text(IDC_LOADSHEET_HEADER_NOTE, "", 7, 32, 304, 8),
              Edit(IDC_LOADSHEET_TEXT, 7, 43, 304, 234,
                   kGroup | kTabStop | kBorder | kReadOnly | kMultiline | kVScroll),
              PushButton(IDC_LOADSHEET_COPY, "Copy", 7, 285, 60, 14, kGroup | kTabStop),
              PushButton(IDC_LOADSHEET_SAVE, "Save As...", 73, 285, 60, 14, kTabStop),
              PushButton(IDC_LOADSHEET_PRINT, "Print...", 139, 285, 60, 14, kTabStop),
              DefPushButton(kIdCancel, "Close", 251, 285, 60, 14, kTabStop),
          },
  };
  return t;
}

namespace {

class CLoadsheetDlg : public ui::CDialog {
 public:
  CLoadsheetDlg(ui::CDialog* owner, const loadsheet::Document& document, common::WeightUnit unit,
                loadsheet::FlightHeader& header, std::string_view fileName)
      : ui::CDialog(LoadsheetTemplate(), owner),
        document_(document),
        unit_(unit),
        header_(header),
        fileName_(fileName) {
    MapClicked(IDC_LOADSHEET_COPY, [this] { OnCopy(); });
    MapClicked(IDC_LOADSHEET_SAVE, [this] { OnSave(); });
    MapClicked(IDC_LOADSHEET_PRINT, [this] { OnPrint(); });
  }

 protected:
  bool OnInitDialog() override {
    ui::CDialog::OnInitDialog();
    SetDlgItemFont(IDC_LOADSHEET_TEXT, kLoadsheetFont);
    // Filling the entries reports their changes; the text follows once, after.
    filling_ = true;
    for (const HeaderEntry& entry : kHeaderEntries) {
      EditLimitText(entry.id, loadsheet::kHeaderEntryMaxLength);
      SetDlgItemText(entry.id, header_.*entry.field);
    }
    filling_ = false;
    ShowText();
    // The focus on Close, so that the text is not shown all selected.
    GotoDlgCtrl(ui::kIdCancel);
    return false;
  }

  void OnEditChange(int id) override {
    if (filling_) return;
    for (const HeaderEntry& entry : kHeaderEntries) {
      if (entry.id != id) continue;
      header_.*entry.field = GetDlgItemText(id);
      ShowText();
    }
  }

  // The text of the document under the printable entries, and the note on
  // those it leaves out.
  void ShowText() {
    document_.header = PrintableHeader(header_);
    text_ = loadsheet::WithCrLf(loadsheet::LoadsheetText(document_, unit_));
    SetDlgItemText(IDC_LOADSHEET_TEXT, text_);
    SetDlgItemText(IDC_LOADSHEET_HEADER_NOTE, HeaderNote(header_));
  }

  void OnCopy() {
    if (!ui::SetClipboardText(this, text_)) MessageBox(kCopyFailedMessage, ui::kErrorCaption, ui::MessageIcon::Error);
  }

  void OnSave() {
    const std::optional<std::string> path =
        ui::AskSaveFileName(this, {"Save Loadsheet", fileName_, "Text files (*.txt)", "txt", ui::DocumentsFolder()});
    if (!path) return;
    if (!common::ReplaceFileAtomically(*path, text_)) {
      MessageBox(SaveFailedMessage(*path), ui::kErrorCaption, ui::MessageIcon::Error);
    }
  }

  // The text shown, in the window's fixed-width font, on one page.
  void OnPrint() {
    const ui::PrintOutcome outcome = ui::PrintText(this, {fileName_, text_, kLoadsheetFont});
    if (outcome == ui::PrintOutcome::NoPrinter) {
      MessageBox(kNoPrinterMessage, ui::kErrorCaption, ui::MessageIcon::Error);
    } else if (outcome == ui::PrintOutcome::Failed) {
      MessageBox(kPrintFailedMessage, ui::kErrorCaption, ui::MessageIcon::Error);
    }
  }

 private:
  loadsheet::Document document_;  // its header: the printable entries
  common::WeightUnit unit_;
  loadsheet::FlightHeader& header_;  // the entries as typed
  std::string text_;  // as shown: "\r\n" line ends, as the edit control, the clipboard and a text file take it
  std::string fileName_;
  bool filling_ = false;
};

}  // namespace

int RunLoadsheet(ui::CDialog* owner, const loadsheet::Document& document, common::WeightUnit unit,
                 loadsheet::FlightHeader& header, std::string_view fileName) {
  CLoadsheetDlg dialog(owner, document, unit, header, fileName);
  return static_cast<int>(dialog.DoModal());
}

}  // namespace fuel
