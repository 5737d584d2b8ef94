/*
 * Runs whole scripts with the run command and checks their output, errors and exit status. The
 * given files load as one program, their top-level code runs first, and then each --call
 * module.function:count calls that function the given number of times, or once without a count.
 * Compile errors give status 2 before the script prints anything; a runtime error or unusable
 * arguments give 1. The last cases call a function a thousand times with heap checks on, and
 * compare bytecode counts between runs.
 */
#include <gtest/gtest.h>

#include "tools/tavlo-script/tests/tool_runner.h"

namespace tavlo_tool_test {
namespace {

TEST(RunCommand, ModulesShareGlobalsAndEveryCallIsATick) {
  std::string enemy = write_temp("enemy.py",
                                 "speed = 3\n"
                                 "names = []\n"
                                 "def faster(n, by=2):\n"
                                 "    return speed * n * by\n");
  std::string main = write_temp("main.py",
                                "import enemy\n"
                                "ticks = 0\n"
                                "def tick():\n"
                                "    global ticks\n"
                                "    ticks += 1\n"
                                "    enemy.names.append('e' + str(ticks))\n"
                                "    print(ticks, faster(ticks), enemy.faster(1, by=10), end=' ')\n"
                                "def report():\n"
                                "    print('names', names)\n"
                                "print('speed', speed, enemy.speed)\n");
  ToolRun run = run_tool_apart("run " + enemy + " " + main + " --call main.tick:3 --call main.report", "modules");
  EXPECT_EQ(run.status, 0) << run.err;
  // speed is 3, so faster(ticks) gives 3 * ticks * 2, or 6, 12 and 18, and by=10 makes 30 each
  // time. main reaches speed, names and faster without the enemy prefix. end=' ' leaves the line
  // open, so the ticks and the report share it.
  EXPECT_EQ(run.out, "speed 3 3\n1 6 30 2 12 30 3 18 30 names ['e1', 'e2', 'e3']\n");
  EXPECT_EQ(run.err, "");
}

TEST(RunCommand, ACallGivesAFunctionItsDefaultsAndNothingElse) {
  std::string game = write_temp("calls.py",
                                "def greet(name='you', times=2):\n"
                                "    print(name * times)\n"
                                "def need(x, y=1):\n"
                                "    print(x)\n");
  ToolRun defaults = run_tool_apart("run " + game + " --call calls.greet:2", "defaults");
  EXPECT_EQ(defaults.status, 0) << defaults.err;
  EXPECT_EQ(defaults.out, "youyou\nyouyou\n");
  // x has no default, so the call fails before need has a frame, and the traceback lists none.
  ToolRun missing = run_tool_apart("run " + game + " --call calls.need", "missing");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "Traceback (most recent call last):\nTypeError: missing arguments\n");
}

TEST(RunCommand, RuntimeErrorsPrintTheirTracebackAndExitOne) {
  // A null traceback marks a case whose standard error is checked after the loop, by its start and
  // end only.
  struct Case {
    const char* name;
    const char* source;
    const char* printed;
    const char* traceback;
  };
  // In undefined.py the missing name is met while print's arguments are evaluated, so nothing is
  // printed. The traceback shows the locals of show, with y = 4 * 2 = 8.
  const Case cases[] = {
      {"recursion.py",
       "def down(n):\n"
       "    return down(n + 1)\n"
       "print('before')\n"
       "down(0)\n",
       "before\n", nullptr},
      {"undefined.py",
       "def show(x):\n"
       "    y = x * 2\n"
       "    print(y, nope)\n"
       "show(4)\n",
       "",
       "Traceback (most recent call last):\n"
       "  in <module>, line 4\n"
       "  in show, line 3\n"
       "    x = 4\n"
       "    y = 8\n"
       "NameError: 'undefined.nope' is not defined\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = run_tool_apart("run " + write_temp(c.name, c.source), c.name);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.out, c.printed) << c.name;
    if (c.traceback) {
      EXPECT_EQ(run.err, c.traceback) << c.name;
    }
  }

  ToolRun deep = run_tool_apart("run " + write_temp("recursion.py", cases[0].source), "recursion");
  // rfind with position 0 can match only at the start, so a result of 0 means deep.err begins with
  // this text.
  EXPECT_EQ(deep.err.rfind("Traceback (most recent call last):\n  in <module>, line 4\n  in down, line 2\n    n = 0\n", 0),
            0u)
      << deep.err;
  // n runs from 0 to 126, which is 127 frames of down, and the module's own frame makes 128 when
  // the next call is refused.
  const std::string ending = "  in down, line 2\n    n = 126\nRecursionError: maximum call depth exceeded\n";
  // Keeps the subtraction below from wrapping round on a shorter text, where substr would throw.
  ASSERT_GE(deep.err.size(), ending.size());
  EXPECT_EQ(deep.err.substr(deep.err.size() - ending.size()), ending);
}

TEST(RunCommand, CompileErrorsExitTwoWithoutRunning) {
  std::string bad = write_temp("bad.py", "print('never')\nx = (1,\n");
  ToolRun run = run_tool_apart("run " + bad, "bad");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind(bad + ":", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(": error "), std::string::npos) << run.err;
}

TEST(RunCommand, ArgumentsThatCannotRunExitOne) {
  std::string ok = write_temp("fine.py", "def tick():\n    pass\n");
  // In turn: no file, --call without a value, a function without its module, a count of 0, a count
  // that is no number, an unknown option and an unreadable file.
  for (const std::string& args : std::vector<std::string>{"run", "run " + ok + " --call", "run " + ok + " --call tick", "run " + ok + " --call main.tick:0",
                                 "run " + ok + " --call main.tick:x", "run " + ok + " --fast", "run /nonexistent/file.py"}) {
    EXPECT_EQ(run_tool(args).status, 1) << args;
  }
  EXPECT_EQ(run_tool("run " + ok + " --call fine.tick:2").status, 0);
  EXPECT_EQ(run_tool("run " + ok + " --call fine.missing").status, 1);
}

TEST(RunCommand, ManyTicksKeepTheHeapSound) {
  // Every tick makes frame objects, replaces a persistent structure, rebinds a
  // closure kept in a global and leaves text cut mid-line for the next tick.
  std::string game = write_temp("game.py",
                                "state = {'frame': 0, 'trail': []}\n"
                                "def make_step(size):\n"
                                "    def step(x):\n"
                                "        return x + size\n"
                                "    size = size * 2\n"
                                "    return step\n"
                                "stepper = make_step(1)\n"
                                "def tick():\n"
                                "    global state, stepper\n"
                                "    frame = state['frame'] + 1\n"
                                "    trail = state['trail'] + [[frame, str(frame)]]\n"
                                "    if len(trail) > 5:\n"
                                "        trail = [trail[-1]]\n"
                                "    state = {'frame': frame, 'trail': trail}\n"
                                "    stepper = make_step(frame % 7)\n"
                                "    if frame % 250 == 0:\n"
                                "        print(frame, stepper(1), len(trail), end=' ')\n");
  ToolRun run = run_tool_apart("run " + game + " --call game.tick:1000 --verify-heap --poison-frames", "ticks");
  EXPECT_EQ(run.status, 0) << run.err;
  // size is doubled after step is defined and step sees the new value, so stepper(1) is 1 + 2 *
  // (frame % 7): at 250 that is 1 + 2 * 5 = 11. trail is cut to one entry when it reaches six, so
  // its length repeats every five ticks and is 5 at each multiple of 250.
  EXPECT_EQ(run.out, "250 11 5 500 7 5 750 3 5 1000 13 5 ");
  EXPECT_EQ(run.err, "");
}

// Each tick of the same work adds the same count, quickened code or not, and the
// program prints what it prints without counting.
TEST(RunCommand, CountedBytecodesGrowByTheSameAmountEachTick) {
  std::string game = write_temp("counted.py",
                                "total = 0\n"
                                "def tick():\n"
                                "    global total\n"
                                "    for i in range(10):\n"
                                "        if i % 3 == 0:\n"
                                "            total += i\n"
                                "    print(total, end=' ')\n");
  auto count = [&](int ticks, const char* extra) -> long long {
    ToolRun run = run_tool_apart("run " + game + " --call counted.tick:" + std::to_string(ticks) +
                                     " --count-bytecodes" + extra,
                                 "counted");
    EXPECT_EQ(run.status, 0) << run.err;
    // The first tick adds 0 + 3 + 6 + 9 = 18 to total.
    EXPECT_EQ(run.out.substr(0, 3), "18 ");
    const std::string prefix = "bytecodes: ";
    EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    // Without the prefix there may be no number, and stoll would throw; -1 lets the case go on to
    // its comparisons.
    return run.err.rfind(prefix, 0) == 0 ? std::stoll(run.err.substr(prefix.size())) : -1;
  };
  const long long one = count(1, "");
  const long long two = count(2, "");
  const long long three = count(3, " --no-quicken");
  EXPECT_GT(two, one);
  // Taking differences cancels the cost of loading the module. The third run has quickening off,
  // so equality also shows that quickening leaves the count alone. A counter stuck at one value
  // would satisfy this line, which is why two > one is checked as well.
  EXPECT_EQ(three - two, two - one);
}

}  // namespace
}  // namespace tavlo_tool_test
