// The queue of actions for the host: records with their names and texts in one
// pool, taken first in, first out; the pool empties with the queue.
#include <cstdio>
#include <cstring>

#include "editor/chrome/chrome.h"

namespace tvu {
namespace {

void appendText(Array<char>& pool, const char* text) {
  const char* t = text ? text : "";
  pool.append(t, static_cast<uint32_t>(std::strlen(t)) + 1);
}

}  // namespace

void Chrome::queue(uint32_t kind, int32_t pane, int32_t value, const char* name, const char* text) {
  ActionRecord r{kind, pane, value, actionText.count, 0};
  appendText(actionText, name);
  r.textOffset = actionText.count;
  appendText(actionText, text);
  actions.push(r);
}

bool Chrome::nextAction(TVUChromeAction* out) {
  if (actions.count == 0) return false;
  const ActionRecord r = actions[0];
  std::memmove(&actions[0], &actions[1], sizeof(ActionRecord) * (actions.count - 1));
  actions.count -= 1;
  std::snprintf(actionName, sizeof actionName, "%s", actionText.data + r.nameOffset);
  std::snprintf(actionTextOut, sizeof actionTextOut, "%s", actionText.data + r.textOffset);
  if (actions.count == 0) actionText.count = 0;
  if (out) {
    out->kind = r.kind;
    out->pane = r.pane;
    out->value = r.value;
    out->name = actionName;
    out->text = actionTextOut;
  }
  return true;
}

void Chrome::clearActions() {
  actions.count = 0;
  actionText.count = 0;
}

}  // namespace tvu
