// The post effects' maths as one GLSL text of functions, compiled into the player's
// GLSL 1.10 programs and the editor's GLSL 3.30 core ones alike, so both show a game
// the same way. It samples nothing: each program reads its own textures (and knows
// which way up its targets are) and hands the colours and coordinates in. uv runs
// from the picture's top-left corner; the vertical sense of a row is the caller's.
#pragma once

namespace tavlo_gpu {

inline constexpr const char* kPostEffectsGlsl = R"(
float tvBrightness(vec3 rgb) {
  return dot(rgb, vec3(0.4, 0.35, 0.25));
}
// How much of a colour the bloom takes: nothing below the ramp, all above it.
float tvBrightRamp(vec3 rgb) {
  return smoothstep(0.45, 0.8, tvBrightness(rgb));
}
// Five taps along one direction, outermost first.
vec4 tvBlurTaps(vec4 minus2, vec4 minus1, vec4 centre, vec4 plus1, vec4 plus2) {
  return minus2 * 0.15 + minus1 * 0.25 + centre * 0.20 + plus1 * 0.25 + plus2 * 0.15;
}
// The screen's bulge: uv pushed outwards, more so towards the corners.
vec2 tvCurve(vec2 uv, float curvature) {
  vec2 c = uv * 2.0 - 1.0;
  c += c * dot(c, c) * (curvature * 0.15);
  return c * 0.5 + 0.5;
}
bool tvOutsidePicture(vec2 uv) {
  return uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0;
}
// Red is read this far out from uv, blue as far in.
vec2 tvAberrationShift(vec2 uv, float aberration) {
  return (uv - 0.5) * (aberration * 0.01);
}
// Even rows are darkened.
float tvScanline(float row, float scanlines) {
  return mod(row, 2.0) < 1.0 ? mix(1.0, 0.85, scanlines) : 1.0;
}
float tvVignette(vec2 uv, float vignette) {
  vec2 d = uv - 0.5;
  return clamp(1.0 - dot(d, d) * (vignette * 2.0), 0.0, 1.0);
}
// What follows the scene's sampling, in order: bloom added, then scanlines and
// vignette, each only when it is on. `rows` counts the picture's scanline rows.
vec3 tvAfterSampling(vec3 rgb, vec3 bloomRgb, vec2 uv, float bloom, float scanlines, float rows, float vignette) {
  if (bloom > 0.0) rgb += bloomRgb * bloom;
  if (scanlines > 0.0) rgb *= tvScanline(floor(uv.y * rows), scanlines);
  if (vignette > 0.0) rgb *= tvVignette(uv, vignette);
  return rgb;
}
)";

}  // namespace tavlo_gpu
