#include "fleetpanel/keys/key_config_dialog.h"

#include <utility>
#include <vector>

#include "ui/write_failure.h"

namespace keys {

using namespace ui;

// --- Templates ---------------------------------------------------------------

const DialogTemplate& KeyConfigTemplate() {
  // OK comes first in the template, so the dialog manager gives it the focus
  // when the window opens; the combo box's first item is template data.
  static const DialogTemplate t{
      .id = IDD_KEY_CONFIG,
      .caption = "Key Assignments",
      .cx = 219,
      .cy = 126,
      .style = kDlgStandard | kDlgAppWindow,
      .font = FontSpec{},
      .controls =
          {
              DefPushButton(kIdOk, "OK", 48, 105, 56, 14, kGroup | kTabStop),
              PushButton(kIdCancel, "Cancel", 115, 105, 56, 14, kTabStop),
              ComboBox(IDC_KEY_COMMAND, {"Select a command"}, 7, 7, 205, 160, kGroup | kTabStop | kVScroll),
              GroupBox(kIdStatic, "Key Assignment", 7, 27, 205, 70),
              Edit(IDC_KEY_ASSIGNMENT, 17, 43, 185, 14, kTabStop | kBorder | kCentre | kReadOnly | kAutoHScroll),
              PushButton(IDC_KEY_CHANGE_ASSIGNMENT, "&Change Assignment", 55, 69, 109, 16, kTabStop),
          },
  };
  return t;
}

const DialogTemplate& KeyAssignerTemplate() {
  static const DialogTemplate t{
      .id = IDD_KEY_ASSIGNER,
      .caption = "Key Assignment",
      .cx = 187,
      .cy = 129,
      .style = kDlgStandard,
      .font = FontSpec{},
      .controls =
          {
              GroupBox(kIdStatic, "Command", 7, 4, 173, 32),
              Edit(IDC_KEY_COMMAND_NAME, 14, 15, 159, 14, kTabStop | kBorder | kCentre | kReadOnly | kAutoHScroll),
              GroupBox(kIdStatic, "Key", 7, 39, 173, 32),
              HotKey(IDC_KEY_HOTKEY, 14, 50, 159, 14, kTabStop),
              Text(IDC_KEY_INSTRUCTION, "Press the key to assign,\nthen OK to accept or Cancel to abort.", 7, 77, 173,
                   20, kCentre),
              DefPushButton(kIdOk, "OK", 33, 106, 56, 14, kGroup | kTabStop),
              PushButton(kIdCancel, "Cancel", 98, 106, 56, 14, kTabStop),
          },
  };
  return t;
}

// --- Key list ----------------------------------------------------------------

CKeyConfig::CKeyConfig(CDialog* owner, std::string prefsPath, KeySession& session)
    : CDialog(KeyConfigTemplate(), owner), prefsPath_(std::move(prefsPath)), session_(session) {
  MapSelChange(IDC_KEY_COMMAND, [this] { OnSelchangeCommand(); });
  MapClicked(IDC_KEY_CHANGE_ASSIGNMENT, [this] { OnChangeAssignment(); });
}

void CKeyConfig::DoDataExchange() {
  command_.Attach(*this, IDC_KEY_COMMAND);
  assignment_.Attach(*this, IDC_KEY_ASSIGNMENT);
}

bool CKeyConfig::OnInitDialog() {
  const bool result = CDialog::OnInitDialog();
  LoadKeyAssignments(prefsPath_, session_.Commands);
  // Named slots only; they all come before the unnamed ones, so item n is
  // slot n - 1.
  for (const CommandSlot& slot : session_.Commands)
    if (!slot.name.empty()) command_.AddString(slot.name);
  command_.SetCurSel(0);
  return result;
}

void CKeyConfig::OnSelchangeCommand() { ShowAssignment(); }

void CKeyConfig::OnChangeAssignment() {
  const int item = command_.GetCurSel();
  if (item <= 0) {
    MessageBox(kSelectCommandFirst, ui::kErrorCaption, MessageIcon::Error);
    return;
  }
  session_.CurrentCommandIndex = item - 1;
  // The capture is owned by the key list, which it keeps disabled while open.
  CKeyAssigner assigner(this, session_);
  assigner.DoModal();
  ShowAssignment();
}

void CKeyConfig::OnOK() {
  if (!SaveKeyAssignments(prefsPath_, session_.Commands)) {
    ui::ReportWriteFailure(this, SaveFailedMessage(prefsPath_), ui::kErrorCaption, MessageIcon::Error, prefsPath_);
    return;
  }
  CDialog::OnOK();
}

void CKeyConfig::ShowAssignment() {
  const int item = command_.GetCurSel();
  assignment_.SetWindowText(item <= 0 ? std::string() : AssignmentText(session_.Commands, item - 1, session_.Layout));
}

// --- Key capture -------------------------------------------------------------

CKeyAssigner::CKeyAssigner(CDialog* owner, KeySession& session)
    : CDialog(KeyAssignerTemplate(), owner), session_(session) {}

void CKeyAssigner::DoDataExchange() {
  hotKey_.Attach(*this, IDC_KEY_HOTKEY);
  commandName_.Attach(*this, IDC_KEY_COMMAND_NAME);
}

bool CKeyAssigner::OnInitDialog() {
  CDialog::OnInitDialog();
  commandName_.SetWindowText(session_.Commands[static_cast<std::size_t>(session_.CurrentCommandIndex)].name);
  // The control starts empty (the current binding is not shown in it) and
  // keeps the focus, so the first key pressed is captured.
  hotKey_.SetFocus();
  return false;
}

void CKeyAssigner::OnOK() {
  unsigned virtualKey = 0;
  unsigned modifiers = 0;
  hotKey_.GetHotKey(virtualKey, modifiers);
  virtualKey_ = static_cast<std::uint16_t>(virtualKey);
  modifiers_ = static_cast<std::uint16_t>(modifiers);
  if (RefusesHotKeyFlags(modifiers_)) {
    MessageBox(kAltRefusedMessage, kAltRefusedCaption, MessageIcon::Error);
    hotKey_.SetFocus();
    return;
  }
  const int slot = session_.CurrentCommandIndex;
  const int modifier = ModifierFromHotKeyFlags(modifiers_);
  const int key = session_.Layout.KeyCodeFromVirtualKey(virtualKey_);
  if (const std::vector<int> holders = HoldersOf(session_.Commands, slot, modifier, key); !holders.empty()) {
    // No is the default: Enter, pressed once too often, leaves the bindings
    // as they are, and the capture stays open for another key.
    if (MessageBox(KeyTakenQuestion(session_.Commands, slot, modifier, key, holders, session_.Layout), kKeyTakenCaption,
                   MessageIcon::Warning, MessageButtons::YesNoDefaultNo) != kIdYes) {
      hotKey_.SetFocus();
      return;
    }
  }
  session_.Commands[static_cast<std::size_t>(slot)].modifier = modifier;
  session_.Commands[static_cast<std::size_t>(slot)].key = key;
  CDialog::OnOK();
}

// --- Entry -------------------------------------------------------------------

int RunKeyConfig(CDialog* owner, const std::string& prefsPath, KeySession& session) {
  CKeyConfig dlg(owner, prefsPath, session);
  return static_cast<int>(dlg.DoModal());
}

}  // namespace keys
