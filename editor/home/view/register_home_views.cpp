// The home views' registration with the view factory.
#include "editor/home/view/register_home_views.h"

#include "editor/home/view/home_view.h"
#include "editor/kit/chrome_services.h"

namespace tvu::home {
namespace {

View* makeHome(uint32_t kind) {
  if (kind == TVU_VIEW_HOME) return new HomeView(false);
  if (kind == TVU_VIEW_HOME_PLACES) return new HomeView(true);
  return nullptr;
}

}  // namespace

void registerHomeViews() { putViewMakerInFront<makeHome>(); }

}  // namespace tvu::home
