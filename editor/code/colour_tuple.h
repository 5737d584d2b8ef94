// Colour literals of scripts: a parenthesised tuple of three or four levels
// between 0 and 1, given to fill, stroke or color or as the arguments of Color.
// Reading one, writing levels and colours back (always with a point, whatever
// the process locale), and counting the colours a project's scripts use. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu::code {

struct ColourTuple {
  bool ok = false;
  bool empty = false;  // only blanks between the parentheses; ok too
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
  uint32_t count = 0;      // components read: 3 or 4, 0 when empty
  std::string alpha_text;  // the fourth component as written, trimmed
  uint32_t rgba() const;
};

struct UsedColour {
  uint32_t colour = 0;  // 0xRRGGBBAA of the first literal counted
  int32_t uses = 0;
};

// A level written with more characters than this is no level.
inline constexpr size_t kMaxLevelText = 24;

// Two colours are one when red, green and blue agree; alpha is not looked at.
inline bool same_colour(uint32_t a, uint32_t b) { return (a ^ b) <= 0xFFu; }

uint8_t level_byte(float level);
ColourTuple parse_colour_tuple(std::string_view text);
std::string format_level(float level);
std::string format_colour(uint32_t rgba, std::string_view alpha_text);
std::string colour_hex(uint32_t rgba);
// Adds one script's colour literals to `used`.
void count_colours(std::string_view text, std::vector<UsedColour>* used);
// Most used first; equal counts keep the order first met.
void sort_used(std::vector<UsedColour>* used);
// The localised name of a colour of the "tavlo16" palette; empty otherwise.
std::string palette_colour_name(std::string_view palette_id, int index);

}  // namespace tvu::code
