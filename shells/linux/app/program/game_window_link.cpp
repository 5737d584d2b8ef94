/*
 * Keeps at most one game window for each project window, in a map keyed by the controller's
 * address. The application's command hook leads to open(), which starts a stopped game, makes the
 * window and registers it with the application's windows. Every close of a registered window comes
 * back through `onClosed` to closed(), which takes it off both lists and parks it in `retired_`
 * until a later open(). The hooks check `alive_` before they touch the link.
 */
#include "shells/linux/app/program/game_window_link.h"

#include <cstdio>
#include <filesystem>

#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/host/host_game.h"

namespace tavlo_program {
namespace {

// The game's states that keep a game window: running and paused.
bool gameGoesOn(TVUGame* game) {
  const int state = tvu_game_state(game);
  return (state == 1 || state == 2) && tvu_game_windowed(game) != 0;
}

std::string projectName(const tavlo_host::HostSession& session) {
  if (!session.url.has_value()) return session.title;
  // The trailing slash of a folder goes first, since the stem would otherwise be empty:
  // "/games/Maze/" gives "Maze". A lone "/" is kept.
  std::string place = *session.url;
  while (place.size() > 1 && place.ends_with('/')) place.pop_back();
  return std::filesystem::path(place).stem().string();
}

}  // namespace

GameWindowLink::GameWindowLink(AppDelegate& app)
    : canDraw([] { return tavlo_host::HostGame::painter() != nullptr; }), app_(app) {
  app.performMore = [this, alive = std::weak_ptr<bool>(alive_), earlier = app.performMore](
                        AppWindowController& controller, const std::string& command) {
    // Handlers installed earlier get the first say, and this one acts only on what they decline.
    // The command counts as handled even when open() fails, as the beep has already answered it.
    if (earlier && earlier(controller, command)) return true;
    if (command != "run.open-game-window" || alive.expired()) return false;
    open(controller);
    return true;
  };
  app.onAdded.push_back([this, alive = std::weak_ptr<bool>(alive_)](AppWindowController& controller) {
    if (alive.expired()) return;
    // The project window is closing: it is not brought forward again.
    controller.closeGameWindow = [this, &controller] {
      const auto found = open_.find(&controller);
      if (found == open_.end()) return;
      // close() runs closed() before it returns, so lowering the flag around this one call is
      // enough to keep the project window from being raised.
      raiseProject_ = false;
      found->second->close();
      raiseProject_ = true;
    };
  });
}

GameWindowLink::~GameWindowLink() {
  *alive_ = false;
  for (const auto& controller : app_.projects()) controller->closeGameWindow = nullptr;
  for (auto& [controller, window] : open_) {
    // Dropped before close(), because closed() would otherwise erase from the map this loop is
    // walking.
    window->onClosed = nullptr;
    window->close();
    app_.windows().remove(window.get());
  }
}

GameWindow* GameWindowLink::gameWindowOf(const AppWindowController& controller) const {
  const auto found = open_.find(&controller);
  return found != open_.end() ? found->second.get() : nullptr;
}

bool GameWindowLink::open(AppWindowController& controller) {
  retired_.clear();
  if (GameWindow* shown = gameWindowOf(controller)) {
    shown->raise();
    return true;
  }
  tavlo_host::HostSession& session = controller.session();
  SDL_Window* projectWindow = controller.window().port().window();
  if (!canDraw || !canDraw()) {
    app_.services().beep(projectWindow);
    return false;
  }
  // State 0 is a game that is not running, so it is started before its window opens.
  if (tvu_game_state(session.game()) == 0) session.perform("run.run");
  std::string error;
  std::shared_ptr<GameWindow> made =
      GameWindow::open(app_.system(), session.game(), gameWindowTitle(projectName(session)), error);
  if (made == nullptr) {
    std::fprintf(stderr, "Tavlo shell: the game window cannot open: %s\n", error.c_str());
    app_.services().beep(projectWindow);
    return false;
  }
  // The callback uses this address only to look up and compare, never to reach the controller
  // through it.
  const AppWindowController* key = &controller;
  made->onClosed = [this, key] { closed(key); };
  made->whileOpen = [game = session.game()] { return gameGoesOn(game); };
  app_.windows().add(made.get());
  open_[key] = made;
  SDL_SetWindowPosition(made->window(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  made->raise();
  controller.window().view().forceFrame = true;
  return true;
}

void GameWindowLink::closed(const AppWindowController* controller) {
  const auto found = open_.find(controller);
  if (found == open_.end()) return;
  // Taken out of the map before the erase, so the window outlives its entry and the calls below.
  std::shared_ptr<GameWindow> window = std::move(found->second);
  open_.erase(found);
  app_.windows().remove(window.get());
  // The window may be closing from inside its own tick or event: it is freed later, before the next opens.
  retired_.push_back(std::move(window));
  for (const auto& project : app_.projects()) {
    if (!raiseProject_ || project.get() != controller || project->closed()) continue;
    project->window().view().forceFrame = true;
    if (project->window().port().shown()) project->window().raise();
  }
}

}  // namespace tavlo_program
