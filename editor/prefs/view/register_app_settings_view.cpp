// The application settings view's place in the view factory.
#include "editor/prefs/view/register_app_settings_view.h"

#include "editor/capi/tvu_view.h"
#include "editor/kit/chrome_services.h"
#include "editor/prefs/view/app_settings_view.h"

namespace tvu::prefs {
namespace {

View* makeView(uint32_t kind) { return kind == TVU_VIEW_APP_SETTINGS ? new AppSettingsView() : nullptr; }

}  // namespace

void registerAppSettingsView() { putViewMakerInFront<makeView>(); }

}  // namespace tvu::prefs
