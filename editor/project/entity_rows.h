// One entity of a recorded World as rows of text for the inspector and the
// assistant: a heading per part of the entity, a row per field in the script
// language's spelling, the change of position and rotation against another World,
// and the tile under the pick point.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class World;

namespace tvu::game {

class Session;

struct EntityField {
  std::string group;   // heading text on a heading row; empty on a field row
  std::string name;    // the field's name; empty on a heading row
  std::string value;   // empty on a heading row
  std::string change;  // the difference from the other World, or empty
};

// "%.1f" for a whole number below ten million in magnitude, else "%.2f".
std::string formatDecimal(double value);
// "0" when the two differ by less than 0.0001, else value - other with "%+.1f".
std::string formatChange(double value, double other);
// "(a, b)" with two signed integers.
std::string formatPair(int64_t a, int64_t b);

// Empties `rows`, then describes entity `key` of `world`; `other` (may be null)
// gives the changes. With `withCell` a tile grid adds the cell under the pick point
// while the game is not running.
void describeEntity(Session& session, const World& world, uint64_t key, const World* other,
                    std::vector<EntityField>& rows, bool withCell);

}  // namespace tvu::game
