// tavlo-project's "inspect" command: the project's game run for some ticks, then
// the inspector's rows of one named entity in the last frame, with its changes
// against the frame before.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "editor/capi/tvu.h"

namespace tavlo_project {

// Exit status when no entity of the last frame has the name.
inline constexpr int kExitNoEntity = 1;

struct InspectOptions {
  std::string entity;
  uint32_t ticks = 0;
};

// The arguments after the project (ENTITY [--ticks N]) as options; none, after
// naming the wrong one and the usage on `err`, when they do not fit.
std::optional<InspectOptions> readInspectOptions(std::span<const std::string> arguments, std::ostream& err);

// Runs the opened game and prints "[GROUP]" for a heading, "  NAME = VALUE" for
// a field, followed by " (CHANGE)" when it has one.
int inspectEntity(TVUGame* game, const InspectOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tavlo_project
