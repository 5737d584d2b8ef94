/*
 * Shows a running game in its own window. open() sizes the window from the game's current frame
 * and switches the game to windowed mode; after that each tick advances the game and paints its
 * frame, and handle() turns SDL events into input records. Drawing works in drawable pixels and
 * input in window units, both derived from drawnRect(), so the pointer matches the picture on
 * dense displays. `closing_` is the shared end state: once set, ticks and events do nothing.
 */
#include "shells/linux/app/program/game_window.h"

#include <algorithm>

#include "shells/linux/app/window/event_translation.h"

namespace tavlo_program {
namespace {

// A game no wider than this opens at three times its size, a wider one at two.
constexpr std::uint32_t kSmallGameWidth = 320;
constexpr int kSmallGameScale = 3;
constexpr int kLargeGameScale = 2;
constexpr int kNoFrameWidth = 320;
constexpr int kNoFrameHeight = 180;

bool isModifierKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT: return true;
    default: return false;
  }
}

}  // namespace

// A 320 x 180 frame opens at 960 x 540, a 640 x 360 one at 1280 x 720, and the frame's own size is
// the minimum. Only 0 x 0 counts as no frame; a single zero side is taken as 1, so neither side of
// the window is ever zero.
GameWindowSize gameWindowSize(std::uint32_t width, std::uint32_t height) {
  if (width == 0 && height == 0) {
    return {kNoFrameWidth * kSmallGameScale, kNoFrameHeight * kSmallGameScale, kNoFrameWidth, kNoFrameHeight};
  }
  const int baseWidth = static_cast<int>(std::max<std::uint32_t>(width, 1));
  const int baseHeight = static_cast<int>(std::max<std::uint32_t>(height, 1));
  const int scale = width <= kSmallGameWidth ? kSmallGameScale : kLargeGameScale;
  return {baseWidth * scale, baseHeight * scale, baseWidth, baseHeight};
}

std::string gameWindowTitle(const std::string& name) { return name + " \u2014 Tavlo"; }

std::unique_ptr<GameWindow> GameWindow::open(tavlo_gpu::WindowSystem& system, TVUGame* game, const std::string& title,
                                             std::string& error) {
  if (game == nullptr) {
    error = "no game";
    return nullptr;
  }
  const TVUGameFrame* frame = tvu_game_frame(game);
  const GameWindowSize size = frame != nullptr ? gameWindowSize(frame->width, frame->height) : gameWindowSize(0, 0);
  tavlo_gpu::WindowOptions options;
  options.minimumWidth = size.minimumWidth;
  options.minimumHeight = size.minimumHeight;
  auto window = system.openWindow(title, size.width, size.height, options, error);
  if (window == nullptr) return nullptr;
  // The painter's programs and buffers are made on the windows' context, whatever another was current.
  if (!system.makeCurrent()) {
    error = "the windows' drawing context cannot be made current";
    return nullptr;
  }
  auto painter = tavlo_render::GamePainter::create(system.device(), error);
  if (painter == nullptr) return nullptr;
  std::unique_ptr<GameWindow> made(new GameWindow(game, std::move(window), std::move(painter)));
  // Comes after every step that can fail, so a failed open() leaves the game's mode untouched.
  tvu_game_set_windowed(game, 1);
  return made;
}

GameWindow::~GameWindow() {
  // A window freed without closing still hands the game back to its pane.
  if (!closing_) tvu_game_set_windowed(game_, 0);
}

bool GameWindow::ticking() const { return !closing_ && (SDL_GetWindowFlags(window()) & SDL_WINDOW_SHOWN) != 0; }

tavlo_gpu::PixelRect GameWindow::drawnRect() const {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window(), &width, &height);
  const TVUGameFrame* frame = tvu_game_frame(game_);
  if (frame == nullptr) return {0, 0, width, height};
  return tavlo_render::GamePainter::fit(static_cast<int>(frame->width), static_cast<int>(frame->height), width, height);
}

