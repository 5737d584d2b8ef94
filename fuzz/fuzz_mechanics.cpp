// Any bytes as a settings.tavloproj text: reading its mechanics must end on every
// input, keep only entries with a usable module name, each once, and the order and
// the plan made from them must hold every mechanic exactly once.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script/bridge/mechanics.h"

using namespace tavlo_script;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view settings(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  const std::vector<ProjectMechanic> mechanics = read_project_mechanics(settings, &warnings);

  std::set<std::string> modules;
  for (const ProjectMechanic& mechanic : mechanics) {
    if (mechanic.module.empty() || mechanic.module == "main" || mechanic.id.empty()) std::abort();
    if (!modules.insert(mechanic.module).second) std::abort();
  }
  for (const bool reverse : {false, true}) {
    const std::vector<const ProjectMechanic*> ordered = dependency_order(mechanics, reverse);
    std::set<const ProjectMechanic*> seen(ordered.begin(), ordered.end());
    if (ordered.size() != mechanics.size() || seen.size() != mechanics.size()) std::abort();
  }

  // Every other mechanic's module present, every function there.
  std::vector<std::string> present;
  for (std::size_t i = 0; i < mechanics.size(); i += 2) present.push_back(mechanics[i].module);
  const HookPlan plan = plan_hooks(mechanics, present, [](std::string_view) { return true; });
  if (plan.start_hooks.size() > present.size() || plan.late_updates.size() > present.size()) std::abort();
  return 0;
}
