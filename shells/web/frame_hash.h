// One tick's draw list as a 64-bit FNV-1a hash, printed by the page's test runs and
// worked out the same way from a headless run's frames: the matrices, the post
// effects, the flash, each batch's quad range (not its texture: each host numbers
// its own) and every vertex, each number as the four little-endian bytes of a
// 32-bit integer or float.
#pragma once

#include <cstdint>

#include "engine/render_records.h"

std::uint64_t frameHash(const TvRenderFrame& frame);
