// The examples of the file-format pages in docs/formats, read by the readers the
// engine and the editors use: a page whose example does not read as it says fails.
// The sound bank page's example is read by the bank's reader, beside it in editor/sound/tests.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "formats/font_data.h"
#include "formats/sprite_metadata.h"
#include "formats/tilemap_data.h"
#include "test-support/test_paths.h"

namespace tvu {
namespace {

// The first ```json block of a page.
std::string example(const std::string& page) {
  // Opened in binary so the bytes arrive unchanged; the fence below matches only a bare newline
  // after "json". A page that cannot be opened gives empty text, hence no fence and an empty
  // result, which the tests check for first.
  std::ifstream in(std::string(TAVLO_DOCS_FORMATS_DIR) + "/" + page, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::string fence = "```json\n";
  const size_t start = all.find(fence);
  if (start == std::string::npos) return {};
  // The search starts past the opening fence so its own backticks are not found. If no closing
  // fence follows, end is npos and substr cuts the oversized count down to the rest of the page.
  const size_t end = all.find("```", start + fence.size());
  return all.substr(start + fence.size(), end - start - fence.size());
}

TEST(DocsExamples, TheTilemapPage) {
  const std::string text = example("tilemap.md");
  ASSERT_FALSE(text.empty());
  // The cursor points into the text, so the string must outlive the reading.
  JsonCursor cursor = JsonCursor::over(text);
  const TilemapData map = readTilemap(cursor);
  EXPECT_EQ(map.version, 1);
  EXPECT_EQ(map.image, "tiles");
  EXPECT_EQ(map.cellWidth, 16);
  EXPECT_EQ(map.cellHeight, 16);
  EXPECT_EQ(map.rows, 4);
  EXPECT_EQ(map.columns, 6);
  // Sizes are asserted before elements are indexed, because operator[] on a vector checks nothing.
  ASSERT_EQ(map.cells.size(), 3u);
  EXPECT_EQ(map.cells[1].row, 3);
  EXPECT_EQ(map.cells[1].column, 1);
  EXPECT_EQ(map.cells[1].tag, 2);
  EXPECT_EQ(map.cells[2].tileX, 1);  // [column, row] in the tile picture
  EXPECT_EQ(map.cells[2].tileY, 0);
  ASSERT_EQ(map.kinds.size(), 1u);
  EXPECT_EQ(map.kinds[0].sprite, "coin");
  ASSERT_EQ(map.things.size(), 1u);
  const TilemapData::Thing& coin = map.things[0];
  EXPECT_EQ(coin.row, 1);
  EXPECT_EQ(coin.column, 2);
  ASSERT_EQ(coin.props.size(), 4u);
  // A property's type tells which member holds its value: the number, the text, or for a cell its
  // row and column.
  EXPECT_EQ(coin.props[0].type, TilemapData::kPropNumber);
  EXPECT_EQ(coin.props[0].number, 5.0);
  EXPECT_EQ(coin.props[1].type, TilemapData::kPropText);
  EXPECT_EQ(coin.props[1].text, "first");
  EXPECT_EQ(coin.props[2].type, TilemapData::kPropFlag);
  EXPECT_EQ(coin.props[3].type, TilemapData::kPropCell);
  EXPECT_EQ(coin.props[3].row, 3);
}

TEST(DocsExamples, TheSidecarPage) {
  const std::string text = example("meta-json.md");
  // The sidecar reader never fails, so without this an empty example would show up only as a
  // series of wrong fields.
  ASSERT_FALSE(text.empty());
  JsonCursor cursor = JsonCursor::over(text);
  const SpriteMetadata meta = readSpriteMetadata(cursor);
  // Differs from the default of 0, as the 8 frames per second below differs from 12, so a member
  // that was not read cannot pass.
  EXPECT_EQ(meta.gridSize, 16);
  EXPECT_TRUE(meta.gridEnabled);
  ASSERT_EQ(meta.animations.size(), 2u);
  EXPECT_EQ(meta.animations[0].name, "walk");
  EXPECT_EQ(meta.animations[0].fps, 8.0f);
  // Comparing whole vectors checks the count and order of the tiles too.
  EXPECT_EQ(meta.animations[0].tiles, (std::vector<std::int16_t>{0, 1, 2, 3}));
  EXPECT_EQ(meta.animations[1].tiles, (std::vector<std::int16_t>{4, 5}));
}

TEST(DocsExamples, TheFontPage) {
  const std::string text = example("font-json.md");
  ASSERT_FALSE(text.empty());
  JsonCursor cursor = JsonCursor::over(text);
  const FontData font = readFontData(cursor);
  EXPECT_EQ(font.name, "tiny");
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.lineHeight, 10);
  EXPECT_EQ(font.baseline, 7);
  // Width and height differ, so swapping them would be noticed.
  EXPECT_EQ(font.atlasWidth, 32);
  EXPECT_EQ(font.atlasHeight, 8);
  ASSERT_EQ(font.glyphs.size(), 3u);
  // Glyphs are keyed by code point, so 'B' finds the entry written as "66"; at() throws and fails
  // the test if it is missing.
  const FontData::Glyph& b = font.glyphs.at('B');
  EXPECT_EQ(b.x, 6);
  EXPECT_EQ(b.w, 5);
  EXPECT_EQ(b.advance, 6);
  EXPECT_EQ(font.glyphs.at(' ').advance, 4);
}

}  // namespace
}  // namespace tvu
