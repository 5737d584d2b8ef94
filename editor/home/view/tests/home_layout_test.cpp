// The home page's layout under the kit's fixed text metrics: which bands show,
// one row per band, the starters grid and strip with its stepping, the header
// buttons as the view narrows, and the page behind a sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/view/home_view.h"
#include "editor/home/view/register_home_views.h"

namespace tvu::home {
namespace {

// Lays out a home view at chosen widths and reads the result from the view's list of targets, with
// no drawing involved. Items go in through the C interface, then layOut sets the size, marks the
// layout stale and rebuilds it, and the lookups return what was placed. A missing target is a
// result in itself, since it shows that a band, link or arrow was left out. Pointers from a lookup
// point into the view's own list, so they are fetched again after a new layout, and a number
// needed later is copied first.
class HomeLayout : public ::testing::Test {
 protected:
  // The view kinds are registered before one is created by kind. A failed creation is fatal here,
  // which keeps the test body from running with a null handle.
  void SetUp() override {
    registerHomeViews();
    handle = tvu_view_create(TVU_VIEW_HOME, &platform);
    ASSERT_NE(handle, nullptr);
  }
  void TearDown() override { tvu_view_destroy(handle); }
  HomeView& view() { return *static_cast<HomeView*>(viewOf(handle)); }
  void add(uint32_t section, const std::string& id, uint32_t flags = 0) {
    const TVUHomeItem item{id.c_str(), id.c_str(), nullptr, nullptr, flags};
    tvu_home_add(handle, section, &item);
  }
  void addStarters(int count) {
    for (int i = 0; i < count; ++i) add(TVU_HOME_STARTERS, "Starter" + std::to_string(i));
  }
  // Marking the layout stale makes the rebuild happen even when the size has not changed but the
  // items have.
  void layOut(float w, float h = 800) {
    view().setSize(w, h);
    view().markLayout();
    view().ensureLayout();
  }
  // Looks the target up by the id derived from its name; null means the last layout did not place
  // it.
  const Target* target(const std::string& name) {
    const int32_t at = view().targets.find(targetId(name.c_str()));
    return at < 0 ? nullptr : &view().targets.targets[at];
  }
  // The first data word holds a target's type, and names come back in target order, so comparing
  // whole lists checks the order too.
  std::vector<std::string> namesOfType(uint32_t type) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < view().targets.count; ++i) {
      const Target& t = view().targets.targets[i];
      if (t.data[0] == type) names.push_back(view().targets.text(t.name));
    }
    return names;
  }

  TVUPlatform platform{nullptr, nullptr};
  TVUViewHandle* handle = nullptr;
};

// Type 5 is a project's card and type 7 the card that makes a new one. The projects band still
// shows, holding only the latter.
TEST_F(HomeLayout, AnEmptyHomeOffersANewProjectInPlaceOfProjects) {
  layOut(1000);
  ASSERT_NE(target("home.title"), nullptr);
  ASSERT_NE(target("home.new"), nullptr);
  ASSERT_NE(target("home.band.0"), nullptr);
  EXPECT_EQ(namesOfType(5), std::vector<std::string>{});
  EXPECT_EQ(namesOfType(7), std::vector<std::string>{"home.continue.new"});
  EXPECT_EQ(target("home.more.0"), nullptr) << "no link to all of nothing";
  EXPECT_EQ(target("home.band.starters"), nullptr);
}

TEST_F(HomeLayout, WithStartersAndNoProjectsTheStartersFollowTheHeader) {
  addStarters(3);
  layOut(1000);
  EXPECT_EQ(target("home.band.0"), nullptr);
  const Target* band = target("home.band.starters");
  ASSERT_NE(band, nullptr);
  EXPECT_GT(band->y0, target("home.title")->y1);
  EXPECT_EQ(namesOfType(35).size(), 3u);
}

TEST_F(HomeLayout, ABandShowsOneRowAndLinksToTheRest) {
  // Nine are more than one row holds: a fourth card would need 784 points even without gaps.
  for (int i = 0; i < 9; ++i) add(TVU_HOME_PROJECTS, "p" + std::to_string(i));
  layOut(700);  // 652 between the margins: three 196-wide cards with their gaps
  EXPECT_EQ(namesOfType(5), (std::vector<std::string>{"home.continue.p0", "home.continue.p1", "home.continue.p2"}));
  const Target* more = target("home.more.0");
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->data[1], 0u);
  EXPECT_EQ(std::string(view().targets.text(more->label)), "All Projects");
  EXPECT_EQ(target("home.continue.p1")->data[1], 1u) << "band 0 << 16 | index";
}

