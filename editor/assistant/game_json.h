// A running game as the assistant client reads it: entities named by
// "index:generation" or by name, an entity and a world as JSON the way the
// inspector shows them, and console lines and the game's error as JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/entity_id.h"
#include "editor/project/entity_rows.h"

class World;

namespace tvu::game {
class Session;
struct ConsoleLine;
struct GameError;
}  // namespace tvu::game

namespace tvu::mcp {

// Which entities a world's JSON keeps, and how many it writes at most.
struct WorldQuery {
  std::set<std::string, std::less<>> entities;    // names or id texts; empty keeps all
  std::set<std::string, std::less<>> components;  // lower case; empty keeps all
  uint32_t limit = 0;
};

// "index:generation" in decimal.
std::string entityId(TvEntityId id);
// ASCII capitals lower-cased; other bytes stay.
std::string lowerCase(std::string_view text);
// The live entities in index order.
std::vector<TvEntityId> aliveIn(const World& world);
std::string nameOf(const World& world, TvEntityId id);
// The first live entity, in index order, named so or with that id text.
bool findEntity(const World& world, std::string_view text, TvEntityId& found);
// ("Component.field", value) in the inspector's order; `components` (when
// given) gets each component's name lower-cased.
std::vector<std::pair<std::string, std::string>> fieldsOf(game::Session& session, const World& world, TvEntityId id,
                                                          std::vector<std::string>* components);
std::string entityJson(const World& world, TvEntityId id, const std::vector<game::EntityField>& rows);
std::string worldJson(game::Session& session, const World& world, uint32_t frame, const WorldQuery& query);
std::string consoleLineJson(const game::ConsoleLine& line);
// The most console lines one reply carries.
inline constexpr size_t kMaxConsoleLines = 500;
std::string errorJson(const game::GameError& error);

}  // namespace tvu::mcp
