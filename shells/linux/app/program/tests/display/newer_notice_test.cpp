// A project that a newer Tavlo wrote says so when its window opens, until the
// person closes the notice; after that it opens quietly.
#include <algorithm>

#include "editor/capi/tvu.h"
#include "editor/kit/hit_targets.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"
#include "test-support/test_paths.h"

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;
using Application = tavlo_program_test::Application;

constexpr int kNewerHint = 2;

// The demo game as `name`, stamped by a Tavlo far newer than this one.
void writeNewerProject(const std::string& name) {
  auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
  ASSERT_TRUE(files.has_value());
  const std::string settings =
      R"({"name": "Arena", "meta": {"projectID": "newer-one"}, "tavlo": {"wrote": "99.0", "needs": "99.0"},)"
      R"( "experimental": {"runtime": "tavlo-script"}})";
  (*files)["settings.tavloproj"] = std::vector<std::uint8_t>(settings.begin(), settings.end());
  const auto archive = tavlo_host::HostProjectFolder::archive(*files);
  ASSERT_TRUE(archive.has_value());
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(archive->data()), static_cast<std::streamsize>(archive->size()));
}

int hintOf(AppWindowController& controller) { return tvu_chrome_hint(controller.session().chrome()); }

TEST_F(Application, TheNewerVersionNoticeShowsUntilClosedAndNotOnTheNextOpen) {
  writeNewerProject(path("Newer.tavlo"));
  AppDelegate& app = start("1\n1\n");
  app.openProject(path("Newer.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u) << said_.str();
  AppWindowController& first = *app.projects()[0];
  EXPECT_EQ(hintOf(first), kNewerHint);
  // Opening it again while it is open brings the same window forward, with the one notice.
  app.openProject(path("Newer.tavlo"));
  EXPECT_EQ(app.projects().size(), 1u);
  EXPECT_EQ(hintOf(first), kNewerHint);
  // A project this Tavlo wrote shows none.
  app.openProject(path("Other.tavlo"));
  ASSERT_EQ(app.projects().size(), 2u);
  EXPECT_EQ(hintOf(*app.projects()[1]), 0);

  // The person closes the notice with its button, then the window.
  const auto tree = first.session().accessTree();
  const auto gotIt = std::find_if(tree.nodes.begin(), tree.nodes.end(),
                                  [](const tavlo_host::AccessNode& node) { return node.key == "chrome.hint.got-it"; });
  ASSERT_NE(gotIt, tree.nodes.end()) << tavlo_host::dumpAccessTree(tree);
  EXPECT_TRUE(first.session().accessDo(*gotIt, tvu::kActionPress));
  EXPECT_EQ(hintOf(first), 0);
  first.perform("window.close");
  loop_.advance(0);
  ASSERT_EQ(app.projects().size(), 1u);

  app.openProject(path("Newer.tavlo"));
  ASSERT_EQ(app.projects().size(), 2u);
  EXPECT_EQ(app.projects()[1]->session().title, "Newer");
  EXPECT_EQ(hintOf(*app.projects()[1]), 0);
}

}  // namespace
