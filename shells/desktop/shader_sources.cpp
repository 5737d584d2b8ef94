// Shader texts of the sprite, bloom, composite and overlay programs. The effects'
// maths comes from the text of functions shared with the editor, compiled before each.

#include "shells/desktop/shader_sources.h"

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

// A half-size pixel's centre falls exactly between two scene texels, where each GL
// stack rounds its own way; the scene texel under it is chosen from the pixel's own
// exact coordinate and read at its centre, so every stack takes the same one.
const char* const kThresholdFragmentShader = R"(
precision mediump float;
uniform sampler2D uScene;
uniform vec2 uSceneSize;
uniform vec2 uBloomSize;
void main() {
  vec2 texel = floor(gl_FragCoord.xy * (uSceneSize / uBloomSize));
  vec4 c = texture2D(uScene, (texel + 0.5) / uSceneSize);
  gl_FragColor = c * tvBrightRamp(c.rgb);
}
)";

const char* const kBlurFragmentShader = R"(
precision mediump float;
uniform sampler2D uTex;
uniform vec2 uTexel;
varying vec2 vUV;
void main() {
  gl_FragColor = tvBlurTaps(texture2D(uTex, vUV - 2.0 * uTexel), texture2D(uTex, vUV - uTexel),
                            texture2D(uTex, vUV), texture2D(uTex, vUV + uTexel),
                            texture2D(uTex, vUV + 2.0 * uTexel));
}
)";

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
    uv = tvCurve(uv, uCurvature);
    if (tvOutsidePicture(uv)) {
      gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
      return;
    }
  }
  vec4 color;
  if (uAberration > 0.0) {
    vec2 shift = tvAberrationShift(uv, uAberration);
    color = vec4(texture2D(uScene, uv + shift).r, texture2D(uScene, uv).g, texture2D(uScene, uv - shift).b, 1.0);
  } else {
    color = texture2D(uScene, uv);
  }
  color.rgb = tvAfterSampling(color.rgb, texture2D(uBloom, uv).rgb, uv, uBloomIntensity, uScanlines, uScanlineRows,
                              uVignette);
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
