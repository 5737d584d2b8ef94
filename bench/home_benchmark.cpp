// The home page of a person with many projects: 60 projects, 100 snippets and
// 20 starters whose covers are drawn by the starter art. The first layout and
// frame (every art cover made), a later layout, and the frame after the pointer
// moves between two project cards (counter: layers rebuilt per move, which
// should be 1).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/home/basics/starters.h"
#include "editor/home/view/home_view.h"

namespace {

constexpr int kProjects = 60;
constexpr int kSnippets = 100;
constexpr int kStarters = 20;
constexpr float kWidth = 1280;
constexpr float kHeight = 800;

const char* const kCategories[] = {"world", "transform", "draw", "tween", "input", "random", "storage"};
const char* const kRoles[] = {"hero", "coin", "slime", "crate"};

// Each starter's art has a hero and a second role that cycles through the four in kRoles: starter
// 0 gets a second hero, starter 1 a coin, starter 5 a coin again.
std::string startersJson() {
  std::string json = "[";
  for (int i = 0; i < kStarters; ++i) {
    if (i > 0) json += ",";
    json += "{\"id\":\"Starter" + std::to_string(i) + "\",\"title\":\"Starter " + std::to_string(i) +
            "\",\"verb\":\"jump\",\"art\":[{\"role\":\"hero\"},{\"role\":\"" + kRoles[i % 4] + "\"}]}";
  }
  return json + "]";
}

// The item holds bare pointers into the strings passed in. The callers below pass temporaries, so
// those pointers are good only until this call returns.
void add(tvu::home::HomeView& view, uint32_t section, const std::string& id, const std::string& title,
         const std::string& caption, const char* group, uint32_t flags) {
  view.model.add(section, TVUHomeItem{id.c_str(), title.c_str(), caption.c_str(), group, flags});
}

std::unique_ptr<tvu::home::HomeView> filledView(const std::string& starters) {
  auto view = std::make_unique<tvu::home::HomeView>(false);
  const TVUPlatform platform{nullptr, nullptr};
  view->init(TVU_VIEW_HOME, &platform);
  view->setSize(kWidth, kHeight);
  for (int i = 0; i < kProjects; ++i) {
    // The remainders vary the cards: projects 0, 3, 6 and so on have an empty caption, and 0, 7,
    // 14 up to 56 get flags 4, which makes 9 of the 60; the other 51 get 3.
    add(*view, TVU_HOME_PROJECTS, "projects/Game " + std::to_string(i) + ".tavlo", "Game " + std::to_string(i),
        i % 3 ? "Yesterday" : "", nullptr, i % 7 == 0 ? 4u : 3u);
  }
  for (int i = 0; i < kSnippets; ++i) {
    // The index wraps over the seven categories, so 100 snippets put 15 in each of the first two
    // and 14 in each of the rest.
    add(*view, TVU_HOME_SNIPPETS, "Snippet" + std::to_string(i), "Snippet " + std::to_string(i),
        "Ten lines that show one idea, running.", kCategories[i % 7], 0);
  }
  for (int i = 0; i < kStarters; ++i) {
    // These ids, Starter0 to Starter19, are the same as those startersJson writes, so change both
    // together.
    add(*view, TVU_HOME_STARTERS, "Starter" + std::to_string(i), "Starter " + std::to_string(i), "", nullptr, 0);
  }
  std::vector<tvu::home::Starter> parsed;
  tvu::home::parseStarters(starters.data(), starters.size(), &parsed);
  view->model.setStarters(parsed);
  return view;
}

void BM_FirstLayoutAndFrame(benchmark::State& state) {
  const std::string starters = startersJson();
  size_t covers = 0;
  for (auto _ : state) {
    // Each iteration needs a new view, because one that has already drawn would have its art
    // covers made. Filling it is kept off the clock, which leaves the first buildFrame as the work
    // measured.
    state.PauseTiming();
    std::unique_ptr<tvu::home::HomeView> view = filledView(starters);
    state.ResumeTiming();
    view->buildFrame(0);
    covers = view->artCovers.size();
    state.PauseTiming();
    // The view is destroyed here while the clock is stopped; left to the end of the scope, its
    // destruction would fall after ResumeTiming and be timed.
    view.reset();
    state.ResumeTiming();
  }
  state.counters["art_covers"] = static_cast<double>(covers);
}

void BM_LaterLayout(benchmark::State& state) {
  std::unique_ptr<tvu::home::HomeView> view = filledView(startersJson());
  // This frame does the first layout and makes the art covers before timing starts, so the loop
  // measures only layouts of a view that has already drawn.
  view->buildFrame(0);
  for (auto _ : state) {
    view->markLayout();
    view->ensureLayout();
  }
  state.counters["targets"] = view->targets.count;
}

// The scroll bar's layer is drawn anew every frame by design; only retained layers count.
constexpr uint32_t kScrollBarLayer = 5;

// The before array is indexed by layer id, not by place in the list, so the count holds even if
// the layers change order. Ids of 16 or more don't fit the array and are left out, both here and
// where the caller fills it. A layer missing from the earlier reading compares against 0.
uint32_t rebuiltSince(const tvu::View& view, const uint32_t (&before)[16]) {
  uint32_t rebuilt = 0;
  for (uint32_t i = 0; i < view.layers.count; ++i) {
    const tvu::View::RetainedLayer* layer = view.layers[i];
    if (layer->id == kScrollBarLayer) continue;
    if (layer->id < 16 && layer->generation != before[layer->id]) ++rebuilt;
  }
  return rebuilt;
}

// Each step moves the pointer from one project card to the next, as a hover does.
void BM_HoverRebuild(benchmark::State& state) {
  std::unique_ptr<tvu::home::HomeView> view = filledView(startersJson());
  view->buildFrame(0);
  // The part after "home.continue." must match the project ids that filledView adds, or the hover
  // would name no card.
  const uint32_t cards[2] = {tvu::targetId("home.continue.projects/Game 1.tavlo"),
                             tvu::targetId("home.continue.projects/Game 2.tavlo")};
  uint64_t rebuilt = 0;
  uint64_t steps = 0;
  for (auto _ : state) {
    // The reading is taken afresh each step, so the count covers one move and not all the moves
    // since the start.
    uint32_t before[16] = {};
    for (uint32_t i = 0; i < view->layers.count; ++i) {
      if (view->layers[i]->id < 16) before[view->layers[i]->id] = view->layers[i]->generation;
    }
    // The hover is set directly, without a pointer event, so finding the card under the pointer is
    // not part of the figure. The view is marked dirty by hand for the same reason. Even steps
    // hover Game 1 and odd ones Game 2, so the target changes every time.
    view->hoveredId = cards[steps % 2];
    view->dirty = 1;
    view->buildFrame(0);
    rebuilt += rebuiltSince(*view, before);
    ++steps;
  }
  state.counters["layers_per_hover"] = steps ? static_cast<double>(rebuilt) / static_cast<double>(steps) : 0.0;
}

}  // namespace

BENCHMARK(BM_FirstLayoutAndFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
