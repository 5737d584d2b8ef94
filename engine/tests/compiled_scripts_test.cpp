// Which files every engine host compiles as modules.
#include "engine/compiled_scripts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Gives scriptSourcesOf a mix of file names and checks which become modules, under which name,
// with which text and in which order.
TEST(ScriptModules, AreTopLevelVisiblePythonFilesWithANameBeforeTheExtension) {
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
  // Left out are .py (no name), .hidden.py (leading dot), lib/util.py (in a folder), and x.pyc and
  // a.py.txt, which do not end in .py.
  for (const char* name : {"main.py", "a.py", ".py", "ab.py", ".hidden.py", "lib/util.py", "notes.txt", "x.pyc",
                           "a.py.txt", "enemy.py", "settings.tavloproj"}) {
    const std::string text = std::string("text of ") + name;
    files[name] = std::vector<std::uint8_t>(text.begin(), text.end());
  }
  EXPECT_THAT(scriptSourcesOf(files), ElementsAre(Pair("a", "text of a.py"), Pair("ab", "text of ab.py"),
                                                  Pair("enemy", "text of enemy.py"), Pair("main", "text of main.py")));
}

}  // namespace
