// Drawing one engine frame with its post effects.

#include "shells/desktop/renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "platform/gpu/post_effects_glsl.h"
#include "shells/desktop/batch_vertices.h"
#include "shells/desktop/gl_textures.h"
#include "shells/desktop/post_effects.h"
#include "shells/desktop/shader_sources.h"

namespace {

// Drawing runs in a fixed order: quads go into the scene texture, a visible bloom is extracted
// from it and blurred through the three bloom textures, and the composite puts both into the
// window, with the flash on top. create() builds the programs, buffers and targets that
// renderFrame() relies on, while createFramebuffers() can be called again alone to change the
// scene size. The passes share GL state: the program, framebuffer, viewport and blending set by
// one step stay in force for the next, so moving a step means checking what it inherits. An object
// name of 0 means that nothing is held.
constexpr GLsizei kInfoLogBytes = 512;
constexpr GLsizei kVertexStride = sizeof(TvVertex);
// Four floats per corner, so 16 bytes lead from one corner to the next.
constexpr GLsizei kQuadVertexStride = 4 * sizeof(float);
constexpr GLsizei kQuadVertexCount = 4;
// The full-screen quad: x, y, u, v of four corners, drawn as a triangle strip.
constexpr float kFullScreenQuad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};

// With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument of vertexAttribPointer as
// a byte offset into that buffer.
const void* byteOffset(std::size_t offset) { return reinterpret_cast<const void*>(offset); }

// Joins three texts into one shader: the prologue, the shared effect functions, then the stage's
// own source. The prologue must come first, since a #version line may only be preceded by blanks
// and comments, and its defines have to be in force for all that follows. After a failed compile
// the log, cut to fit 512 bytes with its terminator, is printed and the shader is still returned.
GLuint compileShader(const GlFunctions& gl, GLenum stage, const char* source) {
  const GLuint shader = gl.createShader(stage);
  const char* sources[] = {shaderPrologue(stage == GL_FRAGMENT_SHADER), tavlo_gpu::kPostEffectsGlsl, source};
  gl.shaderSource(shader, 3, sources, nullptr);
  gl.compileShader(shader);
  GLint compiled = 0;
  gl.getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == 0) {
    char log[kInfoLogBytes] = {};
    gl.getShaderInfoLog(shader, kInfoLogBytes, nullptr, log);
    std::printf("Shader error: %s\n", log);
  }
  return shader;
}

