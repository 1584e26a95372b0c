#include "ui/write_failure.h"

#include <string>

#include "common/places.h"

namespace ui {

bool ReportWriteFailure(CDialog* owner, std::string_view text, std::string_view caption, MessageIcon icon,
                        std::string_view path, std::string_view program) {
  if (!common::WriteAccessDenied(path)) {
    MessageBox(owner, text, caption, icon);
    return false;
  }
  const std::string question = std::string(text) + "\n\n" + common::ProtectedFolderQuestion(path, program);
  if (MessageBox(owner, question, caption, icon, MessageButtons::YesNo) != kIdYes) return false;
  if (!RestartAsAdministrator()) return false;  // declined: this run goes on as it was
  EndAllDialogs();
  return true;
}

}  // namespace ui
