// A project window's host session on the arena demo game (samples/arena of
// this build, assembled by the target demo_game, packed into an archive here):
// creating the session from the archive bytes (game, window root, fonts,
// autosave timer; targeted under 50 ms) and one drain of 256 queued commands,
// the most one drain takes (targeted under 1 ms, with no reconcile).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "editor/chrome/chrome.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/manual_loop.h"
#include "test-support/zip_writer.h"

namespace {

std::filesystem::path arenaFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "samples" / "arena";
}

// Every file of the demo game's folder as one archive; empty when there is none.
std::vector<std::uint8_t> arenaArchive() {
  const std::filesystem::path folder = arenaFolder();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return {};
  tavlo_test::ZipWriter zip;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zip.add(std::filesystem::relative(entry.path(), folder).string(), data, tavlo_test::ZipMethod::deflate);
  }
  return zip.finish();
}

void BM_CreateSession(benchmark::State& state) {
  const std::vector<std::uint8_t> archive = arenaArchive();
  if (archive.empty()) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  tavlo_host::ManualLoop loop;
  for (auto _ : state) {
    auto session = tavlo_host::HostSession::create(archive, std::nullopt, "Arena", nullptr, loop);
    if (session == nullptr) {
      state.SkipWithError("the session could not be made");
      return;
    }
    benchmark::DoNotOptimize(session.get());
  }
  state.counters["archive_bytes"] = static_cast<double>(archive.size());
}
BENCHMARK(BM_CreateSession)->Unit(benchmark::kMillisecond);

void BM_DrainFullQueue(benchmark::State& state) {
  const std::vector<std::uint8_t> archive = arenaArchive();
  tavlo_host::ManualLoop loop;
  auto session = tavlo_host::HostSession::create(archive, std::nullopt, "Arena", nullptr, loop);
  if (session == nullptr) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  std::int64_t handed = 0;
  session->onCommand = [&handed](const std::string&, const std::optional<tavlo_host::HostSession::Pane>&) { ++handed; };
  auto& chrome = *reinterpret_cast<tvu::Chrome*>(session->chrome());
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < tavlo_host::kMaxDrainedActions; ++i) chrome.queue(1, 0, 0, "view.full-screen", "");
    state.ResumeTiming();
    session->drain();
  }
  state.counters["commands_per_drain"] =
      static_cast<double>(handed) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_DrainFullQueue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
