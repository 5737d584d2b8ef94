// The View's frames: retained and volatile layers, what rebuilds them, the
// frame record, layout on demand and the requests with their answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/base/l10n.h"
#include "editor/kit/tests/view_test_view.h"
#include "editor/base/text_metrics.h"
#include "editor/prefs/prefs.h"

namespace tvu {
namespace {

using testing::TestView;

// Returns null when the frame has no layer with this id.
const TVULayer* layerOf(const TVUFrame* f, uint32_t id) {
  for (uint32_t i = 0; i < f->layer_count; ++i) {
    if (f->layers[i].id == id) return &f->layers[i];
  }
  return nullptr;
}

// Dereferences the result unchecked, so the id must be in the frame. TestView declares its three
// layers in every build, which makes this hold here.
uint32_t generationOf(const TVUFrame* f, uint32_t id) { return layerOf(f, id)->generation; }

TEST(ViewFrame, RetainedLayersKeepTheirGenerationsUntilSomethingTheyDependOnMoves) {
  TestView v;
  double now = 1;
  const TVUFrame* f = v.buildFrame(now);
  ASSERT_EQ(f->layer_count, 3u);
  const uint32_t bar = generationOf(f, testing::kToolbarLayer);
  const uint32_t list = generationOf(f, testing::kListLayer);
  EXPECT_FALSE(v.needsFrame());
  f = v.buildFrame(now += 0.1);
  EXPECT_EQ(generationOf(f, testing::kToolbarLayer), bar);
  EXPECT_EQ(generationOf(f, testing::kListLayer), list);
  // The draw count backs up the generation: the second frame reused the recorded toolbar commands.
  EXPECT_EQ(v.toolbarDrawn, 1u);
  // Layers come in the order build() declares them, so index 1 is the list.
  EXPECT_EQ(f->layers[1].flags, uint32_t{TVU_LAYER_SCROLL_Y});

  // Applying and undoing are both tested as changes. The undo also puts back settings held outside
  // the view, such as the accent, the preference and the locale, so later tests start from the
  // same state.
  struct Change {
    const char* what;
    std::function<void()> apply;
    std::function<void()> undo;
  };
  const Change changes[] = {
      {"accent", [] { setAccent(0x3366CCFF, 0x6699FFFF); }, [] { setAccent(0, 0); }},
      {"host appearance", [&] { v.setDark(false); }, [&] { v.setDark(true); }},
      {"appearance preference", [] { prefs::set(prefs::kRowAppearance, prefs::kAppearanceLight); },
       [] { prefs::set(prefs::kRowAppearance, prefs::kAppearanceAutomatic); }},
      {"touch", [&] { v.setTouch(true); }, [&] { v.setTouch(false); }},
      {"text metrics", [] { textMetricsChanged(); }, [] { textMetricsChanged(); }},
      {"locale", [] { l10nSetLocale(1); }, [] { l10nSetLocale(0); }},
  };
  for (const Change& c : changes) {
    for (const auto& step : {c.apply, c.undo}) {
      // This frame settles whatever the step before left pending, so the generations read next are
      // a steady starting point.
      f = v.buildFrame(now += 0.1);
      const uint32_t before = generationOf(f, testing::kToolbarLayer);
      const uint32_t listBefore = generationOf(f, testing::kListLayer);
      step();
      EXPECT_TRUE(v.needsFrame()) << c.what;
      f = v.buildFrame(now += 0.1);
      const uint32_t barAfter = generationOf(f, testing::kToolbarLayer);
      const uint32_t listAfter = generationOf(f, testing::kListLayer);
      // A further frame with no change in between shows that the rebuild does not repeat. The
      // values from the frame before were saved because f is about to be replaced.
      f = v.buildFrame(now += 0.1);
      EXPECT_EQ(barAfter, before + 1) << c.what;  // exactly once
      EXPECT_EQ(listAfter, listBefore + 1) << c.what;
      EXPECT_EQ(generationOf(f, testing::kToolbarLayer), barAfter) << c.what;
      EXPECT_EQ(generationOf(f, testing::kListLayer), listAfter) << c.what;
      EXPECT_FALSE(v.needsFrame()) << c.what;
    }
  }
}

TEST(ViewFrame, ClipVolatileOffsetAndFrameFields) {
  TestView v;
  const TVUFrame* f = v.buildFrame(1);
  const uint32_t bar = generationOf(f, testing::kToolbarLayer);
  const uint32_t list = generationOf(f, testing::kListLayer);
  const uint32_t overlay = generationOf(f, testing::kOverlayLayer);
  // The overlay is recorded anew in every build, and its flag says so. The retained list must not
  // carry that flag.
  EXPECT_EQ(layerOf(f, testing::kOverlayLayer)->flags & TVU_LAYER_VOLATILE, uint32_t{TVU_LAYER_VOLATILE});
  EXPECT_EQ(layerOf(f, testing::kListLayer)->flags & TVU_LAYER_VOLATILE, 0u);

  v.listClipTop = 50;  // a changed clip alone rebuilds its layer
  // The offset is set outside the toolbar's recorded commands, so the layer can move by 5 while
  // its generation stays.
  v.panToolbar = true;
  f = v.buildFrame(1.1);
  EXPECT_EQ(generationOf(f, testing::kListLayer), list + 1);
  EXPECT_EQ(layerOf(f, testing::kListLayer)->clip_y, 50);
  EXPECT_EQ(generationOf(f, testing::kToolbarLayer), bar);  // panned, not rebuilt
  EXPECT_EQ(layerOf(f, testing::kToolbarLayer)->offset_x, 5);
  // Nothing about the overlay changed, yet its generation moves, as a volatile layer's does with
  // each frame built here.
  EXPECT_EQ(generationOf(f, testing::kOverlayLayer), overlay + 1);
  EXPECT_EQ(layerOf(f, testing::kListLayer)->command_count, 1u);
  // The text is compared by length, without relying on a NUL after it.
  EXPECT_EQ(std::string(layerOf(f, testing::kListLayer)->text, 5), "Row 0");

  EXPECT_EQ(f->scroll_tick, 0);
  EXPECT_EQ(f->pixels_per_tick, 1);
  EXPECT_EQ(f->timeline_x, 0);
  EXPECT_EQ(f->width, 400);
  EXPECT_EQ(f->height, 300);
  EXPECT_EQ(f->background, 0x0A0E0AFFu);  // dark host, automatic appearance
  v.setDark(false);
  EXPECT_EQ(v.buildFrame(1.2)->background, 0xF3F5ECFFu);
  // A background set on the view takes the place of the one that follows the appearance.
  v.background = 0x123456FF;
  EXPECT_EQ(v.buildFrame(1.3)->background, 0x123456FFu);
}

TEST(ViewFrame, LayoutRunsWhenNeededAndKeepsStateConsistent) {
  TestView v;
  // The constructor's setSize() has already reported one resize; layout waits for the first frame.
  EXPECT_EQ(v.log, "R");
  v.buildFrame(1);
  EXPECT_EQ(v.log, "RPLB");  // the first layout tells the view about the preferences once
  // Setting the size the view already has neither calls resized() nor asks for a frame.
  v.setSize(400, 300);
  EXPECT_EQ(v.log, "RPLB");
  EXPECT_FALSE(v.needsFrame());
  v.setSize(400, 200);
  v.buildFrame(2);
  // A real change adds a resize, a layout and a build, but no second call about the preferences.
  EXPECT_EQ(v.log, "RPLBRLB");

  // At a height of 200 the scroll limit is 840 - 200 = 640, so 600 is kept as it is and 5000 is
  // cut to the limit.
  v.setScroll(600);
  EXPECT_EQ(v.scrollY, 600);
  v.setScroll(5000);
  EXPECT_EQ(v.scrollY, 840 - 200);  // content 40 + 20 rows of 40
  v.rowCount = 3;  // the content shrinks to 160: shorter than the view
  // rowCount is read only by the layout, so the view has to be told that it changed. The layout
  // then pulls the old scroll of 640 back to 0.
  v.needsLayout = 1;
  v.buildFrame(3);
  EXPECT_EQ(v.scrollY, 0);
  v.rowCount = 20;
  v.needsLayout = 1;
  v.buildFrame(4);

  // Targets that vanish stop being hovered, pressed or focused.
  TVUEvent move{};
  move.kind = TVU_EVENT_MOVE;
  move.x = 50;
  move.y = 20;
  v.handleEvent(move);
  const uint32_t run = v.target("toolbar.run").id;
  EXPECT_EQ(v.hoveredId, run);
  // Focus and press are set directly, so that all three ids point at targets the next layout no
  // longer has.
  v.focusId = run;
  v.pressedId = v.target("list.row.3").id;
  v.rowCount = 2;
  // The new button ends at x 50, exactly where the pointer rests. The hover is expected to be
  // empty, so the right edge does not count as inside.
  v.lay = [](TestView& t) { t.targets.add(-1, kRoleButton, "other", "Other", 0, 0, 50, 50, kActionPress); };
  v.needsLayout = 1;
  v.buildFrame(5);
  EXPECT_EQ(v.hoveredId, 0u);
  EXPECT_EQ(v.pressedId, 0u);
  EXPECT_EQ(v.focusId, 0u);
}

TEST(ViewFrame, MenuRequests) {
  TestView v;
  uint32_t serial = 0;
  {
    std::string first = "Cut";
    std::string second = "Paste\tCtrl+V";
    // The middle row has no title, which the frame must hand on as an empty string and not as
    // null.
    const TVUMenuItem rows[] = {{1, 0, TVU_MENU_ENABLED, first.c_str()}, {2, 0, 0, nullptr},
                                {3, 1, TVU_MENU_ENABLED, second.c_str()}};
    // Both strings die before the frame is built, so the request has to keep its own copies.
    v.requestMenu(rows, 3, 12, 34);
    first.assign("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");  // the caller's texts change and die
  }
  const TVUFrame* f = v.buildFrame(1);
  serial = f->menu_serial;
  EXPECT_NE(serial, 0u);
  ASSERT_EQ(f->menu_count, 3u);
  EXPECT_STREQ(f->menu_items[0].title, "Cut");
  EXPECT_STREQ(f->menu_items[1].title, "");
  EXPECT_STREQ(f->menu_items[2].title, "Paste\tCtrl+V");
  EXPECT_EQ(f->menu_items[2].depth, 1);
  EXPECT_EQ(f->menu_items[2].id, 3u);
  EXPECT_EQ(f->menu_x, 12);
  EXPECT_EQ(f->menu_y, 34);

  // The first answer ends the request. The second carries a serial that is no longer open and is
  // ignored, so chosen holds one entry and the next frame has serial 0.
  v.menuSelect(serial, 2);
  v.menuSelect(serial, 2);
  EXPECT_EQ(v.chosen, std::vector<uint32_t>{2});
  EXPECT_EQ(v.buildFrame(2)->menu_serial, 0u);

  const TVUMenuItem one[] = {{7, 0, TVU_MENU_ENABLED, "Delete"}};
  v.requestMenu(one, 1, 0, 0);
  const uint32_t older = v.menuSerial;
  // A second request replaces the first. Answers with the replaced serial, or with 0, are dropped;
  // only the current serial gets through.
  v.requestMenu(one, 1, 0, 0);
  EXPECT_GT(v.menuSerial, older);
  v.menuSelect(older, 7);
  v.menuSelect(0, 7);
  EXPECT_EQ(v.chosen.size(), 1u);
  v.menuSelect(v.menuSerial, 7);
  EXPECT_EQ(v.chosen, (std::vector<uint32_t>{2, 7}));

  v.requestMenu(nullptr, 0, 0, 0);  // an empty menu still gets a serial
  f = v.buildFrame(3);
  EXPECT_NE(f->menu_serial, 0u);
  EXPECT_EQ(f->menu_count, 0u);
}

TEST(ViewFrame, FieldAndOpenRequests) {
  TestView v;
  v.buildFrame(1);
  v.setScroll(100);
  for (const uint32_t how : {kFieldReturn, kFieldLeft, kFieldCancelled}) {
    // The rectangle is given by its edges, left, top, right and bottom, and reported as position
    // and size: 110 - 10 = 100 wide and 230 - 200 = 30 high.
    const float rect[4] = {10, 200, 110, 230};
    {
      std::string text = "hello " + std::to_string(how);
      // The text lives only in this block, so the frame built after it must use a copy. The last
      // argument ties the field to the scrolling content.
      v.requestField(rect, text.c_str(), nullptr, TVU_FIELD_EMAIL, true);
    }
    const TVUFrame* f = v.buildFrame(2);
    const uint32_t serial = f->field_serial;
    EXPECT_EQ(f->field_x, 10);
    EXPECT_EQ(f->field_y, 200);
    EXPECT_EQ(f->field_w, 100);
    EXPECT_EQ(f->field_h, 30);
    EXPECT_STREQ(f->field_text, ("hello " + std::to_string(how)).c_str());
    EXPECT_STREQ(f->field_label, "");
    EXPECT_EQ(f->field_flags, uint32_t{TVU_FIELD_EMAIL});
    // The request was made at scroll 100 with its top at 200. Scrolling on by 50 moves the field
    // up to 150.
    v.setScroll(150);  // the field stays on its content
    EXPECT_EQ(v.buildFrame(3)->field_y, 150);
    // Back to 100, so that each round of the loop starts from the same scroll.
    v.setScroll(100);
    // A cancelled field ends without a text, and the view receives an empty string for it. The
    // second call finds the request already ended and adds nothing.
    v.fieldEnd(serial, how == kFieldCancelled ? nullptr : "typed", how);
    v.fieldEnd(serial, "again", how);
    EXPECT_EQ(v.buildFrame(4)->field_serial, 0u);
  }
  EXPECT_EQ(v.ended, (std::vector<std::pair<std::string, uint32_t>>{
                         {"typed", kFieldReturn}, {"typed", kFieldLeft}, {"", kFieldCancelled}}));

  const float rect[4] = {0, 0, 10, 10};
  v.requestField(rect, "a", "A", 0, false);
  const uint32_t older = v.fieldSerial;
  v.requestField(rect, "b", "B", 0, false);
  // The field with this serial was replaced before its answer came, so the count of ended fields
  // stays at 3.
  v.fieldEnd(older, "late", kFieldReturn);
  EXPECT_EQ(v.ended.size(), 3u);
  // The scroll is still 100 here, which would have put a scrolling field at another place.
  EXPECT_EQ(v.buildFrame(5)->field_y, 0);  // a fixed field ignores the scroll

  v.requestOpen(2, "level.tmj", nullptr);
  const TVUFrame* f = v.buildFrame(6);
  const uint32_t open = f->open_serial;
  // The newer request has the higher serial even though it is of another kind.
  EXPECT_GT(open, v.fieldSerial);
  EXPECT_EQ(f->open_kind, 2u);
  EXPECT_STREQ(f->open_name, "level.tmj");
  EXPECT_STREQ(f->open_target, "");
  v.requestOpen(2, "other", "place");
  EXPECT_GT(v.buildFrame(7)->open_serial, open);
}

}  // namespace
}  // namespace tvu
