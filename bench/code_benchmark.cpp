// The code editor's text model on a 10,000-line module of the kind people
// write (components, hooks, functions with docstrings, comments, strings and
// numbers): loading it (sanitise, split, lex, lay out), re-lexing after one
// letter typed in its middle, and re-lexing after a triple quote opened on
// line 3, which runs to the end of the module.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/code/layout.h"
#include "editor/code/lexer.h"
#include "editor/code/text_buffer.h"

namespace {

using namespace tvu::code;

constexpr int kModuleLines = 10000;
constexpr int kTripleQuoteLine = 3;

// One block of typical game code; {n} becomes a number that differs per block.
constexpr std::string_view kBlock = R"(# Enemies of wave {n}: they chase the player and drop coins.
component Walker{n}:
    speed: float = 42.5
    target: Entity = None
    hits = 0

@tick
def chase_{n}(walker: Walker{n}, pos: Position):
    """Move towards the target, slower when hurt."""
    if walker.target is None:
        return
    dx = walker.target.x - pos.x
    dy = walker.target.y - pos.y
    dist = max(1.0, (dx * dx + dy * dy) ** 0.5)
    pos.x += dx / dist * walker.speed * 0.0333
    pos.y += dy / dist * walker.speed * 0.0333
    if dist < 8:
        play("hit_{n}")
        walker.hits += 1

def spawn_wave_{n}(count, origin=(120, 64)):
    for i in range(count):
        e = world.spawn(Walker{n}(speed=30 + i * 2), Position(origin[0] + i * 16, origin[1]))
        e.sprite = Sprite('walker_{n}', frame=i % 4)
    log(f"wave {n}: {count} walkers")
    return 0x1F

)";

std::string typical_module(int lines) {
  std::string text;
  int made = 0;
  for (int n = 0; made < lines; ++n) {
    const std::string number = std::to_string(n);
    for (size_t at = 0; at < kBlock.size() && made < lines;) {
      const size_t end = kBlock.find('\n', at);
      std::string line(kBlock.substr(at, end - at));
      for (size_t hole; (hole = line.find("{n}")) != std::string::npos;) line.replace(hole, 3, number);
      text += line;
      text += '\n';
      made += 1;
      at = end + 1;
    }
  }
  text.pop_back();
  return text;
}

const std::string& module_text() {
  static const std::string text = typical_module(kModuleLines);
  return text;
}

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

}  // namespace

BENCHMARK_MAIN();
