// The order in which mechanics run and the plan of hook functions the engine calls.
// A requirement cycle never stops the game: the smallest module name breaks it.
#include <algorithm>

#include "script/bridge/mechanics.h"

namespace tavlo_script {

namespace {

using MechanicList = std::vector<const ProjectMechanic*>;

// Kahn's ordering over the requirement edges, the smallest module name first among
// the mechanics that are free to go (or, in a cycle, among all that are left).
MechanicList order(const MechanicList& mechanics, bool reverse) {
  const std::size_t count = mechanics.size();
  // after[x] lists the positions that may go only once x has gone.
  std::vector<std::vector<std::size_t>> after(count);  // edges, repeats kept
  std::vector<std::size_t> waiting_on(count, 0);       // untaken predecessors, with repeats
  for (std::size_t i = 0; i < count; ++i) {
    for (const std::string& name : mechanics[i]->requirements) {
      // A requirement may give an id or a module name; the first mechanic in list order that
      // matches either is the one meant.
      std::size_t j = 0;
      while (j < count && mechanics[j]->id != name && mechanics[j]->module != name) ++j;
      // A requirement that matches nothing in the list, or the mechanic itself, adds no edge, so
      // it can't hold anything back.
      if (j == count || j == i) continue;
      // Reversing swaps the two ends of each edge, so the mechanic that has the requirement goes
      // before the one it requires.
      const std::size_t first = reverse ? i : j;
      const std::size_t then = reverse ? j : i;
      after[first].push_back(then);
      // A requirement named twice is counted twice here and stored twice in `after`, so the count
      // still comes down to 0.
      ++waiting_on[then];
    }
  }
  std::vector<bool> taken(count, false);
  MechanicList ordered;
  ordered.reserve(count);
  // Gives `count` when nothing qualifies. The strict comparison keeps the earlier of two equal
  // module names.
  auto smallest = [&](bool free_only) {
    std::size_t best = count;
    for (std::size_t k = 0; k < count; ++k) {
      if (taken[k] || (free_only && waiting_on[k] != 0)) continue;
      if (best == count || mechanics[k]->module < mechanics[best]->module) best = k;
    }
    return best;
  };
  // Each round takes exactly one mechanic, so the loop ends even when the requirements form a
  // cycle.
  while (ordered.size() < count) {
    std::size_t next = smallest(true);
    // When a and b require each other, both wait on 1 and nothing is free. This takes a, which
    // brings b down to 0, so b follows in the next round.
    if (next == count) next = smallest(false);
    taken[next] = true;
    ordered.push_back(mechanics[next]);
    // A mechanic taken early to break a cycle may still be counted down here later. That does no
    // harm, since each edge is added once and removed once.
    for (const std::size_t k : after[next]) --waiting_on[k];
  }
  return ordered;
}

// The mechanic's function `name`, appended to `list` when the program has it.
void plan_hook(const ProjectMechanic& mechanic, std::string_view name, std::vector<HookEntry>& list,
               const HasGlobal& has_global, HookPlan& plan) {
  const std::string function = mechanic.module + "." + std::string(name);
  if (has_global(function)) {
    list.push_back({function, mechanic.hooks.pauses});
    return;
  }
  // A missing function costs only this one hook; the mechanic's other hooks are still planned.
  plan.messages.push_back("The mechanic " + mechanic.module + " says the engine calls its " + std::string(name) +
                          "(), but " + mechanic.module + ".py has no " + std::string(name) + "().");
}

// Called in running order, so the first mechanic whose gate function exists supplies the gate. One
// whose function is missing leaves plan.gate empty, and a later mechanic can still fill it.
void plan_gate(const ProjectMechanic& mechanic, const HasGlobal& has_global, HookPlan& plan) {
  const std::string& gate = mechanic.hooks.gate;
  if (gate.empty()) return;
  const std::string function = mechanic.module + "." + gate;
  if (!plan.gate.empty()) {
    plan.messages.push_back("A project has one gate: " + plan.gate + " is used, and " + function + " is not.");
  } else if (has_global(function)) {
    plan.gate = function;
  } else {
    plan.messages.push_back("The mechanic " + mechanic.module + " pauses the game through " + gate + "(), but " +
                            mechanic.module + ".py has no " + gate + "().");
  }
}

}  // namespace

bool HookPlan::has_pausing() const {
  // Start hooks are left out on purpose, as they are not update or collision hooks. The list holds
  // pointers so that the vectors aren't copied.
  for (const std::vector<HookEntry>* list : {&early_updates, &late_updates, &tile_hooks, &body_hooks}) {
    if (std::any_of(list->begin(), list->end(), [](const HookEntry& entry) { return entry.pauses; })) return true;
  }
  return false;
}

std::vector<const ProjectMechanic*> dependency_order(const std::vector<ProjectMechanic>& mechanics, bool reverse) {
  MechanicList all;
  all.reserve(mechanics.size());
  // The loop variable has to be a reference: the address of a copy would dangle after the
  // iteration.
  for (const ProjectMechanic& mechanic : mechanics) all.push_back(&mechanic);
  return order(all, reverse);
}

HookPlan plan_hooks(const std::vector<ProjectMechanic>& mechanics, std::span<const std::string> modules,
                    const HasGlobal& has_global) {
  HookPlan plan;
  // Mechanics without a module in the program are dropped before ordering, so a requirement on one
  // of them is ignored like an unknown name.
  MechanicList present;
  for (const ProjectMechanic& mechanic : mechanics) {
    if (std::find(modules.begin(), modules.end(), mechanic.module) != modules.end()) {
      present.push_back(&mechanic);
    } else {
      plan.messages.push_back("The project lists the mechanic " + mechanic.module + ", but has no " +
                              mechanic.module + ".py.");
    }
  }
  for (const ProjectMechanic* mechanic : order(present, false)) {
    // Stands before the auto_run test so that a mechanic with "auto" off can still supply the
    // gate.
    plan_gate(*mechanic, has_global, plan);
    if (!mechanic->auto_run) continue;
    const MechanicHooks& hooks = mechanic->hooks;
    if (hooks.start) plan_hook(*mechanic, "start", plan.start_hooks, has_global, plan);
    if (hooks.update == MechanicUpdate::early) plan_hook(*mechanic, "update", plan.early_updates, has_global, plan);
    if (hooks.on_hit_tile) plan_hook(*mechanic, "on_hit_tile", plan.tile_hooks, has_global, plan);
    if (hooks.on_hit_body) plan_hook(*mechanic, "on_hit_body", plan.body_hooks, has_global, plan);
  }
  // Late updates need an ordering of their own. If b requires a, early updates run a then b, and
  // late ones b then a. It is not a plain reversal of the first order: unrelated mechanics go by
  // smallest module name both times.
  for (const ProjectMechanic* mechanic : order(present, true)) {
    if (mechanic->auto_run && mechanic->hooks.update == MechanicUpdate::late) {
      plan_hook(*mechanic, "update", plan.late_updates, has_global, plan);
    }
  }
  return plan;
}

}  // namespace tavlo_script
