// A game that reshapes its global containers with their methods every tick:
// popping, removing, clearing and refilling them must keep the heap exact over
// a thousand ticks, and print what python3 prints for the same ticks.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/tavlo-script/tests/tool_runner.h"

namespace tavlo_tool_test {
namespace {

// Each tick adds four entries to queue and takes two out, so it reaches 10 and is cleared every
// fifth tick, after any printing. remove(queue[0]) drops the dictionary just inserted at the
// front. scores ends each tick with the keys last and all, and tags with a single string, so the
// printed text does not depend on set order.
const char* const kGame =
    "queue = []\n"
    "scores = {}\n"
    "tags = set()\n"
    "kept = []\n"
    "frame = 0\n"
    "\n"
    "def tick():\n"
    "    global frame\n"
    "    frame += 1\n"
    "    name = \"p\" + str(frame % 7)\n"
    "    queue.extend([[frame, name.upper()], (name, frame), name * 2])\n"
    "    queue.insert(0, {\"f\": frame})\n"
    "    kept.append(queue.pop())\n"
    "    queue.remove(queue[0])\n"
    "    if len(kept) > 3:\n"
    "        kept.pop(0)\n"
    "    kept.sort(key=str, reverse=frame % 2 == 0)\n"
    "    scores.clear()\n"
    "    scores.update([(name, [frame])], last=name.upper())\n"
    "    scores.setdefault(\"all\", []).append(name)\n"
    "    scores[name + \"x\"] = frame\n"
    "    scores.popitem()\n"
    "    scores.pop(name)\n"
    "    tags.clear()\n"
    "    tags.update([name, (frame % 3, name)], name.title())\n"
    "    tags.add(name.upper())\n"
    "    tags.discard((frame % 3, name))\n"
    "    tags.remove(name)\n"
    "    if frame % 250 == 0:\n"
    "        print(frame, queue, kept, scores, sorted(tags), end=\" \")\n"
    "    if len(queue) > 9:\n"
    "        queue.clear()\n";

std::string python_ticks(const std::string& file, int ticks) {
  // exec defines tick in the same globals that the loop calls it from. The line break is needed
  // because a for statement cannot follow a semicolon.
  const std::string command = "python3 -c 'import sys; exec(open(sys.argv[1]).read())\nfor _ in range(" +
                              std::to_string(ticks) + "): tick()' '" + file + "' 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // An empty result fails the search for tick 1000 in the caller.
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(MethodTicks, ReshapedGlobalContainersKeepTheHeapExactForAThousandTicks) {
  const std::string game = write_temp("method_ticks_game.py", kGame);
  ToolRun run = run_tool_apart("run " + game + " --call method_ticks_game.tick:1000 --verify-heap --poison-frames",
                               "method_ticks");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string expected = python_ticks(game, 1000);
  // Guards against two failed runs that agree. The queue was cleared at tick 995, so its first
  // entry at 1000 dates from 996, and 996 % 7 is 2, which gives 'P2'.
  EXPECT_NE(expected.find("1000 [[996, 'P2']"), std::string::npos) << expected;
  EXPECT_EQ(run.out, expected);
}

}  // namespace
}  // namespace tavlo_tool_test
