// Keeping a project window's editors and the game's files in step: the edit
// sync every display frame runs, over ten panes of every document kind with
// nothing changed (targeted under 10 us), and a checking reconcile over six
// panes, one a 4096 x 4096 sprite, with nothing changed (reported: it compares
// the sprite's whole file with what the pane was loaded from); and the sync of
// one typed key in a script whose bytes are not all UTF-8 and whose lines end
// in CR LF, 2,100 and 100,000 lines long, the key alternating between its
// first and its last line (reported: the work grows with the file, linearly).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/host_window_scene.h"
#include "test-support/png_writer.h"

namespace {

void BM_FrameSyncWithoutChange(benchmark::State& state) {
  tavlo_host::ManualLoop loop;
  const auto session = tavlo_bench::arenaSession({{"enemies.py", "e = 1\n"}}, loop);
  if (session == nullptr) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  if (!tavlo_bench::layOut(*session, {{"code", "main"},
                                      {"code", "enemies"},
                                      {"sprite", "ball.png"},
                                      {"sprite", "spark.png"},
                                      {"tilemap", "arena.tilemap"},
                                      {"font", "_default.font.json"},
                                      {"sound-bank", ""},
                                      {"sfx", ""},
                                      {"audio", "ping.wav"},
                                      {"guide", ""}})) {
    state.SkipWithError("the ten panes could not be laid out");
    return;
  }
  const std::uint32_t before = tvu_autosave_begin(session->autosave());
  for (auto _ : state) session->syncEdits();
  if (tvu_autosave_begin(session->autosave()) != before) state.SkipWithError("a pass without change stored a file");
  state.counters["panes"] = static_cast<double>(session->panes.size());
  state.counters["loaded_panes"] = static_cast<double>(session->loaded.size());
}
BENCHMARK(BM_FrameSyncWithoutChange)->Unit(benchmark::kMicrosecond);

void BM_CheckingReconcileWithALargeSprite(benchmark::State& state) {
  constexpr int kSide = 4096;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide) * kSide * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  const std::vector<std::uint8_t> big = tavlo_test::writePng(kSide, kSide, pixels);
  tavlo_host::ManualLoop loop;
  const auto session = tavlo_bench::arenaSession({{"big.png", std::string(big.begin(), big.end())}}, loop);
  if (session == nullptr) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  if (!tavlo_bench::layOut(*session, {{"code", "main"},
                                      {"sprite", "big.png"},
                                      {"sprite", "ball.png"},
                                      {"tilemap", "arena.tilemap"},
                                      {"font", "_default.font.json"},
                                      {"preview", ""}})) {
    state.SkipWithError("the six panes could not be laid out");
    return;
  }
  for (auto _ : state) session->reconcile(true);
  state.counters["sprite_file_bytes"] = static_cast<double>(big.size());
  state.counters["loaded_panes"] = static_cast<double>(session->loaded.size());
}
BENCHMARK(BM_CheckingReconcileWithALargeSprite)->Unit(benchmark::kMillisecond);

void BM_TypingInALatin1Script(benchmark::State& state) {
  const auto lines = static_cast<int>(state.range(0));
  std::string script;
  for (int line = 0; line < lines; ++line) script += "# caf\xE9 " + std::to_string(line) + "\r\n";
  tavlo_host::ManualLoop loop;
  const auto session = tavlo_bench::arenaSession({{"latin.py", script}}, loop);
  if (session == nullptr) {
    state.SkipWithError("the demo game is missing: build the target demo_game");
    return;
  }
  if (!tavlo_bench::layOut(*session, {{"code", "latin"}})) {
    state.SkipWithError("the script's pane could not be laid out");
    return;
  }
  TVUViewHandle* view = session->panes.front().view;
  bool last = false;
  for (auto _ : state) {
    tvu_view_go_to(view, last ? lines - 1 : 0, last ? 1000 : 0);
    tvu_view_insert_text(view, "x", 1);
    session->typed = true;
    session->syncEdits();
    last = !last;
  }
  const auto stored = session->fileBytes("latin.py");
  const std::string bytes = stored ? std::string(stored->begin(), stored->end()) : std::string();
  if (bytes.find("\xEF\xBF\xBD") != std::string::npos) state.SkipWithError("a Latin-1 byte was rewritten");
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_TypingInALatin1Script)->Arg(2100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
