// The two key assignment windows: the key list "Key Assignments" (CKeyConfig),
// which shows the binding of the chosen command and saves every binding on
// OK, and the key capture "Key Assignment" (CKeyAssigner), which binds one
// new key to that command at once, in the run's table.
#pragma once

#include <cstdint>
#include <string>

#include "fleetpanel/keys/commands.h"
#include "fleetpanel/keys/key_session.h"
#include "ui/dialog.h"

namespace keys {

// Template of the key list and its controls.
inline constexpr int IDD_KEY_CONFIG = 144;
inline constexpr int IDC_KEY_COMMAND = 1001;            // drop-down list of the commands
inline constexpr int IDC_KEY_ASSIGNMENT = 1007;         // read-only: the chosen command's binding
inline constexpr int IDC_KEY_CHANGE_ASSIGNMENT = 1008;  // runs the key capture

// Template of the key capture and its controls.
inline constexpr int IDD_KEY_ASSIGNER = 130;
inline constexpr int IDC_KEY_COMMAND_NAME = 1010;  // read-only: the command's name
inline constexpr int IDC_KEY_INSTRUCTION = 1012;
inline constexpr int IDC_KEY_HOTKEY = 1013;  // hot-key control that captures the key

const ui::DialogTemplate& KeyConfigTemplate();
const ui::DialogTemplate& KeyAssignerTemplate();

// The key list. Item 0 of the combo box is "Select a command"; item n is
// slot n - 1 (the unnamed slots come last and are not listed). prefsPath is
// the profile file read at opening and written by OK; SESSION holds the
// bindings shown and changed.
class CKeyConfig : public ui::CDialog {
 public:
  CKeyConfig(ui::CDialog* owner, std::string prefsPath, KeySession& session);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnSelchangeCommand();
  void OnChangeAssignment();
  // Saves all 91 slots, then closes; a file that cannot be written is
  // reported and the window stays open, so the user can retry or cancel.
  void OnOK() override;

 private:
  void ShowAssignment();

  std::string prefsPath_;
  KeySession& session_;
  ui::CComboBox command_;
  ui::CEdit assignment_;
};

// The key capture for slot session.CurrentCommandIndex (0 to 90). OK binds
// the captured key and modifiers to that slot of session.Commands at once; a
// key with Alt is refused and the window stays open; a key that other
// commands hold is bound only when the user answers Yes to the question that
// names them (No, the default, keeps the window open and changes nothing);
// Cancel changes nothing.
// It reads and writes no file, so it takes no profile path.
class CKeyAssigner : public ui::CDialog {
 public:
  CKeyAssigner(ui::CDialog* owner, KeySession& session);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  KeySession& session_;
  std::uint16_t virtualKey_ = 0;
  std::uint16_t modifiers_ = 0;
  ui::CHotKeyCtrl hotKey_;
  ui::CEdit commandName_;
};

// Runs the key list modally, owned by OWNER, on the bindings of SESSION and
// the file prefsPath; returns its end code (1 OK, 2 Cancel, -1 when no
// window can be shown).
int RunKeyConfig(ui::CDialog* owner, const std::string& prefsPath, KeySession& session);

}  // namespace keys
