// Physics of a crowd that never comes to rest: 2,000 bodies of 8 x 8 crowded into
// 200 x 200 pixels under one wrapping 256 x 256 map of 16-pixel cells (one cell in 16
// solid), whose velocities a script sets every tick to chase a point circling the
// crowd, as a swarm of enemies chasing the player would. No body starts a tick as it
// started the last one, so every body searches the body grid every tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/world.h"

namespace {

constexpr int kBodies = 2000;
constexpr std::uint16_t kMapCells = 256;
constexpr std::uint16_t kCellPixels = 16;
constexpr int kSolidOneIn = 16;
constexpr std::int32_t kCrowdSpan = 200;
constexpr std::int32_t kBodySide = 8;
constexpr double kChaseSpeed = 4 * 65536.0;  // 16.16 pixels a tick
constexpr double kTargetRadius = 150;
constexpr double kTargetTurn = 0.05;  // radians a tick

std::vector<TvEntityId> crowdWorld(World& world) {
  std::mt19937 random(7);
  TvGridMapData header;
  header.rows = header.columns = kMapCells;
  header.cellWidth = header.cellHeight = kCellPixels;
  header.wrapX = header.wrapY = 1;
  std::vector<TvGridCell> cells(std::size_t{kMapCells} * kMapCells);
  for (TvGridCell& cell : cells) {
    if (random() % kSolidOneIn == 0) cell = {1, 0, 0};
  }
  const TvEntityId map = world.spawn(0);
  world.setGridMap(map, header, std::move(cells), {});
  std::uniform_int_distribution<std::int32_t> place(0, kCrowdSpan - kBodySide);
  std::vector<TvEntityId> bodies;
  for (int i = 0; i < kBodies; ++i) {
    const TvEntityId id = world.spawn(0);
    world.setParent(id, map);
    world.bodies[id.index] = {1, 0, {}, 1u, place(random), place(random), kBodySide, kBodySide, 0, 0, 0, 0};
    bodies.push_back(id);
  }
  return bodies;
}

// What the chasing script does before the step: every body heads for the target.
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
  const std::vector<TvEntityId> bodies = crowdWorld(world);
  GridMapCollisions hits;
  std::size_t bodyHits = 0;
  double angle = 0;
  for (auto _ : state) {
    state.PauseTiming();
    angle += kTargetTurn;
    chase(world, bodies, kCrowdSpan / 2 + kTargetRadius * std::cos(angle),
          kCrowdSpan / 2 + kTargetRadius * std::sin(angle));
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

