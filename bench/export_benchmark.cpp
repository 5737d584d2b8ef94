// The exporter's two bulk steps: signing a share upload of the largest size the
// service takes (20 MB, reported in bytes a second), and writing a stored ZIP of
// 2,000 entries totalling 20 MB, as a web export of a large project does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/capi/tvu_settings.h"
#include "editor/export/stored_zip.h"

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

}  // namespace

BENCHMARK_MAIN();
