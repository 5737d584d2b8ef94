// The game programs' sources. Passes over a whole target draw a strip whose corners
// come from gl_VertexID, with uv (0, 0) at the target's top-left. A rendered target
// keeps what was drawn at its top at v = 1, so passes that read one sample (u, 1 - v)
// while the effects' maths keeps the picture's own uv. The maths itself is the text
// shared with the player, placed after the version line.
#include "shells/linux/render/game_shaders.h"

#include <string>

#include "platform/gpu/post_effects_glsl.h"

namespace tavlo_render {
namespace {

// Describes the five programs as source text and settings, with no GPU work; the renderer passes
// each description to the device. `describe` joins the version line, the shared effect functions
// and a stage's own body, and each pipeline function then adds its blend, uniforms and textures.
// The scene reads vertices from a buffer, while the other four share one vertex shader that needs
// none. Uniform and sampler names are given twice, in a source and in its description, and must
// agree.
constexpr const char* kVersion = "#version 330 core\n";

// Each mat4 is built from four vec4 columns, view first and projection second, so the renderer
// must upload them in that order. Quads lie at z = 0.
constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec4 positionUv;  // x, y, u, v
layout(location = 1) in vec4 color;
uniform vec4 matrices[8];
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 view = mat4(matrices[0], matrices[1], matrices[2], matrices[3]);
  mat4 projection = mat4(matrices[4], matrices[5], matrices[6], matrices[7]);
  gl_Position = projection * (view * vec4(positionUv.xy, 0.0, 1.0));
  vUv = positionUv.zw;
  vColor = color;
}
)";

// The v coordinate is not flipped here, because this reads an uploaded texture and not a rendered
// target. With the blank texture a quad comes out black at its vertex colour's alpha.
constexpr const char* kSceneFragment = R"(
uniform sampler2D gameTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = texture(gameTexture, vUv) * vColor;
}
)";

// Vertex ids 0 to 3 give the corners (0, 0), (1, 0), (0, 1) and (1, 1). Id 2 lands at (-1, 1), the
// top-left of clip space, with uv (0, 0).
constexpr const char* kFullscreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
  vUv = vec2(corner.x, 1.0 - corner.y);
}
)";

constexpr const char* kBrightFragment = R"(
uniform sampler2D picture;
in vec2 vUv;
out vec4 fragColor;
void main() {
  vec4 c = texture(picture, vec2(vUv.x, 1.0 - vUv.y));
  fragColor = vec4(c.rgb * tvBrightRamp(c.rgb), 1.0);
}
)";

// Five taps in a line, from two steps before the pixel to two after. One axis of the step is 0 in
// each pass, so two passes cover both directions.
constexpr const char* kBlurFragment = R"(
uniform sampler2D picture;
uniform vec4 texelStep[1];
in vec2 vUv;
out vec4 fragColor;
vec4 tap(vec2 uv) {
  return texture(picture, vec2(uv.x, 1.0 - uv.y));
}
void main() {
  vec2 t = texelStep[0].xy;
  vec4 sum = tvBlurTaps(tap(vUv - 2.0 * t), tap(vUv - t), tap(vUv), tap(vUv + t), tap(vUv + 2.0 * t));
  fragColor = vec4(sum.rgb, 1.0);
}
)";

