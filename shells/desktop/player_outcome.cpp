// The program's outcomes.
#include "shells/desktop/player_outcome.h"

#include <cstdio>
#include <utility>

#include "shells/player/core/player.h"

// Turns failures into a status and a reason. gameEnded decides whether the loop stops and
// gameOutcome what the run returns; both count a failure status whatever their flag, and an error
// report only when it is set.
PlayerOutcome programFailure(int status, std::string reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  return {status, std::move(reason)};
}

PlayerOutcome gameOutcome(const Player& player, bool errorsFail) {
  if (player.failure().status != 0) return {player.failure().status, player.failure().reason};
  if (errorsFail && !player.errorReport().empty()) return {kPlayerGameFailedExit, player.errorReport()};
  return {};
}

bool gameEnded(const Player& player, bool endsWithGame) {
  return player.failure().status != 0 || (endsWithGame && !player.errorReport().empty());
}
