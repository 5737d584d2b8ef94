// Queries: the evaluations of queryAll against a plain filter, iteration after a
// cursor and over a subtree.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/world.h"

namespace {

// The queries are checked against an oracle, plainFilter, which asks entityMatchesQuery about one
// slot at a time, so a faster evaluation in queryAll must give the same entities in the same
// ascending order. A world is set up with declare first and give after it, because give takes the
// row size from the declared store. One test uses a hand-made table, one uses random worlds large
// enough to reach the different evaluations, and the last walks a tree. The iterators start from
// an empty id, take the previous result as cursor and end with index 0.
const std::uint64_t kA = tvComponentKey("A");
const std::uint64_t kB = tvComponentKey("B");
const std::uint64_t kMarker = tvComponentKey("M");
const std::uint64_t kGhost = tvComponentKey("Ghost");  // declared by no script

void declare(World& world) {
  world.components[kA].storage.stride = 4;
  world.components[kB].storage.stride = 8;
  // Naming the key is enough to create its entry; the stride keeps its default, and give() treats
  // a stride of 0 as a marker without row data.
  world.components[kMarker];
}

void give(World& world, std::uint64_t key, TvEntityId id) {
  TvStorage& storage = world.components[key].storage;
  // A second give leaves the existing row alone, which the random test relies on when it picks an
  // entity that already has the component.
  if (storage.has(id)) return;
  if (storage.stride == 0) {
    storage.set_marker(id, true);
  } else {
    // The row only needs the right length, since queries look at presence and not at contents; the
    // fill is the low byte of the index, so entity 300 gets 44.
    const std::vector<std::uint8_t> row(storage.stride, static_cast<std::uint8_t>(id.index));
    storage.insert(id, row.data());
  }
}

TvEntityQuery query(std::vector<std::uint64_t> with, std::vector<std::uint64_t> without, std::uint32_t withBuiltins,
                    std::uint32_t withoutBuiltins) {
  TvEntityQuery q;
  q.withCount = with.size();
  q.withoutCount = without.size();
  // Nothing checks the length, so the lists must fit the query's arrays. The longest here are
  // three with-keys and four without-keys.
  std::copy(with.begin(), with.end(), q.with);
  std::copy(without.begin(), without.end(), q.without);
  q.withBuiltins = withBuiltins;
  q.withoutBuiltins = withoutBuiltins;
  return q;
}

std::vector<std::uint32_t> indices(const std::vector<TvEntityId>& ids) {
  std::vector<std::uint32_t> out;
  for (TvEntityId id : ids) out.push_back(id.index);
  return out;
}

// Every matching entity, by testing each slot on its own.
std::vector<TvEntityId> plainFilter(const World& world, const TvEntityQuery& q) {
  std::vector<TvEntityId> out;
  // Slot 0 is skipped because index 0 means no entity, and a slot whose self index is 0 holds none
  // either. Rising order makes the result comparable with queryAll element by element.
  for (std::uint32_t i = 1; i < world.capacity; ++i) {
    if (world.slots[i].self.index != 0 && world.entityMatchesQuery(world.slots[i].self, q)) {
      out.push_back(world.slots[i].self);
    }
  }
  return out;
}

}  // namespace

