// The player's OpenGL 2.1 renderer: the frame's quads into an off-screen scene at
// the game's resolution, an optional half-size bloom, then the scene into the
// window at a whole-number scale through the composite's post effects, and the
// screen flash over it. Needs a current context for every call.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render_records.h"
#include "shells/desktop/gl_functions.h"
#include "shells/desktop/letterbox.h"

// The GL texture the host made for an engine texture handle.
using GlTextureLookup = std::function<GLuint(std::uint32_t handle)>;

inline constexpr GLsizeiptr kStreamBufferBytes = 32768;
// What the window shows around the picture (and behind a translucent one).
inline constexpr float kBarGrey = 0.05f;
inline constexpr int kBloomTextures = 3;

// Compiles both stages (each after the prologue) and links them with the shared
// attribute locations. A compile error writes "Shader error: LOG" on stdout and
// still yields a program.
GLuint compileProgram(const GlFunctions& gl, const char* vertexSource, const char* fragmentSource);

class Renderer {
 public:
  explicit Renderer(const GlFunctions& gl) : gl_(gl) {}
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The stream buffer, the sprite program, the full-screen quad, the framebuffers
  // at `scene`, then the threshold, blur, composite and overlay programs.
  void create(TvVector2i scene);
  // Remakes the scene and bloom targets at `scene` (bloom at half of each) and
  // writes "FBOs created: scene WxH, bloom WxH" on stdout.
  void createFramebuffers(TvVector2i scene);
  // Deletes every GL object; the context must still be current.
  void destroy();

  // The frame's batches with the sprite program into the bound target.
  void drawBatches(const TvRenderFrame* frame, const GlTextureLookup& textures);
  // One frame into the back buffer of a drawable of this size; the caller swaps.
  // A null frame draws an empty scene.
  void renderFrame(const TvRenderFrame* frame, TvVector2i drawable, const GlTextureLookup& textures);

  TvVector2i sceneSize() const { return scene_; }
  TvVector2i bloomSize() const { return bloom_; }

 private:
  struct SpriteProgram {
    GLuint program = 0;
    GLint aPos = -1, aUV = -1, aColor = -1;
    GLint uView = -1, uProjection = -1, uTex = -1;
  };
  struct ThresholdProgram {
    GLuint program = 0;
    GLint uScene = -1, uSceneSize = -1, uBloomSize = -1;
  };
  struct BlurProgram {
    GLuint program = 0;
    GLint uTex = -1, uTexel = -1;
  };
  struct CompositeProgram {
    GLuint program = 0;
    GLint uScene = -1, uBloom = -1, uBloomIntensity = -1, uScanlines = -1, uScanlineRows = -1;
    GLint uCurvature = -1, uVignette = -1, uAberration = -1;
  };
  struct OverlayProgram {
    GLuint program = 0;
    GLint uColor = -1;
  };

  void deleteFramebuffers();
  void bindTarget(GLuint framebuffer);
  void drawFullScreenQuad();
  void blurInto(int target, const BlurProgram& program, GLuint source, float texelX, float texelY);

  const GlFunctions& gl_;
  TvVector2i scene_;
  TvVector2i bloom_;
  GLuint streamBuffer_ = 0;
  GLuint quadBuffer_ = 0;
  GLuint sceneTexture_ = 0;
  GLuint sceneFramebuffer_ = 0;
  GLuint bloomTextures_[kBloomTextures] = {};
  GLuint bloomFramebuffers_[kBloomTextures] = {};
  SpriteProgram sprite_;
  ThresholdProgram threshold_;
  BlurProgram horizontalBlur_;
  BlurProgram verticalBlur_;
  CompositeProgram composite_;
  OverlayProgram overlay_;
  std::vector<TvVertex> vertices_;  // one batch's triangles, reused
};
