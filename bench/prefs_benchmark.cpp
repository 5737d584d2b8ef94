// The settings search as the person types: one search per keystroke, for the
// query's first 1 to 8 letters, with an English and with a French interface.
// Every call folds every row's texts anew, so this is the whole cost of a keystroke.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/base/l10n.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_search.h"

namespace {

// Eight letters that keep matching a few rows as the query grows.
constexpr const char* kTyped = "settings";
constexpr uint32_t kFrenchWord = 2;  // the language row's word "fr"

void searchKeystroke(benchmark::State& state, uint32_t languageWord) {
  tvu::prefs::set(tvu::prefs::kRowLanguage, static_cast<int32_t>(languageWord));
  const std::string query(kTyped, static_cast<size_t>(state.range(0)));
  size_t hits = 0;
  for (auto _ : state) {
    const std::vector<tvu::prefs::SearchHit> found =
        tvu::prefs::search(query.c_str(), tvu::prefs::kPlatformMac, nullptr, nullptr);
    hits = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetLabel(tvu::l10nLocaleCode());
  tvu::prefs::reset();
}

void BM_SearchEnglish(benchmark::State& state) { searchKeystroke(state, 1); }
void BM_SearchFrench(benchmark::State& state) { searchKeystroke(state, kFrenchWord); }

BENCHMARK(BM_SearchEnglish)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchFrench)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