TEST(Queries, TableOverOneWorld) {
  World world;
  declare(world);
  // The empty first element shifts the list so that e[i] is the entity with index i, as the
  // expected lists below assume.
  std::vector<TvEntityId> e{{}};
  for (int i = 1; i <= 7; ++i) e.push_back(world.spawn(0));
  // The A store is filled in reverse index order.
  for (int i : {7, 6, 2, 1}) give(world, kA, e[i]);
  give(world, kMarker, e[2]);
  give(world, kMarker, e[4]);
  // Sprites are addressed directly by entity index, and a nonzero image is what makes an entity
  // count as having one. Cameras and texts are instead created by naming their key.
  world.sprites[e[1].index].image = 1;
  world.sprites[e[3].index].image = 1;
  world.sprites[e[6].index].image = 1;
  world.cameras[e[2]];
  world.cameras[e[6]];
  world.texts[e[3]];
  // Entity 7 had A, so destroying it must also take it out of that store: queries for A expect 1,
  // 2 and 6.
  world.destroy(e[7]);
  // Bare entities make the table large enough for small stores to be walked.
  std::vector<std::uint32_t> everyLive = {1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 25; ++i) everyLive.push_back(world.spawn(0).index);

  struct Case {
    const char* what;
    TvEntityQuery q;
    std::vector<std::uint32_t> expected;
  };
  // The sets behind the results are A = 1, 2, 6, marker = 2, 4, sprite = 1, 3, 6, camera = 2, 6
  // and text = 3. For example, A with a sprite leaves 1 and 6, and excluding cameras then leaves
  // 1.
  const Case cases[] = {
      {"a key no script declares", query({kGhost}, {}, 0, 0), {}},
      {"a declared and an undeclared key", query({kA, kGhost}, {}, 0, 0), {}},
      {"no conditions", query({}, {}, 0, 0), everyLive},
      {"a dense builtin only", query({}, {}, kTvBuiltinSprite, 0), {1, 3, 6}},
      {"a store filled in reverse", query({kA}, {}, 0, 0), {1, 2, 6}},
      {"an undeclared without-key", query({}, {kGhost}, 0, 0), everyLive},
      {"with and without keys", query({kA}, {kMarker}, 0, 0), {1, 6}},
      {"keys with builtin masks", query({kA}, {}, kTvBuiltinSprite, kTvBuiltinCamera), {1}},
      {"a builtin map drives", query({}, {}, kTvBuiltinCamera | kTvBuiltinSprite, 0), {6}},
      {"a marker without sprites", query({kMarker}, {}, 0, kTvBuiltinSprite), {2, 4}},
      {"text without A", query({}, {kA}, kTvBuiltinText, 0), {3}},
      {"a bit that names no builtin", query({}, {}, 512, 0), {}},
  };
  // Starts with a leftover id, so the first case, which expects nothing, also shows that queryAll
  // replaces the old contents instead of appending.
  std::vector<TvEntityId> out{{99, 9}};
  for (const Case& c : cases) {
    world.queryAll(c.q, out);
    EXPECT_EQ(indices(out), c.expected) << c.what;
    EXPECT_EQ(out, plainFilter(world, c.q)) << c.what;
  }
  // Three A rows among 31 live entities make walking the store worthwhile. The last query below
  // has just a sprite flag and an excluded key, neither of which offers a list of candidates to
  // walk.
  EXPECT_EQ(world.queryEvaluation(query({kA}, {}, 0, 0)), TvQueryEvaluation::DriverWalk);
  EXPECT_EQ(world.queryEvaluation(query({kGhost}, {}, 0, 0)), TvQueryEvaluation::Empty);
  EXPECT_EQ(world.queryEvaluation(query({}, {kA}, kTvBuiltinSprite, 0)), TvQueryEvaluation::FullScan);

  // Requiring a camera when none exists is settled before any entity is looked at.
  world.cameras.clear();
  const TvEntityQuery cameras = query({}, {}, kTvBuiltinCamera, 0);
  EXPECT_EQ(world.queryEvaluation(cameras), TvQueryEvaluation::Empty);
  world.queryAll(cameras, out);
  EXPECT_TRUE(out.empty());
}

