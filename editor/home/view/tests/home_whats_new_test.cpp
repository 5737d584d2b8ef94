// What's New over the home page: the corner panel and the narrow view's lower
// half, its controls' targets on the frame and body layers, the two layers in
// the frame (the body clipped to its rectangle, rebuilt alone when a row is
// hovered), and no panel behind a sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/view/home_view.h"
#include "editor/home/view/register_home_views.h"

namespace tvu::home {
namespace {

// Feeds the home view three made-up releases and checks where the What's New panel lies, which
// targets it offers and which frame layers it fills. SetUp installs the news source and makes the
// view, show sizes it and opens the panel, and the tests then compare the panel's own rectangles
// and hits with the view's targets and the built layers. The news source is shared by the whole
// process, so TearDown puts an empty one back.
constexpr uint32_t kFrameLayer = 6;
constexpr uint32_t kBodyLayer = 7;

class HomeWhatsNewPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    news::Source source{};
    source.releases = [](uint32_t) {
      std::vector<news::Release> releases;
      // Three releases are enough to tell the parts of the panel apart: one is presented itself
      // and the other two become rows, which is the count a later test expects.
      for (const char* version : {"26.7", "26.6", "26.5"}) {
        news::Release r;
        r.entry.title = std::string("Tavlo ") + version;
        r.entry.summary = "Sharper pictures and a calmer home.";
        r.entry.items = {"Starters open unsaved.", "Covers load faster."};
        r.version = version;
        releases.push_back(r);
      }
      return releases;
    };
    news::setSource(source);
    registerHomeViews();
    handle = tvu_view_create(TVU_VIEW_HOME, &platform);
    ASSERT_NE(handle, nullptr);
  }
  // The view goes before its source does, so no living view is left with the empty one.
  void TearDown() override {
    tvu_view_destroy(handle);
    news::setSource(news::Source{});
  }
  HomeView& view() { return *static_cast<HomeView*>(viewOf(handle)); }
  // The size is set before the panel is shown and laid out, because the width decides which of its
  // two forms it takes.
  void show(float w, float h) {
    view().setSize(w, h);
    tvu_home_show_whats_new(handle);
    view().ensureLayout();
  }
  // Unlike the helper of the same name in the shared fixture, this one does not lay out. Call
  // ensureLayout or ask for a frame first, or it answers from the previous layout.
  const Target* target(const std::string& name) {
    const int32_t at = view().targets.find(targetId(name.c_str()));
    return at < 0 ? nullptr : &view().targets.targets[at];
  }
  const TVULayer* frameLayer(const TVUFrame& frame, uint32_t id) {
    for (uint32_t i = 0; i < frame.layer_count; ++i) {
      if (frame.layers[i].id == id) return &frame.layers[i];
    }
    return nullptr;
  }

  TVUPlatform platform{nullptr, nullptr};
  TVUViewHandle* handle = nullptr;
};

