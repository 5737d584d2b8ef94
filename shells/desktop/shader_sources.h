// The renderer's GLSL 1.10 sources. Every source is compiled after a prologue:
// on desktop OpenGL it defines the precision words away, so sources written with
// them compile; under WebGL 2 it makes them GLSL ES 3.00 (attributes and varyings
// as inputs and outputs, texture2D as texture, gl_FragColor as the stage's output).
#pragma once

inline constexpr const char* kShaderPrologue = "#define precision\n#define mediump\n#define highp\n#define lowp\n";
inline constexpr const char* kEs3VertexPrologue =
    "#version 300 es\n#define attribute in\n#define varying out\n";
// The shared effect functions come before a source's own precision line; that line
// asks for full precision too, as desktop GL computes the effects.
inline constexpr const char* kEs3FragmentPrologue =
    "#version 300 es\nprecision highp float;\n#define mediump highp\n#define lowp highp\n"
    "#define varying in\n#define texture2D texture\n"
    "out vec4 tvFragColor;\n#define gl_FragColor tvFragColor\n";

// The prologue of the fragment stage (true) or the vertex stage (false) for this build's GL.
constexpr const char* shaderPrologue(bool fragmentStage) {
#ifdef __EMSCRIPTEN__
  return fragmentStage ? kEs3FragmentPrologue : kEs3VertexPrologue;
#else
  (void)fragmentStage;
  return kShaderPrologue;
#endif
}

// Attribute locations every program is linked with, so the post programs read the
// full-screen quad at the locations the sprite program reports.
inline constexpr unsigned kPositionAttribute = 0;
inline constexpr unsigned kTexCoordAttribute = 1;
inline constexpr unsigned kColorAttribute = 2;

extern const char* const kSpriteVertexShader;
extern const char* const kSpriteFragmentShader;
// The vertex stage of every post program: the quad as it is, its uv passed on.
extern const char* const kPostVertexShader;
extern const char* const kThresholdFragmentShader;
// Five taps along uTexel: (1/width, 0) blurs across, (0, 1/height) down.
extern const char* const kBlurFragmentShader;
extern const char* const kCompositeFragmentShader;
extern const char* const kOverlayFragmentShader;