void clearTo(float grey) {
  glClearColor(grey, grey, grey, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

GLuint compileProgram(const GlFunctions& gl, const char* vertexSource, const char* fragmentSource) {
  const GLuint vertex = compileShader(gl, GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = compileShader(gl, GL_FRAGMENT_SHADER, fragmentSource);
  const GLuint program = gl.createProgram();
  gl.attachShader(program, vertex);
  gl.attachShader(program, fragment);
  // Attribute bindings take effect at the next link, so they must come before linkProgram. A name
  // the vertex shader does not have, such as aColor in the post programs, is simply ignored.
  gl.bindAttribLocation(program, kPositionAttribute, "aPos");
  gl.bindAttribLocation(program, kTexCoordAttribute, "aUV");
  gl.bindAttribLocation(program, kColorAttribute, "aColor");
  gl.linkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it together with the program, so
  // destroy() has only programs to delete.
  gl.deleteShader(vertex);
  gl.deleteShader(fragment);
  return program;
}

// Overwrites the names held in the members without deleting what they named, so a second call
// needs destroy() first.
void Renderer::create(TvVector2i scene) {
  gl_.genBuffers(1, &streamBuffer_);
  gl_.bindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  // This is only a starting size: drawBatches() replaces the storage for each batch it draws, so a
  // larger batch still fits.
  gl_.bufferData(GL_ARRAY_BUFFER, kStreamBufferBytes, nullptr, GL_DYNAMIC_DRAW);

  sprite_.program = compileProgram(gl_, kSpriteVertexShader, kSpriteFragmentShader);
  sprite_.aPos = gl_.getAttribLocation(sprite_.program, "aPos");
  sprite_.aUV = gl_.getAttribLocation(sprite_.program, "aUV");
  sprite_.aColor = gl_.getAttribLocation(sprite_.program, "aColor");
  sprite_.uView = gl_.getUniformLocation(sprite_.program, "uView");
  sprite_.uProjection = gl_.getUniformLocation(sprite_.program, "uProjection");
  sprite_.uTex = gl_.getUniformLocation(sprite_.program, "uTex");

  gl_.genBuffers(1, &quadBuffer_);
  gl_.bindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  gl_.bufferData(GL_ARRAY_BUFFER, sizeof(kFullScreenQuad), kFullScreenQuad, GL_STATIC_DRAW);

  createFramebuffers(scene);

  threshold_.program = compileProgram(gl_, kPostVertexShader, kThresholdFragmentShader);
  threshold_.uScene = gl_.getUniformLocation(threshold_.program, "uScene");
  threshold_.uSceneSize = gl_.getUniformLocation(threshold_.program, "uSceneSize");
  threshold_.uBloomSize = gl_.getUniformLocation(threshold_.program, "uBloomSize");
  // Both directions compile the same source. Only the uTexel passed by blurInto() makes one blur
  // across and the other down.
  for (BlurProgram* blur : {&horizontalBlur_, &verticalBlur_}) {
    blur->program = compileProgram(gl_, kPostVertexShader, kBlurFragmentShader);
    blur->uTex = gl_.getUniformLocation(blur->program, "uTex");
    blur->uTexel = gl_.getUniformLocation(blur->program, "uTexel");
  }
  CompositeProgram& c = composite_;
  c.program = compileProgram(gl_, kPostVertexShader, kCompositeFragmentShader);
  c.uScene = gl_.getUniformLocation(c.program, "uScene");
  c.uBloom = gl_.getUniformLocation(c.program, "uBloom");
  c.uBloomIntensity = gl_.getUniformLocation(c.program, "uBloomIntensity");
  c.uScanlines = gl_.getUniformLocation(c.program, "uScanlines");
  c.uScanlineRows = gl_.getUniformLocation(c.program, "uScanlineRows");
  c.uCurvature = gl_.getUniformLocation(c.program, "uCurvature");
  c.uVignette = gl_.getUniformLocation(c.program, "uVignette");
  c.uAberration = gl_.getUniformLocation(c.program, "uAberration");
  overlay_.program = compileProgram(gl_, kPostVertexShader, kOverlayFragmentShader);
  overlay_.uColor = gl_.getUniformLocation(overlay_.program, "uColor");
}

// Resets every name to 0 after deletion, which lets createFramebuffers() call it before anything
// exists and destroy() call it at any time.
void Renderer::deleteFramebuffers() {
  if (sceneTexture_ != 0) glDeleteTextures(1, &sceneTexture_);
  if (sceneFramebuffer_ != 0) gl_.deleteFramebuffers(1, &sceneFramebuffer_);
  for (int i = 0; i < kBloomTextures; ++i) {
    if (bloomTextures_[i] != 0) glDeleteTextures(1, &bloomTextures_[i]);
    if (bloomFramebuffers_[i] != 0) gl_.deleteFramebuffers(1, &bloomFramebuffers_[i]);
    bloomTextures_[i] = bloomFramebuffers_[i] = 0;
  }
  sceneTexture_ = sceneFramebuffer_ = 0;
}

// Frees the old targets before making new ones, so repeated calls do not pile up textures. Bloom
// sides are halved as integers: a 321 x 181 scene gets a 160 x 90 bloom, and each scene side must
// be at least 2 for the bloom to have pixels. The last bloom framebuffer stays bound on return.
void Renderer::createFramebuffers(TvVector2i scene) {
  deleteFramebuffers();
  scene_ = scene;
  bloom_ = {scene.x / 2, scene.y / 2};
  const auto makeTarget = [this](GLuint& texture, GLuint& framebuffer, TvVector2i size, GLint filter) {
    texture = createTexture(size.x, size.y, filter, nullptr);
    gl_.genFramebuffers(1, &framebuffer);
    gl_.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = gl_.checkFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) std::printf("FBO incomplete: 0x%x\n", status);
  };
  // Nearest filtering keeps the scene's pixels hard-edged when enlarged; the bloom targets below
  // use linear filtering so that their half-size picture spreads smoothly.
  makeTarget(sceneTexture_, sceneFramebuffer_, scene_, GL_NEAREST);
  for (int i = 0; i < kBloomTextures; ++i) makeTarget(bloomTextures_[i], bloomFramebuffers_[i], bloom_, GL_LINEAR);
  std::printf("FBOs created: scene %dx%d, bloom %dx%d\n", scene_.x, scene_.y, bloom_.x, bloom_.y);
}

void Renderer::destroy() {
  deleteFramebuffers();
  for (GLuint* buffer : {&streamBuffer_, &quadBuffer_}) {
    if (*buffer != 0) gl_.deleteBuffers(1, buffer);
    *buffer = 0;
  }
  for (GLuint* program : {&sprite_.program, &threshold_.program, &horizontalBlur_.program, &verticalBlur_.program,
                          &composite_.program, &overlay_.program}) {
    if (*program != 0) gl_.deleteProgram(*program);
    *program = 0;
  }
}

// The caller must already have the sprite program in use, since the uniform calls act on the
// current program, and must have set the target, viewport and blending.
void Renderer::drawBatches(const TvRenderFrame* frame, const GlTextureLookup& textures) {
  if (frame == nullptr || frame->batches == nullptr) return;
  gl_.uniformMatrix4fv(sprite_.uView, 1, GL_FALSE, frame->view.m);
  gl_.uniformMatrix4fv(sprite_.uProjection, 1, GL_FALSE, frame->projection.m);
  // vertexAttribPointer records whichever buffer is bound at that moment, so the stream buffer
  // must be bound first. It stays bound for the uploads in the loop.
  gl_.bindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  gl_.vertexAttribPointer(sprite_.aPos, 2, GL_FLOAT, GL_FALSE, kVertexStride, byteOffset(offsetof(TvVertex, x)));
  gl_.vertexAttribPointer(sprite_.aUV, 2, GL_FLOAT, GL_FALSE, kVertexStride, byteOffset(offsetof(TvVertex, u)));
  gl_.vertexAttribPointer(sprite_.aColor, 4, GL_FLOAT, GL_FALSE, kVertexStride, byteOffset(offsetof(TvVertex, r)));
  for (GLint location : {sprite_.aPos, sprite_.aUV, sprite_.aColor}) gl_.enableVertexAttribArray(location);
  gl_.activeTexture(GL_TEXTURE0);
  gl_.uniform1i(sprite_.uTex, 0);
  for (std::uint32_t b = 0; b < frame->batchCount; ++b) {
    const TvRenderBatch& batch = frame->batches[b];
    // A batch reaching past the frame's quads draws only the quads that exist.
    if (batch.firstQuad >= frame->quadCount) continue;
    // With 10 quads in the frame, a batch of 5 starting at quad 8 draws min(5, 10 - 8) = 2. The
    // check above keeps this unsigned subtraction from wrapping.
    const std::uint32_t count = std::min(batch.quadCount, frame->quadCount - batch.firstQuad);
    glBindTexture(GL_TEXTURE_2D, textures(batch.texture));
    expandQuads(frame->quads + batch.firstQuad, count, vertices_);
    // Gives the buffer new storage instead of writing over the old, so the driver need not wait
    // for the previous batch's draw to finish reading.
    gl_.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(TvVertex)), vertices_.data(),
                   GL_DYNAMIC_DRAW);
    if (!vertices_.empty()) glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  }
  // The full-screen quad supplies no colour, so an array left enabled here would carry over into
  // the post passes.
  for (GLint location : {sprite_.aPos, sprite_.aUV, sprite_.aColor}) gl_.disableVertexAttribArray(location);
}

