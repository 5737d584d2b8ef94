// The project model on a 20 MB project (200 pictures of 100 KB, 50 scripts):
// opening its archive, writing the archive cold and after one script changed,
// the atomic write of the archive to the build folder's file system, and the
// asset index: brought up to date after one script edit, and a thumbnail cold
// (decoded) and warm (cached).
#include <benchmark/benchmark.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "editor/picture/png_codec.h"
#include "editor/project/asset_index.h"
#include "editor/project/atomic_write.h"
#include "editor/project/game_session.h"

namespace {

constexpr int kPictures = 200;
// 200 pictures of 102,400 bytes make 20,480,000 bytes, so the pictures outweigh the scripts by
// far.
constexpr size_t kPictureBytes = 100 * 1024;
constexpr int kScripts = 50;

// Pictures as PNG files hold them: mostly incompressible bytes with some runs.
void fillProject(tvu::game::Session& session) {
  // The fixed seed gives the same bytes on every call, so all the benchmarks and repeated runs
  // work on an identical project.
  std::mt19937 random(7);
  for (int i = 0; i < kPictures; ++i) {
    std::vector<uint8_t> picture(kPictureBytes);
    // Of every 64 bytes the first 48 are random and the last 16 are zero, so a quarter of each
    // picture is runs. The result has no PNG structure; only its name ends in .png.
    for (size_t at = 0; at < picture.size(); ++at) picture[at] = at % 64 < 48 ? static_cast<uint8_t>(random()) : 0;
    const std::string name = "sprite" + std::to_string(i) + ".png";
    session.setFile(name, picture.data(), picture.size());
  }
  for (int i = 0; i < kScripts; ++i) {
    std::string script;
    for (int line = 0; line < 60; ++line) {
      // Each pass adds a two-line function with its own name, so a script holds 60 functions in
      // 120 lines.
      script += "def step_" + std::to_string(line) + "(entity, speed=" + std::to_string(line) + "):\n" +
                "    entity.x += speed * time.delta\n";
    }
    session.setFile("script" + std::to_string(i) + ".py", reinterpret_cast<const uint8_t*>(script.data()),
                    script.size());
  }
  const std::string settings = R"({"title":"Benchmark","width":320,"height":180})";
  session.setFile(tvu::game::kSettingsFile, reinterpret_cast<const uint8_t*>(settings.data()), settings.size());
}

const std::vector<uint8_t>& projectArchive() {
  // Built on the first call and kept until the process ends, so the returned reference stays
  // valid. Callers fetch it before their loop, which keeps the building out of the timing.
  static const std::vector<uint8_t> archive = [] {
    tvu::game::Session session;
    fillProject(session);
    return session.archive();
  }();
  return archive;
}

void BM_OpenProjectArchive(benchmark::State& state) {
  const std::vector<uint8_t>& archive = projectArchive();
  for (auto _ : state) {
    // A new session per iteration keeps files from piling up across iterations; its construction
    // and destruction are part of the measured time.
    tvu::game::Session session;
    benchmark::DoNotOptimize(session.addArchive(nullptr, archive.data(), archive.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * archive.size()));
}
BENCHMARK(BM_OpenProjectArchive)->Unit(benchmark::kMillisecond);

void BM_ArchiveCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Held by pointer so that the session can be destroyed at a chosen point, while the timer is
    // paused.
    auto session = std::make_unique<tvu::game::Session>();
    fillProject(*session);
    state.ResumeTiming();
    benchmark::DoNotOptimize(session->archive().size());
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ArchiveCold)->Unit(benchmark::kMillisecond);

void BM_ArchiveAfterOneScriptChanged(benchmark::State& state) {
  tvu::game::Session session;
  fillProject(session);
  // Without this untimed call the first iteration would be measured on a session that had never
  // been archived.
  session.archive();
  int edit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The counter makes the text differ each time: print(0), then print(1). The name is one of
    // script0 to script49, so the file is replaced and the project keeps its file count.
    const std::string script = "print(" + std::to_string(edit++) + ")\n";
    session.setFile("script7.py", reinterpret_cast<const uint8_t*>(script.data()), script.size());
    state.ResumeTiming();
    benchmark::DoNotOptimize(session.archive().size());
  }
}
BENCHMARK(BM_ArchiveAfterOneScriptChanged)->Unit(benchmark::kMillisecond);

