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
#include "test-support/test_paths.h"

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;
using tavlo_program::GameWindow;

constexpr double kGameWindowDeadlineSeconds = 60;

class GameWindows : public tavlo_program_test::Application {
 protected:
  void TearDown() override {
    link_.reset();
    Application::TearDown();
  }
  // The link as the program makes it, but drawing wherever a window can: the process's
  // own painter would want the windows' context, which only the program hands it.
  AppDelegate& startLinked() {
    AppDelegate& app = start();
    link_ = std::make_unique<tavlo_program::GameWindowLink>(app);
    link_->canDraw = [] { return true; };
    return app;
  }
  // SDL's events routed to the application's windows until `done` holds; the deadline only bounds the wait.
  bool pumpUntil(AppDelegate& app, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kGameWindowDeadlineSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 100) != 0) app.windows().route(event);
    }
    return true;
  }

  // The window's size, then its smallest.
  static std::vector<int> windowSize(GameWindow* window) {
    std::vector<int> size(4, 0);
    SDL_GetWindowSize(window->window(), &size[0], &size[1]);
    SDL_GetWindowMinimumSize(window->window(), &size[2], &size[3]);
    return size;
  }
  // The demo game at another screen size, as "NAME.tavlo".
  void gameOfSize(const std::string& name, int width, int height) {
    auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(files.has_value());
    const std::string settings = "{\"name\": \"" + name + "\", \"experimental\": {\"runtime\": \"tavlo-script\"}, "
                                 "\"sceneSize\": {\"width\": " + std::to_string(width) + ", \"height\": " +
                                 std::to_string(height) + "}}";
    (*files)["settings.tavloproj"] = bytes(settings);
    const auto archive = tavlo_host::HostProjectFolder::archive(*files);
    ASSERT_TRUE(archive.has_value());
    put(path(name + ".tavlo"), std::string(archive->begin(), archive->end()));
  }

  std::unique_ptr<tavlo_program::GameWindowLink> link_;
};

TEST_F(GameWindows, AStoppedGameRunsAndItsWindowOpensSizedFromItsFrame) {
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
  ASSERT_NE(frame, nullptr) << "a running game has a frame";
  ASSERT_EQ(frame->width, 320u);
  EXPECT_EQ(windowSize(shown), (std::vector<int>{960, 540, 320, 180}));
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

TEST_F(GameWindows, AWideGameOpensAtTwiceItsSize) {
  gameOfSize("Wide", 640, 360);
  AppDelegate& app = startLinked();
  app.openProject(path("Wide.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u) << said_.str();
  AppWindowController& project = *app.projects()[0];
  project.perform("run.open-game-window");
  GameWindow* shown = link_->gameWindowOf(project);
  ASSERT_NE(shown, nullptr) << said_.str();
  EXPECT_EQ(std::string(SDL_GetWindowTitle(shown->window())), "Wide \u2014 Tavlo");
  EXPECT_EQ(windowSize(shown), (std::vector<int>{1280, 720, 640, 360}));
}

TEST_F(GameWindows, WhereGamesCannotBeDrawnTheCommandBeepsAndRunsNothing) {
  AppDelegate& app = startLinked();
  link_->canDraw = [] { return false; };
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& project = *app.projects()[0];
  project.perform("run.open-game-window");
  EXPECT_EQ(link_->gameWindowOf(project), nullptr);
  EXPECT_EQ(tvu_game_state(project.session().game()), 0);
  EXPECT_EQ(said_.str(), "tavlo scripted: beep\n");
}

TEST_F(GameWindows, CtrlWTypedOnTheWindowClosesIt) {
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
