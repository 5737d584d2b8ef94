// Script values read as the engine's colours, float lists and collision masks;
// entity attributes, component members and natives all read them this way.

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/saturating.h"
#include "script/binding/engine_host.h"
#include "script/binding/value_items.h"

namespace tavlo_script {

namespace {

// The highest bit number a 32-bit mask has.
constexpr std::int64_t kMaskHighestBit = 31;

std::uint32_t mask_bit(std::int64_t bit) {
  // The range test comes before the shift because shifting a 32-bit value by a negative count, or
  // by 32 or more, is undefined. Bit 31 gives 0x80000000; 32 and -1 both give 0.
  return bit >= 0 && bit <= kMaskHighestBit ? std::uint32_t{1} << bit : 0;
}

}  // namespace

bool EngineHost::color_from(const Value& value, float* r, float* g, float* b, float* a) const {
  // Channels the value leaves out keep these defaults: a list of 0.5 and 1 reads as 0.5, 1, 0 with
  // alpha 1, and an empty list as opaque black.
  float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const Value* items = nullptr;
  std::uint32_t count = 0;
  VM::NumericBlock block;
  if (sequence_items(value, &items, &count)) {
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(count, 4); ++i) rgba[i] = to_float32(items[i].as_number());
  } else if (vm_.numeric_block(value, &block) && block.colour) {
    std::copy(block.data, block.data + 4, rgba);
  } else if (value.is_vec2()) {
    rgba[0] = value.v.x;
    rgba[1] = value.v.y;
  } else {
    return false;
  }
  *r = rgba[0];
  *g = rgba[1];
  *b = rgba[2];
  *a = rgba[3];
  return true;
}

unsigned EngineHost::numbers_from(const Value& value, float* out, unsigned max) const {
  const Value* items = nullptr;
  std::uint32_t count = 0;
  VM::NumericBlock block;
  if (vm_.numeric_block(value, &block)) {
    // Entries of out past the returned count are not written: six stored numbers with max 4 fill
    // four and return 4.
    const unsigned n = std::min<unsigned>(block.count, max);
    std::copy(block.data, block.data + n, out);
    return n;
  }
  if (sequence_items(value, &items, &count)) {
    const unsigned n = std::min<unsigned>(count, max);
    for (unsigned i = 0; i < n; ++i) out[i] = to_float32(items[i].as_number());
    return n;
  }
  if (value.is_vec2()) {
    const float xy[2] = {value.v.x, value.v.y};
    const unsigned n = std::min<unsigned>(2, max);
    std::copy(xy, xy + n, out);
    return n;
  }
  // An empty sequence gives 0 as well, so the result alone does not tell it from an unreadable
  // value.
  return 0;
}

std::uint32_t EngineHost::mask_from(const Value& value) const {
  if (value.is_int()) {
    // An int is a bit number, not a finished mask: 5 gives 32. Clamping leaves a huge number out
    // of range, where it sets no bit.
    return mask_bit(std::clamp<std::int64_t>(value.i, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
  }
  if (value.is_vec2()) return mask_bit(tvToInt32Truncated(value.v.x)) | mask_bit(tvToInt32Truncated(value.v.y));
  const Value* items = nullptr;
  std::uint32_t count = 0;
  if (!sequence_items(value, &items, &count)) return 0;
  std::uint32_t mask = 0;
  // Duplicates merge, and an item that is not an int becomes -1, which sets no bit: 0, 2, 2 gives
  // 5.
  for (std::uint32_t i = 0; i < count; ++i) mask |= mask_bit(items[i].is_int() ? items[i].i : -1);
  return mask;
}

}  // namespace tavlo_script
