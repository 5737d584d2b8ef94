// Expanding quads into two triangles each.

#include "shells/desktop/batch_vertices.h"

namespace {

// Corners of a quad in the order its two triangles use them.
constexpr int kTriangleCorners[kVerticesPerQuad] = {0, 1, 2, 0, 2, 3};

}  // namespace

void expandQuads(const TvQuad* quads, std::uint32_t count, std::vector<TvVertex>& out) {
  out.resize(std::size_t{count} * kVerticesPerQuad);
  TvVertex* vertex = out.data();
  for (std::uint32_t q = 0; q < count; ++q) {
    for (int corner : kTriangleCorners) *vertex++ = quads[q].v[corner];
  }
}
