// The player's Python runtime as the Engine drives it. Its boot prints the runtime's
// build lines, starts the process's one interpreter on first use and makes fresh game
// state (module table, entry module); the first frame imports the entry module (its
// body runs) and calls `start`, every later frame calls `update`. An exception prints
// its traceback and becomes the error record. A tick whose code runs longer than a
// person waits for a game is stopped, as in Tavlo Script, with the same error.
#pragma once

#include <memory>

#include "engine/script_runtime.h"
#include "platform/python/python_api.h"
#include "script/binding/tick_limit.h"
#include "shells/player/python/intern_table.h"

class PythonRuntime final : public ScriptRuntime {
 public:
  PythonRuntime();
  void boot(Engine& engine) override;
  // The interpreter outlives every game: nothing to end.
  void shutdown() override {}
  void reload() override {}
  bool runFrame(std::string_view mainModule, std::uint32_t frame) override;
  // This runtime has no pause gate.
  bool bodiesMove(bool* move) override;
  bool runCollisions(GridMapCollisions& collisions) override;
  void endFrame() override {}
  bool hasError() const override { return hasError_; }
  const TvException& exception() const override { return error_; }
  void clearError() override;
  TvStackFrame currentStackFrame() const override;
  std::uint64_t internString(std::string_view text) override { return names_.intern(text); }
  const char* resolveString(std::uint64_t id) override { return names_.resolve(id); }
  std::uint64_t componentKey(std::string_view name) override;
  void pauseTimeLimit() override { tickLimit_.pause(); }
  void resumeTimeLimit() override { tickLimit_.resume(); }

  // How long a frame's code may run, by `clock` (null: the steady clock);
  // kPlayTickLimitSeconds by the steady clock until then. Tests give a clock of their own.
  void setTickLimit(double seconds, tavlo_script::TickClock clock, void* user) { tickLimit_.set(seconds, clock, user); }

  // Whether this frame has yet to warn of a destroyed entity's handle: true once a
  // frame, so a handle used in a loop does not fill the log.
  bool goneWarningDue();

 private:
  // Prints the exception's traceback and keeps it as the error; false, for returning.
  bool fail(tavlo_python::PyRef exception);
  // Calls the entry module's hook `name` when it has one.
  bool callHook(const char* name);
  // Calls a collision hook with two arguments.
  bool callHookWith(PyObject* hook, PyObject* first, PyObject* second);
  bool runFrameCode(std::string_view mainModule, std::uint32_t frame);
  bool runCollisionCode(GridMapCollisions& collisions);
  // Runs `run` (which answers as runFrame does) under the tick's time limit, whose
  // clock starts again when `tickStarts`: a run the limit stopped fails, also when
  // the game caught the error and went on.
  template <typename Run>
  bool watched(bool tickStarts, Run run);
  static bool tickLimitReached(void* runtime, std::string* message);

  tavlo_python::PyRef modules_;  // this boot's module table; null when the boot failed
  tavlo_python::PyRef entry_;    // the entry module once imported
  bool hasError_ = false;
  TvException error_{};
  mutable InternTable names_;  // file and function names of stack frames
  bool goneWarned_ = false;    // this frame warned of a destroyed entity's handle
  tavlo_script::TickLimit tickLimit_;
};

// A new Python runtime for a Player.
std::shared_ptr<ScriptRuntime> makePythonRuntime();
