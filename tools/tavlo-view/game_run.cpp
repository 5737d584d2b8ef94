// Starting and ticking the game for tavlo-view, and showing its picture.
#include "tools/tavlo-view/game_run.h"

#include "shells/linux/render/renderer.h"

namespace tavlo_view {
namespace {

constexpr double kTickSeconds = 1.0 / 30.0;
// Each tick lands half a step after its step is due, so that rounding never
// leaves a step for the next one.
constexpr double kTickOffset = 0.5;

}  // namespace

double runAndTick(TVUGame* game, uint32_t ticks) {
  if (game == nullptr || ticks == 0) return 0;
  tvu_game_run(game);
  tvu_game_tick(game, 0);  // the game's clock starts here
  double now = 0;
  for (uint32_t k = 1; k <= ticks; ++k) {
    now = (static_cast<double>(k) + kTickOffset) * kTickSeconds;
    tvu_game_tick(game, now);
  }
  return now;
}

double tickDemo(TVUViewHandle* view, double now, uint32_t ticks) {
  if (ticks == 0) return now;
  tvu_view_frame(view, now);  // the demo starts its clock here
  double last = now;
  for (uint32_t k = 1; k <= ticks; ++k) {
    last = now + (static_cast<double>(k) + kTickOffset) * kTickSeconds;
    tvu_view_frame(view, last);
  }
  return last;
}

void showGame(tavlo_render::Renderer& renderer, TVUGame* game) {
  if (game == nullptr) return;
  renderer.setGameFrame([game] { return tvu_game_frame(game); });
  renderer.setGameTexture([game](std::uint32_t id) -> std::optional<TVUGameTexture> {
    const TVUGameTexture* texture = tvu_game_texture(game, id);
    if (texture == nullptr) return std::nullopt;
    return *texture;
  });
}

}  // namespace tavlo_view
