// The shipped starters' guides walked end to end in a window root: the
// starter archive opened as the game, the guide pane beside the code, and the
// steps ticked by running, editing, pausing and following a link.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/basics/starters.h"
#include "editor/home/guide/guide_view.h"
#include "editor/home/library/help_library.h"
#include "test-support/test_paths.h"

namespace {

const std::filesystem::path kShare = TAVLO_SHARE_DIR;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The shipped help folder handed to the help library, as the host does.
void loadShippedHelp() {
  const std::filesystem::path root = kShare / "Help";
  tvu_help_clear();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = readFile(entry.path());
    const std::string path = std::filesystem::relative(entry.path(), root).generic_string();
    tvu_help_set_file(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
}

class StarterGuide : public ::testing::Test {
 protected:
  void SetUp() override {
    loadShippedHelp();
    game = tvu_game_create();
    chrome = tvu_chrome_create(nullptr);
    tvu_chrome_set_size(chrome, 1200, 800);
  }
  void TearDown() override {
    tvu_chrome_destroy(chrome);
    tvu_game_stop(game);
    tvu_game_destroy(game);
    tvu_help_clear();
  }

  // The starter's archive as the game, a code pane and a guide pane beside it.
  void open(const std::string& starter) {
    const std::string archive = readFile(kShare / (starter + ".tavlo"));
    ASSERT_FALSE(archive.empty()) << starter;
    ASSERT_GT(tvu_game_add_archive(game, "", reinterpret_cast<const uint8_t*>(archive.data()),
                                   static_cast<uint32_t>(archive.size())),
              0);
    const std::string layout =
        R"({"version":1,"focused":1,"root":{"split":"h","ratio":0.7,"a":{"id":1,"pane":"code","tabs":["main"],)"
        R"("main":true},"b":{"id":2,"pane":"guide","tabs":[]}}})";
    ASSERT_EQ(tvu_chrome_set_layout(chrome, layout.c_str(), static_cast<uint32_t>(layout.size())), 1);
    tvu_chrome_set_game(chrome, game);
    tvu_chrome_frame(chrome, 0);
    for (int i = 0; i < tvu_chrome_pane_count(chrome); ++i) {
      TVUChromePane pane{};
      tvu_chrome_pane(chrome, static_cast<uint32_t>(i), &pane);
      if (pane.view_kind == TVU_VIEW_GUIDE) guide = tvu_chrome_pane_view(chrome, static_cast<uint32_t>(i));
    }
    ASSERT_NE(guide, nullptr);
    frames(1);
  }
  tvu::GuideView& view() { return *static_cast<tvu::GuideView*>(tvu::viewOf(guide)); }
  // Frames of the window and the guide pane while the game ticks, as the host builds them.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      now += 1.0 / 30;
      tvu_game_tick(game, now);
      tvu_chrome_frame(chrome, now);
      tvu_view_frame(guide, now);
    }
  }
  void runAgain() {
    tvu_game_stop(game);
    frames(1);
    tvu_game_run(game);
    frames(2);
  }
  void edit(const char* from, const char* to) {
    uint32_t length = 0;
    const uint8_t* bytes = tvu_game_file(game, "main.py", &length);
    ASSERT_NE(bytes, nullptr);
    std::string text(reinterpret_cast<const char*>(bytes), length);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, std::strlen(from), to);
    tvu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>(text.data()),
                      static_cast<uint32_t>(text.size()));
    frames(1);
  }
  std::string progress() {
    std::string text(tvu_guide_progress(guide, nullptr, 0) + 1, '\0');
    text.resize(tvu_guide_progress(guide, text.data(), static_cast<uint32_t>(text.size())));
    return text;
  }
  bool press(const char* name) {
    view().ensureLayout();
    const int32_t at = view().targets.find(tvu::targetId(name));
    if (at < 0) return false;
    const tvu::Target target = view().targets.targets[at];
    view().activate(target, tvu::kActionPress);
    return true;
  }
  // The link of the current step's text that opens a help page.
  std::string pageLink() {
    for (const std::string& link : view().links) {
      if (!link.starts_with("guide#") && !link.starts_with("http")) return link;
    }
    return {};
  }

  TVUGame* game = nullptr;
  TVUChrome* chrome = nullptr;
  TVUViewHandle* guide = nullptr;
  double now = 0;
};

