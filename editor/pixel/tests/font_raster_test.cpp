// TrueType and OpenType files made into bitmap fonts (metrics, packing, the
// two kinds of edges), damaged files refused, full names, the characters of
// script strings, and text drawn with a bitmap font.
#include "editor/pixel/font_raster.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "editor/pixel/font_doc.h"
#include "editor/pixel/font_services.h"
#include "editor/project/project_services.h"
#include "formats/font_data.h"
#include "test-support/truetype_writer.h"

namespace tvu::font {
namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFreeSans = "/usr/share/fonts/opentype/freefont/FreeSans.otf";

std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

MakeConfig asciiAt(int32_t size, bool antialiasing = false) {
  MakeConfig config;
  config.size = size;
  for (uint32_t c = 32; c <= 126; ++c) config.codepoints.push_back(c);
  config.antialiasing = antialiasing;
  return config;
}

bool make(const std::vector<uint8_t>& file, const MakeConfig& config, FontState* state) {
  return makeFont(file.data(), file.size(), config, state);
}

TEST(MakeFont, DejaVuSansMetricsAndGlyphs) {
  const std::vector<uint8_t> file = readFile(kDejaVuSans);
  ASSERT_FALSE(file.empty());
  FontState state;
  state.name = "Kept";
  ASSERT_TRUE(make(file, asciiAt(16), &state));
  EXPECT_EQ(state.baseline, 15);
  EXPECT_EQ(state.lineHeight, 19);
  EXPECT_EQ(state.size, 16);
  EXPECT_EQ(state.name, "Kept");
  EXPECT_EQ(state.glyphs.size(), 95u);
  EXPECT_EQ(state.imageWidth, state.atlasWidth);
  ASSERT_EQ(state.pixels->size(), static_cast<size_t>(state.imageWidth) * state.imageHeight);
  const GlyphInfo& space = state.glyphs.at(32);
  EXPECT_EQ(space.w, 0);
  EXPECT_GT(space.advance, 0);
  // Every glyph box holds only its own ink, inside the atlas, and boxes never overlap.
  std::vector<int> owner(state.pixels->size(), 0);
  for (const auto& [c, g] : state.glyphs) {
    ASSERT_LE(g.x + g.w, state.imageWidth);
    ASSERT_LE(g.y + g.h, state.imageHeight);
    for (int32_t y = g.y; y < g.y + g.h; ++y) {
      for (int32_t x = g.x; x < g.x + g.w; ++x) {
        ASSERT_EQ(owner[static_cast<size_t>(y * state.imageWidth + x)], 0) << c;
        owner[static_cast<size_t>(y * state.imageWidth + x)] = static_cast<int>(c);
      }
    }
  }
  for (size_t i = 0; i < owner.size(); ++i) {
    if (owner[i] == 0) {
      ASSERT_EQ((*state.pixels)[i], 0u);
    }
    ASSERT_TRUE((*state.pixels)[i] == 0 || (*state.pixels)[i] == 0xFFFFFFFFu);
  }
  const GlyphInfo& a = state.glyphs.at('A');
  EXPECT_GT(a.w, 5);
  EXPECT_EQ(a.yoff + a.h, state.baseline);  // sits on the baseline
}

TEST(MakeFont, AntialiasedEdgesKeepPartialAlpha) {
  const std::vector<uint8_t> file = readFile(kDejaVuSans);
  FontState state;
  ASSERT_TRUE(make(file, asciiAt(16, true), &state));
  EXPECT_TRUE(state.antialiasing);
  int partial = 0;
  for (uint32_t word : *state.pixels) {
    ASSERT_TRUE(word == 0 || (word & 0xFFFFFF00u) == 0xFFFFFF00u);
    if (word != 0 && word != 0xFFFFFFFFu) ++partial;
  }
  EXPECT_GT(partial, 0);
}

TEST(MakeFont, PackingOrderAndAtlasGrowth) {
  const std::vector<uint8_t> file = readFile(kDejaVuSans);
  FontState state;
  MakeConfig config;
  config.size = 16;
  config.codepoints = {'a', 'c', 'l'};  // equal x-height cells, then a taller one
  ASSERT_TRUE(make(file, config, &state));
  EXPECT_EQ(state.glyphs.at('l').x, 1);  // the tallest cell is packed first
  EXPECT_LT(state.glyphs.at('a').x, state.glyphs.at('c').x);
  EXPECT_EQ(state.imageWidth, 128);

  // Growing sizes step through 128 x 128, 256 x 128, 256 x 256.
  std::vector<std::pair<int32_t, int32_t>> seen;
  for (int32_t size = 8; size <= 40; size += 2) {
    ASSERT_TRUE(make(file, asciiAt(size), &state));
    const std::pair<int32_t, int32_t> atlas{state.imageWidth, state.imageHeight};
    if (seen.empty() || seen.back() != atlas) seen.push_back(atlas);
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(128, 128));
  EXPECT_EQ(seen[1], std::make_pair(256, 128));
  EXPECT_EQ(seen[2], std::make_pair(256, 256));
}

TEST(MakeFont, OpenTypeWithCffOutlines) {
  const std::vector<uint8_t> file = readFile(kFreeSans);
  ASSERT_FALSE(file.empty());
  FontState state;
  ASSERT_TRUE(make(file, asciiAt(16), &state));
  const GlyphInfo& a = state.glyphs.at('A');
  int ink = 0;
  for (int32_t y = a.y; y < a.y + a.h; ++y) {
    for (int32_t x = a.x; x < a.x + a.w; ++x) ink += (*state.pixels)[static_cast<size_t>(y * state.imageWidth + x)] != 0;
  }
  EXPECT_GT(ink, 10);
  EXPECT_EQ(fontFullName(file.data(), file.size()), "FreeSans");
}

TEST(MakeFont, RefusalsLeaveTheStateAlone) {
  const std::vector<uint8_t> dejavu = readFile(kDejaVuSans);
  const std::vector<uint8_t> tenBytes(10, 0);
  const std::vector<uint8_t> png = pixel::encodePng(std::vector<uint32_t>(4, 0).data(), 2, 2);
  FontState state;
  state.lineHeight = 77;
  const struct {
    const char* what;
    const std::vector<uint8_t>& file;
    int32_t size;
  } cases[] = {{"ten bytes", tenBytes, 8}, {"png", png, 8}, {"size 0", dejavu, 0}, {"size 513", dejavu, 513}};
  for (const auto& c : cases) {
    EXPECT_FALSE(make(c.file, asciiAt(c.size), &state)) << c.what;
    EXPECT_EQ(state.lineHeight, 77) << c.what;
    EXPECT_FALSE(state.pixels) << c.what;
  }
}

TEST(MakeFont, GlyphsBeyondTheLargestAtlasAreRefused) {
  const std::vector<uint8_t> file = readFile(kDejaVuSans);
  FontDoc doc;
  doc.load("{}", 2, nullptr, 0, file.data(), file.size(), "ttf");
  FontState wanted = doc.state;
  wanted.size = kMaxFontSize;
  wanted.characters = {"ascii", "latin_extended"};
  MakeConfig config;
  config.size = wanted.size;
  config.codepoints = doc.codepoints(wanted);
  FontState state;
  EXPECT_FALSE(makeFont(file.data(), file.size(), config, &state));
  EXPECT_FALSE(state.pixels);
  EXPECT_TRUE(state.glyphs.empty());
  EXPECT_EQ(doc.remake(wanted, nullptr, "").kind, OpKind::none);
}

TEST(MakeFont, DamagedFilesAreRefused) {
  const std::vector<uint8_t> file = readFile(kDejaVuSans);
  ASSERT_FALSE(file.empty());
  MakeConfig config = asciiAt(8);
  FontState state;
  // Cut at twenty lengths, each in a buffer of exactly that size.
  for (int i = 1; i <= 20; ++i) {
    const size_t length = file.size() * static_cast<size_t>(i) / 21;
    const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(make(cut, config, &state)) << length;
    EXPECT_EQ(fontFullName(cut.data(), cut.size()), "") << length;
  }
  // Every table's offset pointed past the end, one table at a time.
  const uint32_t tables = (uint32_t{file[4]} << 8) | file[5];
  for (uint32_t t = 0; t < tables; ++t) {
    std::vector<uint8_t> bad = file;
    const size_t at = 12 + 16 * t + 8;
    const uint32_t past = static_cast<uint32_t>(file.size()) - 2;
    bad[at] = static_cast<uint8_t>(past >> 24);
    bad[at + 1] = static_cast<uint8_t>(past >> 16);
    bad[at + 2] = static_cast<uint8_t>(past >> 8);
    bad[at + 3] = static_cast<uint8_t>(past);
    make(bad, config, &state);  // refused or read safely: AddressSanitizer watches
    fontFullName(bad.data(), bad.size());
  }
  EXPECT_EQ(fontFullName(file.data(), file.size()), "DejaVu Sans");
}

TEST(MakeFont, AGlyphEndingInALoneOffCurvePointIsRefused) {
  // The outline decoder would read the point after the glyph's last one.
  tavlo_test::TrueTypeFont font;
  font.glyphs = {{'A', true, 512, true}};
  const std::vector<uint8_t> damaged = tavlo_test::writeTrueType(font);
  FontState state;
  EXPECT_FALSE(make(damaged, asciiAt(16), &state));
  EXPECT_FALSE(state.pixels);
  font.glyphs = {{'A', true, 512, false}};
  EXPECT_TRUE(make(tavlo_test::writeTrueType(font), asciiAt(16), &state));
}

TEST(MakeFont, WriterFontMetrics) {
  struct Case {
    int ascent;
    int32_t baseline, lineHeight;
  };
  for (const Case& c : {Case{768, 6, 8}, Case{800, 7, 9}}) {
    tavlo_test::TrueTypeFont description;
    description.ascent = c.ascent;
    description.glyphs = {{'A', true, 512}, {' ', false, 256}};
    const std::vector<uint8_t> file = tavlo_test::writeTrueType(description);
    FontState state;
    ASSERT_TRUE(make(file, asciiAt(8), &state)) << c.ascent;
    EXPECT_EQ(state.baseline, c.baseline);
    EXPECT_EQ(state.lineHeight, c.lineHeight);
    ASSERT_EQ(state.glyphs.size(), 2u);
    const GlyphInfo& a = state.glyphs.at('A');
    EXPECT_EQ(a.w, 4);  // half an em at 8 px
    EXPECT_EQ(a.h, 4);
    EXPECT_EQ(a.yoff, c.baseline - 4);
    EXPECT_EQ(a.advance, 4);
    EXPECT_EQ(state.glyphs.at(' ').advance, 2);
  }
}

TEST(MakeFont, SpaceWithoutAGlyph) {
  tavlo_test::TrueTypeFont description;
  description.missingAdvance = 640;  // 5 px at 8
  description.glyphs = {{'A', true, 512}};
  const std::vector<uint8_t> file = tavlo_test::writeTrueType(description);
  FontState state;
  ASSERT_TRUE(make(file, asciiAt(8), &state));
  EXPECT_EQ(state.glyphs.size(), 2u);  // 'A' and the stand-in space; the rest are absent
  const GlyphInfo& space = state.glyphs.at(32);
  EXPECT_EQ(space.w, 0);
  EXPECT_EQ(space.h, 0);
  EXPECT_EQ(space.xoff, 0);
  EXPECT_EQ(space.yoff, state.baseline);
  EXPECT_EQ(space.advance, 5);
}

TEST(FontFullName, NameRecords) {
  tavlo_test::TrueTypeFont description;
  description.glyphs = {{'A', true, 512}};
  description.windowsNameBytes = {0, 'S', 0xD8, 0x3D, 0xDE, 0x00, 0};  // a surrogate pair, a stray byte
  std::vector<uint8_t> file = tavlo_test::writeTrueType(description);
  EXPECT_EQ(fontFullName(file.data(), file.size()), "S\xF0\x9F\x98\x80");
  description.windowsName = false;
  description.macName = "Mac \xA5 Name";
  file = tavlo_test::writeTrueType(description);
  EXPECT_EQ(fontFullName(file.data(), file.size()), "Mac \xA5 Name");
  description.windowsName = true;
  description.windowsNameBytes = {'X'};
  file = tavlo_test::writeTrueType(description);
  EXPECT_EQ(fontFullName(file.data(), file.size()), "");
}

TEST(ScriptCharacters, OnlyStringLiterals) {
  const std::string script =
      "x = \"caf\xC3\xA9\"  # stra\xC3\x9F" "e\n"
      "y = '''one\n"
      "\xE2\x82\xAC middle\n"
      "end'''\n";
  EXPECT_EQ(scriptCharacters({script}), (std::vector<uint32_t>{0xE9, 0x20AC}));
  EXPECT_TRUE(scriptCharacters({"# \xC3\xA9"}).empty());
}

TEST(DrawText, SizesAndClipping) {
  FontState font;
  font.lineHeight = 10;
  font.imageWidth = 4;
  font.imageHeight = 4;
  font.pixels = std::make_shared<std::vector<uint32_t>>(16, 0xFFFFFFFFu);
  font.glyphs['A'] = {0, 0, 3, 4, 0, 2, 4};
  std::vector<uint32_t> out;
  int32_t w = 0, h = 0;
  EXPECT_EQ(drawText(font, "A\nA", &out, &w, &h), 4);
  EXPECT_GE(h, 20);
  ASSERT_EQ(out.size(), static_cast<size_t>(w * h));
  EXPECT_EQ(out[static_cast<size_t>(2 * w)], 0xFFFFFFFFu);       // first glyph's top-left
  EXPECT_EQ(out[static_cast<size_t>(12 * w)], 0xFFFFFFFFu);      // second line
  EXPECT_EQ(out[static_cast<size_t>(2 * w + 3)], 0u);            // beyond the box

  // A missing character without a space glyph draws nothing and moves nothing.
  EXPECT_EQ(drawText(font, "z", &out, &w, &h), 1);
  EXPECT_EQ(h, 10);
  EXPECT_EQ(drawText(font, nullptr, &out, &w, &h), 1);

  // Boxes beyond the atlas and texts beyond the limit are clipped.
  font.glyphs['B'] = {2, 2, 100000, 100000, 0, 0, 5000};
  EXPECT_EQ(drawText(font, "BB", &out, &w, &h), kMaxTextSide);
  EXPECT_EQ(h, kMaxTextSide);
  EXPECT_EQ(out[0], 0xFFFFFFFFu);
  EXPECT_EQ(out[2], 0u);  // past the atlas's right edge
}

TEST(FontDocRemake, RasterisesTheSourceWithTheStateSettings) {
  const std::vector<uint8_t> file = readFile(kDejaVuSans);
  FontDoc doc;
  doc.load("{}", 2, nullptr, 0, nullptr, 0, nullptr);
  EXPECT_EQ(doc.remake(doc.state, nullptr, "").kind, OpKind::none);  // no source
  FontState wanted = doc.state;
  wanted.size = 16;
  wanted.characters = {"from_scripts", "ascii"};
  doc.scripts = {"print(\"\xC3\xA9\")"};
  const Op op = doc.remake(wanted, std::make_shared<const std::vector<uint8_t>>(file), "ttf");
  ASSERT_EQ(op.kind, OpKind::snapshot);
  ASSERT_TRUE(doc.commit({op}));
  EXPECT_EQ(doc.state.source, "DejaVu Sans");
  EXPECT_EQ(doc.state.sourceType, "custom");
  EXPECT_EQ(doc.state.glyphs.size(), 96u);
  EXPECT_TRUE(doc.state.glyphs.count(0xE9));
  EXPECT_TRUE(doc.pngStale);
  ASSERT_TRUE(doc.undo());
  EXPECT_TRUE(doc.state.glyphs.empty());
}

}  // namespace
}  // namespace tvu::font

namespace tvu::font {
namespace {

TEST(FontServices, ImportsMakeAFontFromASource) {
  registerFontServices();
  const std::vector<uint8_t> file = readFile(kDejaVuSans);
  std::string description;
  std::vector<uint8_t> atlas;
  ASSERT_TRUE(projectServices().fontFromSource(file.data(), file.size(), "ttf", &description, &atlas));
  JsonCursor cursor = JsonCursor::over(description);
  const FontData read = readFontData(cursor);
  EXPECT_EQ(read.glyphs.size(), 95u);
  EXPECT_EQ(read.size, 8);
  EXPECT_EQ(read.source, "DejaVu Sans");
  pixel::Pixels words;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(pixel::decodePng(atlas.data(), atlas.size(), &words, &w, &h));
  EXPECT_EQ(w, read.atlasWidth);
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  EXPECT_FALSE(projectServices().fontFromSource(junk, sizeof junk, "ttf", &description, &atlas));
  setProjectServices({});
}

}  // namespace
}  // namespace tvu::font
