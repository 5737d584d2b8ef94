// An open folder project of 500 files, none of them changed: `scan` (one
// listing, no file read) and `write` of the same files (byte comparisons, no
// file written), each under 5 ms. The counters read_bytes and written_bytes
// are what the process read and wrote through read and write calls during the
// timed loop (/proc/self/io), which both must leave at 0.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_scratch.h"
#include "shells/linux/host/folder_project.h"

namespace {

constexpr int kFiles = 500;
constexpr std::size_t kFileBytes = 4 * 1024;

struct Io {
  long long read = 0;
  long long written = 0;
};

Io processIo() {
  Io io;
  std::ifstream in("/proc/self/io");
  std::string key;
  long long value = 0;
  while (in >> key >> value) {
    if (key == "rchar:") io.read = value;
    if (key == "wchar:") io.written = value;
  }
  return io;
}

// The project folder, filled once per process in the program's scratch folder.
const std::string& projectFolder() {
  static const std::string* folder = new std::string([] {
    const std::filesystem::path& path = tavlo_bench::scratchFolder("host-folder-bench");
    std::ofstream(path / "settings.tavloproj") << "{\"title\":\"Benchmark\"}";
    for (int i = 1; i < kFiles; ++i) {
      std::ofstream file(path / ("file" + std::to_string(i) + ".py"), std::ios::binary);
      file << std::string(kFileBytes - 1, static_cast<char>('a' + i % 26)) << "\n";
    }
    return path.string();
  }());
  return *folder;
}

template <typename Step>
void measure(benchmark::State& state, Step step) {
  auto project = tavlo_host::HostFolderProject::open(projectFolder(), "/nonexistent");
  if (!project || project->known().size() != kFiles) {
    state.SkipWithError("the benchmark folder could not be opened");
    return;
  }
  const tavlo_host::FileMap files = project->files();
  // Reading /proc/self/io is itself a read, counted from the next look on: measured once and taken off.
  const Io first = processIo();
  const long long lookBytes = processIo().read - first.read;
  const Io before = processIo();
  for (auto _ : state) step(*project, files, state);
  const Io after = processIo();
  state.counters["read_bytes"] = static_cast<double>(after.read - before.read - lookBytes);
  state.counters["written_bytes"] = static_cast<double>(after.written - before.written);
}

void BM_ScanUnchangedFolder(benchmark::State& state) {
  measure(state, [](tavlo_host::HostFolderProject& project, const tavlo_host::FileMap&, benchmark::State& s) {
    const auto changes = project.scan();
    if (!changes.empty()) s.SkipWithError("scan reported a change");
    benchmark::DoNotOptimize(changes);
  });
}
BENCHMARK(BM_ScanUnchangedFolder)->Unit(benchmark::kMillisecond);

void BM_WriteUnchangedFolder(benchmark::State& state) {
  measure(state, [](tavlo_host::HostFolderProject& project, const tavlo_host::FileMap& files, benchmark::State& s) {
    if (!project.write(files)) s.SkipWithError("write failed");
  });
}
BENCHMARK(BM_WriteUnchangedFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
