// Shader texts of the sprite, bloom, composite and overlay programs.

#include "shells/windows/sdl/shader_sources.h"

// Holds the GLSL text for drawing sprites and for the full-screen passes. The sprite pair
// transforms and tints textured vertices; kPostVertexShader passes a quad through to fragment
// shaders that pick out bright areas, blur, and composite the scene with its effects. Varyings are
// matched by name between stages, so a rename has to be made in both.
const char* const kSpriteVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUV;
attribute vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
varying vec2 vUV;
varying vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uProjection * uView * vec4(aPos, 0.0, 1.0);
}
)";

const char* const kSpriteFragmentShader = R"(
precision mediump float;
uniform sampler2D uTex;
varying vec2 vUV;
varying vec4 vColor;
void main() {
  gl_FragColor = vColor * texture2D(uTex, vUV);
}
)";

const char* const kPostVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUV;
varying vec2 vUV;
void main() {
  vUV = aUV;
  gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// The brightness weights add up to 1, so white gives 1.0 and pure green 0.35. GLSL leaves
// smoothstep undefined unless the low limit is below the high one.
const char* const kThresholdFragmentShader = R"(
precision mediump float;
uniform sampler2D uScene;
uniform float uThresholdLow;
uniform float uThresholdHigh;
varying vec2 vUV;
void main() {
  vec4 c = texture2D(uScene, vUV);
  float l = dot(c.rgb, vec3(0.4, 0.35, 0.25));
  gl_FragColor = c * smoothstep(uThresholdLow, uThresholdHigh, l);
}
)";

// The five weights add up to 1, so a flat area keeps its brightness.
const char* const kBlurFragmentShader = R"(
precision mediump float;
uniform sampler2D uTex;
uniform vec2 uTexel;
varying vec2 vUV;
void main() {
  gl_FragColor = texture2D(uTex, vUV - 2.0 * uTexel) * 0.15
               + texture2D(uTex, vUV - uTexel) * 0.25
               + texture2D(uTex, vUV) * 0.20
               + texture2D(uTex, vUV + uTexel) * 0.25
               + texture2D(uTex, vUV + 2.0 * uTexel) * 0.15;
}
)";

// Curvature comes first because every later step uses the bent uv. At curvature 1 the corner (1,
// 1) has a dot product of 2, moves to 1.3 and lands at uv 1.15, so it is painted black. At full
// amount scanlines scale even rows by 0.85, and an uncurved corner's vignette factor is 1 - 0.5 *
// 2 = 0.
const char* const kCompositeFragmentShader = R"(
precision mediump float;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uScanlines;
uniform float uScanlineRows;
uniform float uCurvature;
uniform float uVignette;
uniform float uAberration;
varying vec2 vUV;
void main() {
  vec2 uv = vUV;
  if (uCurvature > 0.0) {
    vec2 c = uv * 2.0 - 1.0;
    c += c * dot(c, c) * (uCurvature * 0.15);
    uv = c * 0.5 + 0.5;
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) {
      gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
      return;
    }
  }
  vec4 color;
  if (uAberration > 0.0) {
    vec2 dir = uv - 0.5;
    float amount = uAberration * 0.01;
    color = vec4(texture2D(uScene, uv + dir * amount).r, texture2D(uScene, uv).g,
                 texture2D(uScene, uv - dir * amount).b, 1.0);
  } else {
    color = texture2D(uScene, uv);
  }
  if (uBloomIntensity > 0.0) color.rgb += texture2D(uBloom, uv).rgb * uBloomIntensity;
  if (uScanlines > 0.0) {
    float row = floor(uv.y * uScanlineRows);
    if (mod(row, 2.0) < 1.0) color.rgb *= mix(1.0, 0.85, uScanlines);
  }
  if (uVignette > 0.0) {
    vec2 d = uv - 0.5;
    color.rgb *= clamp(1.0 - dot(d, d) * (uVignette * 2.0), 0.0, 1.0);
  }
  gl_FragColor = color;
}
)";

const char* const kOverlayFragmentShader = R"(
precision mediump float;
uniform vec4 uColor;
void main() {
  gl_FragColor = uColor;
}
)";
