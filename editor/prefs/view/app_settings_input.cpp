// The settings view's input.
#include "editor/prefs/view/app_settings_view.h"

namespace tvu::prefs {

bool AppSettingsView::event(const TVUEvent& e) { return View::event(e); }
bool AppSettingsView::activate(const Target&, uint32_t) { return false; }
void AppSettingsView::menuChosen(uint32_t) {}
void AppSettingsView::sliderAt(const Target&, float) {}

}  // namespace tvu::prefs
