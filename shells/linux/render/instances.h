// What a layer's draw commands become on the GPU: one 96-byte instance per rectangle,
// line, pixel picture or visible glyph, each with a texture key beside it, and the
// batches that split a layer's instances only where two different pictures meet.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/capi/tvu.h"

namespace tavlo_render {

// Six vec4s, read by the interface shader as six per-instance attributes.
struct Instance {
  float anchors[4];  // left and right tick anchors, relative to the layer's origin tick
  float offsets[4];  // x0, x1, y0, y1 in points
  float color[4];    // straight-alpha R, G, B, A in 0..1
  float aux[4];      // reserved, always 0
  float uv[4];       // a glyph's atlas rectangle
  float params[4];   // shader kind, radius or width, cut anchor, outline width or cut offset
};
static_assert(sizeof(Instance) == 96, "the shader reads instances with a 96-byte stride");

// The interface shader's uniforms, three vec4s in this order.
struct Uniforms {
  float viewport[2] = {0, 0};  // the frame's size in points
  float scale = 1;             // pixels per point
  float timelineX = 0;
  float pixelsPerTick = 0;
  float scrollRel = 0;         // the frame's scroll tick less the layer's origin tick
  float scrollY = 0;
  float scrollsX = 0;
  float scrollsY = 0;
  float panX = 0;
  float panY = 0;
  float originX = 0;           // the frame's left edge in the target, pixels
};
static_assert(sizeof(Uniforms) == 48, "the shader reads three vec4s of uniforms");
inline constexpr int kUniformVec4s = 3;

// Shader kinds of `params` x.
enum ShaderKind : int {
  kShaderRect = 0,
  kShaderLine = 1,
  kShaderGlyph = 2,
  kShaderGlyphCut = 3,
  kShaderPicture = 5,
};

// A texture key with this bit set names the pixel picture of the low 31 bits; 0 needs none.
inline constexpr std::uint32_t kPictureKeyBit = 0x80000000u;
inline constexpr std::uint32_t kPictureIdMask = 0x7FFFFFFFu;
// The outline's width in points, for rectangles with the outline flag.
inline constexpr float kOutlineWidth = 1.0f;

// One draw call's share of a layer's instances.
struct Batch {
  std::uint32_t start = 0;
  std::uint32_t count = 0;
  std::uint32_t texture = 0;  // the first non-zero key of its instances
};

// Turns a text command into glyph instances (keys 0), appended to `instances`.
class TextAppender {
 public:
  virtual void appendText(const TVUCommand& command, const TVULayer& layer, std::vector<Instance>& instances,
                          std::vector<std::uint32_t>& keys) = 0;

 protected:
  ~TextAppender() = default;
};

// Appends the instances of the layer's commands, in order. A command whose numbers
// are not all finite is left out; text commands make nothing without `text`.
void appendCommands(const TVULayer& layer, std::vector<Instance>& instances, std::vector<std::uint32_t>& keys,
                    TextAppender* text);
// Replaces `instances` and `keys` with those of the layer's commands; capacities are kept.
void buildInstances(const TVULayer& layer, std::vector<Instance>& instances, std::vector<std::uint32_t>& keys,
                    TextAppender* text = nullptr);
bool allFinite(const Instance& instance);

// The batches of a list of keys.
void makeBatches(const std::vector<std::uint32_t>& keys, std::vector<Batch>& batches);

// (R, G, B, A) / 255 of a 0xRRGGBBAA word.
void colorOf(std::uint32_t rgba, float out[4]);

}  // namespace tavlo_render
