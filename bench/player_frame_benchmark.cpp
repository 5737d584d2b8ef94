// The player's per-frame CPU work without OpenGL: the Engine's draw list of
// 10,000 sprites, and the expansion of each batch into the triangle list the
// renderer uploads (6 vertices of 32 bytes per quad), with the sprites in one
// batch and in 100 batches of 100.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"
#include "shells/desktop/batch_vertices.h"
#include "test-support/png_writer.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kPictureSize = 16;

// A started Engine whose World holds the sprites, spread over `textures` pictures in
// runs of consecutive sprites, so each picture makes one batch; resources built by one tick.
struct SpriteScene {
  explicit SpriteScene(int textures) {
    engine.setScriptRuntime(&runtime);
    engine.start();
    std::vector<std::uint32_t> handles;
    for (int t = 0; t < textures; ++t) {
      const std::string name = "sheet" + std::to_string(t);
      delegate.files[name + ".png"] = tavlo_test::solidPng(kPictureSize, kPictureSize);
      handles.push_back(delegate.getTexture(name).handle);
    }
    const int perTexture = kSprites / textures;
    for (int i = 0; i < kSprites; ++i) {
      const TvEntityId id = engine.world.spawn(0);
      engine.world.transforms[id.index] = {float(i % 320), float((i / 320) % 180), 1, 1, 0};
      engine.world.sprites[id.index] = {.image = handles[i / perTexture], .sourceWidth = kPictureSize,
                                        .sourceHeight = kPictureSize, .r = 1, .g = 1, .b = 1, .a = 1};
    }
    engine.update(TvInputData{}, nullptr);
  }

  TestDelegate delegate;
  FakeScriptRuntime runtime;
  Engine engine{&delegate};
};

void BM_EngineRender(benchmark::State& state) {
  SpriteScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const TvRenderFrame frame = scene.engine.render();
    benchmark::DoNotOptimize(frame.quadCount);
  }
  const TvRenderFrame frame = scene.engine.render();
  state.counters["batches"] = frame.batchCount;
  state.counters["quads"] = frame.quadCount;
}
BENCHMARK(BM_EngineRender)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// One frame's batches expanded one after another into the renderer's reused buffer.
void BM_BatchExpansion(benchmark::State& state) {
  SpriteScene scene(static_cast<int>(state.range(0)));
  const TvRenderFrame frame = scene.engine.render();
  std::vector<TvVertex> vertices;
  for (auto _ : state) {
    for (std::uint32_t b = 0; b < frame.batchCount; ++b) {
      const TvRenderBatch& batch = frame.batches[b];
      expandQuads(frame.quads + batch.firstQuad, batch.quadCount, vertices);
      benchmark::DoNotOptimize(vertices.data());
      benchmark::ClobberMemory();
    }
  }
  state.counters["batches"] = frame.batchCount;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * frame.quadCount * kVerticesPerQuad *
                          static_cast<std::int64_t>(sizeof(TvVertex)));
}
BENCHMARK(BM_BatchExpansion)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
