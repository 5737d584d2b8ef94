// The code view on a 10,000-line module at the fixed metrics: its first frame,
// an idle frame, a frame after a caret move within a line, after a three-line
// scroll and after one letter typed (with the edit's own processing); a
// keystroke through the host's C call and the next frame at 1,000 and 10,000
// lines; the find bar's refresh over 10,000 lines and its Replace All of
// 10,000 matches; and the live check of a 2,000-line module beside four
// 500-line siblings, which runs at a pause in typing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/typical_code.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/code/code_view.h"
#include "editor/code/diagnostics.h"
#include "editor/code/find.h"

namespace {

using namespace tvu::code;
using Clock = std::chrono::steady_clock;

constexpr int kViewModuleLines = 10000;
constexpr int kCheckedLines = 2000;
constexpr int kSiblingLines = 500;
constexpr int kSiblingCount = 4;
constexpr float kWidth = 1200;
constexpr float kHeight = 900;
constexpr float kThreeLines = 60;
constexpr double kSettled = 10;
// Long enough to hold kReplaceMatches uses of "walker".
constexpr int kReplaceModuleLines = 32000;
constexpr size_t kReplaceMatches = 10000;  // long after the text arrived: checked, caret solid or blinking

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const std::string& view_module() {
  static const std::string text = tavlo_bench::typical_module(kViewModuleLines);
  return text;
}

// A focused view holding the module, scrolled to its middle and checked.
std::unique_ptr<CodeView> open_view() {
  auto view = std::make_unique<CodeView>();
  const TVUPlatform fixed{nullptr, nullptr};
  view->init(kCodeViewKind, &fixed);
  view->setSize(kWidth, kHeight);
  view->setFocused(true);
  view->set_text(view_module());
  view->go_to(kViewModuleLines / 2, 4);
  view->buildFrame(kSettled);
  return view;
}

void BM_ViewFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<CodeView>();
    const TVUPlatform fixed{nullptr, nullptr};
    view->init(kCodeViewKind, &fixed);
    view->setSize(kWidth, kHeight);
    view->set_text(view_module());
    state.ResumeTiming();
    benchmark::DoNotOptimize(view->buildFrame(0));
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ViewFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_ViewIdleFrame(benchmark::State& state) {
  auto view = open_view();
  for (auto _ : state) benchmark::DoNotOptimize(view->buildFrame(kSettled));
}
BENCHMARK(BM_ViewIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_ViewCaretMoveFrame(benchmark::State& state) {
  auto view = open_view();
  bool right = true;
  for (auto _ : state) {
    if (right) {
      view->editor.move_right(false);
    } else {
      view->editor.move_left(false);
    }
    view->changed();
    right = !right;
    benchmark::DoNotOptimize(view->buildFrame(kSettled));
  }
}
BENCHMARK(BM_ViewCaretMoveFrame)->Unit(benchmark::kMicrosecond);

void BM_ViewScrollFrame(benchmark::State& state) {
  auto view = open_view();
  const float base = view->scroll_y;
  bool down = true;
  for (auto _ : state) {
    view->scroll_to(0, down ? base + kThreeLines : base);
    down = !down;
    benchmark::DoNotOptimize(view->buildFrame(kSettled));
  }
}
BENCHMARK(BM_ViewScrollFrame)->Unit(benchmark::kMicrosecond);

// The keystroke's processing and the next frame; the undo between runs is untimed.
void BM_ViewEditFrame(benchmark::State& state) {
  auto view = open_view();
  const Pos at = view->editor.caret;
  for (auto _ : state) {
    view->editor.set_caret(at, false);
    const Clock::time_point start = Clock::now();
    view->editor.type("q");
    view->after_edit(true);
    benchmark::DoNotOptimize(view->buildFrame(kSettled));
    state.SetIterationTime(seconds_since(start));
    view->editor.undo();
    view->after_edit(false);
  }
}
BENCHMARK(BM_ViewEditFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The letter as the host types it: tvu_view_insert_text, then the next frame.
// The undo that restores the module between runs is untimed.
void BM_ViewKeystroke(benchmark::State& state) {
  registerCodeEditor();
  const TVUPlatform fixed{nullptr, nullptr};
  TVUViewHandle* handle = tvu_view_create(kCodeViewKind, &fixed);
  auto* view = static_cast<CodeView*>(tvu::viewOf(handle));
  const auto lines = static_cast<int>(state.range(0));
  tvu_view_set_size(handle, kWidth, kHeight);
  tvu_view_set_focused(handle, 1);
  view->set_text(tavlo_bench::typical_module(lines));
  view->go_to(lines / 2, 4);
  tvu_view_frame(handle, kSettled);
  const Pos at = view->editor.caret;
  for (auto _ : state) {
    view->editor.set_caret(at, false);
    const Clock::time_point start = Clock::now();
    tvu_view_insert_text(handle, "q", 1);
    benchmark::DoNotOptimize(tvu_view_frame(handle, kSettled));
    state.SetIterationTime(seconds_since(start));
    view->editor.undo();
    view->after_edit(false);
  }
  tvu_view_destroy(handle);
}
BENCHMARK(BM_ViewKeystroke)->Arg(1000)->Arg(kViewModuleLines)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A search of the open bar after the text moved on: every frame after an edit pays it.
void BM_FindRefresh(benchmark::State& state) {
  auto view = open_view();
  view->find.shown = true;
  view->find.query = "walker";
  size_t found = 0;
  for (auto _ : state) {
    view->find.generation = 0;
    view->find.refresh(view->editor);
    found = view->find.matches.size();
  }
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_FindRefresh)->Unit(benchmark::kMicrosecond);

// Replace All from the bar (the Replace All button's action), undone untimed.
void BM_FindReplaceAll(benchmark::State& state) {
  auto view = std::make_unique<CodeView>();
  const TVUPlatform fixed{nullptr, nullptr};
  view->init(kCodeViewKind, &fixed);
  view->setSize(kWidth, kHeight);
  // The typical module cut after the line that brings the matches to 10,000.
  TextBuffer whole;
  whole.set_text(tavlo_bench::typical_module(kReplaceModuleLines));
  const std::vector<Range> all = find_all(whole, "walker", {});
  const int32_t last = all[std::min<size_t>(all.size(), kReplaceMatches) - 1].start.line;
  whole.lines.resize(static_cast<size_t>(last) + 1);
  view->set_text(whole.text());
  view->edit_action(5);
  view->set_find_replacement("hunter");
  view->set_find_query("walker");
  int32_t replaced = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    replaced = view->find.replace_all(view->editor);
    view->after_edit(false);
    state.SetIterationTime(seconds_since(start));
    view->editor.undo();
    view->after_edit(false);
  }
  state.counters["replaced"] = replaced;
}
BENCHMARK(BM_FindReplaceAll)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CheckerRun(benchmark::State& state) {
  Checker checker;
  for (int i = 0; i < kSiblingCount; ++i) {
    checker.siblings.emplace_back("part" + std::to_string(i), tavlo_bench::typical_module(kSiblingLines));
  }
  TextBuffer buffer;
  buffer.set_text(tavlo_bench::typical_module(kCheckedLines));
  size_t found = 0;
  for (auto _ : state) found = checker.run(buffer).size();
  state.counters["diagnostics"] = static_cast<double>(found);
}
BENCHMARK(BM_CheckerRun)->Unit(benchmark::kMillisecond);

}  // namespace