// Curvature comes first, because every later sample and effect uses the bent uv; outside the
// picture the pixel is black and the rest is skipped. Aberration then moves red and blue opposite
// ways and leaves green in place, while bloom is read without that shift.
constexpr const char* kPresentFragment = R"(
uniform sampler2D bloomPicture;
uniform sampler2D scene;
uniform vec4 effects[2];
in vec2 vUv;
out vec4 fragColor;
vec4 sceneAt(vec2 uv) {
  return texture(scene, vec2(uv.x, 1.0 - uv.y));
}
void main() {
  float bloom = effects[0].x;
  float scanlines = effects[0].y;
  float curvature = effects[0].z;
  float vignette = effects[0].w;
  float aberration = effects[1].x;
  float rows = effects[1].y;
  vec2 uv = vUv;
  if (curvature > 0.0) {
    uv = tvCurve(uv, curvature);
    if (tvOutsidePicture(uv)) {
      fragColor = vec4(0.0, 0.0, 0.0, 1.0);
      return;
    }
  }
  vec3 color;
  if (aberration > 0.0) {
    vec2 shift = tvAberrationShift(uv, aberration);
    color = vec3(sceneAt(uv + shift).r, sceneAt(uv).g, sceneAt(uv - shift).b);
  } else {
    color = sceneAt(uv).rgb;
  }
  vec3 bloomed = texture(bloomPicture, vec2(uv.x, 1.0 - uv.y)).rgb;
  fragColor = vec4(tvAfterSampling(color, bloomed, uv, bloom, scanlines, rows, vignette), 1.0);
}
)";

constexpr const char* kFlashFragment = R"(
uniform vec4 flash[1];
out vec4 fragColor;
void main() {
  fragColor = flash[0];
}
)";

tavlo_gpu::PipelineDescription describe(const char* name, const char* vertex, const char* fragment) {
  tavlo_gpu::PipelineDescription description;
  description.name = name;
  // GLSL wants the version line ahead of all other code, and functions declared before use, so the
  // shared text goes between it and the body.
  description.vertexSource = std::string(kVersion) + tavlo_gpu::kPostEffectsGlsl + vertex;
  description.fragmentSource = std::string(kVersion) + tavlo_gpu::kPostEffectsGlsl + fragment;
  description.blend = tavlo_gpu::Blend::none;
  return description;
}

}  // namespace

tavlo_gpu::PipelineDescription gameScenePipeline() {
  tavlo_gpu::PipelineDescription description = describe("game scene", kSceneVertex, kSceneFragment);
  description.vertices = {2, false};
  description.blend = tavlo_gpu::Blend::straightOver;
  description.uniformArray = "matrices";
  description.uniformVec4Count = kGameMatricesVec4s;
  // A name's place in the list is its unit: the empty first entry leaves the linear unit unused
  // and puts gameTexture on the one drawScene binds.
  description.textureUnits = {"", "gameTexture"};  // the game's pixels stay sharp
  return description;
}

tavlo_gpu::PipelineDescription gameBrightPipeline() {
  tavlo_gpu::PipelineDescription description = describe("game bright", kFullscreenVertex, kBrightFragment);
  description.textureUnits = {"picture"};
  return description;
}

tavlo_gpu::PipelineDescription gameBlurPipeline() {
  tavlo_gpu::PipelineDescription description = describe("game blur", kFullscreenVertex, kBlurFragment);
  description.uniformArray = "texelStep";
  description.uniformVec4Count = kGameStepVec4s;
  description.textureUnits = {"picture"};
  return description;
}

tavlo_gpu::PipelineDescription gamePresentPipeline() {
  tavlo_gpu::PipelineDescription description = describe("game present", kFullscreenVertex, kPresentFragment);
  description.uniformArray = "effects";
  description.uniformVec4Count = kGameEffectsVec4s;
  // The order must match the units `composite` binds: bloom on the linear one, the scene on the
  // nearest one.
  description.textureUnits = {"bloomPicture", "scene"};  // bloom blurred linearly, the scene sharp
  return description;
}

tavlo_gpu::PipelineDescription gameFlashPipeline() {
  tavlo_gpu::PipelineDescription description = describe("game flash", kFullscreenVertex, kFlashFragment);
  // Blending lets the picture show through: a flash alpha of 0.25 leaves three quarters of the
  // colour beneath.
  description.blend = tavlo_gpu::Blend::straightOver;
  description.uniformArray = "flash";
  description.uniformVec4Count = kGameFlashVec4s;
  return description;
}

}  // namespace tavlo_render
