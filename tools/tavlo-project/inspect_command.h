// tavlo-project's "inspect" command: the project's game run for some ticks, then
// the inspector's rows of one named entity in the last frame, with its changes
// against the frame before.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "editor/capi/tvu.h"

namespace tavlo_project {

// Exit status when no entity of the last frame has the name.
inline constexpr int kExitNoEntity = 1;

// Runs the opened game with the arguments after the project (ENTITY [--ticks N])
// and prints "[GROUP]" for a heading, "  NAME = VALUE" for a field, followed by
// " (CHANGE)" when it has one; false in `handled` when the arguments do not fit.
int inspectEntity(TVUGame* game, std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                  bool* handled);

}  // namespace tavlo_project
