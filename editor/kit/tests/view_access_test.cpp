// The View's accessibility tree: nodes in reading order, states for hidden and
// partly hidden targets, the modal top level, actions and the text dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/kit/tests/view_test_view.h"

namespace tvu {
namespace {

using testing::TestView;

// The first call passes no buffer and only learns the length. The second offers one byte more,
// because the NUL is not counted in the returned length. The final resize drops that byte.
std::string dump(View& v) {
  const uint32_t length = v.accessText(nullptr, 0);
  std::string text(length + 1, '#');
  EXPECT_EQ(v.accessText(text.data(), length + 1), length);
  text.resize(length);
  return text;
}

TEST(ViewAccess, NodesFollowReadingOrderWithParentsAndDepths) {
  TestView v;
  v.lay = [](TestView& t) {
    t.standardLayout();
    // The field is registered after both buttons, but leading moves it to the front of its
    // siblings, so the expected keys read name, run, stop.
    t.targets.targets[t.index("toolbar.name")].leading = 1;
  };
  // No layout has run yet, so the id is computed from the name instead of being looked up among
  // the targets.
  v.focusId = targetId("toolbar.run");
  const uint32_t count = v.accessBuild();
  // The root, the toolbar with its three children, the list and its 20 rows make 26 nodes.
  ASSERT_EQ(count, 1u + 4 + 1 + 20);
  const TVUAccessNode& root = v.nodes[0];
  EXPECT_EQ(root.id, targetId("view"));
  EXPECT_EQ(root.role, uint32_t{kRoleDocument});
  EXPECT_EQ(root.parent, -1);
  EXPECT_EQ(root.depth, 0u);
  EXPECT_STREQ(root.label, "Test pane");
  EXPECT_STREQ(root.key, "view");
  EXPECT_EQ(root.w, 400);
  EXPECT_EQ(root.h, 300);

  const char* keys[] = {"toolbar", "toolbar.name", "toolbar.run", "toolbar.stop", "list", "list.row.0"};
  // Parents are indices into v.nodes: 0 is the root, 1 the toolbar and 5 the list. The root's
  // children have depth 1, and the rest checked here have depth 2.
  const int32_t parents[] = {0, 1, 1, 1, 0, 5};
  for (uint32_t i = 0; i < 6; ++i) {
    const TVUAccessNode& n = v.nodes[i + 1];
    EXPECT_STREQ(n.key, keys[i]);
    EXPECT_EQ(n.parent, parents[i]) << keys[i];
    EXPECT_EQ(n.depth, parents[i] == 0 ? 1u : 2u) << keys[i];
  }
  // Node 3 is toolbar.run and node 4 toolbar.stop. Comparing the whole state also proves that no
  // other bit is set.
  EXPECT_EQ(v.nodes[3].state, uint32_t{TVU_ACCESS_FOCUSED});
  EXPECT_EQ(v.nodes[4].state, uint32_t{kTargetDisabled});

  // Rows below the fold are offscreen and can be shown; the row under the band's top is partly hidden.
  v.setScroll(20);
  v.accessBuild();
  const TVUAccessNode& row0 = v.nodes[6];
  // Row 0 covers 40 to 80 in the content, so 20 to 60 in the view after scrolling by 20. The band
  // starts at 40, which leaves a visible strip from 40 to 60: y 40, height 20.
  EXPECT_EQ(row0.state, uint32_t{TVU_ACCESS_PARTLY_HIDDEN});
  EXPECT_EQ(row0.y, 40);
  EXPECT_EQ(row0.h, 20);
  // Rows start at node 6, so row 10 is node 16. Its top is at 440 - 20 = 420, below the 300-point
  // view.
  const TVUAccessNode& row10 = v.nodes[16];
  EXPECT_STREQ(row10.key, "list.row.10");
  EXPECT_EQ(row10.state, uint32_t{TVU_ACCESS_OFFSCREEN});
  // The row registered only the press action; the show action comes from being offscreen.
  EXPECT_EQ(row10.actions, uint32_t{kActionPress | kActionShow});
  EXPECT_EQ(v.nodes[5].state & TVU_ACCESS_OFFSCREEN, 0u);  // the list reaches into the view
}

TEST(ViewAccess, AModalTargetKeepsOnlyItsLayerAtTheTop) {
  TestView v;
  v.lay = [](TestView& t) {
    t.standardLayout();
    const int32_t popover = t.targets.add(-1, kRoleDialog, "popover", "Colour", 100, 50, 300, 250, kActionPress);
    t.targets.targets[popover].flags = kTargetModal;
    // Like the toolbar, the popover stays put when the content scrolls.
    t.targets.targets[popover].scrolls = 0;
    t.targets.targets[popover].layer = testing::kOverlayLayer;
    const int32_t ok = t.targets.add(popover, kRoleButton, "popover.ok", "OK", 200, 200, 280, 230, kActionPress);
    t.targets.targets[ok].scrolls = 0;
  };
  // Only the root, the popover and its button remain. The 25 targets of the standard layout are
  // left out while the modal one is shown.
  ASSERT_EQ(v.accessBuild(), 3u);
  EXPECT_STREQ(v.nodes[1].key, "popover");
  EXPECT_EQ(v.nodes[1].actions, 0u);  // a dialog takes no actions itself
  EXPECT_STREQ(v.nodes[2].key, "popover.ok");
  EXPECT_EQ(v.nodes[2].parent, 1);
  EXPECT_TRUE(v.modalShown());
}

TEST(ViewAccess, GenerationMovesOnlyWithTheTree) {
  TestView v;
  v.accessBuild();
  const uint32_t first = v.accessGeneration;
  EXPECT_EQ(first, 1u);
  v.accessBuild();
  EXPECT_EQ(v.accessGeneration, first);
  // Forcing a layout shows that the generation follows the content of the tree and not the number
  // of builds or layouts.
  v.needsLayout = 1;  // laid out again, the same tree
  v.accessBuild();
  EXPECT_EQ(v.accessGeneration, first);
  // Moving the focus changes only node states, and that is enough to count as a new tree.
  v.focusId = targetId("toolbar.run");
  v.accessBuild();
  EXPECT_EQ(v.accessGeneration, first + 1);
}

TEST(ViewAccess, Actions) {
  TestView v;
  const uint32_t run = targetId("toolbar.run");
  const uint32_t name = targetId("toolbar.name");
  EXPECT_FALSE(v.accessDo(targetId("nothing"), kActionPress));
  EXPECT_TRUE(v.accessDo(targetId("list.row.10"), kActionShow));
  // Row 10 ends at 40 + 11 * 40 = 480. Scrolling to 188 puts that edge at 292, 8 points above the
  // view's bottom.
  EXPECT_EQ(v.scrollY, 480 + 8 - 300);
  EXPECT_TRUE(v.accessDo(targetId("list.row.2"), kActionShow));
  EXPECT_EQ(v.scrollY, 120 - 8 - 40);  // 8 points below the band's top
  // The button did not register a focus action, so the view moves the focus itself and activate()
  // is not called.
  EXPECT_TRUE(v.accessDo(run, kActionFocus));
  EXPECT_EQ(v.focusId, run);
  EXPECT_TRUE(v.activations.empty());  // the button takes no focus action of its own
  // The field did register the focus action, so this one reaches activate().
  EXPECT_TRUE(v.accessDo(name, kActionFocus));
  EXPECT_TRUE(v.accessDo(run, kActionPress));
  // The disabled button lists the press action but is refused all the same.
  EXPECT_FALSE(v.accessDo(targetId("toolbar.stop"), kActionPress));
  EXPECT_FALSE(v.accessDo(targetId("toolbar"), kActionPress));  // no actions
  EXPECT_FALSE(v.accessDo(run, kActionIncrement));             // not one it accepts
  EXPECT_EQ(v.activations, (std::vector<std::pair<uint32_t, uint32_t>>{{name, kActionFocus}, {run, kActionPress}}));
}

TEST(ViewAccess, TextDump) {
  TestView v;
  std::string longLabel(600, 'x');
  v.lay = [&longLabel](TestView& t) {
    const int32_t ok = t.fixed(-1, kRoleButton, "ok", "OK", 10, 20, 40, 60, kActionPress);
    t.targets.targets[ok].flags = kTargetChecked;
    const int32_t field = t.fixed(-1, kRoleTextField, "name", "Name", 50, 20, 200, 50, kActionPress);
    t.targets.setValue(field, "Ada");
    const int32_t group = t.fixed(-1, kRoleGroup, "group", "Tools", 0, 100, 400, 150, 0);
    // Added without fixed(), so it scrolls with the content. At y 900 it lies below the 300-point
    // view and is dumped as offscreen.
    const int32_t off = t.targets.add(group, kRoleMenuItem, "far", "Far", 0, 900, 100, 930, kActionPress);
    t.targets.targets[off].flags = kTargetSelected | kTargetDisabled;
    // 99 stands for a role the dump has no word for, which it prints as a question mark.
    t.targets.add(-1, 99, "odd", "Odd", 0, 60, 10, 90, 0);
    t.fixed(-1, kRoleText, "long", longLabel.c_str(), 0, 200, 10, 210, 0);
  };
  const std::string text = dump(v);
  // Each depth indents by two spaces, and rectangles are printed as x, y, width, height: the edges
  // 10 20 40 60 become 10 20 30 40.
  const std::string expected =
      "document \"Test pane\" [0 0 400 300]\n"
      "  button \"OK\" checked [10 20 30 40]\n"
      "  text-field \"Name\" = Ada [50 20 150 30]\n"
      "  group \"Tools\" [0 100 400 50]\n"
      "    menu-item \"Far\" selected disabled offscreen [0 900 100 30]\n"
      "  ? \"Odd\" [0 60 10 30]\n";
  ASSERT_GE(text.size(), expected.size());
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  const std::string last = text.substr(expected.size());
  EXPECT_EQ(last.size(), 511u);  // the 600-byte label's line is cut
  EXPECT_EQ(last.substr(0, 8), "  text \"");

  // A capacity of zero must leave even a real buffer alone and still return the full length.
  char untouched[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(v.accessText(untouched, 0), text.size());
  EXPECT_EQ(untouched[0], 'a');
  const size_t firstLine = text.find('\n') + 1;
  // Five spare bytes cannot hold the second line, so it is left out whole. The returned length is
  // still that of the full text, which tells a caller that the buffer was too small.
  std::vector<char> shortBuffer(firstLine + 5, '#');
  EXPECT_EQ(v.accessText(shortBuffer.data(), static_cast<uint32_t>(shortBuffer.size())), text.size());
  EXPECT_EQ(std::string(shortBuffer.data()), text.substr(0, firstLine));  // whole lines, then the NUL
}

}  // namespace
}  // namespace tvu
