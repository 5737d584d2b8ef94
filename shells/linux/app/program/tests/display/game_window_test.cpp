// The game window over the application's real windows on the group's Xvfb: it
// runs a stopped game and opens titled with the project, sized from the game's
// frame; closing it any number of times ends its windowed mode once; Ctrl+W
// typed on it closes it; and it goes with its project window.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "shells/linux/app/program/game_window_link.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/render/host_capture.h"

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;
using tavlo_program::GameWindow;

constexpr double kDeadlineSeconds = 60;

class GameWindows : public tavlo_program_test::Application {
 protected:
  void TearDown() override {
    link_.reset();
    Application::TearDown();
  }
  AppDelegate& startLinked() {
    AppDelegate& app = start();
    link_ = std::make_unique<tavlo_program::GameWindowLink>(app);
    return app;
  }
  // SDL's events routed to the application's windows until `done` holds; the deadline only bounds the wait.
  bool pumpUntil(AppDelegate& app, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 100) != 0) app.windows().route(event);
    }
    return true;
  }

  // The process's painter, made on its own context: the windows' context is let go
  // first, as the program gives the painter that one and this process does not.
  static testing::AssertionResult painterReady() {
    SDL_GL_MakeCurrent(nullptr, nullptr);
    std::string why;
    if (tavlo_render::capturePainterReady(&why)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << why;
  }

  std::unique_ptr<tavlo_program::GameWindowLink> link_;
};

TEST_F(GameWindows, AStoppedGameRunsAndItsWindowOpensSizedFromItsFrame) {
  ASSERT_TRUE(painterReady());
  AppDelegate& app = startLinked();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& project = *app.projects()[0];
  TVUGame* game = project.session().game();
  ASSERT_EQ(tvu_game_state(game), 0);

  project.perform("run.open-game-window");
  GameWindow* shown = link_->gameWindowOf(project);
  ASSERT_NE(shown, nullptr) << said_.str();
  EXPECT_EQ(tvu_game_state(game), 1) << "the game runs";
  EXPECT_NE(tvu_game_windowed(game), 0);
  EXPECT_EQ(std::string(SDL_GetWindowTitle(shown->window())), "Game \u2014 Tavlo");
  const TVUGameFrame* frame = tvu_game_frame(game);
  const tavlo_program::GameWindowSize expected =
      frame != nullptr ? tavlo_program::gameWindowSize(frame->width, frame->height) : tavlo_program::gameWindowSize(0, 0);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(shown->window(), &width, &height);
  EXPECT_EQ(width, expected.width);
  EXPECT_EQ(height, expected.height);
  SDL_GetWindowMinimumSize(shown->window(), &width, &height);
  EXPECT_EQ(width, expected.minimumWidth);
  EXPECT_EQ(height, expected.minimumHeight);

  // The command again brings the same window forward.
  project.perform("run.open-game-window");
  EXPECT_EQ(link_->gameWindowOf(project), shown);

  // Its frames draw the game without closing it.
  for (int i = 0; i < 3; ++i) loop_.advance(app.windows().interval());
  EXPECT_EQ(link_->gameWindowOf(project), shown);

  int closed = 0;
  const auto onClosed = shown->onClosed;
  shown->onClosed = [&closed, onClosed] {
    ++closed;
    onClosed();
  };
  shown->close();
  shown->close();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(tvu_game_windowed(game), 0);
  EXPECT_EQ(link_->gameWindowOf(project), nullptr);
  EXPECT_TRUE(alerts().empty()) << said_.str();
}

TEST_F(GameWindows, CtrlWTypedOnTheWindowClosesIt) {
  ASSERT_TRUE(painterReady());
  AppDelegate& app = startLinked();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& project = *app.projects()[0];
  project.perform("run.open-game-window");
  GameWindow* shown = link_->gameWindowOf(project);
  ASSERT_NE(shown, nullptr) << said_.str();
  // xdotool finds no window by a title beyond ASCII: the window is named by its X id. Keys
  // go to it only once it has the focus, which on a loaded machine may take a while.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(shown->window(), &info));
  const std::string display = "DISPLAY=" + std::string(std::getenv("DISPLAY"));
  const std::string focus = display + " timeout 60 xdotool windowfocus --sync " + std::to_string(info.info.x11.window) +
                            " >/dev/null 2>&1";
  ASSERT_TRUE(pumpUntil(app, [&] { return std::system(focus.c_str()) == 0; }));
  ASSERT_EQ(std::system((display + " xdotool key ctrl+w >/dev/null 2>&1").c_str()), 0);
  ASSERT_TRUE(pumpUntil(app, [&] { return link_->gameWindowOf(project) == nullptr; })) << "Ctrl+W closed it";
  EXPECT_EQ(tvu_game_windowed(project.session().game()), 0);
  EXPECT_FALSE(project.closed()) << "the project window stays";
}

TEST_F(GameWindows, ItClosesWithItsProjectWindowAndWhenTheGameStops) {
  ASSERT_TRUE(painterReady());
  AppDelegate& app = startLinked();
  app.openProject(path("Game.tavlo"));
  app.openProject(path("Other.tavlo"));
  ASSERT_EQ(app.projects().size(), 2u);
  AppWindowController& first = *app.projects()[0];
  AppWindowController& second = *app.projects()[1];
  first.perform("run.open-game-window");
  second.perform("run.open-game-window");
  ASSERT_NE(link_->gameWindowOf(first), nullptr);
  ASSERT_NE(link_->gameWindowOf(second), nullptr);

  first.session().perform("run.stop");
  loop_.advance(app.windows().interval());
  EXPECT_EQ(link_->gameWindowOf(first), nullptr) << "the stopped game's window closed on its next frame";

  TVUGame* game = second.session().game();
  second.perform("window.close");
  EXPECT_EQ(link_->gameWindowOf(second), nullptr);
  EXPECT_EQ(tvu_game_windowed(game), 0);
  loop_.advance(0);
}

}  // namespace
