// A batch's quads as the triangle list the sprite program draws: each quad's
// vertices 1, 2, 3, 4 become 1, 2, 3, 1, 3, 4.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render_records.h"

inline constexpr std::uint32_t kVerticesPerQuad = 6;
static_assert(sizeof(TvVertex) == 32);

// Replaces `out` with the triangles of `count` quads; its capacity is kept.
void expandQuads(const TvQuad* quads, std::uint32_t count, std::vector<TvVertex>& out);
