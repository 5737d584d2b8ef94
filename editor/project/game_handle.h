// The opaque TVUGame handle of the C interface is the game session itself.
#pragma once

#include "editor/capi/tvu.h"
#include "editor/project/game_session.h"

namespace tvu {

inline game::Session* sessionOf(TVUGame* game) { return reinterpret_cast<game::Session*>(game); }
inline TVUGame* handleOf(game::Session* session) { return reinterpret_cast<TVUGame*>(session); }

}  // namespace tvu
