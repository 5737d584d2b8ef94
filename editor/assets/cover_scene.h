// The cover's stage and the scenes drawn on it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "editor/assets/art_role.h"

namespace tvu {
namespace art {

inline constexpr int32_t kMapColumns = 20;
inline constexpr int32_t kMapRows = 11;

struct Stage {
  Indexed canvas;
  const std::vector<Role>& roles;
  std::map<std::string, Indexed> pictures;  // by name; a later role of one name wins
};

// The house entry's name when the role has one, else its own.
std::string coverName(const Role& role);
// The first role of that name, or null.
const Role* findRole(const Stage& stage, const char* name);
const Role* firstOfKind(const Stage& stage, uint8_t kind);
// Copies the opaque pixels of one cell; a missing role draws nothing.
void stamp(Stage& stage, const Role* role, int sprite, int frame, int x, int y);
// Bits 1 up, 2 right, 4 down, 8 left for "#" neighbours; outside the map counts as "#".
int mapTileFrame(const char* const* map, int column, int row);

void coverDungeonScene(Stage& stage, const Role* wall);
void coverPlatformScene(Stage& stage, const Role* tileset, uint8_t backdrop);
void coverBigScene(Stage& stage, const Role* big);
// `ground`: the chequered ground under the figures.
void coverPlainScene(Stage& stage, uint32_t style, bool ground);

}  // namespace art
}  // namespace tvu
