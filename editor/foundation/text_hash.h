// tvu::hashText: mixes a text and its terminating zero into a 64-bit FNV-1a
// state; views build layout and layer keys from it.
#pragma once

#include <cstdint>

namespace tvu {

inline constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
inline constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// Returns `state` so calls chain. A null text mixes one zero byte, like "".
uint64_t* hashText(uint64_t* state, const char* text);

}  // namespace tvu
