// tvu::hashText: mixes a text and its terminating zero into a 64-bit FNV-1a
// state; views build layout and layer keys from it. tvu::hashBytes mixes raw
// bytes (numbers, records) into the same kind of state.
#pragma once

#include <cstdint>

namespace tvu {

inline constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
inline constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// Returns `state` so calls chain. A null text mixes one zero byte, like "".
uint64_t* hashText(uint64_t* state, const char* text);

// Mixes `size` bytes in memory order; returns `state` so calls chain.
uint64_t* hashBytes(uint64_t* state, const void* bytes, uint64_t size);

}  // namespace tvu
