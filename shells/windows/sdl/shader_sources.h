// The renderer's GLSL 1.10 sources. Every source is compiled after a prologue
// that defines the precision words away, so sources written with them compile
// on desktop OpenGL.
#pragma once

inline constexpr const char* kShaderPrologue = "#define precision\n#define mediump\n#define highp\n#define lowp\n";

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
