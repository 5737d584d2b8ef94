// Random bytes from the kernel's secure source, for tokens and session ids.
// There is deliberately no fallback: a caller told false must not invent
// bytes of its own, or a guessable token would pass as a good one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavlo_net {

// Fills all `count` bytes; false when the kernel refused.
bool secureRandom(uint8_t* bytes, size_t count);

}  // namespace tavlo_net
