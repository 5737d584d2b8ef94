// The accessibility bridge over a scripted tree on a manual clock: the
// throttle and the signature, elements kept across rebuilds, the tree's links
// around a parentless window node, hit tests, values, actions and the dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/linux/app/access/access_bridge.h"

namespace {

using tavlo_app::AccessBridge;
using tavlo_app::AccessElement;
using tavlo_app::ElementAction;
using tavlo_host::AccessNode;

// `parent` is an index into the tree's node list, -1 for none, so the order in which nodes are
// listed matters. The uid doubles as the key.
AccessNode node(const char* uid, int parent, uint32_t role, const char* name, double x, double y, double w, double h) {
  AccessNode n;
  n.uid = uid;
  n.key = uid;
  n.parent = parent;
  n.role = role;
  n.name = name;
  n.rect = {x, y, w, h};
  return n;
}

// The bridge reads its tree, clock and action results through callbacks that capture the fixture,
// so a test steers it by changing `tree` and `now` and then calling the bridge. `bridge` is
// declared last: the members its callbacks use are constructed before it and destroyed after it.
class Bridge : public ::testing::Test {
 protected:
  Bridge()
      : bridge(AccessBridge::Source{[this] { ++reads; return tree; },
                                    [this](const AccessNode& n, uint32_t action) {
                                      // Each action is recorded as the uid and the action's
                                      // number, for instance "c2:1" for a press on the Run button.
                                      acted.push_back(n.uid + ":" + std::to_string(action));
                                      return true;
                                    },
                                    [this] { return now; }, [this] { ++redraws; }}) {
    // A parentless window holding a toolbar with a Run button, and a document.
    tree.nodes = {node("w", -1, 1, "Hop", 0, 0, 800, 600), node("c1", 0, 3, "Toolbar", 0, 0, 800, 40),
                  node("c2", 1, 4, "Run", 10, 5, 60, 30), node("v3.1", 0, 14, "main.py", 0, 40, 800, 560)};
    // Run is the only node that offers an action; the toolbar offers none, which the refusal of
    // Increment relies on.
    tree.nodes[2].actions = tavlo_app::kAccessPress;
    tree.focus = "v3.1";
  }

