// The project settings view's family of the C interface: thin wrappers over
// the project model's document helpers, which check the view's kind.
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/project/document_views.h"

using tvu::viewOf;

extern "C" {

bool tvu_view_set_project_settings(TVUViewHandle* handle, const uint8_t* bytes, uint32_t length) {
  return tvu::settingsViewLoad(viewOf(handle), bytes, length);
}

void tvu_view_set_project_scripts(TVUViewHandle* handle, const char* text) {
  tvu::settingsViewSetScripts(viewOf(handle), text);
}

void tvu_view_show_mechanic(TVUViewHandle* handle, const char* name) {
  tvu::settingsViewShowMechanic(viewOf(handle), name);
}

void tvu_view_set_project_name(TVUViewHandle* handle, const char* name) {
  tvu::settingsViewSetProjectName(viewOf(handle), name);
}

uint32_t tvu_view_project_settings(TVUViewHandle* handle, char* buffer, uint32_t capacity) {
  return tvu::settingsViewText(viewOf(handle), buffer, capacity);
}

int tvu_view_settings_action(TVUViewHandle* handle) { return tvu::settingsViewAction(viewOf(handle)); }

}  // extern "C"
