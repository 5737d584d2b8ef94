#pragma once
// Runs a compiled package the way the game runtime does, within bounds a fuzzer
// can live with: the module bodies as the first tick, then main.tick() for a few
// more, each tick ended and the heap checked after it (abort on any fault). Every
// tick has an instruction budget, enforced through the debugger hook, so that a
// script that loops for ever ends its tick instead of hanging the fuzzer; the
// frame budget is kept small for the same reason.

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

inline void end_checked_tick(tavlo_script::VM& vm) {
  vm.end_frame();
  const tavlo_script::HeapReport report = vm.check_heap();
  if (report.ok()) return;
  for (const std::string& problem : report.problems) std::fprintf(stderr, "heap: %s\n", problem.c_str());
  std::abort();
}

inline void run_bounded(const tavlo_script::Module& module) {
  constexpr int kTicks = 3;
  constexpr std::uint64_t kFrameChunk = 1 << 16;
  constexpr std::uint64_t kFrameBudget = 16 << 20;
  tavlo_script::VM vm(module, kFrameChunk, kFrameBudget);
  vm.heap().set_poison_frames(true);
  InstructionBudget budget;
  vm.set_debugger_hook(&budget);
  budget.refill();
  for (std::uint32_t body : module.module_bodies) {
    const tavlo_script::RunResult result = vm.execute(body, {}, nullptr);
    if (!result.ok() || result.stopped) break;
  }
  end_checked_tick(vm);
  if (!vm.has_global("main.tick")) return;
  for (int tick = 0; tick < kTicks; ++tick) {
    budget.refill();
    const tavlo_script::RunResult result = vm.call("main.tick", {});
    end_checked_tick(vm);
    if (!result.ok() || result.stopped) break;
  }
}

}  // namespace tavlo_fuzz
