// Art lists (the JSON that names the roles a project wants) and the questions asked of them.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "editor/assets/art_role.h"

namespace tvu {
namespace sound {
struct Json;
}

namespace art {

inline constexpr size_t kMaxArtRoles = 64;
inline constexpr size_t kMaxRoleNameLength = 32;
inline constexpr int32_t kMinCellSize = 4;
inline constexpr int32_t kMaxCellSize = 256;
inline constexpr int32_t kMaxCount = 64;  // frames or sprites of one role
inline constexpr int32_t kMaxColumns = 16;
inline constexpr int32_t kMaxSheetSide = 1024;
inline constexpr int32_t kAutotileFrames = 16;
inline constexpr int32_t kAutotileColumns = 4;
inline constexpr const char* kTilesSet = "tavlo-tiles";

// Clears `roles` and fills it in list order; on false `error` (when given) holds
// one message and `roles` is not to be used.
bool parseArtList(const char* text, size_t length, std::vector<Role>* roles, std::string* error);

bool isImageName(const std::string& name);
// Reads "frames" or "sprites": a whole count from 1 to 64, or a list of 1 to 64
// texts. No value leaves both outputs alone.
bool readCount(const sound::Json* value, int32_t* count, std::vector<std::string>* names);

// 8 for a list with the ship, else 14 with a wall or floor, else 9.
uint8_t backdropOf(const std::vector<Role>& roles);
bool canFill(const std::vector<Role>& roles, uint32_t style);

struct StarterList {
  std::string id;
  std::vector<Role> roles;
};
// The art lists of a starters file, then always ("house", houseList()).
std::vector<StarterList> starterLists(const char* text, size_t length);

}  // namespace art
}  // namespace tvu
