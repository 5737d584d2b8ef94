// The inspector's rows of a named entity after a headless run (see inspect_command.h).
#include "tools/tavlo-project/inspect_command.h"

#include <charconv>
#include <optional>
#include <vector>

#include "editor/chrome/game_handle.h"
#include "editor/project/entity_rows.h"
#include "tools/tavlo-project/project_tool.h"
#include "tools/tavlo-project/run_command.h"

namespace tavlo_project {
namespace {

constexpr double kTickSeconds = tvu::game::kStepSeconds;
// Ticks are asked for half a tick past each step's start, as a run asks for them.
constexpr double kTickOffset = kTickSeconds / 2;
constexpr uint32_t kMaxInspectTicks = 1'000'000;

std::optional<uint32_t> readTicks(const std::string& text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxInspectTicks) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int inspectEntity(TVUGame* game, std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                  bool* handled) {
  *handled = false;
  if (arguments.empty()) return kExitUsage;
  const std::string& name = arguments[0];
  uint32_t ticks = kDefaultRunTicks;
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--ticks" && i + 1 < arguments.size()) {
      const std::optional<uint32_t> read = readTicks(arguments[++i]);
      if (!read) return kExitUsage;
      ticks = *read;
    } else {
      return kExitUsage;
    }
  }
  *handled = true;

  tvu::game::Session& session = *tvu::sessionOf(game);
  tvu_game_run(game);
  uint32_t ran = session.state == tvu::game::kStopped ? 0 : 1;
  tvu_game_tick(game, 0);
  for (uint64_t step = 1; ran < ticks && tvu_game_state(game) == tvu::game::kRunning; ++step) {
    ran += static_cast<uint32_t>(tvu_game_tick(game, static_cast<double>(step) * kTickSeconds + kTickOffset));
  }

  uint32_t first = 0;
  uint32_t last = 0;
  tvu_game_history(game, &first, &last);
  const World* world = session.hasHistory ? session.worldAt(last) : nullptr;
  const World* before = session.hasHistory && last > first ? session.worldAt(last - 1) : nullptr;
  const TvEntityId id = world != nullptr ? world->getEntityNamed(name) : TvEntityId{0, 0};
  if (id.index == 0) {
    err << "tavlo-project: no entity is named " << name << "\n";
    tvu_game_stop(game);
    return kExitNoEntity;
  }
  std::vector<tvu::game::EntityField> rows;
  tvu::game::describeEntity(session, *world, tvu::game::keyOf(id), before, rows, false);
  for (const tvu::game::EntityField& row : rows) {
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
