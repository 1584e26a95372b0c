// The headless twin of the system's shared services: the clipboard (text and
// pictures), the "Save As" box, the Documents folder, printing, and the
// button that ends a message box.
#include "ui/headless/state.h"

namespace ui::headless {

// Whether the scene belongs to a message box is fixed when the script is written, but the check
// runs when the action is played, so a misplaced answer shows up as a problem at that moment.
Scene& Scene::Answer(int buttonId) {
  return Add("answer " + std::to_string(buttonId), [buttonId, box = IsMessageBox()](Driver&) {
    if (!box) {
      Problem("a dialog has no answer: Answer(" + std::to_string(buttonId) + ") belongs in a message box's scene");
      return;
    }
    Environment& env = Env();
    // A box with Yes and No accepts just those two, any other box just OK. Answering kIdOk to a
    // Yes/No box is therefore a problem.
    const bool yesNo = HasYesAndNo(env.boxButtons);
    const bool offered = yesNo ? (buttonId == kIdYes || buttonId == kIdNo) : buttonId == kIdOk;
    if (!offered) {
      Problem("the message box has no button " + std::to_string(buttonId));
      return;
    }
    // Only stored here. A later valid answer in the same scene replaces it, and a refused one
    // leaves the earlier value in place.
    env.boxAnswer = buttonId;
  });
}

const std::string& Session::Clipboard() const { return Env().clipboard; }

const std::optional<Image>& Session::ClipboardImage() const { return Env().clipboardImage; }

// An empty optional is queued as well and stands for a cancelled box. That differs from an empty
// queue, which AskSaveFile reports as a problem.
void Session::AnswerSaveAs(std::optional<std::string> path) {
  if (path) {
    // Type 0 passes the range check in AskSaveFile even when the box offers no other types.
    Env().saveAnswers.push_back(SaveFileChoice{std::move(*path), 0});
  } else {
    Env().saveAnswers.push_back(std::nullopt);
  }
}

// The type is not checked yet, because the list it must fit arrives with the request.
void Session::AnswerSaveAs(SaveFileChoice choice) { Env().saveAnswers.push_back(std::move(choice)); }

const std::vector<SaveFileRequest>& Session::SaveAsRequests() const { return Env().saveRequests; }

const std::vector<std::vector<SaveFileType>>& Session::SaveAsOtherTypes() const { return Env().saveOtherTypes; }

void Session::SetDocumentsFolder(std::string folder) { Env().documentsFolder = std::move(folder); }

void Session::AnswerPrint(PrintOutcome outcome) { Env().printAnswers.push_back(outcome); }

const std::vector<PrintRequest>& Session::PrintRequests() const { return Env().printRequests; }

}  // namespace ui::headless

namespace ui {

// Each copy replaces what the clipboard held, in every format.
bool SetClipboardText(CDialog* /*owner*/, std::string_view text) {
  headless::Env().clipboard = std::string(text);
  headless::Env().clipboardImage.reset();
  headless::Log("clipboard: " + std::to_string(text.size()) + " bytes");
  return true;
}

bool SetClipboardImage(CDialog* /*owner*/, const Image& image) {
  headless::Env().clipboardImage = image;
  headless::Env().clipboard.clear();
  headless::Log("clipboard: a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height));
  return true;
}

std::optional<SaveFileChoice> AskSaveFile(CDialog* /*owner*/, const SaveFileRequest& request,
                                          const std::vector<SaveFileType>& otherTypes) {
  headless::Environment& env = headless::Env();
  // Both lists grow together and before the answer is looked at, so entry i of one belongs to
  // entry i of the other, and cancelled boxes are recorded too.
  env.saveRequests.push_back(request);
  env.saveOtherTypes.push_back(otherTypes);
  headless::Log("save as \"" + request.title + "\": " + request.fileName);
  if (env.saveAnswers.empty()) {
    headless::Problem("a \"Save As\" box was shown without an answer; it was cancelled");
    return std::nullopt;
  }
  std::optional<SaveFileChoice> answer = std::move(env.saveAnswers.front());
  env.saveAnswers.pop_front();
  // With two other types, -1 to 2 are accepted and 3 is reported. The cast keeps the comparison
  // signed, or -1 would count as a huge number. The answer is returned even after a report.
  if (answer && (answer->type < -1 || answer->type > static_cast<int>(otherTypes.size()))) {
    headless::Problem("the \"Save As\" box has no file type " + std::to_string(answer->type));
  }
  return answer;
}

std::string DocumentsFolder() { return headless::Env().documentsFolder; }

PrintOutcome PrintText(CDialog* /*owner*/, const PrintRequest& request) {
  headless::Environment& env = headless::Env();
  env.printRequests.push_back(request);
  headless::Log("print \"" + request.documentName + "\": " + std::to_string(request.text.size()) + " bytes");
  // The request is already recorded here, so a print without a queued outcome still appears in
  // PrintRequests.
  if (env.printAnswers.empty()) {
    headless::Problem("a Print box was shown without an answer; it was cancelled");
    return PrintOutcome::Cancelled;
  }
  const PrintOutcome outcome = env.printAnswers.front();
  env.printAnswers.pop_front();
  return outcome;
}

}  // namespace ui
