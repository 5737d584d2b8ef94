// Running the hooks of the mechanics and of the entry module.

#include "script/binding/hook_runner.h"

#include <string>

namespace tavlo_script {
namespace {

// The module names of the compiled program, in package order.
std::vector<std::string> program_modules(const VM& vm) {
  // Follows module_bodies, whose entries are indexes into functions; an index past the end is
  // skipped.
  const Module& module = vm.module();
  std::vector<std::string> names;
  names.reserve(module.module_bodies.size());
  for (std::uint32_t body : module.module_bodies) {
    if (body < module.functions.size()) names.emplace_back(vm.name_text(module.functions[body].module));
  }
  return names;
}

RunResult success() { return RunResult{}; }

}  // namespace

// Only marks the plan stale. The old plan stays in place until a call that goes through
// prepare_if_needed, or prepare itself, builds the new one.
void HookRunner::take_mechanics(std::vector<ProjectMechanic> list) {
  mechanics = std::move(list);
  prepared = false;
}

void HookRunner::prepare(const VM& vm) {
  const std::vector<std::string> modules = program_modules(vm);
  // The planner gets a test for which globals the program defines, so it can check hook names
  // against the compiled code.
  plan = plan_hooks(mechanics, modules, [&vm](std::string_view name) { return vm.has_global(name); });
  prepared = true;
  // Back to the defaults, so that no gate answer obtained under an earlier plan carries over.
  hits_run = true;
  bodies_move = true;
  gate_asked = false;
}

void HookRunner::prepare_if_needed(const VM& vm) {
  if (!prepared) prepare(vm);
}

// Lets callers leave the gate alone when no hook in the list would heed its answer.
bool HookRunner::has_pausing(const std::vector<HookEntry>& list) const {
  for (const HookEntry& entry : list) {
    if (entry.pauses) return true;
  }
  return false;
}

RunResult HookRunner::run_list(VM& vm, const std::vector<HookEntry>& list, bool run, std::span<const Value> args) {
  for (const HookEntry& entry : list) {
    // A false run drops only the pausing entries; the others are still called, in list order.
    if (entry.pauses && !run) continue;
    RunResult result = vm.call(entry.function, args);
    if (hook_failed(result)) return result;
  }
  return success();
}

RunResult HookRunner::ask_gate(VM& vm, bool* run) {
  *run = true;
  // Without a gate the answer stays true. It also stays true when the gate call fails, so callers
  // must look at the result before using run.
  if (plan.gate.empty()) return success();
  RunResult result = vm.call(plan.gate, {});
  if (!hook_failed(result)) *run = vm.truthy(result.value);
  return result;
}

RunResult HookRunner::run_load(VM& vm, std::string_view entry) {
  prepare_if_needed(vm);
  // Start hooks run without asking the gate, and before the entry module's own start.
  RunResult result = run_list(vm, plan.start_hooks, true, {});
  if (hook_failed(result)) return result;
  const std::string start = std::string(entry) + ".start";
  if (vm.has_global(start)) return vm.call(start, {});
  return success();
}

RunResult HookRunner::run_update(VM& vm, std::string_view entry) {
  prepare_if_needed(vm);
  // Drops an answer left from earlier physics, so begin_collisions cannot take it for a current
  // one.
  gate_asked = false;
  bool run = true;
  if (has_pausing(plan.early_updates)) {
    RunResult gate = ask_gate(vm, &run);
    if (hook_failed(gate)) return gate;
  }
  RunResult result = run_list(vm, plan.early_updates, run, {});
  if (hook_failed(result)) return result;
  const std::string update = std::string(entry) + ".update";
  if (vm.has_global(update)) {
    result = vm.call(update, {});
    if (hook_failed(result)) return result;
  }
  // Asked afresh, because the entry module's update has run since and may have changed what the
  // gate answers. That update itself runs whatever the gate said.
  if (has_pausing(plan.late_updates)) {
    RunResult gate = ask_gate(vm, &run);
    if (hook_failed(gate)) return gate;
  }
  return run_list(vm, plan.late_updates, run, {});
}

RunResult HookRunner::begin_bodies(VM& vm) {
  prepare_if_needed(vm);
  bodies_move = true;
  if (plan.gate.empty()) return success();
  // Tells begin_collisions that bodies_move holds a real answer it can reuse.
  gate_asked = true;
  return ask_gate(vm, &bodies_move);
}

bool HookRunner::wants_tile_hits(const VM& vm) const {
  return !plan.tile_hooks.empty() || vm.has_global("main.on_hit_tile");
}

bool HookRunner::wants_body_hits(const VM& vm) const {
  return !plan.body_hooks.empty() || vm.has_global("main.on_hit_body");
}

RunResult HookRunner::begin_collisions(VM& vm) {
  prepare_if_needed(vm);
  hits_run = true;
  // The mark is taken and cleared together, so one answer from begin_bodies serves one round of
  // collisions at most.
  const bool asked = gate_asked;
  gate_asked = false;
  if (!has_pausing(plan.tile_hooks) && !has_pausing(plan.body_hooks)) return success();
  if (asked) {
    // Reusing the answer keeps the pausing hit hooks in step with whether the bodies moved, and
    // saves a second gate call.
    hits_run = bodies_move;
    return success();
  }
  return ask_gate(vm, &hits_run);
}

RunResult HookRunner::hit_tile(VM& vm, Value entity, Value hit) {
  const Value args[] = {entity, hit};
  // Relies on hits_run as begin_collisions left it. It holds back pausing hooks only;
  // main.on_hit_tile is called either way, unless a hook failed first.
  RunResult result = run_list(vm, plan.tile_hooks, hits_run, args);
  if (hook_failed(result)) return result;
  if (vm.has_global("main.on_hit_tile")) return vm.call("main.on_hit_tile", args);
  return success();
}

RunResult HookRunner::hit_body(VM& vm, Value first, Value second) {
  const Value args[] = {first, second};
  // Same order as for tiles: the mechanics' hooks first, then main.on_hit_body, each given the two
  // bodies in the order received.
  RunResult result = run_list(vm, plan.body_hooks, hits_run, args);
  if (hook_failed(result)) return result;
  if (vm.has_global("main.on_hit_body")) return vm.call("main.on_hit_body", args);
  return success();
}

}  // namespace tavlo_script
