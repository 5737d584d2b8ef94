// The editor's interface fonts by font id: eleven base fonts in a desktop or a touch
// size table, copies at other sizes, and the measuring callback the core lays its
// texts out with. Measuring and drawing shape with the same function at the point
// size, so the core's layout and the drawn glyphs agree. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/capi/tvu.h"
#include "platform/fonts/font_face.h"
#include "platform/fonts/text_shaping.h"

namespace tavlo_render {

// A face at a point size. Faces belong to the font set.
struct Font {
  const tavlo_fonts::Face* face = nullptr;
  float size = 0;
  bool operator==(const Font& other) const { return face == other.face && size == other.size; }
};

inline constexpr std::size_t kBaseFontCount = 11;
// Copies at other sizes are keyed by font id << 20 | round(size x 16).
inline constexpr int kSizedKeyShift = 20;
inline constexpr float kSizeKeySteps = 16.0f;

class FontSet {
 public:
  // A set for the desktop or the touch size table; null with `error` set to
  // "font missing: FAMILY STYLE (package NAME)" when a pinned face is not installed.
  static std::shared_ptr<FontSet> create(bool touch, std::string& error);

  // The base font of an id (font 0 for ids out of range) at `size`; a size that is
  // not above 0, or is the base size, answers the base font itself.
  const Font& font(int id, float size);
  TVUTextMetrics measure(const char* bytes, std::size_t length, int id, float size);
  // The shaped runs of a text; a run's face index is 0 for the requested font and
  // k for the k-th substitute.
  const Font& line(const char* bytes, std::size_t length, int id, float size, tavlo_fonts::ShapedLine& out);
  // The font a run of a line drawn in `requested` uses.
  Font runFont(const Font& requested, const tavlo_fonts::ShapedRun& run) const;
  void setTouch(bool touch);
  bool touch() const { return touch_; }
  std::size_t sizedCount() const { return sized_.size(); }

  // The record handed to the core; the set must outlive every view that holds it.
  TVUPlatform measurer() { return TVUPlatform{this, &FontSet::measureCallback}; }
  static TVUTextMetrics measureCallback(void* context, std::uint32_t font, const char* text, std::uint32_t length,
                                        float size);

 private:
  FontSet() = default;
  void rebuild(bool touch);
  void shape(const Font& font, const char* bytes, std::size_t length, tavlo_fonts::ShapedLine& out);

  // Faces by the role they play in the base table; substitutes in their order.
  std::vector<std::shared_ptr<tavlo_fonts::Face>> faces_;
  std::vector<const tavlo_fonts::Face*> baseFaces_;    // one per base font id
  std::vector<const tavlo_fonts::Face*> substitutes_;  // tried in order where a face lacks a character
  std::vector<Font> base_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Font>> sized_;
  bool touch_ = false;
  std::vector<const tavlo_fonts::Face*> chain_;  // reused by every shaping call
  tavlo_fonts::ShapedLine measured_;             // reused by every measuring call
};

}  // namespace tavlo_render
