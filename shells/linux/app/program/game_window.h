// The game in a window of its own: the running game's picture at the largest
// whole scale that fits, centred on black, advanced by the window's own frame
// tick, with mouse, wheel and keys going straight to the game. It holds no game:
// the project window lends it its game and closes it when the game stops.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/capi/tvu_game.h"
#include "platform/gpu/window_system.h"
#include "shells/linux/app/window/shell_window.h"
#include "shells/linux/render/game_painter.h"

namespace tavlo_program {

// The window's first content size and the smallest it may take, in screen units.
struct GameWindowSize {
  int width = 0;
  int height = 0;
  int minimumWidth = 0;
  int minimumHeight = 0;
};
// A frame of width x height (none: 0 x 0) at 3 times up to 320 wide, else 2 times,
// never smaller than the game at 1; without a frame, 320 x 180 at 3 times.
GameWindowSize gameWindowSize(std::uint32_t width, std::uint32_t height);

// "NAME — Tavlo".
std::string gameWindowTitle(const std::string& name);

class GameWindow final : public tavlo_app::ShellWindow {
 public:
  // Shown, and the game told it runs windowed; null with the reason.
  static std::unique_ptr<GameWindow> open(tavlo_gpu::WindowSystem& system, TVUGame* game, const std::string& title,
                                          std::string& error);
  ~GameWindow() override;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  std::uint32_t id() const override { return window_->id(); }
  bool ticking() const override;
  // Advances the game to `time` and draws its picture.
  void tick(double time) override;
  void handle(const SDL_Event& event, double time) override;
  void raise() override;

  // Closes from the program's side; the person's close button and Ctrl+W do the
  // same. The game leaves windowed mode and `onClosed` runs, once whichever came first.
  void close();
  bool closed() const { return closing_; }
  SDL_Window* window() const { return static_cast<SDL_Window*>(window_->handle()); }
  // Where the picture shows, in window points: the whole window until the game has a frame.
  struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
  };
  Rect pictureRect() const;

  std::function<void()> onClosed;
  // Asked before each frame: the window closes once it answers false.
  std::function<bool()> whileOpen;

 private:
  GameWindow(TVUGame* game, std::unique_ptr<tavlo_gpu::GpuWindow> window,
             std::unique_ptr<tavlo_render::GamePainter> painter)
      : game_(game), window_(std::move(window)), painter_(std::move(painter)) {}
  // The same in the drawable's pixels.
  tavlo_gpu::PixelRect drawnRect() const;
  // The record as the game's input, its position mapped from the picture.
  void send(TVUEvent record);

  TVUGame* game_;
  std::unique_ptr<tavlo_gpu::GpuWindow> window_;
  std::unique_ptr<tavlo_render::GamePainter> painter_;
  bool closing_ = false;
};

}  // namespace tavlo_program
