// The guide pane's registration with the window's libraries.
#include "editor/home/guide/register_guide_views.h"

#include <charconv>
#include <cstring>

#include "editor/home/guide/guide_view.h"
#include "editor/kit/chrome_services.h"
#include "editor/window/pane_services.h"

namespace tvu {
namespace {

View* makeGuideView(uint32_t kind) { return kind == TVU_VIEW_GUIDE ? new GuideView() : nullptr; }

// The window root names the step as a decimal number; anything else opens nothing.
void guideOpenAt(View& view, const char* step) {
  auto* guide = view.kind == TVU_VIEW_GUIDE ? dynamic_cast<GuideView*>(&view) : nullptr;
  if (guide == nullptr || step == nullptr) return;
  uint32_t index = 0;
  const char* end = step + std::strlen(step);
  const auto [stop, error] = std::from_chars(step, end, index);
  if (error == std::errc{} && stop == end && stop != step) guide->openAt(index);
}

}  // namespace

void registerGuideViews() {
  PaneServices panes = paneServices();
  panes.guideOpenAt = guideOpenAt;
  setPaneServices(panes);
  putViewMakerInFront<makeGuideView>();
}

}  // namespace tvu
