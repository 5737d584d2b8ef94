// Text with bitmap fonts: the characters scripts use inside string literals,
// and a UTF-8 text drawn into a picture.
#include <algorithm>
#include <string_view>

#include "editor/code/lexer.h"
#include "editor/pixel/font_raster.h"
#include "editor/pixel/pixel_image.h"
#include "script/values/utf8_form.h"

namespace tvu::font {
namespace {

// The glyph for this code also stands in for characters the font lacks, see drawText.
constexpr uint32_t kSpaceCode = 32;
constexpr uint32_t kLineFeed = 10;
// Codes below this are left out of the result. Printable ASCII ends at 126, so ordinary English
// text adds nothing.
constexpr uint32_t kFirstKept = 127;

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// One code point from `text` at `*at` through the one decoder, moving past the
// bytes it read; U+FFFD where none starts.
uint32_t readCodePoint(std::string_view text, size_t* at) {
  size_t length = 1;
  const uint32_t value = tavlo_script::decode_utf8(text, *at, &length);
  *at += length;
  return value == tavlo_script::kNotUtf8 ? kReplacementCharacter : value;
}

// The pointer refers into the state's glyph map, which stays unchanged during drawText. The
// position is the box's top-left corner before the shift by `left`, in 64 bits so that long texts
// cannot overflow it.
struct Placed {
  const GlyphInfo* glyph;
  int64_t x, y;
};

}  // namespace

std::vector<uint32_t> scriptCharacters(const std::vector<std::string>& texts) {
  std::vector<uint32_t> found;
  for (const std::string& text : texts) {
    // Each text starts in the normal state, and the end state of one line is fed into the next, so
    // a construct left open at a line's end is still recognised on the following line.
    code::LexState lexState = code::LexState::normal;
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
      // Without a further line feed find gives npos, the largest size_t, so min yields the end of
      // the text. The next start is then size + 1, which ends the loop.
      const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
      const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
      const code::LexedLine lexed = code::lex_line(line, lexState);
      lexState = lexed.end_state;
      for (const code::Token& token : lexed.tokens) {
        if (token.kind != code::TokenKind::string) continue;
        const std::string_view part = line.substr(static_cast<size_t>(token.start),
                                                  static_cast<size_t>(token.end - token.start));
        size_t at = 0;
        while (at < part.size()) {
          const uint32_t c = readCodePoint(part, &at);
          // Bytes that do not decode arrive here as U+FFFD, which is above the limit, so a
          // malformed string literal adds that character to the result.
          if (c >= kFirstKept) found.push_back(c);
        }
      }
      lineStart = lineEnd + 1;
    }
  }
  // unique removes only neighbouring repeats, so the sort has to come first.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

int32_t drawText(const FontState& state, const char* text, std::vector<uint32_t>* out, int32_t* width,
                 int32_t* height) {
  const std::string_view input = text != nullptr ? std::string_view(text) : std::string_view();
  const auto space = state.glyphs.find(kSpaceCode);
  std::vector<Placed> placed;
  int64_t penX = 0, penY = 0, right = 0, left = 0, bottom = 0;
  int64_t lines = 1;
  size_t at = 0;
  while (at < input.size()) {
    const uint32_t c = readCodePoint(input, &at);
    if (c == kLineFeed) {
      penX = 0;
      penY += state.lineHeight;
      ++lines;
      continue;
    }
    auto found = state.glyphs.find(c);
    if (found == state.glyphs.end()) found = space;
    // A character with neither its own glyph nor a space glyph is skipped, and the pen stays where
    // it is.
    if (found == state.glyphs.end()) continue;
    const GlyphInfo& g = found->second;
    if (g.w >= 1 && g.h >= 1) {
      const int64_t x = penX + g.xoff, y = penY + g.yoff;
      placed.push_back({&g, x, y});
      right = std::max(right, x + g.w);
      left = std::min(left, x);
      bottom = std::max(bottom, y + g.h);
    }
    penX += g.advance;
    // The advance counts as well as the box, so trailing spaces widen the picture.
    right = std::max(right, penX);
  }
  // Because `left` is never above 0, a glyph hanging out to the left widens the picture: left -1
  // and right 9 give 10 columns. Empty text still gives a width of 1.
  const int64_t w = std::clamp<int64_t>(right - left, 1, kMaxTextSide);
  const int64_t lineStep = std::max(state.lineHeight, 1);
  const int64_t h = std::clamp<int64_t>(std::max(lines * lineStep, bottom), 1, kMaxTextSide);
  out->assign(static_cast<size_t>(w * h), 0u);
  const std::vector<uint32_t>* atlas = state.pixels.get();
  if (atlas != nullptr) {
    for (const Placed& p : placed) {
      const GlyphInfo& g = *p.glyph;
      const int64_t dx0 = p.x - left;
      // Only the part of the box inside both the atlas and the picture is walked.
      const int64_t y0 = std::max({int64_t{0}, -p.y, -int64_t{g.y}});
      // With h 20, a box 8 tall placed at y 16 is cut to its first 4 rows.
      const int64_t y1 = std::min({int64_t{g.h}, h - p.y, int64_t{state.imageHeight} - g.y});
      const int64_t x0 = std::max({int64_t{0}, -dx0, -int64_t{g.x}});
      const int64_t x1 = std::min({int64_t{g.w}, w - dx0, int64_t{state.imageWidth} - g.x});
      for (int64_t gy = y0; gy < y1; ++gy) {
        for (int64_t gx = x0; gx < x1; ++gx) {
          const size_t source = static_cast<size_t>((g.y + gy) * state.imageWidth + g.x + gx);
          if (source >= atlas->size()) continue;
          const uint32_t word = (*atlas)[source];
          // Transparent atlas pixels leave what is already there, so overlapping boxes do not
          // blank each other; where both are visible the later glyph wins, unblended.
          if ((word & pixel::kAlphaMask) != 0) (*out)[static_cast<size_t>((p.y + gy) * w + dx0 + gx)] = word;
        }
      }
    }
  }
  *width = static_cast<int32_t>(w);
  *height = static_cast<int32_t>(h);
  return *width;
}

}  // namespace tvu::font
