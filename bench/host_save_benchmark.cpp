// A project reaching the disk through a window's host session, one script
// edited before each save: the autosave of a 20 MB archive project (edit
// sync, the archive, the atomic write; reported, the first save of a session,
// which compresses every file, as first_ms, and the part before the disk on
// its own) and the save of a folder
// project of 500 files of which one changed (edit sync, the scan for outside
// changes, the comparison of every file and one file written; targeted under
// 20 ms). The counter written_bytes is what one save wrote through write calls
// (/proc/self/io). Last, a 200 MB archive saved after one key as a window lives
// it: frames drawn every 1/60 s and the autosave ticked every quarter second on
// the one loop thread, from the key until the archive is written; reported,
// the save's time (`save_ms`) and the longest the window went without a frame
// meanwhile (`longest_frame_gap_ms`, the time to the next drawn frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "bench/host_window_scene.h"
#include "platform/files/bounded_read.h"
#include "platform/gpu/testing/recording_device.h"
#include "shells/linux/host/archive_stamp.h"
#include "shells/linux/host/folder_project.h"

namespace {

constexpr std::size_t kArchiveBytes = 20u * 1024 * 1024;
constexpr int kFolderFiles = 500;
constexpr std::size_t kFileBytes = 4 * 1024;
constexpr std::size_t kLargeArchiveBytes = 200u * 1024 * 1024;
constexpr double kFrame = 1.0 / 60;
// No save of the large archive is waited for longer than this.
constexpr double kLongestSave = 120;

long long writtenSoFar() {
  std::ifstream in("/proc/self/io");
  std::string key;
  long long value = 0;
  while (in >> key >> value) {
    if (key == "wchar:") return value;
  }
  return 0;
}

// A scratch folder of this process under the build's scratch folder (or /tmp), removed again.
struct Scratch {
  std::filesystem::path path;
  explicit Scratch(const std::string& name) {
    const char* base = std::getenv("TEST_TMPDIR");
    path = std::filesystem::path(base ? base : "/tmp") / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Scratch() { std::filesystem::remove_all(path); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
};

template <typename Step>
double millisecondsOf(Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string noise(std::size_t size) {
  std::mt19937_64 random(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() >> 56);
  return bytes;
}

// The arena game with 20 MB of noise, which does not compress: the archive is as large as the project.
std::shared_ptr<tavlo_host::HostSession> largeProject(tavlo_host::MainLoop& loop) {
  const std::vector<std::uint8_t> archive = tavlo_bench::arenaArchive({{"music.bin", noise(kArchiveBytes)}});
  auto session =
      archive.empty() ? nullptr : tavlo_host::HostSession::create(archive, std::nullopt, "Arena", nullptr, loop);
  if (session == nullptr || !tavlo_bench::layOut(*session, {{"code", "main"}})) return nullptr;
  return session;
}

// The part of the autosave before the disk: edit sync and the archive bytes.
void BM_ArchiveOfA20MBProject(benchmark::State& state) {
  tavlo_host::ManualLoop loop;
  const auto session = largeProject(loop);
  if (session == nullptr) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  // The first archive compresses every file; later ones only what changed.
  state.counters["first_ms"] = millisecondsOf([&] { benchmark::DoNotOptimize(session->archive()); });
  int edits = 0;
  for (auto _ : state) {
    const std::string line = "# edit " + std::to_string(edits++) + "\n";
    tvu_view_paste(session->panes[0].view, line.c_str(), static_cast<std::uint32_t>(line.size()));
    benchmark::DoNotOptimize(session->archive());
  }
}
BENCHMARK(BM_ArchiveOfA20MBProject)->Unit(benchmark::kMillisecond);

void BM_AutosaveOfA20MBArchive(benchmark::State& state) {
  tavlo_host::ManualLoop loop;
  const auto session = largeProject(loop);
  if (session == nullptr) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  const Scratch scratch("host-save-bench");
  const std::string target = (scratch.path / "Arena.tavlo").string();
  session->url = target;
  session->writer = [&target](std::span<const std::uint8_t> bytes) {
    return tavlo_host::HostSession::write(bytes, target);
  };
  long long written = 0;
  int saves = 0;
  const auto save = [&] {
    const std::string line = "# save " + std::to_string(saves++) + "\n";
    tvu_view_paste(session->panes[0].view, line.c_str(), static_cast<std::uint32_t>(line.size()));
    return session->writeNow(loop.now());
  };
  bool first = false;
  state.counters["first_ms"] = millisecondsOf([&] { first = save(); });
  if (!first) {
    state.SkipWithError("the archive was not written");
    return;
  }
  for (auto _ : state) {
    const long long before = writtenSoFar();
    if (!save()) {
      state.SkipWithError("the archive was not written");
      return;
    }
    written = writtenSoFar() - before;
  }
  state.counters["archive_bytes"] = static_cast<double>(std::filesystem::file_size(target));
  state.counters["written_bytes"] = static_cast<double>(written);
}
BENCHMARK(BM_AutosaveOfA20MBArchive)->Unit(benchmark::kMillisecond);

void BM_FolderSaveOfOneChangedFileIn500(benchmark::State& state) {
  tvu::registerEditor();
  const Scratch scratch("host-save-folder-bench");
  const std::filesystem::path folder = scratch.path / "Maze";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "settings.tavloproj") << "{\"player\":{\"main\":{\"name\":\"main.py\"}}}";
  std::ofstream(folder / "main.py") << "def update():\n    pass\n";
  for (int i = 2; i < kFolderFiles; ++i) {
    std::ofstream file(folder / ("file" + std::to_string(i) + ".txt"), std::ios::binary);
    file << std::string(kFileBytes - 1, static_cast<char>('a' + i % 26)) << "\n";
  }
  tavlo_host::ManualLoop loop;
  auto session = tavlo_host::HostSession::open(folder.string(), nullptr, loop, false, (scratch.path / "data").string());
  if (session == nullptr || !tavlo_bench::layOut(*session, {{"code", "main"}})) {
    state.SkipWithError("the folder project could not be opened");
    return;
  }
  // The first save stamps the settings; the timed ones write one script each.
  session->flush();
  long long written = 0;
  int saves = 0;
  for (auto _ : state) {
    const std::string line = "# save " + std::to_string(saves++) + "\n";
    tvu_view_paste(session->panes[0].view, line.c_str(), static_cast<std::uint32_t>(line.size()));
    const long long before = writtenSoFar();
    if (!session->writeNow(loop.now())) {
      state.SkipWithError("the folder was not written");
      return;
    }
    written = writtenSoFar() - before;
  }
  state.counters["files"] = static_cast<double>(session->folder->known().size());
  state.counters["written_bytes"] = static_cast<double>(written);
}
BENCHMARK(BM_FolderSaveOfOneChangedFileIn500)->Unit(benchmark::kMillisecond);

// The 200 MB archive opened as the application opens one (read and stamped),
// with a code pane, saving where it was read from as the project window does:
// through the window's writer, and in the background while the file holds what
// was last read or written.
void BM_SaveOfA200MBArchiveAfterOneKey(benchmark::State& state) {
  const Scratch scratch("host-save-large-bench");
  const std::string target = (scratch.path / "Arena.tavlo").string();
  {
    const std::vector<std::uint8_t> archive = tavlo_bench::arenaArchive({{"music.bin", noise(kLargeArchiveBytes)}});
    if (archive.empty()) {
      state.SkipWithError("the demo game is missing: build the target demo_game");
      return;
    }
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  }
  // Made before the session, whose renderers it outlives; a device that only records.
  tavlo_gpu::RecordingDevice device;
  tavlo_host::ManualLoop loop;
  std::vector<std::uint8_t> bytes;
  std::optional<tavlo_host::ArchiveStamp> onDisk;
  if (tavlo_host::ArchiveStamp::readToOpen(target, kLargeArchiveBytes * 2, bytes, onDisk) !=
      tavlo_files::ReadOutcome::Read) {
    state.SkipWithError("the archive could not be read");
    return;
  }
  auto session = tavlo_host::HostSession::create(bytes, target, "Arena", nullptr, loop);
  std::vector<std::uint8_t>().swap(bytes);
  if (session == nullptr || !tavlo_bench::layOut(*session, {{"code", "main"}})) {
    state.SkipWithError("the project could not be opened");
    return;
  }
  session->device = &device;
  session->writer = [&](std::span<const std::uint8_t> archive) {
    if (!tavlo_host::HostSession::write(archive, target)) return false;
    onDisk = tavlo_host::ArchiveStamp::of(target, archive);
    return true;
  };
  session->backgroundWrite = [&](const std::string& path) {
    if (!onDisk || onDisk->path != path || onDisk->changedOnDisk()) return tavlo_host::HostSession::BackgroundGo{};
    return tavlo_host::HostSession::BackgroundGo{true, onDisk};
  };
  session->onWrittenInBackground = [&](const tavlo_host::ArchiveStamp& written) { onDisk = written; };

  int keys = 0;
  double longestGap = 0;
  double longestTick = 0;
  for (auto _ : state) {
    const std::string key = std::to_string(keys++ % 10);
    tvu_view_paste(session->panes[0].view, key.c_str(), static_cast<std::uint32_t>(key.size()));
    // As the window marks a key typed into a pane.
    session->typed = true;
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&start] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The loop's clock follows the wall clock, as the window's does.
    const double loopStart = loop.now();
    double lastFrame = 0;
    double nextTick = 0;
    double gap = 0;
    session->autosaveTick(loop.now());
    while ((session->edited() || session->writingInBackground()) && seconds() < kLongestSave) {
      loop.advance(std::max(0.0, loopStart + seconds() - loop.now()));
      if (seconds() >= nextTick) {
        const double before = seconds();
        session->autosaveTick(loop.now());
        longestTick = std::max(longestTick, seconds() - before);
        nextTick += tavlo_host::kAutosaveTick;
      }
      benchmark::DoNotOptimize(session->compose(loop.now(), 0));
      const double drawn = seconds();
      gap = std::max(gap, drawn - lastFrame);
      lastFrame = drawn;
      std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, lastFrame + kFrame - seconds())));
    }
    state.SetIterationTime(seconds());
    longestGap = std::max(longestGap, gap);
    if (session->edited()) {
      state.SkipWithError("the archive was not written");
      return;
    }
  }
  state.counters["longest_frame_gap_ms"] = longestGap * 1000;
  state.counters["longest_tick_ms"] = longestTick * 1000;
  state.counters["archive_bytes"] = static_cast<double>(std::filesystem::file_size(target));
}
BENCHMARK(BM_SaveOfA200MBArchiveAfterOneKey)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
