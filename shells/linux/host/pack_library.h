// The core's process-wide pack library as the host reaches it: one table of
// hooks, so the game host can fill the library and unpack linked packs into a
// game before the library's own C calls exist. The defaults are an empty
// library: nothing is added, nothing is unpacked.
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
// Replaces the hooks; a hook left empty keeps the empty library's answer.
void setPackLibrary(PackLibrary library);

}  // namespace tavlo_host
