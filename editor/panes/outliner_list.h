// The outliner's list: the entities of a World as an indented tree in the order
// of their slots and children, each named and described by its layer and its
// components, narrowed by a filter on names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entity_id.h"

class World;

namespace tvu {

inline constexpr uint32_t kOutlinerMaxRows = 2000;
inline constexpr uint32_t kOutlinerMaxChildren = 4096;  // children of one entity that are listed
// A detail grows by one more part only while it is shorter than this, and never
// reaches the size of its buffer.
inline constexpr uint32_t kOutlinerDetailGrowsBelow = 141;
inline constexpr uint32_t kOutlinerDetailBuffer = 160;

struct OutlinerRow {
  TvEntityId id{};
  std::string name;
  std::string detail;
  uint32_t depth = 0;  // 0 for a root
};

// "entity {number}" with the slot index.
std::string unnamedEntity(uint32_t index);
// "layer {number}", then " · " and each built-in component the entity has, then
// each script component in the World's order of component types.
std::string entityDetail(const World& world, TvEntityId id);
// Lists the World's entities into `rows` (emptied first): roots by slot index, each
// followed by its children in order; only rows whose name holds `filter` (ASCII
// case ignored) are kept, though the children of a row left out are still walked.
void listEntities(const World& world, std::string_view filter, std::vector<OutlinerRow>& rows);

}  // namespace tvu