TEST(Queries, EveryEvaluationAgreesWithAPlainFilter) {
  // The fixed seed makes a failing round repeatable with the same build.
  std::mt19937 random(2024);
  // Indexed by the numeric value of TvQueryEvaluation, so a new enumerator needs a larger array.
  int seen[4] = {};
  for (int round = 0; round < 12; ++round) {
    World world;
    declare(world);
    std::vector<TvEntityId> live;
    const int size = 50 + static_cast<int>(random() % 1500);
    // How common each component is in this world: rare ones make driver walks,
    // common ones driver masks.
    const unsigned rareA = 1 + random() % 40;
    const unsigned rareCamera = 1 + random() % 40;
    // Two thirds of the steps spawn, a sixth destroy and a sixth move a component, so the world
    // ends near the chosen size: for 600, 1200 steps spawn about 800 and destroy about 200.
    for (int step = 0; step < size * 2; ++step) {
      if (live.empty() || random() % 3 != 0) {
        const TvEntityId id = world.spawn(0);
        live.push_back(id);
        if (random() % 100 < rareA) give(world, kA, id);
        if (random() % 2) give(world, kB, id);
        if (random() % 4 == 0) give(world, kMarker, id);
        if (random() % 2) world.sprites[id.index].image = 1;
        if (random() % 100 < rareCamera) world.cameras[id];
        if (random() % 5 == 0) world.texts[id];
      } else {
        // Destroy, or move a component elsewhere so rows are reused.
        const std::size_t at = random() % live.size();
        if (random() % 2) {
          world.destroy(live[at]);
          // The last entry fills the gap, which is cheap and harmless because the order of live
          // does not matter.
          live[at] = live.back();
          live.pop_back();
        } else {
          // The chosen entity may have no B, and the receiver may already have one or be the same
          // entity, so these cases are exercised too.
          world.components[kB].storage.remove(live[at]);
          give(world, kB, live[random() % live.size()]);
        }
      }
    }
    const std::uint64_t keys[] = {kA, kB, kMarker, kGhost};
    for (int q = 0; q < 40; ++q) {
      std::vector<std::uint64_t> with, without;
      for (std::uint64_t key : keys) {
        const unsigned pick = random() % 6;
        // One draw per key keeps a key from being both required and excluded. The undeclared key
        // is never required, since that would leave the query without results.
        if (pick == 0 && key != kGhost) with.push_back(key);
        if (pick == 1) without.push_back(key);
      }
      const std::uint32_t builtins[] = {0, kTvBuiltinSprite, kTvBuiltinCamera, kTvBuiltinText,
                                        kTvBuiltinCamera | kTvBuiltinSprite};
      // Text can be required and excluded at once; the result is then empty, and both sides have
      // to agree on that.
      const TvEntityQuery tq = query(with, without, builtins[random() % 5], random() % 3 ? 0u : std::uint32_t{kTvBuiltinText});
      std::vector<TvEntityId> out;
      world.queryAll(tq, out);
      const std::vector<TvEntityId> expected = plainFilter(world, tq);
      ASSERT_EQ(out, expected) << "round " << round << " query " << q;
      ++seen[static_cast<int>(world.queryEvaluation(tq))];

      std::vector<TvEntityId> walked;
      for (TvEntityId id = world.queryIterNext(tq, {}); id.index != 0; id = world.queryIterNext(tq, id)) {
        walked.push_back(id);
      }
      ASSERT_EQ(walked, expected);
    }
  }
  // Agreement proves little about an evaluation that never ran, so each one that looks at entities
  // must have occurred. A change to the sizes or rarities above can make this fail.
  EXPECT_GT(seen[static_cast<int>(TvQueryEvaluation::DriverWalk)], 0);
  EXPECT_GT(seen[static_cast<int>(TvQueryEvaluation::DriverMask)], 0);
  EXPECT_GT(seen[static_cast<int>(TvQueryEvaluation::FullScan)], 0);
}

TEST(Queries, DescendantsInPreOrder) {
  World world;
  const TvEntityId root = world.spawn(0);
  const TvEntityId a = world.spawn(0);
  const TvEntityId b = world.spawn(0);
  const TvEntityId a1 = world.spawn(0);
  const TvEntityId a2 = world.spawn(0);
  const TvEntityId a11 = world.spawn(0);
  const TvEntityId b1 = world.spawn(0);
  const TvEntityId outside = world.spawn(0);
  world.setParent(a, root);
  world.setParent(b, root);
  world.setParent(a1, a);
  world.setParent(a2, a);
  world.setParent(a11, a1);
  world.setParent(b1, b);

  const auto walk = [&](const TvEntityQuery& q, TvEntityId from, bool includeSelf) {
    std::vector<TvEntityId> out;
    for (TvEntityId id = world.queryDescendantIterNext(q, from, {}, includeSelf); id.index != 0;
         id = world.queryDescendantIterNext(q, from, id, includeSelf)) {
      out.push_back(id);
    }
    return out;
  };
  const TvEntityQuery all = query({}, {}, 0, 0);
  // Each child is followed by its whole subtree before its next sibling, and siblings come in the
  // order they were attached.
  EXPECT_EQ(walk(all, root, false), (std::vector<TvEntityId>{a, a1, a11, a2, b, b1}));
  EXPECT_EQ(walk(all, root, true), (std::vector<TvEntityId>{root, a, a1, a11, a2, b, b1}));
  EXPECT_EQ(walk(all, a, false), (std::vector<TvEntityId>{a1, a11, a2}));
  EXPECT_TRUE(walk(all, outside, false).empty());
  EXPECT_EQ(walk(all, outside, true), std::vector<TvEntityId>{outside});

  for (TvEntityId id : {root, a11, b}) world.sprites[id.index].image = 1;
  const TvEntityQuery sprites = query({}, {}, kTvBuiltinSprite, 0);
  // a11 is found although its ancestors a and a1 have no sprite: an entity that fails the query is
  // left out, but its subtree is still walked.
  EXPECT_EQ(walk(sprites, root, false), (std::vector<TvEntityId>{a11, b}));
  EXPECT_EQ(walk(sprites, root, true), (std::vector<TvEntityId>{root, a11, b}));
}
