// The things layer's palette and looks: which project pictures are offered,
// how a name's picture is cut to its frame (sidecar grids, the map's cell
// size, animations, kinds and probe keys), the pictures handed to the
// renderer and the cap on cached looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/pixel/tests/tilemap_view_fixture.h"
#include "editor/project/game_session.h"

namespace tvu::pixel {
namespace {

using namespace tilemap;

using testing::addPicture;
using testing::shownMap;
using testing::tilesetPng;
using testing::tilesetWord;

// The bytes are stored without a terminating null, since size() does not count it.
void addText(game::Session& session, const std::string& name, const std::string& text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// One row of the table below: the sprite and its optional sidecar, an optional kind, the key to
// look up, and the look expected from them. The expected position of the top-left pixel is what
// tells one frame from another of the same size.
struct LookCase {
  const char* what;
  int spriteWidth, spriteHeight;
  const char* sidecar;  // null: none
  const char* kindSprite;  // null: the key names the sprite itself
  int kindFrame;
  std::string key;  // looked up; "hero" unless a probe
  int width, height, frames;
  int firstX, firstY;  // the look's top-left pixel in the sprite
};

class TilemapLookCut : public ::testing::TestWithParam<LookCase> {};

TEST_P(TilemapLookCut, CutsTheFrameFromTheSprite) {
  const LookCase& c = GetParam();
  game::Session session;
  addPicture(session, "hero.png", c.spriteWidth, c.spriteHeight);
  // This picture exists for the case in which a kind is itself called "other". Were the picture to
  // win over the kind, the look would have 1 frame instead of 2.
  addPicture(session, "other.png", 16, 16);
  if (c.sidecar) addText(session, "hero.meta.json", c.sidecar);
  auto view = shownMap(4, 4);
  view->attachGame(&session);
  // As a file gives them: a kind read from a ".tilemap" may keep frame -1.
  if (c.kindSprite) view->document.kinds.push_back(TileKind{c.key, c.kindSprite, c.kindFrame, {}});
  // The frame is built before the lookup because a frame that finds the session's pictures changed
  // empties the cache, and an index taken earlier would then be stale.
  view->buildFrame(2);
  const uint32_t index = view->lookOf(c.key);
  ASSERT_LT(index, view->looks.size());
  const ThingLook& look = view->looks[index];
  ASSERT_TRUE(look.ok) << c.what;
  EXPECT_EQ(look.width, c.width) << c.what;
  EXPECT_EQ(look.height, c.height) << c.what;
  EXPECT_EQ(look.frames, c.frames) << c.what;
  EXPECT_EQ(look.pixels.front(), tilesetWord(c.firstX, c.firstY)) << c.what;
  EXPECT_EQ(view->lookOf(c.key), index) << "a look is built once";
}

// There is deliberately no "gridSize" here, so the cell size of 8 has to come from the default for
// sheets with animations. The first animation starts with tile 3, not 0, which makes it
// distinguishable from a fallback to frame 0.
const char kAnimations[] = R"({"animations":[{"id":1,"name":"walk","fps":8,"tiles":[3,2]}]})";

// Frames are numbered along the rows. A 32 x 16 sprite in cells of 8 has 4 columns and 2 rows, so
// frame 5 starts at (8, 8) and tile 3 at (24, 0). With a grid of 4 there are 8 columns, and frame
// 9 starts at (4, 4). In the last key the literal is split before "1" because a hex escape takes
// in all hex digits that follow: "\x021" would be one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, TilemapLookCut,
    ::testing::Values(
        LookCase{"two cells across: frame 1 is the right half", 32, 16, nullptr, "hero", 1, "walker", 16, 16, 2, 16, 0},
        LookCase{"a frame past the last falls back to 0", 32, 16, nullptr, "hero", 5, "walker", 16, 16, 2, 0, 0},
        LookCase{"one cell is not cut", 16, 16, nullptr, nullptr, 0, "hero", 16, 16, 1, 0, 0},
        LookCase{"a width that is no multiple is not cut", 30, 16, nullptr, nullptr, 0, "hero", 30, 16, 1, 0, 0},
        LookCase{"animations without a grid size cut 8 x 8 cells", 32, 16, kAnimations, "hero", 5, "walker", 8, 8, 8,
                 8, 8},
        LookCase{"frame -1 shows the first animation's first frame", 32, 16, kAnimations, "hero", -1, "walker", 8, 8,
                 8, 24, 0},
        LookCase{"a sidecar's grid size wins over the cell size", 32, 16, R"({"gridSize":4})", "hero", 9, "walker", 4,
                 4, 32, 4, 4},
        LookCase{"a kind named after a sprite draws the kind's sprite and frame", 32, 16, nullptr, "hero", 1, "other",
                 16, 16, 2, 16, 0},
        LookCase{"a plain sprite name shows frame 0", 32, 16, nullptr, nullptr, 0, "hero", 16, 16, 2, 0, 0},
        LookCase{"a probe key without a frame part shows frame 0", 32, 16, nullptr, nullptr, 0, "\x01hero", 16, 16, 2,
                 0, 0},
        LookCase{"a probe key's frame", 32, 16, nullptr, nullptr, 0, "\x01hero\x02" "1", 16, 16, 2, 16, 0}));

TEST(TilemapLooks, MissingPicturesAndNoSessionGiveFailedLooks) {
  auto view = shownMap(4, 4);
  // A failed look still takes a slot and has a valid index. Callers therefore have to check ok, or
  // accept the null that pixels() returns for it.
  const uint32_t alone = view->lookOf("hero");
  ASSERT_LT(alone, view->looks.size());
  EXPECT_FALSE(view->looks[alone].ok);
  EXPECT_EQ(view->pixels(kPictureLookBase + kLookVariants * alone), nullptr);

  game::Session session;
  // The two names below fail for different reasons: this file exists but cannot be decoded, while
  // "nobody" has no file at all.
  addText(session, "broken.png", "not a picture");
  view->attachGame(&session);
  view->buildFrame(2);
  for (const char* name : {"broken", "nobody"}) {
    const uint32_t index = view->lookOf(name);
    ASSERT_LT(index, view->looks.size());
    EXPECT_FALSE(view->looks[index].ok) << name;
  }
}

TEST(TilemapLooks, PicturesCarryTheirIdGenerationAndLighterCopies) {
  game::Session session;
  // One pixel of alpha 0x80 and one opaque.
  std::vector<uint32_t> words = {0x11223380u, 0x445566FFu};
  const std::vector<uint8_t> png = encodePng(words.data(), 2, 1);
  session.setFile("gem.png", png.data(), png.size());
  auto view = shownMap(4, 4);
  view->attachGame(&session);
  view->buildFrame(2);
  // This lookup only takes slot 0. It puts "gem" at index 1, so the id arithmetic below is tested
  // with an index that matters.
  view->lookOf("first");
  const uint32_t index = view->lookOf("gem");
  ASSERT_EQ(index, 1u);
  // Each word holds red, green, blue and then alpha in the lowest byte. The faint copy keeps 40
  // percent of the alpha, 128 to 51 and 255 to 102; the ghost copy keeps 60 percent, giving 77 and
  // 153. The colour bytes stay as they were, so the pixels are not premultiplied.
  const struct {
    uint32_t variant;
    uint32_t alphas[2];
  } expected[] = {{kLookFull, {0x80, 0xFF}}, {kLookFaint, {51, 102}}, {kLookGhost, {77, 153}}};
  for (const auto& e : expected) {
    const TVUPixels* pixels = view->pixels(kPictureLookBase + 4 * index + e.variant);
    ASSERT_NE(pixels, nullptr) << e.variant;
    // The two low bits hold the variant and the rest the cache's generation, so the value changes
    // whenever the cache is rebuilt, even if an index is reused for another picture.
    EXPECT_EQ(pixels->generation, (view->looksGeneration << 2) | e.variant);
    ASSERT_EQ(pixels->width, 2u);
    EXPECT_EQ(pixels->rgba[0], 0x11223300u | e.alphas[0]) << e.variant;
    EXPECT_EQ(pixels->rgba[1], 0x44556600u | e.alphas[1]) << e.variant;
  }
  EXPECT_EQ(view->pixels(kPictureLookBase + 4 * index + 3), nullptr) << "variant 3 is no picture";
}

TEST(TilemapLooks, TheCacheStopsBelowTheTilePictures) {
  auto view = shownMap(4, 4);
  // No session is attached, so these are all failed looks, yet they count towards the cap. Slots
  // are given out in order, which is why "n7" is found at index 7 afterwards. A name beyond the
  // cap gets kNoLook and must not be used as an index.
  for (uint32_t i = 0; i < kMaxLooks; ++i) ASSERT_NE(view->lookOf("n" + std::to_string(i)), kNoLook);
  EXPECT_EQ(view->lookOf("one more"), kNoLook);
  EXPECT_EQ(view->lookOf("n7"), 7u) << "cached looks are still found";
}

TEST(TilemapPalette, OffersTopLevelSpritesThenKindsAndRebuildsOnChange) {
  game::Session session;
  addPicture(session, "tiles.png", 64, 64);
  addPicture(session, "hero.png", 16, 16);
  addPicture(session, "art/tree.png", 16, 16);
  addPicture(session, ".hidden.png", 16, 16);
  auto view = shownMap(4, 4);
  view->attachGame(&session);
  view->buildFrame(2);
  ASSERT_TRUE(view->document.addKind("guard", "hero", 0));
  view->buildFrame(3);
  std::vector<std::string> names;
  for (const ThingPaletteEntry& e : view->palette) names.push_back(e.name + (e.isKind ? "*" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"hero", "guard*"})) << "no tileset, no folders, no hidden files";

