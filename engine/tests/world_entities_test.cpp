// World: handles and slots, the hierarchy with depth and visibility, names, world
// positions and the log.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world.h"

namespace {

// Returns the handles in spawn order. In a new world that means indices from 1 up, all with
// generation 1.
std::vector<TvEntityId> spawnMany(World& world, int count) {
  std::vector<TvEntityId> ids;
  for (int i = 0; i < count; ++i) ids.push_back(world.spawn(0));
  return ids;
}

TvEntityId id(std::uint32_t index, std::uint32_t generation) { return {index, generation}; }

}  // namespace

TEST(WorldHandles, SpawnGrowsAndReusesSlotsWithNewGenerations) {
  World world;
  // Indices start at 1, because index 0 stands for no entity.
  EXPECT_EQ(world.spawn(0), id(1, 1));
  // Fills slots 2 to 15; with the reserved slot 0 the table of 16 is now full.
  spawnMany(world, 14);
  EXPECT_EQ(world.capacity, 16u);
  EXPECT_EQ(world.spawn(7), id(16, 1));  // the sixteenth grows the table
  EXPECT_EQ(world.capacity, 32u);
  // The per-slot arrays have to grow together, since one entity index reads them all.
  EXPECT_EQ(world.slots.size(), 32u);
  EXPECT_EQ(world.flags.size(), 32u);
  EXPECT_EQ(world.layers[16], 7);
  EXPECT_EQ(world.flags[16], kTvFreshEntityFlags);

  world.destroy(id(3, 1));
  EXPECT_FALSE(world.isAlive(id(3, 1)));
  EXPECT_EQ(world.liveCount, 15u);
  // The slot comes back with a higher generation, which is what keeps the old handle (3, 1) dead.
  EXPECT_EQ(world.spawn(0), id(3, 2));
  EXPECT_FALSE(world.isAlive(id(3, 1)));
  EXPECT_TRUE(world.isAlive(id(3, 2)));
  EXPECT_EQ(world.spawn(0), id(17, 1));  // nextFree moved on past the reused slot

  // An index past the table and a free slot are ignored.
  world.destroy(id(1000, 1));
  world.destroy(id(40, 0));
  // The 15 left after the destroy, plus the reused slot 3 and the new slot 17.
  EXPECT_EQ(world.liveCount, 17u);
}

TEST(WorldHierarchy, DestroyingAParentFreesItsSubtreeAndEverythingItHeld) {
  World world;
  const TvEntityId keep = world.spawn(0);
  const TvEntityId root = world.spawn(0);
  const TvEntityId child = world.spawn(0);
  const TvEntityId grandchild = world.spawn(0);
  const TvEntityId sibling = world.spawn(0);
  ASSERT_EQ(world.setParent(child, root), TvParentOutcome::Done);
  ASSERT_EQ(world.setParent(grandchild, child), TvParentOutcome::Done);
  ASSERT_EQ(world.setParent(sibling, root), TvParentOutcome::Done);
  world.setEntityName(grandchild, "deep");
  world.setEntityName(keep, "kept");
  world.textStrings[child] = "hello";
  world.texts[child] = TvTextData{};
  world.cameras[grandchild] = TvCameraData{};
  world.maps[sibling] = TvGridMapData{};
  world.transforms[grandchild.index] = {1, 2, 3, 4, 5};
  world.sprites[child.index].image = 9;
  world.addTween(TvTween{.entity = grandchild});
  world.addTween(TvTween{.entity = keep});
  world.addAnimation(TvAnimation{.entity = child});
  world.spriteAnims.push_back(TvSpriteAnim{.entity = sibling});
  // This reference is read again after the destroy, so destroying entities may free their rows but
  // must keep the component's record.
  TvComponentRecord& record = world.components[tvComponentKey("Health")];
  record.storage.stride = 4;
  const std::uint8_t row[4] = {1, 2, 3, 4};
  record.storage.insert(grandchild, row);

  world.destroy(root);

  for (TvEntityId gone : {root, child, grandchild, sibling}) {
    EXPECT_FALSE(world.isAlive(gone));
    // A self index of 0 marks a slot as free.
    EXPECT_EQ(world.slots[gone.index].self.index, 0u);
    EXPECT_EQ(world.flags[gone.index], 0);
  }
  EXPECT_EQ(world.liveCount, 1u);
  // The root has the lowest index of the four freed slots, so the next spawn looks there first.
  EXPECT_EQ(world.nextFree, root.index);
  EXPECT_EQ(world.getEntityNamed("deep"), TvEntityId{});
  EXPECT_EQ(world.getEntityNamed("kept"), keep);
  EXPECT_TRUE(world.textStrings.empty());
  EXPECT_TRUE(world.texts.empty());
  EXPECT_TRUE(world.cameras.empty());
  EXPECT_TRUE(world.maps.empty());
  EXPECT_EQ(world.transforms[grandchild.index], TvTransform{});
  EXPECT_EQ(world.sprites[child.index], TvSpriteData{});
  // Only the subtree's tweens go; the one of the unrelated entity must survive.
  ASSERT_EQ(world.tweens().size(), 1u);
  EXPECT_EQ(world.tweens()[0].entity, keep);
  EXPECT_TRUE(world.animations().empty());
  EXPECT_TRUE(world.spriteAnims.empty());
  EXPECT_FALSE(record.storage.has(grandchild));
  // The row is not removed but listed for reuse, so other rows would keep their places.
  EXPECT_EQ(record.storage.freeRows, std::vector<std::uint64_t>{0});
  EXPECT_TRUE(world.childrenOf(keep).empty());
}

