// Each project window's game window: "run.open-game-window" runs a stopped game
// and opens the window, or brings the open one to the front; it closes with its
// project window, when the game stops or leaves windowed mode, and from its own
// close button or Ctrl+W, after which the project window comes to the front.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "shells/linux/app/program/game_window.h"

namespace tavlo_program {

class AppDelegate;
class AppWindowController;

class GameWindowLink {
 public:
  // Puts the command on the application's hooks, after the handlers already there.
  explicit GameWindowLink(AppDelegate& app);
  ~GameWindowLink();
  GameWindowLink(const GameWindowLink&) = delete;
  GameWindowLink& operator=(const GameWindowLink&) = delete;

  // Whether a game window is open afterwards; a beep when the game cannot be drawn.
  bool open(AppWindowController& controller);
  // The project window's open game window, or null.
  GameWindow* gameWindowOf(const AppWindowController& controller) const;

  // Whether games can be drawn here: the process's game painter could be made.
  std::function<bool()> canDraw;

 private:
  void closed(const AppWindowController* controller);

  AppDelegate& app_;
  std::map<const AppWindowController*, std::shared_ptr<GameWindow>> open_;
  std::vector<std::shared_ptr<GameWindow>> retired_;  // closed, not yet freed
  bool raiseProject_ = true;
  // Cleared with the link: hooks left on the application find it gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavlo_program
