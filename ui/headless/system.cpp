// The headless twin of the system's shared services: the clipboard, the
// "Save As" box, and the button that ends a message box.
#include "ui/headless/state.h"

namespace ui::headless {

Scene& Scene::Answer(int buttonId) {
  return Add("answer " + std::to_string(buttonId), [buttonId, box = IsMessageBox()](Driver&) {
    if (!box) {
      Problem("a dialog has no answer: Answer(" + std::to_string(buttonId) + ") belongs in a message box's scene");
      return;
    }
    Environment& env = Env();
    const bool yesNo = env.boxButtons == MessageButtons::YesNo;
    const bool offered = yesNo ? (buttonId == kIdYes || buttonId == kIdNo) : buttonId == kIdOk;
    if (!offered) {
      Problem("the message box has no button " + std::to_string(buttonId));
      return;
    }
    env.boxAnswer = buttonId;
  });
}

const std::string& Session::Clipboard() const { return Env().clipboard; }

void Session::AnswerSaveAs(std::optional<std::string> path) { Env().saveAnswers.push_back(std::move(path)); }

const std::vector<SaveFileRequest>& Session::SaveAsRequests() const { return Env().saveRequests; }

}  // namespace ui::headless

namespace ui {

bool SetClipboardText(CDialog* /*owner*/, std::string_view text) {
  headless::Env().clipboard = std::string(text);
  headless::Log("clipboard: " + std::to_string(text.size()) + " bytes");
  return true;
}

std::optional<std::string> AskSaveFileName(CDialog* /*owner*/, const SaveFileRequest& request) {
  headless::Environment& env = headless::Env();
  env.saveRequests.push_back(request);
  headless::Log("save as \"" + request.title + "\": " + request.fileName);
  if (env.saveAnswers.empty()) {
    headless::Problem("a \"Save As\" box was shown without an answer; it was cancelled");
    return std::nullopt;
  }
  std::optional<std::string> answer = std::move(env.saveAnswers.front());
  env.saveAnswers.pop_front();
  return answer;
}

}  // namespace ui
