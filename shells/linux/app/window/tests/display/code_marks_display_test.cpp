// Two code panes of a project window on Xvfb, typed into with xdotool as a
// person types and read through the accessibility tree as a screen reader reads
// them: what is typed in one module marks the other module's call at once, and a
// picture renamed in the project marks, then unmarks, the script that names it.
// Each leaves its picture beside the scratch folder.
#include <gtest/gtest.h>

#include <string>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/tests/display/project_window_fixture.h"
#include "shells/linux/host/access_node.h"

namespace {

constexpr const char* kScores = "def add_score(n):\n    pass\n";
constexpr const char* kMain = "def start():\n    scores.add_score(1)\n    s = Sprite(\"ball\")\n";
// scores.py on the left, focused; main.py on the right.
constexpr const char* kTwoModules =
    R"({"focused":1,"maximized":0,"root":{"a":{"id":1,"main":true,"pane":"code","tab":0,"tabs":["scores"]},)"
    R"("b":{"id":2,"pane":"code","tab":0,"tabs":["main"]},"ratio":0.5,"split":"h"},"version":1})";

constexpr double kTick = 1.0 / 60;

class CodeMarksWindowTest : public tavlo_app_test::ProjectWindowTest {
 protected:
  void SetUp() override {
    ProjectWindowTest::SetUp();
    if (HasFatalFailure()) return;
    auto session = arenaSession();
    ASSERT_NE(session, nullptr);
    for (const auto& [name, text] : {std::pair{"scores.py", kScores}, std::pair{"main.py", kMain}}) {
      tvu_game_set_file(session->game(), name, reinterpret_cast<const std::uint8_t*>(text),
                        static_cast<std::uint32_t>(std::string(text).size()));
    }
    ASSERT_NO_FATAL_FAILURE(openWindow(session));
    TVUChrome* chrome = window->session().chrome();
    ASSERT_EQ(tvu_chrome_set_layout(chrome, kTwoModules, static_cast<std::uint32_t>(std::string(kTwoModules).size())), 1);
    window->session().drain();
    ASSERT_TRUE(waitUntilSaid(1, "main, 4 lines, 0 problems")) << said(1);
    ASSERT_NO_FATAL_FAILURE(focusWindow());
  }
  // The nth code pane from the left.
  const tavlo_host::HostSession::Pane* pane(std::size_t nth) {
    std::size_t seen = 0;
    for (const auto& shown : window->session().readPanes()) {
      if (shown.info.view_kind == TVU_VIEW_CODE && seen++ == nth) return &shown;
    }
    return nullptr;
  }
  // What a screen reader says of the nth code pane's text: its module, lines and problems.
  std::string said(std::size_t nth) {
    const auto* code = pane(nth);
    if (code == nullptr) return "<no pane>";
    for (const tavlo_host::AccessNode& node : window->session().accessTree().nodes) {
      if (node.view == code->view && node.key == "code.text") return node.value;
    }
    return "<no text>";
  }
  // The test's clock stands still unless moved: each round of the wait moves it by
  // one tick of the window, so what waits for time (the check half a second after
  // an edit) comes as it would.
  bool waitUntilSaid(std::size_t nth, const std::string& wanted) {
    return pumpUntil([&] {
      loop.advance(kTick);
      return said(nth) == wanted;
    });
  }
};

TEST_F(CodeMarksWindowTest, ARenameTypedInOneModuleMarksTheCallInTheOther) {
  const auto* left = pane(0);
  ASSERT_NE(left, nullptr);
  // Into the left pane's text, past the gutter, then the whole module typed anew.
  ASSERT_TRUE(xdotool("mousemove --window " + xWindow() + " " + std::to_string(static_cast<int>(left->info.x + 200)) +
                      " " + std::to_string(static_cast<int>(left->info.y + 120)) + " click 1"));
  ASSERT_TRUE(xdotool("key ctrl+a"));
  ASSERT_TRUE(xdotool("type --delay 30 'def add_entry(n): pass'"));
  ASSERT_TRUE(waitUntilSaid(0, "scores, 1 line, 0 problems")) << said(0);
  // Not saved, and the right pane still shows main.py as it was.
  EXPECT_TRUE(waitUntilSaid(1, "main, 4 lines, 1 problem")) << said(1);
  picture("code-marks-from-another-module.png");
}

TEST_F(CodeMarksWindowTest, ARenamedPictureMarksTheScriptAndRenamedBackUnmarksIt) {
  TVUGame* game = window->session().game();
  ASSERT_NE(tvu_files_rename(game, "ball.png", "player"), 0);
  EXPECT_TRUE(waitUntilSaid(1, "main, 4 lines, 1 problem")) << said(1);
  picture("code-marks-picture-renamed.png");
  ASSERT_NE(tvu_files_rename(game, "player.png", "ball"), 0);
  EXPECT_TRUE(waitUntilSaid(1, "main, 4 lines, 0 problems")) << said(1);
}

}  // namespace
