// The inspector's Values tab over a history seeded from a small script run a
// few frames: change texts, shared containers, long dictionaries, the filter and
// its folders, entities gone at the frame shown, the value menu and picking.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/panes/tests/inspector_fixture.h"
#include "editor/project/game_session.h"

namespace tvu_panes_test {
namespace {

// Everything changes at the third update; the inspector then shows that frame.
constexpr const char* kValues =
    "items = [1, 2, 3]\n"
    "shrink = [1, 2, 3]\n"
    "swap = [1, 2, 3]\n"
    "hp = 5\n"
    "ratio = 2\n"
    "word = \"alphabetagammadeltaepsilon\"\n"
    "shared = [7, 8]\n"
    "alias = shared\n"
    "table = {}\n"
    "player_hp = 10\n"
    "health = 10\n"
    "foe = None\n"
    "fresh = None\n"
    "score = 0\n"
    "step = 0\n"
    "def start():\n"
    "    global foe\n"
    "    foe = world.spawn(name=\"foe\", x=1, y=1)\n"
    "    for i in range(250):\n"
    "        table[i] = i\n"
    "def update():\n"
    "    global step, hp, ratio, word, fresh\n"
    "    step += 1\n"
    "    if step == 3:\n"
    "        items.append(4)\n"
    "        items.append(5)\n"
    "        shrink.pop()\n"
    "        swap[1] = 9\n"
    "        hp = 3\n"
    "        ratio = 2.0\n"
    "        word = \"other\"\n"
    "        world.destroy(foe)\n"
    "        fresh = 1\n";

// Names the hop module as a mechanic, which is what gives the row of its HEIGHT tune the link to
// the Mechanics tab.
constexpr const char* kMechanicSettings = R"({"mechanics": [{"id": "hop", "module": "hop"}]})";
// Names that start with an underscore land in the module's internal folder and the functions in
// another. Each folder gets one name with "hp" in it and one without, so a single filter text can
// show both outcomes.
constexpr const char* kHop =
    "HEIGHT: tune(1, 9) = 4\n"
    "_hp_internal = 1\n"
    "_other = 2\n"
    "def hp_boost():\n"
    "    pass\n"
    "def other():\n"
    "    pass\n";

class Values : public ::testing::Test, public InspectorStage {
 protected:
  // The scripts and settings go in before the game starts. The loop then steps until the third
  // update has run, or until the game stops running by itself.
  void SetUp() override {
    setText(session, "main.py", kValues);
    setText(session, "hop.py", kHop);
    setText(session, "settings.tavloproj", kMechanicSettings);
    open(420, 900);
    start();
    while (session.state == tvu::game::kRunning && !changedFrame()) step(1);
    // The pause holds the frame in which the values moved. One update later nothing in the step ==
    // 3 branch would run, so the frame before would hold the same lists and numbers and the change
    // texts would have nothing to tell.
    session.setPaused(true);
    build();
    ASSERT_NE(named("inspector.tab.values"), nullptr);
    clickOn("inspector.tab.values");
    ASSERT_EQ(pane.tab, tvu::InspectorView::kTabValues);
  }
  // hp starts at 5 and becomes 3 in the third update, so the value 3 marks that frame. A global
  // that can't be read counts as not yet changed.
  bool changedFrame() {
    double hp = 0;
    return session.globalNumber("main.hp", &hp) && hp == 3;
  }
  // The pointer refers into pane.valueRows, so look the row up again after a build that may refill
  // the rows.
  const tvu::InspectorView::ValueRow* row(const std::string& key) const {
    for (const auto& r : pane.valueRows) {
      if (r.key == key) return &r;
    }
    return nullptr;
  }
  std::string change(const std::string& key) const {
    const auto* r = row(key);
    return r ? r->changeText : "<no row>";
  }
  int32_t rowIndex(const std::string& key) const {
    for (size_t i = 0; i < pane.valueRows.size(); ++i) {
      if (pane.valueRows[i].key == key) return static_cast<int32_t>(i);
    }
    return -1;
  }
  // The click comes first because it starts the edit; fieldSerial is read after it, so the text
  // ends that edit and not an earlier one.
  void setFilter(const char* text) {
    clickOn("inspector.values.filter");
    pane.fieldEnd(pane.fieldSerial, text, tvu::kFieldReturn);
    build();
  }
  // Opens the row's menu directly and answers with the serial the pane has just given it.
  // valueMenu takes a row index, which is looked up for each call because filters and folders move
  // the rows.
  void choose(const std::string& key, uint32_t item) {
    const int32_t i = rowIndex(key);
    ASSERT_GE(i, 0) << key;
    pane.valueMenu(i, 10, 10);
    pane.menuSelect(pane.menuSerial, item);
    build();
  }
};

TEST_F(Values, ChangeTextsOfListsNumbersAndTexts) {
  // Lists are compared by length first: items goes from 3 to 5 entries and reads "+2 items",
  // shrink from 3 to 2. swap keeps its length, so the one entry that differs is counted instead.
  EXPECT_EQ(change("main.items"), "+2 items");
  EXPECT_EQ(change("main.shrink"), "\u22121 item");
  EXPECT_EQ(change("main.swap"), "1 changed");
  EXPECT_EQ(change("main.hp"), "\u22122");
  // 2 became 2.0: the numeric difference is 0, so there is no amount to show, yet the value is no
  // longer the same kind of number.
  EXPECT_EQ(change("main.ratio"), "changed");
  // The old text is quoted and then cut: the opening quote and 15 letters stay, followed by an
  // ellipsis and no closing quote.
  EXPECT_EQ(change("main.word"), "was 'alphabetagammad\u2026");
  EXPECT_EQ(change("main.fresh"), "was None");
  EXPECT_EQ(change("main.score"), "");
  EXPECT_EQ(row("main.items")->valueText, "list \u00B7 5");
  EXPECT_EQ(value("inspector.value.main.hp"), "3, changed by \u22122");
}

TEST_F(Values, ANewGlobalShowsNew) {
  // A value absent from the frame before: the previous frame's record lacks it.
  setText(session, "main.py", "def update():\n    global late\n    late = 1\n");
  session.run(0);
  session.tick(0);
  // Replaces the history with one record taken before update has assigned late. The step then
  // makes the next frame, the first to hold the name. Without a record of the frame before, there
  // would be nothing for late to be absent from.
  session.valueHistory.clear();
  session.valueHistory.record(*session.program->vm(), session.frame);
  step(1);
  build();
  ASSERT_NE(row("main.late"), nullptr);
  EXPECT_EQ(change("main.late"), "new");
}

// Both names hold one list. The script assigns shared first, but alias is the row that unfolds, so
// the first holder goes by the order of the rows and not of the assignments.
TEST_F(Values, TheFirstHolderOfASharedListUnfoldsAndTheOtherNamesIt) {
  const auto* alias = row("main.alias");
  const auto* shared = row("main.shared");
  ASSERT_NE(alias, nullptr);
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(alias->expandable);
  EXPECT_FALSE(shared->expandable);
  EXPECT_EQ(shared->detail, "same as alias");
  EXPECT_NE(named("inspector.value.main.alias.open"), nullptr);
  EXPECT_EQ(named("inspector.value.main.shared.open"), nullptr);
  // The click builds again, so the two row pointers above are not used past this point.
  clickOn("inspector.value.main.alias.open");
  ASSERT_NE(row("main.alias[1]"), nullptr);
  EXPECT_EQ(row("main.alias[1]")->valueText, "8");
  EXPECT_FALSE(row("main.alias[1]")->pickable);
}

// start() fills keys 0 to 249. The first 200 get rows, the last of them key 199, and one closing
// row stands for the other 250 - 200 = 50.
TEST_F(Values, ALongDictionaryShowsTwoHundredEntriesAndHowManyMore) {
  clickOn("inspector.value.main.table.open");
  const size_t entries = std::count_if(pane.valueRows.begin(), pane.valueRows.end(),
                                       [](const auto& r) { return r.key.starts_with("main.table["); });
  EXPECT_EQ(entries, 200u);
  EXPECT_NE(std::find_if(pane.valueRows.begin(), pane.valueRows.end(),
                         [](const auto& r) { return r.kind == 3 && r.name == "and 50 more"; }),
            pane.valueRows.end());
  ASSERT_NE(row("main.table[199]"), nullptr);
  EXPECT_EQ(row("main.table[199]")->name, "199");
}

TEST_F(Values, TheFilterKeepsMatchingNamesAndShowsFoldersOpen) {
  ASSERT_NE(row("fold:hop:internal"), nullptr);
  EXPECT_FALSE(row("fold:hop:internal")->open);
  EXPECT_EQ(row("hop._hp_internal"), nullptr) << "folders start closed";
  EXPECT_TRUE(row("hop.HEIGHT")->tune);
  EXPECT_NE(named("inspector.value.hop.HEIGHT.mechanics"), nullptr);

  // The match may lie inside a name: player_hp stays, while health has no "hp" and goes. Matches
  // within folders show without a click, since the filter opens the folders itself.
  setFilter("hp");
  EXPECT_NE(row("main.player_hp"), nullptr);
  EXPECT_EQ(row("main.health"), nullptr);
  EXPECT_NE(row("hop._hp_internal"), nullptr);
  EXPECT_NE(row("hop.hp_boost"), nullptr);
  EXPECT_EQ(row("hop._other"), nullptr);
  EXPECT_EQ(row("hop.other"), nullptr);
  EXPECT_TRUE(row("fold:hop:functions")->open);

  setFilter("zzz");
  // Module and folder rows go too when nothing in them matches, which leaves room for the empty
  // notice.
  EXPECT_TRUE(pane.valueRows.empty());
  EXPECT_NE(named("inspector.values.empty"), nullptr);
}

// The Values tab only reads; a mechanic's tune leads to the Mechanics tab, where a
// person changes it in the running game and in its script.
TEST_F(Values, AMechanicsLinkLeadsToTheTunesSliderWhichChangesTheGameAndTheScript) {
  clickOn("inspector.value.hop.HEIGHT.mechanics");
  EXPECT_EQ(pane.tab, tvu::InspectorView::kTabMechanics);
  EXPECT_EQ(pane.scrollY, 0);
  ASSERT_NE(named("inspector.tune.hop.HEIGHT"), nullptr);
  EXPECT_EQ(value("inspector.tune.hop.HEIGHT"), "4");

  // The fixture left the game paused; it runs again here so that the step reaches a running game.
  // The accessibility tree is built before the action that names a target in it.
  session.setPaused(false);
  pane.accessBuild();
  pane.accessDo(tvu::targetId("inspector.tune.hop.HEIGHT"), tvu::kActionIncrement);
  build();
  double live = 0;
  ASSERT_TRUE(session.globalNumber("hop.HEIGHT", &live));
  EXPECT_EQ(live, 5);
  const std::vector<uint8_t>* hop = session.file("hop.py");
  ASSERT_NE(hop, nullptr);
  // HEIGHT moves from 4 to 5 in the script as well, and the tune's range on that line stays as
  // written.
  EXPECT_TRUE(std::string(hop->begin(), hop->end()).starts_with("HEIGHT: tune(1, 9) = 5\n"));
}

// The third update destroys foe, but the global still refers to it. The row keeps the name and
// drops the chip, as there is no living entity to pick.
TEST_F(Values, AnEntityGoneAtTheFrameShownIsNamedFaintlyWithoutAChip) {
  const auto* foe = row("main.foe");
  ASSERT_NE(foe, nullptr);
  EXPECT_EQ(foe->valueText, "foe");
  EXPECT_TRUE(foe->dim);
  EXPECT_FALSE(foe->entityAlive);
  EXPECT_EQ(foe->detail, "not alive then");
  EXPECT_EQ(named("inspector.value.main.foe.entity"), nullptr);

  // One frame back foe was still alive, so the same row has its chip again. The row is looked up
  // anew because the build may have replaced it.
  session.showFrame(session.frame - 1);
  build();
  ASSERT_TRUE(row("main.foe")->entityAlive);
  clickOn("inspector.value.main.foe.entity");
  EXPECT_EQ(session.pickedEntity, row("main.foe")->entity);
}

TEST_F(Values, ShowInCodeGoesToTheAssignmentAtTheStartOfALine) {
  choose("main.score", tvu::InspectorView::kMenuShowInCode);
  EXPECT_EQ(pane.gotoModule, "main");
  EXPECT_EQ(pane.gotoLine, 13u) << "score = 0 is the 14th line";
  EXPECT_EQ(pane.gotoColumn, 0u);
  for (const char* text : {"x = 1\nscore == 0\n", "x = 1\n    score = 0\n", "x = 1\nscores = 0\n"}) {
    setText(session, "main.py", text);
    choose("main.score", tvu::InspectorView::kMenuShowInCode);
    EXPECT_EQ(pane.gotoLine, 0u) << text;
  }
}

TEST_F(Values, ASecondaryPressOpensTheValueMenuWithTheWindowsChords) {
  const tvu::Target* hp = named("inspector.value.main.hp");
  ASSERT_NE(hp, nullptr);
  // Targets lie in content coordinates and events in view coordinates, hence the scroll taken off
  // y.
  pane.handleEvent(pointerEvent(TVU_EVENT_SECONDARY_PRESS, (hp->x0 + hp->x1) / 2, (hp->y0 + hp->y1) / 2 - pane.scrollY));
  ASSERT_EQ(pane.menuRows.count, 6u);
  EXPECT_STREQ(pane.menuRows.data[0].title, "Previous Change\t\u2325[");
  EXPECT_STREQ(pane.menuRows.data[1].title, "Next Change\t\u2325]");
  EXPECT_EQ(pane.menuRows.data[0].flags & TVU_MENU_ENABLED, TVU_MENU_ENABLED);
  EXPECT_EQ(pane.menuRow, rowIndex("main.hp"));
  // A function is not followed: its change and code rows are off.
  setFilter("update");
  // The filter must come first: it opens the functions folder, and without a row for update the
  // index would be -1.
  pane.valueMenu(rowIndex("main.update"), 0, 0);
  EXPECT_EQ(pane.menuRows.data[0].flags & TVU_MENU_ENABLED, 0);
  EXPECT_EQ(pane.menuRows.data[3].flags & TVU_MENU_ENABLED, TVU_MENU_ENABLED);
}

TEST_F(Values, CopyRequestsAndPickingTheSameRowTwiceClearsIt) {
  choose("main.word", tvu::InspectorView::kMenuCopyValue);
  // Both copies go out as the same kind of request and differ in openName. Its count includes the
  // closing null, which is cut off here; an empty buffer gives an empty text. A copied text value
  // keeps its quotes.
  EXPECT_EQ(pane.openKind, 7u);
  EXPECT_EQ(std::string(pane.openName.data, pane.openName.count > 0 ? pane.openName.count - 1 : 0), "'other'");
  choose("main.word", tvu::InspectorView::kMenuCopyName);
  EXPECT_EQ(pane.openKind, 7u);
  EXPECT_EQ(std::string(pane.openName.data, pane.openName.count > 0 ? pane.openName.count - 1 : 0), "main.word");

  clickOn("inspector.value.main.hp");
  EXPECT_EQ(session.pickedValue, "main.hp");
  EXPECT_TRUE(named("inspector.value.main.hp")->flags & tvu::kTargetSelected);
  clickOn("inspector.value.main.hp");
  EXPECT_EQ(session.pickedValue, "");
}

}  // namespace
}  // namespace tvu_panes_test
