// The settings view's dormant account page.
#include "editor/prefs/view/app_settings_view.h"

namespace tvu::prefs {

float AppSettingsView::layoutAccount(const kit::Painter&, float, float, float y) { return y; }
void AppSettingsView::layoutDialog(const kit::Painter&, const std::string&, const std::vector<std::string>&,
                                   const char*, const char*, bool, uint32_t) {}

}  // namespace tvu::prefs
