// Mixing a plain value's bytes into a layout, layer or cache key.
#pragma once

#include <cstdint>

#include "editor/base/text_hash.h"

namespace tvu::pixel {

template <typename T>
void mix(uint64_t* h, const T& value) {
  hashBytes(h, &value, sizeof value);
}

}  // namespace tvu::pixel