  AccessNode::Tree tree;
  double now = 10;
  int reads = 0;
  int redraws = 0;
  std::vector<std::string> acted;
  AccessBridge bridge;
};

// Node "w" has parent -1 and gives no element of its own, so its children c1 and v3.1 become the
// roots, with a null parentElement. c2 still hangs below c1.
TEST_F(Bridge, AParentlessWindowLeavesItsChildrenAsRoots) {
  ASSERT_TRUE(bridge.rebuild(false));
  ASSERT_EQ(bridge.roots().size(), 2u);
  EXPECT_EQ(bridge.roots()[0]->node.uid, "c1");
  EXPECT_EQ(bridge.roots()[1]->node.uid, "v3.1");
  EXPECT_EQ(bridge.roots()[0]->parentElement, nullptr);
  ASSERT_EQ(bridge.roots()[0]->kids.size(), 1u);
  EXPECT_EQ(bridge.roots()[0]->kids[0]->parentElement, bridge.roots()[0]);
  EXPECT_EQ(bridge.roots()[1]->roleDescription(), std::string("document"));
  EXPECT_EQ(tavlo_app::dumpAccessElements(bridge),
            "toolbar \"Toolbar\" frame=0,0,800,40 id=c1\n"
            "  button \"Run\" frame=10,5,60,30 id=c2\n"
            "group \"main.py\" frame=0,40,800,560 id=v3.1 focused\n");
}

TEST_F(Bridge, RebuildsAreThrottledAndKeptWhileTheSignatureHolds) {
  ASSERT_TRUE(bridge.rebuild(false));
  AccessElement* run = bridge.element("c2");
  ASSERT_NE(run, nullptr);
  tree.nodes[2].name = "Stop";
  // The clock goes from 10 to 10.1, inside the 0.15 s since the last read. The unforced rebuild
  // returns false without calling the source, and the forced one right after gets through at the
  // same time.
  now += 0.1;
  EXPECT_FALSE(bridge.rebuild(false)) << "within 0.15 s nothing is read";
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(bridge.rebuild(true));
  EXPECT_EQ(bridge.element("c2"), run) << "the element is kept across rebuilds";
  EXPECT_EQ(run->node.name, "Stop");

  const std::string before = bridge.signature();
  // The x goes from 10 to 10.3, and both truncate to 10. The clock moves a full second as well, so
  // the false that follows comes from the unchanged signature and not from the throttle.
  tree.nodes[2].rect.x += 0.3;
  now += 1;
  EXPECT_FALSE(bridge.rebuild(false)) << "the same truncated numbers keep the signature";
  EXPECT_EQ(bridge.signature(), before);
  // This removes v3.1, the last node, and leaves c1 as the only root. No other node's index
  // shifts, so the parent links stay right.
  tree.nodes.pop_back();
  now += 1;
  EXPECT_TRUE(bridge.rebuild(false));
  EXPECT_EQ(bridge.element("v3.1"), nullptr);
  EXPECT_EQ(bridge.roots().size(), 1u);
}

TEST_F(Bridge, ValuesByRole) {
  AccessNode toggle = node("t", -1, 4, "Grid", 0, 0, 10, 10);
  toggle.state = tavlo_app::kAccessToggle | tavlo_app::kAccessChecked;
  AccessNode slider = node("s", -1, 19, "Volume", 0, 0, 10, 10);
  slider.current = 0.25f;
  // A copy of the slider with words of its own: value() prefers these to the number. Only the uid
  // changes, the key stays "s", and the lookup by "n" still finds it.
  AccessNode named = slider;
  named.uid = "n";
  named.value = "25 %";
  AccessNode radio = node("r", -1, 9, "Web", 0, 0, 10, 10);
  radio.state = tavlo_app::kAccessSelected;
  AccessNode text = node("x", -1, 16, "Hello", 0, 0, 10, 10);
  tree.nodes = {toggle, slider, named, radio, text};
  ASSERT_TRUE(bridge.rebuild(true));
  EXPECT_EQ(bridge.element("t")->value(), "1");
  EXPECT_EQ(bridge.element("t")->subrole(), std::string("toggle"));
  EXPECT_EQ(bridge.element("s")->value(), "0.25") << "a slider without words reports its current number";
  EXPECT_EQ(bridge.element("n")->value(), "25 %");
  EXPECT_EQ(bridge.element("r")->value(), "1");
  EXPECT_EQ(bridge.element("x")->value(), std::nullopt);
}

TEST_F(Bridge, ActionsGoBackToTheCoreAndRebuild) {
  ASSERT_TRUE(bridge.rebuild(false));
  EXPECT_TRUE(bridge.element("c2")->perform(ElementAction::Press));
  EXPECT_EQ(acted, std::vector<std::string>{"c2:1"});
  EXPECT_EQ(redraws, 1);
  // One read for the first rebuild and one after the action, although the clock never moved: the
  // throttle does not hold back the rebuild an action brings.
  EXPECT_EQ(reads, 2) << "an action forces a rebuild";

  tree.nodes[2].actions = tavlo_app::kAccessPress | tavlo_app::kAccessToggleAction;
  tree.nodes[2].state = tavlo_app::kAccessToggle;  // the signature holds states, not actions
  ASSERT_TRUE(bridge.rebuild(true));
  EXPECT_TRUE(bridge.element("c2")->perform(ElementAction::Press));
  EXPECT_EQ(acted.back(), "c2:2") << "the toggle action first when offered";

  // The actions still offer press and toggle, so the refusal comes from the disabled state alone.
  tree.nodes[2].state = tavlo_app::kAccessDisabled;
  ASSERT_TRUE(bridge.rebuild(true));
  EXPECT_FALSE(bridge.element("c2")->perform(ElementAction::Press)) << "a disabled button refuses press";
  EXPECT_FALSE(bridge.element("c1")->perform(ElementAction::Increment)) << "not offered";
  // Still the two actions from before: neither refused call reached the source.
  EXPECT_EQ(acted.size(), 2u);
}

TEST_F(Bridge, HitTestsFindTheDeepestElement) {
  // No rebuild comes first, so the hit test must fill the elements itself. The point (20, 10) lies
  // in the toolbar and in Run, which spans x 10 to 70 and y 5 to 35; the deeper one wins. At x 200
  // only the toolbar is left, and x 900 is beyond the 800 wide window.
  AccessElement* run = bridge.hitTest(20, 10);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->node.uid, "c2");
  EXPECT_EQ(bridge.hitTest(200, 10)->node.uid, "c1");
  EXPECT_EQ(bridge.hitTest(200, 300)->node.uid, "v3.1");
  EXPECT_EQ(bridge.hitTest(900, 10), nullptr);
}

}  // namespace
