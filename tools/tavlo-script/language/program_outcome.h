// What a small program of a few script files does in Tavlo Script, found the way
// the code editor and a game find it: the checker first, then the module bodies
// run in file order. The language page reports these outcomes, so it says what
// the checker and the machine say.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_tool {

struct ScriptFile {
  std::string_view name;  // "main.py"; a program's entry file comes last
  std::string_view text;
};

struct ProgramOutcome {
  bool refused = false;   // the checker or the compiler gave an error
  std::string_view file;   // the file of that error
  std::uint32_t line = 0;  // and its line
  std::string message;     // its text and detail, as the code editor shows it
  std::string printed;     // what the run printed, line feeds and all
  std::string stopped;     // "TYPE: MESSAGE" of the error that stopped the run; empty when none did
};

// The first error the checker (or, past it, the compiler) gives, else what running the
// module bodies prints and the error that stops them.
ProgramOutcome program_outcome(const std::vector<ScriptFile>& files);

}  // namespace tavlo_tool
