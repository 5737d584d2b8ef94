// The tileset choices of a tilemap: which project pictures can serve as a
// tileset, the bytes of the one a map names, and the cell size a picture's
// sides suggest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvu {
namespace game {
class Session;
}

namespace newasset {

// The first of 16, 8, 32, 24, 12, 18 that divides both sides; 0 when none does
// or a side is not positive.
int inferCellSize(int width, int height);

// The picture a map names: the project file `name` + ".png", else the file
// named exactly `name`; null without a session, for an empty name or when
// neither exists.
const std::vector<uint8_t>* tilesetBytes(game::Session* session, const std::string& name);

// Of the file names, the visible ".png" pictures (the ending in any case)
// without their ending: names without "/" first, each group sorted.
std::vector<std::string> tilesetCandidates(const std::vector<std::string>& names);

}  // namespace newasset
}  // namespace tvu
