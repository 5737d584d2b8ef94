// The home view's flows: the new-project setup's starter, name and seed, cards
// that open, create or ask first, the converted notice's words, and What's New
// opening by itself once after an update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/home/view/home_view.h"
#include "editor/prefs/prefs.h"

namespace tvu::home {
namespace {

// Calls the flow methods on HomeView objects directly, with no handles or factory, and reads the
// state they leave behind. Opening a card or receiving an arrival ends in one of two ways: an
// action is queued for nextAction, or a sheet opens and the details wait in the pending or alert
// fields. The preferences and the news source are shared by the whole process, so the tests that
// change them put them back.
constexpr uint32_t kStarterRow = 21;

class HomeFlows : public ::testing::Test {
 protected:
  // A starter preference set by one test would otherwise decide the default in the next.
  void TearDown() override { prefs::reset(); }
  void add(uint32_t section, const char* id, const char* title = nullptr, uint32_t flags = 0) {
    view.model.add(section, TVUHomeItem{id, title, nullptr, nullptr, flags});
  }
  HomeView view{false};
};

TEST_F(HomeFlows, NewProjectFallsBackFromThePreferredStarter) {
  struct Case {
    std::vector<const char*> starters;
    const char* preferred;
    const char* chosen;
  };
  // The order is the preferred starter, then StarterBlank, then the first in the list. In the
  // second row StarterBlank wins although StarterClicker stands before it; in the last row
  // StarterBlank is chosen although no starter was added.
  const Case cases[] = {
      {{"StarterClicker", "StarterRunner"}, "StarterRunner", "StarterRunner"},
      {{"StarterClicker", "StarterBlank"}, "StarterRunner", "StarterBlank"},
      {{"StarterClicker", "StarterPuzzle"}, "StarterRunner", "StarterClicker"},
      {{}, "StarterRunner", "StarterBlank"},
  };
  for (const Case& c : cases) {
    // Each case needs its own view, because a view offers its last setup choices again and the
    // first row would affect the rest.
    HomeView fresh(false);
    for (const char* id : c.starters) fresh.model.add(TVU_HOME_STARTERS, TVUHomeItem{id, nullptr, nullptr, nullptr, 0});
    prefs::setText(kStarterRow, c.preferred);
    // Stops here if the preference was not stored, so that newProject is not blamed for a wrong
    // starter.
    ASSERT_STREQ(prefs::choice(kStarterRow), c.preferred);
    fresh.newProject();
    EXPECT_EQ(fresh.setup.starter, c.chosen) << c.starters.size() << " starters";
    EXPECT_EQ(fresh.sheet, kSheetSetup);
  }
}

TEST_F(HomeFlows, ASecondNewProjectKeepsTheSeedAndNamesAroundOwnProjects) {
  add(TVU_HOME_PROJECTS, "p1", "My Game", kItemOwn);
  view.newProject();
  const uint32_t seed = view.setup.seed;
  EXPECT_NE(seed, 0u);
  // "My Game" is taken by one of the user's own projects, so the suggestion moves on to "My Game
  // 2".
  EXPECT_EQ(view.setup.name, "My Game 2");
  view.setup.palette = "other";
  view.closeSheet();
  view.newProject();
  EXPECT_EQ(view.setup.seed, seed);
  EXPECT_EQ(view.setup.palette, "other") << "the last choices are offered again";
}

TEST_F(HomeFlows, ManyGeneratedCoversAreDroppedWhenANewProjectStarts) {
  std::vector<uint32_t> ids;
  for (int i = 0; i < 41; ++i) {
    const uint32_t id = view.model.addCover(1, 1, {0xFFFFFFFF});
    view.artCovers["k" + std::to_string(i)] = id;
    ids.push_back(id);
  }
  view.newProject();
  EXPECT_TRUE(view.artCovers.empty());
  // Emptying artCovers alone would leave the pictures in the model with no key to find them by.
  // The first and last ids are looked up to show that the pixels went too.
  EXPECT_EQ(view.model.cover(ids.front()), nullptr);
  EXPECT_EQ(view.model.cover(ids.back()), nullptr);
}

TEST_F(HomeFlows, AGameCardAsksBeforeReplacingAnUnsavedProjectWhereOnlyOneIsOpen) {
  add(TVU_HOME_PROJECTS, "draft", "Draft", kItemUnsaved | kItemReplaced);
  add(TVU_HOME_GAMES, "g", "Game");
  TVUHomeAction action{};

  view.platformKind = kPlatformIpad;
  view.openItem(TVU_HOME_GAMES, 0);
  EXPECT_EQ(view.sheet, kSheetReplace);
  EXPECT_FALSE(view.nextAction(&action));
  // Nothing is queued while the alert is open. The request waits here complete, with its kind,
  // value and name.
  EXPECT_EQ(view.pendingAction.kind, 2u);
  EXPECT_EQ(view.pendingAction.value, 1u);
  EXPECT_EQ(view.pendingAction.name, "g");

  HomeView mac(false);
  // The model is copied, unsaved draft included, so the different outcome comes from the platform
  // kind, which this view leaves at its default.
  mac.model = view.model;
  mac.openItem(TVU_HOME_GAMES, 0);
  EXPECT_EQ(mac.sheet, kSheetNone);
  ASSERT_TRUE(mac.nextAction(&action));
  EXPECT_EQ(action.kind, 2u);
  EXPECT_EQ(action.value, 1u);
  EXPECT_STREQ(action.name, "g");
}

TEST_F(HomeFlows, AnArrivalWaitsBehindTheReplaceAlertWithWhatIsBeingOpened) {
  add(TVU_HOME_PROJECTS, "draft", "Draft", kItemUnsaved | kItemReplaced);
  view.platformKind = kPlatformWeb;
  view.arrive(7, "shared", "Shared Game");
  EXPECT_EQ(view.sheet, kSheetReplace);
  EXPECT_EQ(view.pendingAction.value, 7u);
  EXPECT_EQ(view.pendingAction.name, "shared");
  // The title travels apart from the action: pendingAction keeps the value and the name, and
  // pendingOpening keeps the words for the alert.
  EXPECT_EQ(view.pendingOpening, "Shared Game");
}

TEST_F(HomeFlows, ProjectCardsOpenOrExplainWhyTheyCannot) {
  add(TVU_HOME_PROJECTS, "gone", "Gone", kItemMissing);
  add(TVU_HOME_PROJECTS, "here", "Here");
  add(TVU_HOME_PROJECTS, "folder", "Folder", kItemCantOpenHere);
  TVUHomeAction action{};

  view.openItem(TVU_HOME_PROJECTS, 0);
  EXPECT_EQ(view.sheet, kSheetCantOpen);
  EXPECT_EQ(view.alertItem, "gone");
  EXPECT_EQ(view.alertFlags, kItemMissing);
  EXPECT_FALSE(view.nextAction(&action));

  // The alert from the missing project is still open at this point. Opening a card that works
  // closes it as well as queuing the action.
  view.openItem(TVU_HOME_PROJECTS, 1);
  EXPECT_EQ(view.sheet, kSheetNone);
  ASSERT_TRUE(view.nextAction(&action));
  EXPECT_EQ(action.kind, 1u);
  EXPECT_EQ(action.value, 0u);
  EXPECT_STREQ(action.name, "here");

  view.openItem(TVU_HOME_PROJECTS, 2);
  EXPECT_EQ(view.alertItem, "folder");
  // The list has three items, so index 9 names none, and the alert for "folder" stays.
  view.openItem(TVU_HOME_PROJECTS, 9);
  EXPECT_EQ(view.sheet, kSheetCantOpen) << "an index past the list changes nothing";
}

TEST_F(HomeFlows, ClosingASheetBringsThePageBackWhereItWas) {
  view.scrollY = 120;
  view.openSheet(kSheetBrowser);
  // Opening puts the page's 120 aside and starts the sheet at the top. The sheet's own 40 is
  // forgotten on closing, when 120 returns.
  EXPECT_EQ(view.scrollY, 0);
  view.scrollY = 40;
  view.closeSheet();
  EXPECT_EQ(view.sheet, kSheetNone);
  EXPECT_EQ(view.scrollY, 120);
}

TEST_F(HomeFlows, OnlyANewQueryResetsTheScroll) {
  view.setQuery("run");
  view.scrollY = 50;
  view.setQuery("run");
  EXPECT_EQ(view.scrollY, 50);
  // Null counts as an empty query. That differs from "run", so the scroll goes back from 50 to 0.
  view.setQuery(nullptr);
  EXPECT_EQ(view.query, "");
  EXPECT_EQ(view.scrollY, 0);
}

TEST_F(HomeFlows, ConvertedWords) {
  struct Case {
    uint32_t kind;
    const char* made;
    const char* from;
    const char* words;
  };
  // Kind 2 means a folder was made and kind 1 a file. The short sentences serve names that differ
  // only by the extension; unrelated names, as in the last row, need a sentence that gives both.
  const Case cases[] = {
      {2, "Game", "Game.tavlo", "Game is now also a folder, beside the .tavlo."},
      {1, "Game.tavlo", "Game", "Game is now also a .tavlo file, beside the folder."},
      {2, "New", "Old", "Old was converted: the new one is New, beside it."},
  };
  for (const Case& c : cases) {
    view.convertedKind = c.kind;
    view.convertedMade = c.made;
    view.convertedFrom = c.from;
    EXPECT_EQ(view.convertedWords(), c.words);
  }
}

TEST_F(HomeFlows, StarterHelpersSkipTheHiddenStartersAndFindTheCounterpart) {
  add(TVU_HOME_STARTERS, "StarterEmpty");
  add(TVU_HOME_STARTERS, "StarterRunner", "Runner");
  add(TVU_HOME_STARTERS, "StarterBlank");
  add(TVU_HOME_STARTERS, "StarterClicker", "Clicker");
  // The parsed starters come in another order than the listed ones, so they can only be matched by
  // id.
  std::vector<Starter> parsed(2);
  parsed[0].id = "StarterClicker";
  parsed[0].counterpart = "Cookies";
  parsed[0].include = {"score"};
  parsed[1].id = "StarterRunner";
  view.model.setStarters(parsed);

  // The results are positions in the full list: StarterEmpty at 0 and StarterBlank at 2 are left
  // out, and the others keep 1 and 3.
  EXPECT_EQ(view.homeStarters(), (std::vector<size_t>{1, 3}));
  EXPECT_EQ(view.starterFor("Cookies"), 3);
  // StarterRunner has an empty counterpart, so an empty search must be turned away or it would
  // match that starter.
  EXPECT_EQ(view.starterFor(""), -1);
  EXPECT_EQ(view.starterTitle(view.model.lists[TVU_HOME_STARTERS][2]), "Simple");

  view.setup.include = {"lives", "score"};
  view.chooseStarter(view.model.lists[TVU_HOME_STARTERS][3]);
  EXPECT_EQ(view.setup.starter, "StarterClicker");
  // "lives" goes because the chosen starter includes only "score". StarterEmpty, chosen next, has
  // no parsed entry and leaves nothing.
  EXPECT_EQ(view.setup.include, (std::vector<std::string>{"score"}));
  view.chooseStarter(view.model.lists[TVU_HOME_STARTERS][0]);
  EXPECT_TRUE(view.setup.include.empty());
}

int takes = 0;

TEST(HomeWhatsNew, TheFirstHomeLayoutAfterAnUpdateOpensThePanelOnce) {
  news::Source source{};
  // True on the first call only, which stands for an update that has not been announced yet.
  source.take = [] { return takes++ == 0; };
  source.releases = [](uint32_t) {
    news::Release r;
    r.entry.title = "Tavlo 26.7";
    return std::vector<news::Release>{r};
  };
  news::setSource(source);

  const TVUPlatform platform{nullptr, nullptr};
  HomeView first(false);
  first.init(TVU_VIEW_HOME, &platform);
  first.ensureLayout();
  EXPECT_TRUE(first.whatsNew.shown);
  EXPECT_TRUE(first.whatsNew.panel.gotIt) << "opened for the launch";
  // One layout asked the source once. That used up the only true answer, so the second view stays
  // without the panel.
  EXPECT_EQ(takes, 1);

  HomeView second(false);
  second.init(TVU_VIEW_HOME, &platform);
  second.ensureLayout();
  EXPECT_FALSE(second.whatsNew.shown);
  HomeView pane(true);
  pane.init(TVU_VIEW_HOME_PLACES, &platform);
  pane.ensureLayout();
  EXPECT_FALSE(pane.whatsNew.shown);
  // An empty source goes back in, so that later tests do not get this test's release.
  news::setSource(news::Source{});
}

}  // namespace
}  // namespace tvu::home
