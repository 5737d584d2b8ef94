// Lookups over the house entries and the composite tileset's art-list element.
#include <cstring>

#include "editor/assets/house.h"

namespace tvu {
namespace art {

const HouseEntry* houseSheet(const char* name) {
  if (name == nullptr) return nullptr;
  for (const HouseEntry& entry : kHouseEntries) {
    if (std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

Role roleOfHouseEntry(const HouseEntry& entry) {
  Role role;
  role.role = entry.name;
  role.file = role.role + ".png";
  role.kind = entry.kind;
  role.w = entry.w;
  role.h = entry.h;
  role.frames = entry.frames;
  role.sprites = entry.sprites;
  role.columns = entry.columns;
  role.autotile = entry.autotile;
  role.house = &entry;
  role.tiles = false;
  role.spriteNames.assign(entry.spriteNames, entry.spriteNames + entry.sprites);
  role.backdrop = 9;
  return role;
}

std::vector<Role> houseList() {
  std::vector<Role> roles;
  roles.reserve(kHouseEntryCount);
  for (const HouseEntry& entry : kHouseEntries) roles.push_back(roleOfHouseEntry(entry));
  return roles;
}

std::string tilesEntry(const std::string& role, const std::string& file) {
  // Role and file names are restricted by the art-list reader, so nothing needs escaping.
  std::string text = "{\"role\":\"" + role + "\",\"set\":\"tavlo-tiles\"";
  if (file != role + ".png") text += ",\"file\":\"" + file + "\"";
  return text + "}";
}

}  // namespace art
}  // namespace tvu
