// The help view at the sizes a person meets: the layout and first frame of a
// 200 KB page and of the shipped contents, and what hovering and scrolling
// rebuild (the counters: layers rebuilt per step, which should be 1 and 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editor/home/help/help_view.h"
#include "editor/home/library/help_library.h"
#include "tools/tavlo-help-reference/help_folder.h"

namespace {

constexpr size_t kPageBytes = 200 * 1024;

// Whole sections are added until the text reaches 204,800 bytes, so the page ends a little over
// that size and never in the middle of a table or code block. Each section mixes a heading,
// wrapped prose, a list, code and a table, so the layout meets them all many times.
std::string largePage() {
  std::string text = "---\ntitle: Large\n---\n# Large\n\n";
  for (int section = 0; text.size() < kPageBytes; ++section) {
    text += "## Section " + std::to_string(section) + "\n\nEntities move with **tweens** and `world.spawn()` makes "
            "them; see [the world](/reference/tavlo/world) for the *whole* story of sprites and sounds, "
            "which wraps over several lines in a column of ordinary width.\n\n"
            "- A point about it\n- Another, with `code`\n\n"
            "```python\nfor e in world.query(\"Player\"):\n    e.x += 1  # move right\n```\n\n"
            "| Parameter | Default | Meaning |\n|---|---|---|\n| `x` | `0.0` | Where it starts. |\n\n";
  }
  return text;
}

std::unique_ptr<tvu::help::HelpView> makeView(const char* target) {
  auto view = std::make_unique<tvu::help::HelpView>();
  const TVUPlatform platform{nullptr, nullptr};
  view->init(TVU_VIEW_HELP, &platform);
  view->setSize(800, 700);
  view->open(target);
  return view;
}

void BM_LargePageFirstFrame(benchmark::State& state) {
  const std::string page = largePage();
  // The library is shared by all the benchmarks in this process, so each one clears it first and
  // doesn't measure pages that an earlier one left behind.
  tvu::help::library().clear();
  tvu::help::library().setFile("en/docs/large.md", page.data(), page.size());
  tvu::help::library().page("docs/large");  // parsed once, as the library keeps it
  size_t ops = 0;
  // The view is made and destroyed inside the timed loop, so the figure covers its creation, init
  // and opening the page as well as the layout and the frame.
  for (auto _ : state) {
    std::unique_ptr<tvu::help::HelpView> view = makeView("docs/large");
    view->buildFrame(0);
    ops = view->ops.size();
  }
  state.counters["ops"] = static_cast<double>(ops);
}

void BM_LargePageLayout(benchmark::State& state) {
  const std::string page = largePage();
  tvu::help::library().clear();
  tvu::help::library().setFile("en/docs/large.md", page.data(), page.size());
  std::unique_ptr<tvu::help::HelpView> view = makeView("docs/large");
  view->buildFrame(0);
  // One view serves all the iterations, and its first frame is built before the loop. Each pass
  // marks the layout as stale before asking for it, since otherwise ensureLayout could find the
  // last one still good and the loop would time nothing.
  for (auto _ : state) {
    view->markLayout();
    view->ensureLayout();
  }
}

void BM_ShippedContentsFirstFrame(benchmark::State& state) {
  tvu::help::library().clear();
  const uint32_t files = tavlo_help_reference::loadHelpFolder(tavlo_help_reference::defaultHelpFolder());
  // Asking for the contents here keeps the cost of building them out of the first timed iteration.
  tvu::help::library().toc();
  for (auto _ : state) {
    std::unique_ptr<tvu::help::HelpView> view = makeView("");
    view->buildFrame(0);
  }
  state.counters["files"] = files;
}

// Finds the layer by its id, not by its position in the list. A layer that isn't there gives 0, so
// one that first appears between two readings counts as rebuilt if its generation is not 0.
uint32_t generationOf(const tvu::View& view, uint32_t layer) {
  for (uint32_t i = 0; i < view.layers.count; ++i) {
    if (view.layers[i]->id == layer) return view.layers[i]->generation;
  }
  return 0;
}

// Each step either moves the pointer on or off the Back button, or scrolls.
void BM_HoverAndScrollRebuilds(benchmark::State& state) {
  const std::string page = largePage();
  tvu::help::library().clear();
  tvu::help::library().setFile("en/docs/large.md", page.data(), page.size());
  tvu::help::library().setFile("en/docs/other.md", "# Other\n", 8);
  std::unique_ptr<tvu::help::HelpView> view = makeView("docs/other");
  view->open("docs/large");  // Back is enabled, so it hovers
  view->buildFrame(0);
  uint64_t hoverContent = 0;
  uint64_t hoverBar = 0;
  uint64_t scrollRebuilds = 0;
  uint64_t steps = 0;
  bool on = false;
  for (auto _ : state) {
    const uint32_t content = generationOf(*view, tvu::help::HelpView::kContentLayer);
    const uint32_t bar = generationOf(*view, tvu::help::HelpView::kToolbarLayer);
    // The flag flips before it is used, so the first step moves to (20, 20) and scrolls to 400,
    // the second moves to (400, 600) and scrolls back to 0, and so on. No step repeats the
    // position or offset of the one before.
    on = !on;
    TVUEvent move{};
    move.kind = TVU_EVENT_MOVE;
    move.x = on ? 20 : 400;
    move.y = on ? 20 : 600;
    view->handleEvent(move);
    view->buildFrame(0);
    // The comparison adds 0 or 1, so a layer counts once per frame however far its generation
    // moved.
    hoverContent += generationOf(*view, tvu::help::HelpView::kContentLayer) != content;
    hoverBar += generationOf(*view, tvu::help::HelpView::kToolbarLayer) != bar;
    // The generations are read again after the hover frame; with the readings from the top of the
    // step, the toolbar's hover rebuild would be counted as a scroll rebuild too.
    const uint32_t beforeScroll[2] = {generationOf(*view, tvu::help::HelpView::kContentLayer),
                                      generationOf(*view, tvu::help::HelpView::kToolbarLayer)};
    view->setScroll(on ? 400.f : 0.f);
    view->buildFrame(0);
    scrollRebuilds += generationOf(*view, tvu::help::HelpView::kContentLayer) != beforeScroll[0];
    scrollRebuilds += generationOf(*view, tvu::help::HelpView::kToolbarLayer) != beforeScroll[1];
    ++steps;
  }
  // Turns a total into an average per step, with 0 when no step ran. 500 toolbar rebuilds in 500
  // steps give 1.0. The scroll total adds up two layers, so its average can reach 2.
  const auto per = [steps](uint64_t n) { return steps ? static_cast<double>(n) / static_cast<double>(steps) : 0.0; };
  state.counters["hover_content"] = per(hoverContent);
  state.counters["hover_toolbar"] = per(hoverBar);
  state.counters["scroll_layers"] = per(scrollRebuilds);
}

BENCHMARK(BM_LargePageFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargePageLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedContentsFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverAndScrollRebuilds)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
