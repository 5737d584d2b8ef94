// Drawing the settings view: for now its background.
#include "editor/prefs/view/app_settings_view.h"

namespace tvu::prefs {

void AppSettingsView::build(double frameTime) {
  now = frameTime;
  bool fresh = false;
  CommandBuffer& buffer = retained(1, layouts, 0, nullptr, &fresh);
  if (fresh) buffer.rect(0, 0, width, height, 0, theme->surface);
}

}  // namespace tvu::prefs
