// The interface shader's GLSL 3.30 core source. Corners come from gl_VertexID; the
// frame's points map onto the viewport with y downwards.
#include "shells/linux/render/interface_shader.h"

#include "shells/linux/render/instances.h"

namespace tavlo_render {
namespace {

// Each instance is drawn as a quad whose fragments work out their own coverage. The vertex source
// places the corners in points and hands on local coordinates, and the fragment source turns those
// into coverage and premultiplied colour. interfacePipeline() joins both with the instance layout,
// uniforms and texture units. The attribute locations, the packing of u[3] and the kind numbers
// are repeated by hand in the GLSL, so a change to Instance, Uniforms or ShaderKind has to be made
// there too.
constexpr int kInstanceVec4s = sizeof(Instance) / 16;

// Anchors count only when scrollsX is set: with timelineX 100, scrollRel 50 and 2 pixels per tick,
// anchor 60 lands at x 120. Shapes grow by one pixel on each side so the soft edge is not cut off;
// glyph quads do not, as their cells already have a blank border. Lines are at least one pixel
// wide, and one without length gets a fixed direction instead of a division by zero.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 anchors;
layout(location = 1) in vec4 offsets;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 aux;
layout(location = 4) in vec4 uv;
layout(location = 5) in vec4 params;
// viewport.xy, scale, timelineX | pixelsPerTick, scrollRel, scrollY, scrollsX | scrollsY, panX, panY, originX
uniform vec4 u[3];

out vec4 vColor;
out vec2 vLocal;
out vec2 vHalfSize;
out vec2 vUv;
flat out float vRadius;
flat out float vKind;
flat out float vClipX;
flat out float vStroke;

float anchorX(float t) {
  return u[1].w > 0.5 ? u[0].w + (t - u[1].y) * u[1].x : 0.0;
}

void main() {
  vec2 corner = vec2((gl_VertexID & 1) != 0 ? 1.0 : 0.0, (gl_VertexID & 2) != 0 ? 1.0 : 0.0);
  float yShift = u[2].x > 0.5 ? u[1].z : 0.0;
  float panX = u[2].y;
  float panY = u[2].z;
  float xa = anchorX(anchors.x) + offsets.x + panX;
  float xb = anchorX(anchors.y) + offsets.y + panX;
  float ya = offsets.z - yShift + panY;
  float yb = offsets.w - yShift + panY;
  float kind = floor(params.x + 0.5);
  float onePx = 1.0 / u[0].z;
  vec2 position;
  vLocal = vec2(0.0);
  vHalfSize = vec2(0.0);
  vUv = vec2(0.0);
  vClipX = 0.0;
  if (kind == 1.0) {
    vec2 a = vec2(xa, ya);
    vec2 b = vec2(xb, yb);
    vec2 d = b - a;
    float len = length(d);
    vec2 dir = len > 0.0001 ? d / len : vec2(1.0, 0.0);
    vec2 n = vec2(-dir.y, dir.x);
    float hw = max(params.y * 0.5, onePx * 0.5);
    float along = mix(-onePx, len + onePx, corner.x);
    float across = mix(-(hw + onePx), hw + onePx, corner.y);
    position = a + dir * along + n * across;
    vLocal = vec2(along - len * 0.5, across);
    vHalfSize = vec2(len * 0.5, hw);
  } else {
    vec2 lo = vec2(min(xa, xb), min(ya, yb));
    vec2 hi = vec2(max(xa, xb), max(ya, yb));
    if (kind == 2.0 || kind == 3.0) {
      position = mix(lo, hi, corner);
      vUv = mix(uv.xy, uv.zw, corner);
      if (kind == 3.0) vClipX = anchorX(params.z) + params.w + panX + u[2].w / u[0].z;
    } else {
      vec2 c = (lo + hi) * 0.5;
      vec2 h = (hi - lo) * 0.5;
      position = c + mix(-(h + onePx), h + onePx, corner);
      vLocal = position - c;
      vHalfSize = h;
      if (kind == 5.0) vUv = (position - lo) / max(hi - lo, vec2(0.001));
    }
  }
  gl_Position = vec4(position.x / u[0].x * 2.0 - 1.0, 1.0 - position.y / u[0].y * 2.0, 0.0, 1.0);
  vColor = color;
  vRadius = params.y;
  vKind = kind;
  vStroke = kind == 0.0 ? params.w : 0.0;
}
)";

// For rectangles d is the signed distance to the edge, negative inside: coverage is 0.5 on the
// edge, 1 half a pixel inside and 0 half a pixel outside. An outline of width 1 keeps d from -1 to
// 0, so it lies within the rectangle. The radius is held to half the shorter side. A cut glyph
// fades out over the 8 points before vClipX, which includes the frame's origin because
// gl_FragCoord counts from the target's edge.
constexpr const char* kFragmentSource = R"(#version 330 core
uniform vec4 u[3];
uniform sampler2D atlas;    // unit 0, linear
uniform sampler2D picture;  // unit 1, nearest

in vec4 vColor;
in vec2 vLocal;
in vec2 vHalfSize;
in vec2 vUv;
flat in float vRadius;
flat in float vKind;
flat in float vClipX;
flat in float vStroke;

out vec4 fragColor;

void main() {
  float onePx = 1.0 / u[0].z;
  float coverage;
  if (vKind == 2.0 || vKind == 3.0) {
    coverage = texture(atlas, vUv).r;
    if (vKind == 3.0) coverage *= clamp((vClipX - gl_FragCoord.x / u[0].z) / 8.0, 0.0, 1.0);
  } else if (vKind == 1.0) {
    float across = clamp((vHalfSize.y - abs(vLocal.y)) / onePx + 0.5, 0.0, 1.0);
    float along = clamp((vHalfSize.x - abs(vLocal.x)) / onePx + 0.5, 0.0, 1.0);
    coverage = across * along;
  } else {
    float r = min(vRadius, min(vHalfSize.x, vHalfSize.y));
    vec2 q = abs(vLocal) - vHalfSize + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    if (vStroke > 0.0) d = abs(d + vStroke * 0.5) - vStroke * 0.5;
    coverage = clamp(0.5 - d / onePx, 0.0, 1.0);
  }
  if (vKind == 5.0) {
    vec4 t = texture(picture, vUv);
    float a = t.a * vColor.a * coverage;
    fragColor = vec4(t.rgb * vColor.rgb * a, a);
  } else {
    float a = vColor.a * coverage;
    fragColor = vec4(vColor.rgb * a, a);
  }
}
)";

}  // namespace

tavlo_gpu::PipelineDescription interfacePipeline() {
  tavlo_gpu::PipelineDescription description;
  description.name = "interface";
  description.vertexSource = kVertexSource;
  description.fragmentSource = kFragmentSource;
  description.vertices = {kInstanceVec4s, true};
  // The fragment source has already multiplied colour by alpha; a straight-alpha blend would apply
  // it twice and darken soft edges.
  description.blend = tavlo_gpu::Blend::premultipliedOver;
  description.uniformArray = "u";
  description.uniformVec4Count = kUniformVec4s;
  // The order sets the units: the atlas is 0 and the picture 1.
  description.textureUnits = {"atlas", "picture"};
  return description;
}

}  // namespace tavlo_render
