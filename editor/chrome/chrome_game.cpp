// The game session's time travel and picking as the window root reads them.
// The session keeps no snapshot ring yet: the only recorded frame is the live
// one, so stepping back stays where it is until the ring arrives.
#include "editor/chrome/chrome_game.h"

#include "editor/chrome/game_handle.h"

namespace tvu {

void gameHistory(TVUGame* game, uint32_t* first, uint32_t* last) {
  const uint32_t live = game ? sessionOf(game)->frame : 0;
  *first = live;
  *last = live;
}

int gameShownFrame(TVUGame* game) { return game ? sessionOf(game)->shownFrame : -1; }

void gameShowFrame(TVUGame* game, int frame) {
  if (!game) return;
  game::Session& g = *sessionOf(game);
  g.shownFrame = frame < 0 || static_cast<uint32_t>(frame) == g.frame ? -1 : frame;
}

bool gameShowsPast(TVUGame* game) { return game && sessionOf(game)->shownFrame >= 0; }

const char* gamePickedValue(TVUGame* game) { return game ? sessionOf(game)->pickedValue.c_str() : ""; }

void gameShowValueChange(TVUGame*, int) {}

uint64_t gamePicked(TVUGame* game) { return game ? sessionOf(game)->pickedEntity : 0; }

}  // namespace tvu
