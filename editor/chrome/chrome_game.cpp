// The game session's time travel and picking as the window root reads them,
// through the game family's calls.
#include "editor/chrome/chrome_game.h"

#include "editor/project/game_handle.h"

namespace tvu {

void gameHistory(TVUGame* game, uint32_t* first, uint32_t* last) { tvu_game_history(game, first, last); }

int gameShownFrame(TVUGame* game) {
  if (!game || sessionOf(game)->shownFrame < 0) return -1;
  return tvu_game_shown_frame(game);
}

void gameShowFrame(TVUGame* game, int frame) { tvu_game_show_frame(game, frame); }

bool gameShowsPast(TVUGame* game) { return (tvu_game_flags(game) & 2) != 0; }

const char* gamePickedValue(TVUGame* game) {
  const char* value = tvu_game_picked_value(game);
  return value ? value : "";
}

void gameShowValueChange(TVUGame* game, int direction) { tvu_game_show_value_change(game, direction); }

uint64_t gamePicked(TVUGame* game) { return tvu_game_picked(game); }

}  // namespace tvu
