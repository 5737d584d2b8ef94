// The settings view's "editor.run" row once the window has registered its
// services: the chord text of "run.run" on each platform, as the menus show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/chrome/glyphs.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/app_settings_view.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/window/command_table.h"

namespace tvu {
namespace {

TEST(WindowSettingsKeys, OnceTheWindowRegistersTheRunRowShowsTheRunKeys) {
  const prefs::SettingsServices kept = prefs::settingsServices();
  registerChromeServices();
  prefs::AppSettingsView view;
  const TVUPlatform fixed{nullptr, nullptr};
  view.init(TVU_VIEW_APP_SETTINGS, &fixed);
  const uint32_t row = prefs::rowFind("editor.run");
  std::vector<std::string> shown;
  for (const uint32_t platform : {kPlatformMac, kPlatformWindows}) {
    view.setHostPlatform(platform);
    shown.push_back(view.valueWords(row));
    EXPECT_FALSE(shown.back().empty()) << platform;
    EXPECT_EQ(shown.back(), commandChordText("run.run", platform)) << platform;
  }
  EXPECT_NE(shown[0], shown[1]) << "each platform names its own keys";
  prefs::setSettingsServices(kept);
}

}  // namespace
}  // namespace tvu
