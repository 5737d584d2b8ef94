#pragma once
// The scripts of one compiled program as the Engine drives them: boot makes the VM
// and its engine host over the Engine's World; each frame runs the module bodies
// and start hooks once, then the update hooks; the gate, the collision hooks and
// the end of frame follow. A failing call becomes the error record the Engine
// copies out; printed lines go to the print hook or standard output. The runtime
// also keeps the texts behind the engine's text ids.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script_runtime.h"
#include "script/binding/engine_host.h"
#include "script/binding/engine_services_for_engine.h"
#include "script/binding/hook_runner.h"
#include "script/binding/tick_limit.h"
#include "script/front/module.h"
#include "script/vm/vm.h"

namespace tavlo_script {

// The VM's per-frame heap chunk.
inline constexpr std::uint64_t kRuntimeFrameChunk = 0x100000;
// Frames before this one never count as the worst profiled frame.
inline constexpr std::uint32_t kProfileWarmupFrames = 60;

// Receives each printed line: user pointer, text, module name and line number.
using PrintHook = void (*)(void* user, std::string_view line, std::string_view module, std::uint32_t line_number);

class TavloScriptRuntime : public ScriptRuntime {
 public:
  // The module must outlive the runtime.
  explicit TavloScriptRuntime(const Module& module);
  ~TavloScriptRuntime() override;
  TavloScriptRuntime(const TavloScriptRuntime&) = delete;
  TavloScriptRuntime& operator=(const TavloScriptRuntime&) = delete;

  // ---- ScriptRuntime ----
  void boot(Engine& engine) override;
  void shutdown() override;
  void reload() override;
  bool runFrame(std::string_view entry, std::uint32_t frame) override;
  bool bodiesMove(bool* move) override;
  bool runCollisions(GridMapCollisions& hits) override;
  void endFrame() override;
  bool hasError() const override { return has_error_; }
  const TvException& exception() const override { return error_; }
  void clearError() override;
  TvStackFrame currentStackFrame() const override;
  std::uint64_t internString(std::string_view text) override;
  const char* resolveString(std::uint64_t id) override;
  std::uint64_t componentKey(std::string_view name) override;

  // ---- further operations ----
  // Turns a failed result into the error record.
  void capture_error(const RunResult& result);
  // Hands the VM's printed lines to the print hook, or to standard output.
  void flush_output();
  void set_profiling(bool on);
  // How long one frame's scripts may run before they are stopped with
  // tick_limit_message; 0 for as long as they take. Kept across boots.
  void set_tick_limit(double seconds, TickClock clock = nullptr, void* user = nullptr);
  void pauseTimeLimit() override { tick_limit_.pause(); }
  void resumeTimeLimit() override { tick_limit_.resume(); }
  // The worst profiled frame's report; empty when none was kept.
  std::string profile_report() const;
  // Key and gamepad names of the interface with no engine code; empty before boot.
  std::vector<std::string> unmapped_input() const;
  // Component fields the last boot could not register.
  const std::vector<std::string>& unsupported_fields() const { return unsupported_fields_; }
  // The project's mechanics; their hook plan is made again when next needed.
  void take_mechanics(std::vector<ProjectMechanic> mechanics) { hooks_.take_mechanics(std::move(mechanics)); }

  Engine* engine() const { return engine_; }
  VM* vm() const { return vm_.get(); }
  EngineHost* host() const { return host_.get(); }
  bool started() const { return started_; }
  const HookRunner& hooks() const { return hooks_; }

  // The print hook; both null by default, when lines go to standard output.
  PrintHook output = nullptr;
  void* output_user = nullptr;
  // The last failing result, with each frame's column and locals.
  RuntimeError last_error;

 private:
  // The host refers to the VM and the services, so it is declared after them.
  const Module& module_;
  Engine* engine_ = nullptr;
  std::unique_ptr<EngineServicesForEngine> services_;
  std::unique_ptr<VM> vm_;
  std::unique_ptr<EngineHost> host_;
  std::deque<std::string> strings_;  // id = position + 1; a deque keeps each text in place
  Profile worst_profile_;
  std::uint64_t worst_instructions_ = 0;
  std::vector<std::string> unsupported_fields_;
  HookRunner hooks_;
  bool started_ = false;
  bool has_error_ = false;
  TvException error_{};
  std::chrono::steady_clock::time_point frame_start_;
  TickLimit tick_limit_;

  void release_vm();
  void finish_profile(std::uint32_t frame);
};

}  // namespace tavlo_script
