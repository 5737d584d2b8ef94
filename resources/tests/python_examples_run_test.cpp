// The reference's examples in the player's Python runtime, taken as the
// reference's start page tells a Python programmer to take them: an example runs
// after `from tavlo import *` (and `import math` or `import struct` where it uses
// them), unless its page's "Python" section shows the Python game that does what it
// does. Both run in the same headless player on the same input, and the Python game
// prints and draws what the Tavlo Script example does, tick by tick, without an
// error or a warning. A Python game marked "alone" shows what Python has in place of
// a name it lacks: it runs without an error or a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resources/tests/manual_examples.h"
#include "resources/tests/shipped_files.h"
#include "shells/player/python/testing/two_runtime_harness.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-help-reference/reference_pages.h"
#include "tools/tavlo-run/input_script.h"

namespace tvu::home {
namespace {

namespace fs = std::filesystem;

constexpr int kPythonTicks = 120;
constexpr TvVector2i kSceneSize{320, 180};

struct PythonGame {
  std::string code;
  bool alone = false;  // Python lacks what the example shows: nothing to compare
};

// The Python games of the reference's Python notes, by the example each stands for:
// blocks fenced as "python player NAME" or "python player NAME alone".
std::map<std::string, PythonGame> pythonGames(const std::map<std::string, std::string>& notes) {
  std::map<std::string, PythonGame> games;
  for (const auto& [page, text] : notes) {
    std::istringstream lines(text);
    std::string line, symbol;
    PythonGame game;
    bool inside = false;
    while (std::getline(lines, line)) {
      if (!line.starts_with("```")) {
        if (inside) game.code += line + "\n";
        continue;
      }
      if (inside) {
        inside = false;
        if (!symbol.empty()) {
          EXPECT_TRUE(games.emplace(symbol, game).second) << "two Python games for " << symbol;
        }
        continue;
      }
      inside = true;
      std::istringstream info(line.substr(3));
      std::string language, player, mark;
      info >> language >> player >> symbol >> mark;
      if (player != "player") symbol.clear();
      game = PythonGame{"", mark == "alone"};
    }
  }
  return games;
}

// An example as the start page says it runs in Python.
std::string asPython(const std::string& code) {
  std::string python = "from tavlo import *\n";
  if (code.find("math.") != std::string::npos) python += "import math\n";
  if (code.find("struct.") != std::string::npos) python += "import struct\n";
  return python + code;
}

python_test::Files withAssets(const std::string& main) {
  python_test::Files files = manualAssets();
  files.emplace_back("main.py", main);
  return files;
}

// Tavlo Script closes a drawn triangle's quad on its first corner, Python on its
// third: the same pixels, so both are compared closed on the third.
std::vector<TvQuad> drawn(std::vector<TvQuad> quads) {
  for (TvQuad& quad : quads) {
    if (quad.v[3] == quad.v[0]) quad.v[3] = quad.v[2];
  }
  return quads;
}

bool stoppedOrWarned(const python_test::TickRecord& tick) {
  for (const std::string& line : tick.lines) {
    if (line.starts_with("Traceback") || line.starts_with("Error occured")) return true;
  }
  return !tick.warnings.empty();
}

std::string tickText(const python_test::TickRecord& tick) {
  std::string out;
  for (const std::string& line : tick.lines) out += "  " + line + "\n";
  for (const std::string& line : tick.warnings) out += "  log " + line + "\n";
  return out + "  " + std::to_string(tick.quads.size()) + " quads\n";
}

TEST(PythonExamples, EveryReferenceExampleDoesInPythonWhatItDoesInTavloScript) {
  std::map<std::string, std::string> examples, notes;
  std::string error;
  ASSERT_TRUE(tavlo_help_reference::readExamples(readText(TAVLO_HELP_EXAMPLES_FILE), examples, error)) << error;
  ASSERT_TRUE(tavlo_help_reference::readExamples(readText(TAVLO_HELP_PYTHON_FILE), notes, error)) << error;
  const std::map<std::string, PythonGame> games = pythonGames(notes);
  for (const auto& [symbol, game] : games) EXPECT_TRUE(examples.contains(symbol)) << symbol << " is no example";

  const tavlo_run::InputParse input = tavlo_run::parseInputScript(kExampleInput);
  ASSERT_TRUE(input.ok) << input.reason;
  tavlo_run::InputPlayer player(input.script, kSceneSize);
  std::vector<TvInputData> inputs;
  for (int i = 0; i < kPythonTicks; ++i) inputs.push_back(player.next());

  const char* root = std::getenv("TEST_TMPDIR");
  const fs::path scratch = fs::path(root && *root ? root : fs::temp_directory_path().string()) / "python-examples";
  for (const auto& [symbol, text] : examples) {
    SCOPED_TRACE(symbol);
    const std::vector<GameBlock> blocks = gameBlocks(symbol, text);
    ASSERT_EQ(blocks.size(), 1u);
    const std::string& code = blocks.front().files.at("main.py");
    const auto own = games.find(symbol);
    const std::string python = own == games.end() ? asPython(code) : own->second.code;

    const python_test::GameRun ran =
        python_test::runGame(scratch / (symbol + "-python"), withAssets(python), python_test::GameRuntime::python, inputs);
    ASSERT_EQ(ran.ticks.size(), inputs.size());
    const auto stopped = std::find_if(ran.ticks.begin(), ran.ticks.end(), stoppedOrWarned);
    if (stopped != ran.ticks.end()) {
      ADD_FAILURE() << symbol << ": tick " << stopped - ran.ticks.begin() << " in Python:\n" << tickText(*stopped) << python;
      continue;
    }
    if (own != games.end() && own->second.alone) continue;

    const python_test::GameRun script = python_test::runGame(scratch / (symbol + "-script"), withAssets(code),
                                                             python_test::GameRuntime::tavloScript, inputs);
    ASSERT_EQ(script.ticks.size(), inputs.size());
    for (std::size_t i = 0; i < ran.ticks.size(); ++i) {
      if (script.ticks[i].lines == ran.ticks[i].lines && drawn(script.ticks[i].quads) == drawn(ran.ticks[i].quads)) {
        continue;
      }
      ADD_FAILURE() << symbol << ": tick " << i << " differs; Tavlo Script:\n"
                    << tickText(script.ticks[i]) << "Python:\n" << tickText(ran.ticks[i]) << python;
      break;
    }
  }
}

}  // namespace
}  // namespace tvu::home
