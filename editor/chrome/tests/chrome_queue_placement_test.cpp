// The host action queue, and panes placed by the split tree with their minimum
// sizes, bars, dividers and targets.
#include <array>

#include "editor/chrome/tests/chrome_fixture.h"
#include "editor/kit/hit_targets.h"

namespace tvu::testing {
namespace {

TEST_F(ChromeTest, ActionsComeOutInOrderWithTheirTextsCut) {
  Chrome& c = newChrome();
  TVUChromeAction out{99, 7, 7, 0, nullptr, nullptr};
  EXPECT_EQ(tvu_chrome_next_action(handle(c), &out), 0);
  EXPECT_EQ(out.kind, 99u);  // left as it was
  EXPECT_EQ(out.pane, 7);

  const std::string longName(100, 'n');
  c.queue(kActionCommand, 3, 0, "run.run", nullptr);
  c.queue(kActionCommand, 4, 0, longName.c_str(), std::string(200, 't').c_str());
  ASSERT_EQ(tvu_chrome_next_action(handle(c), &out), 1);
  EXPECT_EQ(out.kind, 1u);
  EXPECT_EQ(out.pane, 3);
  EXPECT_STREQ(out.name, "run.run");
  EXPECT_STREQ(out.text, "");
  ASSERT_EQ(tvu_chrome_next_action(handle(c), &out), 1);
  EXPECT_EQ(std::string(out.name), longName.substr(0, 63));
  EXPECT_EQ(std::strlen(out.text), 159u);
  EXPECT_EQ(c.actionText.count, 0u);  // the pool empties with the queue

  c.queue(kActionShowsFile, 1, 0, "next", nullptr);
  EXPECT_EQ(c.actions[0].nameOffset, 0u);

  c.layoutChanged(false);
  c.layoutChanged(true);
  EXPECT_EQ(drain(c), (std::vector<std::string>{"5:next:", "2"}));
}

using Rect4 = std::array<float, 4>;

Rect4 contentOf(TVUChrome* h, uint32_t i) {
  TVUChromePane p{};
  EXPECT_EQ(tvu_chrome_pane(h, i, &p), 1);
  return {p.x, p.y, p.width, p.height};
}

TEST_F(ChromeTest, TheCodePresetAt1280By800IsPlacedUnderTheToolbar) {
  Chrome& c = newChrome(1280, 800);
  c.layout();
  TVUChrome* h = handle(c);
  EXPECT_EQ(contentOf(h, 0), (Rect4{0, 76, 217, 724}));     // files
  EXPECT_EQ(contentOf(h, 1), (Rect4{218, 76, 637, 724}));   // code
  EXPECT_EQ(contentOf(h, 2), (Rect4{856, 76, 424, 361}));   // preview
  EXPECT_EQ(contentOf(h, 3), (Rect4{856, 470, 424, 330}));  // console
  TVUChromePane p{};
  EXPECT_EQ(tvu_chrome_pane(h, 4, &p), 0);
  ASSERT_EQ(tvu_chrome_pane(h, 1, &p), 1);
  EXPECT_EQ(p.main, 1u);
  EXPECT_EQ(p.visible, 1u);
  EXPECT_EQ(tvu_chrome_pane_at(h, 300, 30), -1);  // the toolbar
  EXPECT_EQ(tvu_chrome_pane_at(h, 300, 60), 1);   // the code pane's bar
  EXPECT_EQ(tvu_chrome_pane_at(h, 217, 300), -1);  // the divider
  EXPECT_EQ(c.slots[1].view->width, 637);
  EXPECT_EQ(c.dividers.count, 3u);
}

// Two files panes side by side at a ratio, placed into a window `w` wide.
Chrome& twoPanes(ChromeTest& t, Chrome& c, float w, double ratio) {
  const std::string json = "{\"version\":1,\"focused\":1,\"root\":{\"split\":\"h\",\"ratio\":" + std::to_string(ratio) +
                           ",\"a\":{\"id\":1,\"pane\":\"files\"},\"b\":{\"id\":2,\"pane\":\"files\"}}}";
  EXPECT_EQ(tvu_chrome_set_layout(reinterpret_cast<TVUChrome*>(&c), json.c_str(), static_cast<uint32_t>(json.size())), 1);
  c.setChromeSize(w, 600);
  c.layout();
  (void)t;
  return c;
}

TEST_F(ChromeTest, SplitsKeepEachSidesMinimumWhereTheRoomAllows) {
  struct Case {
    float width;
    double ratio;
    float divider;
  } cases[] = {{1001, 0.5, 500}, {300, 0.5, 150}, {1000, 0.05, 200}, {1000, 0.95, 799}};
  for (const Case& k : cases) {
    Chrome& c = twoPanes(*this, newChrome(), k.width, k.ratio);
    ASSERT_EQ(c.dividers.count, 1u);
    EXPECT_EQ(c.dividers[0].line[0], k.divider) << k.width << " at " << k.ratio;
    EXPECT_EQ(c.slots[0].bar[2], k.divider);
    EXPECT_EQ(c.slots[1].bar[0], k.divider + 1);
    EXPECT_EQ(c.dividers[0].grab[0], k.divider - 4);
    EXPECT_EQ(c.dividers[0].firstPane, 1u);
  }
}

// A layout kept as shares of a 1600-point window: files, a sprite, a tile map and the
// preview side by side. In a smaller window each editor keeps the width its view
// asks for, and the other panes give way, below their own minimum when they must.
TEST_F(ChromeTest, EditorsKeepTheRoomTheirViewsAskForAndTheOtherPanesGiveWay) {
  const std::string json =
      "{\"version\":1,\"focused\":2,\"root\":{\"split\":\"h\",\"ratio\":0.15,\"a\":{\"id\":1,\"pane\":\"files\"},"
      "\"b\":{\"split\":\"h\",\"ratio\":0.24,\"a\":{\"id\":2,\"pane\":\"sprite\"},\"b\":{\"split\":\"h\",\"ratio\":0.32,"
      "\"a\":{\"id\":3,\"pane\":\"tilemap\"},\"b\":{\"id\":4,\"pane\":\"preview\"}}}}}";
  const float sprite = 330;
  const float tilemap = 350;
  struct Case {
    float width;
    float others;  // what the files and preview panes keep
  } cases[] = {{1280, 200}, {1000, 120}, {930, 120}};
  for (const Case& k : cases) {
    Chrome& c = newChrome(k.width, 800);
    ASSERT_EQ(tvu_chrome_set_layout(handle(c), json.c_str(), static_cast<uint32_t>(json.size())), 1);
    c.layout();
    ASSERT_EQ(c.slots.count, 4u);
    fake(c.slots[1].view).least[0] = sprite;
    fake(c.slots[2].view).least[0] = tilemap;
    c.layout();
    const auto widthOf = [&c](uint32_t i) { return c.slots[i].content[2] - c.slots[i].content[0]; };
    EXPECT_GE(widthOf(1), sprite) << k.width;
    EXPECT_GE(widthOf(2), tilemap) << k.width;
    EXPECT_GE(widthOf(0), k.others) << k.width;
    EXPECT_GE(widthOf(3), k.others) << k.width;
  }
}

TEST_F(ChromeTest, AShortPaneIsAllBarAndAMaximizedPaneHidesTheOthers) {
  Chrome& c = newChrome(1280, 44 + 20);
  c.layout();
  const PaneSlot& s = c.slots[1];
  EXPECT_EQ(s.bar[3] - s.bar[1], 20);
  EXPECT_EQ(s.content[3] - s.content[1], 0);

  c.setChromeSize(1280, 800);
  ASSERT_TRUE(c.layout_.setMaximized(c.slots[2].id));
  c.layout();
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    EXPECT_EQ(c.slots[i].placed, i == 2) << i;
    char id[32];
    std::snprintf(id, sizeof id, "pane.%u", c.slots[i].id);
    EXPECT_EQ(c.targets.find(targetId(id)) >= 0, i == 2) << id;
  }
  EXPECT_EQ(c.slots[0].content[2], 0);
  EXPECT_EQ(c.dividers.count, 0u);
  EXPECT_EQ(contentOf(handle(c), 2), (Rect4{0, 76, 1280, 724}));
  TVUChromePane p{};
  tvu_chrome_pane(handle(c), 0, &p);
  EXPECT_EQ(p.visible, 0u);
}

TEST_F(ChromeTest, TouchWidensBarsToolbarAndMinimums) {
  Chrome& c = newChrome(1280, 800);
  tvu_chrome_set_touch(handle(c), 1);
  c.layout();
  EXPECT_EQ(c.toolbarHeight, 52);
  EXPECT_EQ(c.slots[1].bar[3] - c.slots[1].bar[1], 44);
  EXPECT_EQ(c.slots[0].bar[2] - c.slots[0].bar[0], 240);  // the files pane's minimum width
}

}  // namespace
}  // namespace tvu::testing