TEST(WorldHierarchy, ReparentingMovesTheEntityAndItsSubtreeDepths) {
  World world;
  const TvEntityId a = world.spawn(0);
  const TvEntityId b = world.spawn(0);
  const TvEntityId c = world.spawn(0);
  const TvEntityId d = world.spawn(0);
  const TvEntityId e = world.spawn(0);
  world.setParent(c, a);
  world.setParent(d, a);
  world.setParent(e, c);
  world.setParent(b, d);  // b under d under a: depth 2
  // Children are listed in the order in which they joined.
  EXPECT_EQ(world.childrenOf(a), (std::vector<TvEntityId>{c, d}));
  EXPECT_EQ(world.depthOf(b), 2);

  world.setParent(c, b);  // c (with e) moves under b
  EXPECT_EQ(world.childrenOf(a), std::vector<TvEntityId>{d});
  EXPECT_EQ(world.numberOfChildrenOf(a), 1u);
  EXPECT_EQ(world.childrenOf(b), std::vector<TvEntityId>{c});
  EXPECT_EQ(world.parentOf(c), b);
  // b is at depth 2, so c lands on 3 and its child e follows to 4 although e itself was not
  // reparented.
  EXPECT_EQ(world.depthOf(c), 3);
  EXPECT_EQ(world.depthOf(e), 4);
  // c stood before d in the list, so taking it out must clear d's link back to it.
  EXPECT_EQ(world.slots[d.index].prevSibling, TvEntityId{});

  // c becomes a root at depth 0 and keeps e, which drops from 4 to 1.
  world.unsetParent(c);
  EXPECT_EQ(world.parentOf(c), TvEntityId{});
  EXPECT_EQ(world.depthOf(c), 0);
  EXPECT_EQ(world.depthOf(e), 1);
  EXPECT_TRUE(world.childrenOf(b).empty());
  // The null handle is a valid question here: it has no children and no parent.
  EXPECT_TRUE(world.childrenOf(TvEntityId{}).empty());
  EXPECT_EQ(world.parentOf(TvEntityId{}), TvEntityId{});
}

