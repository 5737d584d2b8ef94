// World copies carry every member and share nothing; the near grid stays unbuilt.
#include <gtest/gtest.h>

#include "engine/world.h"

namespace {

// A World with something in every member a copy carries.
World filledWorld() {
  // The content has to be the same on every call, since the tests compare a world with a second
  // one built here.
  World world;
  std::vector<TvEntityId> e;
  for (int i = 0; i < 20; ++i) e.push_back(world.spawn(static_cast<std::uint8_t>(i % 3)));
  world.setParent(e[1], e[0]);
  world.setVisible(e[2], false);
  // Leaves a hole in the slot table, so the free-slot position and the slot's generation have to
  // be copied too.
  world.destroy(e[5]);
  world.transforms[e[0].index] = {1, 2, 3, 4, 5};
  world.sprites[e[1].index].image = 7;
  world.shapes[e[2].index].kind = kTvShapeCircle;
  world.bodies[e[3].index].present = 1;
  world.log(kTvLogScript, "hello", e[0]);
  TvComponentRecord& health = world.components[tvComponentKey("Health")];
  health.schema.name = "Health";
  health.schema.fields.push_back({.id = 1, .type = TvValueType::Int, .offset = 0, .size = 4, .name = "hp"});
  // The stride is set before the insert because it tells the storage how many bytes a row has.
  health.storage.stride = 4;
  const std::uint8_t row[4] = {9, 0, 0, 0};
  health.storage.insert(e[4], row);
  // Too long to sit inside the string object, so a copy needs a buffer of its own.
  world.names[e[6]] = "a name longer than any short-string buffer";
  TvGridMapData& map = world.maps[e[7]];
  map.rows = 1;
  map.columns = 2;
  map.cells = {{1, 0, 3}, {0, 0, 0}};
  TvThingProperty locked;
  locked.name = "locked";
  map.things.push_back({"door", 0, 1, {locked}});
  world.cameras[e[8]].zoom = 2;
  world.sounds[e[9]].volume = 0.5f;
  world.musics[e[10]].pan = -1;
  world.texts[e[11]].align = kTvAlignRight;
  world.meshes[e[12]].vertices.push_back({1, 2, 3, 4, 5, 6, 7, 8});
  world.textStrings[e[11]] = "score";
  // The tween and the animation belong to different entities, because adding one drops the other
  // when both drive the same property of the same entity.
  world.addTween({.entity = e[0], .to = 10});
  world.addAnimation({.entity = e[1], .rate = 2});
  world.spriteAnims.push_back({.entity = e[1], .frame = 3});
  world.storage["best"].intValue = 1200;
  world.storageDirty = 1;
  return world;
}

// Uses EXPECT throughout, so one run lists every member that differs. The two scratch members are
// left out, since each world keeps its own. A member added to World needs a line here and a value
// in filledWorld, or a copy that loses it goes unnoticed.
void expectSameState(const World& a, const World& b) {
  EXPECT_EQ(a.liveCount, b.liveCount);
  EXPECT_EQ(a.capacity, b.capacity);
  EXPECT_EQ(a.nextFree, b.nextFree);
  EXPECT_EQ(a.logCounter, b.logCounter);
  EXPECT_EQ(a.logLines(), b.logLines());
  EXPECT_EQ(a.slots, b.slots);
  EXPECT_EQ(a.transforms, b.transforms);
  EXPECT_EQ(a.sprites, b.sprites);
  EXPECT_EQ(a.shapes, b.shapes);
  EXPECT_EQ(a.bodies, b.bodies);
  EXPECT_EQ(a.layers, b.layers);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.components, b.components);
  EXPECT_EQ(a.componentKeyResolver, b.componentKeyResolver);
  EXPECT_EQ(a.names, b.names);
  EXPECT_EQ(a.maps, b.maps);
  EXPECT_EQ(a.cameras, b.cameras);
  EXPECT_EQ(a.sounds, b.sounds);
  EXPECT_EQ(a.musics, b.musics);
  EXPECT_EQ(a.texts, b.texts);
  EXPECT_EQ(a.meshes, b.meshes);
  EXPECT_EQ(a.textStrings, b.textStrings);
  EXPECT_EQ(a.tweens(), b.tweens());
  EXPECT_EQ(a.animations(), b.animations());
  EXPECT_EQ(a.spriteAnims, b.spriteAnims);
  EXPECT_EQ(a.storage, b.storage);
  EXPECT_EQ(a.storageDirty, b.storageDirty);
}

}  // namespace

TEST(WorldCopy, CarriesEveryMemberAndSharesNothing) {
  World original = filledWorld();
  // Marks the original's scratch as used, so a copy that took it over would show.
  original.nearScratch->built = 1;
  original.bodyScratch->maps.emplace_back();

  World copy(original);
  expectSameState(copy, original);
  EXPECT_EQ(copy.nearScratch->built, 0);
  // With a shared scratch, work in one world would overwrite what the other had built.
  EXPECT_NE(copy.nearScratch.get(), original.nearScratch.get());
  EXPECT_NE(copy.bodyScratch.get(), original.bodyScratch.get());
  EXPECT_TRUE(copy.bodyScratch->maps.empty());  // its own, not the original's

  // Changing the copy leaves the original alone.
  const World reference = filledWorld();
  // The first spawned entity, e[0]. Its child e[1] goes with it, so this one call touches slots,
  // links, sprites, tweens and animations.
  copy.destroy(TvEntityId{1, 1});
  // The first byte of the only component row, which held 9.
  copy.components.begin()->second.storage.bytes[0] = 42;
  copy.maps.begin()->second.cells[0].kind = 9;
  copy.storage["best"].intValue = 1;
  copy.spawn(0);
  // The original is held against a freshly built world, since it cannot serve as its own
  // reference.
  expectSameState(original, reference);
}

TEST(WorldCopy, AssignmentOverAnOlderCopyKeepsItsOwnScratch) {
  const World original = filledWorld();
  World snapshot;
  // Forty entities need a larger table than the original's 32 slots, so the assignment has to
  // shrink the state and leave nothing of the older world behind.
  for (int i = 0; i < 40; ++i) snapshot.spawn(1);
  snapshot.nearScratch->built = 1;
  snapshot.nearScratch->sorted.resize(5);
  // Kept only to compare addresses; the snapshot still owns the scratch.
  TvNearGridScratch* ownNear = snapshot.nearScratch.get();

  snapshot = original;
  expectSameState(snapshot, original);
  EXPECT_EQ(snapshot.nearScratch.get(), ownNear);
  // The grid described the forty entities that were just replaced, so it must count as unbuilt
  // even though its memory stays.
  EXPECT_EQ(snapshot.nearScratch->built, 0);

  // A move hands over the state whole.
  World moved(std::move(snapshot));
  expectSameState(moved, original);
  EXPECT_EQ(moved.nearScratch->built, 0);
  World target;
  // Move assignment, after the move construction above; the moved-from worlds are not read again.
  target = std::move(moved);
  expectSameState(target, original);
}
