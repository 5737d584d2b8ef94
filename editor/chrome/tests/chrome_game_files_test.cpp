// The window root with a game: views attached, the game's state mirrored, pane
// requests taken, files renamed, removed and replaced under the open editors,
// and the script lines that use a pane's asset.
#include "editor/chrome/tests/chrome_fixture.h"

namespace tvu::testing {
namespace {

// Runs a window root against a real game holding two scripts and a picture, with fake views
// recording what reaches them. The tests change the game or post a request on a view, usually let
// the window catch up through tvu_chrome_needs_frame or tvu_chrome_next_action, and then inspect
// slots, parked views and drained actions. Draining beforehand matters wherever an exact action
// list is expected, since setup queues actions of its own.
class ChromeGame : public ChromeTest {
 protected:
  void SetUp() override {
    ChromeTest::SetUp();
    // newGame also records the handle, so TearDown destroys the game after the windows attached to
    // it.
    g = newGame();
    setText(g, "main.py", "def update():\n    pass\n");
    setText(g, "enemy.py", "x = 1\n");
    setText(g, "hero.png", "png");
  }
  // Replaces a script as a file operation of the project, as an outside change arrives.
  void replace(const char* name, const std::string& text) {
    // The new bytes go in before the operation is announced, so whoever follows the operation
    // reads the new text.
    setText(g, name, text);
    FileOp op;
    op.type = 4;
    op.name = name;
    sessionOf(g)->projectFiles().adopt({op});
  }
  TVUGame* g = nullptr;
};

TEST_F(ChromeGame, AttachingReachesParkedViewsAndTheGamesStateComesBack) {
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"enemy"}}, {kPaneSprite, {"hero.png"}}})));
  // Dropping both panes parks their views instead of destroying them, so the attach below has to
  // reach views that no slot shows.
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneConsole, {}}})));
  ASSERT_GE(c.parked.count, 2u);
  tvu_chrome_set_game(handle(c), g);
  for (uint32_t i = 0; i < c.parked.count; ++i) EXPECT_EQ(fake(c.parked[i].view).attached, sessionOf(g)) << i;
  drain(c);
  // The sound panes play through the game's voice and read its instruments.
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneSfx, {}}, {kPaneSoundBank, {}}, {kPaneAudio, {}}})));
  for (uint32_t i = 0; i < c.slots.count; ++i) EXPECT_EQ(fake(c.slots[i].view).attached, sessionOf(g)) << i;
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneConsole, {}}})));
  drain(c);

  // Own writes of the game (its storage) give one action per sync, however many.
  sessionOf(g)->storageSaves += 2;
  tvu_chrome_needs_frame(handle(c));
  // The second call finds the save counter unchanged since the first and must add no further
  // action.
  tvu_chrome_needs_frame(handle(c));
  EXPECT_EQ(drain(c), std::vector<std::string>{"11"});

  tvu_game_run(g);
  tvu_game_set_paused(g, 1);
  // No sync happens between run and pause, so the window first sees the game already paused;
  // hasRun must be set all the same.
  tvu_chrome_needs_frame(handle(c));
  EXPECT_EQ(c.session.runState, kRunPaused);
  EXPECT_TRUE(c.hasRun);
}

