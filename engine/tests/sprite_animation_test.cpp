// Sprite animations stepping through a picture's frames, and the Engine's cache of
// picture sidecars they read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/testing/test_delegate.h"
#include "test-support/png_writer.h"

namespace {

constexpr std::uint32_t kPicture = 7;
// No tile position or size in these tests is 99, so a source field that still holds it has not
// been written.
constexpr float kUntouched = 99;

// One entity whose sprite shows kPicture, in a bare World without an Engine. The tests pass their
// own metadata map to updateSpriteAnims and so choose both the clips and the time steps.
class SpriteAnimation : public ::testing::Test {
 protected:
  SpriteAnimation() {
    // 16-pixel frames on a 64-pixel-wide picture: four columns.
    TvSpriteMetadata& sheet = metadata[kPicture];
    sheet.gridSize = 16;
    sheet.width = 64;
    sheet.height = 64;
    // One pass of the first clip takes 0.4 s, four frames at 10 per second. Its last tile is 5 and
    // not 3, so a frame number used in place of its tile number would show in the source
    // rectangle.
    sheet.animations = {{"walk", 10, {0, 1, 2, 5}}, {"idle", 10, {}}};
    entity = world.spawn(0);
    TvSpriteData& sprite = world.sprites[entity.index];
    sprite.image = kPicture;
    sprite.sourceX = sprite.sourceY = sprite.sourceWidth = sprite.sourceHeight = kUntouched;
  }
  // Returns a reference to the newest entry in world.spriteAnims. Use it only until animations are
  // added or removed, since that may move the entries.
  TvSpriteAnim& start(std::uint8_t animation, bool loop) {
    world.addSpriteAnim({.entity = entity, .image = kPicture, .animation = animation, .loop = loop ? std::uint8_t{1} : std::uint8_t{0}});
    return world.spriteAnims.back();
  }
  const TvSpriteData& sprite() const { return world.sprites[entity.index]; }

