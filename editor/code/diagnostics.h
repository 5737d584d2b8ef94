// What the live check of a module finds: the diagnostic record the code view,
// the warnings card and the assistant read, the checker settings of one view
// (module name, sibling modules, mechanics) and the beginner's sentence of
// every diagnostic code, in the interface language and in English.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/code/sentences/diagnostic_sentences.h"
#include "editor/code/text_buffer.h"

namespace tvu::code {

struct Diagnostic {
  Range range;  // start before end, but for one at the end of an empty last line
  bool error = false;
  uint16_t code = 0;
  std::string sentence;  // in the interface language
  std::string english;
  // Asset warnings only: the closest existing name, and what a fix would make.
  std::string suggestion;
  std::string new_kind;
  std::string new_name;
};

struct Checker {
  std::string module_name = "main";
  std::vector<std::pair<std::string, std::string>> siblings;  // name, text; in the host's order
  std::vector<std::string> mechanic_modules;

  // The buffer's diagnostics, sorted by start; siblings' own faults never show.
  std::vector<Diagnostic> run(const TextBuffer& buffer) const;
};

}  // namespace tvu::code