TEST(WorldHierarchy, VisibilityFollowsAnInvisibleParent) {
  World world;
  const TvEntityId parent = world.spawn(0);
  const TvEntityId child = world.spawn(0);
  const TvEntityId grandchild = world.spawn(0);
  world.setParent(child, parent);
  world.setParent(grandchild, child);

  world.setVisible(parent, false);
  EXPECT_FALSE(world.isWorldVisible(parent));
  // isVisible reads the entity's own setting, while isWorldVisible also needs every ancestor to be
  // visible.
  EXPECT_TRUE(world.isVisible(child));
  EXPECT_FALSE(world.isWorldVisible(child));
  EXPECT_FALSE(world.isWorldVisible(grandchild));

  world.setVisible(child, false);
  // Showing the parent again must not override the child's own setting, which goes on hiding the
  // child and the grandchild.
  world.setVisible(parent, true);
  EXPECT_TRUE(world.isWorldVisible(parent));
  EXPECT_FALSE(world.isWorldVisible(child));
  EXPECT_FALSE(world.isWorldVisible(grandchild));

  world.setVisible(child, true);
  EXPECT_TRUE(world.isWorldVisible(grandchild));

  // Joining a hidden parent hides; leaving it shows again.
  const TvEntityId hidden = world.spawn(0);
  world.setVisible(hidden, false);
  world.setParent(child, hidden);
  EXPECT_FALSE(world.isWorldVisible(grandchild));
  world.unsetParent(child);
  EXPECT_TRUE(world.isWorldVisible(grandchild));
}

TEST(WorldHierarchy, RefusedParentEditsChangeNothing) {
  struct Case {
    const char* what;
    int child;   // index into the fixture's entities; -1 a destroyed entity
    int parent;
    TvParentOutcome expected;
  };
  // Fixture: 0 root, 1 under 0, 2 under 1; 3 separate and hidden; dead is destroyed.
  const Case cases[] = {
      {"self", 1, 1, TvParentOutcome::OwnAncestor},
      {"own child", 0, 1, TvParentOutcome::OwnAncestor},
      {"own grandchild", 0, 2, TvParentOutcome::OwnAncestor},
      {"dead parent", 3, -1, TvParentOutcome::DeadParent},
      {"dead child", -1, 3, TvParentOutcome::DeadChild},
  };
  // Each case gets a new world, so one wrongly accepted edit cannot affect the next.
  for (const Case& c : cases) {
    World world;
    std::vector<TvEntityId> e = spawnMany(world, 4);
    const TvEntityId dead = world.spawn(0);
    world.destroy(dead);
    world.setParent(e[1], e[0]);
    world.setParent(e[2], e[1]);
    world.setVisible(e[3], false);
    // The copy is the reference for "nothing changed": the slots hold the links and the flags hold
    // depth and visibility.
    const World before = world;

    const TvEntityId child = c.child < 0 ? dead : e[c.child];
    const TvEntityId parent = c.parent < 0 ? dead : e[c.parent];
    EXPECT_EQ(world.setParent(child, parent), c.expected) << c.what;
    EXPECT_EQ(world.slots, before.slots) << c.what;
    EXPECT_EQ(world.flags, before.flags) << c.what;
  }
  EXPECT_STREQ(tvParentOutcomeText(TvParentOutcome::DeadParent), "the parent entity no longer exists");
  EXPECT_STREQ(tvParentOutcomeText(TvParentOutcome::OwnAncestor), "an entity cannot become its own ancestor");
}

TEST(WorldHierarchy, AHundredThousandDeepChainWorksWithoutRecursion) {
  // Deep enough that a walk using one stack frame per level would risk overflowing the stack.
  constexpr int kDepth = 100000;
  World world;
  const TvEntityId other = world.spawn(0);
  std::vector<TvEntityId> chain{world.spawn(0)};
  for (int i = 1; i < kDepth; ++i) {
    chain.push_back(world.spawn(0));
    ASSERT_EQ(world.setParent(chain[i], chain[i - 1]), TvParentOutcome::Done);
  }
  // 99999 leaves 159 after wrapping at 256, so the stored depth is not the true level once a chain
  // passes 255.
  EXPECT_EQ(world.depthOf(chain.back()), (kDepth - 1) & kTvFlagDepthMask);  // wraps in 8 bits

  // The bottom cannot take the top as a child.
  EXPECT_EQ(world.setParent(chain.front(), chain.back()), TvParentOutcome::OwnAncestor);

  world.setVisible(chain.front(), false);
  EXPECT_FALSE(world.isWorldVisible(chain.back()));
  world.setVisible(chain.front(), true);
  EXPECT_TRUE(world.isWorldVisible(chain.back()));

  world.transforms[other.index] = {5, 0, 1, 1, 0};
  // Only the top gets a scale of 1. The links below keep their default scale of zero, which
  // collapses their offsets onto the top's position.
  world.transforms[chain.front().index] = {0, 0, 1, 1, 0};
  ASSERT_EQ(world.setParent(chain.front(), other), TvParentOutcome::Done);
  // One more level over the whole chain: 100000 leaves 160 after wrapping.
  EXPECT_EQ(world.depthOf(chain.back()), kDepth & kTvFlagDepthMask);
  float x = 0, y = 0;
  world.worldPosition(chain.back(), &x, &y);
  EXPECT_EQ(x, 5.0f);  // zero scales below the top, then the new parent's translation
  world.worldPosition(chain.front(), &x, &y);
  EXPECT_EQ(x, 5.0f);

  TvEntityId walked = chain.front();
  // Starts at 1 for the top itself, which the walk does not return. _dfsNext gives index 0 once
  // the subtree of its second argument is done.
  int count = 1;
  while ((walked = world._dfsNext(walked, chain.front())).index != 0) ++count;
  EXPECT_EQ(count, kDepth);

  // Frees all 100000 entities of the chain; only the new parent stays alive, and it must drop its
  // link to them.
  world.destroy(chain.front());
  EXPECT_EQ(world.liveCount, 1u);
  EXPECT_TRUE(world.childrenOf(other).empty());
}

