// The new-project setup sheet under the kit's fixed text metrics: the starter
// grid's columns and caption height, the chosen starter's details, the art
// styles with their seed, the custom size fields, the include rows from the
// pack library, and a sheet taller than the view scrolling as a whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/home/view/home_controls.h"
#include "editor/home/view/tests/home_view_fixture.h"
#include "editor/settings/pack_library.h"

namespace tvu::home {
namespace {

using testing::HomeViewTest;
using Strings = std::vector<std::string>;

// Art roles every style can draw, so each of the five looks has a cover.
constexpr const char* kArt = R"([{"role":"hero"},{"role":"coin"}])";

// Opens the new-project sheet with chosen starters and checks what its sections place and draw.
// Each starter enters twice, as a listed item and as parsed JSON: the list gives the cards, and
// the JSON gives the details, art and mechanics behind them. Tests then press targets by name and
// read the outcome from the setup, the targets, or the texts and shapes left in the view's marks.
// Most views are 2000 points high, so that the sheet fits and its positions do not depend on
// scrolling.
class HomeSetup : public HomeViewTest {
 protected:
  // The pack library outlives the view, so it is reset here; packs added by one test would
  // otherwise give include rows to the next.
  void TearDown() override {
    packs::resetLibrary();
    HomeViewTest::TearDown();
  }
  // Starters with these ids, each parsed with the given JSON members.
  void starters(const std::vector<std::string>& ids, const std::string& members = "") {
    std::string json = "[";
    for (const std::string& id : ids) {
      add(TVU_HOME_STARTERS, id, id, 0, "A starter.");
      // The text starts as a lone bracket, so a size above 1 means an object is already there and
      // needs a comma after it.
      if (json.size() > 1) json += ",";
      // The extra members follow the id directly, so they have to begin with their own comma.
      json += R"({"id":")" + id + "\"" + members + "}";
    }
    json += "]";
    // The parser returns how many starters it took, so a slip in a test's JSON shows up here and
    // not as a missing section later.
    ASSERT_EQ(tvu_home_set_starters(handle, json.data(), json.size()), ids.size());
  }
  void open(float w, float h) {
    view().setSize(w, h);
    tvu_home_new_project(handle);
    view().ensureLayout();
  }
  // Counts the cards that share the first card's top edge, which is the length of the first row; 0
  // when there are none.
  uint32_t columnsOfGrid() {
    const std::vector<std::string> cards = namesOfType(kStarterChoice);
    if (cards.empty()) return 0;
    const float top = target(cards[0])->y0;
    uint32_t n = 0;
    for (const std::string& c : cards) n += target(c)->y0 == top ? 1 : 0;
    return n;
  }
  // Recognises the details panel by how it is drawn: a shape of kind 0 on the sheet's layer with
  // radius 12 and the theme's fill. The colour is compared as a theme member, not by value, so it
  // holds under any theme. Changing the panel's radius or fill means changing this test.
  bool panelShown() {
    view().ensureLayout();
    for (const HomeView::Mark& m : view().marks) {
      if (m.layer == kSheetLayer && m.kind == 0 && m.radius == 12 && m.color == &Theme::fill) return true;
    }
    return false;
  }
};

// Makes "S0", "S1" and so on, in order and without duplicates.
std::vector<std::string> ids(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("S" + std::to_string(i));
  return out;
}

// Five columns put nine starters in two rows where four would need three; eight already fill two
// rows of four. The fifth column also needs the full 720 width.
TEST_F(HomeSetup, NineStartersInA720SheetTakeFiveColumnsAndEightTakeFour) {
  starters(ids(9));
  open(800, 2000);
  EXPECT_EQ(view().sheetRect[2] - view().sheetRect[0], 720);
  // The division gives 126.4, and the card is placed at a whole 126.
  EXPECT_EQ(columnsOfGrid(), 5u);
  // 680 across: (680 - 4 x 12) / 5.
  EXPECT_EQ(target("home.setup.starter.S0")->x1 - target("home.setup.starter.S0")->x0, 126);

  // A new view starts with an empty list, so the eight starters do not join the earlier nine.
  make(TVU_VIEW_HOME);
  starters(ids(8));
  open(800, 2000);
  EXPECT_EQ(columnsOfGrid(), 4u);
  make(TVU_VIEW_HOME);
  starters(ids(9));
  open(700, 2000);  // a 668-wide sheet keeps four
  EXPECT_EQ(columnsOfGrid(), 4u);
}

TEST_F(HomeSetup, AVerbThatWrapsMakesEveryStarterCardTaller) {
  starters({"StarterA", "StarterB"}, R"(,"verb":"jump")");
  open(400, 2000);
  // Stored as a number because the view it was measured in is replaced on the next line.
  const float oneLine = target("home.setup.starter.StarterB")->y1 - target("home.setup.starter.StarterB")->y0;
  make(TVU_VIEW_HOME);
  add(TVU_HOME_STARTERS, "StarterA", "A");
  add(TVU_HOME_STARTERS, "StarterB", "B");
  // Under the fixed metrics (7 points a byte) "build and defend" passes a 73-point card.
  const std::string json = R"([{"id":"StarterA","verb":"build-defend"},{"id":"StarterB","verb":"jump"}])";
  // The caption shows "build and defend", 16 bytes or 112 points, while "jump" needs only 28; the
  // wider one sets the height for both cards.
  tvu_home_set_starters(handle, json.data(), json.size());
  open(400, 2000);
  const Target* b = target("home.setup.starter.StarterB");
  EXPECT_EQ(b->y1 - b->y0, oneLine + 15) << "one caption line more, also for the card whose verb fits";
  for (const HomeView::Card& c : view().cards) {
    // Kind 3 cards are the ones that carry the wrap setting, and each has it, so captions in a row
    // stay level.
    if (c.kind == 3) {
      EXPECT_EQ(c.wrapCaption, 1);
    }
  }
}

TEST_F(HomeSetup, TheChosenStartersDetailsShowOnlyWhenItIsListed) {
  starters({"StarterBlank", "StarterRunner"},
           R"(,"description":"Run!","controls":"one-button","goodFirst":true,"lines":40,"guideSteps":["Run","Jump"])");
  open(1000, 2000);
  ASSERT_TRUE(press("home.setup.starter.StarterRunner"));
  // This call also lays the view out, so the texts read next belong to the starter just chosen.
  EXPECT_TRUE(panelShown());
  const Strings texts = markTexts(kSheetLayer);
  for (const char* shown : {"Run!", "One button", "Good first game", "40 lines to read", "Guide", "1. Run", "2. Jump"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
  }
  // A parsed starter the list does not hold: no panel, but its other sections stay.
  const std::string json = R"([{"id":"StarterGone","art":)" + std::string(kArt) + "}]";
  // Replaces only the parsed starters; the list still holds the first two, which leaves the new
  // one parsed but not listed.
  tvu_home_set_starters(handle, json.data(), json.size());
  // No card exists to press for it, so the choice is written directly and the layout marked stale.
  view().setup.starter = "StarterGone";
  view().markLayout();
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(namesOfType(kArtStyle).size(), 5u);
}

TEST_F(HomeSetup, EachArtStyleChangesWhatTheLookSectionsShow) {
  starters({"StarterBlank"}, R"(,"art":)" + std::string(kArt));
  open(1000, 2000);
  EXPECT_EQ(namesOfType(kArtStyle), (Strings{"home.setup.art.pixel", "home.setup.art.generated",
                                             "home.setup.art.1bit", "home.setup.art.flat",
                                             "home.setup.art.placeholders"}));
  // The first look is marked as selected while the setup holds no style.
  EXPECT_TRUE(target("home.setup.art.pixel")->flags & kTargetSelected) << "no style chosen shows the first";
  EXPECT_EQ(target("home.setup.art.another"), nullptr);
  EXPECT_NE(target("home.setup.palette"), nullptr);

  ASSERT_TRUE(press("home.setup.art.placeholders"));
  EXPECT_EQ(view().setup.style, "placeholders");
  EXPECT_EQ(target("home.setup.palette"), nullptr) << "placeholders leave the palette half empty";
  EXPECT_NE(target("home.setup.screen"), nullptr);

  ASSERT_TRUE(press("home.setup.art.1bit"));
  EXPECT_TRUE(shows(kSheetLayer, "Colours"));

  ASSERT_TRUE(press("home.setup.art.generated"));
  const uint32_t seed = view().setup.seed;
  EXPECT_TRUE(shows(kSheetLayer, "Generated \u00b7 seed " + std::to_string(seed)));
  // The count is taken before a new seed is asked for: the covers are redrawn in place, and no
  // cards are added.
  const uint32_t before = target("home.setup.art.generated") ? view().cards.size() : 0;
  ASSERT_TRUE(press("home.setup.art.another"));
  EXPECT_NE(view().setup.seed, seed);
  EXPECT_TRUE(shows(kSheetLayer, "Generated \u00b7 seed " + std::to_string(view().setup.seed)));
  EXPECT_EQ(view().cards.size(), before);

  ASSERT_TRUE(press("home.setup.art.pixel"));
  EXPECT_EQ(view().setup.style, "") << "the starter's own art is no chosen style";
  EXPECT_EQ(target("home.setup.art.another"), nullptr);
}

// Another shares the art label's rows, so no look makes the sheet taller than
// the first one does: Create stays where it was, in view.
TEST_F(HomeSetup, EveryArtLookKeepsCreateWhereTheFirstLookHasIt) {
  starters({"StarterBlank"}, R"(,"art":)" + std::string(kArt));
  open(1000, 2000);
  // Gives the bottom edge of the first Create button, or 0 if none was placed, which the assertion
  // below rejects.
  const auto createBottom = [this] {
    for (const std::string& name : namesOfType(kCreate)) return target(name)->y1;
    return 0.0f;
  };
  const float pixelBottom = createBottom();
  ASSERT_GT(pixelBottom, 0);
  for (const char* look : {"generated", "1bit", "flat", "placeholders"}) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(press(std::string("home.setup.art.") + look));
    // At most, not equal: a look may shorten the sheet, but none may push the button down.
    EXPECT_LE(createBottom(), pixelBottom);
  }
  ASSERT_TRUE(press("home.setup.art.generated"));
  const Target* another = target("home.setup.art.another");
  ASSERT_NE(another, nullptr);
  EXPECT_LT(another->y1, target("home.setup.art.pixel")->y0) << "above the looks, beside their label";
  EXPECT_LE(another->x1, view().sheetRect[2]);
}

// The library holds three mechanics. The starter already has health, so its row is fixed; score is
// on offer; "unknown" gets no row because the library lacks it. Being known is not enough either,
// as dash shows.
TEST_F(HomeSetup, IncludeRowsAreTheMechanicsTheLibraryKnows) {
  const std::string score = R"({"kind":"mechanic","id":"score","title":"Score"})";
  ASSERT_TRUE(packs::add(score.c_str(), static_cast<uint32_t>(score.size()), nullptr, 0));
  const std::string health = R"({"kind":"mechanic","id":"health","title":"Health"})";
  ASSERT_TRUE(packs::add(health.c_str(), static_cast<uint32_t>(health.size()), nullptr, 0));
  const std::string dash = R"({"kind":"mechanic","id":"dash","title":"Dash"})";
  ASSERT_TRUE(packs::add(dash.c_str(), static_cast<uint32_t>(dash.size()), nullptr, 0));
  starters({"StarterBlank"}, R"(,"mechanics":["health","dash"],"include":["score","unknown"])");
  open(1000, 2000);
  EXPECT_EQ(namesOfType(kIncludedAlready), Strings{"home.setup.include.health"})
      << "dash is no include candidate";
  EXPECT_EQ(namesOfType(kIncludeOption), Strings{"home.setup.include.score"}) << "unknown is not in the library";
  const Target* kept = target("home.setup.include.health");
  // A row for something already included can be seen but offers no action, and it is flagged as
  // disabled.
  EXPECT_EQ(kept->actions, 0u);
  EXPECT_TRUE(kept->flags & kTargetDisabled);

  ASSERT_TRUE(press("home.setup.include.score"));
  EXPECT_EQ(view().setup.include, Strings{"score"});
  EXPECT_TRUE(target("home.setup.include.score")->flags & kTargetSelected);
  // The second press takes the mechanic out again, so the row is a toggle.
  ASSERT_TRUE(press("home.setup.include.score"));
  EXPECT_TRUE(view().setup.include.empty());
  // Calls the activation directly, past any hit testing, to show that the disabled row itself
  // refuses it.
  EXPECT_FALSE(view().activate(*target("home.setup.include.health"), kActionPress));
}

TEST_F(HomeSetup, ASheetTallerThanTheViewScrollsWholeFromTheMargin) {
  starters(ids(12), R"(,"art":)" + std::string(kArt));
  open(1000, 2000);
  EXPECT_FALSE(target("home.setup.name")->scrolls);
  // The sheet's natural height, measured while it fits; the view heights below are set relative to
  // it.
  const float tall = view().sheetRect[3] - view().sheetRect[1];
  // The centred top edge is rounded to a whole point.
  EXPECT_EQ(view().sheetRect[1], std::round((2000 - tall) / 2)) << "centred";
  EXPECT_EQ(view().contentHeight, 2000);

  // Margins of 32 above and below need 64 points, so 63 is one too few: the sheet stops being
  // centred and starts to scroll.
  layOut(1000, tall + 63);
  EXPECT_EQ(view().sheetRect[1], 32);
  EXPECT_TRUE(target("home.setup.name")->scrolls);
  layOut(1000, tall - 100);
  EXPECT_EQ(view().sheetRect[1], 32);
  // The content ends at the sheet's bottom edge, with only the upper margin added.
  EXPECT_EQ(view().contentHeight, 32 + tall);
  for (uint32_t i = 0; i < view().targets.count; ++i) {
    const Target& t = view().targets.targets[i];
    if (t.layer == kSheetLayer) {
      EXPECT_TRUE(t.scrolls) << view().targets.text(t.name);
    }
  }
  const TVUFrame* frame = view().buildFrame(0);
  // Scrolling moves the sheet's whole layer in the next frame: an offset of 40 shows as -40 on it.
  view().setScroll(40);
  frame = view().buildFrame(0);
  for (uint32_t i = 0; i < frame->layer_count; ++i) {
    if (frame->layers[i].id == kSheetLayer) {
      EXPECT_EQ(frame->layers[i].offset_y, -40);
    }
  }
}

}  // namespace
}  // namespace tvu::home
