// Recorded script values (module globals as the inspector records them) as
// JSON, and a value found by its path. No tool answers with these yet.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/json_tree.h"
#include "editor/project/value_history.h"

class World;

namespace tvu::game {
class Session;
}

namespace tvu::mcp {

// The modules whose values are written; empty writes every module.
struct ValuesQuery {
  std::set<std::string, std::less<>> modules;
};

// Containers written already, by node, with the path they were written under.
using SeenNodes = std::map<const game::VNode*, std::string>;

// Every module, whatever the arguments.
ValuesQuery valuesQuery(const JsonValue* arguments);
// The globals at `frame`, one object per module in sorted order; empty when the
// history holds no values at that frame. `changed` gets the full names that changed.
std::string valuesJson(game::Session& session, uint32_t frame, const ValuesQuery& query,
                       std::vector<std::string>* changed);
std::string valueJson(const game::ValueHistory& history, const World* world, const game::VSlot& slot,
                      const std::string& path, SeenNodes& seen, uint32_t depth);
// The value at "module.name[step][step]..."; false when a step finds nothing.
bool valueAtPath(game::Session& session, std::string_view path, uint32_t frame, game::VSlot& slot);

}  // namespace tvu::mcp
