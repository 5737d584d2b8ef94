// tavlo-project's "run" command: the project's game run in a game session as
// the editor's preview runs it, at simulated times one tick apart, with its
// console, error and state printed and its storage kept.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "editor/chrome/tvu.h"

namespace tavlo_project {

// Exit status of a run whose game failed.
inline constexpr int kExitGameFailed = 1;
// Ticks a run takes when --ticks is not given; the first tick counts.
inline constexpr uint32_t kDefaultRunTicks = 30;

// Runs the opened game with the arguments after the project ([--ticks N]
// [--save OUT.tavlo]); false in `handled` when they do not fit.
int runGame(TVUGame* game, std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
            bool* handled);

}  // namespace tavlo_project
