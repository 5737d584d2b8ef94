// A cover for the publish sheet: the game run (started when it stands still)
// until it has drawn, a screenshot taken of it and made the project's
// "cover.png". One run ends exactly once, by its deadline at the latest.
#include <memory>

#include "shells/linux/host/host_session.h"
#include "shells/linux/host/main_loop.h"

namespace tavlo_host {
namespace {

constexpr int kStopped = 0;
constexpr const char* kCoverFile = "cover.png";

std::uint32_t screenshotSerial(TVUGame* game) {
  std::uint32_t length = 0;
  std::uint32_t serial = 0;
  tvu_game_screenshot(game, &length, &serial);
  return serial;
}

}  // namespace

void HostSession::publishCover(double seconds, std::function<void()> tick, std::function<void(bool)> done,
                               std::optional<const HostPainter*> painter) {
  syncEdits();
  if (tvu_game_state(game()) == kStopped) {
    syncEdits();
    tvu_chrome_perform(chrome_, "run.run");
    drain();
  }
  struct Run {
    std::uint32_t before = 0;
    bool asked = false;
    double deadline = 0;
    MainLoop::TimerId timer = 0;
    std::function<void()> tick;
    std::function<void(bool)> done;
  };
  auto run = std::make_shared<Run>();
  run->before = screenshotSerial(game());
  run->deadline = now() + seconds;
  run->tick = std::move(tick);
  run->done = std::move(done);
  MainLoop& loop = loop_;
  const std::weak_ptr<HostSession> weak = weak_from_this();
  // The timer holds the run; the run is let go with the timer.
  run->timer = loop.every(kCoverTick, [run, weak, &loop, painter] {
    const auto finish = [&](bool made) {
      loop.cancel(run->timer);
      if (auto ended = std::move(run->done)) ended(made);
    };
    const auto session = weak.lock();
    if (session == nullptr) return finish(false);
    if (run->tick) run->tick();
    TVUGame* game = session->game();
    if (!run->asked && tvu_game_frame(game) != nullptr) {
      tvu_game_take_screenshot(game);
      run->asked = true;
    }
    // The painter's GL context is made only once a capture waits for it.
    std::uint32_t scale = 0;
    if (tvu_game_capture_wanted(game, &scale) != 0) {
      session->host().answerCapture(painter ? *painter : HostGame::painter());
    }
    std::uint32_t length = 0;
    std::uint32_t serial = 0;
    const std::uint8_t* png = tvu_game_screenshot(game, &length, &serial);
    if (run->asked && serial != run->before && png != nullptr && length > 0) {
      if (tvu_game_set_cover(game, png, length) == 0) return finish(false);
      const auto cover = session->fileBytes(kCoverFile);
      if (!cover) return finish(false);
      session->setFile(kCoverFile, *cover);
      return finish(true);
    }
    if (session->now() > run->deadline) finish(false);
  });
}

}  // namespace tavlo_host
