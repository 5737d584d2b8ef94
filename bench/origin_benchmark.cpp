// What a template's project changed: the comparison of a 50 MB project (40
// pictures of 1 MB, 200 scripts with their side copies, 10 MB of sounds)
// against its origin, hashing every file, and again with the per-file hashes
// kept, as after a write of "storage.json" alone; and the line diff in its
// worst accepted case, two 1999-line middles with nothing in common.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/settings/origin.h"

namespace {

using namespace tvu::origin;

constexpr int kPictures = 40;
constexpr size_t kPictureBytes = 1 << 20;
constexpr int kScripts = 200;
constexpr int kScriptLines = 400;
constexpr int kSounds = 10;
constexpr size_t kSoundBytes = 1 << 20;
constexpr int kMiddle = 1999;

std::vector<uint8_t> filler(size_t size, uint32_t seed) {
  std::vector<uint8_t> out(size);
  uint32_t x = seed * 2654435761u + 1;
  for (uint8_t& b : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  return out;
}

std::vector<uint8_t> script(int n, bool edited) {
  std::string text;
  for (int i = 0; i < kScriptLines; ++i) {
    text += "def step_" + std::to_string(n) + "_" + std::to_string(i) + "(x):\n";
    text += (edited && i == kScriptLines / 2) ? "    return x * 3\n" : "    return x + 1\n";
  }
  return {text.begin(), text.end()};
}

struct Project {
  tvu::FileMap files;
  Origin origin;
};

const Project& bigProject() {
  static const Project project = [] {
    Project p;
    for (int i = 0; i < kPictures; ++i) p.files["picture" + std::to_string(i) + ".png"] = filler(kPictureBytes, i);
    for (int i = 0; i < kSounds; ++i) p.files["sound" + std::to_string(i) + ".wav"] = filler(kSoundBytes, 100 + i);
    for (int i = 0; i < kScripts; ++i) {
      const std::string name = "script" + std::to_string(i) + ".py";
      p.files[baseName(name)] = script(i, false);
      p.files[name] = script(i, i % 10 == 0);
    }
    p.origin.present = true;
    p.origin.kind = "starter";
    // The origin holds every file as it is, except the scripts' edits.
    for (const auto& [name, bytes] : p.files) {
      if (!tracked(name)) continue;
      auto side = p.files.find(baseName(name));
      p.origin.files.emplace_back(name, hashOf(side != p.files.end() ? side->second : bytes));
    }
    return p;
  }();
  return project;
}

void BM_CompareFiftyMegabytes(benchmark::State& state) {
  const Project& p = bigProject();
  for (auto _ : state) {
    Changes c = compare(p.origin, p.files);
    benchmark::DoNotOptimize(c.list.data());
  }
  state.SetBytesProcessed(state.iterations() * 50 * (1 << 20));
}
BENCHMARK(BM_CompareFiftyMegabytes)->Unit(benchmark::kMillisecond);

// The view's cache: no file changed since the last comparison.
void BM_CompareWithKeptHashes(benchmark::State& state) {
  const Project& p = bigProject();
  HashCache cache;
  cache.changeOf = [](std::string_view) { return uint64_t{1}; };
  compare(p.origin, p.files, &cache);
  for (auto _ : state) {
    Changes c = compare(p.origin, p.files, &cache);
    benchmark::DoNotOptimize(c.list.data());
  }
}
BENCHMARK(BM_CompareWithKeptHashes)->Unit(benchmark::kMillisecond);

void BM_DiffWorstAcceptedMiddle(benchmark::State& state) {
  std::string a = "first\n";
  std::string b = "first\n";
  for (int i = 0; i < kMiddle; ++i) {
    a += "old line " + std::to_string(i) + "\n";
    b += "new line " + std::to_string(i) + "\n";
  }
  a += "last\n";
  b += "last\n";
  for (auto _ : state) {
    std::vector<Line> lines = diff(a, b);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_DiffWorstAcceptedMiddle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
