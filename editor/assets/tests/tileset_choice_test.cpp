// The tileset choices: which project pictures are candidates and in what
// order, the bytes a map's tileset name finds, and the guessed cell size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/assets/tileset_choice.h"
#include "editor/project/game_session.h"

namespace tvu::newasset {
namespace {

// Checks the three choices made for a tilemap: the cell size guessed from a picture's sides, the
// order and filtering of candidate pictures, and the file a tileset name leads to. The cases
// concentrate on where order decides, since sizes and file names are tried one after another and
// the first match wins.
TEST(TilesetChoice, CellSizeIsTheFirstCommonDivisorInOrder) {
  struct Case {
    int width, height, cell;
  };
  for (const Case c : {Case{96, 64, 16}, Case{72, 48, 8}, Case{96, 72, 8}, Case{64, 32, 16}, Case{36, 36, 12},
                       Case{54, 54, 18}, Case{7, 7, 0}, Case{0, 16, 0}, Case{16, -16, 0}, Case{120, 72, 8},
                       Case{128, 80, 16}, Case{48, 72, 8}, Case{36, 54, 18}}) {
    EXPECT_EQ(inferCellSize(c.width, c.height), c.cell) << c.width << " x " << c.height;
  }
  // 16, 8, 32 and 24 each fail to divide 36, so 12 is the first that fits both sides.
  EXPECT_EQ(inferCellSize(36, 60), 12);
}

TEST(TilesetChoice, CandidatesAreVisiblePicturesTopLevelFirst) {
  const std::vector<std::string> names = {"b.png",       "sub/z.png",       "A.PNG",    "cover.png",
                                          "main.py",     "hero.font.png",   ".x.png",   "sub/a.png",
                                          "level.tilemap", "sub/cover.png", "c.png.txt"};
  // Hidden names such as covers, fonts and dot files drop out, as do other endings. Sorting
  // compares bytes, so "A" comes before "b".
  EXPECT_EQ(tilesetCandidates(names), (std::vector<std::string>{"A", "b", "sub/a", "sub/z"}));
  EXPECT_EQ(tilesetCandidates({"b.png", "A.png", "pack/z.png", "cover.png", "x.font.png", "c.PNG"}),
            (std::vector<std::string>{"A", "b", "c", "pack/z"}));
}

TEST(TilesetChoice, BytesPreferTheNameWithItsEnding) {
  game::Session session;
  const uint8_t withEnding[] = {1};
  const uint8_t exact[] = {2};
  session.setFile("tiles.png", withEnding, 1);
  session.setFile("tiles", exact, 1);
  session.setFile("other.png", exact, 1);
  // Both "tiles.png" and "tiles" exist; the name with the ending added is tried first, so byte 1
  // is found.
  const std::vector<uint8_t>* found = tilesetBytes(&session, "tiles");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ((*found)[0], 1);
  // "other.png.png" is tried first and does not exist, so the exact name is the fallback.
  ASSERT_NE(tilesetBytes(&session, "other.png"), nullptr);
  EXPECT_EQ(tilesetBytes(&session, "missing"), nullptr);
  EXPECT_EQ(tilesetBytes(&session, ""), nullptr);
  EXPECT_EQ(tilesetBytes(nullptr, "tiles"), nullptr);
}

}  // namespace
}  // namespace tvu::newasset
