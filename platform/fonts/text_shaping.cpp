// Run splitting by face coverage and shaping with HarfBuzz at size x 64, unhinted.
#include "platform/fonts/text_shaping.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "platform/fonts/utf8_decode.h"

namespace tavlo_fonts {
namespace {

// Turns a line of UTF-8 into glyphs with positions. The text is decoded, each character is given a
// face from the chain, and each stretch of neighbours with the same face is shaped as one run. A
// single pen runs through all the runs, so positions count from the start of the line and its end
// is the width. HarfBuzz works in whole numbers, here 64ths of a point, which are divided back on
// the way out.
constexpr double kUnitsPerPoint = 64.0;

// Marks and joiners stay with the character before them, so a cluster is never split.
bool joinsPrevious(char32_t c) {
  const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  // The zero width joiner is a format character and not a mark, so the categories alone would miss
  // it.
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// The lowest index wins, so the chain's order is the order of preference.
std::size_t faceFor(const std::vector<const Face*>& chain, char32_t c) {
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (chain[i]->hasCharacter(c)) return i;
  }
  return 0;
}

}  // namespace

void shapeText(const std::vector<const Face*>& chain, const char* bytes, std::size_t length, float size,
               ShapedLine& out) {
  out.runs.clear();
  out.width = 0;
  out.ascent = 0;
  out.descent = 0;
  // Written as a negated comparison so that a size that is not a number is refused too.
  if (chain.empty() || !(size > 0)) return;
  size = std::min(size, kLargestPointSize);
  std::vector<char32_t> text;
  decodeUtf8(bytes, length, text);
  if (text.empty()) return;

  std::vector<std::size_t> faces(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A mark takes the face of its base character even when that face lacks the mark; looking it
    // up by itself could cut the cluster in two.
    faces[i] = (i > 0 && joinsPrevious(text[i])) ? faces[i - 1] : faceFor(chain, text[i]);
  }
  // Size 13 gives a scale of 832, so an advance of 416 is 6.5 points.
  const int scale = static_cast<int>(std::lround(size * kUnitsPerPoint));
  hb_buffer_t* buffer = hb_buffer_create();
  double pen = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start + 1;
    while (end < text.size() && faces[end] == faces[start]) ++end;
    const Face& face = *chain[faces[start]];
    hb_font_t* font = face.harfbuzz();
    // The font object belongs to the face and keeps the scale of its last use, so it is set for
    // every run.
    hb_font_set_scale(font, scale, scale);
    hb_buffer_clear_contents(buffer);
    static_assert(sizeof(char32_t) == sizeof(std::uint32_t));
    // The whole text goes in with the run marked out by start and length, so HarfBuzz can see the
    // characters around the run when it shapes it.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), static_cast<int>(end - start));
    // Set before the guess, which fills in only what is still unset, here the script and language.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    ShapedRun run;
    run.face = faces[start];
    run.glyphs.reserve(count);
    run.x.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
      run.glyphs.push_back(static_cast<std::uint16_t>(infos[i].codepoint));
      // The offset shifts this glyph alone; only the advance moves the pen for the glyphs after
      // it.
      run.x.push_back(static_cast<float>(pen + positions[i].x_offset / kUnitsPerPoint));
      pen += positions[i].x_advance / kUnitsPerPoint;
    }
    out.ascent = std::max(out.ascent, face.ascent(size));
    out.descent = std::max(out.descent, face.descent(size));
    out.runs.push_back(std::move(run));
    start = end;
  }
  hb_buffer_destroy(buffer);
  out.width = static_cast<float>(pen);
}

}  // namespace tavlo_fonts
