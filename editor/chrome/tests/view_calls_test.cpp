// The view family of the C interface: what each call answers for a null handle,
// which kinds the factory makes, and the theme and metrics calls reaching views.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/chrome/tests/board_fixture.h"
#include "editor/capi/tvu.h"
#include "editor/kit/theme.h"

namespace tvu {
namespace {

// Drives views through the C calls alone, with an opaque handle from create to destroy, and checks
// what each call reports back. The tests cover kinds that can't be made, null handles and null
// outputs, and the two ways a view tells its host of change: the need for a new frame and the
// access generation. Theme, colour and metrics calls take no handle, so the last test sets shared
// state and puts its colours back before it ends.
TEST(ViewCalls, OnlyTheKitBoardIsMadeForNow) {
  TVUViewHandle* kit = tvu_view_create(TVU_VIEW_KIT, nullptr);
  ASSERT_NE(kit, nullptr);
  EXPECT_NE(tvu_view_instance(kit), 0u);
  tvu_view_destroy(kit);
  for (uint32_t kind : {1u, 10u, 85u, 192u, 208u, 219u}) EXPECT_EQ(tvu_view_create(kind, nullptr), nullptr) << kind;
}

TEST(ViewCalls, ANullHandleAnswersNothingAndChangesNothing) {
  TVUViewHandle* none = nullptr;
  tvu_view_destroy(none);
  tvu_view_set_size(none, 10, 10);
  tvu_view_set_dark(none, 1);
  tvu_view_set_touch(none, 1);
  tvu_view_set_platform(none, 1);
  tvu_view_set_focused(none, 1);
  tvu_view_set_sheet_window(none, 1);
  tvu_view_menu_select(none, 1, 1);
  tvu_view_field_end(none, 1, "x", 0);
  tvu_view_insert_text(none, "x", 1);
  tvu_view_set_marked_text(none, "x", 1, 0, 1);
  tvu_view_unmark_text(none);
  tvu_view_set_selection(none, 0, 1);
  EXPECT_EQ(tvu_view_sheet_height(none), 0.0f);
  EXPECT_EQ(tvu_view_instance(none), 0u);
  EXPECT_FALSE(tvu_view_needs_frame(none));
  EXPECT_EQ(tvu_view_frame(none, 1), nullptr);
  const TVUEvent ev{};
  EXPECT_FALSE(tvu_view_handle_event(none, &ev));
  const TVUTextInput* input = tvu_view_text_input(none);
  // This call hands out a record of zeros even for a null handle, so a host can read the result
  // without testing the pointer.
  ASSERT_NE(input, nullptr);
  const TVUTextInput zeros{};
  EXPECT_EQ(std::memcmp(input, &zeros, sizeof zeros), 0);
  // The buffer goes to two calls that must answer 0 without writing to it, not even a terminator;
  // the text is compared after the second.
  char buffer[8] = "keep";
  EXPECT_EQ(tvu_view_text_in_range(none, 0, 4, buffer, sizeof buffer), 0u);
  EXPECT_EQ(tvu_view_pixels(none, 1), nullptr);
  EXPECT_EQ(tvu_view_access_build(none), 0u);
  EXPECT_FALSE(tvu_view_access_do(none, 1, 1));
  EXPECT_EQ(tvu_view_access_text(none, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(tvu_view_access_count(none), 0u);
  TVUAccessNode node{};
  EXPECT_FALSE(tvu_view_access_node(none, 0, &node));
  // Not found is the largest 32-bit value because 0 is a real answer: the index of the root node.
  EXPECT_EQ(tvu_view_access_find(none, targetId("view")), 0xFFFFFFFFu);
  EXPECT_EQ(tvu_view_access_focus(none), 0u);
  EXPECT_EQ(tvu_view_access_generation(none), 0u);
}

TEST(ViewCalls, AnEventOrNodeOutputThatIsNullIsRefused) {
  TVUViewHandle* kit = tvu_view_create(TVU_VIEW_KIT, nullptr);
  tvu_view_set_size(kit, 800, 600);
  EXPECT_FALSE(tvu_view_handle_event(kit, nullptr));
  const uint32_t count = tvu_view_access_build(kit);
  EXPECT_EQ(tvu_view_access_count(kit), count);
  EXPECT_FALSE(tvu_view_access_node(kit, 0, nullptr));
  TVUAccessNode root{};
  ASSERT_TRUE(tvu_view_access_node(kit, 0, &root));
  // The root is node 0 and has no parent, which is written as -1. Valid indices run from 0 to
  // count - 1, so asking for count itself is refused below.
  EXPECT_EQ(root.parent, -1);
  EXPECT_STREQ(root.key, "view");
  EXPECT_FALSE(tvu_view_access_node(kit, count, &root));
  EXPECT_EQ(tvu_view_access_find(kit, targetId("view")), 0u);
  EXPECT_EQ(tvu_view_access_find(kit, targetId("kit.nothing")), 0xFFFFFFFFu);
  // A view that takes no text hands out the record of zeros.
  const TVUTextInput zeros{};
  EXPECT_EQ(std::memcmp(tvu_view_text_input(kit), &zeros, sizeof zeros), 0);
  tvu_view_destroy(kit);
}

TEST(ViewCalls, FocusAndAccessGenerationFollowTheView) {
  TVUViewHandle* kit = tvu_view_create(TVU_VIEW_KIT, nullptr);
  tvu_view_set_size(kit, 800, 600);
  tvu_view_access_build(kit);
  // The generation moves only when a build finds different content. Focusing the button raises it
  // by one at the next build, and building again with nothing changed leaves it alone.
  const uint32_t generation = tvu_view_access_generation(kit);
  EXPECT_NE(generation, 0u);
  EXPECT_TRUE(tvu_view_access_do(kit, targetId("kit.button.share"), kActionFocus));
  EXPECT_EQ(tvu_view_access_focus(kit), targetId("kit.button.share"));
  tvu_view_access_build(kit);
  EXPECT_EQ(tvu_view_access_generation(kit), generation + 1);  // the focused state is part of the hash
  tvu_view_access_build(kit);
  EXPECT_EQ(tvu_view_access_generation(kit), generation + 1);
  tvu_view_destroy(kit);
}

TEST(ViewCalls, SheetWindowFlagNeedsALayoutOnlyWhenItChanges) {
  TVUViewHandle* kit = tvu_view_create(TVU_VIEW_KIT, nullptr);
  tvu_view_set_size(kit, 800, 600);
  // Drawing a frame settles the view, so a later need for one can come only from the flag. A new
  // view's flag is off, which is why setting 0 changes nothing.
  tvu_view_frame(kit, 1);
  tvu_view_set_sheet_window(kit, 0);
  EXPECT_FALSE(tvu_view_needs_frame(kit));
  tvu_view_set_sheet_window(kit, 7);
  EXPECT_TRUE(tvu_view_needs_frame(kit));
  tvu_view_frame(kit, 2);
  tvu_view_set_sheet_window(kit, 1);  // any non-zero flag is the same "shown"
  EXPECT_FALSE(tvu_view_needs_frame(kit));
  EXPECT_EQ(tvu_view_sheet_height(kit), 0.0f);  // the board asks for no sheet height
  tvu_view_destroy(kit);
}

TEST(ViewCalls, ThemeAndMetricsCallsReachEveryView) {
  TVUViewHandle* kit = tvu_view_create(TVU_VIEW_KIT, nullptr);
  tvu_view_set_size(kit, 800, 600);
  const uint32_t before = tvu_view_frame(kit, 1)->layers[0].generation;
  // Copies the colour's value before the accent is replaced, to compare with later.
  const uint32_t light = storedLightTheme().accent;

  tvu_set_accent(0x3366CCFF, 0x6699FFFF);
  EXPECT_TRUE(tvu_view_needs_frame(kit));
  // Exactly one more: the new accent repaints the layer once.
  EXPECT_EQ(tvu_view_frame(kit, 2)->layers[0].generation, before + 1);
  EXPECT_NE(themeFor(false)->accent, light);
  // Zero for both accents removes the override and brings the theme's own accent back.
  tvu_set_accent(0, 0);
  EXPECT_EQ(themeFor(false)->accent, light);
  // This frame uses up the repaint that the accent caused; otherwise the check after the system
  // colours would pass without their doing anything.
  tvu_view_frame(kit, 3);

  TVUSystemColors colours{0x000000FF, 0xFFFFFFFF, 0x00FFFFFF, 0x000000FF, 0xFFFF00FF, 0x808080FF, 0x202020FF, 0};
  tvu_set_system_colors(&colours);
  colours.text = 0x123456FF;  // the core keeps its own copy
  ASSERT_NE(systemColors(), nullptr);
  EXPECT_EQ(systemColors()->text, 0xFFFFFFFFu);
  EXPECT_EQ(systemColors()->onAccent, 0x000000FFu);
  EXPECT_TRUE(tvu_view_needs_frame(kit));
  tvu_view_frame(kit, 4);
  // Null removes the system colours. They are shared by the whole process, so leaving them set
  // would change what later tests see.
  tvu_set_system_colors(nullptr);
  EXPECT_EQ(systemColors(), nullptr);
  tvu_view_frame(kit, 5);

  tvu_text_metrics_changed();
  EXPECT_TRUE(tvu_view_needs_frame(kit));
  tvu_view_destroy(kit);
}

}  // namespace
}  // namespace tvu
