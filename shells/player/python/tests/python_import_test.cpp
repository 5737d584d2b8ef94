// What a game can import: its package's modules and packages (relative imports
// too), the built-in module list, and nothing else.
#include <gtest/gtest.h>

#include "shells/player/python/import_check.h"
#include "shells/player/python/tests/python_fixture.h"

namespace python_test {
namespace {

// Runs tiny games given as file maps and checks what their imports print or which error they end
// in. A table of cases feeds one parameterized test, which plays a single tick of a fresh player
// and compares the output and the engine's error. A null errorType marks a case that must succeed;
// a set one needs its exact type and message beside the output printed before the traceback. Two
// further tests stand apart from the table: one has a module fail and imports it again, the other
// asks checkImportPath directly, without playing a tick.
struct ImportCase {
  const char* name;
  Files files;
  std::string out;           // the first tick's output before any traceback
  const char* errorType = nullptr;  // null when the tick succeeds
  const char* errorMessage = nullptr;
};

class PythonImportTest : public PythonPlayerTest, public testing::WithParamInterface<ImportCase> {};

TEST_P(PythonImportTest, TheFirstTickImportsAsTheGameAsks) {
  const ImportCase& c = GetParam();
  std::unique_ptr<Player> player = startGame(c.files);
  const TickOutput first = tick(*player);
  // A reference into the player's engine, bound after the tick; it stays usable because the player
  // outlives the checks.
  const TvException& error = player->engine()->error;
  if (!c.errorType) {
    EXPECT_EQ(first.out, c.out);
    EXPECT_FALSE(player->engine()->hasError) << error.type << ": " << error.message;
    return;
  }
  // A prefix check, since the traceback's own lines follow and are not part of the case. With an
  // empty `out` it also demands that nothing was printed before the traceback.
  EXPECT_TRUE(first.out.starts_with(c.out + "Traceback (most recent call last):\n")) << first.out;
  EXPECT_TRUE(player->engine()->hasError);
  EXPECT_STREQ(error.type, c.errorType);
  EXPECT_STREQ(error.message, c.errorMessage);
}

// In the cycle case main imports a, a starts and imports b, and b's import of a finds the module
// already begun but without `done`. So `seen` is False, a.done takes that value and main prints
// False. The failing submodule case must name 'os', which failed inside pkg.mod, and not claim
// that pkg lacks the name mod.
const ImportCase kImportCases[] = {
    {"APackageServesAsTheEntryModule", {{"main/__init__.py", "print('package main')\n"}}, "package main\n"},
    {"AModuleFileBesideMain",
     {{"main.py", "import helper\nprint(helper.x, helper.__name__)\n"}, {"helper.py", "x = 5\n"}},
     "5 helper\n"},
    {"RelativeImportsInAPackage",
     {{"main.py", "import pkg\nfrom pkg.mod import f\nprint(pkg.mod.f(), pkg.g(), f())\n"},
      {"pkg/__init__.py", "from . import mod\nfrom .mod import f as g\n"},
      {"pkg/mod.py", "def f():\n    return 7\n"}},
     "7 7 7\n"},
    {"ASubmoduleFromAFromList",
     {{"main.py", "from pkg import mod\nprint(mod.VALUE)\n"}, {"pkg/__init__.py", ""}, {"pkg/mod.py", "VALUE = 3\n"}},
     "3\n"},
    {"AFromListSubmoduleThatFailsReportsItsOwnError",
     {{"main.py", "from pkg import mod\n"}, {"pkg/__init__.py", ""}, {"pkg/mod.py", "import os\n"}}, "",
     "ImportError", "no module named 'os'"},
    {"AFromListNameThatIsNoSubmodule", {{"main.py", "from pkg import gone\n"}, {"pkg/__init__.py", ""}}, "",
     "ImportError", "cannot import name 'gone' from 'pkg' (pkg/__init__.py)"},
    {"OsIsNoModule", {{"main.py", "import os\n"}}, "", "ImportError", "no module named 'os'"},
    {"SysIsNoModule", {{"main.py", "import sys\n"}}, "", "ImportError", "no module named 'sys'"},
    {"RandomIsNoModule", {{"main.py", "import random\n"}}, "", "ImportError", "no module named 'random'"},
    {"AMissingSubmodule", {{"main.py", "import pkg.gone\n"}, {"pkg/__init__.py", ""}}, "", "ImportError",
     "no module named 'pkg.gone'"},
    {"AGameModuleNamedAsALibraryModuleIsTheGames",
     {{"main.py", "import string\nimport collections\nprint(string.mine, collections.deque([1]).popleft())\n"},
      {"string.py", "mine = 'ours'\n"}},
     "ours 1\n"},
    {"APrecompiledModuleIsRefused", {{"main.py", "import tool\n"}, {"tool.mpy", "M\x06"}}, "", "ImportError",
     "cannot import 'tool': precompiled .mpy modules are not supported"},
    {"OpenIsNotABuiltin", {{"main.py", "open('main.py')\n"}}, "", "NameError", "name 'open' is not defined"},
    {"InputIsNotABuiltin", {{"main.py", "input()\n"}}, "", "NameError", "name 'input' is not defined"},
    {"TheBuiltinModules",
     {{"main.py",
       "import math, array, collections, struct, gc, micropython, builtins, tavlo\n"
       "print(math.sqrt(4), array.array('i', [1, 2])[1], collections.deque([3]).pop(),\n"
       "      struct.pack('<h', 1), gc.collect() >= 0, micropython.const(3), tavlo.__name__)\n"
       "print(hasattr(builtins, 'open'), builtins.len('ab'))\n"}},
     "2.0 2 3 b'\\x01\\x00' True 3 tavlo\nFalse 2\n"},
    {"ARelativeImportOutsideAPackage", {{"main.py", "from . import helper\n"}, {"helper.py", ""}}, "", "ImportError",
     "attempted relative import with no known parent package"},
    {"AnImportCycleFindsTheHalfRunModule",
     {{"main.py", "import a\nprint(a.done)\n"}, {"a.py", "import b\ndone = b.seen\n"}, {"b.py", "import a\nseen = hasattr(a, 'done')\n"}},
     "False\n"},
};

// The case name becomes the test's suffix, where GoogleTest takes just letters, digits and
// underscores, and no name twice in the suite.
INSTANTIATE_TEST_SUITE_P(Imports, PythonImportTest, testing::ValuesIn(kImportCases),
                         [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// A module whose body fails is not kept: the next import runs it again.
TEST_F(PythonPlayerTest, AModuleWhoseBodyFailedIsImportedAfresh) {
  // The first import of flaky sets state.tried and raises, so main prints 'failed'. The second
  // runs flaky's body again, finds tried True and reaches print('second'). The flag lives in
  // state.py because that module finished and keeps its value, while flaky's own globals would
  // start over.
  std::unique_ptr<Player> player = startGame({{"main.py",
                                               "try:\n    import flaky\nexcept ValueError:\n    print('failed')\n"
                                               "import flaky\n"},
                                              {"flaky.py", "import state\nif not state.tried:\n"
                                                           "    state.tried = True\n    raise ValueError('first')\n"
                                                           "print('second')\n"},
                                              {"state.py", "tried = False\n"}});
  EXPECT_EQ(tick(*player).out, "failed\nsecond\n");
  EXPECT_FALSE(player->engine()->hasError);
}

TEST_F(PythonPlayerTest, TheImportCheckTellsPackagesFilesAndMissingNames) {
  // pkg counts as a package through its __init__.py, while helper.py is found below both with and
  // without its extension.
  writeGame({{"main.py", ""}, {"pkg/__init__.py", ""}, {"helper.py", ""}});
  std::unique_ptr<Player> player = makePythonPlayer();
  load(*player);
  EXPECT_EQ(checkImportPath(player.get(), "pkg"), ImportCheck::package);
  EXPECT_EQ(checkImportPath(player.get(), "helper"), ImportCheck::file);
  EXPECT_EQ(checkImportPath(player.get(), "helper.py"), ImportCheck::file);
  EXPECT_EQ(checkImportPath(player.get(), "gone"), ImportCheck::missing);
  // This name is not among the files the test writes, yet it counts as a file.
  EXPECT_EQ(checkImportPath(player.get(), "_default.font.json"), ImportCheck::file);
  // Without a player even helper, found above, is missing.
  EXPECT_EQ(checkImportPath(nullptr, "helper"), ImportCheck::missing);
}

}  // namespace
}  // namespace python_test
