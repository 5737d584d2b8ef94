#pragma once
// Calls the hooks of the project's mechanics and of the entry module in each tick:
// start hooks once, early and late updates around the entry module's update, the
// pause gate before physics, and the tile and body hit handlers. The plan is made
// against the compiled program the first time it is needed.

#include <span>
#include <string_view>
#include <vector>

#include "script/bridge/mechanics.h"
#include "script/vm/vm.h"

namespace tavlo_script {

class HookRunner {
 public:
  // Replaces the mechanics; the plan is made again when next needed.
  void take_mechanics(std::vector<ProjectMechanic> list);

  // Plans the hooks against the program; the plan's messages are for the game's log.
  void prepare(const VM& vm);
  // Asks the gate whether paused hooks run; true without a gate.
  RunResult ask_gate(VM& vm, bool* run);
  RunResult run_load(VM& vm, std::string_view entry);
  RunResult run_update(VM& vm, std::string_view entry);
  // Asks the gate whether bodies move this tick (bodies_move).
  RunResult begin_bodies(VM& vm);
  bool wants_tile_hits(const VM& vm) const;
  bool wants_body_hits(const VM& vm) const;
  RunResult begin_collisions(VM& vm);
  RunResult hit_tile(VM& vm, Value entity, Value hit);
  RunResult hit_body(VM& vm, Value first, Value second);

  std::vector<ProjectMechanic> mechanics;
  HookPlan plan;
  bool prepared = false;
  bool hits_run = true;      // the gate's answer for this tick's collision hooks
  bool gate_asked = false;   // the gate was asked for this tick's physics
  bool bodies_move = true;   // the gate's answer for physics and paused hooks

 private:
  void prepare_if_needed(const VM& vm);
  // Calls each entry (only those that do not pause unless `run`); the first failure ends the list.
  RunResult run_list(VM& vm, const std::vector<HookEntry>& list, bool run, std::span<const Value> args);
  bool has_pausing(const std::vector<HookEntry>& list) const;
};

// Whether a hook or gate call ended the list: it failed or the debugger stopped it.
inline bool hook_failed(const RunResult& result) { return !result.ok() || result.stopped; }

}  // namespace tavlo_script
