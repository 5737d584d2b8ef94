// The code editor's text model on a 10,000-line module of the kind people
// write (components, hooks, functions with docstrings, comments, strings and
// numbers): loading it (sanitise, split, lex, lay out), re-lexing after one
// letter typed in its middle, and re-lexing after a triple quote opened on
// line 3, which runs to the end of the module. Through the editing model: a
// letter typed in the middle with the symbol index brought up to date, and its
// undo; Replace All of 10,000 matches of a name, with a one-line replacement
// and with one holding a line feed; and the bytes a loaded module holds per
// line (buffer, lexer, layout and symbol index, text included). Its code
// intelligence benchmarks are in code_analysis_benchmark.cpp.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/typical_code.h"
#include "editor/code/editor.h"
#include "editor/code/layout.h"
#include "editor/code/lexer.h"
#include "editor/code/symbol_follow.h"
#include "editor/code/symbols.h"
#include "editor/code/text_buffer.h"

namespace {

using namespace tvu::code;
using tavlo_bench::typical_module;

constexpr int kModuleLines = 10000;
constexpr int kTripleQuoteLine = 3;
constexpr int kReplaceMatches = 10000;
// Long enough to hold kReplaceMatches uses of kReplacedName.
constexpr int kReplaceModuleLines = 32000;
constexpr std::string_view kReplacedName = "walker";

const std::string& module_text() {
  static const std::string text = typical_module(kModuleLines);
  return text;
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The editor and symbol index of a code view that has loaded the module.
struct Session {
  tvu::code::Editor editor;
  SymbolIndex index;

  explicit Session(const std::string& text) {
    editor.set_text(text);
    index.reset(editor.buffer, editor.lexer);
    editor.changes.clear();
  }
};

struct Loaded {
  TextBuffer buffer;
  Lexer lexer;
  Layout layout;

  Loaded() {
    buffer.set_text(module_text());
    lexer.reset(buffer);
    layout.reset(buffer);
  }
};

void BM_LoadModule(benchmark::State& state) {
  for (auto _ : state) {
    Loaded loaded;
    benchmark::DoNotOptimize(loaded.layout.lines.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(module_text().size()));
}
BENCHMARK(BM_LoadModule)->Unit(benchmark::kMillisecond);

// The letter goes in once, into the first line of arithmetic from the middle
// on; every iteration re-lexes the line it changed, as the editor does after
// the keystroke.
void BM_RelexAfterLetter(benchmark::State& state) {
  Loaded loaded;
  int32_t middle = kModuleLines / 2;
  while (loaded.buffer.lines[static_cast<size_t>(middle)].find("dist = max") == std::string::npos) ++middle;
  LineChange change;
  loaded.buffer.replace({{middle, 8}, {middle, 8}}, "q", &change);
  for (auto _ : state) benchmark::DoNotOptimize(loaded.lexer.update(loaded.buffer, change));
}
BENCHMARK(BM_RelexAfterLetter)->Unit(benchmark::kMicrosecond);

// Opening the quote changes every later line's end state; so does taking it
// away again, which keeps each iteration a full re-lex. Both count.
void BM_RelexAfterTripleQuote(benchmark::State& state) {
  Loaded loaded;
  const auto end = static_cast<int32_t>(loaded.buffer.lines[kTripleQuoteLine].size());
  const Pos at{kTripleQuoteLine, end};
  LineChange change;
  for (auto _ : state) {
    loaded.buffer.replace({at, at}, "\"\"\"", &change);
    benchmark::DoNotOptimize(loaded.lexer.update(loaded.buffer, change));
    loaded.buffer.replace({at, {kTripleQuoteLine, end + 3}}, "", &change);
    benchmark::DoNotOptimize(loaded.lexer.update(loaded.buffer, change));
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RelexAfterTripleQuote)->Unit(benchmark::kMillisecond);

// The keystroke as the code view handles it: the editor's typing rules and
// change, then the symbol index following the change log. The caret is placed
// before each letter, so each is an undo step of its own, taken back untimed.
void BM_TypeCharacter(benchmark::State& state) {
  Session s(module_text());
  const int32_t middle = kModuleLines / 2;
  const Pos at{middle, static_cast<int32_t>(s.editor.buffer.lines[static_cast<size_t>(middle)].size() / 2)};
  for (auto _ : state) {
    s.editor.set_caret(at, false);
    const Clock::time_point start = Clock::now();
    s.editor.type("q");
    follow_changes(s.editor, s.index);
    state.SetIterationTime(seconds_since(start));
    s.editor.undo();
    follow_changes(s.editor, s.index);
  }
}
BENCHMARK(BM_TypeCharacter)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UndoTypedCharacter(benchmark::State& state) {
  Session s(module_text());
  const int32_t middle = kModuleLines / 2;
  const Pos at{middle, static_cast<int32_t>(s.editor.buffer.lines[static_cast<size_t>(middle)].size() / 2)};
  for (auto _ : state) {
    s.editor.set_caret(at, false);
    s.editor.type("q");
    follow_changes(s.editor, s.index);
    const Clock::time_point start = Clock::now();
    s.editor.undo();
    follow_changes(s.editor, s.index);
    state.SetIterationTime(seconds_since(start));
  }
}
BENCHMARK(BM_UndoTypedCharacter)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Replace All of the first 10,000 uses of a name, with the symbol index
// following; the undo that restores the module between runs is untimed.
void replace_all_matches(benchmark::State& state, std::string_view replacement) {
  Session s(typical_module(kReplaceModuleLines));
  std::vector<Range> ranges;
  const auto length = static_cast<int32_t>(kReplacedName.size());
  for (int32_t line = 0; line < s.editor.buffer.line_count() && ranges.size() < kReplaceMatches; ++line) {
    const std::string& text = s.editor.buffer.lines[static_cast<size_t>(line)];
    for (size_t at = text.find(kReplacedName); at != std::string::npos && ranges.size() < kReplaceMatches;
         at = text.find(kReplacedName, at + 1)) {
      const auto column = static_cast<int32_t>(at);
      ranges.push_back({{line, column}, {line, column + length}});
    }
  }
  if (ranges.size() != kReplaceMatches) {
    state.SkipWithError("the module holds too few matches");
    return;
  }
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    s.editor.replace_all(ranges, replacement);
    follow_changes(s.editor, s.index);
    state.SetIterationTime(seconds_since(start));
    s.editor.undo();
    follow_changes(s.editor, s.index);
  }
  state.SetItemsProcessed(state.iterations() * kReplaceMatches);
}

void BM_ReplaceAllOneLine(benchmark::State& state) { replace_all_matches(state, "hunter"); }
BENCHMARK(BM_ReplaceAllOneLine)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReplaceAllWithLineFeed(benchmark::State& state) { replace_all_matches(state, "hun\nter"); }
BENCHMARK(BM_ReplaceAllWithLineFeed)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a loaded module keeps: the editor (buffer, lexer, layout, empty
// history) and the symbol index, counted as the usable sizes of the blocks
// they hold once loading is over.
void BM_LoadedModuleBytes(benchmark::State& state) {
  double per_line = 0;
  for (auto _ : state) {
    const size_t before = tavlo_bench::liveBytes();
    auto session = std::make_unique<Session>(module_text());
    const size_t held = tavlo_bench::liveBytes() - before;
    per_line = static_cast<double>(held) / session->editor.buffer.line_count();
    benchmark::DoNotOptimize(session.get());
  }
  state.counters["bytes_per_line"] = per_line;
}
BENCHMARK(BM_LoadedModuleBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