// Checks the target at each bind; an incomplete one is reported, but drawing goes on.
void Renderer::bindTarget(GLuint framebuffer) {
  gl_.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const GLenum status = gl_.checkFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) std::printf("FBO incomplete: 0x%x\n", status);
}

// Uses whatever program, target and viewport the caller has set. The fixed locations work for
// every program because compileProgram() binds them; u and v start 8 bytes into each corner.
void Renderer::drawFullScreenQuad() {
  gl_.bindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  gl_.vertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, kQuadVertexStride, byteOffset(0));
  gl_.vertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, kQuadVertexStride,
                          byteOffset(2 * sizeof(float)));
  gl_.enableVertexAttribArray(kPositionAttribute);
  gl_.enableVertexAttribArray(kTexCoordAttribute);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, kQuadVertexCount);
  gl_.disableVertexAttribArray(kPositionAttribute);
  gl_.disableVertexAttribArray(kTexCoordAttribute);
}

// Relies on the viewport already being the bloom size. `source` must not be the texture behind
// `target`, because reading a texture while drawing into it is undefined; hence each pass writes
// to the next bloom texture.
void Renderer::blurInto(int target, const BlurProgram& program, GLuint source, float texelX, float texelY) {
  gl_.bindFramebuffer(GL_FRAMEBUFFER, bloomFramebuffers_[target]);
  clearTo(0);
  gl_.useProgram(program.program);
  gl_.activeTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  gl_.uniform1i(program.uTex, 0);
  gl_.uniform2f(program.uTexel, texelX, texelY);
  drawFullScreenQuad();
}

