// Hit targets: ids, hit-testing in both passes, hit margins and the rectangles
// shown to the accessibility tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/kit/hit_targets.h"
#include "editor/base/tests/counting_allocator.h"

namespace tvu {
namespace {

// Builds small lists of targets and checks how a point is matched to one, how small targets get
// margins, and which rectangles are reported. A list is filled with add, adjusted in place, then
// passed through grow, which writes the pads that hitRect and hitAt use. grow remembers a hash of
// its inputs and does nothing while they are unchanged; a hash of 0 makes it run. Targets refer to
// each other and are returned by index, with -1 for none, and the order of adding decides between
// overlapping ones.
constexpr uint32_t kPress = kActionPress;

// Owns one Targets for the length of a test, in a 400 by 400 view unless told otherwise. The
// destructor frees it, so a test that stops at a failed ASSERT does not leak.
struct List {
  Targets t;
  explicit List(float width = 400, float height = 400) {
    t.init(nullptr);
    t.viewWidth = width;
    t.viewHeight = height;
  }
  ~List() { t.destroy(); }
  int32_t button(const char* name, float x0, float y0, float x1, float y1, int32_t parent = -1,
                 uint32_t role = kRoleButton, uint32_t actions = kPress) {
    // The name also serves as the label. The result is the new target's index, which later serves
    // as a parent or as an expected hit.
    return t.add(parent, role, name, name, x0, y0, x1, y1, actions);
  }
  // A target that stays put while the view scrolls.
  int32_t fixedButton(const char* name, float x0, float y0, float x1, float y1) {
    const int32_t i = button(name, x0, y0, x1, y1);
    // Cleared afterwards because add makes every new target a scrolling one.
    t.targets[i].scrolls = 0;
    return i;
  }
};

void expectPads(const Target& t, float left, float top, float right, float bottom) {
  EXPECT_FLOAT_EQ(t.pad[0], left);
  EXPECT_FLOAT_EQ(t.pad[1], top);
  EXPECT_FLOAT_EQ(t.pad[2], right);
  EXPECT_FLOAT_EQ(t.pad[3], bottom);
}

TEST(Targets, IdsFoldTheNameHashAndSurviveARebuild) {
  // FNV-1a 64 of the single NUL byte is 0xaf63bd4c8601b7df; its halves XOR to 0x29620a93.
  EXPECT_EQ(targetId(""), 0x29620a93u);
  // The hash takes in the terminating NUL, and null is treated as the empty string, so both give
  // the same id.
  EXPECT_EQ(targetId(nullptr), 0x29620a93u);

  List l;
  l.button("kit.button.run", 0, 0, 10, 10);
  // Copied out because clear empties the list. The name comes back at index 1 below, which shows
  // that the id depends on neither position nor earlier content.
  const uint32_t run = l.t.targets[0].id;
  l.t.clear();
  l.button("kit.button.stop", 0, 0, 10, 10);
  l.button("kit.button.run", 50, 50, 60, 60);
  EXPECT_EQ(l.t.targets[1].id, run);
  EXPECT_NE(l.t.targets[0].id, run);
  EXPECT_EQ(run, targetId("kit.button.run"));
  EXPECT_STREQ(l.t.text(l.t.targets[1].name), "kit.button.run");
}

TEST(Targets, PoolListAndFind) {
  testing::CountingAllocator counting;
  Targets t;
  t.init(&counting.allocator);
  // The pool opens with a NUL, so offset 0 is the empty string. Null and "" both return 0 without
  // adding bytes, and the first real string starts at 1.
  ASSERT_EQ(t.pool.count, 1u);
  EXPECT_EQ(t.pool[0], '\0');
  EXPECT_EQ(t.string(nullptr), 0u);
  EXPECT_EQ(t.string(""), 0u);
  const uint32_t hello = t.string("hello");
  EXPECT_EQ(hello, 1u);
  EXPECT_STREQ(t.text(hello), "hello");

  // Equal names are all kept as separate targets, and find answers with the first.
  for (int i = 0; i < 20; ++i) t.add(-1, kRoleButton, "same.name", "Label", 0, 0, 10, 10, kPress);
  const int32_t other = t.add(-1, kRoleText, "other", nullptr, 0, 0, 10, 10, 0);
  EXPECT_EQ(t.count, 21u);
  EXPECT_EQ(t.find(targetId("same.name")), 0);
  EXPECT_EQ(t.find(targetId("other")), other);
  EXPECT_EQ(t.find(targetId("missing")), -1);

  const Target& fresh = t.targets[other];
  EXPECT_EQ(fresh.label, 0u);
  EXPECT_EQ(fresh.value, 0u);
  EXPECT_EQ(fresh.scrolls, 1);
  // Or-ing the fields together is zero only when each of them is.
  EXPECT_EQ(fresh.flags | fresh.layer | fresh.data[0] | fresh.data[1] | fresh.leading | fresh.across, 0u);
  t.setValue(other, "42 %");
  t.setRange(other, 0, 100, 42, 1);
  EXPECT_STREQ(t.text(t.targets[other].value), "42 %");
  EXPECT_EQ(t.targets[other].range[2], 42);

  t.clear();
  EXPECT_EQ(t.count, 0u);
  // clear keeps the leading NUL, so offset 0 still reads as an empty string after it.
  EXPECT_EQ(t.pool.count, 1u);
  EXPECT_EQ(t.pool[0], '\0');
  EXPECT_EQ(t.growHash, 0u);
  t.destroy();
  EXPECT_EQ(counting.allocs.size(), counting.frees.size());
  EXPECT_EQ(t.targets, nullptr);
}

// One query against a freshly built list. A slop of 0 asks for exact hits; a larger one also
// accepts a target whose edge is less than that far away. expected is an index, or -1.
struct HitCase {
  const char* what;
  std::function<void(List&)> build;
  float x, y, scrollY, slop;
  int32_t expected;
};

TEST(Targets, HitAt) {
  const auto overlapping = [](List& l) {
    l.button("a", 0, 0, 50, 50);
    l.button("b", 20, 20, 70, 70);
  };
  const auto textOverButton = [](List& l) {
    l.button("button", 0, 0, 50, 50);
    l.button("text", 0, 0, 100, 100, -1, kRoleText, 0);
  };
  const auto headerOverList = [](List& l) {
    // Scrolling targets can be hit only within the band from 40 to 200. The row was added later
    // and would otherwise win at y 20, although the header covers it there.
    l.t.bandTop = 40;
    l.t.bandBottom = 200;
    l.fixedButton("header", 0, 0, 100, 40);
    l.button("row", 0, 0, 100, 30);  // scrolls: drawn under the header
  };
  const auto scrolledAndFixed = [](List& l) {
    // Scrolled by 90, this one appears at 10 to 40: a touch at y 15 is looked up at 15 + 90 = 105.
    // The fixed one stays at 100 to 130.
    l.button("scrolling", 0, 100, 100, 130);
    l.fixedButton("fixed", 0, 100, 100, 130);
  };
  // The right edge is at 130, so x 135 is 5 away and x 136 is 6 away. The slop's limit is
  // exclusive, so 6 misses with a slop of 6.
  const auto oneButton = [](List& l) { l.button("b", 100, 100, 130, 130); };
  // The centres are at 115 and 155, so the gap's middle is 135. At 134.5 the distances are 19.5
  // and 20.5, which picks the left one. On a tie the earlier target stays, the reverse of a direct
  // hit on overlapping ones.
  const auto twoButtons = [](List& l) {
    l.button("a", 100, 100, 130, 130);
    l.button("b", 140, 100, 170, 130);
  };
  // The limits lie wholly to the right of the button, which leaves an empty rectangle at x 200. A
  // touch at 202 is within the slop of it and still must not find it.
  const auto acrossNothing = [](List& l) { l.t.showAcross(l.button("clip", 100, 100, 130, 130), 200, 300); };
  const auto acrossAll = [](List& l) { l.t.showAcross(l.button("clip", 100, 100, 130, 130), 0, 300); };

  const HitCase cases[] = {
      {"later of two overlapping wins", overlapping, 30, 30, 0, 0, 1},
      {"earlier one outside the overlap", overlapping, 10, 10, 0, 0, 0},
      {"text is never hit", textOverButton, 75, 75, 0, 6, -1},
      {"button under text is hit", textOverButton, 10, 10, 0, 0, 0},
      {"scrolling row above the band", headerOverList, 10, 20, 0, 0, 0},
      {"scrolling row above the band, touch", headerOverList, 10, 20, 0, 6, 0},
      {"scrolling target at y + scrollY", scrolledAndFixed, 10, 15, 90, 0, 0},
      {"fixed target ignores scrollY", scrolledAndFixed, 10, 110, 90, 0, 1},
      {"nothing at the unscrolled place", scrolledAndFixed, 10, 15, 0, 0, -1},
      {"5 outside with slop 6", oneButton, 135, 115, 0, 6, 0},
      {"5 outside with slop 0", oneButton, 135, 115, 0, 0, -1},
      {"6 outside with slop 6", oneButton, 136, 115, 0, 6, -1},
      {"5 above with slop 6", oneButton, 115, 95, 0, 6, 0},
      {"nearer centre: the left one", twoButtons, 134.5f, 115, 0, 6, 0},
      {"nearer centre: the right one", twoButtons, 135.5f, 115, 0, 6, 1},
      {"equal distance keeps the earlier", twoButtons, 135, 115, 0, 6, 0},
      {"across with no width is skipped", acrossNothing, 202, 115, 0, 6, -1},
      {"across with width is found", acrossAll, 132, 115, 0, 6, 0},
  };
  for (const HitCase& c : cases) {
    List l;
    c.build(l);
    EXPECT_EQ(l.t.hitAt(c.x, c.y, c.scrollY, c.slop), c.expected) << c.what;
  }
}

TEST(Targets, GrowALoneButtonToTheMinimumSize) {
  for (const float minSize : {24.0f, 44.0f}) {
    List l;
    l.t.minSize = minSize;
    l.button("b", 100, 100, 110, 110);
    l.t.grow();
    // The missing size is split evenly over both sides: 7 each for a minimum of 24 and 17 each for
    // 44.
    const float g = (minSize - 10) / 2;
    expectPads(l.t.targets[0], g, g, g, g);
    EXPECT_EQ(l.t.hitAt(100 - g, 100 - g, 0, 0), 0);
    // The grown corner itself belongs to the button; half a point further left does not.
    EXPECT_EQ(l.t.hitAt(100 - g - 0.5f, 105, 0, 0), -1);
  }
}

TEST(Targets, GrowStaysInsideTheView) {
  List l(400, 400);
  l.fixedButton("corner", 2, 388, 12, 398);  // a fixed button at the bottom left
  l.t.grow();
  // 14 points are missing on each axis. Only 2 fit between the button and the left and bottom
  // edges of the view, so the opposite sides take the other 12.
  expectPads(l.t.targets[0], 2, 12, 12, 2);
}

TEST(Targets, NeighboursShareTheGapAndGrowOutward) {
  List l;
  l.button("a", 100, 100, 110, 110);
  l.button("b", 114, 100, 124, 110);
  l.t.grow();
  // The gap of 4 is split 2 and 2, and the outer side makes up the rest: 12 + 10 + 2 = 24. Nothing
  // limits the vertical, so it gets the plain 7 and 7.
  expectPads(l.t.targets[0], 12, 7, 2, 7);
  expectPads(l.t.targets[1], 2, 7, 12, 7);
  EXPECT_EQ(l.t.hitAt(111.9f, 105, 0, 0), 0);
  // The shared border at 112 belongs to the right button alone: left edges are inclusive and right
  // edges exclusive, so no point falls to both.
  EXPECT_EQ(l.t.hitAt(112, 105, 0, 0), 1);
}

TEST(Targets, DiagonalNeighboursGiveBackTheirOverlap) {
  // Diagonal neighbours do not limit each other's growth, so their margins
  // meet; each gives back half of the overlap on the axis where it is thinner.
  struct Case {
    float bx, by;
    float a[4], b[4];
  };
  // With pads of 7, the first button reaches 117 and the second starts at 111, an overlap of 6 by
  // 6. Each gives back 3 and keeps 4; on equal thickness it is the sides that give way. In the
  // second case the overlap is 7 wide and 6 high, so top and bottom do.
  const Case cases[] = {
      {118, 118, {7, 7, 4, 7}, {4, 7, 7, 7}},  // 6 by 6: the facing sides
      {117, 118, {7, 7, 7, 4}, {7, 4, 7, 7}},  // 7 wide, 6 high: top and bottom
  };
  for (const Case& c : cases) {
    List l;
    l.button("a", 100, 100, 110, 110);
    l.button("b", c.bx, c.by, c.bx + 10, c.by + 10);
    l.t.grow();
    expectPads(l.t.targets[0], c.a[0], c.a[1], c.a[2], c.a[3]);
    expectPads(l.t.targets[1], c.b[0], c.b[1], c.b[2], c.b[3]);
  }
}

// Each is 10 by 10, well under the minimum, so a button in its place would have grown by 7.
TEST(Targets, WindowDocumentAndSliderKeepExactRectangles) {
  for (const uint32_t role : {kRoleWindow, kRoleDocument, kRoleSlider}) {
    List l;
    l.button("r", 100, 100, 110, 110, -1, role);
    l.t.grow();
    expectPads(l.t.targets[0], 0, 0, 0, 0);
  }
}

TEST(Targets, SqueezedButtonGrowsInsideItsRow) {
  // Three list rows 24 high; a 10-point button near the top of the middle row.
  List l;
  l.button("row.1", 0, 76, 400, 100, -1, kRoleListItem);
  const int32_t row = l.button("row.2", 0, 100, 400, 124, -1, kRoleListItem);
  l.button("row.3", 0, 124, 400, 148, -1, kRoleListItem);
  // Passing the row as parent is what lets the button grow over the row's area instead of treating
  // it as a neighbour.
  const int32_t button = l.button("row.2.delete", 300, 102, 310, 112, row);
  l.t.grow();
  // Between the rows above and below it could only reach 1 up and 6 down (17
  // high); inside its own row it fills the row from top to bottom.
  expectPads(l.t.targets[button], 7, 2, 7, 12);
  const Rect hit = l.t.hitRect(l.t.targets[button]);
  EXPECT_FLOAT_EQ(hit.y0, 100);
  EXPECT_FLOAT_EQ(hit.y1, 124);
  // The row is already 24 high and 400 wide, so it needs no margin of its own.
  expectPads(l.t.targets[row], 0, 0, 0, 0);
  EXPECT_EQ(l.t.hitAt(305, 101, 0, 0), button);
  // One point above the row's top the hit goes to the first row: the button's margin does not
  // spill over.
  EXPECT_EQ(l.t.hitAt(305, 99, 0, 0), 0);
}

TEST(Targets, GrowRunsOnlyWhenItsInputsChange) {
  List l;
  l.button("a", 100, 100, 110, 110);
  l.t.grow();
  const uint64_t key = l.t.growHash;
  // A computed key must differ from 0, since 0 is the value that forces the next run.
  EXPECT_NE(key, 0u);
  l.t.targets[0].pad[0] = 99;  // a stale pad shows whether grow ran again
  l.t.grow();
  EXPECT_EQ(l.t.growHash, key);
  EXPECT_EQ(l.t.targets[0].pad[0], 99);

  l.t.targets[0].flags = kTargetChecked;  // not an input of the margins
  l.t.grow();
  EXPECT_EQ(l.t.targets[0].pad[0], 99);

  l.t.showAcross(0, 0, 400);
  EXPECT_EQ(l.t.growHash, 0u);
  l.t.grow();
  // The planted 99 is replaced by (24 - 10) / 2 = 7, so grow did run.
  EXPECT_EQ(l.t.targets[0].pad[0], 7);
  EXPECT_EQ(l.t.growHash, key);  // across is not in the key; showAcross forces the run

  l.t.targets[0].pad[0] = 99;
  // add resets the hash by itself. The new button is too far away to limit the first, so its pad
  // comes back as 7.
  l.button("b", 300, 300, 310, 310);
  EXPECT_EQ(l.t.growHash, 0u);
  l.t.grow();
  EXPECT_EQ(l.t.targets[0].pad[0], 7);

  l.t.targets[0].pad[0] = 99;
  l.t.targets[0].x1 = 111;  // a view moving a target directly also counts
  l.t.grow();
  // The width is now 11, so (24 - 11) / 2 = 6.5. The hash was not reset here; the changed
  // rectangle alone gave a different key.
  EXPECT_FLOAT_EQ(l.t.targets[0].pad[0], 6.5f);

  l.t.targets[0].pad[0] = 99;
  l.t.minSize = 44;
  l.t.grow();
  // The minimum size is part of the key as well: (44 - 11) / 2 = 16.5.
  EXPECT_FLOAT_EQ(l.t.targets[0].pad[0], 16.5f);
}

TEST(Targets, ParentLoopsDoNotHang) {
  List l;
  l.button("a", 100, 100, 110, 110);
  l.button("b", 114, 100, 124, 110);
  l.t.targets[0].parent = 1;
  l.t.targets[1].parent = 0;  // each the other's ancestor: not neighbours
  l.t.grow();
  // As neighbours they would have shared the gap with pads of 2 and 12; 7 all round shows that
  // each was left out of the other's limits. The walk up the parents has to end even though the
  // chain has no root.
  expectPads(l.t.targets[0], 7, 7, 7, 7);
}

TEST(Targets, AcrossLimitsAndClipping) {
  List l;
  const int32_t i = l.button("clip", 100, 0, 130, 30);
  // Taken out of scrolling so that the band cannot cut it, and clipped reports the across limits
  // alone.
  l.t.targets[i].scrolls = 0;
  struct Case {
    float from, to;
    float x0, x1;
    bool clipped;
  };
  // A side counts as clipped once half a point or more is lost: 0.4 on the left does not count,
  // 130 - 129.4 = 0.6 on the right does. Limits given in the wrong order, 120 and 110, collapse to
  // 120 and leave no width.
  const Case cases[] = {
      {0, 400, 100, 130, false},
      {110, 200, 110, 130, true},
      {100.4f, 200, 100.4f, 130, false},  // lost under half a point
      {0, 129.4f, 100, 129.4f, true},
      {200, 300, 200, 200, true},   // right of the target: no width, at the near limit
      {0, 50, 50, 50, true},        // left of it
      {120, 110, 120, 120, true},   // the limits never cross
  };
  for (const Case& c : cases) {
    l.t.showAcross(i, c.from, c.to);
    EXPECT_GE(l.t.targets[i].acrossTo, l.t.targets[i].acrossFrom);
    const Rect hit = l.t.hitRect(l.t.targets[i]);
    EXPECT_FLOAT_EQ(hit.x0, c.x0) << c.from << ".." << c.to;
    EXPECT_FLOAT_EQ(hit.x1, c.x1) << c.from << ".." << c.to;
    // Starts as the opposite of the expected answer, so a call that failed to set it would show.
    bool clipped = !c.clipped;
    const Rect access = l.t.accessRect(l.t.targets[i], 0, &clipped);
    EXPECT_EQ(clipped, c.clipped) << c.from << ".." << c.to;
    EXPECT_FLOAT_EQ(access.x0, c.x0);
  }
}

TEST(Targets, ViewAndAccessRectanglesFollowTheScroll) {
  List l;
  l.t.bandTop = 50;
  l.t.bandBottom = 300;
  const int32_t s = l.button("scrolling", 0, 100, 30, 130);
  const int32_t f = l.button("fixed", 0, 100, 30, 130);
  l.t.targets[f].scrolls = 0;

  const Rect sv = l.t.viewRect(l.t.targets[s], 60);
  const Rect fv = l.t.viewRect(l.t.targets[f], 60);
  // Scrolling moves the target up by the offset, 100 - 60 = 40, while the fixed one below stays at
  // 100.
  EXPECT_EQ(sv.y0, 40);
  EXPECT_EQ(sv.y1, 70);
  EXPECT_EQ(fv.y0, 100);
  EXPECT_EQ(fv.y1, 130);

  bool clipped = true;
  Rect r = l.t.accessRect(l.t.targets[s], 0, &clipped);
  EXPECT_FALSE(clipped);
  EXPECT_EQ(r.y0, 100);
  r = l.t.accessRect(l.t.targets[s], 60, &clipped);  // the top 10 points are under the band's top
  EXPECT_TRUE(clipped);
  // The target stands at 40 to 70 in the view, and the band starts at 50, so 20 points are left.
  EXPECT_EQ(r.y0, 50);
  EXPECT_EQ(r.y1, 70);
  r = l.t.accessRect(l.t.targets[s], 400, &clipped);  // scrolled out entirely: no height
  EXPECT_TRUE(clipped);
  // Compared as a height because an empty rectangle is the rule here, wherever it ends up.
  EXPECT_EQ(r.y1 - r.y0, 0);
  r = l.t.accessRect(l.t.targets[f], 60, &clipped);  // the band cuts only scrolling targets
  EXPECT_FALSE(clipped);
  EXPECT_EQ(r.y0, 100);
  // The clipped result is optional, and null is accepted for it.
  l.t.accessRect(l.t.targets[f], 60, nullptr);
}

}  // namespace
}  // namespace tvu