GameWindow::Rect GameWindow::pictureRect() const {
  int width = 0;
  int height = 0;
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GetWindowSize(window(), &width, &height);
  SDL_GL_GetDrawableSize(window(), &drawableWidth, &drawableHeight);
  // Drawable pixels per window unit: a window 960 wide with a drawable of 1920 gives 2, so a
  // picture starting at pixel 100 starts at 50 here. A zero width falls back to 1, which avoids
  // dividing by zero.
  const float scale = width > 0 && drawableWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(width) : 1.0f;
  const tavlo_gpu::PixelRect drawn = drawnRect();
  return {static_cast<float>(drawn.x) / scale, static_cast<float>(drawn.y) / scale,
          static_cast<float>(drawn.width) / scale, static_cast<float>(drawn.height) / scale};
}

void GameWindow::tick(double time) {
  if (closing_) return;
  // Asked before the tick, so a game that has stopped is not advanced once more.
  if (whileOpen && !whileOpen()) {
    close();
    return;
  }
  tvu_game_tick(game_, time);
  const TVUGameFrame* frame = tvu_game_frame(game_);
  // Worked out after the tick, because the game may have produced its first frame or one of
  // another size.
  const tavlo_gpu::PixelRect rect = drawnRect();
  if (frame == nullptr || rect.width <= 0 || rect.height <= 0) return;
  TVUGame* game = game_;
  painter_->present(
      *frame,
      [game](std::uint32_t id) -> std::optional<TVUGameTexture> {
        const TVUGameTexture* texture = tvu_game_texture(game, id);
        if (texture == nullptr) return std::nullopt;
        return *texture;
      },
      *window_, rect);
}

void GameWindow::send(TVUEvent record) {
  const Rect rect = pictureRect();
  tvu_game_window_input(game_, &record, rect.x, rect.y, rect.width, rect.height);
}

void GameWindow::handle(const SDL_Event& event, double time) {
  if (closing_) return;
  if (event.type == SDL_WINDOWEVENT) {
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
      close();
    } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
      int x = 0;
      int y = 0;
      // A leave event carries no position, so the last known mouse position stands in for it.
      SDL_GetMouseState(&x, &y);
      send(tavlo_app::leaveRecord(time, static_cast<float>(x), static_cast<float>(y)));
    }
    return;
  }
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    const SDL_KeyboardEvent& key = event.key;
    // Taken before the game sees it. The matching key release is dropped too, since `closing_` is
    // set by then.
    if (event.type == SDL_KEYDOWN && key.keysym.sym == SDLK_w && (key.keysym.mod & KMOD_CTRL) != 0) {
      close();
      return;
    }
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    if (isModifierKey(key.keysym.sym)) {
      // A modifier alone tells the game the new set of held modifiers.
      if (key.repeat != 0) return;
      TVUEvent record{};
      // A modifier's release is sent as a key-down as well; the difference shows only in
      // `modifiers`. Letting go of Shift, for example, sends a record without Shift in the set.
      record.kind = TVU_EVENT_KEY_DOWN;
      record.time = time;
      record.modifiers = tavlo_app::tvuModifiers(key.keysym.mod);
      record.x = static_cast<float>(x);
      record.y = static_cast<float>(y);
      send(record);
      return;
    }
    if (const auto record = tavlo_app::keyRecord(key, time, static_cast<float>(x), static_cast<float>(y))) send(*record);
    return;
  }
  const bool focused = (SDL_GetWindowFlags(window()) & SDL_WINDOW_INPUT_FOCUS) != 0;
  if (const auto record = tavlo_app::pointerRecord(event, time, focused, SDL_GetModState())) send(*record);
}

void GameWindow::raise() {
  SDL_ShowWindow(window());
  SDL_RaiseWindow(window());
}

void GameWindow::close() {
  if (closing_) return;
  // Set before anything is called, so a close() reached again from the calls below returns at once
  // and `onClosed` cannot run twice.
  closing_ = true;
  tvu_game_set_windowed(game_, 0);
  SDL_HideWindow(window());
  // Runs last, when the game has left windowed mode and this window is hidden, because the
  // callback may bring another window forward.
  if (onClosed) onClosed();
}

}  // namespace tavlo_program
