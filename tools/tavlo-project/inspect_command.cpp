// The inspector's rows of a named entity after a headless run (see inspect_command.h).
#include "tools/tavlo-project/inspect_command.h"

#include <vector>

#include "editor/project/game_handle.h"
#include "editor/project/entity_rows.h"
#include "tools/tavlo-project/project_tool.h"
#include "tools/tavlo-project/run_command.h"

namespace tavlo_project {

// Takes the first argument as the entity's name whatever it looks like, then walks the options.
// Without --ticks the run lasts kDefaultRunTicks, and when the option is repeated the last value
// counts.
std::optional<InspectOptions> readInspectOptions(std::span<const std::string> arguments, std::ostream& err) {
  if (arguments.empty()) {
    usageError("inspect needs an ENTITY", err);
    return std::nullopt;
  }
  InspectOptions options{arguments[0], kDefaultRunTicks};
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] != "--ticks") {
      usageError("unknown option '" + arguments[i] + "'", err);
      return std::nullopt;
    }
    // Tested before the index moves on, so the value read below is known to exist.
    if (i + 1 == arguments.size()) {
      usageError("--ticks needs a value", err);
      return std::nullopt;
    }
    // The ++i steps onto the value and the loop's own step then passes it: for "ball --ticks 90",
    // i goes from 1 to 2, reads "90", and ends at 3. The message below can therefore quote
    // arguments[i] as the wrong value.
    const std::optional<uint32_t> read = readCount(arguments[++i], 1, kMaxRunTicks);
    if (!read) {
      usageError("--ticks needs a whole number from 1 to " + std::to_string(kMaxRunTicks) + ", not '" +
                     arguments[i] + "'",
                 err);
      return std::nullopt;
    }
    options.ticks = *read;
  }
  return options;
}

// Works on the history that runTicks leaves in the session, so the game must already be opened.
// Both ways out stop the game.
int inspectEntity(TVUGame* game, const InspectOptions& options, std::ostream& out, std::ostream& err) {
  const std::string& name = options.entity;
  const uint32_t ticks = options.ticks;
  tvu::game::Session& session = *tvu::sessionOf(game);
  runTicks(game, ticks);

  uint32_t first = 0;
  uint32_t last = 0;
  tvu_game_history(game, &first, &last);
  const World* world = session.hasHistory ? session.worldAt(last) : nullptr;
  // There is a frame to compare with only if the history holds more than one: first 3 and last 10
  // compare 10 with 9, while first 0 and last 0 give null. The test also keeps last - 1 from
  // wrapping below zero.
  const World* before = session.hasHistory && last > first ? session.worldAt(last - 1) : nullptr;
  const TvEntityId id = world != nullptr ? world->getEntityNamed(name) : TvEntityId{0, 0};
  // Index 0 means no entity. A run that left no history or no last world ends here too, so `world`
  // is never null below.
  if (id.index == 0) {
    err << "tavlo-project: no entity is named " << name << "\n";
    tvu_game_stop(game);
    return kExitNoEntity;
  }
  std::vector<tvu::game::EntityField> rows;
  tvu::game::describeEntity(session, *world, tvu::game::keyOf(id), before, rows, false);
  for (const tvu::game::EntityField& row : rows) {
    // A row with a group is a heading only; its other members are not printed.
    if (!row.group.empty()) {
      out << "[" << row.group << "]\n";
      continue;
    }
    out << "  " << row.name << " = " << row.value;
    if (!row.change.empty()) out << " (" << row.change << ")";
    out << "\n";
  }
  tvu_game_stop(game);
  return kExitDone;
}

}  // namespace tavlo_project