TEST_F(ChromeGame, PaneRequestsBecomeWindowActionsOrStayWithTheView) {
  Chrome& c = newChrome();
  tvu_chrome_set_game(handle(c), g);
  setText(g, "LISEZMOI.md", "# Bonjour");
  drain(c);
  View& code = *c.slots[1].view;
  // The text before the colon is the command and the text after it the file to show, so a read-me
  // under another name still opens.
  code.requestOpen(kRequestCommand, "help.read-me:LISEZMOI.md", "");
  tvu_chrome_needs_frame(handle(c));
  // A serial back at 0 means the window took the request; the preview's request below keeps its
  // serial because the window leaves that kind alone.
  EXPECT_EQ(code.openSerial, 0u);
  const int32_t help = c.slotOf(c.layout_.focused);
  ASSERT_GE(help, 0);
  ASSERT_EQ(c.slots[static_cast<uint32_t>(help)].kind, kPaneHelp);
  EXPECT_EQ(fake(c.slots[static_cast<uint32_t>(help)].view).readMe, "# Bonjour");
  EXPECT_EQ(fake(c.slots[static_cast<uint32_t>(help)].view).helpOpened, std::vector<std::string>{"readme:"});

  View& preview = *c.slots[c.slotOf(c.slots[2].id)].view;
  preview.requestOpen(99, "something", "");
  preview.requestOpen(99, "something", "");
  const uint32_t serial = preview.openSerial;
  tvu_chrome_needs_frame(handle(c));
  EXPECT_EQ(preview.openSerial, serial);  // the host finds it in the view's frame
  drain(c);
  c.slots[0].view->requestOpen(kRequestNewAsset, "sprite", "");
  tvu_chrome_needs_frame(handle(c));
  // The request's name, sprite, arrives as the text of a file.new-asset command.
  EXPECT_EQ(drain(c), std::vector<std::string>{"1:file.new-asset:sprite"});
}

TEST_F(ChromeGame, ARenamedScriptIsRenamedInEveryLayoutAndKeepsItsEditor) {
  Chrome& c = newChrome();
  tvu_chrome_set_game(handle(c), g);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"enemy"}}})));
  ASSERT_TRUE(c.perform("workspace.pixel-art"));  // keeps the code layout with enemy
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main", "enemy"}}})));
  ASSERT_TRUE(c.layout_.chooseTab(1, 1));
  // chooseTab changes only the layout, so the slots must be brought up to date before
  // slots[0].view is read as enemy's editor.
  c.layoutChanged(false);
  View* enemy = c.slots[0].view;
  c.session.selectAsset("enemy");
  drain(c);

  ASSERT_EQ(tvu_files_rename(g, "enemy.py", "foe"), 1);
  const std::vector<std::string> actions = drain(c);
  EXPECT_NE(std::find(actions.begin(), actions.end(), "2"), actions.end());
  EXPECT_STREQ(c.layout_.pane(1)->tabName(1), "foe");
  // The pointer is compared, not the text: the same view object must survive the rename.
  EXPECT_EQ(c.slots[0].view, enemy);
  // This layout is stored for a workspace that is not on screen, and its tab must follow the
  // rename too.
  EXPECT_STREQ(c.workspaces.kept[kDeviceDesktop][kWorkspaceCode].paneAt(0)->tabName(0), "foe");
  EXPECT_STREQ(c.session.selectedAsset, "foe");
}

TEST_F(ChromeGame, ARemovedPictureClosesItsTabsAndLeavesNoViewWithItsKey) {
  Chrome& c = newChrome();
  tvu_chrome_set_game(handle(c), g);
  // Two panes show the same picture, so closing only the first matching tab would fail.
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneSprite, {"hero.png"}}, {kPaneSprite, {"hero.png"}}})));
  const uint32_t key = fileKey("hero.png");
  ASSERT_EQ(c.slots[0].fileKey, key);
  EXPECT_EQ(fake(c.slots[0].view).file, "hero.png");
  ASSERT_EQ(tvu_files_delete(g, "hero.png"), 1);
  TVUChromeAction a{};
  // Asking for one action is enough to make the window process the deletion; which action comes
  // back does not matter here.
  tvu_chrome_next_action(handle(c), &a);
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    EXPECT_EQ(c.layout_.paneAt(i)->tabCount, 0u);
    EXPECT_NE(c.slots[i].fileKey, key);
  }
  // Parked views are handed out again by file, so one that kept this key could reappear for a
  // deleted picture.
  for (uint32_t i = 0; i < c.parked.count; ++i) EXPECT_NE(c.parked[i].fileKey, key);
}