// 960 points are the narrowest grid, 120 more than the cards' own 840; one point less turns the
// starters into a strip.
TEST_F(HomeLayout, StartersFormAGridFrom840PointsBetweenTheArrows) {
  addStarters(9);
  struct Case {
    float width;
    bool grid;
  };
  for (const Case c : {Case{960, true}, Case{959, false}}) {
    layOut(c.width);
    EXPECT_EQ(view().startersGrid(), c.grid) << c.width;
    const Target* first = target("home.starter.Starter0");
    const Target* eighth = target("home.starter.Starter7");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(eighth, nullptr);
    // The strip has a layer of its own, apart from the page's layer 1, and the grid's cards stay
    // on the page.
    EXPECT_EQ(first->layer, c.grid ? 1u : 8u);
    EXPECT_EQ(eighth->y0 > first->y0, c.grid) << "the eighth starter opens a second grid row";
    EXPECT_EQ(view().stripRect[3] > view().stripRect[1], !c.grid);
  }
}

TEST_F(HomeLayout, AStepLandsOnACardBoundaryAndEachLayoutClampsTheStrip) {
  addStarters(20);
  layOut(900);
  const float pitch = view().stripPitch();
  ASSERT_EQ(pitch, 162.0f);
  ASSERT_NE(target("home.starters.next"), nullptr);
  EXPECT_EQ(target("home.starters.prev"), nullptr);

  // Starts halfway across a card on purpose, so that a step by whole cards alone would end between
  // two cards.
  view().scrollStrip(2.5f * pitch);
  view().ensureLayout();
  view().stepStrip(1);
  view().ensureLayout();
  // 852 visible points hold five whole cards: from 2.5 cards the step lands on card 7, not 7.5.
  EXPECT_FLOAT_EQ(view().stripOffset, 7 * pitch);
  ASSERT_NE(target("home.starters.prev"), nullptr);

  // Far past the end: the offset is held to the maximum, and the next arrow goes away as nothing
  // is left to reveal.
  view().scrollStrip(1e6f);
  view().ensureLayout();
  const float farRight = view().stripOffset;
  EXPECT_FLOAT_EQ(farRight, view().stripMax());
  EXPECT_EQ(target("home.starters.next"), nullptr);
  // 950 is still below the grid's 960, so the strip stays and only its range shrinks.
  layOut(950);  // wider: less to scroll, so the old offset is past the end
  EXPECT_LT(view().stripOffset, farRight);
  EXPECT_FLOAT_EQ(view().stripOffset, view().stripMax());
  // The lower bound applies at once, without another layout.
  view().scrollStrip(-50);
  EXPECT_EQ(view().stripOffset, 0);
}

TEST_F(HomeLayout, HeaderButtonsMoveBelowThenLoseTheirIconsThenStack) {
  // 0 on the title row, 1 below with icons, 2 below without icons, 3 stacked.
  std::vector<int> seen;
  // Narrowing by 4 points at a time passes through all the arrangements, and the checks inside
  // hold at every width.
  for (float w = 1000; w >= 120; w -= 4) {
    layOut(w);
    const Target* title = target("home.title");
    const Target* open = target("home.open");
    const Target* made = target("home.new");
    int stage = 0;
    // New Project below Open means stacked. Otherwise, Open starting at or below the title's
    // bottom means a shared row underneath, and the icons tell the two such stages apart.
    if (made->y0 > open->y0) {
      stage = 3;
    } else if (open->y0 >= title->y1) {
      stage = view().headerIcons ? 1 : 2;
    }
    EXPECT_EQ(view().headerIcons, stage < 2) << w;
    if (stage == 0) {
      EXPECT_LE(title->x1 + 16, open->x0) << w;
    }
    EXPECT_FLOAT_EQ(made->x1, w - 24) << "New Project stays right-aligned at " << w;
    // Only changes are recorded, so a header that flipped back to an earlier stage would add an
    // extra entry and fail the comparison.
    if (seen.empty() || seen.back() != stage) seen.push_back(stage);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(HomeLayout, BehindASheetThePageKeepsItsPlaceButTakesNoPresses) {
  addStarters(12);
  add(TVU_HOME_PROJECTS, "p");
  add(TVU_HOME_GAMES, "g");
  layOut(900);
  const Target* card = target("home.continue.p");
  ASSERT_NE(card, nullptr);
  // Copied now, since opening the sheet rebuilds the targets.
  const float top = card->y0;
  EXPECT_NE(card->actions, 0u);
  view().openSheet(kSheetBrowser);
  view().ensureLayout();
  uint32_t pageTargets = 0;
  for (uint32_t i = 0; i < view().targets.count; ++i) {
    const Target& t = view().targets.targets[i];
    // Layers 1 and 8 are the page and its strip; the sheet's own targets must keep their actions.
    if (t.layer != 1 && t.layer != 8) continue;
    ++pageTargets;
    EXPECT_EQ(t.actions, 0u) << view().targets.text(t.name);
  }
  // Without a minimum count the loop would also pass on a page that had placed nothing.
  EXPECT_GT(pageTargets, 10u);
  EXPECT_EQ(target("home.continue.p")->y0, top);
}

}  // namespace
}  // namespace tvu::home