TEST(WorldPosition, ThroughScaleRotationAndTranslationOfTheParent) {
  World world;
  const TvEntityId parent = world.spawn(0);
  const TvEntityId child = world.spawn(0);
  // The order is x, y, scale x, scale y, rotation in degrees. The child's (10, 0) is scaled to
  // (20, 0), turned by 90 degrees to (0, 20) and moved to (100, 20).
  world.transforms[parent.index] = {100, 0, 2, 2, 90};
  world.transforms[child.index] = {10, 0, 1, 1, 0};
  world.setParent(child, parent);
  float x = 0, y = 0;
  world.worldPosition(child, &x, &y);
  // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance. The
  // parent has no transform above it and is compared exactly.
  EXPECT_NEAR(x, 100.0f, 1e-4);
  EXPECT_NEAR(y, 20.0f, 1e-4);
  world.worldPosition(parent, &x, &y);
  EXPECT_EQ(x, 100.0f);
  EXPECT_EQ(y, 0.0f);
}

TEST(WorldNames, SetReplaceRemoveAndLookUpInSlotOrder) {
  World world;
  std::vector<TvEntityId> e = spawnMany(world, 3);
  world.setEntityName(e[2], "hero");
  // The lower slot gets the name second, so the lookup below can only return it by slot order and
  // not by the order of naming.
  world.setEntityName(e[1], "hero");
  world.setEntityName(e[0], "villain");
  EXPECT_EQ(world.getEntityNamed("hero"), e[1]);
  // A prefix does not match; the whole name has to be equal.
  EXPECT_EQ(world.getEntityNamed("her"), TvEntityId{});
  world.setEntityName(e[0], "boss");
  EXPECT_EQ(world.entityName(e[0]), "boss");
  // Setting an empty name removes it, so the lookup falls through to the next entity with the
  // name.
  world.setEntityName(e[1], "");
  EXPECT_EQ(world.entityName(e[1]), "");
  EXPECT_EQ(world.getEntityNamed("hero"), e[2]);
}

TEST(WorldLog, NumbersRiseAcrossClearedTicks) {
  World world;
  const TvEntityId e = world.spawn(0);
  world.log(kTvLogScript, "one", {});
  world.log(kTvLogWarning, "two", e);
  // Drops the lines but not the counter. The first two lines were numbers 0 and 1, so the next is
  // 2, and the counter then holds 3 for the one after.
  world.clearLog();
  world.log(kTvLogError, "three", e);
  ASSERT_EQ(world.logLines().size(), 1u);
  EXPECT_EQ(world.logLines()[0].number, 2u);
  EXPECT_EQ(world.logLines()[0].message, "three");
  EXPECT_EQ(world.logLines()[0].level, kTvLogError);
  EXPECT_EQ(world.logLines()[0].entity, e);
  EXPECT_EQ(world.logCounter, 3u);
}
