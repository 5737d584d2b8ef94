// The ask sheet's state: the question, the switch, the answer, its keys and
// presses, and the words it shows.
#include "editor/assistant/view/ask_view.h"

#include "editor/assistant/client_names.h"
#include "editor/assistant/view/text_block.h"
#include "editor/base/l10n.h"

namespace tvu::mcp {
namespace {

// The title is formatted into at most this many bytes.
constexpr uint32_t kTitleBytes = 240;

}  // namespace

AskView::~AskView() = default;

// Forgets the last question along with its answer, and drops the hovered, pressed and focused ids
// so none of them carries over to the new sheet.
void AskView::open(const char* id) {
  client = id != nullptr ? id : "";
  project.clear();
  forSession = false;
  answer = kNoAnswer;
  hoveredId = 0;
  pressedId = 0;
  focusId = 0;
  markLayout();
}

// The order matters: open() clears the project, so the name is set after it. The "?" keeps the
// project from being empty, which title() and accessName() read as the plain request to be let in.
void AskView::openProject(const char* id, const char* name) {
  open(id);
  project = name != nullptr && name[0] != '\0' ? name : "?";
}

std::string AskView::title() const {
  const std::string app = clientName(client);
  const L10nArg args[] = {{"app", 0, app.c_str(), 0}, {"project", 0, project.c_str(), 0}};
  char out[kTitleBytes];
  if (project.empty()) {
    l10nFormat(out, sizeof out, localised("{app} wants to work in Tavlo"), args, 1);
  } else {
    l10nFormat(out, sizeof out, localised("{app} wants to open {project}"), args, 2);
  }
  return out;
}

int32_t AskView::takeAnswer() {
  const int32_t given = answer;
  answer = kNoAnswer;
  return given;
}

// Escape counts as Deny, with no target involved; other events go on to the base view.
bool AskView::event(const TVUEvent& ev) {
  if (ev.kind == TVU_EVENT_KEY_DOWN && ev.key == TVU_KEY_ESCAPE) {
    answer = kDeny;
    dirty = 1;
    return true;
  }
  return View::event(ev);
}

// Allow and Deny set the answer for takeAnswer(). The switch flips back and forth and leaves the
// answer alone, and an unknown action changes nothing.
bool AskView::activate(const Target& target, uint32_t) {
  switch (target.data[0]) {
    case kActAllow: answer = kAllow; break;
    case kActDeny: answer = kDeny; break;
    case kActSession:
      forSession = !forSession;
      markLayout();
      break;
    default: return false;
  }
  dirty = 1;
  return true;
}

const char* AskView::accessName() const {
  return localised(project.empty() ? "Allow an AI App" : "Open a Project for an AI App");
}

}  // namespace tvu::mcp
