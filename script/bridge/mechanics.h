#pragma once
// A project's mechanics: the modules that settings.tavloproj lists under "mechanics",
// with the hooks the engine calls in each. This file reads the list (every problem
// becomes one English warning and the faulty entry or field is left out), orders the
// mechanics by their requirements and plans which hook functions run, against the
// names of the compiled program.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/bridge/json.h"

namespace tavlo_script {

enum class MechanicUpdate : std::uint8_t { none = 0, early = 1, late = 2 };

// What a mechanic asks the engine to call.
struct MechanicHooks {
  bool start = false;  // the module's start() once at load
  MechanicUpdate update = MechanicUpdate::none;  // update() before or after main's
  bool on_hit_tile = false;
  bool on_hit_body = false;
  bool pauses = false;  // its hooks stop while the gate says the game is paused
  std::string gate;     // the name of its gate function; empty for none

  bool operator==(const MechanicHooks&) const = default;
};

struct ProjectMechanic {
  std::string id;
  std::string module;  // jump for jump.py
  std::vector<std::string> requirements;  // "requires": ids or module names that must run before it
  MechanicHooks hooks;
  bool auto_run = true;  // "auto"; false: its hooks are not called by the engine; its gate still counts

  bool operator==(const ProjectMechanic&) const = default;
};

struct HookEntry {
  std::string function;  // module name, a dot and the function name
  bool pauses = false;   // copied from the mechanic

  bool operator==(const HookEntry&) const = default;
};

// The hook functions to call, each list in calling order.
struct HookPlan {
  std::vector<HookEntry> start_hooks;
  std::vector<HookEntry> early_updates;
  std::vector<HookEntry> late_updates;
  std::vector<HookEntry> tile_hooks;
  std::vector<HookEntry> body_hooks;
  std::string gate;  // module name, dot, function name; empty for none
  std::vector<std::string> messages;

  // Whether any update or collision hook stops while the game is paused.
  bool has_pausing() const;
};

// The mechanics of a settings.tavloproj text, with a warning for each problem.
std::vector<ProjectMechanic> read_project_mechanics(std::string_view settings, std::vector<std::string>* warnings);

// One hooks object; true when it added no warning.
bool read_mechanic_hooks(std::string_view text, MechanicHooks* out, std::vector<std::string>* warnings);
bool read_mechanic_hooks(const Json& value, MechanicHooks* out, std::vector<std::string>* warnings);

// The module names in list order.
std::vector<std::string> mechanic_modules(const std::vector<ProjectMechanic>& mechanics);

// Requirements first (with reverse, last); otherwise, and to break a cycle, the
// smallest module name first. The pointers point into `mechanics`.
std::vector<const ProjectMechanic*> dependency_order(const std::vector<ProjectMechanic>& mechanics, bool reverse);

// Whether the compiled program has a global of this dotted name (a module's function).
using HasGlobal = std::function<bool(std::string_view dotted_name)>;

// The hooks to call, against the compiled program's module names and globals.
HookPlan plan_hooks(const std::vector<ProjectMechanic>& mechanics, std::span<const std::string> modules,
                    const HasGlobal& has_global);

}  // namespace tavlo_script
