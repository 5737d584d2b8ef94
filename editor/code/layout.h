// Geometry of a script's lines for the code view: the x of every byte column
// and the column under an x, the y of every line and the line under a y, with
// inline boxes (inlays) inside lines and extra rows below them. ASCII lines
// without tabs cost one multiplication; others keep an x per byte, measured
// cluster by cluster through the host with a cache.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/code/text_buffer.h"

namespace tvu::code {

// Without a measuring callback: 7 points a byte, ascent 10, descent 3.
inline constexpr float kFixedAdvance = 7;
inline constexpr float kFixedAscent = 10;
inline constexpr float kFixedDescent = 3;
inline constexpr float kDefaultLineHeight = 20;
// The host's monospaced code font.
inline constexpr uint32_t kCodeFont = 7;
// Tab stops lie every this many advances, whatever the indent width.
inline constexpr int kTabStopColumns = 4;

class Layout {
 public:
  struct Inlay {
    int32_t col = 0;  // the byte column before which the box stands
    float width = 0;

    friend bool operator==(const Inlay&, const Inlay&) = default;
  };

  struct LineGeom {
    float width = 0;        // text width plus the inlays' widths
    std::vector<float> xs;  // x of columns 0..length; empty means column × advance
    std::vector<Inlay> inlays;  // ascending by column
  };

  const TVUPlatform* platform = nullptr;  // may be null, or have no callback
  float font_size = 0;
  float line_height = kDefaultLineHeight;
  float advance = kFixedAdvance;  // the measured width of "0"
  float ascent = kFixedAscent;
  float descent = kFixedDescent;
  std::vector<LineGeom> lines;                   // one per buffer line
  std::vector<std::pair<int32_t, float>> extra;  // rows below lines, ascending, one per line at most
  std::vector<float> extra_sums{0.0f};           // element k: total height of the first k rows
  mutable std::unordered_map<std::string, float> widths;  // measured multi-byte clusters
  float max_width_cached = -1;                            // -1 while invalid
  int32_t generation = 0;                                 // moves on every reset

  void set_metrics(float size, float height);
  float measure(std::string_view text) const;
  LineGeom build(std::string_view text) const;
  void reset(const TextBuffer& buffer);
  void remeasure(const TextBuffer& buffer);
  void update(const TextBuffer& buffer, const LineChange& change);
  void rebuild_extra_sums();
  float max_width();

  float base_x(const LineGeom& geom, int32_t col) const;
  // A caret at an inlay's column stands after the inlay.
  float x_of(const TextBuffer& buffer, Pos pos) const;
  // -1 when the line is out of range or has no inlay at that column.
  float inlay_x(const TextBuffer& buffer, int32_t line, int32_t col) const;
  void set_inlays(int32_t line, const std::vector<Inlay>& inlays);
  int32_t col_at(const TextBuffer& buffer, int32_t line, float x) const;

  void set_extra(std::vector<std::pair<int32_t, float>> rows);
  int32_t extra_index(int32_t line) const;
  float extra_below(int32_t line) const;
  float y_of(int32_t line) const;
  // An extra row counts as part of the line above it.
  int32_t line_at_y(float y, int32_t line_count) const;
  float total_height(int32_t line_count) const;

 private:
  void note_width_change(float old_width, float new_width);
};

}  // namespace tvu::code
