// The 3×5 pixel font that labels placeholders, and the fitting of labels to a cell.

#include "editor/assets/art_draw.h"

namespace tvu {
namespace art {

namespace {

// Draws, measures and shortens labels in a tiny bitmap font. drawText finds each byte's glyph by
// scanning the table and sets only the lit pixels, so the background shows through. textWidth and
// fitLabel count with the same advance, which is why a fitted label can be centred in its cell.
struct Glyph {
  char c;
  const char* bits;  // 15 of "0"/"1", three a row from the top
};

constexpr int kGlyphCount = 46;
// Lookup is a linear scan, so order is free, but the count must match the entries: a spare slot
// would hold a null bits pointer.
constexpr Glyph kGlyphs[kGlyphCount] = {
    {'a', "010101111101101"},
    {'q', "010101101110011"},
    {'6', "011100110101010"},
    {'b', "110101110101110"},
    {'r', "110101110101101"},
    {'7', "111001010010010"},
    {'c', "011100100100011"},
    {'s', "011100010001110"},
    {'8', "010101010101010"},
    {'d', "110101101101110"},
    {'t', "111010010010010"},
    {'9', "010101011001110"},
    {'e', "111100110100111"},
    {'u', "101101101101111"},
    {'-', "000000111000000"},
    {'f', "111100110100100"},
    {'v', "101101101101010"},
    {'.', "000000000000010"},
    {'g', "011100101101011"},
    {'w', "101101111111101"},
    {'#', "010111010111010"},
    {'h', "101101111101101"},
    {'x', "101101010101101"},
    {'_', "000000000000111"},
    {'i', "111010010010111"},
    {'y', "101101010010010"},
    {'~', "000000000000101"},
    {'j', "001001001101010"},
    {'z', "111001010100111"},
    {' ', "000000000000000"},
    {'k', "101101110101101"},
    {'0', "111101101101111"},
    {'(', "010100100100010"},
    {'l', "100100100100111"},
    {'1', "010110010010111"},
    {')', "010001001001010"},
    {'m', "101111111101101"},
    {'2', "110001010100111"},
    {',', "000000000010100"},
    {'n', "110101101101101"},
    {'3', "110001010001110"},
    {':', "000010000010000"},
    {'o', "010101101101010"},
    {'4', "101101111001001"},
    {'p', "110101110100100"},
    {'5', "111100110001110"},
};
constexpr const char* kBoxGlyph = "111101101101111";

// Works on single bytes, so a two-byte UTF-8 letter is drawn as two boxes.
const char* glyphBits(unsigned char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  for (const Glyph& glyph : kGlyphs) {
    if (static_cast<unsigned char>(glyph.c) == c) return glyph.bits;
  }
  return kBoxGlyph;
}

}  // namespace

void drawText(Indexed* out, int x, int y, const std::string& text, uint8_t role) {
  for (size_t k = 0; k < text.size(); ++k) {
    const char* bits = glyphBits(static_cast<unsigned char>(text[k]));
    const int gx = x + kGlyphAdvance * static_cast<int>(k);
    for (int row = 0; row < kGlyphH; ++row) {
      for (int col = 0; col < kGlyphW; ++col) {
        if (bits[row * kGlyphW + col] != '1') continue;
        const int px = gx + col;
        const int py = y + row;
        // Clips to the sheet, not to a cell; keeping text within its cell is up to the caller.
        if (px >= 0 && py >= 0 && px < out->w && py < out->h) out->set(px, py, role);
      }
    }
  }
}

int textWidth(const std::string& text) {
  // The last glyph has no gap after it: with an advance of 4, three characters take 11 pixels.
  return text.empty() ? 0 : kGlyphAdvance * static_cast<int>(text.size()) - 1;
}

std::string fitLabel(const std::string& text, int width) {
  // Below one glyph and its gap nothing can be read.
  constexpr int kNoRoom = 2;
  constexpr int kRoomForTilde = 6;
  if (width <= kNoRoom) return "";
  // The added 1 stands for that missing last gap. With an advance of 4, width 11 fits three
  // glyphs, so "enemy" becomes "en~".
  const size_t n = static_cast<size_t>((width + 1) / kGlyphAdvance);
  if (text.size() <= n) return text;
  if (width > kRoomForTilde) return text.substr(0, n - 1) + "~";
  // Too narrow for a letter and a tilde, so the first letter stands alone.
  return text.substr(0, 1);
}

void appendNumber(std::string& text, int n) {
  if (n < 0) return;
  text += std::to_string(n);
}

}  // namespace art
}  // namespace tvu
