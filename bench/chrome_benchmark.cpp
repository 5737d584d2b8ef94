// The editor window's tables and layouts at the rates a host uses them: the
// command for one key event (every candidate row's key text is parsed anew),
// a host reading the whole Mac menu bar row by row (each row resolves the whole
// table), and the JSON of a layout of sixteen panes read and written.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/chrome/model/layout.h"
#include "editor/chrome/model/pane_kinds.h"
#include "editor/chrome/tvu.h"

namespace {

// A key that matches a late row, and one that matches nothing, so every row is parsed.
void BM_CommandForKeyEvent(benchmark::State& state) {
  const uint32_t character = state.range(0) ? '.' : 'K';
  int found = 0;
  for (auto _ : state) {
    found = tvu_command_for_chord(TVU_PLATFORM_MAC, 2, TVU_MOD_COMMAND, TVU_KEY_CHARACTER, character);
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(found >= 0 ? "run.stop" : "no command");
}
BENCHMARK(BM_CommandForKeyEvent)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_HostReadsMacMenuBar(benchmark::State& state) {
  const int rows = tvu_menu_count(TVU_PLATFORM_MAC);
  uint32_t shown = 0;
  for (auto _ : state) {
    shown = 0;
    for (int row = 0; row < rows; ++row) {
      TVUMenuEntry entry;
      tvu_menu_entry(TVU_PLATFORM_MAC, static_cast<uint32_t>(row), &entry);
      shown += entry.shown;
    }
    benchmark::DoNotOptimize(shown);
  }
  state.counters["rows"] = rows;
  state.counters["shown"] = shown;
}
BENCHMARK(BM_HostReadsMacMenuBar)->Unit(benchmark::kMicrosecond);

// Sixteen panes, each with a few tabs, split alternately across and down.
std::string sixteenPanes() {
  tvu::Layout layout;
  layout.init(nullptr);
  for (uint32_t id = 1; layout.paneCount() < tvu::kLayoutPanesMax; ++id)
    layout.split(layout.focused, static_cast<uint8_t>(id % 2), id % tvu::kPaneKindCount);
  for (uint32_t i = 0; tvu::Pane* pane = layout.paneAt(i); ++i)
    for (const char* name : {"main", "player", "levels/one"}) layout.addTab(pane->id, name);
  tvu::Array<char> out;
  out.init(nullptr);
  layout.encode(out);
  std::string text(out.data, out.count);
  out.destroy();
  layout.destroy();
  return text;
}

void BM_SixteenPaneLayoutJson(benchmark::State& state) {
  const std::string text = sixteenPanes();
  tvu::Layout layout;
  layout.init(nullptr);
  tvu::Array<char> out;
  out.init(nullptr);
  for (auto _ : state) {
    layout.decode(text.data(), static_cast<uint32_t>(text.size()));
    out.count = 0;
    layout.encode(out);
    benchmark::DoNotOptimize(out.data);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["panes"] = layout.paneCount();
  out.destroy();
  layout.destroy();
}
BENCHMARK(BM_SixteenPaneLayoutJson)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
