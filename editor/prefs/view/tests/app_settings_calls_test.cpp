// The settings view's C calls: showing sections and rows, the shown section,
// information values and draining the queue of actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/prefs/tests/prefs_fixture.h"
#include "editor/prefs/view/app_settings_view.h"

namespace {

using tvu::prefs::AppSettingsView;

// Drives the settings view through its C calls and checks the result both through those calls and
// in the view object behind the handle. Actions wait in a queue on the view: push adds one, and
// tvu_app_settings_next_action hands them out singly until it returns false. The fixture creates
// the handle after the base set-up and destroys it before the base tear-down.
class AppSettingsCalls : public tvu::prefs::PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    handle = tvu_view_create(TVU_VIEW_APP_SETTINGS, &fixed);
    ASSERT_NE(handle, nullptr);
    tvu_view_set_size(handle, 800, 600);
    // The downcast is valid because the handle was created as TVU_VIEW_APP_SETTINGS just above.
    view = static_cast<AppSettingsView*>(tvu::viewOf(handle));
  }
  void TearDown() override {
    tvu_view_destroy(handle);
    PrefsTest::TearDown();
  }

  // Empties the queue into copies. The text must be copied before the next call, which reuses the
  // same buffer.
  std::vector<std::pair<uint32_t, std::string>> drain() {
    std::vector<std::pair<uint32_t, std::string>> out;
    TVUAppSettingsAction a{};
    while (tvu_app_settings_next_action(handle, &a)) {
      EXPECT_EQ(a.reserved, 0u);
      out.emplace_back(a.kind, a.text);
    }
    return out;
  }

  const TVUPlatform fixed{nullptr, nullptr};
  TVUViewHandle* handle = nullptr;
  // Borrowed from the handle and gone once that is destroyed.
  AppSettingsView* view = nullptr;
};

TEST_F(AppSettingsCalls, ARowTargetLightsAndFocusesTheRow) {
  for (const char* target : {"editor.theme", "editor#theme"}) {
    // Going back to General first makes the second spelling move the view again instead of finding
    // it already there.
    tvu_app_settings_show(handle, "general");
    tvu_app_settings_show(handle, target);
    EXPECT_STREQ(tvu_app_settings_section(handle), "editor") << target;
    EXPECT_EQ(view->litRow, "editor.theme");
    tvu_view_frame(handle, 0);
    EXPECT_EQ(tvu_view_access_focus(handle), tvu::targetId("settings.app.editor.theme")) << target;
  }
}

TEST_F(AppSettingsCalls, OtherTargetsAreSectionKeys) {
  // "editor.code" has the form of a row but names none, and "account" is dormant, so both end at
  // General like an unknown key or null.
  const std::pair<const char*, const char*> cases[] = {
      {"editor", "editor"}, {"editor.code", "general"}, {"colours", "general"},
      {nullptr, "general"}, {"account", "general"},     {"sound", "sound"},
  };
  for (const auto& [target, shown] : cases) {
    // About is neither the fallback nor an expected answer, so a call that did nothing would show.
    tvu_app_settings_show(handle, "about");
    tvu_app_settings_show(handle, target);
    EXPECT_STREQ(tvu_app_settings_section(handle), shown) << (target ? target : "null");
    EXPECT_TRUE(view->pageOpen);
    EXPECT_TRUE(view->litRow.empty());
  }
}

TEST_F(AppSettingsCalls, TheQueueComesOutOldestFirstAndShowDropsOnlyItsOwn) {
  tvu_app_settings_show(handle, "sound");
  EXPECT_TRUE(drain().empty());
  tvu_app_settings_show(handle, "sound.volume");
  EXPECT_TRUE(drain().empty());

  // A press the host has not drained yet, then the host shows another section.
  view->push(AppSettingsView::kCommand, "reset");
  tvu_app_settings_show(handle, "editor");
  view->push(AppSettingsView::kClose, "");
  // The kinds are written as numbers to pin the values a C host sees: 2 is a command and 1 is a
  // close. The show between the two pushes leaves neither a trace nor a gap.
  EXPECT_EQ(drain(), (std::vector<std::pair<uint32_t, std::string>>{{2, "reset"}, {1, ""}}));

  view->push(AppSettingsView::kSectionShown, "sound");
  view->push(AppSettingsView::kCommand, "ai.new-token");
  TVUAppSettingsAction first{};
  TVUAppSettingsAction second{};
  ASSERT_TRUE(tvu_app_settings_next_action(handle, &first));
  EXPECT_EQ(first.kind, 4u);
  EXPECT_STREQ(first.text, "sound");
  ASSERT_TRUE(tvu_app_settings_next_action(handle, &second));
  EXPECT_EQ(second.kind, 2u);
  EXPECT_STREQ(second.text, "ai.new-token");
  // Compares the addresses, not the characters. After the second call first.text reads
  // "ai.new-token", which is why it was checked before that call.
  EXPECT_EQ(first.text, second.text);  // one buffer, the view's
  EXPECT_FALSE(tvu_app_settings_next_action(handle, &second));
  EXPECT_FALSE(tvu_app_settings_next_action(handle, nullptr));
}

TEST_F(AppSettingsCalls, InformationValues) {
  // Lines are split at the newline, then name from time at the tab. The second line has an empty
  // name and is dropped, leaving one entry.
  tvu_app_settings_set_info(handle, "ai-allowed", "A\t1718000000\n\t5");
  ASSERT_EQ(view->aiAllowed.size(), 1u);
  EXPECT_EQ(view->aiAllowed[0].name, "A");
  EXPECT_EQ(view->aiAllowed[0].time, 1718000000.0);
  // A new value replaces the list instead of adding to it. B has no time and gets 0; C keeps its
  // fraction.
  tvu_app_settings_set_info(handle, "ai-allowed", "B\nC\t1.5");
  ASSERT_EQ(view->aiAllowed.size(), 2u);
  EXPECT_EQ(view->aiAllowed[0].time, 0.0);
  EXPECT_EQ(view->aiAllowed[1].time, 1.5);
  tvu_app_settings_set_info(handle, "version", "2.0");
  tvu_app_settings_set_info(handle, "version", nullptr);
  EXPECT_EQ(view->version, "");
  tvu_app_settings_set_info(handle, nullptr, "2.0");
  EXPECT_EQ(view->version, "");
}

TEST_F(AppSettingsCalls, ANarrowViewShowingItsListHasNoSection) {
  tvu_view_set_size(handle, 400, 600);
  tvu_app_settings_show(handle, "sound");
  EXPECT_STREQ(tvu_app_settings_section(handle), "sound");
  // The view still remembers Sound as its section, but with the list in front the call answers
  // with an empty string.
  view->show(view->section, false);
  EXPECT_STREQ(tvu_app_settings_section(handle), "");
}

TEST_F(AppSettingsCalls, OtherHandlesDoNothing) {
  TVUViewHandle* board = tvu_view_create(TVU_VIEW_KIT, &fixed);
  // The cast gives both list elements one type; a bare nullptr beside a handle would not deduce.
  for (TVUViewHandle* h : {static_cast<TVUViewHandle*>(nullptr), board}) {
    tvu_app_settings_set_info(h, "version", "1");
    tvu_app_settings_show(h, "sound");
    EXPECT_STREQ(tvu_app_settings_section(h), "");
    TVUAppSettingsAction a{};
    EXPECT_FALSE(tvu_app_settings_next_action(h, &a));
  }
  tvu_view_destroy(board);
}

}  // namespace