void Renderer::renderFrame(const TvRenderFrame* frame, TvVector2i drawable, const GlTextureLookup& textures) {
  clearTo(kBarGrey);
  glDisable(GL_CULL_FACE);

  // The scene at the game's own resolution.
  bindTarget(sceneFramebuffer_);
  // The scissor box limits glClear as well as drawing, so it must be off for the clear below to
  // reach the whole scene.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The viewport is not part of a framebuffer, so it has to be set again at each change of target
  // size.
  glViewport(0, 0, scene_.x, scene_.y);
  clearTo(0);
  gl_.useProgram(sprite_.program);
  drawBatches(frame, textures);

  // A null frame gives all amounts as 0, which skips the bloom passes and leaves the composite's
  // effects at zero strength.
  const EffectAmounts amounts = frame != nullptr ? effectAmounts(frame->fx) : EffectAmounts{};
  if (runsBloomPasses(amounts)) {
    gl_.bindFramebuffer(GL_FRAMEBUFFER, bloomFramebuffers_[0]);
    glViewport(0, 0, bloom_.x, bloom_.y);
    clearTo(0);
    gl_.useProgram(threshold_.program);
    gl_.activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);
    gl_.uniform1i(threshold_.uScene, 0);
    // The shader maps bloom pixels to scene texels by the ratio of these sizes. For 320 over 160
    // it is 2, so the first pixel, centred at 0.5, gives floor(0.5 * 2) = texel 1.
    gl_.uniform2f(threshold_.uSceneSize, static_cast<float>(scene_.x), static_cast<float>(scene_.y));
    gl_.uniform2f(threshold_.uBloomSize, static_cast<float>(bloom_.x), static_cast<float>(bloom_.y));
    drawFullScreenQuad();
    // One texel is the step between taps: a bloom 160 wide steps by 1 / 160 = 0.00625 across and 0
    // down. The second blur reads this result and leaves the finished bloom in texture 2.
    blurInto(1, horizontalBlur_, bloomTextures_[0], 1.0f / static_cast<float>(bloom_.x), 0);
    blurInto(2, verticalBlur_, bloomTextures_[1], 0, 1.0f / static_cast<float>(bloom_.y));
  }

  // The window: bars in grey, the scene letterboxed through the composite.
  gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
  const LetterboxViewport viewport = letterbox(drawable, scene_);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  // glClear ignores the viewport, so this paints the bars as well as the picture area. Blending is
  // still on from the scene pass, so the grey shows through where the composite's alpha is below
  // 1.
  clearTo(kBarGrey);
  const CompositeProgram& c = composite_;
  gl_.useProgram(c.program);
  // Unit 1 is filled first so that unit 0 is the active one again afterwards.
  gl_.activeTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloomTextures_[2]);
  gl_.activeTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTexture_);
  // Sampler uniforms take the texture unit's number, not the texture's name.
  gl_.uniform1i(c.uScene, 0);
  gl_.uniform1i(c.uBloom, 1);
  gl_.uniform1f(c.uBloomIntensity, amounts.bloom);
  gl_.uniform1f(c.uScanlines, amounts.scanlines);
  gl_.uniform1f(c.uScanlineRows, scanlineRows(scene_.y));
  gl_.uniform1f(c.uCurvature, amounts.curvature);
  gl_.uniform1f(c.uVignette, amounts.vignette);
  gl_.uniform1f(c.uAberration, amounts.aberration);
  drawFullScreenQuad();

  // The fourth flash value is its alpha, so 0 skips the pass and 0.25 mixes a quarter flash colour
  // with three quarters picture. The letterbox viewport still applies, which keeps the flash off
  // the bars.
  if (frame != nullptr && frame->flash[3] > 0) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_.useProgram(overlay_.program);
    gl_.uniform4f(overlay_.uColor, frame->flash[0], frame->flash[1], frame->flash[2], frame->flash[3]);
    drawFullScreenQuad();
  }
}
