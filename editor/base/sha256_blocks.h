// The SHA-256 compression of whole 64-byte blocks: a portable form and, where
// the processor has the SHA extensions, an accelerated one; sha256Blocks picks
// once per process. Shared by the context and by tests that compare the two.
#pragma once

#include <cstdint>

namespace tvu {

using Sha256BlockFunction = void (*)(uint32_t state[8], const uint8_t* data, uint64_t blocks);

void sha256BlocksPortable(uint32_t state[8], const uint8_t* data, uint64_t blocks);
// Null when this processor (or this build's target) lacks the SHA extensions.
Sha256BlockFunction sha256BlocksAccelerated();
// The fastest form available here.
void sha256Blocks(uint32_t state[8], const uint8_t* data, uint64_t blocks);

}  // namespace tvu
