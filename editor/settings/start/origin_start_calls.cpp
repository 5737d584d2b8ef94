// The game family's call that makes a template's game into a new project.
#include "editor/capi/tvu_game.h"
#include "editor/project/game_handle.h"
#include "editor/settings/start/origin_start.h"

extern "C" {

int tvu_game_start_project(TVUGame* game, const char* request, const char* project_id, const char* at,
                           const char* origin) {
  if (game == nullptr) return 0;
  return tvu::origin::start(*tvu::sessionOf(game), request, project_id, at, origin) ? 1 : 0;
}

}  // extern "C"
