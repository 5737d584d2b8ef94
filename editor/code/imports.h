// The modules and names a script imports, read statement by statement from
// the text (bracketed and backslash-continued statements included) without
// compiling it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/lexer.h"
#include "editor/code/text_buffer.h"

namespace tvu::code {

// A statement that has not closed its brackets stops after this many lines.
inline constexpr int32_t kImportStatementLines = 66;

struct Import {
  std::string module;  // dotted, as written, leading dots of a relative import included
  std::string name;    // the imported name of a "from" statement; empty for "import"
  std::string alias;   // the name after "as"; empty when none
  int32_t line = 0;    // where the statement starts

  // The name the import binds in the importing module.
  std::string bound() const;
  friend bool operator==(const Import&, const Import&) = default;
};

std::vector<Import> collect_imports(const TextBuffer& buffer, const Lexer& lexer);
std::vector<Import> collect_imports(std::string_view text);

}  // namespace tvu::code
