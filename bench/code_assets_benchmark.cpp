// The code view's completion refresh on a 10,000-line module with ten 500-line
// siblings already scanned, at a name and inside a call; the sibling scan
// itself; the script lines that use an asset across 200 scripts; and the asset
// warnings of a 2,000-line module against 200 assets; pointer moves with
// the command modifier within one linked string of a 10,000-line module; and
// a frame of the completion popup showing eight picture rows and a preview card;
// and a keystroke in a 10,000-line module dense in colour and tile literals,
// whose chips and swatches are found again over the whole module; and opening
// the colour picker beside 20 sibling scripts of 500 lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/typical_code.h"
#include "editor/code/asset_refs.h"
#include "editor/code/code_view.h"
#include "editor/project/asset_index.h"
#include "editor/project/game_session.h"
#include "test-support/png_writer.h"

namespace {

using namespace tvu::code;

constexpr int kModuleLines = 10000;
constexpr int kSiblingLines = 500;
constexpr int kSiblings = 10;
constexpr int kScripts = 200;
constexpr int kScriptLines = 100;
constexpr int kWarnedLines = 2000;
constexpr int kAssets = 200;
constexpr int kPickerSiblings = 20;
constexpr int kColourLinesPerSibling = 100;

void put_text(tvu::game::Session& session, const std::string& name, const std::string& text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A focused view holding the module and its siblings, with `tail` after the
// module and the caret at its end; the siblings are scanned by a first refresh.
std::unique_ptr<CodeView> completing_view(const std::string& tail) {
  static const std::string module = tavlo_bench::typical_module(kModuleLines);
  static const std::string sibling = tavlo_bench::typical_module(kSiblingLines);
  auto view = std::make_unique<CodeView>();
  const TVUPlatform fixed{nullptr, nullptr};
  view->init(kCodeViewKind, &fixed);
  view->setSize(1200, 900);
  view->setFocused(true);
  for (int i = 0; i < kSiblings; ++i) view->set_sibling("wave" + std::to_string(i), sibling, false);
  view->set_text(module + tail);
  view->editor.move_doc_end(false);
  view->update_completions();
  return view;
}

void BM_UpdateCompletionsAtAName(benchmark::State& state) {
  auto view = completing_view("\nx = spawn_wa");
  if (view->completion_items.empty()) state.SkipWithError("no rows at the name");
  for (auto _ : state) view->update_completions();
}
BENCHMARK(BM_UpdateCompletionsAtAName)->Unit(benchmark::kMicrosecond);

void BM_UpdateCompletionsInACall(benchmark::State& state) {
  auto view = completing_view("\nworld.spawn(");
  if (view->completion_items.empty()) state.SkipWithError("no rows in the call");
  for (auto _ : state) view->update_completions();
}
BENCHMARK(BM_UpdateCompletionsInACall)->Unit(benchmark::kMicrosecond);

void BM_SiblingScan(benchmark::State& state) {
  auto view = completing_view("\n");
  for (auto _ : state) {
    view->siblings_scanned = false;
    view->scan_siblings();
  }
}
BENCHMARK(BM_SiblingScan)->Unit(benchmark::kMillisecond);

void BM_AssetUses(benchmark::State& state) {
  tvu::game::Session session;
  const std::string script = tavlo_bench::typical_module(kScriptLines);
  for (int i = 0; i < kScripts; ++i) put_text(session, "script" + std::to_string(i) + ".py", script);
  const std::vector<uint8_t> png = tavlo_test::solidPng(16, 16);
  session.setFile("walker_1.png", png.data(), png.size());
  if (asset_uses(session, "walker_1.png").empty()) state.SkipWithError("no uses");
  for (auto _ : state) benchmark::DoNotOptimize(asset_uses(session, "walker_1.png"));
}
BENCHMARK(BM_AssetUses)->Unit(benchmark::kMillisecond);

// Half the module's pictures exist: the others warn with their closest name.
void BM_AssetWarnings(benchmark::State& state) {
  tvu::game::Session session;
  const std::vector<uint8_t> png = tavlo_test::solidPng(16, 16);
  for (int i = 0; i < kAssets; ++i) {
    const std::string name = "walker_" + std::to_string(2 * i) + ".png";
    session.setFile(name, png.data(), png.size());
  }
  tvu::assets::AssetIndex index;
  index.sync(&session);
  Editor editor;
  editor.set_text(tavlo_bench::typical_module(kWarnedLines));
  if (asset_warnings(editor, index).empty()) state.SkipWithError("no warnings");
  for (auto _ : state) benchmark::DoNotOptimize(asset_warnings(editor, index));
}
BENCHMARK(BM_AssetWarnings)->Unit(benchmark::kMicrosecond);

void BM_LinkHoverWithinAString(benchmark::State& state) {
  tvu::game::Session session;
  const std::vector<uint8_t> png = tavlo_test::solidPng(32, 24);
  session.setFile("hero.png", png.data(), png.size());
  auto view = completing_view("\ns = Sprite(\"hero\")");
  view->attachGame(&session);
  const int32_t line = view->editor.buffer.line_count() - 1;
  view->scroll_to(0, view->scroll_y + view->line_top_in_view(line) - 200);
  const float y = view->line_top_in_view(line) + 10;
  const float x = kTextLeft + 7 * 13.5f;
  view->hover_link(x, y, true);
  if (!view->hover_link_shown()) state.SkipWithError("no link under the pointer");
  for (auto _ : state) {
    view->hover_link(x, y, true);
    view->hover_link(x + 7, y, true);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_LinkHoverWithinAString)->Unit(benchmark::kMicrosecond);

// Eight animated pictures offered in a Sprite call; the selection moves between
// two rows, so every frame draws the popup, its thumbnails (the picture cache
// warm) and the selected row's preview card anew.
void BM_AssetPopupFrame(benchmark::State& state) {
  constexpr int kPictures = 8;
  tvu::game::Session session;
  const std::vector<uint8_t> png = tavlo_test::solidPng(64, 32);
  const std::string meta =
      R"({"gridSize": 16, "animations": [{"name": "walk", "fps": 8, "tiles": [0, 1, 2, 3]},)"
      R"( {"name": "jump", "fps": 12, "tiles": [4, 5, 6]}]})";
  for (int i = 0; i < kPictures; ++i) {
    session.setFile("walker_" + std::to_string(i) + ".png", png.data(), png.size());
    put_text(session, "walker_" + std::to_string(i) + ".meta.json", meta);
  }
  auto view = completing_view("\ns = Sprite(\"");
  view->attachGame(&session);
  view->update_completions();
  const int32_t line = view->editor.buffer.line_count() - 1;
  view->scroll_to(0, view->scroll_y + view->line_top_in_view(line) - 200);
  view->buildFrame(1);
  if (view->completion_visible_rows() != kPictures || !view->asset_list() || view->completion_doc_rect().h <= 0) {
    state.SkipWithError("no popup of eight picture rows with a preview card");
  }
  TVUEvent down{};
  down.kind = TVU_EVENT_KEY_DOWN;
  down.key = TVU_KEY_DOWN;
  TVUEvent up = down;
  up.key = TVU_KEY_UP;
  view->completion_key(down);
  view->buildFrame(1);
  const size_t warm = view->pictures.size();
  bool next = false;
  for (auto _ : state) {
    view->completion_key(next ? down : up);
    next = !next;
    benchmark::DoNotOptimize(view->buildFrame(1));
  }
  if (view->pictures.size() != warm) state.SkipWithError("the frames kept building pictures");
}
BENCHMARK(BM_AssetPopupFrame)->Unit(benchmark::kMicrosecond);

// Every line holds a sprite's tile, a colour argument or a grid cell, so each
// keystroke's inlay pass reads 10,000 literals; the undo between runs is untimed.
void BM_DenseLiteralKeystroke(benchmark::State& state) {
  std::string module = "level = GridMap(image=\"tiles\", size=8)\n";
  for (int i = 1; i < kModuleLines; ++i) {
    switch (i % 3) {
      case 0:
        module += "s" + std::to_string(i) + " = Sprite(\"hero\", tile=(16, 0, 16, 16))\n";
        break;
      case 1:
        module += "r" + std::to_string(i) + " = Rect(16, 16, fill=(1, 0.5, 0, 0.5))\n";
        break;
      default:
        module += "level.set(row=1, column=2, tile=(3, 1))\n";
        break;
    }
  }
  tvu::game::Session session;
  const std::vector<uint8_t> png = tavlo_test::solidPng(32, 32);
  session.setFile("hero.png", png.data(), png.size());
  session.setFile("tiles.png", png.data(), png.size());
  auto view = std::make_unique<CodeView>();
  const TVUPlatform fixed{nullptr, nullptr};
  view->init(kCodeViewKind, &fixed);
  view->setSize(1200, 900);
  view->setFocused(true);
  view->attachGame(&session);
  view->set_text(module);
  view->go_to(kModuleLines / 2, 0);
  view->buildFrame(1);
  if (view->tile_chips.size() < 6000 || view->colour_swatch_list.size() < 3000) {
    state.SkipWithError("the module's literals were not found");
  }
  const Pos at = view->editor.caret;
  for (auto _ : state) {
    view->editor.set_caret(at, false);
    const auto start = std::chrono::steady_clock::now();
    view->editor.type("q");
    view->after_edit(true);
    benchmark::DoNotOptimize(view->buildFrame(1));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    view->editor.undo();
    view->after_edit(false);
  }
}
BENCHMARK(BM_DenseLiteralKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond);

// A script of typical code whose last lines each write a colour; the levels
// vary so the used colours are many and mostly different.
std::string colourful_script(int lines, int seed) {
  std::string text = tavlo_bench::typical_module(lines - kColourLinesPerSibling);
  for (int i = 0; i < kColourLinesPerSibling; ++i) {
    const int v = (seed * 37 + i * 11) % 101;
    text += "\nc" + std::to_string(i) + " = Color(" + std::to_string(v / 100.0).substr(0, 4) + ", 0.5, " +
            std::to_string((100 - v) / 100.0).substr(0, 4) + ")";
  }
  return text;
}

// Opening counts the colours of the script and of every sibling it holds, then
// sorts and keeps the most used; closing without a pick writes nothing.
void BM_OpenColourPickerWithSiblings(benchmark::State& state) {
  auto view = std::make_unique<CodeView>();
  const TVUPlatform fixed{nullptr, nullptr};
  view->init(kCodeViewKind, &fixed);
  view->setSize(1200, 900);
  view->setFocused(true);
  for (int i = 0; i < kPickerSiblings; ++i) {
    view->set_sibling("part" + std::to_string(i), colourful_script(kSiblingLines, i), false);
  }
  const std::string line = "Rect(16, 16, 8, 8, fill=(1, 0, 0))";
  view->set_text(colourful_script(kSiblingLines, kPickerSiblings) + "\n" + line);
  view->editor.move_doc_end(false);
  view->editor.set_caret({view->editor.caret.line, static_cast<int32_t>(line.find("=(")) + 2}, false);
  view->buildFrame(1);
  for (auto _ : state) {
    if (!view->open_colour_picker(false)) {
      state.SkipWithError("no colour literal at the caret");
      break;
    }
    benchmark::DoNotOptimize(view->colour.used.data());
    view->close_colour_picker(true);
  }
  if (view->colour.used.size() < 16) state.SkipWithError("the siblings' colours were not counted");
}
BENCHMARK(BM_OpenColourPickerWithSiblings)->Unit(benchmark::kMillisecond);

}  // namespace
