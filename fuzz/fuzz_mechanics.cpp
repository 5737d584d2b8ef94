// Any bytes as a settings.tavloproj text: reading its mechanics must end on every
// input, keep only entries with a usable module name, each once, and the order and
// the plan made from them must hold every mechanic exactly once. Planning to add
// a library mechanic to a project with those settings must end too, and either
// refuse with a sentence and no operations or add the mechanic last.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/project/game_session.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/pack_library.h"
#include "script/bridge/mechanics.h"
#include "test-support/pack_fixture.h"

using namespace tavlo_script;

namespace {

// A mechanic that needs another, which the fuzzed settings may or may not list.
void addFixtureMechanics() {
  static const bool added = [] {
    for (const char* id : {"coins", "jump"}) {
      const std::string members = std::string(id) == "jump" ? R"("requires": {"mechanics": ["coins"]})" : "";
      const tavlo_test::PackFixture fixture =
          tavlo_test::mechanicFixture(id, id, members, {{std::string(id) + ".py", "def update():\n    pass\n"}});
      tvu::packs::add(fixture.manifest.data(), static_cast<std::uint32_t>(fixture.manifest.size()),
                      fixture.archive.data(), static_cast<std::uint32_t>(fixture.archive.size()));
    }
    return true;
  }();
  (void)added;
}

}  // namespace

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

  addFixtureMechanics();
  tvu::game::Session session;
  session.setFile(tvu::game::kSettingsFile, data, size);
  const tvu::mechanics::AddPlan added = tvu::mechanics::planAdd(session, "jump");
  if (added.refusal != 0 && (added.message.empty() || !added.ops.empty() || !added.added.empty())) std::abort();
  if (added.refusal == 0 && (added.added.empty() || added.added.back() != "jump" || added.ops.empty())) std::abort();
  return 0;
}
