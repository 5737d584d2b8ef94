// The core's process-wide pack library as the host reaches it: one table of
// hooks over the library's C calls, which a test replaces to see what the game
// host hands over.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "editor/capi/tvu_game.h"

namespace tavlo_host {

struct PackLibrary {
  // Adds the pack or mechanic a manifest describes, with its archive's files;
  // whether it was added.
  std::function<bool(std::span<const std::uint8_t> manifest, std::span<const std::uint8_t> archive)> add;
  // Puts the files of every linked pack the library holds into the game.
  std::function<int(TVUGame* game)> syncGame;
};

const PackLibrary& packLibrary();
// Replaces the hooks; a hook left empty goes to the library's own call.
void setPackLibrary(PackLibrary library);

}  // namespace tavlo_host
