// The built-in house entries and the roles made from them.
#pragma once

#include <string>
#include <vector>

#include "editor/assets/art_role.h"

namespace tvu {
namespace art {

inline constexpr uint32_t kHouseEntryCount = 70;
extern const HouseEntry kHouseEntries[kHouseEntryCount];

// The entry with exactly that name, or null (also for a null name).
const HouseEntry* houseSheet(const char* name);
Role roleOfHouseEntry(const HouseEntry& entry);
std::vector<Role> houseList();

// The composite tileset's art-list element, compact; "file" only when it is not role + ".png".
std::string tilesEntry(const std::string& role, const std::string& file);

}  // namespace art
}  // namespace tvu