TEST_F(StarterGuide, TheSimpleStarterWalksThroughFirstSteps) {
  open("StarterBlank");
  EXPECT_EQ(view().title, "First Steps");
  tvu_game_run(game);
  frames(3);
  EXPECT_EQ(progress(), R"({"current":0,"done":[0],"guide":"first-steps"})");

  ASSERT_NO_FATAL_FAILURE(edit("SPEED = 2", "SPEED = 4"));
  runAgain();
  EXPECT_EQ(view().doneSteps, (std::vector<bool>{true, true, false, false}));

  tvu_game_set_paused(game, 1);
  frames(1);
  EXPECT_EQ(view().doneSteps, (std::vector<bool>{true, true, true, false}));

  // Next passes the done steps; the last step's link opens a page of the shipped
  // help, and the step ticks as the current last step.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(press("guide.next"));
  frames(1);
  const std::string link = pageLink();
  EXPECT_EQ(link, "reference/tavlo/world/spawn");
  EXPECT_NE(tvu::help::library().page(link), nullptr);
  EXPECT_EQ(progress(), R"({"current":3,"done":[0,1,2,3],"guide":"first-steps"})");
}

// The new-project sheet lists a starter's steps from its "guide.json", never
// from the starters list: every listed starter opens with that same guide.
TEST_F(StarterGuide, EveryStarterOpensWithTheGuideItsArchiveCarries) {
  const std::string list = readFile(kShare / "Starters.json");
  std::vector<tvu::home::Starter> starters;
  ASSERT_TRUE(tvu::home::parseStarters(list.data(), list.size(), &starters));
  ASSERT_FALSE(starters.empty());
  for (const tvu::home::Starter& starter : starters) {
    EXPECT_TRUE(starter.guideSteps.empty()) << starter.id << ": steps listed apart from its guide";
    SCOPED_TRACE(starter.id);
    // A fresh game and window for each starter.
    TearDown();
    SetUp();
    guide = nullptr;
    ASSERT_NO_FATAL_FAILURE(open(starter.id));
    uint32_t length = 0;
    const uint8_t* bytes = tvu_game_file(game, "guide.json", &length);
    if (bytes == nullptr) {
      EXPECT_EQ(starter.id, "StarterEmpty") << "a starter that teaches needs its own guide";
      continue;
    }
    tvu::GuideView fromFile;
    ASSERT_TRUE(fromFile.setGuide(reinterpret_cast<const char*>(bytes), length));
    std::vector<std::string> expected;
    std::vector<std::string> shown;
    for (const tvu::GuideView::Step& step : fromFile.steps) expected.push_back(step.title);
    for (const tvu::GuideView::Step& step : view().steps) shown.push_back(step.title);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(view().title, fromFile.title);
  }
}

TEST_F(StarterGuide, ThePlatformerCarriesItsOwnGuide) {
  open("StarterPlatformer");
  ASSERT_EQ(view().title, "Platformer");
  std::vector<std::string> shown;
  for (const tvu::GuideView::Step& step : view().steps) shown.push_back(step.title);
  EXPECT_EQ(shown, (std::vector<std::string>{"Run your game", "Jump higher", "Add a ledge", "Count the coins"}));

  tvu_game_run(game);
  frames(2);
  ASSERT_NO_FATAL_FAILURE(edit("JUMP = 5.5", "JUMP = 7"));
  runAgain();
  ASSERT_NO_FATAL_FAILURE(edit("(224, 68, 64)]", "(224, 68, 64), (96, 40, 48)]"));
  runAgain();
  ASSERT_NO_FATAL_FAILURE(edit("(290, 144)]", "(290, 144), (120, 20)]"));
  runAgain();
  EXPECT_EQ(progress(), R"({"current":0,"done":[0,1,2,3],"guide":"platformer"})");
}

}  // namespace
