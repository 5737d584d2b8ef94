// What the window root reads and asks of the game's time travel and picking:
// the recorded frame range, the shown frame, the picked entity and value.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"

namespace tvu {

// The kept frame range; both 0 when nothing is recorded.
void gameHistory(TVUGame* game, uint32_t* first, uint32_t* last);
// The frame shown, or -1 while live.
int gameShownFrame(TVUGame* game);
// -1 shows the live frame.
void gameShowFrame(TVUGame* game, int frame);
bool gameShowsPast(TVUGame* game);
const char* gamePickedValue(TVUGame* game);
void gameShowValueChange(TVUGame* game, int direction);
uint64_t gamePicked(TVUGame* game);

}  // namespace tvu
