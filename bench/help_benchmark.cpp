// The help library at the sizes a person meets: indexing 500 pages of 10 KB
// for the first search after the help changed, one search over that index,
// and the two worst read-mes a project could bring: a 1 MB table of 100,000
// columns and a 1 MB paragraph of unmatched emphasis markers.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/home/library/help_document.h"
#include "editor/home/library/help_library.h"

namespace {

constexpr int kPages = 500;
constexpr size_t kPageBytes = 10 * 1024;
constexpr size_t kReadMeBytes = 1024 * 1024;

std::string pageText(int n) {
  std::string text = "---\ntitle: Page " + std::to_string(n) + "\n---\n# Page " + std::to_string(n) + "\n\n";
  int section = 0;
  while (text.size() < kPageBytes) {
    text += "## Section " + std::to_string(section++) + "\n\nEntities move with **tweens** and `world.spawn()` makes "
            "them; see [the world](/reference/tavlo/world) for the *whole* story of sprites and sounds.\n\n"
            "| Parameter | Default | Meaning |\n|---|---|---|\n| `x` | `0.0` | Where it starts. |\n\n";
  }
  return text;
}

void loadPages(tvu::help::Library& library) {
  std::string toc = R"json({"docs": [{"title": "Guides", "pages": [)json";
  for (int i = 0; i < kPages; ++i) {
    toc += (i ? ", " : "") + std::string("{\"slug\": \"p") + std::to_string(i) + "\"}";
    const std::string page = pageText(i);
    library.setFile("en/docs/p" + std::to_string(i) + ".md", page.data(), page.size());
  }
  toc += "]}]}";
  library.setFile("help-toc.json", toc.data(), toc.size());
}

// Every page parsed, the contents built and the index made: the first search after a change.
void BM_IndexPages(benchmark::State& state) {
  tvu::help::Library library;
  loadPages(library);
  for (auto _ : state) {
    library.changed();
    benchmark::DoNotOptimize(library.search("tweens", 60).size());
  }
}

void BM_Search(benchmark::State& state) {
  tvu::help::Library library;
  loadPages(library);
  library.search("warm", 60);
  size_t hits = 0;
  for (auto _ : state) hits = library.search("sprites sounds", 60).size();
  state.counters["hits"] = static_cast<double>(hits);
}

void BM_WideTableReadMe(benchmark::State& state) {
  std::string header = "|", separator = "|", row = "|";
  while (separator.size() < kReadMeBytes / 3) {
    header += "h|";
    separator += "-|";
    row += "c|";
  }
  const std::string text = header + "\n" + separator + "\n" + row + "\n";
  for (auto _ : state) benchmark::DoNotOptimize(tvu::help::parse(text).blocks.size());
}

void BM_EmphasisParagraphReadMe(benchmark::State& state) {
  std::string text;
  while (text.size() < kReadMeBytes) text += "*a ";
  for (auto _ : state) benchmark::DoNotOptimize(tvu::help::parse(text).blocks.size());
}

BENCHMARK(BM_IndexPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideTableReadMe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmphasisParagraphReadMe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
