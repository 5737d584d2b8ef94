// The editor window's tables and layouts at the rates a host uses them: the
// command for one key event (every candidate row's key text is parsed anew),
// a host reading the whole Mac menu bar row by row (each row resolves the whole
// table), and the JSON of a layout of sixteen panes read and written; and the
// window root's frames at 1600 x 1000 (the first, an idle one, one after a
// hover, a 16-pane layout's) and its game sync while a game runs; the toolbar
// and sixteen pane bars laid out, and one bar's layer rebuilt; the Windows
// File menu opened and laid out, and one key event matched to its command by
// the window root.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/chrome/chrome.h"
#include "editor/compose/register_editor.h"
#include "editor/window/layout.h"
#include "editor/window/pane_kinds.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"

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

constexpr float kWindowWidth = 1600;
constexpr float kWindowHeight = 1000;

TVUChrome* newWindow() {
  tvu::registerEditor();
  TVUChrome* chrome = tvu_chrome_create(nullptr);
  tvu_chrome_set_size(chrome, kWindowWidth, kWindowHeight);
  return chrome;
}

// The window root's own frame as the host asks for it: needs_frame, then the frame.
const TVUFrame* hostFrame(TVUChrome* chrome, double now) {
  tvu_chrome_needs_frame(chrome);
  return tvu_chrome_frame(chrome, now);
}

void BM_WindowFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TVUChrome* chrome = newWindow();
    state.ResumeTiming();
    benchmark::DoNotOptimize(hostFrame(chrome, 0));
    state.PauseTiming();
    tvu_chrome_destroy(chrome);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_WindowIdleFrame(benchmark::State& state) {
  TVUChrome* chrome = newWindow();
  double now = 0;
  hostFrame(chrome, now);
  for (auto _ : state) benchmark::DoNotOptimize(hostFrame(chrome, now += 1.0 / 60));
  tvu_chrome_destroy(chrome);
}
BENCHMARK(BM_WindowIdleFrame)->Unit(benchmark::kMicrosecond);

// The pointer moves between two panes' bars, so each frame follows a hover change.
void BM_WindowFrameAfterHover(benchmark::State& state) {
  TVUChrome* chrome = newWindow();
  double now = 0;
  hostFrame(chrome, now);
  TVUEvent move{};
  move.kind = TVU_EVENT_MOVE;
  bool left = false;
  for (auto _ : state) {
    left = !left;
    move.x = left ? 100 : 1000;
    move.y = 60;
    move.time = now;
    tvu_chrome_handle_event(chrome, &move);
    benchmark::DoNotOptimize(hostFrame(chrome, now += 1.0 / 60));
  }
  tvu_chrome_destroy(chrome);
}
BENCHMARK(BM_WindowFrameAfterHover)->Unit(benchmark::kMicrosecond);

void BM_WindowSixteenPaneFrame(benchmark::State& state) {
  TVUChrome* chrome = newWindow();
  const std::string text = sixteenPanes();
  tvu_chrome_set_layout(chrome, text.data(), static_cast<uint32_t>(text.size()));
  double now = 0;
  bool first = true;
  for (auto _ : state) {
    // Every other frame is laid out anew, as after a divider drag.
    if (!first) reinterpret_cast<tvu::View*>(chrome)->markLayout();
    first = false;
    benchmark::DoNotOptimize(hostFrame(chrome, now += 1.0 / 60));
  }
  state.counters["panes"] = tvu_chrome_pane_count(chrome);
  tvu_chrome_destroy(chrome);
}
BENCHMARK(BM_WindowSixteenPaneFrame)->Unit(benchmark::kMicrosecond);

void BM_WindowSyncGameRunning(benchmark::State& state) {
  tvu::registerEditor();
  TVUGame* game = tvu_game_create();
  const std::string script = "x = 0\ndef update():\n    global x\n    x += 1\n";
  tvu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>(script.data()), static_cast<uint32_t>(script.size()));
  TVUChrome* chrome = newWindow();
  tvu_chrome_set_game(chrome, game);
  tvu_chrome_perform(chrome, "run.run");
  double now = 0;
  hostFrame(chrome, now);
  for (auto _ : state) benchmark::DoNotOptimize(tvu_chrome_needs_frame(chrome));
  state.counters["running"] = tvu_game_state(game) == 1;
  tvu_chrome_destroy(chrome);
  tvu_game_destroy(game);
}
BENCHMARK(BM_WindowSyncGameRunning)->Unit(benchmark::kMicrosecond);

