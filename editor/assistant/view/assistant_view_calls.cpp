// The C calls of the Assistant pane and the ask sheet: each does nothing, or
// answers 0, unless the handle holds a view of its own kind.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/assistant/view/activity_view.h"
#include "editor/assistant/view/ask_view.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"

namespace {

// Checks the kind before the cast, so a handle on another view gives null, which the calls below
// turn into 0 or no effect.
tvu::mcp::ActivityView* paneOf(TVUViewHandle* handle) {
  tvu::View* view = tvu::viewOf(handle);
  return view != nullptr && view->kind == TVU_VIEW_ACTIVITY ? dynamic_cast<tvu::mcp::ActivityView*>(view) : nullptr;
}

tvu::mcp::AskView* sheetOf(TVUViewHandle* handle) {
  tvu::View* view = tvu::viewOf(handle);
  return view != nullptr && view->kind == TVU_VIEW_ASK ? dynamic_cast<tvu::mcp::AskView*>(view) : nullptr;
}

}  // namespace

extern "C" {

int tvu_mcp_activity_set(TVUViewHandle* view, const char* json, uint32_t length) {
  tvu::mcp::ActivityView* pane = paneOf(view);
  return pane != nullptr && pane->set(json, length) ? 1 : 0;
}

// Takes one action off the pane's queue and returns its full length, even when the buffer holds
// less. "stop:3" read into 4 bytes leaves "sto" and returns 6, and the action is gone either way.
// The buffer is emptied first, so a return of 0 leaves an empty string.
uint32_t tvu_mcp_activity_action(TVUViewHandle* view, char* buffer, uint32_t capacity) {
  if (buffer != nullptr && capacity > 0) buffer[0] = '\0';
  tvu::mcp::ActivityView* pane = paneOf(view);
  std::string action;
  if (pane == nullptr || !pane->takeAction(&action)) return 0;
  if (buffer != nullptr && capacity > 0) {
    // The capacity is above 0 here, so taking 1 off for the terminator can't wrap.
    const size_t kept = std::min<size_t>(action.size(), capacity - 1);
    std::memcpy(buffer, action.data(), kept);
    buffer[kept] = '\0';
  }
  return static_cast<uint32_t>(action.size());
}

void tvu_mcp_ask_open(TVUViewHandle* view, const char* client) {
  if (tvu::mcp::AskView* sheet = sheetOf(view)) sheet->open(client);
}

void tvu_mcp_ask_open_project(TVUViewHandle* view, const char* client, const char* project) {
  if (tvu::mcp::AskView* sheet = sheetOf(view)) sheet->openProject(client, project);
}

// Unlike the answer, the switch keeps its state when read.
int tvu_mcp_ask_for_session(TVUViewHandle* view) {
  tvu::mcp::AskView* sheet = sheetOf(view);
  return sheet != nullptr && sheet->forSession ? 1 : 0;
}

// Reading clears the answer, so a second call gives 0 until another is given.
int tvu_mcp_ask_answer(TVUViewHandle* view) {
  tvu::mcp::AskView* sheet = sheetOf(view);
  return sheet != nullptr ? sheet->takeAnswer() : 0;
}

}  // extern "C"
