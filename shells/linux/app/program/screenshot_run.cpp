/*
 * Drives a run that writes the first project window's accessibility tree, its picture, or both,
 * and then quits. Adding the window installs two hooks: one keeps frames coming, the other checks
 * before each present whether the game has got far enough. A failed write sets the caller's exit
 * status to 1.
 */
#include "shells/linux/app/program/screenshot_run.h"

#include <cstdio>

#include "editor/capi/tvu.h"
#include "shells/linux/app/access/access_bridge.h"
#include "shells/linux/render/png_file.h"

namespace tavlo_program {
namespace {

constexpr int kGameRunning = 1;

}  // namespace

ScreenshotRun::ScreenshotRun(AppDelegate& app, const Arguments& arguments, int& status)
    : app_(app), arguments_(arguments), status_(status) {
  // Later windows are ignored: only the first one added is prepared.
  app_.onAdded.push_back([this](AppWindowController& controller) {
    if (!prepared_) prepare(controller);
  });
}

void ScreenshotRun::prepare(AppWindowController& controller) {
  prepared_ = true;
  if (arguments_.run) tvu_game_run(controller.session().game());
  tavlo_app::ProjectWindow& window = controller.window();
  // Until the picture is taken every tick draws, so the game keeps moving too.
  controller.onPreviewFrame = [this, &window] {
    if (!taken_) window.view().forceFrame = true;
  };
  window.port().beforePresent = [this, &controller](int width, int height) {
    if (taken_ || !ready(controller)) return;
    // Set before anything is written, so later frames neither write again nor force another draw.
    taken_ = true;
    if (arguments_.access.has_value() && !tavlo_app::writeAccessTree(controller.session(), *arguments_.access)) status_ = 1;
    if (!arguments_.screenshot.has_value()) {
      // Quitting is posted to the loop, not done inside the window's own present hook.
      app_.loop().post([this] { app_.terminate(); });
      return;
    }
    const auto pixels = app_.system().device().readPixels(tavlo_gpu::kNoHandle, width, height);
    if (pixels.empty() || !tavlo_render::png::write(pixels, width, height, *arguments_.screenshot)) {
      std::fprintf(stderr, "tavlo: cannot write the picture %s\n", arguments_.screenshot->c_str());
      status_ = 1;
    }
    app_.loop().post([this] { app_.terminate(); });
  };
}

bool ScreenshotRun::ready(AppWindowController& controller) const {
  if (!arguments_.run) return true;
  TVUGame* game = controller.session().game();
  // A game that stopped or failed is pictured as it stands.
  return tvu_game_state(game) != kGameRunning || ranTicks(game, arguments_.ticks);
}

// With `ticks` at 3, frame number 2 is enough, as 2 + 1 >= 3; widening first keeps the addition
// from overflowing.
bool ScreenshotRun::ranTicks(TVUGame* game, int ticks) {
  // The frame number counts from 0 on the first tick.
  return static_cast<long long>(tvu_game_frame_number(game)) + 1 >= ticks;
}

}  // namespace tavlo_program