// The window root's layout of a 16-pane window: the toolbar, the panes placed
// and every bar's controls fitted to its width.
void BM_ToolbarAndSixteenBarsLayout(benchmark::State& state) {
  TVUChrome* handle = newWindow();
  const std::string text = sixteenPanes();
  tvu_chrome_set_layout(handle, text.data(), static_cast<uint32_t>(text.size()));
  auto& chrome = *reinterpret_cast<tvu::Chrome*>(handle);
  for (auto _ : state) {
    chrome.markLayout();
    chrome.ensureLayout();
    benchmark::DoNotOptimize(chrome.targets.count);
  }
  state.counters["panes"] = tvu_chrome_pane_count(handle);
  state.counters["targets"] = chrome.targets.count;
  tvu_chrome_destroy(handle);
}
BENCHMARK(BM_ToolbarAndSixteenBarsLayout)->Unit(benchmark::kMicrosecond);

// One bar's layer made again, as after a hover: its key, then its drawing.
void BM_OneBarRebuild(benchmark::State& state) {
  TVUChrome* handle = newWindow();
  auto& chrome = *reinterpret_cast<tvu::Chrome*>(handle);
  chrome.ensureLayout();
  const auto slot = static_cast<uint32_t>(chrome.slotOf(chrome.layout_.focused));
  tvu::CommandBuffer buffer;
  buffer.init(nullptr);
  for (auto _ : state) {
    buffer.clear();
    benchmark::DoNotOptimize(chrome.paneBarKey(slot));
    chrome.drawPaneBar(buffer, slot);
    benchmark::DoNotOptimize(buffer.count);
  }
  state.counters["commands"] = buffer.count;
  buffer.destroy();
  tvu_chrome_destroy(handle);
}
BENCHMARK(BM_OneBarRebuild)->Unit(benchmark::kMicrosecond);

// The Windows File menu opened from its title and laid out as its next frame
// lays it out (the rows built from the menu table, then every box and row target).
void BM_WindowsFileMenuOpenAndLayout(benchmark::State& state) {
  TVUChrome* handle = newWindow();
  tvu_chrome_set_platform(handle, TVU_PLATFORM_WINDOWS);
  auto& chrome = *reinterpret_cast<tvu::Chrome*>(handle);
  chrome.ensureLayout();
  for (auto _ : state) {
    chrome.closeMenu();
    chrome.openBarMenu(0, false);
    chrome.ensureLayout();
    benchmark::DoNotOptimize(chrome.targets.count);
  }
  state.counters["rows"] = chrome.menuRowList.count;
  tvu_chrome_destroy(handle);
}
BENCHMARK(BM_WindowsFileMenuOpenAndLayout)->Unit(benchmark::kMicrosecond);

// One key-down through the window root: its own keys first, then the command
// table's chords (Ctrl+Shift+K matches no command, so every row is parsed).
void BM_WindowKeyEventToCommand(benchmark::State& state) {
  TVUChrome* handle = newWindow();
  tvu_chrome_set_platform(handle, TVU_PLATFORM_WINDOWS);
  auto& chrome = *reinterpret_cast<tvu::Chrome*>(handle);
  chrome.ensureLayout();
  TVUEvent key{};
  key.kind = TVU_EVENT_KEY_DOWN;
  key.key = TVU_KEY_CHARACTER;
  key.character = key.physical = 'K';
  key.modifiers = TVU_MOD_CONTROL | TVU_MOD_SHIFT;
  bool used = false;
  for (auto _ : state) {
    used = chrome.chromeKey(key);
    benchmark::DoNotOptimize(used);
  }
  state.SetLabel(used ? "a command" : "no command");
  tvu_chrome_destroy(handle);
}
BENCHMARK(BM_WindowKeyEventToCommand)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
