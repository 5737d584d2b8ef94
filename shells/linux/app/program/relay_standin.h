// The stdio relay until the assistant connection lands: every request line is
// answered that no assistant server is here; notifications get no answer.
#pragma once

#include <istream>
#include <ostream>

namespace tavlo_program {

inline constexpr const char* kNoServer = "Tavlo has no assistant server yet";

// Reads request lines until the end of input; the relay's exit status.
int runRelayStandIn(std::istream& in, std::ostream& out);

}  // namespace tavlo_program