  World world;
  TvSpriteMetadataMap metadata;
  TvEntityId entity;
};

TEST_F(SpriteAnimation, FrameChangesWriteTheSourceAndALoopWrapsItsTime) {
  TvSpriteAnim& anim = start(0, true);
  // 0.05 s at 10 frames per second is 0.5, still frame 0. The source is written on a change of
  // frame only, so whoever starts an animation cannot count on it to set the first tile.
  world.updateSpriteAnims(0.05f, metadata);
  EXPECT_EQ(sprite().sourceX, kUntouched);  // still frame 0: nothing is written before a change

  world.updateSpriteAnims(0.3f, metadata);  // 0.35 s: frame 3, tile 5 = column 1 of row 1
  EXPECT_EQ(anim.frame, 3);
  EXPECT_EQ(sprite().sourceX, 16.0f);
  EXPECT_EQ(sprite().sourceY, 16.0f);
  EXPECT_EQ(sprite().sourceWidth, 16.0f);
  EXPECT_EQ(sprite().sourceHeight, 16.0f);

  world.updateSpriteAnims(0.1f, metadata);  // 0.45 s wraps to 0.05 s: frame 0 again
  EXPECT_NEAR(anim.time, 0.05f, 1e-6f);
  EXPECT_EQ(anim.frame, 0);
  EXPECT_EQ(sprite().sourceX, 0.0f);
  EXPECT_EQ(sprite().sourceY, 0.0f);
  EXPECT_EQ(anim.finished, 0);
}

TEST_F(SpriteAnimation, AOnceOnlyAnimationStopsFinishedOnItsLastFrame) {
  TvSpriteAnim& anim = start(0, false);
  // One second would be frame 10 of a clip with four, so the frame stops at 3 and finished is set.
  // Its tile, 5, still reaches the sprite.
  world.updateSpriteAnims(1.0f, metadata);
  EXPECT_EQ(anim.frame, 3);
  EXPECT_EQ(anim.finished, 1);
  EXPECT_EQ(sprite().sourceX, 16.0f);
  world.updateSpriteAnims(1.0f, metadata);
  EXPECT_EQ(anim.time, 1.0f);  // finished animations stay, untouched, until cancelled
  ASSERT_EQ(world.findSpriteAnim(entity), &anim);
  world.cancelSpriteAnims(entity);
  EXPECT_EQ(world.findSpriteAnim(entity), nullptr);
}

// Several animations for one entity stand side by side here: adding the second and third does not
// replace the first. Of the four entries, the update drops three and must not skip or lose the one
// between them and the list's start.
TEST_F(SpriteAnimation, AnimationsWithoutMetadataOrClipGoAndEmptyClipsWait) {
  start(1, true);  // a clip without frames: kept, time unchanged
  world.addSpriteAnim({.entity = entity, .image = kPicture, .animation = 2});  // no such clip
  world.addSpriteAnim({.entity = entity, .image = 12345});                      // no metadata
  const TvEntityId gone = world.spawn(0);
  world.destroy(gone);
  // Put straight into the list, without addSpriteAnim, so that an animation whose entity is
  // already destroyed is certain to be there when the update runs.
  world.spriteAnims.push_back({.entity = gone, .image = kPicture});  // its slot is free
  world.updateSpriteAnims(0.5f, metadata);
  ASSERT_EQ(world.spriteAnims.size(), 1u);
  EXPECT_EQ(world.spriteAnims[0].animation, 1);
  EXPECT_EQ(world.spriteAnims[0].time, 0.0f);
}

TEST_F(SpriteAnimation, APictureNarrowerThanAFrameHasOneColumn) {
  // 4 / 16 is 0 columns in whole numbers, and a tile's column and row come from dividing by that
  // count, so it has to be at least 1. With one column, tile 2 lies at column 0, row 2, which is y
  // = 32.
  metadata[kPicture].width = 4;
  TvSpriteAnim& anim = start(0, true);
  world.updateSpriteAnims(0.25f, metadata);  // frame 2, tile 2
  EXPECT_EQ(anim.frame, 2);
  EXPECT_EQ(sprite().sourceX, 0.0f);
  EXPECT_EQ(sprite().sourceY, 32.0f);
}

// Time multiplied by such a rate can be negative, NaN or far too large for an integer, and
// converting that from float is undefined in C++. The frame has to be brought into range before it
// is used as an index.
TEST_F(SpriteAnimation, FrameRatesThatAreZeroHugeOrNotFiniteStayInRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float fps;
    bool stillOnFirstFrame;
  } cases[] = {{0, true}, {-5, true}, {std::nanf(""), true}, {inf, false}, {1e30f, false}, {1e-30f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps);
    metadata[kPicture].animations[0].fps = c.fps;
    world.spriteAnims.clear();
    for (const bool loop : {true, false}) {
      TvSpriteAnim& anim = start(0, loop);
      // Three steps add up to 2.1 s, well past one pass of a normal clip. At 1e-30 frames per
      // second that is still frame 0, while for the huge rates the test only asks for a frame that
      // exists.
      for (int i = 0; i < 3; ++i) world.updateSpriteAnims(0.7f, metadata);
      EXPECT_LT(anim.frame, 4);
      if (c.stillOnFirstFrame) {
        EXPECT_EQ(anim.frame, 0);
      }
    }
  }
}

// Here the metadata comes through an Engine from files held by the test host. The host is declared
// before the engine that points to it, so it is built first and destroyed last.
class SpriteMetadataCache : public ::testing::Test {
 protected:
  void addFile(const std::string& name, const std::string& text) {
    host.files[name] = std::vector<std::uint8_t>(text.begin(), text.end());
  }
  // The file is stored with its extension but the texture is asked for without it. Asking decodes
  // the picture and gives the handle that the metadata cache uses as its key.
  std::uint32_t picture(const std::string& name, std::uint32_t width, std::uint32_t height) {
    host.files[name + ".png"] = tavlo_test::solidPng(static_cast<int>(width), static_cast<int>(height));
    return host.getTexture(name).handle;
  }

  TestDelegate host;
  Engine engine{&host};
};

