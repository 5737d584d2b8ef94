// Fitting text into a width: wrapping paragraphs, shortening one-line labels
// with "…", regrouping "a · b · c" summaries and names under thumbnails. All
// measuring goes through the painter; null texts count as empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/kit/kit_painter.h"

namespace tvu::kit {

// The most lines wrapLines keeps.
inline constexpr uint32_t kWrapLinesLimit = 16;

// Breaks a text at spaces and word ends into at most maxLines lines, writing each
// line's byte offset and length; a line break always ends a line. A word wider
// than the width stands alone on its line. Returns the number of lines.
uint32_t wrap(const Painter& p, Type type, const char* text, float width, uint32_t* starts, uint32_t* lengths,
              uint32_t maxLines);
// The lines as copies; when the text needs more than maxLines (at most 16) lines,
// the last one holds the rest of the text shortened with "…".
std::vector<std::string> wrapLines(const Painter& p, Type type, const char* text, float width, uint32_t maxLines);
// The text, or its longest prefix followed by "…", that fits the width, written
// into the caller's buffer; never cuts a UTF-8 character.
const char* ellipsized(const Painter& p, Type type, const char* text, float width, char* buffer, uint32_t capacity);
// What joins the parts of such a text.
inline constexpr char kDotSeparator[] = " \u00B7 ";
// A text whose parts are joined by " · " regrouped into lines that fit.
std::vector<std::string> dotLines(const Painter& p, Type type, const char* text, float width);
// Draws a name centred on cx in one or two lines, the last on baseline y; returns the lines drawn.
uint32_t cellName(const Painter& p, Type type, float cx, float y, float width, const char* name, uint32_t colour);

}  // namespace tvu::kit
