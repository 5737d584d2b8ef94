// The GPU as the renderers see it: buffers, textures, render targets, pipelines and
// passes behind handles, with every rectangle given top-left first in pixels. One
// implementation draws with OpenGL 3.3; a recording one stands in for it in tests.
// No GL or windowing header is needed to use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavlo_gpu {

// A GPU object; 0 is none. Buffers, textures, targets and pipelines count apart.
using Handle = std::uint32_t;
inline constexpr Handle kNoHandle = 0;

enum class TextureFormat : std::uint8_t {
  rgba8,  // uploads are 32-bit words 0xRRGGBBAA, rows top first
  r8,     // uploads are bytes, rows top first
  rgbaBytes,  // uploads are bytes R, G, B, A, rows top first
};

// A rectangle in pixels with y downwards from the target's top edge.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

enum class Blend : std::uint8_t {
  none,
  premultipliedOver,  // source one, destination one minus source alpha, colour and alpha alike
  straightOver,       // colour: source alpha, one minus source alpha; alpha: one, one minus source alpha
};

// How a pipeline reads its vertex buffer: groups of vec4 attributes, one group per
// instance or per vertex, numbered 0.. in the vertex source.
struct VertexLayout {
  int vec4Count = 0;
  bool perInstance = false;
};

// Uniform values reach a pipeline as one array of vec4s; texture units are named in
// order from unit 0. Unit 0 samples linearly, unit 1 by nearest texel.
struct PipelineDescription {
  std::string name;
  std::string vertexSource;
  std::string fragmentSource;
  VertexLayout vertices;
  Blend blend = Blend::premultipliedOver;
  std::string uniformArray;                // "" when the pipeline takes none
  int uniformVec4Count = 0;
  std::vector<std::string> textureUnits;   // sampler names, unit 0 first
};

// A pass draws into a render target, or into the current window's back buffer with
// target kNoHandle. Loading clears to a colour or keeps what is there.
struct PassDescription {
  Handle target = kNoHandle;
  int width = 0;   // the target's size in pixels
  int height = 0;
  bool clear = true;
  float clearColor[4] = {0, 0, 0, 1};  // R, G, B, A in 0..1
};

// The device's stock of buffers and textures draws nothing on its own; every call
// runs in order on the calling thread. Creation answers kNoHandle when it fails.
class Device {
 public:
  virtual ~Device() = default;

  // The driver's name, for messages.
  virtual std::string name() const = 0;
  // The widest and tallest texture or target it makes, in pixels.
  virtual int maxTextureSize() const = 0;

  virtual Handle createBuffer(std::size_t bytes, const void* data) = 0;
  virtual void updateBuffer(Handle buffer, std::size_t offset, const void* data, std::size_t bytes) = 0;
  virtual void destroyBuffer(Handle buffer) = 0;

  virtual Handle createTexture(TextureFormat format, int width, int height) = 0;
  virtual void uploadTexture(Handle texture, PixelRect region, const void* data) = 0;
  virtual void destroyTexture(Handle texture) = 0;

  // An RGBA 8-bit target, without sRGB.
  virtual Handle createTarget(int width, int height) = 0;
  virtual void destroyTarget(Handle target) = 0;

  // kNoHandle with the compiler's or linker's log in `error`.
  virtual Handle createPipeline(const PipelineDescription& description, std::string& error) = 0;
  virtual void destroyPipeline(Handle pipeline) = 0;

  // A pass sets all of its state anew: nothing carries over from an earlier pass.
  virtual void beginPass(const PassDescription& pass) = 0;
  virtual void setPipeline(Handle pipeline) = 0;
  virtual void setViewport(PixelRect rect) = 0;
  virtual void setScissor(PixelRect rect) = 0;
  virtual void setUniforms(const float* vec4s, int vec4Count) = 0;
  // A texture, or a render target's picture, for a unit. A target's rows are stored
  // bottom first: what was drawn at its top is read at v = 1.
  virtual void setTexture(int unit, Handle texture) = 0;
  // Four-vertex triangle strips, one per instance, reading instances from `offset`.
  virtual void drawInstancedStrips(Handle buffer, std::size_t offset, std::uint32_t instances) = 0;
  // Triangles of 32-bit indices over per-vertex attributes, from index `firstIndex`.
  virtual void drawIndexed(Handle vertices, Handle indices, std::uint32_t firstIndex, std::uint32_t indexCount) = 0;
  // One strip of four vertices without attributes, for passes over a whole target.
  virtual void drawFullScreenStrip() = 0;
  virtual void endPass() = 0;

  // The pixels of a target (kNoHandle: the current back buffer) as R, G, B, A bytes,
  // rows top first; empty when it cannot be read.
  virtual std::vector<std::uint8_t> readPixels(Handle target, int width, int height) = 0;
};

// Where a window's frames go: made current before drawing, shown afterwards.
class Surface {
 public:
  virtual ~Surface() = default;
  // Makes the surface's back buffer the one passes without a target draw into and
  // answers its size in pixels; false when it cannot be drawn into now.
  virtual bool makeCurrent(int& width, int& height) = 0;
  virtual void present() = 0;
};

}  // namespace tavlo_gpu
