// Engine benchmarks: copying a populated World over its previous copy, as the editor's
// snapshot ring does after every tick, queries over such a World by each of the ways
// a query is evaluated, and one tick's worth of near queries.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/allocation_count.h"
#include "engine/world.h"

namespace {

constexpr int kEntities = 10000;
constexpr std::uint32_t kSeed = 12345;

// A game-like World: sprites on most entities, bodies and shapes on some, a few
// cameras, texts and maps, names, two script components, tweens and stored values.
World populatedWorld(int entities) {
  World world;
  std::mt19937 random(kSeed);
  TvComponentRecord& health = world.components[tvComponentKey("Health")];
  health.schema.name = "Health";
  health.storage.stride = 8;
  TvComponentRecord& enemy = world.components[tvComponentKey("Enemy")];
  enemy.schema.name = "Enemy";
  TvComponentRecord& boss = world.components[tvComponentKey("Boss")];
  boss.schema.name = "Boss";
  boss.storage.stride = 8;
  const std::uint8_t row[8] = {};
  std::vector<TvEntityId> ids;
  for (int i = 0; i < entities; ++i) {
    const TvEntityId id = world.spawn(static_cast<std::uint8_t>(random() % 4));
    ids.push_back(id);
    world.transforms[id.index] = {float(random() % 4000), float(random() % 4000), 1, 1, 0};
    if (random() % 10 < 8) world.sprites[id.index] = {.image = static_cast<std::uint32_t>(1 + random() % 8), .sourceWidth = 16, .sourceHeight = 16};
    if (random() % 10 < 3) world.bodies[id.index].present = 1;
    if (random() % 10 < 2) world.shapes[id.index].kind = kTvShapeRect;
    if (random() % 10 < 5) health.storage.insert(id, row);
    if (random() % 10 < 2) enemy.storage.set_marker(id, true);
    if (random() % 100 < 1) boss.storage.insert(id, row);
    if (random() % 10 < 3) world.setEntityName(id, "entity " + std::to_string(i));
    if (random() % 100 < 5) {
      world.texts[id] = TvTextData{};
      world.textStrings[id] = "score: " + std::to_string(i);
    }
    if (random() % 100 < 10) world.addTween({.entity = id, .to = 100, .duration = 1});
    if (i > 0 && random() % 10 < 3) world.setParent(id, ids[random() % i]);
  }
  world.cameras[ids[0]].zoom = 1;
  TvGridMapData& map = world.maps[ids[1]];
  map.rows = 64;
  map.columns = 64;
  map.cells.resize(64 * 64);
  for (int i = 0; i < 50; ++i) {
    TvStoredValue value;
    value.intValue = i;
    world.storage["key " + std::to_string(i)] = value;
  }
  return world;
}

void BM_WorldCopyOverPreviousCopy(benchmark::State& state) {
  const World source = populatedWorld(static_cast<int>(state.range(0)));
  World snapshot = source;  // the ring slot already holds an earlier tick's copy
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::size_t before = tavlo_bench::allocatedBytes();
    snapshot = source;
    bytes += tavlo_bench::allocatedBytes() - before;
    benchmark::DoNotOptimize(snapshot.liveCount);
  }
  state.counters["allocated_bytes_per_copy"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WorldCopyOverPreviousCopy)->Arg(kEntities)->Unit(benchmark::kMicrosecond);


TvEntityQuery requiring(std::string_view component) {
  TvEntityQuery query;
  query.withCount = 1;
  query.with[0] = tvComponentKey(component);
  return query;
}

// One queryAll over the 10,000-entity World; the case fails when the query is not
// evaluated the way it is meant to measure.
void runQuery(benchmark::State& state, const TvEntityQuery& query, TvQueryEvaluation expected) {
  static const World world = populatedWorld(kEntities);
  if (world.queryEvaluation(query) != expected) {
    state.SkipWithError("the query is evaluated another way than this case measures");
    return;
  }
  std::vector<TvEntityId> out;
  for (auto _ : state) {
    world.queryAll(query, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["matches"] = static_cast<double>(out.size());
}

void BM_QueryRareComponent(benchmark::State& state) {
  runQuery(state, requiring("Boss"), TvQueryEvaluation::DriverWalk);
}
BENCHMARK(BM_QueryRareComponent)->Unit(benchmark::kMicrosecond);

void BM_QueryCommonComponent(benchmark::State& state) {
  runQuery(state, requiring("Health"), TvQueryEvaluation::DriverMask);
}
BENCHMARK(BM_QueryCommonComponent)->Unit(benchmark::kMicrosecond);

void BM_QueryMapBackedBuiltin(benchmark::State& state) {
  TvEntityQuery query;
  query.withBuiltins = kTvBuiltinText | kTvBuiltinSprite;
  runQuery(state, query, TvQueryEvaluation::DriverWalk);
}
BENCHMARK(BM_QueryMapBackedBuiltin)->Unit(benchmark::kMicrosecond);

void BM_QueryNoCondition(benchmark::State& state) {
  runQuery(state, TvEntityQuery{}, TvQueryEvaluation::FullScan);
}
BENCHMARK(BM_QueryNoCondition)->Unit(benchmark::kMicrosecond);

constexpr float kNearWorldSide = 4000;
constexpr int kNearQueriesPerTick = 1000;
constexpr double kNearRadius = 64;
// Steps through the entities so that the moved ones are scattered over the slots.
constexpr std::uint32_t kMoverStride = 97;

// Entities without parents spread evenly at random over a square, as a crowd of
// enemies or pickups would be.
World spreadWorld(int entities, std::mt19937& random) {
  World world;
  std::uniform_real_distribution<float> position(0, kNearWorldSide);
  for (int i = 0; i < entities; ++i) {
    const TvEntityId id = world.spawn(0);
    world.transforms[id.index] = {position(random), position(random), 1, 1, 0};
  }
  return world;
}

// One tick: the grid starts unbuilt, then 1,000 queries of radius 64 at random points,
// with `moves` entities moved (and reported) spread evenly between the queries. Up to
// 256 moves the queries check the moved ones apart; beyond that the grid is rebuilt.
void BM_NearQueriesPerTick(benchmark::State& state) {
  const int moves = static_cast<int>(state.range(0));
  std::mt19937 random(kSeed);
  World world = spreadWorld(kEntities, random);
  std::uniform_real_distribution<double> point(0, kNearWorldSide);
  std::vector<std::pair<double, double>> points(kNearQueriesPerTick);
  for (auto& p : points) p = {point(random), point(random)};
  const TvEntityQuery everyEntity;
  std::vector<TvEntityId> found;
  std::size_t listed = 0;
  std::uint32_t mover = 1;
  for (auto _ : state) {
    world.nearInvalidate();
    int moved = 0;
    for (int q = 0; q < kNearQueriesPerTick; ++q) {
      // Every move is done by the last query, none before the first.
      while (moved < moves * q / (kNearQueriesPerTick - 1)) {
        mover = (mover + kMoverStride) % (kEntities - 1) + 1;
        world.transforms[mover].x = static_cast<float>(point(random));
        world.transforms[mover].y = static_cast<float>(point(random));
        world.nearMoved(world.slots[mover].self);
        ++moved;
      }
      world.near(points[q].first, points[q].second, kNearRadius, everyEntity, found);
      listed += found.size();
    }
  }
  state.counters["found_per_query"] =
      benchmark::Counter(static_cast<double>(listed) / static_cast<double>(state.iterations() * kNearQueriesPerTick));
}
BENCHMARK(BM_NearQueriesPerTick)->ArgName("moves")->Arg(0)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// Physics: 2,000 bodies of 8 x 8 under one wrapping 256 x 256 map of 16-pixel cells
// with one cell in 16 solid, each moving 1 to 8 pixels per tick in a random direction.
// Sparse spreads them over the map; packed crowds them into 200 x 200 pixels.
constexpr int kPhysicsBodies = 2000;
constexpr std::uint16_t kPhysicsMapCells = 256;
constexpr std::uint16_t kPhysicsCellPixels = 16;
constexpr int kSolidOneIn = 16;
constexpr std::int32_t kPackedSpan = 200;
constexpr std::int32_t kBodySide = 8;

std::vector<TvEntityId> physicsWorld(World& world, std::int32_t span) {
  std::mt19937 random(7);
  TvGridMapData header;
  header.rows = header.columns = kPhysicsMapCells;
  header.cellWidth = header.cellHeight = kPhysicsCellPixels;
  header.wrapX = header.wrapY = 1;
  std::vector<TvGridCell> cells(std::size_t{kPhysicsMapCells} * kPhysicsMapCells);
  for (TvGridCell& cell : cells) {
    if (random() % kSolidOneIn == 0) cell = {1, 0, 0};
  }
  const TvEntityId map = world.spawn(0);
  world.setGridMap(map, header, std::move(cells), {});
  std::uniform_int_distribution<std::int32_t> place(0, span - kBodySide);
  std::uniform_int_distribution<std::int32_t> speed(1 << 16, 8 << 16);
  std::uniform_real_distribution<double> angle(0, 6.283185307179586);
  std::vector<TvEntityId> bodies;
  for (int i = 0; i < kPhysicsBodies; ++i) {
    const TvEntityId id = world.spawn(0);
    world.setParent(id, map);
    const double a = angle(random);
    const double v = speed(random);
    world.bodies[id.index] = {1, 0, {}, 1u, place(random), place(random), kBodySide, kBodySide,
                              static_cast<std::int32_t>(v * std::cos(a)), static_cast<std::int32_t>(v * std::sin(a)), 0, 0};
    bodies.push_back(id);
  }
  return bodies;
}

void BM_PhysicsStep(benchmark::State& state) {
  World world;
  physicsWorld(world, static_cast<std::int32_t>(state.range(0)));
  GridMapCollisions hits;
  std::size_t bodyHits = 0, tileHits = 0;
  for (auto _ : state) {
    hits.tileHits.clear();
    hits.bodyHits.clear();
    world.processBodies(&hits);
    benchmark::DoNotOptimize(hits.tileHits.data());
    bodyHits += hits.bodyHits.size();
    tileHits += hits.tileHits.size();
  }
  const auto perTick = [&](std::size_t count) {
    return benchmark::Counter(static_cast<double>(count) / static_cast<double>(state.iterations()));
  };
  state.counters["body_hits"] = perTick(bodyHits);
  state.counters["tile_hits"] = perTick(tileHits);
}
BENCHMARK(BM_PhysicsStep)
    ->ArgName("span")
    ->Arg(kPhysicsMapCells * kPhysicsCellPixels)  // sparse
    ->Arg(kPackedSpan)                            // packed
    ->Unit(benchmark::kMicrosecond);

// The packed crowd jams and then mostly replays its last moves. Here it never comes to
// rest: before every step each body heads for a point circling the crowd, as a swarm of
// enemies chasing the player would, so every body searches the body grid every tick.
constexpr double kChaseSpeed = 4 * 65536.0;  // 16.16 pixels a tick
constexpr double kChaseRadius = 150;
constexpr double kChaseTurn = 0.05;  // radians a tick

void chase(World& world, const std::vector<TvEntityId>& bodies, double targetX, double targetY) {
  for (const TvEntityId id : bodies) {
    TvBodyData& body = world.bodies[id.index];
    const double dx = targetX - body.x, dy = targetY - body.y;
    const double length = std::max(std::hypot(dx, dy), 1.0);
    body.moveX = static_cast<std::int32_t>(kChaseSpeed * dx / length);
    body.moveY = static_cast<std::int32_t>(kChaseSpeed * dy / length);
  }
}

void BM_PhysicsStepChasingCrowd(benchmark::State& state) {
  World world;
  const std::vector<TvEntityId> bodies = physicsWorld(world, kPackedSpan);
  GridMapCollisions hits;
  std::size_t bodyHits = 0;
  double angle = 0;
  for (auto _ : state) {
    state.PauseTiming();
    angle += kChaseTurn;
    chase(world, bodies, kPackedSpan / 2 + kChaseRadius * std::cos(angle),
          kPackedSpan / 2 + kChaseRadius * std::sin(angle));
    hits.tileHits.clear();
    hits.bodyHits.clear();
    state.ResumeTiming();
    world.processBodies(&hits);
    benchmark::DoNotOptimize(hits.bodyHits.data());
    bodyHits += hits.bodyHits.size();
  }
  state.counters["body_hits"] =
      benchmark::Counter(static_cast<double>(bodyHits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStepChasingCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
