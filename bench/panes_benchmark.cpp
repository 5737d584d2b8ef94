// The run and debug panes at a display frame's pace: a running preview built
// again at the same moment (no game step, layout key unchanged, so only the
// overlay and the frame record are made), and one laid out again because its
// width moved by a quarter point; the inspector built once per game tick with a
// picked entity of ten components and the tunes of twenty scripts; and the
// Values tab's description of 200 recorded globals.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/panes/inspector_view.h"
#include "editor/panes/preview_view.h"
#include "editor/prefs/prefs.h"
#include "editor/project/game_session.h"
#include "script/binding/script_program.h"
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

void setText(tvu::game::Session& session, const std::string& name, const std::string& text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

constexpr int kComponents = 10;
constexpr int kTuneScripts = 20;

// A hero with ten two-field components, moved every tick, and nineteen more
// scripts that each declare two tunes.
struct RunningInspector {
  RunningInspector() {
    std::string main = "SPEED: tune(1, 6) = 2\nTURBO: tune() = False\n";
    for (int c = 0; c < kComponents; ++c) {
      main += "component Part" + std::to_string(c) + ":\n    a: int\n    b: float\n";
    }
    main += "hero = None\ndef start():\n    global hero\n    hero = world.spawn(name=\"hero\", x=1, y=1)\n";
    for (int c = 0; c < kComponents; ++c) main += "    hero.Part" + std::to_string(c) + ".a = " + std::to_string(c) + "\n";
    main += "def update():\n    hero.x += SPEED\n    hero.Part0.a += 1\n";
    setText(session, "main.py", main);
    for (int s = 1; s < kTuneScripts; ++s) {
      setText(session, "tunes" + std::to_string(s) + ".py", "RATE: tune(0, 10, step=0.5) = 2.5\nON: tune() = True\n");
    }
    const TVUPlatform fixed{nullptr, nullptr};
    pane.init(TVU_VIEW_INSPECTOR, &fixed);
    pane.setSize(360, 800);
    pane.attachGame(&session);
    session.run(0);
    pane.buildFrame(0);
    for (int i = 0; i < 5; ++i) session.advance();
    session.pick(tvu::game::keyOf(session.shownWorld()->getEntityNamed("hero")));
    pane.buildFrame(0);
  }
  tvu::game::Session session;
  tvu::InspectorView pane;
};

void BM_InspectorBuildPerTick(benchmark::State& state) {
  RunningInspector p;
  for (auto _ : state) {
    p.session.advance();
    const TVUFrame* frame = p.pane.buildFrame(0);
    benchmark::DoNotOptimize(frame);
  }
  state.counters["fields"] = static_cast<double>(p.pane.fields.size());
  state.counters["tuneGroups"] = static_cast<double>(p.pane.tuneGroups.size());
}
BENCHMARK(BM_InspectorBuildPerTick)->Unit(benchmark::kMicrosecond);

// 200 globals of main, ten of them lists of 1,000 numbers, one list unfolded.
void BM_InspectorDescribeValues(benchmark::State& state) {
  tvu::game::Session session;
  std::string main;
  for (int i = 0; i < 190; ++i) main += "g" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  for (int i = 0; i < 10; ++i) main += "list" + std::to_string(i) + " = list(range(1000))\n";
  main += "def update():\n    list0[3] += 1\n";
  setText(session, "main.py", main);
  tvu::InspectorView pane;
  const TVUPlatform fixed{nullptr, nullptr};
  pane.init(TVU_VIEW_INSPECTOR, &fixed);
  pane.setSize(360, 800);
  pane.attachGame(&session);
  session.run(0);
  for (int i = 0; i < 3; ++i) session.advance();
  pane.openPaths.push_back("main.list0");
  for (auto _ : state) {
    pane.describeValues();
    benchmark::DoNotOptimize(pane.valueRows.data());
  }
  state.counters["rows"] = static_cast<double>(pane.valueRows.size());
}
BENCHMARK(BM_InspectorDescribeValues)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
