// The editor window's arrangement while a hand moves it, each step as the host
// drives it (the event, needs_frame, the window's frame and the overlay's): a
// divider dragged (the window laid out anew at every move), a pane's bar dragged over the other panes (the docking overlay is
// drawn anew every frame), the compact tray's handle dragged on an iPad, and a
// running game peeked at over the code while the on-screen keyboard is up.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/chrome/chrome.h"
#include "editor/compose/register_editor.h"
#include "editor/capi/tvu.h"
#include "editor/prefs/prefs.h"

namespace {

constexpr float kWindowWidth = 1600;
constexpr float kWindowHeight = 1000;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr float kHandMove = 40;  // how far the pointer moves between frames

tvu::Chrome& chromeOf(TVUChrome* handle) { return *reinterpret_cast<tvu::Chrome*>(handle); }

// One frame as the host makes it: needs_frame, the window's frame, then the overlay's.
void hostFrame(TVUChrome* chrome, double now) {
  tvu_chrome_needs_frame(chrome);
  benchmark::DoNotOptimize(tvu_chrome_frame(chrome, now));
  benchmark::DoNotOptimize(tvu_chrome_top_frame(chrome));
}

void pointer(TVUChrome* chrome, uint32_t kind, float x, float y, double now) {
  TVUEvent e{};
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.time = now;
  e.clicks = kind == TVU_EVENT_PRESS ? 1 : 0;
  e.pointer = TVU_POINTER_MOUSE;
  tvu_chrome_handle_event(chrome, &e);
}

// The divider between the files and the code held and moved back and forth by
// the pointer; every move changes the ratio and lays the window out anew.
void BM_DividerDragFrame(benchmark::State& state) {
  TVUChrome* handle = tvu_chrome_create(nullptr);
  tvu_chrome_set_size(handle, kWindowWidth, kWindowHeight);
  double now = 0;
  hostFrame(handle, now);
  tvu::Chrome& chrome = chromeOf(handle);
  const tvu::DividerRecord& d = chrome.dividers[0];
  const float x = (d.line[0] + d.line[2]) / 2;
  const float y = (d.line[1] + d.line[3]) / 2;
  pointer(handle, TVU_EVENT_PRESS, x, y, now);
  const double before = chrome.layout_.root->ratio;
  pointer(handle, TVU_EVENT_DRAG, x + kHandMove, y, now);
  if (chrome.layout_.root->ratio == before) state.SkipWithError("the divider did not move");
  bool out = false;
  for (auto _ : state) {
    out = !out;
    pointer(handle, TVU_EVENT_DRAG, out ? x : x + kHandMove, y, now);
    hostFrame(handle, now += kFrameSeconds);
  }
  pointer(handle, TVU_EVENT_RELEASE, x, y, now);
  tvu_chrome_destroy(handle);
}
BENCHMARK(BM_DividerDragFrame)->Unit(benchmark::kMicrosecond);

// The console's bar held over the code pane, moving between its middle (swap)
// and its left side (dock beside): each frame draws the docking overlay anew.
void BM_DockDragFrame(benchmark::State& state) {
  TVUChrome* handle = tvu_chrome_create(nullptr);
  tvu_chrome_set_size(handle, kWindowWidth, kWindowHeight);
  double now = 0;
  hostFrame(handle, now);
  tvu::Chrome& chrome = chromeOf(handle);
  const int32_t console = chrome.slotOf(4);
  const int32_t code = chrome.slotOf(1);
  const tvu::PaneSlot& from = chrome.slots[static_cast<uint32_t>(console)];
  const tvu::PaneSlot& over = chrome.slots[static_cast<uint32_t>(code)];
  // The bar's kind button arms the drag.
  pointer(handle, TVU_EVENT_PRESS, from.bar[0] + 12, (from.bar[1] + from.bar[3]) / 2, now);
  const float midY = (over.bar[1] + over.content[3]) / 2;
  const float centre = (over.bar[0] + over.content[2]) / 2;
  const float beside = over.bar[0] + (over.content[2] - over.bar[0]) / 8;
  bool middle = false;
  for (auto _ : state) {
    middle = !middle;
    pointer(handle, TVU_EVENT_DRAG, middle ? centre : beside, midY, now);
    hostFrame(handle, now += kFrameSeconds);
  }
  if (!chrome.dockStarted) state.SkipWithError("no dock drag started");
  tvu_chrome_destroy(handle);
}
BENCHMARK(BM_DockDragFrame)->Unit(benchmark::kMicrosecond);

// An iPad window of 800 x 1000 in the compact arrangement, the code pane's tray
// handle dragged up and down: each move lays the compact pane and tray out anew.
void BM_CompactTrayDragFrame(benchmark::State& state) {
  TVUChrome* handle = tvu_chrome_create(nullptr);
  tvu_chrome_set_platform(handle, TVU_PLATFORM_IPAD);
  tvu_chrome_set_touch(handle, 1);
  tvu_chrome_set_size(handle, 800, 1000);
  double now = 0;
  hostFrame(handle, now);
  tvu::Chrome& chrome = chromeOf(handle);
  const float x = chrome.trayRect[0] + 4;
  const float y = chrome.trayRect[1] + 5;
  pointer(handle, TVU_EVENT_PRESS, x, y, now);
  bool up = false;
  for (auto _ : state) {
    up = !up;
    pointer(handle, TVU_EVENT_DRAG, x, up ? y - 3 * kHandMove : y - 2 * kHandMove, now);
    hostFrame(handle, now += kFrameSeconds);
  }
  if (!chrome.compact || chrome.trayUserHeight <= 0) state.SkipWithError("no tray was dragged");
  tvu_chrome_destroy(handle);
}
BENCHMARK(BM_CompactTrayDragFrame)->Unit(benchmark::kMicrosecond);

// Code above a folded preview and console with the keyboard up in peek mode and
// the game running: every frame ticks the game, places the peek by the caret
// and hands the game picture's place to the overlay.
void BM_PeekFrame(benchmark::State& state) {
  static const bool registered = (tvu::registerEditor(), true);
  (void)registered;
  const int32_t keyboardLayout = tvu::prefs::value(tvu::prefs::kRowTouchKeyboardLayout);
  tvu::prefs::set(tvu::prefs::kRowTouchKeyboardLayout, 2);
  TVUGame* game = tvu_game_create();
  const std::string script = "x = 0\ndef update():\n    global x\n    x += 1\n";
  tvu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>(script.data()),
                    static_cast<uint32_t>(script.size()));
  TVUChrome* handle = tvu_chrome_create(nullptr);
  tvu_chrome_set_size(handle, 1024, 1366);
  const std::string layout =
      "{\"version\":1,\"focused\":1,\"root\":{\"split\":\"v\",\"ratio\":0.5,\"a\":{\"id\":1,\"pane\":\"code\","
      "\"main\":true},\"b\":{\"split\":\"v\",\"ratio\":0.5,\"a\":{\"id\":2,\"pane\":\"preview\"},"
      "\"b\":{\"id\":3,\"pane\":\"console\"}}}}";
  tvu_chrome_set_layout(handle, layout.data(), static_cast<uint32_t>(layout.size()));
  tvu_chrome_set_game(handle, game);
  tvu_chrome_set_keyboard(handle, 1, 400);
  tvu_game_run(game);
  double now = 0;
  hostFrame(handle, now);
  if (chromeOf(handle).peekPane == 0) state.SkipWithError("no peek");
  for (auto _ : state) hostFrame(handle, now += kFrameSeconds);
  state.counters["game frames"] = tvu_game_frame_number(game);
  tvu_chrome_destroy(handle);
  tvu_game_destroy(game);
  tvu::prefs::set(tvu::prefs::kRowTouchKeyboardLayout, keyboardLayout);
}
BENCHMARK(BM_PeekFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
