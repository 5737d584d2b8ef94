// The home actions' dispatch without a window: every queued action runs in
// order within one drain, each followed by a reload of the projects list;
// a name's column decides whether a flow applies; and the commands the home
// window enables.
#include "shells/linux/app/home/home_actions.h"

#include <gtest/gtest.h>

#include "shells/linux/app/home/home_window.h"
#include "shells/linux/app/home/tests/home_scratch.h"

namespace {

using tavlo_app::HomeAction;
using tavlo_app::HomeActions;
using tavlo_app::HomeColumn;

// Drives the actions without a window: names are queued straight into the view's queue, and
// titles() reads back the projects list the view was last given.
class HomeActionsTest : public tavlo_app_test::HomeScratch {
 protected:
  void SetUp() override {
    HomeScratch::SetUp();
    if (HasFatalFailure()) return;
    actions_ = std::make_unique<HomeActions>(view_, *places_, defaults(), services_);
  }
  void TearDown() override {
    // The actions were handed the scratch's view, places and defaults, so they go first.
    actions_.reset();
    HomeScratch::TearDown();
  }
  void queue(std::uint32_t kind, const std::string& name, const std::string& text = "") {
    home().queue(kind, 0, name, text);
  }
  std::vector<std::string> titles() {
    std::vector<std::string> listed;
    for (const auto& item : projects()) listed.push_back(item.title);
    return listed;
  }

  tavlo_app::HomeServices services_;
  std::unique_ptr<HomeActions> actions_;
};

TEST_F(HomeActionsTest, QueuedActionsRunInOrderEachFollowedByAReload) {
  // Each flow makes an unsaved project: the next flow finds it listed only if a reload came between.
  std::vector<std::string> seen;
  int made = 0;
  auto flow = [&](const HomeAction& action) {
    seen.push_back(std::to_string(action.kind) + " " + action.name + " sees " + std::to_string(titles().size()));
    ++made;
    // The first flow sees 0 projects and writes P1; the reload lists it, so the second sees 1 and
    // the third 2.
    writeUnsaved("P" + std::to_string(made), "Made " + std::to_string(made));
  };
  for (std::uint32_t kind : {1u, 5u, 8u}) actions_->setFlow(kind, HomeColumn::Path, flow);
  queue(1, "/a.tavlo");
  queue(5, "/b.tavlo", "New");
  queue(8, "/c.tavlo");
  actions_->drain();
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "1 /a.tavlo sees 0",
                      "5 /b.tavlo sees 1",
                      "8 /c.tavlo sees 2",
                  }));
  // The reload after the last flow brings in P3.
  EXPECT_EQ(titles().size(), 3u);
  seen.clear();
  actions_->drain();
  EXPECT_TRUE(seen.empty()) << "the queue was taken whole";
}

TEST_F(HomeActionsTest, AFlowAppliesOnlyToItsColumnButTheListIsReloadedAnyway) {
  std::vector<std::string> ran;
  actions_->setFlow(2, HomeColumn::Path, [&](const HomeAction& action) { ran.push_back("create " + action.name); });
  actions_->setFlow(10, HomeColumn::Unsaved, [&](const HomeAction& action) { ran.push_back("save " + action.name); });
  writeUnsaved("U1", "Waiting");
  ::testing::internal::CaptureStderr();
  // None of these may run a flow: kind 2 wants a path but gets an unsaved project, kind 10 the
  // reverse, and kinds 4 and 99 have no flow set for them here. Standard error must stay empty as
  // well.
  queue(2, "unsaved:U1");
  queue(10, "/some/path.tavlo");
  queue(4, "unsaved:U1");
  queue(99, "/x.tavlo");
  actions_->drain();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(ran.empty()) << ::testing::PrintToString(ran);
  // U1 was written to disk without telling the view, so its title can only come from the reload
  // after a skipped action.
  EXPECT_EQ(titles(), std::vector<std::string>{"Waiting"});

  // StarterBlank lacks the unsaved: prefix and so falls in the Path column, though it is a
  // starter's name and not a file path.
  queue(2, "StarterBlank");
  queue(10, "unsaved:U1");
  actions_->drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"create StarterBlank", "save unsaved:U1"}));
}

TEST_F(HomeActionsTest, AnActionWithoutAFlowStillReloads) {
  writeUnsaved("U1", "Waiting");
  queue(14, "/a.tavlo");
  actions_->drain();
  EXPECT_EQ(titles(), std::vector<std::string>{"Waiting"});
}

TEST_F(HomeActionsTest, TheOpenPanelAndWebPagesGoToTheProgram) {
  std::vector<std::string> asked;
  // Set after the actions were made: the services are held by reference and looked up when an
  // action runs.
  services_.showOpenPanel = [&] { asked.push_back("open panel"); };
  services_.openLink = [&](const std::string& url) { asked.push_back(url); };
  queue(3, "");
  queue(16, "https://tavlo.app/guides/");
  // An unsaved name does not fit the open panel's action, so the panel is asked for once, not
  // twice.
  queue(3, "unsaved:U1");
  actions_->drain();
  EXPECT_EQ(asked, (std::vector<std::string>{"open panel", "https://tavlo.app/guides/"}));
}

TEST(HomeCommands, TheHomeWindowEnablesItsCommandsAndTheWebPages) {
  struct Case {
    const char* command;
    bool enabled;
  };
  // help.read-me has the prefix but no page; file.save and edit.copy are simply not in the set.
  const Case cases[] = {
      {"file.new-project", true}, {"file.open", true},      {"app.home", true},
      {"window.close", true},     {"help.reference", true}, {"help.tavlo-help", true},
      {"help.read-me", false},    {"file.save", false},     {"edit.copy", false},
  };
  for (const Case& c : cases) EXPECT_EQ(tavlo_app::homeCommandEnabled(c.command), c.enabled) << c.command;
}

}  // namespace
