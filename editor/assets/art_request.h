// A new project's request for starter art, and applying it: the pictures, their
// credits and the settings' "art" record written as one undoable step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/assets/art_role.h"
#include "editor/settings/credits.h"

namespace tvu {
namespace game {
class Session;
}

namespace art {

using HousePack = credits::HouseArt;
inline constexpr HousePack kHousePack = credits::kHouseArt;

struct Request {
  bool valid = false;
  uint32_t style = kPixel;
  uint32_t seed = 0;
  std::string palette = "tavlo16";
  std::vector<Role> roles;  // never empty in a valid request
  std::string rolesText;    // the request's "roles" as compact JSON
};

// False only when the request carries an "art" part that cannot be made; true
// with `out` not valid when no art was asked for.
bool readRequest(const char* text, Request* out);
// Draws the request's pictures into the project with their credits, a
// ".meta.json" beside each sheet of several cells that has none, the "art"
// record and (for a template's project) the origin's hashes, as one undoable
// step. `at` stamps the credits; null or empty stands for now. False, changing
// nothing, for a request without art, a failed drawing, missing settings or a
// failed commit.
bool apply(game::Session& session, const Request& request, const char* at);

}  // namespace art
}  // namespace tvu
