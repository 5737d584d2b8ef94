#pragma once
// A project's scripts compiled into something the Engine can run: the program owns
// the symbols, the syntax trees, the compiled module and a ready runtime carrying
// the project's mechanics. On failure there is no program, only every error as
// text and the first one as a CompileError, which the engine's error record can show.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/compiled_scripts.h"
#include "engine/engine_records.h"
#include "script/binding/script_runtime.h"
#include "script/front/arena.h"
#include "script/front/module.h"
#include "script/front/parser.h"
#include "script/front/symbol_table.h"

namespace tavlo_script {

// The first error of a compilation.
struct CompileError {
  std::string file;  // "main.py"
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::string message;
  std::string text;  // the offending source line
};

inline constexpr std::uint64_t kProgramSymbolSlots = 0x4000;
inline constexpr std::uint64_t kProgramArenaChunk = 0x800000;

class ScriptProgram {
 public:
  // Sources by module name (without ".py"), in package order. Null when the project
  // did not compile; `error_text` (when given) then lists every error, one a line,
  // and `error` (when given, always cleared first) holds the first.
  static std::unique_ptr<ScriptProgram> compile(const std::map<std::string, std::string>& sources,
                                                std::string* error_text, CompileError* error,
                                                std::string_view settings);
  ~ScriptProgram();
  ScriptProgram(const ScriptProgram&) = delete;
  ScriptProgram& operator=(const ScriptProgram&) = delete;

  TavloScriptRuntime& runtime() { return *runtime_; }

  // Texts for the host to show; compilation still succeeded.
  std::vector<std::string> warnings;
  std::uint64_t module_count = 0;

 private:
  explicit ScriptProgram(std::uint64_t sources);

  // Declared so that the runtime goes before the module, the trees before the
  // arena and the arena before the symbols.
  SymbolTable symbols_;
  Arena arena_;
  std::vector<ParseResult> parsed_;
  Module module_;
  std::unique_ptr<TavloScriptRuntime> runtime_;
};

// The engine's error record of a compile error; nothing when `record` is null.
void compile_error_to_exception(const CompileError& error, TvException* record);

// A compilation as a host that hands the runtime to an Engine keeps it: the
// runtime, always the program's TavloScriptRuntime, keeps its program alive for
// as long as it lives.
CompiledScripts compile_hosted(const ScriptSources& sources, std::string_view settings);

}  // namespace tavlo_script
