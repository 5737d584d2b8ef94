// File › Open Recent in a real project window: the recent projects newest
// first, one whose file is gone greyed, "Clear Menu" last; choosing one opens
// it in a window of its own.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "editor/kit/hit_targets.h"
#include "shells/linux/app/program/recents_link.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"

namespace {

using tavlo_host::AccessNode;
using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;
using Application = tavlo_program_test::Application;

// Takes the first node in tree order whose name matches exactly, so a name that appears twice
// yields the earlier one. The node is returned as a copy that outlives the local tree, and no
// match gives nullopt.
std::optional<AccessNode> nodeNamed(AppWindowController& controller, const std::string& name) {
  const auto tree = controller.session().accessTree();
  const auto found = std::find_if(tree.nodes.begin(), tree.nodes.end(),
                                  [&name](const AccessNode& node) { return node.name == name; });
  return found == tree.nodes.end() ? std::nullopt : std::optional<AccessNode>(*found);
}

// The names of the menu's rows as the window shows them, top to bottom.
std::vector<std::string> menuRows(AppWindowController& controller) {
  std::vector<std::string> names;
  for (const AccessNode& node : controller.session().accessTree().nodes) {
    // The key prefix picks out rows of whichever menus are open, so a parent menu's rows and its
    // submenu's come back in one list.
    if (node.key.starts_with("menu.row.")) names.push_back(node.name);
  }
  return names;
}

TEST_F(Application, OpenRecentListsTheRecentsNewestFirstAndOpensTheOneChosen) {
  AppDelegate& app = start();
  tavlo_program::RecentsLink link(app);
  // The copy has to exist while it is recorded and is removed only afterwards, which leaves a
  // recent entry whose file is missing. Recording Gone, then Other, then opening Game gives the
  // order Game, Other, Gone.
  std::filesystem::copy_file(path("Game.tavlo"), path("Gone.tavlo"));
  tavlo_host::HostRecents& recents = shellPlaces_->sharedRecents();
  recents.record(path("Gone.tavlo"));
  recents.record(path("Other.tavlo"));
  std::filesystem::remove(path("Gone.tavlo"));
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& game = *app.projects()[0];
  ASSERT_TRUE(pumpUntil([&] { return game.window().port().shown(); }));

  // The tree is read afresh on each press, because a menu's rows can be found only once the press
  // before has opened it. A missing node counts as a failed press.
  const auto press = [&](const std::string& name) {
    const auto node = nodeNamed(game, name);
    return node.has_value() && game.session().accessDo(*node, tvu::kActionPress);
  };
  ASSERT_TRUE(press("File"));
  ASSERT_TRUE(press("Open Recent"));
  game.window().view().forceFrame = true;
  const std::vector<std::string> rows = menuRows(game);
  ASSERT_NE(std::find(rows.begin(), rows.end(), "Open Recent"), rows.end());
  // The submenu's rows follow the File menu's own.
  const auto submenu = std::find(rows.begin(), rows.end(), "Game");
  ASSERT_NE(submenu, rows.end());
  // The length is capped at the rows that remain: with only three left, three are compared with
  // four and the test fails without reading past the end.
  EXPECT_EQ(std::vector<std::string>(submenu, submenu + std::min<std::ptrdiff_t>(4, rows.end() - submenu)),
            (std::vector<std::string>{"Game", "Other", "Gone", "Clear Menu"}));
  const auto gone = nodeNamed(game, "Gone");
  ASSERT_TRUE(gone.has_value());
  EXPECT_TRUE(gone->has(tvu::kTargetDisabled)) << "its file is gone";
  EXPECT_FALSE(nodeNamed(game, "Other")->has(tvu::kTargetDisabled));
  EXPECT_TRUE(picture(
      game.window().port(), [&] { game.window().view().forceFrame = true; }, pictureFile("open-recent.png")));

  // The submenu is still open from the presses above, so its row can be pressed directly.
  ASSERT_TRUE(press("Other"));
  ASSERT_EQ(app.projects().size(), 2u) << said_.str();
  EXPECT_EQ(app.projects()[1]->session().title, "Other");
  EXPECT_EQ(recents.recents().front().name, "Other") << "the newest now";

  // Clear Menu forgets them all.
  AppWindowController& other = *app.projects()[1];
  ASSERT_TRUE(pumpUntil([&] { return other.window().port().shown(); }));
  // The earlier helper is bound to the first window; this one presses in the second, whose menus
  // start closed.
  const auto pressIn = [&](const std::string& name) {
    const auto node = nodeNamed(other, name);
    return node.has_value() && other.session().accessDo(*node, tvu::kActionPress);
  };
  ASSERT_TRUE(pressIn("File"));
  ASSERT_TRUE(pressIn("Open Recent"));
  ASSERT_TRUE(pressIn("Clear Menu"));
  // This is the same shared list the entries were recorded in, so clearing from the second window
  // must empty it.
  EXPECT_TRUE(recents.recents().empty());
}

}  // namespace
