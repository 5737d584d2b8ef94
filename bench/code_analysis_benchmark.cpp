// The code editor's code intelligence at the sizes it must stay quick at:
// name completion over 10,000 symbols, call analysis with the call's "(" at the
// 50-line limit above the caret, and a symbol-picker search over 5,000 entries.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/code/call_analysis.h"
#include "editor/code/completion.h"
#include "editor/code/editor.h"
#include "editor/code/navigation.h"

namespace {

using namespace tvu::code;

constexpr int kSymbols = 10000;
constexpr int kPickerEntries = 5000;

void BM_Completions(benchmark::State& state) {
  std::vector<Symbol> symbols;
  symbols.reserve(kSymbols);
  for (int i = 0; i < kSymbols; ++i) {
    // Indexes divisible by 3 get the enemy name and the rest the player name, so 6,666 of the
    // 10,000 symbols start with the typed "pla". The number at the end keeps names distinct.
    symbols.push_back({(i % 3 ? "player_step_" : "enemy_walk_") + std::to_string(i),
                       static_cast<SymbolKind>(i % 3), i, ""});
  }
  Editor editor;
  editor.set_text("x = pla");
  // Column 7 is the end of "x = pla", just after the typed letters. The context is found once,
  // outside the timing.
  const CompletionContext context = completion_context(editor, {0, 7});
  for (auto _ : state) benchmark::DoNotOptimize(completions(context, symbols));
}
BENCHMARK(BM_Completions)->Unit(benchmark::kMicrosecond);

void BM_CallContextAtTheLimit(benchmark::State& state) {
  std::string text = "world.spawn(";
  // Adds one line fewer than the limit, because the "last=" line makes up the difference: at a
  // limit of 50, 49 argument lines put the caret's line exactly 50 below the "(".
  for (int i = 0; i + 1 < kCallLinesAbove; ++i) text += "\n    part_" + std::to_string(i) + "=(1, 2, [3, 4]),";
  text += "\n    last=";
  Editor editor;
  editor.set_text(text);
  const Pos caret{editor.buffer.line_count() - 1, static_cast<int32_t>(editor.buffer.lines.back().size())};
  // Checked before timing, so a search that finds no call is reported as an error, not as a fast
  // result.
  if (!call_context(editor, caret).found) state.SkipWithError("no call found");
  for (auto _ : state) benchmark::DoNotOptimize(call_context(editor, caret));
}
BENCHMARK(BM_CallContextAtTheLimit)->Unit(benchmark::kMicrosecond);

void BM_PickerSearch(benchmark::State& state) {
  std::vector<NavEntry> entries;
  entries.reserve(kPickerEntries);
  for (int i = 0; i < kPickerEntries; ++i) {
    NavEntry e;
    e.name = (i % 2 ? "spawn_wave_" : "walk_to_") + std::to_string(i);
    e.detail = i % 5 ? "" : "world";
    e.module = "enemies";
    entries.push_back(std::move(e));
  }
  // Neither name pattern contains "wsp" as consecutive letters. The entries are built beforehand,
  // so only the search is timed.
  for (auto _ : state) benchmark::DoNotOptimize(search_entries(entries, "wsp", kPickerMatchLimit));
}
BENCHMARK(BM_PickerSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
