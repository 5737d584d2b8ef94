#pragma once
// Ticks a game's Engine with the scripts of each tick given by the test: what
// engine-timed behaviour (tweens, physics, camera countdowns) is checked with.

#include <functional>
#include <string>

#include "engine/testing/fake_script_runtime.h"
#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {

// Ticks the game's Engine; each tick's scripts are `on_frame` with the frame number.
class Ticker {
 public:
  Ticker(Game& game, std::function<void(std::uint32_t)> on_frame) : game_(game) {
    runtime.onFrame = [this, on_frame](std::uint32_t frame) -> std::optional<TvException> {
      game_.vm->end_frame();
      game_.host->start_frame(frame);
      on_frame(frame);
      return std::nullopt;
    };
    game_.engine.setScriptRuntime(&runtime);
    tv_current_engine = &game_.engine;
  }
  // The Engine outlives this runner: it must not reach the runtime after it is gone.
  ~Ticker() { game_.engine.setScriptRuntime(nullptr); }
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;

  void tick() { game_.engine.update(TvInputData{}, nullptr); }

  FakeScriptRuntime runtime;

 private:
  Game& game_;
};

}  // namespace tavlo_script::binding_test
