// Starter art: whole lists generated, encoded and hashed in each style, the flat
// drawer's largest role, a cover and the golden listing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/assets/art_draw.h"
#include "editor/assets/art_generate.h"
#include "editor/assets/art_list.h"
#include "editor/assets/house.h"

namespace {

using namespace tvu::art;

// One fixed seed for the list and cover benchmarks, so every pass asks for the same art and runs
// can be compared.
constexpr uint32_t kSeed = 4;

// A ten-role starter with characters, foes, items, tiles and a big role.
constexpr const char* kStarter =
    R"([{"role":"hero"},{"role":"slime"},{"role":"bat"},{"role":"coin"},{"role":"gem"},{"role":"key"},)"
    R"({"role":"ground"},{"role":"wall"},{"role":"tiles","set":"tavlo-tiles"},{"role":"big"}])";

std::vector<Role> listOf(const char* text) {
  std::vector<Role> roles;
  parseArtList(text, std::string(text).size(), &roles, nullptr);
  return roles;
}

// The roles arrive already parsed, so only generating, encoding and hashing are timed. The
// benchmark's argument is used directly as the style number.
void generateEncodeHash(benchmark::State& state, const std::vector<Role>& roles) {
  const uint32_t style = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    std::vector<Image> images;
    if (!generate(roles, style, "tavlo16", kSeed, &images)) state.SkipWithError("the style cannot fill the list");
    // Handing each hash to DoNotOptimize keeps the compiler from dropping the encoding and hashing
    // as unused work.
    for (const Image& image : images) benchmark::DoNotOptimize(hashOf(png(image)));
  }
  state.SetLabel(styleKey(style));
}

void BM_StarterList(benchmark::State& state) { generateEncodeHash(state, listOf(kStarter)); }
// DenseRange includes both ends, so this registers five runs, styles 0 to 4.
BENCHMARK(BM_StarterList)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_HouseList(benchmark::State& state) { generateEncodeHash(state, houseList()); }
BENCHMARK(BM_HouseList)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Times drawing alone, with no PNG or hash. The output is made anew in each pass, so its
// allocations count too. The list must parse to at least one role, since the loop reads roles[0].
void BM_FlatBiggestRole(benchmark::State& state) {
  const std::vector<Role> roles = listOf(R"([{"role":"giant","kind":"big","size":[256,256]}])");
  for (auto _ : state) {
    Indexed out;
    drawFlat(roles[0], &out);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_FlatBiggestRole)->Unit(benchmark::kMillisecond);

void BM_Cover(benchmark::State& state) {
  const std::vector<Role> roles = listOf(kStarter);
  for (auto _ : state) benchmark::DoNotOptimize(cover(roles, kGenerated, "tavlo16", kSeed));
}
BENCHMARK(BM_Cover)->Unit(benchmark::kMillisecond);

void BM_GoldenText(benchmark::State& state) {
  // Wraps the role array in a one-starter list, giving [{"id":"starter","art":[...]}], built once
  // before timing.
  const std::string starters = std::string(R"([{"id":"starter","art":)") + kStarter + "}]";
  for (auto _ : state) benchmark::DoNotOptimize(goldenText(starters.data(), starters.size()));
}
// Fixed at a single pass instead of letting the library choose the count, so the reported time is
// one sample.
BENCHMARK(BM_GoldenText)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
