#pragma once
// Runs a compiled package the way the game runtime does, within bounds a fuzzer
// can live with, and again with its frame region collected: the module bodies
// as the first tick, then main.tick() for a few more, each tick ended and the
// heap checked after it (abort on any fault). Every tick has a budget (of
// instructions through the debugger hook, or of stop checks when collected), so
// that a script that loops for ever ends its tick instead of hanging the fuzzer;
// the frame budget is kept small for the same reason. A third run has a frame
// budget so small that most programs spend it, so that every operation meets a
// region with room for some of what it makes and not all.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "script/vm/debug_views.h"
#include "script/vm/vm.h"

namespace tavlo_fuzz {

class InstructionBudget final : public tavlo_script::DebuggerHook {
 public:
  static constexpr std::uint64_t kPerTick = 20000;
  void refill() { left_ = kPerTick; }
  bool before_instruction(tavlo_script::VM&, const tavlo_script::FrameDescription&) override {
    if (left_ == 0) return true;
    --left_;
    return false;
  }

 private:
  std::uint64_t left_ = 0;
};

// The budget of a run whose frame region is collected, which a debugger hook
// would keep from collecting: asked once every few thousand loop turns and calls.
class CheckBudget final : public tavlo_script::StopCheck {
 public:
  static constexpr int kPerTick = 8;
  void refill() { left_ = kPerTick; }
  bool should_stop(std::string* message) override {
    if (left_-- > 0) return false;
    *message = "budget spent";
    return true;
  }

 private:
  int left_ = 0;
};

inline void end_checked_tick(tavlo_script::VM& vm) {
  vm.end_frame();
  const tavlo_script::HeapReport report = vm.check_heap();
  if (report.ok()) return;
  for (const std::string& problem : report.problems) std::fprintf(stderr, "heap: %s\n", problem.c_str());
  std::abort();
}

inline constexpr std::uint64_t kFrameBudget = 16 << 20;
inline constexpr std::uint64_t kSmallFrameBudget = 4 << 10;

inline void run_bounded(const tavlo_script::Module& module, bool collected, std::uint64_t frame_budget) {
  constexpr int kTicks = 3;
  constexpr std::uint64_t kFrameChunk = 1 << 16;
  tavlo_script::VM vm(module, kFrameChunk, frame_budget);
  vm.heap().set_poison_frames(true);
  InstructionBudget instructions;
  CheckBudget checks;
  if (collected) {
    vm.set_frame_collection(1);
    vm.set_stop_check(&checks);
  } else {
    vm.set_debugger_hook(&instructions);
  }
  auto refill = [&] {
    instructions.refill();
    checks.refill();
  };
  refill();
  for (std::uint32_t body : module.module_bodies) {
    const tavlo_script::RunResult result = vm.execute(body, {}, nullptr);
    if (!result.ok() || result.stopped) break;
  }
  end_checked_tick(vm);
  if (!vm.has_global("main.tick")) return;
  for (int tick = 0; tick < kTicks; ++tick) {
    refill();
    const tavlo_script::RunResult result = vm.call("main.tick", {});
    end_checked_tick(vm);
    if (!result.ok() || result.stopped) break;
  }
}

// Once with the instruction budget, once more with the frame region collected
// as often as it may be (whenever it has grown by half what it last kept), and
// once with the instruction budget and a frame region all but spent.
inline void run_bounded(const tavlo_script::Module& module) {
  run_bounded(module, false, kFrameBudget);
  run_bounded(module, true, kFrameBudget);
  run_bounded(module, false, kSmallFrameBudget);
}

}  // namespace tavlo_fuzz