  view->lookOf("hero");
  // The generation is kept to tell two cases apart: a frame without changes leaves the cache
  // alone, while a new picture empties it and raises the number by exactly one.
  const uint32_t generation = view->looksGeneration;
  view->buildFrame(4);
  EXPECT_EQ(view->looks.size(), 1u) << "nothing changed: the looks stay";
  addPicture(session, "coin.png", 8, 8);
  view->buildFrame(5);
  EXPECT_TRUE(view->looks.empty());
  EXPECT_EQ(view->looksGeneration, generation + 1);
  // The three entries are the sprites "hero" and "coin" and the kind "guard".
  EXPECT_EQ(view->palette.size(), 3u);
}

TEST(TilemapPalette, KindsAloneMakeAPaletteAndFoldersAloneNone) {
  game::Session session;
  addPicture(session, "art/hero.png", 16, 16);
  auto view = shownMap(4, 4);
  view->attachGame(&session);
  view->buildFrame(2);
  EXPECT_TRUE(view->palette.empty());
  // A kind may use a picture inside a folder, although such pictures are not offered by
  // themselves. The palette therefore goes from empty to the one kind.
  ASSERT_TRUE(view->document.addKind("guard", "art/hero", 0));
  view->buildFrame(3);
  ASSERT_EQ(view->palette.size(), 1u);
  EXPECT_TRUE(view->palette[0].isKind);
}

}  // namespace
}  // namespace tvu::pixel
