// Compiling speed: tokenizing, parsing and compile_package of a package of
// 100,000 lines of game-like script, made up here so that no input file is needed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "script/front/arena.h"
#include "script/front/compiler.h"
#include "script/front/parser.h"
#include "script/front/symbol_table.h"

namespace {

using namespace tavlo_script;

constexpr int kModules = 20;
constexpr int kLinesPerModule = 5000;

// One function of the kind a game's scripts are made of: loops, branches, calls,
// containers, comprehensions and f-strings. Each takes the same number of lines.
void append_function(std::string& out, int module, int index) {
  const std::string n = std::to_string(index);
  const std::string m = std::to_string(module);
  out += "def update_" + n + "(entity, dt):\n";
  out += "    speed = entity[\"speed\"] * dt + " + n + "\n";
  out += "    total = 0\n";
  out += "    for step in range(3):\n";
  out += "        if step % 2 == 0:\n";
  out += "            total += step * speed\n";
  out += "        else:\n";
  out += "            total -= len(str(step)) + helper_" + m + "(step)\n";
  // The filter value is index % 5, so it is always within range(5) and drops one item: for index 7
  // it is 2, leaving 0, 1, 3 and 4.
  out += "    items = [x * 2 for x in range(5) if x != " + std::to_string(index % 5) + "]\n";
  out += "    label = f\"unit " + n + ": {total:.2f} {len(items)}\"\n";
  out += "    while total > 100 and not entity.get(\"frozen\", False):\n";
  out += "        total = total / 2\n";
  out += "    entity[\"total\"] = total\n";
  out += "    return label, items, {\"k\": total, \"n\": " + n + "}\n";
  out += "\n";
}

// Must equal the line feeds append_function writes, the closing blank line included; make_package
// counts by this number, not by the text, so a mismatch would give modules of the wrong length.
constexpr int kLinesPerFunction = 15;

std::vector<std::string> make_package() {
  std::vector<std::string> sources;
  for (int module = 0; module < kModules; ++module) {
    std::string text;
    text += "COUNT = 0\n\n\n";
    text += "def helper_" + std::to_string(module) + "(value):\n";
    text += "    global COUNT\n";
    text += "    COUNT += 1\n";
    text += "    return value * 2 - 1\n\n";
    // The header above: three lines from the COUNT string, three for the def, global and += lines,
    // and two for the return and its blank line.
    int lines = 8;
    int index = 0;
    // With 5,000 lines a module, 332 functions fit: 8 + 332 * 15 = 4,988. The loop below fills the
    // last 12 with plain assignments.
    while (lines + kLinesPerFunction <= kLinesPerModule - 1) {
      append_function(text, module, index++);
      lines += kLinesPerFunction;
    }
    while (lines < kLinesPerModule) {
      text += "COUNT = COUNT + 1\n";
      ++lines;
    }
    sources.push_back(std::move(text));
  }
  return sources;
}

int count_lines(const std::vector<std::string>& sources) {
  int lines = 0;
  for (const std::string& source : sources) {
    for (char c : source) lines += c == '\n';
  }
  return lines;
}

void parse_and_compile(benchmark::State& state) {
  // Built ahead of the loop, so generating the text is not timed.
  const std::vector<std::string> sources = make_package();
  for (auto _ : state) {
    // A new table and arena each run, so no run profits from names or memory left by the one
    // before. All modules of a run share them, and both outlive compile_package, which takes the
    // parsed modules and the same table.
    SymbolTable symbols(16384);
    Arena arena(1 << 20, ArenaGrowth::growable);
    std::vector<PackageModule> modules;
    std::size_t problems = 0;
    for (int i = 0; i < kModules; ++i) {
      ParseResult parsed = parse(sources[i], symbols, arena);
      problems += parsed.diagnostics.size();
      modules.push_back(PackageModule{"module" + std::to_string(i), parsed.module});
    }
    Module module = compile_package(modules, symbols);
    problems += module.diagnostics.size();
    // Diagnostics from parsing and compiling are summed, so a generator change that breaks the
    // script fails the benchmark instead of timing error paths.
    if (problems != 0) {
      state.SkipWithError("the generated package does not compile cleanly");
      return;
    }
    benchmark::DoNotOptimize(module.functions.data());
  }
  const int lines = count_lines(sources);
  state.counters["lines"] = lines;
  // kIsRate divides by the elapsed time, so the value has to be the lines of all iterations
  // together: 10 runs of 100,000 lines in 2 seconds give 500,000.
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

BENCHMARK(parse_and_compile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
