// A settings view made through the C calls with fixed metrics (7 points a byte,
// ascent 8, descent 2), with the preferences and the view's services back where
// a fresh process starts, and small finders over its targets and items.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/prefs/tests/prefs_fixture.h"
#include "editor/prefs/view/app_settings_view.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/kit/testing/named_target.h"

namespace tvu::prefs {

class SettingsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    restoreStartingState();
    setSettingsServices(defaultSettingsServices());
  }
  void TearDown() override {
    tvu_view_destroy(handle);
    restoreStartingState();
    setSettingsServices(defaultSettingsServices());
  }

  AppSettingsView& make(uint32_t platform, float width, float height, bool touch = false) {
    tvu_view_destroy(handle);
    const TVUPlatform fixed{nullptr, nullptr};
    handle = tvu_view_create(TVU_VIEW_APP_SETTINGS, &fixed);
    tvu_view_set_size(handle, width, height);
    tvu_view_set_platform(handle, platform);
    tvu_view_set_touch(handle, touch);
    view = static_cast<AppSettingsView*>(viewOf(handle));
    return *view;
  }

  const TVUFrame& frame(double now = 0) { return *tvu_view_frame(handle, now); }

  // The target of a name after bringing the layout up to date; null when none.
  const Target* target(const std::string& name) { return tvu::testing::laidOutTarget(*view, name); }

  std::vector<std::string> targetNames(const std::string& prefix) {
    view->ensureLayout();
    std::vector<std::string> names;
    for (uint32_t i = 0; i < view->targets.count; ++i) {
      const char* n = view->targets.text(view->targets.targets[i].name);
      if (std::strncmp(n, prefix.c_str(), prefix.size()) == 0) names.emplace_back(n);
    }
    return names;
  }

  // The first item of a kind whose text begins with `text`; null when none.
  const AppSettingsView::Item* item(uint8_t kind, const std::string& text) {
    view->ensureLayout();
    for (const AppSettingsView::Item& it : view->items) {
      if (it.kind == kind && it.text.rfind(text, 0) == 0) return &it;
    }
    return nullptr;
  }

  TVUEvent key(uint32_t which, uint32_t modifiers = 0, uint32_t character = 0) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = which;
    e.modifiers = modifiers;
    e.character = character;
    return e;
  }

  bool send(const TVUEvent& e) { return tvu_view_handle_event(handle, &e); }

  std::vector<AppSettingsView::Action> drain() {
    std::vector<AppSettingsView::Action> out;
    TVUAppSettingsAction a{};
    while (tvu_app_settings_next_action(handle, &a)) out.push_back({a.kind, a.text});
    return out;
  }

  TVUViewHandle* handle = nullptr;
  AppSettingsView* view = nullptr;
};

inline bool operator==(const AppSettingsView::Action& a, const AppSettingsView::Action& b) {
  return a.kind == b.kind && a.text == b.text;
}

}  // namespace tvu::prefs
