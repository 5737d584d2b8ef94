// The layout tree's operations: splitting, closing, docking, focus, shares, the
// main pane and tabs; each refusal leaves the tree as it was.
#include <string>

#include "editor/window/tests/layout_fixture.h"
#include "editor/window/pane_kinds.h"

namespace tvu {
namespace {

// Builds small layout trees and checks each operation by its return value and by the tree it
// leaves, read back as JSON or as the short panes() string. Pane ids are handed out in order, so
// the tests can name the panes they make: pane 1 comes from init and each split returns the next
// id. In panes() a pane reads kind#id from left to right through the tree, with a star on the main
// one. Refusals return false or 0, and several tests compare the JSON before and after to show
// that nothing moved.
TEST_F(LayoutTest, InitHoldsOneMainCodePane) {
  EXPECT_EQ(json(), R"({"focused":1,"maximized":0,"root":{"id":1,"main":true,"pane":"code"},"version":1})");
  EXPECT_EQ(layout.nextId, 2u);
}

TEST_F(LayoutTest, TheOnlyPaneCannotBeClosedOrDockedToAnEdge) {
  const std::string before = json();
  EXPECT_FALSE(layout.close(1));
  // Target 0 means the window itself, so a lone pane has nothing left to sit beside once it is
  // lifted out.
  for (uint32_t zone = kDockLeft; zone <= kDockBottom; ++zone) EXPECT_FALSE(layout.dock(1, 0, zone));
  EXPECT_FALSE(layout.setMaximized(1));
  EXPECT_EQ(json(), before);
}

TEST_F(LayoutTest, SplitStopsAtSixteenPanes) {
  // A split focuses its new pane, so each round splits the newest one and the tree grows deeper,
  // with n % 2 alternating the direction. Fourteen splits on top of the first pane make 15, one
  // short of the limit.
  for (uint32_t n = 1; n < kLayoutPanesMax - 1; ++n) ASSERT_NE(layout.split(layout.focused, n % 2, kPaneConsole), 0u);
  ASSERT_EQ(layout.paneCount(), 15u);
  EXPECT_EQ(layout.split(1, kSplitStacked, kPanePreview), 16u);
  EXPECT_EQ(layout.focused, 16u);
  const std::string full = json();
  // 0 is no pane's id, which lets split report a refusal through the same return value.
  EXPECT_EQ(layout.split(1, kSplitStacked, kPanePreview), 0u);
  EXPECT_EQ(json(), full);
}

TEST_F(LayoutTest, SplitRefusesBadArguments) {
  // One bad argument per call: a kind one past the last, a direction that is neither 0 nor 1, and
  // a pane that isn't in the tree.
  EXPECT_EQ(layout.split(1, kSplitSideBySide, kPaneKindCount), 0u);
  EXPECT_EQ(layout.split(1, 2, kPaneFiles), 0u);
  EXPECT_EQ(layout.split(9, kSplitSideBySide, kPaneFiles), 0u);
  // Ids past the readable range are never handed out.
  layout.nextId = kPaneIdMax + 1;
  EXPECT_EQ(layout.split(1, kSplitSideBySide, kPaneFiles), 0u);
  EXPECT_EQ(layout.paneCount(), 1u);
}

TEST_F(LayoutTest, SplitThenCloseMovesFocusToTheSibling) {
  ASSERT_EQ(layout.split(1, kSplitSideBySide, kPaneFiles), 2u);
  ASSERT_EQ(layout.split(2, kSplitStacked, kPaneConsole), 3u);
  // Kinds are shown by number: 2 is code, 0 is files and 12 is console.
  EXPECT_EQ(panes(), "2#1* 0#2 12#3");
  ASSERT_TRUE(layout.setMaximized(3));
  // Pane 3 is both maximized and focused here, so closing it must clear the first and hand the
  // second to its sibling, pane 2. Otherwise both fields would name a pane that is gone.
  EXPECT_TRUE(layout.close(3));
  EXPECT_EQ(layout.focused, 2u);
  EXPECT_EQ(layout.maximized, 0u);
  // Closing the main pane hands the main flag to no one when no document pane is left.
  EXPECT_TRUE(layout.close(1));
  // No star: the files pane is not a document kind, so the layout now has no main pane.
  EXPECT_EQ(panes(), "0#2");
  EXPECT_EQ(layout.focused, 2u);
  EXPECT_FALSE(layout.close(1));
}

TEST_F(LayoutTest, DockRefusals) {
  ASSERT_EQ(layout.split(1, kSplitSideBySide, kPaneFiles), 2u);
  const std::string before = json();
  // In order: a pane docked onto itself, a swap with the window, a zone past the last, a missing
  // pane and a missing target.
  EXPECT_FALSE(layout.dock(2, 2, kDockLeft));
  EXPECT_FALSE(layout.dock(2, 0, kDockCentre));
  EXPECT_FALSE(layout.dock(2, 1, kDockZoneCount));
  EXPECT_FALSE(layout.dock(7, 1, kDockLeft));
  EXPECT_FALSE(layout.dock(2, 7, kDockLeft));
  EXPECT_EQ(json(), before);
}

TEST_F(LayoutTest, DockToTheWindowEdgeAndBesideAPane) {
  ASSERT_EQ(layout.split(1, kSplitSideBySide, kPaneFiles), 2u);
  ASSERT_TRUE(layout.dock(2, 0, kDockLeft));
  const LayoutNode* root = layout.root;
  EXPECT_EQ(root->direction, kSplitSideBySide);
  EXPECT_EQ(root->a->pane.id, 2u);
  // The ratio is the share of child a. Docked to the left edge, pane 2 becomes a and takes 0.3 of
  // the window.
  EXPECT_DOUBLE_EQ(root->ratio, 0.3);
  EXPECT_EQ(layout.focused, 2u);

  ASSERT_TRUE(layout.dock(2, 1, kDockBottom));
  // The root is read again because lifting pane 2 out dissolves the split that the earlier pointer
  // named.
  root = layout.root;
  EXPECT_EQ(root->direction, kSplitStacked);
  EXPECT_EQ(root->a->pane.id, 1u);
  EXPECT_EQ(root->b->pane.id, 2u);
  // Docking beside a pane halves that pane's space, unlike the 0.3 a pane gets at a window edge.
  EXPECT_DOUBLE_EQ(root->ratio, 0.5);

  ASSERT_EQ(layout.split(2, kSplitSideBySide, kPaneConsole), 3u);
  ASSERT_TRUE(layout.dock(3, 0, kDockRight));
  EXPECT_EQ(layout.root->b->pane.id, 3u);
  // On the right the docked pane is child b, so its 0.3 is stored as 0.7 for a.
  EXPECT_DOUBLE_EQ(layout.root->ratio, 0.7);
  ASSERT_TRUE(layout.dock(1, 3, kDockTop));
  // Taking pane 1 away collapses its old split to pane 2 alone. Pane 3's place then becomes a
  // stacked split with 1 above 3, and the main flag travels with pane 1.
  EXPECT_EQ(panes(), "0#2 2#1* 12#3");
}

TEST_F(LayoutTest, DockToTheCentreSwapsWholePanes) {
  ASSERT_EQ(layout.split(1, kSplitSideBySide, kPaneFiles), 2u);
  ASSERT_TRUE(layout.addTab(1, "main"));
  // The centre zone trades places instead of splitting. Ids, tabs and the main flag go along with
  // their panes, and the docked pane takes the focus.
  ASSERT_TRUE(layout.dock(2, 1, kDockCentre));
  EXPECT_EQ(panes(), "0#2 2#1*");
  EXPECT_STREQ(layout.pane(1)->tabName(0), "main");
  EXPECT_EQ(layout.focused, 2u);
}

TEST_F(LayoutTest, SharesFocusKindsLocksAndTheMainPane) {
  ASSERT_EQ(layout.split(1, kSplitSideBySide, kPaneSprite), 2u);
  ASSERT_EQ(layout.split(2, kSplitStacked, kPaneInspector), 3u);
  // The nearest split of the direction: pane 3 lies under b of the side-by-side root.
  EXPECT_TRUE(layout.setShare(3, kSplitSideBySide, 0.2));
  // A share asked for a pane under b is stored as its complement: 1 - 0.2 = 0.8.
  EXPECT_DOUBLE_EQ(layout.root->ratio, 0.8);
  EXPECT_TRUE(layout.setShare(1, kSplitSideBySide, 0.01));
  // Pane 1 is child a, so its share is the ratio itself, and 0.01 is raised to the smallest one
  // allowed.
  EXPECT_DOUBLE_EQ(layout.root->ratio, kRatioMin);
  // Pane 1 has no stacked split above it, so there is no ratio to set.
  EXPECT_FALSE(layout.setShare(1, kSplitStacked, 0.5));

  // Only a document kind can be main: the inspector is refused, the sprite pane accepted.
  EXPECT_FALSE(layout.makeMain(3));
  EXPECT_TRUE(layout.makeMain(2));
  EXPECT_EQ(panes(), "2#1 5#2* 15#3");
  // Turning the main pane into a kind that shows no files passes the flag on.
  EXPECT_TRUE(layout.setKind(2, kPaneConsole));
  EXPECT_EQ(panes(), "2#1* 12#2 15#3");
  EXPECT_FALSE(layout.setKind(2, kPaneKindCount));

  // The code pane takes no lock, the inspector does.
  EXPECT_FALSE(layout.setLock(1, "hero"));
  EXPECT_TRUE(layout.setLock(3, "hero"));
  EXPECT_STREQ(layout.pane(3)->lock.data, "hero");
  EXPECT_FALSE(layout.setFocused(9));
  EXPECT_TRUE(layout.setFocused(3));
  EXPECT_TRUE(layout.setMaximized(2));
  // Maximizing moves the focus from pane 3 to the pane that fills the window.
  EXPECT_EQ(layout.focused, 2u);
  // 0 ends maximizing.
  EXPECT_TRUE(layout.setMaximized(0));
  EXPECT_EQ(layout.maximized, 0u);
}

TEST_F(LayoutTest, TabsAddChooseAndClose) {
  for (int i = 0; i < 24; ++i) ASSERT_TRUE(layout.addTab(1, ("t" + std::to_string(i)).c_str()));
  EXPECT_FALSE(layout.addTab(1, "t24"));
  EXPECT_FALSE(layout.addTab(1, "t3"));  // even an open name, once the pane is full
  EXPECT_EQ(layout.pane(1)->tabCount, 24u);
  EXPECT_FALSE(layout.addTab(1, ""));
  EXPECT_FALSE(layout.addTab(1, nullptr));

  Layout other;
  other.init(nullptr);
  for (const char* name : {"a.py", "b.py", "c.py"}) other.addTab(1, name);
  EXPECT_TRUE(other.addTab(1, "a.py"));  // already open: chosen, not added
  EXPECT_EQ(other.pane(1)->tabCount, 3u);
  EXPECT_EQ(other.pane(1)->tab, 0u);
  // With c.py chosen at index 2, closing index 0 shifts the later tabs down, so the choice must
  // become 1 to stay on c.py.
  ASSERT_TRUE(other.chooseTab(1, 2));
  ASSERT_TRUE(other.closeTab(1, 0));
  EXPECT_EQ(other.pane(1)->tab, 1u);
  EXPECT_STREQ(other.pane(1)->tabName(1), "c.py");
  ASSERT_TRUE(other.closeTab(1, 1));  // the chosen last tab: the one before it
  EXPECT_EQ(other.pane(1)->tab, 0u);
  EXPECT_STREQ(other.pane(1)->tabName(0), "b.py");
  // An index past the last tab reads as an empty name, while closing or choosing it is refused.
  EXPECT_STREQ(other.pane(1)->tabName(1), "");
  EXPECT_FALSE(other.closeTab(1, 1));
  EXPECT_FALSE(other.chooseTab(1, 1));
  ASSERT_TRUE(other.closeTab(1, 0));
  EXPECT_EQ(other.pane(1)->tabCount, 0u);
  EXPECT_EQ(other.pane(1)->tabs.count, 0u);
  other.destroy();
}

TEST_F(LayoutTest, OpenTabUsesTheMainPaneAndItsKind) {
  ASSERT_EQ(layout.split(1, kSplitSideBySide, kPanePreview), 2u);
  ASSERT_TRUE(layout.setMaximized(2));
  // openTab returns the id of the pane it used. Here it also turns the main pane from code to
  // sprite to suit the file, focuses it and ends the maximizing of pane 2, which would have hidden
  // it.
  EXPECT_EQ(layout.openTab("hero.png", kPaneSprite), 1u);
  EXPECT_EQ(layout.pane(1)->kind, kPaneSprite);
  EXPECT_EQ(layout.focused, 1u);
  EXPECT_EQ(layout.maximized, 0u);
  EXPECT_EQ(layout.openTab("notes", kPanePreview), 1u);  // not a document kind: the kind stays
  EXPECT_EQ(layout.pane(1)->kind, kPaneSprite);
  // shownTab answers tabCount, here 2, when the chosen tab doesn't fit the pane's kind. It doesn't
  // fall back to hero.png at index 0.
  EXPECT_EQ(layout.pane(1)->shownTab(), 2u);  // "notes" is no picture
  EXPECT_EQ(layout.openTab("", kPaneCode), 0u);
  ASSERT_TRUE(layout.setKind(1, kPaneConsole));
  EXPECT_EQ(layout.openTab("main", kPaneCode), 0u);  // no document pane left
}

TEST_F(LayoutTest, WhatATabNameSays) {
  ASSERT_TRUE(layout.addTab(1, "main"));
  ASSERT_TRUE(layout.setKind(1, kPaneSprite));
  // The one tab has no picture extension, so nothing is shown and the answer equals the count.
  EXPECT_EQ(layout.pane(1)->shownTab(), layout.pane(1)->tabCount);
  ASSERT_TRUE(layout.addTab(1, "HERO.PNG"));
  // Extensions match in either case.
  EXPECT_EQ(layout.pane(1)->shownTab(), 1u);

  EXPECT_TRUE(tabFits(kPaneTilemap, "levels/one.TILEMAP"));
  EXPECT_FALSE(tabFits(kPaneTilemap, "one.png"));
  EXPECT_FALSE(tabFits(kPaneCode, nullptr));
  // A name without an extension counts as code, kind 2.
  EXPECT_EQ(tabKind("levels/one"), 2);
  EXPECT_EQ(tabKind("hero.png"), 5);
  EXPECT_EQ(tabKind("jump.sfx"), -1);
  EXPECT_EQ(tabKind("sounds.soundbank"), 9);
  // The dot belongs to the folder, so the last part still has no extension.
  EXPECT_EQ(tabKind("levels.d/one"), 2);
  EXPECT_EQ(tabKind(""), -1);
  EXPECT_EQ(tabKind(nullptr), -1);
  // Only the .font.json ending is cut, and only if something is left in front of it. Other names
  // keep their extension.
  EXPECT_EQ(tabLabel("Pixel.font.json"), "Pixel");
  EXPECT_EQ(tabLabel(".font.json"), ".font.json");
  EXPECT_EQ(tabLabel("hero.png"), "hero.png");
  EXPECT_EQ(tabLabel(nullptr), "");
}

TEST_F(LayoutTest, CopiesAreDeepAndShapesCompareKindsAndRatios) {
  ASSERT_EQ(layout.split(1, kSplitSideBySide, kPaneFiles), 2u);
  ASSERT_TRUE(layout.addTab(1, "main"));
  Layout copy;
  copy.init(nullptr);
  copy.copyFrom(layout);
  // Copying a layout onto itself must leave it intact, not clear the tree it is about to read.
  copy.copyFrom(copy);
  EXPECT_EQ(jsonOf(copy), json());
  ASSERT_TRUE(copy.addTab(1, "other"));
  EXPECT_EQ(layout.pane(1)->tabCount, 1u);

  // The copy has one tab more, yet the shapes match at tolerance 0, because tabs are not part of
  // the shape.
  EXPECT_TRUE(copy.sameShape(layout, 0));
  ASSERT_TRUE(copy.setShare(1, kSplitSideBySide, 0.52));
  // The 1e-9 absorbs rounding, as a difference of 0.02 between two doubles need not come out
  // exactly.
  EXPECT_TRUE(copy.sameShape(layout, 0.02 + 1e-9));
  EXPECT_FALSE(copy.sameShape(layout, 0.01));
  ASSERT_TRUE(copy.setKind(2, kPaneFind));
  // A different kind fails at the widest tolerance, which loosens ratios only.
  EXPECT_FALSE(copy.sameShape(layout, 1));
  copy.clear();
  EXPECT_FALSE(copy.sameShape(layout, 1));
  Layout empty{nullptr, nullptr, 0, 0, 1};
  // Two layouts without a root have the same shape, but an empty one never matches a tree.
  EXPECT_TRUE(copy.sameShape(empty, 0));
  EXPECT_EQ(jsonOf(copy), R"({"focused":0,"maximized":0,"root":null,"version":1})");
  copy.destroy();
}

TEST_F(LayoutTest, ParentsAndIndexes) {
  ASSERT_EQ(layout.split(1, kSplitSideBySide, kPaneFiles), 2u);
  ASSERT_EQ(layout.split(1, kSplitStacked, kPaneConsole), 3u);
  // The root holds a stacked pair, 1 over 3, beside pane 2. Indexes follow that order, so pane 3
  // is at 1 and pane 2 at 2.
  EXPECT_EQ(layout.indexOf(3), 1);
  EXPECT_EQ(layout.indexOf(9), -1);
  EXPECT_EQ(layout.parentOf(layout.leaf(3)), layout.root->a);
  EXPECT_EQ(layout.parentOf(layout.root), nullptr);
  // A node outside the tree gets the same null answer as the root, so null alone doesn't prove a
  // node is the root.
  LayoutNode stray{};
  EXPECT_EQ(layout.parentOf(&stray), nullptr);
  EXPECT_EQ(layout.paneAt(3), nullptr);
}

}  // namespace
}  // namespace tvu