TEST_F(HomeWhatsNewPanel, FloatsInTheCornerOrAcrossTheLowerHalfOfANarrowView) {
  struct Case {
    float width, height;
    bool narrow;
  };
  // Widths 599 and 600 sit on either side of the switch between the two forms. The odd height of
  // 481 tests the rounding: half is 240.5, which rounds to 241, so the panel may start no higher
  // than 240.
  for (const Case c : {Case{599, 700, true}, Case{600, 700, false}, Case{1280, 800, false}, Case{320, 481, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    show(c.width, c.height);
    ASSERT_TRUE(tvu_home_whats_new_shown(handle));
    const kit::NewsPanel& panel = view().whatsNew.panel;
    EXPECT_EQ(panel.sheet, c.narrow);
    const float* f = panel.frame;
    if (c.narrow) {
      EXPECT_EQ(f[0], 0);
      EXPECT_EQ(f[2], c.width);
      // The half is a limit and not a fixed height: a panel with little content may start lower,
      // but it still ends at the view's bottom edge.
      EXPECT_GE(f[1], c.height - std::round(c.height / 2));
      EXPECT_EQ(f[3], c.height);
    } else {
      EXPECT_EQ(f[2] - f[0], 400);
      // The floating panel is 400 wide and keeps 16 from the right and bottom edges. In a view
      // 1280 by 800 it spans 864 to 1264 and ends at 784.
      EXPECT_EQ(f[2], c.width - 16);
      EXPECT_EQ(f[3], c.height - 16);
      // With the bottom 16 above the view's edge and a height of at most the view's less 96, the
      // top can be no higher than 80: for 800 that is 784 less 704.
      EXPECT_GE(f[1], 80) << "never above the view's height less 96";
    }
    const Target* panelTarget = target("whats-new");
    ASSERT_NE(panelTarget, nullptr);
    EXPECT_EQ(panelTarget->role, kRoleDialog);
    EXPECT_EQ(panelTarget->data[0], 38u);
    EXPECT_EQ(panelTarget->layer, kFrameLayer);
    EXPECT_EQ(panelTarget->x0, f[0]);
    EXPECT_EQ(panelTarget->y1, f[3]);
    EXPECT_FALSE(panelTarget->scrolls) << "the panel floats over the scrolling page";
  }
}

TEST_F(HomeWhatsNewPanel, EveryControlIsATargetOnTheLayerThatDrawsIt) {
  show(1000, 800);
  const kit::NewsPanel& panel = view().whatsNew.panel;
  // Without any hits the loop below would check nothing and still pass, so an empty list stops the
  // test here.
  ASSERT_FALSE(panel.hits.empty());
  // A target's parent is the index of another target and not its id, hence find and not targetId
  // alone.
  const int32_t container = view().targets.find(targetId("whats-new"));
  uint32_t rows = 0;
  for (const kit::NewsHit& hit : panel.hits) {
    const auto kind = static_cast<uint32_t>(hit.kind);
    const Target* t = target(news::WhatsNew::targetKey(kind, hit.index));
    ASSERT_NE(t, nullptr) << news::WhatsNew::targetKey(kind, hit.index);
    EXPECT_EQ(t->data[0], 39u);
    // Kind and index share one number, with the kind above the low 16 bits. Kind 3 with index 1
    // gives 196609. The index has to stay below 65536 or it would run into the kind.
    EXPECT_EQ(t->data[1], kind << 16 | hit.index);
    EXPECT_EQ(t->layer, hit.inBody ? kBodyLayer : kFrameLayer);
    EXPECT_EQ(t->parent, container);
    EXPECT_EQ(t->role, kRoleButton);
    if (hit.kind == kit::NewsHitKind::Row) ++rows;
  }
  EXPECT_EQ(rows, 2u) << "the two other releases";
  ASSERT_NE(target("whats-new.close"), nullptr);
  EXPECT_EQ(target("whats-new.close")->layer, kFrameLayer);
  EXPECT_EQ(target("whats-new.row.1")->layer, kBodyLayer);
}

TEST_F(HomeWhatsNewPanel, FrameAndBodyAreLayersOfTheirOwnAndAHoverRebuildsOnlyItsLayer) {
  show(1000, 800);
  const TVUFrame* frame = tvu_view_frame(handle, 0);
  const TVULayer* frameLayerOut = frameLayer(*frame, kFrameLayer);
  const TVULayer* body = frameLayer(*frame, kBodyLayer);
  ASSERT_NE(frameLayerOut, nullptr);
  ASSERT_NE(body, nullptr);
  EXPECT_GT(frameLayerOut->command_count, 0u);
  EXPECT_GT(body->command_count, 0u);
  const float* b = view().whatsNew.panel.body;
  // The clip is given as a corner and a size while the panel keeps edges, so width and height are
  // differences of the body's edges.
  EXPECT_EQ(body->clip_x, b[0]);
  EXPECT_EQ(body->clip_y, b[1]);
  EXPECT_EQ(body->clip_w, b[2] - b[0]);
  EXPECT_EQ(body->clip_h, b[3] - b[1]);
  // The generations are copied as plain numbers, because the next frame call replaces the frame
  // they are read from.
  const uint32_t frameGeneration = frameLayerOut->generation;
  const uint32_t bodyGeneration = body->generation;
  const uint32_t page = frameLayer(*frame, 1)->generation;

  // The hover is set directly instead of through a pointer event, so dirty has to be set by hand
  // too for the next frame to take it up.
  view().hoveredId = targetId("whats-new.row.1");
  view().dirty = 1;
  frame = tvu_view_frame(handle, 0);
  EXPECT_GT(frameLayer(*frame, kBodyLayer)->generation, bodyGeneration);
  // Only the body draws the hovered row, so its generation rises while those of the panel's frame
  // and of the page stay as they were.
  EXPECT_EQ(frameLayer(*frame, kFrameLayer)->generation, frameGeneration);
  EXPECT_EQ(frameLayer(*frame, 1)->generation, page);
}

TEST_F(HomeWhatsNewPanel, ASheetHidesThePanelAndItComesBackWhenTheSheetCloses) {
  show(1000, 800);
  tvu_home_new_project(handle);
  view().ensureLayout();
  // Shown means visible now: a sheet makes this false although nobody has dismissed the panel.
  EXPECT_FALSE(tvu_home_whats_new_shown(handle));
  EXPECT_EQ(target("whats-new"), nullptr);
  const TVUFrame* frame = tvu_view_frame(handle, 0);
  // The hidden panel's layers are left out of the frame altogether and are not just empty.
  EXPECT_EQ(frameLayer(*frame, kFrameLayer), nullptr);
  EXPECT_EQ(frameLayer(*frame, kBodyLayer), nullptr);

  tvu_home_close_sheet(handle);
  // Nothing shows the panel again; closing the sheet is enough. The frame is asked for before the
  // target is read, since target does not lay out here.
  frame = tvu_view_frame(handle, 0);
  EXPECT_TRUE(tvu_home_whats_new_shown(handle));
  EXPECT_NE(target("whats-new"), nullptr);
  EXPECT_NE(frameLayer(*frame, kBodyLayer), nullptr);
}

}  // namespace
}  // namespace tvu::home
