// The panes through the window's libraries: the view factory makes the preview
// for view kind 2, and the window root, hosting it, reaches its commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/project/game_handle.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/kit/view_factory.h"
#include "editor/panes/pane_registry.h"
#include "editor/panes/preview_view.h"
#include "editor/panes/tests/pane_fixture.h"

namespace {

// Checks that registered panes can be made by the view factory, and that a window root driven
// through the C interface hosts the preview and passes commands to it. Both tests register the
// panes before asking for a view. The second loads a script, attaches the game, runs it and builds
// a frame before it looks for the preview among the window's panes. The closers let unique_ptr
// release the C handles through their own destroy functions.
struct ChromeCloser {
  void operator()(TVUChrome* c) const { tvu_chrome_destroy(c); }
};
struct GameCloser {
  void operator()(TVUGame* g) const { tvu_game_destroy(g); }
};

TEST(PaneRegistry, TheFactoryMakesThePreviewAndKeepsTheKindsBeforeIt) {
  tvu::registerPanes();
  tvu::registerPanes();  // twice changes nothing
  std::unique_ptr<tvu::View> preview(tvu::createView(TVU_VIEW_PREVIEW));
  // The cast gives null for a null view as well as for another type, so one check covers both.
  EXPECT_NE(dynamic_cast<tvu::PreviewView*>(preview.get()), nullptr);
  std::unique_ptr<tvu::View> settings(tvu::createView(TVU_VIEW_APP_SETTINGS));
  EXPECT_NE(settings, nullptr);  // the window's own maker still answers
  EXPECT_EQ(tvu::createView(TVU_VIEW_OUTLINER + 1000), nullptr);
}

TEST(PaneRegistry, TheWindowRootHostsThePreviewAndSendsItItsCommands) {
  tvu::registerPanes();
  const TVUPlatform fixed{nullptr, nullptr};
  std::unique_ptr<TVUChrome, ChromeCloser> chrome(tvu_chrome_create(&fixed));
  std::unique_ptr<TVUGame, GameCloser> game(tvu_game_create());
  const std::string script = tvu_panes_test::gameScript(0);
  tvu_game_set_file(game.get(), "main.py", reinterpret_cast<const uint8_t*>(script.data()),
                    static_cast<uint32_t>(script.size()));
  TVUChrome* c = chrome.get();
  tvu_chrome_set_size(c, 1200, 800);
  tvu_chrome_set_game(c, game.get());
  ASSERT_EQ(tvu_chrome_perform(c, "run.run"), 1);
  tvu_chrome_frame(c, 0);

  tvu::PreviewView* preview = nullptr;
  // The preview is found by its kind rather than at a fixed index, so the window's arrangement of
  // panes can change without breaking the test.
  for (int i = 0; i < tvu_chrome_pane_count(c); ++i) {
    TVUChromePane pane{};
    tvu_chrome_pane(c, static_cast<uint32_t>(i), &pane);
    if (pane.view_kind != TVU_VIEW_PREVIEW) continue;
    preview = dynamic_cast<tvu::PreviewView*>(tvu::viewOf(tvu_chrome_pane_view(c, static_cast<uint32_t>(i))));
  }
  ASSERT_NE(preview, nullptr);
  tvu::game::Session* session = tvu::sessionOf(game.get());
  EXPECT_EQ(preview->game(), session);
  EXPECT_TRUE(preview->hosted());
  preview->buildFrame(0);
  // A hosted preview has no bar of its own: its bar takes no space and its More button has no
  // target.
  EXPECT_FLOAT_EQ(preview->barSize, 0);
  EXPECT_EQ(preview->findTag(tvu::GamePane::kTagMore, 0), nullptr);

  ASSERT_EQ(session->state, tvu::game::kRunning);
  EXPECT_STREQ(tvu_chrome_command_reason(c, "preview.screenshot"), "");
  ASSERT_EQ(tvu_chrome_perform(c, "preview.screenshot"), 1);
  uint32_t scale = 0;
  // The command only files a request. The session hands out a nonzero capture id, and the pane
  // stays pending because no host answers here.
  EXPECT_NE(session->captureWanted(&scale), 0u);
  EXPECT_TRUE(preview->shotPending);

  ASSERT_EQ(tvu_chrome_perform(c, "run.stop"), 1);
  EXPECT_STREQ(tvu_chrome_command_reason(c, "preview.screenshot"), "The game isn't running");
  // A refused command returns 0, in step with the reason given above; a performed one returns 1.
  EXPECT_EQ(tvu_chrome_perform(c, "preview.screenshot"), 0);
}

}  // namespace
