// The debug panes over a running session: a time line frame over a full history
// with a long console, a following console's frame after one new line, and the
// outliner's list of a large World.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/panes/console_view.h"
#include "editor/panes/outliner_view.h"
#include "editor/panes/time_view.h"
#include "editor/project/game_session.h"

namespace {

constexpr float kPaneWidth = 800;
constexpr float kPaneHeight = 400;
constexpr uint32_t kConsoleRuns = 5;

void setMain(tvu::game::Session& session, const std::string& source) {
  session.setFile("main.py", reinterpret_cast<const uint8_t*>(source.data()), source.size());
}

template <typename Pane>
void open(Pane& pane, uint32_t kind, tvu::game::Session& session) {
  const TVUPlatform fixed{nullptr, nullptr};
  pane.init(kind, &fixed);
  pane.setSize(kPaneWidth, kPaneHeight);
  pane.attachGame(&session);
}

// Seven lines a tick for 330 ticks: the history is full and the run keeps its
// newest 2000 lines, a warning among every seven.
void BM_TimeLineFrame(benchmark::State& state) {
  tvu::game::Session session;
  setMain(session,
          "ticks = 0\n"
          "def update():\n"
          "    global ticks\n"
          "    ticks += 1\n"
          "    for i in range(6):\n"
          "        print(ticks * 10 + i)\n"
          "    gone = world.spawn()\n"
          "    world.destroy(gone)\n"
          "    gone.cancel()\n");
  session.run(0);
  while (session.frame < 330 && session.state == tvu::game::kRunning) session.advance();
  uint32_t first = 0;
  uint32_t last = 0;
  session.history(&first, &last);
  if (last - first + 1 != tvu::game::kHistoryFrames || session.consoleRuns.back().lines.size() != 2000) {
    state.SkipWithError("the history or the console is not full");
    return;
  }
  session.setPaused(true);
  tvu::TimeView pane;
  open(pane, TVU_VIEW_TIMELINE, session);
  uint32_t shown = first;
  for (auto _ : state) {
    // A scrub: every frame shows another recorded frame, so both layers are drawn anew.
    shown = shown + 1 >= last ? first : shown + 1;
    session.showFrame(shown);
    benchmark::DoNotOptimize(pane.buildFrame(0));
  }
}
BENCHMARK(BM_TimeLineFrame)->Unit(benchmark::kMicrosecond);

// Five runs of 2000 lines each; every frame the game prints one new line and the
// following console rebuilds its rows and scrolls to the end.
void BM_ConsoleFollowingFrame(benchmark::State& state) {
  tvu::game::Session session;
  setMain(session, "def start():\n    for i in range(2000):\n        print(\"line \" + str(i))\n");
  for (uint32_t i = 0; i < kConsoleRuns; ++i) session.run(i);
  if (session.consoleRuns.size() != kConsoleRuns || session.consoleRuns.back().lines.size() != 2000) {
    state.SkipWithError("the console is not full");
    return;
  }
  tvu::ConsoleView pane;
  open(pane, TVU_VIEW_CONSOLE, session);
  pane.buildFrame(0);
  uint32_t printed = 0;
  for (auto _ : state) {
    session.addLine(tvu::game::ConsoleLine::kPrint, "new line " + std::to_string(++printed), "main", 3, 0, "");
    benchmark::DoNotOptimize(pane.buildFrame(0));
  }
  if (!pane.follow) state.SkipWithError("the console stopped following");
}
BENCHMARK(BM_ConsoleFollowingFrame)->Unit(benchmark::kMicrosecond);

// Entities in groups of ten under named parents, a component on every fifth.
void BM_OutlinerList(benchmark::State& state) {
  const auto entities = static_cast<int>(state.range(0));
  tvu::game::Session session;
  setMain(session,
          "def start():\n"
          "    for g in range(" + std::to_string(entities / 10) + "):\n"
          "        group = world.spawn(name=\"group\" + str(g))\n"
          "        for i in range(9):\n"
          "            e = world.spawn(parent=group, name=\"enemy\" + str(i), layer=i)\n"
          "            if i % 5 == 0:\n"
          "                e.Health = {'points': 3}\n");
  session.run(0);
  const World* world = session.shownWorld();
  if (!world || world->liveCount != static_cast<uint32_t>(entities)) {
    state.SkipWithError("the World does not hold the entities");
    return;
  }
  tvu::OutlinerView pane;
  open(pane, TVU_VIEW_OUTLINER, session);
  for (auto _ : state) {
    pane.list();
    benchmark::DoNotOptimize(pane.rows.data());
  }
  state.counters["rows"] = static_cast<double>(pane.rows.size());
}
BENCHMARK(BM_OutlinerList)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
