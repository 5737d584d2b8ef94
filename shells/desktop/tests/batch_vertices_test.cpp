// Quads into triangle lists for the sprite program.

#include <gtest/gtest.h>

#include <vector>

#include "shells/desktop/batch_vertices.h"

namespace {

// Checks that expandQuads writes each four-corner quad as six vertices, corners 0, 1, 2 and then
// 0, 2, 3. Corners are numbered 0 to 3 and 10 to 13, so a swapped corner or quad shows as a
// mismatch.
TvQuad numberedQuad(float base) {
  TvQuad quad{};
  for (int corner = 0; corner < 4; ++corner) {
    const float id = base + static_cast<float>(corner);
    quad.v[corner] = {id, id, id / 10, id / 10, 1, 0.5f, 0.25f, id / 100};
  }
  return quad;
}

TEST(BatchVertices, EachQuadBecomesTwoTrianglesSharingItsDiagonal) {
  const TvQuad quads[] = {numberedQuad(0), numberedQuad(10)};
  std::vector<TvVertex> out(3);  // stale contents are replaced
  expandQuads(quads, 2, out);
  ASSERT_EQ(out.size(), 12u);
  const int corners[] = {0, 1, 2, 0, 2, 3};
  for (int q = 0; q < 2; ++q) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[q * 6 + i], quads[q].v[corners[i]]) << q << ":" << i;
  }
  // The vector still holds twelve vertices here, so zero quads must empty it.
  expandQuads(quads, 0, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
