// Shaping one line of text with HarfBuzz at a point size, across a chain of faces:
// the text is split where the first face lacks a character, the rest going to the
// first substitute that has it. Widths and positions are points; no bidirectional
// reordering is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/fonts/font_face.h"

namespace tavlo_fonts {

// Point sizes are bounded so that HarfBuzz's 26.6 scale stays within an int.
inline constexpr float kLargestPointSize = 4096.0f;

// Glyphs of one face, in visual order, with pen x positions from the line's start.
struct ShapedRun {
  std::size_t face = 0;  // index into the chain
  std::vector<std::uint16_t> glyphs;
  std::vector<float> x;
};

struct ShapedLine {
  std::vector<ShapedRun> runs;
  float width = 0;    // the sum of the advances
  float ascent = 0;   // the largest of the faces used
  float descent = 0;  // positive, below the baseline
};

// Shapes UTF-8 bytes (decoded with replacement) in `chain[0]`, with the others as
// substitutes in order. A character no face has stays with the first face.
void shapeText(const std::vector<const Face*>& chain, const char* bytes, std::size_t length, float size,
               ShapedLine& out);

}  // namespace tavlo_fonts
