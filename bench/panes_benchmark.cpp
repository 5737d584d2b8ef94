// The run and debug panes at a display frame's pace: a running preview built
// again at the same moment (no game step, layout key unchanged, so only the
// overlay and the frame record are made), and one laid out again because its
// width moved by a quarter point.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/panes/preview_view.h"
#include "editor/prefs/prefs.h"
#include "editor/project/game_session.h"
#include "test-support/png_writer.h"

namespace {

constexpr float kWidth = 700;
constexpr float kHeight = 500;
constexpr float kNudge = 0.25f;
constexpr int kSpriteSide = 16;

// A game of a few named sprites that moves one of them every tick.
const char* const kScript =
    "def start():\n"
    "    world.spawn(name=\"hero\", sprite=Sprite(\"hero\"), x=40, y=30)\n"
    "    world.spawn(name=\"coin\", sprite=Sprite(\"hero\"), x=200, y=100)\n"
    "    world.spawn(name=\"score\", x=4, y=4)\n"
    "\n"
    "def update():\n"
    "    hero = world.get(\"hero\")\n"
    "    hero.x = hero.x + 1\n";

struct RunningPreview {
  RunningPreview() {
    tvu::prefs::reset();
    const std::vector<uint8_t> png = tavlo_test::solidPng(kSpriteSide, kSpriteSide);
    session.setFile("hero.png", png.data(), png.size());
    session.setFile("main.py", reinterpret_cast<const uint8_t*>(kScript), std::string(kScript).size());
    const TVUPlatform fixed{nullptr, nullptr};
    pane.init(TVU_VIEW_PREVIEW, &fixed);
    pane.setSize(kWidth, kHeight);
    pane.attachGame(&session);
    session.run(0);
    pane.buildFrame(0);  // starts the game's clock
    for (int i = 0; i < 30; ++i) session.advance();
    pane.buildFrame(0);
  }
  tvu::game::Session session;
  tvu::PreviewView pane;
};

void BM_PreviewRunningIdleFrame(benchmark::State& state) {
  RunningPreview p;
  for (auto _ : state) {
    const TVUFrame* frame = p.pane.buildFrame(0);
    benchmark::DoNotOptimize(frame);
  }
  state.counters["running"] = p.session.state == tvu::game::kRunning ? 1 : 0;
}
BENCHMARK(BM_PreviewRunningIdleFrame);

void BM_PreviewRunningRelayout(benchmark::State& state) {
  RunningPreview p;
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    p.pane.setSize(kWidth + (wide ? kNudge : 0), kHeight);
    const TVUFrame* frame = p.pane.buildFrame(0);
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(BM_PreviewRunningRelayout);

}  // namespace

BENCHMARK_MAIN();
