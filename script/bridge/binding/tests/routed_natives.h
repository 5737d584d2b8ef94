#pragma once
// Reaches the member and method handlers from script code: a host that sends the
// VM's native reads, writes and calls of component objects, entities, buffers and
// the GridMap constructor to them, and a runner that ticks the Engine with a
// script function called on chosen frames.

#include <functional>
#include <memory>
#include <string>

#include "engine/testing/fake_script_runtime.h"
#include "script/bridge/binding/call_arguments.h"
#include "script/bridge/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {

class RoutedHost : public EngineHost {
 public:
  using EngineHost::EngineHost;

  bool read_native(NativeRef ref, int row, Value* out, std::string* error) override {
    const NativeEntry& entry = registry().rows()[static_cast<std::size_t>(row)];
    return read_component_member(component_entity(ref), entry.receiver, entry.name, out, error);
  }
  bool write_native(NativeRef ref, int row, Value value, std::string* error) override {
    const NativeEntry& entry = registry().rows()[static_cast<std::size_t>(row)];
    return write_component_member(component_entity(ref), entry.receiver, entry.name, value, error);
  }
  bool call_native(NativeRef ref, int row, const NativeArgs& args, Value* out, std::string* error) override {
    const NativeEntry& entry = registry().rows()[static_cast<std::size_t>(row)];
    MethodAnswer answer = MethodAnswer::not_mine;
    switch (entry.receiver) {
      case Receiver::map: answer = call_map_method(ref, entry.name, args, out, error); break;
      case Receiver::mesh: answer = call_mesh_method(ref, entry.name, args, out, error); break;
      case Receiver::camera: answer = call_camera_method(ref, entry.name, args, out, error); break;
      case Receiver::tweens:
      case Receiver::animations: return call_timeline_method(ref, entry.receiver, entry.name, args, out, error);
      default:
        if (args.self.is_entity()) {
          answer = call_entity_method(entry.name, args, out, error);
        } else if (object_of(args.self, ObjectKind::engine)) {
          answer = call_buffer_method(entry.name, args, out, error);
        } else if (entry.name == "GridMap") {
          return construct_gridmap(args, out, error);
        }
    }
    return answer == MethodAnswer::done;
  }
};

// Puts a RoutedHost in place of the game's host.
inline void route_natives(Game& game) {
  game.host = std::make_unique<RoutedHost>(game.engine.world, game.services, *game.vm, game.module);
  game.vm->host = game.host.get();
  game.host->start_frame(0);
}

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
