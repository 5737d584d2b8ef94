// The assistant's views' registration with the view factory.
#include "editor/assistant/view/register_assistant_views.h"

#include "editor/assistant/view/activity_view.h"
#include "editor/assistant/view/ask_view.h"
#include "editor/kit/chrome_services.h"

namespace tvu::mcp {
namespace {

View* makeAssistantView(uint32_t kind) {
  if (kind == TVU_VIEW_ASK) return new AskView();
  if (kind == TVU_VIEW_ACTIVITY) return new ActivityView();
  return nullptr;
}

}  // namespace

void registerAssistantViews() { putViewMakerInFront<makeAssistantView>(); }

}  // namespace tvu::mcp
