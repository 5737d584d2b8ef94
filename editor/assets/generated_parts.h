// What the generated drawer's files share: shade ramps and the per-kind drawers.
#pragma once

#include <string>

#include "editor/assets/art_rng.h"
#include "editor/assets/art_role.h"

namespace tvu {
namespace art {

struct Ramp {
  uint8_t dark, mid, light;
};
inline constexpr int32_t kRampCount = 12;
// The palette role of an eye.
inline constexpr uint8_t kEyeRole = 0;
const Ramp& ramp(uint8_t id);

// The house entry's name when the role has one, else its own.
std::string generatedName(const Role& role);

void drawGeneratedFigures(const Role& role, const RoleTable& table, uint32_t seed, Indexed* out);
void drawGeneratedItems(const Role& role, uint32_t seed, Indexed* out);
void drawGeneratedBig(const Role& role, uint32_t seed, Indexed* out);
void drawGeneratedTexture(const Role& role, uint32_t seed, Indexed* out);

}  // namespace art
}  // namespace tvu
