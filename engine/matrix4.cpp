// Matrix products, the cofactor inverse and point transforms.
#include "engine/matrix4.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Together with kPi this turns 180 degrees into pi radians.
constexpr double kDegreesPerHalfTurn = 180.0;

}  // namespace

// Scaling by 1 leaves ones on the diagonal, with the corner element set by tvScaling.
TvMatrix4 tvIdentity() { return tvScaling(1, 1, 1); }

TvMatrix4 tvTranslation(float x, float y, float z) {
  TvMatrix4 m = tvIdentity();
  // Columns are stored one after another, so elements 12 to 14 are the top of the fourth column,
  // the part added to a point whatever its x and y.
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}

TvMatrix4 tvScaling(float x, float y, float z) {
  TvMatrix4 m{};
  m.m[0] = x;
  m.m[5] = y;
  m.m[10] = z;
  // Keeps w at 1 for a transformed point and lets a translation pass through a product unscaled.
  m.m[15] = 1;
  return m;
}

TvMatrix4 tvMultiply(const TvMatrix4& a, const TvMatrix4& b) {
  TvMatrix4 r{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      // Row `row` of a times column `column` of b. For a translation by 5 in x times a scaling by
      // 2, element 0 is 2 and element 12 is 5, so x = 3 becomes 11: scaled first, then moved.
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[column * 4 + k];
      r.m[column * 4 + row] = sum;
    }
  }
  return r;
}

// Fills `inv` with the signed cofactors already transposed (the adjugate), then divides them all
// by the determinant. The input is only read, and the result is a separate matrix.
TvMatrix4 tvInverse(const TvMatrix4& matrix) {
  const float* m = matrix.m;
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands along the first column, whose cofactors now stand in the first row of `inv`, so none
  // is worked out twice. A scaling by (2, 4, 1) has inv[0] = 4 and determinant 8, which makes
  // result element 0 equal 0.5.
  const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Only an exact 0 is caught, before it could be a divisor; a very small determinant still gives
  // a matrix with very large elements.
  if (determinant == 0) return tvIdentity();
  TvMatrix4 result;
  for (int i = 0; i < 16; ++i) result.m[i] = inv[i] / determinant;
  return result;
}

// The point's z is 0, so the third column is not read, and the resulting z is not worked out.
TvPoint tvTransformPoint(const TvMatrix4& matrix, float x, float y) {
  const float* m = matrix.m;
  const float px = m[0] * x + m[4] * y + m[12];
  const float py = m[1] * x + m[5] * y + m[13];
  const float w = m[3] * x + m[7] * y + m[15];
  // Without a perspective part w is 1 and the division changes nothing.
  if (w != 0) return {px / w, py / w};
  return {px, py};
}

float tvRadians(float degrees) {
  // Rounds to float once, at the end, instead of at each step.
  return static_cast<float>(static_cast<double>(degrees) * kPi / kDegreesPerHalfTurn);
}
