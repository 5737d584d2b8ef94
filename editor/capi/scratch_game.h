// A game of the editor core owned for one piece of work (reading or packing
// an archive, placing pack files, one command of a tool) and destroyed on
// every path out. The handle is null when the core could not make one.
#pragma once

#include "editor/capi/tvu_game.h"

namespace tvu {

struct ScratchGame {
  TVUGame* handle = tvu_game_create();
  ~ScratchGame() { tvu_game_destroy(handle); }
  ScratchGame() = default;
  ScratchGame(const ScratchGame&) = delete;
  ScratchGame& operator=(const ScratchGame&) = delete;
};

}  // namespace tvu
