// The differences between Tavlo Script and Python that everyday programs meet,
// each with a program that shows it, what Python 3.11 prints for it, why Tavlo
// Script does otherwise, and a way to write it that works. The language page
// shows them with Tavlo Script's own outcome, found by checking and running each
// program; the tests run each program with python3 too.
#pragma once

#include <string_view>
#include <vector>

#include "tools/tavlo-script/language/program_outcome.h"

namespace tavlo_tool {

// What python3 does with a program: its standard output, and the last line of its
// standard error when an exception stops it.
struct PythonOutcome {
  std::string_view printed;
  std::string_view stopped;
};

struct BehaviourDifference {
  std::string_view title;             // the difference, as a heading
  std::vector<ScriptFile> example;    // a program that shows it
  PythonOutcome python;               // what python3 does with the example
  std::string_view why;               // what Tavlo Script does, and why
  std::string_view instead;           // how to write it
  std::vector<ScriptFile> rewritten;  // that way
  bool rewritten_runs_in_python;      // whether the rewritten program prints the same in both
};

// The differences the page documents, in its order.
const std::vector<BehaviourDifference>& behaviour_differences();

}  // namespace tavlo_tool
