// The places the home window reads on every reload: a projects folder of 200
// entries listed (archives, folder projects and cloud placeholders), and the
// unsaved store of 20 projects listed with their sidecars, each targeted under
// 5 ms; and one `record` into a list of 60 recent projects, whose file
// (counter file_bytes) is targeted under 20 KB; path_bytes is the length of
// the recorded paths, which the file's size follows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_scratch.h"
#include "shells/linux/host/host_folder.h"
#include "shells/linux/host/host_recents.h"
#include "shells/linux/host/unsaved_places.h"

namespace {

constexpr int kFolderEntries = 200;
constexpr int kUnsaved = 20;

const std::filesystem::path& scratch() { return tavlo_bench::scratchFolder("host-places-bench"); }

void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Game names of the length people give them, mostly archives, some folders,
// a few still in the cloud.
std::string gameName(int i) { return "Game number " + std::to_string(i) + " of the long winter"; }

void BM_ListProjectsFolder(benchmark::State& state) {
  const auto folder = scratch() / "Projects";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kFolderEntries; ++i) {
    if (i % 10 == 0) {
      std::filesystem::create_directories(folder / gameName(i));
      write(folder / gameName(i) / "settings.tavloproj", "{}");
      write(folder / gameName(i) / "main.py", "print(1)\n");
    } else if (i % 10 == 1) {
      write(folder / ("." + gameName(i) + ".tavlo.icloud"), "");
    } else {
      write(folder / (gameName(i) + ".tavlo"), std::string(4096, 'x'));
    }
  }
  const tavlo_host::HostFolder projects(folder.string(), false);
  for (auto _ : state) {
    const auto listed = projects.projects();
    if (listed.size() != kFolderEntries) state.SkipWithError("the listing lost an entry");
    benchmark::DoNotOptimize(listed);
  }
}
BENCHMARK(BM_ListProjectsFolder)->Unit(benchmark::kMillisecond);

void BM_ListUnsavedProjects(benchmark::State& state) {
  const tavlo_host::UnsavedPlaces store{(scratch() / "app").string()};
  for (int i = 0; i < kUnsaved; ++i) {
    const std::string id = "3F2504E0-4F89-11D3-9A0C-0305E82C33" + std::to_string(10 + i);
    store.write(tavlo_host::Bytes(64 * 1024, 1), id, gameName(i));
  }
  for (auto _ : state) {
    const auto entries = store.entries();
    if (entries.size() != kUnsaved) state.SkipWithError("the store lost an entry");
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(BM_ListUnsavedProjects)->Unit(benchmark::kMillisecond);

void BM_RecordIntoAFullList(benchmark::State& state) {
  const auto documents = scratch() / "Documents" / "Tavlo Games";
  std::filesystem::create_directories(documents);
  const std::string file = (scratch() / "app" / "recents.json").string();
  tavlo_host::HostRecents recents(file, (scratch() / "Documents").string());
  for (int i = 0; i <= static_cast<int>(tavlo_host::HostRecents::limit); ++i) {
    write(documents / (gameName(i) + ".tavlo"), "x");
    recents.record((documents / (gameName(i) + ".tavlo")).string());
  }
  int next = 0;
  for (auto _ : state) {
    recents.record((documents / (gameName(next) + ".tavlo")).string());
    next = (next + 1) % static_cast<int>(tavlo_host::HostRecents::limit);
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
  state.counters["entries"] = static_cast<double>(recents.recents().size());
  // The file grows with the paths: each is written once, and once more
  // relative to Documents (a bookmark that is the path itself is written empty).
  double pathBytes = 0;
  for (const auto& recent : recents.recents()) pathBytes += static_cast<double>(recent.path.size());
  state.counters["path_bytes"] = pathBytes / static_cast<double>(recents.recents().size());
}
BENCHMARK(BM_RecordIntoAFullList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
