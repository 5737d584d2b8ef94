// Column-major 4x4 float32 matrices as the draw list and the cameras use them.
#pragma once

#include "engine/render_records.h"

TvMatrix4 tvIdentity();
TvMatrix4 tvTranslation(float x, float y, float z);
TvMatrix4 tvScaling(float x, float y, float z);
// a times b: b is applied first.
TvMatrix4 tvMultiply(const TvMatrix4& a, const TvMatrix4& b);
// The inverse by cofactors (adjugate over determinant); the identity when the
// determinant is 0.
TvMatrix4 tvInverse(const TvMatrix4& m);

// M applied to the point (x, y, 0, 1), divided by w unless w is 0.
struct TvPoint {
  float x;
  float y;
};
TvPoint tvTransformPoint(const TvMatrix4& m, float x, float y);

// Degrees to radians through float64, as every rotation of an entity is turned.
float tvRadians(float degrees);
