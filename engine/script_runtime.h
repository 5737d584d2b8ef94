// The scripts as the Engine drives them. The host owns the runtime for as long as the
// game runs; the Engine only calls it. A false result means the runtime holds an error
// in exception().
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/engine_records.h"
#include "engine/physics_records.h"

class Engine;

class ScriptRuntime {
 public:
  virtual ~ScriptRuntime() = default;
  virtual void boot(Engine& engine) = 0;
  virtual void shutdown() = 0;
  virtual void reload() = 0;
  // One frame of script code.
  virtual bool runFrame(std::string_view mainModule, std::uint32_t frame) = 0;
  // Asks the scripts' pause gate whether bodies move this tick; writes *move.
  virtual bool bodiesMove(bool* move) = 0;
  // The collision hooks for this tick's hits.
  virtual bool runCollisions(GridMapCollisions& collisions) = 0;
  // End of the tick: per-frame script memory released.
  virtual void endFrame() = 0;
  virtual bool hasError() const = 0;
  virtual const TvException& exception() const = 0;
  virtual void clearError() = 0;
  // Where the scripts are now; all zero when no script runs.
  virtual TvStackFrame currentStackFrame() const = 0;
  virtual std::uint64_t internString(std::string_view text) = 0;
  // The NUL-terminated text of an id, valid while the runtime lives.
  virtual const char* resolveString(std::uint64_t id) = 0;
  virtual std::uint64_t componentKey(std::string_view name) = 0;
  // Around the engine's own work inside a script's call (loading a song and its
  // SoundFont): a frame's time limit does not count it, since a slow load is no
  // loop that never ends. The calls pair up and may nest.
  virtual void pauseTimeLimit() {}
  virtual void resumeTimeLimit() {}
};
