// A script runtime for engine tests: per-frame callbacks that may fail with a given
// error record, a settable pause gate and collision callback, an ordered log of the
// calls the Engine makes, and interned strings numbered from 1.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/script_runtime.h"

// An error record of this type and message, cleared to zero first as runtimes do.
TvException makeTestException(std::string_view type, std::string_view message);

class FakeScriptRuntime : public ScriptRuntime {
 public:
  void boot(Engine& engine) override;
  void shutdown() override { calls.push_back("shutdown"); }
  void reload() override { calls.push_back("reload"); }
  bool runFrame(std::string_view mainModule, std::uint32_t frame) override;
  bool bodiesMove(bool* move) override;
  bool runCollisions(GridMapCollisions& collisions) override;
  void endFrame() override { calls.push_back("endFrame"); }
  bool hasError() const override { return hasError_; }
  const TvException& exception() const override { return held_; }
  void clearError() override { hasError_ = false; }
  TvStackFrame currentStackFrame() const override { return stackFrame; }
  std::uint64_t internString(std::string_view text) override;
  const char* resolveString(std::uint64_t id) override;
  std::uint64_t componentKey(std::string_view name) override;

  // Runs inside runFrame with the frame number; an error record makes the frame fail with it.
  std::function<std::optional<TvException>(std::uint32_t frame)> onFrame;
  bool gate = true;                          // what bodiesMove answers
  std::optional<TvException> gateFailure;    // makes bodiesMove fail
  std::function<std::optional<TvException>(GridMapCollisions&)> onCollisions;
  TvStackFrame stackFrame;
  std::vector<std::string> calls;  // "boot", "runFrame main 0", "bodiesMove", ...
  Engine* bootedWith = nullptr;

 private:
  bool fail(const std::optional<TvException>& failure);

  TvException held_{};
  bool hasError_ = false;
  std::vector<std::string> strings_;  // id - 1 -> text
  std::unordered_map<std::string, std::uint64_t> ids_;
};
