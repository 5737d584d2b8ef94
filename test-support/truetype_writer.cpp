// Writes the tables stb_truetype and our font checker read: head, hhea, maxp,
// hmtx, cmap (format 4), loca (long offsets), glyf and name.
#include "test-support/truetype_writer.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "test-support/byte_writer.h"

namespace tavlo_test {
namespace {

// Turns a font description into a TrueType file. writeTrueType() numbers the glyphs, with the
// missing-glyph square first, and then fills glyf, loca and hmtx in one loop so that all three
// share that numbering. cmapTable() maps code points to the same numbers and nameTable() adds the
// full names. Last, the finished tables are placed behind a directory of offsets, each padded to
// four bytes.
struct Glyph {
  bool square = false;
  int advance = 0;
  bool lonePoint = false;
};

// The points are stored as steps from the one before: (0,0), (0,side), (side,side), (side,0). This
// order runs clockwise, which TrueType fills.
std::vector<std::uint8_t> squareOutline(int side) {
  ByteWriter w;
  w.u16be(1).u16be(0).u16be(0).u16be(static_cast<unsigned>(side)).u16be(static_cast<unsigned>(side));
  w.u16be(3).u16be(0);                      // end point of the contour; no instructions
  for (int i = 0; i < 4; ++i) w.u8(1);      // on-curve points with two-byte deltas
  const int dx[4] = {0, 0, side, 0}, dy[4] = {0, side, 0, -side};
  for (int d : dx) w.u16be(static_cast<unsigned>(d) & 0xFFFF);
  // The mask keeps the 16-bit two's complement form; -512 becomes 0xFE00.
  for (int d : dy) w.u16be(static_cast<unsigned>(d) & 0xFFFF);
  return w.bytes();
}

std::vector<std::uint8_t> lonePointOutline(int side) {
  ByteWriter w;
  w.u16be(1).u16be(0).u16be(0).u16be(static_cast<unsigned>(side)).u16be(static_cast<unsigned>(side));
  w.u16be(0).u16be(0);  // the contour ends at point 0; no instructions
  w.u8(0);              // off-curve, two-byte deltas
  w.u16be(static_cast<unsigned>(side)).u16be(static_cast<unsigned>(side));
  return w.bytes();
}

// Each code point gets a segment of its own whose start and end are equal, and a delta that leads
// to its glyph. 'A' (65) at glyph 1 has delta 0xFFC0, and 65 + 0xFFC0 is 1 modulo 65536. The map's
// ascending order matters because readers search the segments by end code.
std::vector<std::uint8_t> cmapTable(const std::map<std::uint32_t, unsigned>& glyphOf) {
  const unsigned segments = static_cast<unsigned>(glyphOf.size()) + 1;  // one per code point and the end
  unsigned power = 1, selector = 0;
  // Finds the largest power of two within the segment count, for the format's search fields. Three
  // segments give power 2 and selector 1.
  while (power * 2 <= segments) {
    power *= 2;
    ++selector;
  }
  ByteWriter sub;
  // The length is 14 header bytes, 2 of padding and four 16-bit arrays with one entry per segment.
  sub.u16be(4).u16be(16 + 8 * segments).u16be(0);
  sub.u16be(segments * 2).u16be(power * 2).u16be(selector).u16be(segments * 2 - power * 2);
  for (const auto& [c, g] : glyphOf) sub.u16be(c);
  sub.u16be(0xFFFF).u16be(0);
  for (const auto& [c, g] : glyphOf) sub.u16be(c);
  sub.u16be(0xFFFF);
  for (const auto& [c, g] : glyphOf) sub.u16be((g - c) & 0xFFFF);
  // The closing segment's delta of 1 takes 0xFFFF round to glyph 0.
  sub.u16be(1);
  // A range offset of zero means that the delta alone gives the glyph, so no glyph array follows.
  for (unsigned i = 0; i < segments; ++i) sub.u16be(0);
  ByteWriter w;
  // 12 is where the subtable starts: 4 bytes of header and one 8-byte record.
  w.u16be(0).u16be(1).u16be(3).u16be(1).u32be(12).append(sub.bytes());
  return w.bytes();
}

std::vector<std::uint8_t> nameTable(const TrueTypeFont& font) {
  struct Record {
    unsigned platform, encoding, language;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Record> records;
  // The Macintosh record goes first because name records are sorted by platform number.
  if (!font.macName.empty()) {
    records.push_back({1, 0, 0, std::vector<std::uint8_t>(font.macName.begin(), font.macName.end())});
  }
  if (font.windowsName) records.push_back({3, 1, 0x409, font.windowsNameBytes});
  ByteWriter w;
  // The last field is where the strings begin, after 6 header bytes and 12 per record. The
  // records' own offsets count from there.
  w.u16be(0).u16be(static_cast<unsigned>(records.size())).u16be(6 + 12 * static_cast<unsigned>(records.size()));
  unsigned offset = 0;
  for (const Record& r : records) {
    w.u16be(r.platform).u16be(r.encoding).u16be(r.language).u16be(4);
    w.u16be(static_cast<unsigned>(r.bytes.size())).u16be(offset);
    offset += static_cast<unsigned>(r.bytes.size());
  }
  for (const Record& r : records) w.append(r.bytes);
  return w.bytes();
}

}  // namespace

std::vector<std::uint8_t> writeTrueType(const TrueTypeFont& font) {
  std::vector<Glyph> glyphs{{true, font.missingAdvance}};
  std::map<std::uint32_t, unsigned> glyphOf;
  for (const TrueTypeGlyph& g : font.glyphs) {
    // If a code point is listed twice, the later glyph takes the mapping, though both stay in the
    // file.
    glyphOf[g.codepoint] = static_cast<unsigned>(glyphs.size());
    glyphs.push_back({g.square, g.advance, g.lonePoint});
  }
  const int side = font.unitsPerEm / 2;
  ByteWriter glyf, loca, hmtx;
  for (const Glyph& g : glyphs) {
    // A glyph without an outline adds nothing to glyf, so its offset equals the next one, which is
    // how TrueType marks an empty glyph.
    loca.u32be(static_cast<std::uint32_t>(glyf.size()));
    if (g.lonePoint) {
      glyf.append(lonePointOutline(side));
    } else if (g.square) {
      glyf.append(squareOutline(side));
    }
    hmtx.u16be(static_cast<unsigned>(g.advance)).u16be(0);
  }
  // loca needs one entry more than there are glyphs, to give the last one its end.
  loca.u32be(static_cast<std::uint32_t>(glyf.size()));
  const auto u16 = [](int v) { return static_cast<unsigned>(v) & 0xFFFF; };

  ByteWriter head;
  head.u32be(0x00010000).u32be(0x00010000).u32be(0).u32be(0x5F0F3CF5).u16be(0).u16be(u16(font.unitsPerEm));
  head.zeros(16).u16be(0).u16be(0).u16be(u16(side)).u16be(u16(side));
  head.u16be(0).u16be(8).u16be(2).u16be(1).u16be(0);  // macStyle, smallest size, direction, long loca
  ByteWriter hhea;
  hhea.u32be(0x00010000).u16be(u16(font.ascent)).u16be(u16(font.descent)).u16be(u16(font.lineGap));
  // The final field says every glyph has its own advance in hmtx, as the loop above wrote it.
  hhea.u16be(u16(std::max(font.missingAdvance, side))).zeros(22).u16be(static_cast<unsigned>(glyphs.size()));
  ByteWriter maxp;
  maxp.u32be(0x00005000).u16be(static_cast<unsigned>(glyphs.size()));

  // The tables are listed by ascending tag, as the directory must be for readers that search it.
  const std::vector<std::pair<std::string_view, std::vector<std::uint8_t>>> tables = {
      {"cmap", cmapTable(glyphOf)}, {"glyf", glyf.bytes()}, {"head", head.bytes()}, {"hhea", hhea.bytes()},
      {"hmtx", hmtx.bytes()},       {"loca", loca.bytes()}, {"maxp", maxp.bytes()}, {"name", nameTable(font)}};
  ByteWriter out;
  // 128, 3 and 0 are the search fields for exactly eight tables (8 * 16, log2 of 8, nothing left
  // over). Adding or removing a table means changing them.
  out.u32be(0x00010000).u16be(static_cast<unsigned>(tables.size())).u16be(128).u16be(3).u16be(0);
  std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
  for (const auto& [tag, body] : tables) {
    out.text(tag).u32be(0).u32be(offset).u32be(static_cast<std::uint32_t>(body.size()));
    // This rounding must match the padding written below, or later offsets would miss their
    // tables. A 34-byte body moves the offset by 36 and gets two zeros.
    offset += (static_cast<std::uint32_t>(body.size()) + 3) & ~3u;
  }
  for (const auto& [tag, body] : tables) {
    out.append(body);
    out.zeros((4 - body.size() % 4) % 4);
  }
  return out.bytes();
}

}  // namespace tavlo_test