TEST_F(SpriteMetadataCache, ReadsTheSidecarOnceAndKeepsItUnderTheTexture) {
  addFile("hero.meta.json",
          R"({"gridSize": 0, "animations": [{"name": "walk", "fps": 10, "tiles": [0, 1, -1]}]})");
  const std::uint32_t hero = picture("hero", 64, 32);
  const TvSpriteMetadata& first = engine.getSpriteMetadata(hero, "hero.png");
  EXPECT_EQ(first.gridSize, 8);  // animations without a grid size have 8-pixel frames
  EXPECT_EQ(first.width, 64);
  EXPECT_EQ(first.height, 32);
  ASSERT_EQ(first.animations.size(), 1u);
  EXPECT_EQ(first.animations[0].name, "walk");
  EXPECT_EQ(first.animations[0].fps, 10.0f);
  // Frames are stored as unsigned 16-bit numbers, so tile -1 becomes 65535.
  EXPECT_EQ(first.animations[0].frames, (std::vector<std::uint16_t>{0, 1, 65535}));
  // Every asset that was opened has been closed again, and the one counted read is the sidecar.
  EXPECT_EQ(host.openAssets, 0);
  EXPECT_EQ(host.assetReads, 1);

  // The texture handle alone finds the entry. The other name is not looked at, and the same object
  // comes back without a second read.
  const TvSpriteMetadata& again = engine.getSpriteMetadata(hero, "other.png");
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(host.assetReads, 1);
}

TEST_F(SpriteMetadataCache, TheSidecarIsNamedAfterThePictureWithoutItsExtension) {
  const struct {
    const char* picture;
    const char* texture;
    const char* sidecar;
  } cases[] = {
      {"hero.png", "hero", "hero.meta.json"},
      {"sheet", "sheet", "sheet.meta.json"},
      {"art/tiles.v2.png", "art/tiles.v2", "art/tiles.v2.meta.json"},
  };
  // Only the part after the last dot is cut, so tiles.v2.png keeps its .v2, and a name without a
  // dot is used whole. Each case has its own texture, so no answer can come from an earlier case's
  // cache entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    addFile(c.sidecar, R"({"gridSize": 16, "animations": [{"name": "a", "tiles": [3]}]})");
    const TvSpriteMetadata& metadata = engine.getSpriteMetadata(picture(c.texture, 32, 32), c.picture);
    EXPECT_EQ(metadata.gridSize, 16);
    EXPECT_EQ(metadata.animations.size(), 1u);
  }
}

TEST_F(SpriteMetadataCache, APictureWithoutSidecarIsCachedWithItsSizeOnly) {
  const std::uint32_t plain = picture("plain", 20, 10);
  addFile("empty.meta.json", "");
  const std::uint32_t empty = picture("empty", 5, 5);
  // The second round must be answered from the cache. A missing sidecar and an empty one both
  // leave an entry with the picture's size and no clips, and that entry is what stops further
  // lookups.
  for (int i = 0; i < 2; ++i) {
    const TvSpriteMetadata& metadata = engine.getSpriteMetadata(plain, "plain.png");
    EXPECT_EQ(metadata, (TvSpriteMetadata{.width = 20, .height = 10, .animations = {}}));
    EXPECT_EQ(engine.getSpriteMetadata(empty, "empty.png"), (TvSpriteMetadata{.width = 5, .height = 5, .animations = {}}));
  }
  EXPECT_EQ(host.assetReads, 1);  // the empty file once; neither is looked for again
  EXPECT_EQ(host.openAssets, 0);
}

TEST_F(SpriteMetadataCache, TheTickAnimatesSpritesThroughTheCache) {
  addFile("hero.meta.json", R"({"gridSize": 8, "animations": [{"name": "walk", "fps": 10, "tiles": [0, 1]}]})");
  const std::uint32_t hero = picture("hero", 64, 8);
  // The animation knows only the texture handle, not a file name, so the sidecar is read into the
  // cache under that handle before the ticks need it.
  engine.getSpriteMetadata(hero, "hero.png");
  const TvEntityId entity = engine.world.spawn(0);
  engine.world.sprites[entity.index].image = hero;
  engine.world.addSpriteAnim({.entity = entity, .image = hero, .loop = 1});
  for (int i = 0; i < 4; ++i) engine.update(TvInputData{}, nullptr);  // 0.13 s: frame 1
  EXPECT_EQ(engine.world.sprites[entity.index].sourceX, 8.0f);
  EXPECT_EQ(engine.world.sprites[entity.index].sourceWidth, 8.0f);
}

}  // namespace
