// The built-in release notes as the pieces of one JSON text, in order.
#pragma once

#include <cstddef>

namespace tvu::news {

inline constexpr size_t kNewsPieceCount = 4;
extern const char* const kNewsPieces[kNewsPieceCount];

}  // namespace tvu::news