// The part of a save after an edit that reads every script again: what the files need.
void BM_ProjectNeedsAfterOneScriptChanged(benchmark::State& state) {
  tvu::game::Session session;
  fillProject(session);
  int edit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string script = "print(" + std::to_string(edit++) + ")\n";
    session.setFile("script7.py", reinterpret_cast<const uint8_t*>(script.data()), script.size());
    state.ResumeTiming();
    benchmark::DoNotOptimize(session.projectNeeds().version.size());
  }
}
BENCHMARK(BM_ProjectNeedsAfterOneScriptChanged)->Unit(benchmark::kMillisecond);

void BM_AssetSyncAfterOneScriptEdit(benchmark::State& state) {
  tvu::game::Session session;
  fillProject(session);
  tvu::assets::AssetIndex index;
  // Takes in the whole project before timing, so each measured sync has one replaced script to
  // deal with.
  index.sync(&session);
  int edit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string script = "print(" + std::to_string(edit++) + ")\n";
    session.setFile("script7.py", reinterpret_cast<const uint8_t*>(script.data()), script.size());
    state.ResumeTiming();
    benchmark::DoNotOptimize(index.sync(&session));
  }
}
BENCHMARK(BM_AssetSyncAfterOneScriptEdit)->Unit(benchmark::kMicrosecond);

// A 128 x 128 picture of a sprite sheet's kind: few colours in runs.
constexpr int32_t kThumbnailSide = 128;

void thumbnailProject(tvu::game::Session& session, tvu::assets::AssetIndex& index) {
  std::vector<uint32_t> words(kThumbnailSide * kThumbnailSide);
  // The pattern repeats every 21 words: 0 to 6 are zero, 7 to 20 step through five neighbouring
  // values, and 21 to 27 are zero again. As 128 is 6 * 21 + 2, each row starts two words further
  // into the pattern.
  for (size_t i = 0; i < words.size(); ++i) words[i] = (i / 7) % 3 == 0 ? 0 : 0x3A5A40FFu + static_cast<uint32_t>(i % 5);
  const std::vector<uint8_t> png = tvu::pixel::encodePng(words.data(), kThumbnailSide, kThumbnailSide);
  session.setFile("hero.png", png.data(), png.size());
  // The callers look up "hero" right after this, so the index must already have read the session.
  index.sync(&session);
}

void BM_ThumbnailCold(benchmark::State& state) {
  tvu::game::Session session;
  tvu::assets::AssetIndex index;
  thumbnailProject(session, index);
  const tvu::assets::Asset* hero = index.find(tvu::assets::Kind::Image, "hero");
  for (auto _ : state) {
    state.PauseTiming();
    // Drops the picture kept by the previous iteration; otherwise only the first pass would
    // decode.
    index.pictures.clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(index.thumbnail(*hero));
  }
}
BENCHMARK(BM_ThumbnailCold)->Unit(benchmark::kMicrosecond);

void BM_ThumbnailWarm(benchmark::State& state) {
  tvu::game::Session session;
  tvu::assets::AssetIndex index;
  thumbnailProject(session, index);
  const tvu::assets::Asset* hero = index.find(tvu::assets::Kind::Image, "hero");
  // Fills the cache before the loop, so that no timed call has to decode.
  index.thumbnail(*hero);
  for (auto _ : state) benchmark::DoNotOptimize(index.thumbnail(*hero));
}
BENCHMARK(BM_ThumbnailWarm)->Unit(benchmark::kNanosecond);

void BM_WriteFileAtomic(benchmark::State& state) {
  const std::vector<uint8_t>& archive = projectArchive();
  // The process id keeps two runs in the same folder from writing to one file.
  const std::string path = "project_benchmark_" + std::to_string(::getpid()) + ".tavlo";
  // Write times depend on the file system, so its type number goes into the label. Zeroed first,
  // so the label reads "fs 0x0" if the call fails.
  struct statfs info {};
  ::statfs(".", &info);
  char type[32];
  std::snprintf(type, sizeof type, "fs 0x%lx", static_cast<unsigned long>(info.f_type));
  state.SetLabel(type);
  for (auto _ : state) {
    // The path stays the same, so from the second iteration on the write replaces an existing
    // file.
    if (!tvu::files::writeFileAtomic(path.c_str(), archive.data(), static_cast<uint32_t>(archive.size()))) {
      state.SkipWithError("the write failed");
      // SkipWithError does not leave the loop by itself. After the break the file is still removed
      // below.
      break;
    }
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * archive.size()));
}
BENCHMARK(BM_WriteFileAtomic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
