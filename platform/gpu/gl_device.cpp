// OpenGL 3.3 core behind the device interface. GL keeps its state between calls, so
// every pass sets what it uses; rectangles turn from top-left to GL's bottom-left in
// one place (glRectFromTop).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "platform/gpu/gl_device.h"

#include <cstring>
#include <unordered_map>
#include <utility>

namespace tavlo_gpu {
namespace {

// Carries out the device interface with OpenGL calls on whatever context is current. Buffers,
// textures, targets and pipelines are kept in maps from handles to GL names, and an unknown handle
// mostly makes a call do nothing. Drawing goes in order: beginPass resets the state and forgets
// the pipeline, setPipeline chooses program, blending and vertex layout, then textures, uniforms
// and rectangles are set, and the draw calls read the current pipeline's layout. Rectangles depend
// on the height beginPass stored. The context must be current for every call, the destructor
// included.
constexpr int kRequiredMajor = 3;
constexpr int kRequiredMinor = 3;
// Texture units double as filter choices: start gives unit 0 a linear sampler and unit 1 a nearest
// one, so the unit a texture is set on decides how it is read.
constexpr int kLinearUnit = 0;
constexpr int kNearestUnit = 1;
constexpr int kUnitCount = 2;
// Four floats of 4 bytes; vertex data is laid out in whole vec4s.
constexpr GLsizei kVec4Bytes = 16;

// The format is kept because each upload has to describe its pixels to GL in the way that format
// lays them out.
struct GlTexture {
  GLuint name = 0;
  TextureFormat format = TextureFormat::rgba8;
};

// A framebuffer and the texture it draws into, made and deleted together. The texture can later be
// read in another pass through setTexture.
struct GlTarget {
  GLuint framebuffer = 0;
  GLuint texture = 0;
};

struct GlPipeline {
  GLuint program = 0;
  VertexLayout vertices;
  Blend blend = Blend::premultipliedOver;
  // -1 is also what GL answers for a name the program does not use, so setUniforms has one test
  // for both cases.
  GLint uniformLocation = -1;
  int uniformVec4Count = 0;
};

// GL's bottom-left rectangle of a top-left one in a target `targetHeight` pixels tall.
struct GlRect {
  GLint x, y;
  GLsizei width, height;
};
// In a target 100 pixels tall, a rectangle at y 10 with height 20 starts at 100 - 10 - 20 = 70
// from the bottom. Negative sizes become 0 because GL rejects them with an error and would keep
// the previous rectangle.
GlRect glRectFromTop(PixelRect rect, int targetHeight) {
  return {rect.x, targetHeight - rect.y - rect.height, rect.width < 0 ? 0 : rect.width,
          rect.height < 0 ? 0 : rect.height};
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports counts the closing null, which is trimmed below together with trailing
  // line ends.
  std::string log(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Returns 0 with the reason in error, having deleted the failed shader. On success the caller owns
// the shader and must delete it.
GLuint compileShader(GLenum stage, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  if (shader == 0) {
    error = "no shader object";
    return 0;
  }
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    error = shaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

class GlDevice final : public Device {
 public:
  // Must succeed before any other method is used: it reads the size limit the create calls check
  // against and makes the vertex array and samplers each pass binds.
  bool start(std::string& error) {
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // The minor version counts only when the major is 3: 3.2 is refused, while 4.0 passes.
    if (major < kRequiredMajor || (major == kRequiredMajor && minor < kRequiredMinor)) {
      error = "no OpenGL 3.3 device";
      return false;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    name_ = renderer != nullptr ? renderer : "OpenGL";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    // The core profile draws only with a vertex array bound, so one is made here and shared by all
    // passes.
    glGenVertexArrays(1, &vertexArray_);
    glGenSamplers(kUnitCount, samplers_);
    for (int unit = 0; unit < kUnitCount; ++unit) {
      const GLint filter = unit == kNearestUnit ? GL_NEAREST : GL_LINEAR;
      // A bound sampler overrides the texture's own filter and wrap settings, so one texture can
      // be read smoothly on one unit and pixel by pixel on the other.
      glSamplerParameteri(samplers_[unit], GL_TEXTURE_MIN_FILTER, filter);
      glSamplerParameteri(samplers_[unit], GL_TEXTURE_MAG_FILTER, filter);
      glSamplerParameteri(samplers_[unit], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glSamplerParameteri(samplers_[unit], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (vertexArray_ == 0 || samplers_[kLinearUnit] == 0 || samplers_[kNearestUnit] == 0) {
      error = "no OpenGL 3.3 device";
      return false;
    }
    return true;
  }

  // GL ignores the name 0 in these deletes, so this also cleans up after a start that failed
  // halfway.
  ~GlDevice() override {
    for (auto& [handle, buffer] : buffers_) glDeleteBuffers(1, &buffer);
    for (auto& [handle, texture] : textures_) glDeleteTextures(1, &texture.name);
    for (auto& [handle, target] : targets_) deleteTarget(target);
    for (auto& [handle, pipeline] : pipelines_) glDeleteProgram(pipeline.program);
    glDeleteSamplers(kUnitCount, samplers_);
    glDeleteVertexArrays(1, &vertexArray_);
  }

  std::string name() const override { return name_; }
  int maxTextureSize() const override { return maxTextureSize_; }

  Handle createBuffer(std::size_t bytes, const void* data) override {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    if (buffer == 0) return kNoHandle;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Null data reserves the space without filling it, for updateBuffer to write later; the usage
    // hint follows from that.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, data ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
    // Running out of memory shows only in GL's error state, so it is asked for before a handle is
    // given out.
    if (glGetError() != GL_NO_ERROR) {
      glDeleteBuffers(1, &buffer);
      return kNoHandle;
    }
    // The count is raised before use, so no object gets kNoHandle, its starting value. Handles are
    // not reused after a destroy, so a stale one finds nothing.
    const Handle handle = ++lastHandle_;
    buffers_[handle] = buffer;
    return handle;
  }

  void updateBuffer(Handle handle, std::size_t offset, const void* data, std::size_t bytes) override {
    const auto found = buffers_.find(handle);
    if (found == buffers_.end()) return;
    glBindBuffer(GL_ARRAY_BUFFER, found->second);
    // Writes into the existing storage and cannot enlarge it: offset plus bytes has to stay within
    // the size given to createBuffer.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
  }

  void destroyBuffer(Handle handle) override {
    const auto found = buffers_.find(handle);
    if (found == buffers_.end()) return;
    glDeleteBuffers(1, &found->second);
    buffers_.erase(found);
  }

  Handle createTexture(TextureFormat format, int width, int height) override {
    // Checked before any GL object exists, so a refusal has nothing to clean up.
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return kNoHandle;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) return kNoHandle;
    glBindTexture(GL_TEXTURE_2D, texture);
    setTextureParameters();
    if (format == TextureFormat::r8) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    } else if (format == TextureFormat::rgbaBytes) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {
      // Both colour formats are stored alike as GL_RGBA8; they differ in how the caller's pixels
      // are read, as four bytes in order or as one 32-bit word.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, nullptr);
    }
    if (glGetError() != GL_NO_ERROR) {
      glDeleteTextures(1, &texture);
      return kNoHandle;
    }
    const Handle handle = ++lastHandle_;
    textures_[handle] = {texture, format};
    return handle;
  }

  void uploadTexture(Handle handle, PixelRect region, const void* data) override {
    const auto found = textures_.find(handle);
    if (found == textures_.end() || region.width <= 0 || region.height <= 0) return;
    // The binding lands on whichever unit is active and replaces what was there, so within a pass
    // setTexture has to come after an upload.
    glBindTexture(GL_TEXTURE_2D, found->second.name);
    if (found->second.format == TextureFormat::r8) {
      // Rows of single bytes are not 4-aligned.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, GL_RED, GL_UNSIGNED_BYTE,
                      data);
      // Back to GL's default, which the four-byte pixels of the other formats meet at any width.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    } else if (found->second.format == TextureFormat::rgbaBytes) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      data);
    } else {
      // 0xRRGGBBAA words go up as they are: the packed type reads R from the top byte.
      glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, GL_RGBA,
                      GL_UNSIGNED_INT_8_8_8_8, data);
    }
  }

  void destroyTexture(Handle handle) override {
    const auto found = textures_.find(handle);
    if (found == textures_.end()) return;
    glDeleteTextures(1, &found->second.name);
    textures_.erase(found);
  }

  // Makes an empty colour texture and a framebuffer that draws into it. There is no depth buffer,
  // in keeping with beginPass, which turns depth testing off. The contents are undefined until a
  // pass clears or draws over them.
  Handle createTarget(int width, int height) override {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return kNoHandle;
    GlTarget target;
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    setTextureParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // This leaves framebuffer 0 bound, so targets are to be made between passes; within one, later
    // draws would go there instead of to the pass's target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete || glGetError() != GL_NO_ERROR) {
      // Deletes whichever of the two objects was made; the other name is still 0.
      deleteTarget(target);
      return kNoHandle;
    }
    const Handle handle = ++lastHandle_;
    targets_[handle] = target;
    return handle;
  }

  void destroyTarget(Handle handle) override {
    const auto found = targets_.find(handle);
    if (found == targets_.end()) return;
    deleteTarget(found->second);
    targets_.erase(found);
  }

  Handle createPipeline(const PipelineDescription& description, std::string& error) override {
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, description.vertexSource, error);
    if (vertex == 0) return kNoHandle;
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, description.fragmentSource, error);
    if (fragment == 0) {
      glDeleteShader(vertex);
      return kNoHandle;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader attached to a program is only marked here and goes when the program does, so this
    // is right whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      error = programLog(program);
      glDeleteProgram(program);
      return kNoHandle;
    }
    GlPipeline pipeline;
    pipeline.program = program;
    pipeline.vertices = description.vertices;
    pipeline.blend = description.blend;
    pipeline.uniformVec4Count = description.uniformVec4Count;
    // glUniform1i writes to the program in use, so the program has to be active while its texture
    // units are assigned.
    glUseProgram(program);
    if (!description.uniformArray.empty()) {
      pipeline.uniformLocation = glGetUniformLocation(program, description.uniformArray.c_str());
    }
    for (std::size_t unit = 0; unit < description.textureUnits.size(); ++unit) {
      const GLint location = glGetUniformLocation(program, description.textureUnits[unit].c_str());
      // The sampler's place in the list is its unit: the first name reads unit 0, the second unit
      // 1. The program remembers this, so it is set once and not in each pass.
      if (location >= 0) glUniform1i(location, static_cast<GLint>(unit));
    }
    // No program is in use after this, so within a pass setPipeline has to follow the making of a
    // pipeline.
    glUseProgram(0);
    const Handle handle = ++lastHandle_;
    pipelines_[handle] = pipeline;
    return handle;
  }

  void destroyPipeline(Handle handle) override {
    const auto found = pipelines_.find(handle);
    if (found == pipelines_.end()) return;
    glDeleteProgram(found->second.program);
    pipelines_.erase(found);
    // With the current pipeline gone, later draws do nothing until another is set.
    if (current_ == handle) current_ = kNoHandle;
  }

  // Starts from known state whatever ran before in the same context. kNoHandle means framebuffer
  // 0, the context's own surface.
  void beginPass(const PassDescription& pass) override {
    GLuint framebuffer = 0;
    if (pass.target != kNoHandle) {
      const auto found = targets_.find(pass.target);
      if (found != targets_.end()) framebuffer = found->second.framebuffer;
    }
    passHeight_ = pass.height;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindVertexArray(vertexArray_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The scissor and the colour mask limit glClear as well, so both are opened first; otherwise a
    // rectangle left by the last pass would leave part of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, pass.width, pass.height);
    if (pass.clear) {
      glClearColor(pass.clearColor[0], pass.clearColor[1], pass.clearColor[2], pass.clearColor[3]);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_SCISSOR_TEST);
    // The scissor test stays on with the whole pass as its rectangle, so setScissor only has to
    // change the rectangle.
    glScissor(0, 0, pass.width, pass.height);
    for (int unit = 0; unit < kUnitCount; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      // Unbinding what earlier passes left keeps a target's texture from being read while this
      // pass draws into it.
      glBindTexture(GL_TEXTURE_2D, 0);
      glBindSampler(unit, samplers_[unit]);
    }
    // Pipelines do not carry over: each pass has to set one before its first draw.
    current_ = kNoHandle;
    glUseProgram(0);
  }

  void setPipeline(Handle handle) override {
    const auto found = pipelines_.find(handle);
    if (found == pipelines_.end()) return;
    current_ = handle;
    glUseProgram(found->second.program);
    if (found->second.blend == Blend::premultipliedOver) {
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      // The colour already contains its alpha, so it is added whole: 0.5 at alpha 0.5 over 1.0
      // gives 0.5 + 1.0 x 0.5 = 1.0.
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else if (found->second.blend == Blend::straightOver) {
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      // Colour is multiplied by alpha here, but alpha itself is not: alpha 0.5 over an empty
      // target stays 0.5, where the colour's factor would make it 0.25.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
  }

  // Needs beginPass first, since the flip uses the height of the pass in progress.
  void setViewport(PixelRect rect) override {
    const GlRect gl = glRectFromTop(rect, passHeight_);
    glViewport(gl.x, gl.y, gl.width, gl.height);
  }

  void setScissor(PixelRect rect) override {
    const GlRect gl = glRectFromTop(rect, passHeight_);
    glScissor(gl.x, gl.y, gl.width, gl.height);
  }

  void setUniforms(const float* vec4s, int vec4Count) override {
    const GlPipeline* pipeline = currentPipeline();
    if (pipeline == nullptr || pipeline->uniformLocation < 0) return;
    // The smaller count is taken, so the call neither writes past the declared array nor reads
    // more than the caller supplied. The values stay in the program, and a shorter update leaves
    // the later vec4s as they were.
    glUniform4fv(pipeline->uniformLocation, vec4Count < pipeline->uniformVec4Count ? vec4Count
                                                                                      : pipeline->uniformVec4Count,
                 vec4s);
  }

  // Takes a texture or a target, whose handles cannot collide because all objects share one count.
  // A handle found in neither map leaves the unit empty. The unit's sampler is the one beginPass
  // bound.
  void setTexture(int unit, Handle handle) override {
    if (unit < 0 || unit >= kUnitCount) return;
    GLuint name = 0;
    if (const auto texture = textures_.find(handle); texture != textures_.end()) {
      name = texture->second.name;
    } else if (const auto target = targets_.find(handle); target != targets_.end()) {
      name = target->second.texture;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, name);
  }

  void drawInstancedStrips(Handle handle, std::size_t offset, std::uint32_t instances) override {
    const GlPipeline* pipeline = currentPipeline();
    const auto found = buffers_.find(handle);
    if (pipeline == nullptr || found == buffers_.end() || instances == 0) return;
    // The offset is in bytes: to begin at instance 5 with a layout of 3 vec4s, it is 5 x 48 = 240.
    bindAttributes(found->second, pipeline->vertices, offset);
    // Each instance is a strip of four vertices, that is, two triangles forming a quad.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances));
  }

  void drawIndexed(Handle vertices, Handle indices, std::uint32_t firstIndex, std::uint32_t indexCount) override {
    const GlPipeline* pipeline = currentPipeline();
    const auto vertexBuffer = buffers_.find(vertices);
    const auto indexBuffer = buffers_.find(indices);
    if (pipeline == nullptr || vertexBuffer == buffers_.end() || indexBuffer == buffers_.end()) return;
    bindAttributes(vertexBuffer->second, pipeline->vertices, 0);
    // GL stores this binding in the vertex array, which is why the pass's vertex array has to be
    // bound by now.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer->second);
    // With an index buffer bound, the pointer is a byte offset into it: first index 6 becomes 24.
    // Indices are 32 bits wide.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)));
  }

  void drawFullScreenStrip() override {
    if (currentPipeline() == nullptr) return;
    // Buffer 0 switches every attribute off, so the vertex shader has to work out the four corners
    // without vertex data. The scissor, viewport and blending still apply.
    bindAttributes(0, VertexLayout{}, 0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  void endPass() override {
    glUseProgram(0);
    glBindVertexArray(0);
    current_ = kNoHandle;
  }

  // Gives tightly packed RGBA bytes with the top row first, or an empty vector for an unknown
  // target, an empty size or a GL error. Reading starts at GL's bottom-left corner, so a height
  // below the target's own takes its lowest rows.
  std::vector<std::uint8_t> readPixels(Handle handle, int width, int height) override {
    GLuint framebuffer = 0;
    if (handle != kNoHandle) {
      const auto found = targets_.find(handle);
      if (found == targets_.end()) return {};
      framebuffer = found->second.framebuffer;
    }
    if (width <= 0 || height <= 0) return {};
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomFirst(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The back buffer holds what was just drawn, so the window's picture has to be read before the
    // buffers are swapped.
    if (framebuffer == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return {};
    std::vector<std::uint8_t> topFirst(bottomFirst.size());
    for (int y = 0; y < height; ++y) {
      // GL gives the bottom row first: with height 3, row 0 of the result comes from row 2 of what
      // was read.
      std::memcpy(topFirst.data() + static_cast<std::size_t>(y) * row,
                  bottomFirst.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
    return topFirst;
  }

 private:
  // Looked up afresh at each use, so a destroyed pipeline gives null. The pointer goes into the
  // map and must not be kept past the call.
  const GlPipeline* currentPipeline() const {
    const auto found = pipelines_.find(current_);
    return found == pipelines_.end() ? nullptr : &found->second;
  }

  static void setTextureParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only level 0 exists; saying so makes the texture complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }

  static void deleteTarget(GlTarget& target) {
    if (target.framebuffer != 0) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture != 0) glDeleteTextures(1, &target.texture);
  }

  // GL 3.3 has no base instance, so a batch's first instance is reached by pointing
  // the attributes `offset` bytes into the buffer.
  void bindAttributes(GLuint buffer, VertexLayout layout, std::size_t offset) {
    // Attributes from the last draw are switched off first. After a layout of 3 vec4s, one with a
    // single vec4 would otherwise leave two reading the old buffer, which may since have been
    // deleted.
    for (int i = 0; i < enabledAttributes_; ++i) glDisableVertexAttribArray(static_cast<GLuint>(i));
    enabledAttributes_ = 0;
    if (buffer == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = layout.vec4Count * kVec4Bytes;
    for (int i = 0; i < layout.vec4Count; ++i) {
      const auto index = static_cast<GLuint>(i);
      glEnableVertexAttribArray(index);
      // With 3 vec4s the stride is 48 bytes; at offset 96 the second attribute starts at 96 + 16 =
      // 112.
      glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offset + static_cast<std::size_t>(i) * kVec4Bytes));
      // Divisor 1 moves on once per instance, so all four corners of a quad see the same values; 0
      // moves on with each vertex.
      glVertexAttribDivisor(index, layout.perInstance ? 1 : 0);
    }
    enabledAttributes_ = layout.vec4Count;
  }

  std::string name_;
  GLint maxTextureSize_ = 0;
  GLuint vertexArray_ = 0;
  GLuint samplers_[kUnitCount] = {0, 0};
  Handle lastHandle_ = kNoHandle;  // one count for every kind of object
  Handle current_ = kNoHandle;     // the pipeline set in this pass
  int passHeight_ = 0;             // the pass target's height, for GL's bottom-left rectangles
  // Matches what is enabled in vertexArray_, which keeps its attributes between passes, so this
  // count is not reset by beginPass or endPass.
  int enabledAttributes_ = 0;
  std::unordered_map<Handle, GLuint> buffers_;
  std::unordered_map<Handle, GlTexture> textures_;
  std::unordered_map<Handle, GlTarget> targets_;
  std::unordered_map<Handle, GlPipeline> pipelines_;
};

}  // namespace

std::unique_ptr<Device> makeGlDevice(std::string& error) {
  auto device = std::make_unique<GlDevice>();
  // On failure the half-started device is destroyed here, which needs the context still current,
  // and error holds the reason.
  if (!device->start(error)) return nullptr;
  return device;
}

}  // namespace tavlo_gpu

// The prototypes were wanted by this file alone.
#undef GL_GLEXT_PROTOTYPES
