// The C calls of the application settings view (view kind 80): information
// values in, sections and rows shown, the shown section out, and the queue of
// actions for the host drained one by one.
#include <cstring>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/app_settings_view.h"

using tvu::prefs::AppSettingsView;

namespace {

AppSettingsView* settingsOf(const TVUViewHandle* handle) {
  tvu::View* v = tvu::viewOf(handle);
  return v && v->kind == TVU_VIEW_APP_SETTINGS ? static_cast<AppSettingsView*>(v) : nullptr;
}

}  // namespace

extern "C" {

void tvu_app_settings_set_info(TVUViewHandle* handle, const char* name, const char* value) {
  if (AppSettingsView* v = settingsOf(handle)) v->setInfo(name, value);
}

void tvu_app_settings_show(TVUViewHandle* handle, const char* target) {
  AppSettingsView* v = settingsOf(handle);
  if (!v) return;
  // Only what this call queues is dropped: a press the host has not drained yet stays.
  const size_t queued = v->actions.size();
  const bool names = target && (std::strchr(target, '.') || std::strchr(target, '#'));
  if (names && tvu::prefs::rowFind(target) != tvu::prefs::kNotFound) {
    v->showRow(target);
  } else {
    uint32_t section = tvu::prefs::sectionFind(target);
    if (section == tvu::prefs::kNotFound) section = tvu::prefs::sectionFind("general");
    v->show(section, true);
  }
  v->actions.resize(queued);
}

const char* tvu_app_settings_section(TVUViewHandle* handle) {
  AppSettingsView* v = settingsOf(handle);
  if (!v) return "";
  v->ensureLayout();
  if (v->narrow && !v->pageOpen) return "";
  return tvu::prefs::sectionAt(v->section).key;
}

bool tvu_app_settings_next_action(TVUViewHandle* handle, TVUAppSettingsAction* action) {
  AppSettingsView* v = settingsOf(handle);
  if (!v || !action || v->actions.empty()) return false;
  v->actionText = v->actions.front().text;
  action->kind = v->actions.front().kind;
  action->reserved = 0;
  action->text = v->actionText.c_str();
  v->actions.pop_front();
  return true;
}

}  // extern "C"
