// The draw list the Engine hands to a renderer: quads of four coloured, textured
// vertices, batches that share one texture, and the frame record with the camera's
// matrices, the post-effect settings and the flash colour. The frame record crosses
// to hosts, so its layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine_records.h"
#include "script/values/pointer_layout.h"

// Column-major: m[0..3] the first column, m[12..15] the last (the translation).
struct TvMatrix4 {
  float m[16];
  friend bool operator==(const TvMatrix4&, const TvMatrix4&) = default;
};

struct TvVertex {
  float x, y, u, v, r, g, b, a;
  friend bool operator==(const TvVertex&, const TvVertex&) = default;
};

// Vertices 0 to 3: (left, top), (right, top), (right, bottom), (left, bottom).
struct TvQuad {
  TvVertex v[4];
  friend bool operator==(const TvQuad&, const TvQuad&) = default;
};
static_assert(sizeof(TvQuad) == 128);

struct TvRenderBatch {
  std::uint32_t texture;  // the host's texture handle
  std::uint32_t firstQuad;
  std::uint32_t quadCount;
  friend bool operator==(const TvRenderBatch&, const TvRenderBatch&) = default;
};
static_assert(sizeof(TvRenderBatch) == 12);

struct TvRenderFrame {
  TvMatrix4 view;        // world to camera
  TvMatrix4 projection;  // camera to clip space
  const TvRenderBatch* batches;  // the Engine's; valid until the next render
  std::uint32_t batchCount;
  std::uint32_t padding;
  const TvQuad* quads;
  std::uint32_t quadCount;
  TvRenderFX fx;
  float flash[4];  // r, g, b, a of the full-screen flash overlay
};
static_assert(sizeof(TvRenderFrame) == tv_pointer_layout(216, 208));
static_assert(offsetof(TvRenderFrame, batches) == 128);
static_assert(offsetof(TvRenderFrame, batchCount) == tv_pointer_layout(136, 132));
static_assert(offsetof(TvRenderFrame, quads) == tv_pointer_layout(144, 140));
static_assert(offsetof(TvRenderFrame, quadCount) == tv_pointer_layout(152, 144));
static_assert(offsetof(TvRenderFrame, fx) == tv_pointer_layout(156, 148));
static_assert(offsetof(TvRenderFrame, flash) == tv_pointer_layout(200, 192));
