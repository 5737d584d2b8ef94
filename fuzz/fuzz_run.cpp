// Any bytes as a package (see fuzz_package.h), compiled and run the way the game
// runtime runs it: the module bodies as the first tick, then main.tick() for a few
// more, each tick ended and the heap checked after it. Every tick has an
// instruction budget, enforced through the debugger hook, so that a script that
// loops for ever ends its tick instead of hanging the fuzzer; the frame budget is
// kept small for the same reason.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_package.h"
#include "script/vm/vm.h"

using namespace tavlo_script;

namespace {

constexpr std::uint64_t kInstructionsPerTick = 20000;
constexpr int kTicks = 3;
constexpr std::uint64_t kFrameChunk = 1 << 16;
constexpr std::uint64_t kFrameBudget = 16 << 20;

class InstructionBudget final : public DebuggerHook {
 public:
  void refill() { left_ = kInstructionsPerTick; }
  bool before_instruction(VM&, const FrameDescription&) override {
    if (left_ == 0) return true;
    --left_;
    return false;
  }

 private:
  std::uint64_t left_ = 0;
};

void end_tick(VM& vm) {
  vm.end_frame();
  const HeapReport report = vm.check_heap();
  if (report.ok()) return;
  for (const std::string& problem : report.problems) std::fprintf(stderr, "heap: %s\n", problem.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavlo_fuzz::FuzzPackage package(data, size);
  if (package.syntax_errors()) return 0;
  const Module module = package.compile();
  if (!module.diagnostics.empty()) return 0;

  VM vm(module, kFrameChunk, kFrameBudget);
  vm.heap().set_poison_frames(true);
  InstructionBudget budget;
  vm.set_debugger_hook(&budget);
  budget.refill();
  for (std::uint32_t body : module.module_bodies) {
    const RunResult result = vm.execute(body, {}, nullptr);
    if (!result.ok() || result.stopped) break;
  }
  end_tick(vm);
  if (!vm.has_global("main.tick")) return 0;
  for (int tick = 0; tick < kTicks; ++tick) {
    budget.refill();
    const RunResult result = vm.call("main.tick", {});
    end_tick(vm);
    if (!result.ok() || result.stopped) break;
  }
  return 0;
}
