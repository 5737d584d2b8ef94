// The document's edit history: a commit is one undo step of the edits it
// applied; undo and redo walk a step's edits, passing over any that no longer fit.

#include "editor/settings/project_settings_doc.h"

namespace tvu::settings {
namespace {

// An edit that would leave its setting as it is; it makes no step.
// Link edits always change the list, so they always count.
bool changesNothing(const Op& op) {
  switch (op.kind) {
    case OpKind::text:
    case OpKind::json: return op.before == op.after;
    case OpKind::size: return op.beforeWidth == op.afterWidth && op.beforeHeight == op.afterHeight;
    case OpKind::flag: return op.beforeFlag == op.afterFlag;
    case OpKind::amount: return op.beforeAmount == op.afterAmount;
    default: return false;
  }
}

}  // namespace

bool ProjectSettingsDoc::commit(const std::vector<Op>& ops) {
  SettingsStep step;
  for (const Op& op : ops) {
    if (changesNothing(op)) continue;
    if (!apply(op)) break;
    step.push_back(op);
  }
  if (step.empty()) return false;
  if (undoSteps.size() >= kSettingsUndoLimit) undoSteps.erase(undoSteps.begin());
  undoSteps.push_back(std::move(step));
  redoSteps.clear();
  return true;
}

bool ProjectSettingsDoc::undo() {
  if (undoSteps.empty()) return false;
  SettingsStep step = std::move(undoSteps.back());
  undoSteps.pop_back();
  for (auto op = step.rbegin(); op != step.rend(); ++op) apply(op->inverse());
  redoSteps.push_back(std::move(step));
  return true;
}

bool ProjectSettingsDoc::redo() {
  if (redoSteps.empty()) return false;
  SettingsStep step = std::move(redoSteps.back());
  redoSteps.pop_back();
  for (const Op& op : step) apply(op);
  undoSteps.push_back(std::move(step));
  return true;
}

}  // namespace tvu::settings