TEST_F(ChromeGame, ReplacedScriptsArePushedOnceAndOnlyWhenTheyDiffer) {
  Chrome& c = newChrome();
  tvu_chrome_set_game(handle(c), g);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}})));
  FakeView& main = fake(c.slots[0].view);
  main.text = "def update():\n    pass\n";
  replace("main.py", "one\n");
  // Both replacements land before the window syncs, so the editor goes straight to the second text
  // with a single replaceText call.
  replace("main.py", "two\n");
  TVUChromeAction a{};
  ASSERT_EQ(tvu_chrome_next_action(handle(c), &a), 1);
  EXPECT_EQ(main.text, "two\n");
  EXPECT_EQ(main.replacements, 1);
  const std::vector<std::string> rest = drain(c);
  EXPECT_NE(std::find(rest.begin(), rest.end(), "11"), rest.end());

  replace("main.py", "two\n");  // what the editor already holds
  tvu_chrome_next_action(handle(c), &a);
  EXPECT_EQ(main.replacements, 1);
}

TEST_F(ChromeGame, OpeningFilesAndScriptViews) {
  Chrome& c = newChrome();
  tvu_chrome_set_game(handle(c), g);
  setText(g, "level.tilemap", "{}");
  ASSERT_TRUE(c.openFile("level.tilemap", "3,4"));
  const int32_t map = c.slotOf(c.layout_.focused);
  ASSERT_GE(map, 0);
  EXPECT_EQ(c.slots[static_cast<uint32_t>(map)].viewKind, 8);
  EXPECT_EQ(fake(c.slots[static_cast<uint32_t>(map)].view).opened, std::vector<std::string>{"level.tilemap@3,4"});
  EXPECT_FALSE(c.openFile("notes.txt", nullptr));
  EXPECT_FALSE(c.openFile("", nullptr));

  const uint32_t parkedBefore = c.parked.count;
  // Asking for a script that no pane shows builds an editor and parks it. The later lookup by bare
  // name finds that same view, so the parked count grows by one only.
  View* enemy = c.session.scriptView(c.session.owner, "enemy.py");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(fake(enemy).text, "x = 1\n");
  EXPECT_EQ(fake(enemy).module, "enemy");
  EXPECT_EQ(c.parked.count, parkedBefore + 1);
  EXPECT_EQ(c.scriptView("enemy"), enemy);
  EXPECT_EQ(c.parked.count, parkedBefore + 1);
  EXPECT_EQ(c.scriptView("missing"), nullptr);

  // A script opened in a pane takes the parked view.
  ASSERT_NE(c.openAsset("enemy", kPaneCode), 0u);
  EXPECT_EQ(c.paneView(c.layout_.focused), enemy);
}

TEST_F(ChromeGame, UsedInCodeListsFollowTheShownAssetAndTheScripts) {
  Chrome& c = newChrome();
  tvu_chrome_set_game(handle(c), g);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}},
                                      {kPaneConsole, {}},
                                      {kPaneSprite, {}},
                                      {kPaneSprite, {"hero.png"}},
                                      {kPaneSprite, {"hero.png"}}})));
  EXPECT_EQ(c.usesFor(0), nullptr);  // code
  EXPECT_EQ(c.usesFor(1), nullptr);  // console
  EXPECT_EQ(c.usesFor(2), nullptr);  // no tab
  EXPECT_EQ(c.usesFor(9), nullptr);
  ASSERT_NE(c.usesFor(3), nullptr);
  // An empty list means the asset has no uses, whereas null means the slot has no asset to look
  // up.
  EXPECT_TRUE(c.usesFor(3)->empty());

  setText(g, "enemy.py", "x = 1\nsprite('hero')\n");
  const std::vector<AssetUse>* rows = c.usesFor(3);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0], (AssetUse{"enemy.py", 1, "sprite('hero')"}));
  ASSERT_NE(c.usesFor(4), nullptr);
  // Only slots 3 and 4 leave entries; the calls that returned null added none.
  EXPECT_EQ(c.usesCache.size(), 2u);
  EXPECT_EQ(c.usesCache[0].rows, c.usesCache[1].rows);

  Chrome& without = newChrome();
  ASSERT_TRUE(setLayout(without, panesJson({{kPaneSprite, {"hero.png"}}})));
  EXPECT_EQ(without.usesFor(0), nullptr);  // no game
}

}  // namespace
}  // namespace tvu::testing
