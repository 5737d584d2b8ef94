// The exporter's bulk steps: signing a share upload of the largest size the
// service takes (20 MB, reported in bytes a second), writing a stored ZIP of
// 2,000 entries totalling 20 MB, as a web export of a large project does, and
// the whole web export of a 20 MB project with the peak memory it holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "editor/capi/tvu_export.h"
#include "editor/capi/tvu_settings.h"
#include "editor/export/stored_zip.h"
#include "test-support/export_runtime.h"

namespace {

constexpr uint32_t kShareLimit = 20 * 1024 * 1024;
constexpr int kEntries = 2000;

std::vector<uint8_t> patterned(size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  uint32_t x = seed * 2654435761u + 1;
  for (uint8_t& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  return bytes;
}

void BM_ShareSign20MB(benchmark::State& state) {
  const std::vector<uint8_t> body = patterned(kShareLimit, 1);
  const std::string key = "a-share-signing-key-of-the-build";
  char out[65];
  for (auto _ : state) {
    const uint32_t code = tvu_share_sign(body.data(), static_cast<uint32_t>(body.size()),
                                         reinterpret_cast<const uint8_t*>(key.data()),
                                         static_cast<uint32_t>(key.size()), out);
    if (code != 0) state.SkipWithError("signing refused the body");
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kShareLimit);
}
BENCHMARK(BM_ShareSign20MB)->Unit(benchmark::kMillisecond);

void BM_ZipStored2000Entries20MB(benchmark::State& state) {
  std::vector<tvu::exporter::Entry> entries;
  entries.reserve(kEntries);
  const size_t each = kShareLimit / kEntries;
  for (int i = 0; i < kEntries; ++i) {
    entries.push_back({"assets/folder" + std::to_string(i % 20) + "/file" + std::to_string(i) + ".png",
                       patterned(each, static_cast<uint32_t>(i))});
  }
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> zip = tvu::exporter::zipStored(entries, 1700000000);
    if (zip.empty()) state.SkipWithError("the archive was refused");
    size = zip.size();
    benchmark::DoNotOptimize(zip.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ZipStored2000Entries20MB)->Unit(benchmark::kMillisecond);

// A project of 200 pictures of 100 KB in 20 folders, read, supplied with
// stand-in runtime files and built as a web export, in project bytes a second.
// "peak_MB" is the most the build held at once beyond what was held before it.
void BM_ExportWebBuild20MB(benchmark::State& state) {
  constexpr int kPictures = 200;
  std::vector<tvu::exporter::Entry> files{{"settings.tavloproj", {}}, {"main.py", {'p', 'a', 's', 's', '\n'}}};
  const std::string settings = R"({"title": "Big Game"})";
  files[0].bytes.assign(settings.begin(), settings.end());
  for (int i = 0; i < kPictures; ++i) {
    files.push_back({"art/folder" + std::to_string(i % 20) + "/picture" + std::to_string(i) + ".png",
                     patterned(kShareLimit / kPictures, static_cast<uint32_t>(i))});
  }
  const std::vector<uint8_t> project = tvu::exporter::zipStored(files, 1700000000);
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = tavlo_bench::liveBytes();
    tavlo_bench::resetPeakBytes();
    TVUExport* exporter = tvu_export_create(TVU_EXPORT_WEB);
    tvu_export_set_time(exporter, 1700000000);
    tvu_export_set_project(exporter, project.data(), static_cast<uint32_t>(project.size()));
    TVUExportNeed need{};
    for (uint32_t i = 0; tvu_export_need(exporter, i, &need); ++i) {
      const std::vector<uint8_t> bytes = tavlo_test::standInRuntime(need.name);
      tvu_export_supply(exporter, need.name, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    if (!tvu_export_build(exporter)) state.SkipWithError(tvu_export_error(exporter));
    uint32_t length = 0;
    benchmark::DoNotOptimize(tvu_export_zip(exporter, &length));
    peak = std::max(peak, tavlo_bench::peakBytes() - before);
    tvu_export_destroy(exporter);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * project.size()));
  state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExportWebBuild20MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
