// The pack library adding a large pack: 200 pictures of 256 x 256 and one of
// 4096 x 4096 (too large for a picture of its own, so it is only measured from
// its header and decoded once for the cover). Reports the time of one add and
// the most memory held during it (operator new), beside the process's peak
// resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "editor/settings/pack_library.h"
#include "test-support/png_writer.h"
#include "test-support/zip_writer.h"

namespace {

constexpr int kTiles = 200;
constexpr int kTileSide = 256;
constexpr int kBigSide = 4096;
constexpr double kKibibyte = 1024;

// A picture whose rows and columns vary, so it compresses like drawn art rather than a flat fill.
std::vector<uint8_t> patternedPng(int side, int seed) {
  std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
      p[0] = static_cast<uint8_t>(x * 3 + seed);
      p[1] = static_cast<uint8_t>(y * 5 + seed * 7);
      p[2] = static_cast<uint8_t>((x ^ y) + seed);
      p[3] = (x / 16 + y / 16) % 5 == 0 ? 0 : 255;
    }
  }
  return tavlo_test::writePng(side, side, rgba);
}

const std::vector<uint8_t>& bigPack() {
  static const std::vector<uint8_t> archive = [] {
    tavlo_test::ZipWriter zip;
    for (int i = 0; i < kTiles; ++i) {
      tavlo_test::ZipWriterEntry entry;
      entry.name = "tiles/tile" + std::to_string(i) + ".png";
      entry.data = patternedPng(kTileSide, i);
      zip.add(std::move(entry));
    }
    tavlo_test::ZipWriterEntry big;
    big.name = "backdrop.png";
    big.data = patternedPng(kBigSide, 1);
    zip.add(std::move(big));
    return zip.finish();
  }();
  return archive;
}

void BM_AddLargePack(benchmark::State& state) {
  const std::vector<uint8_t>& archive = bigPack();
  const std::string manifest = R"({"id": "big", "title": "Big Pack"})";
  size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tvu::packs::resetLibrary();
    const size_t before = tavlo_bench::liveBytes();
    tavlo_bench::resetPeakBytes();
    state.ResumeTiming();
    if (!tvu::packs::add(manifest.data(), static_cast<uint32_t>(manifest.size()), archive.data(),
                         static_cast<uint32_t>(archive.size()))) {
      state.SkipWithError("the pack was refused");
    }
    state.PauseTiming();
    peak = std::max(peak, tavlo_bench::peakBytes() - before);
    state.ResumeTiming();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["archive_MiB"] = static_cast<double>(archive.size()) / kKibibyte / kKibibyte;
  state.counters["peak_held_MiB"] = static_cast<double>(peak) / kKibibyte / kKibibyte;
  state.counters["kept_MiB"] = static_cast<double>(tavlo_bench::liveBytes()) / kKibibyte / kKibibyte;
  state.counters["process_peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / kKibibyte;
  const tvu::packs::Pack* pack = tvu::packs::find("big");
  state.SetLabel(pack != nullptr && pack->cover != 0 ? "cover made" : "no cover");
  tvu::packs::resetLibrary();
}
BENCHMARK(BM_AddLargePack)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
