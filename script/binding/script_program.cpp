// Compiling a project's scripts into a program, and compile errors as the engine shows them.

#include "script/binding/script_program.h"

#include <cstring>

#include "engine/utf8_cut.h"
#include "script/bridge/mechanics.h"
#include "script/front/compiler.h"
#include "script/front/diagnostics.h"

namespace tavlo_script {
namespace {

constexpr std::string_view kNoModules = "the project has no script modules";
constexpr std::string_view kDidNotCompile = "the project did not compile";

// Line `line` (from 1) of a text, without its line feed and one trailing carriage return.
std::string source_line(std::string_view text, std::uint32_t line) {
  // Lines count from 1, so 0 means the error has no line and gives an empty text.
  if (line == 0) return {};
  std::size_t start = 0;
  for (std::uint32_t seen = 1; seen < line; ++seen) {
    const std::size_t feed = text.find('\n', start);
    if (feed == std::string_view::npos) return {};
    start = feed + 1;
  }
  std::size_t end = text.find('\n', start);
  // The last line may have no line feed; it then runs to the end of the text.
  if (end == std::string_view::npos) end = text.size();
  std::string_view found = text.substr(start, end - start);
  if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
  return std::string(found);
}

// Appends one error diagnostic of module `index` as a line of text, and makes it
// the CompileError when that holds none yet.
void format_error(const Diagnostic& diagnostic, std::size_t index,
                  const std::vector<const std::pair<const std::string, std::string>*>& sources, std::string& text,
                  CompileError* error) {
  // An index outside the sources still gets its message reported, only with an empty file name and
  // no source line.
  const bool known = index < sources.size();
  const std::string file = known ? sources[index]->first + ".py" : std::string();
  std::string message(default_message(diagnostic.code));
  if (!diagnostic.message.empty()) message += " - " + std::string(diagnostic.message);
  text += file + " line " + std::to_string(diagnostic.span.line) + ", column " +
          std::to_string(diagnostic.span.column) + ": " + message + "\n";
  // An empty message marks the record as unfilled, so the first diagnostic formatted stays in it
  // and later ones go to the text alone.
  if (error && error->message.empty()) {
    error->file = file;
    error->line = diagnostic.span.line;
    error->column = diagnostic.span.column;
    error->message = message;
    error->text = known ? source_line(sources[index]->second, diagnostic.span.line) : std::string();
  }
}

}  // namespace

ScriptProgram::ScriptProgram(std::uint64_t sources)
    : module_count(sources), symbols_(kProgramSymbolSlots), arena_(kProgramArenaChunk, ArenaGrowth::growable) {
  parsed_.reserve(sources);
}

// The runtime keeps a reference to module_, so it is released while the module is still whole; the
// other members follow in reverse order of declaration.
ScriptProgram::~ScriptProgram() {
  warnings.clear();
  runtime_.reset();
}

// Parses every source, compiles the trees as one package, then builds the runtime over the result.
// A syntax error in any file stops before the package stage, so package errors appear only when
// all files parsed. `error_text` is written only on failure.
std::unique_ptr<ScriptProgram> ScriptProgram::compile(const std::map<std::string, std::string>& sources,
                                                      std::string* error_text, CompileError* error,
                                                      std::string_view settings) {
  if (error) *error = CompileError{};
  if (sources.empty()) {
    if (error_text) *error_text = std::string(kNoModules);
    if (error) error->message = std::string(kNoModules);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it. Each early return below destroys
  // the half-built program along with its trees and symbols.
  std::unique_ptr<ScriptProgram> program(new ScriptProgram(sources.size()));
  std::vector<const std::pair<const std::string, std::string>*> ordered;
  ordered.reserve(sources.size());
  // The map walks in name order, and ordered, parsed_ and package all keep that order. One index
  // therefore finds a module's name, text and tree; a change to one list must be made to all
  // three.
  for (const auto& source : sources) {
    ordered.push_back(&source);
    program->parsed_.push_back(parse(source.second, program->symbols_, program->arena_));
  }

  std::string text;
  for (std::size_t index = 0; index < program->parsed_.size(); ++index) {
    // A file's first syntax error in the text alone: the ones after it follow from it.
    // (The lexer's come before the parser's in the list, wherever they stand.)
    const Diagnostic* first = nullptr;
    for (const Diagnostic& diagnostic : program->parsed_[index].diagnostics) {
      if (severity(diagnostic.code) != Severity::error) continue;
      // A lexer error at offset 90 listed before a parser error at offset 40 gives way to the
      // parser's. Equal offsets keep the one listed earlier.
      if (first == nullptr || diagnostic.span.offset < first->span.offset) first = &diagnostic;
    }
    if (first != nullptr) format_error(*first, index, ordered, text, error);
  }
  // Checked only after all files were visited, so the text holds one line for each file with a
  // syntax error.
  if (!text.empty()) {
    if (error_text) *error_text = text;
    return nullptr;
  }

  std::vector<PackageModule> package;
  package.reserve(ordered.size());
  for (std::size_t index = 0; index < ordered.size(); ++index) {
    package.push_back(PackageModule{ordered[index]->first, program->parsed_[index].module});
  }
  program->module_ = compile_package(package, program->symbols_);
  if (!program->module_.diagnostics.empty()) {
    for (const Diagnostic& diagnostic : program->module_.diagnostics) {
      if (severity(diagnostic.code) == Severity::error) format_error(diagnostic, diagnostic.module, ordered, text, error);
    }
    // Diagnostics were left but none was an error, so no line was written. The general message
    // stands in, and a failure still has a text.
    if (text.empty()) {
      text = std::string(kDidNotCompile);
      if (error && error->message.empty()) error->message = text;
    }
    if (error_text) *error_text = text;
    return nullptr;
  }

  // The runtime refers to module_ in place, so it is made only once the module is assigned. The
  // program stays at one heap address, which keeps that reference valid.
  program->runtime_ = std::make_unique<TavloScriptRuntime>(program->module_);
  // This step is given the warnings list and not the error text; nothing after it makes the
  // compilation fail.
  program->runtime_->take_mechanics(read_project_mechanics(settings, &program->warnings));
  return program;
}

void compile_error_to_exception(const CompileError& error, TvException* record) {
  if (!record) return;
  // Clearing the whole record first leaves frameCount and hasLocation at zero on the early return
  // below.
  std::memset(record, 0, sizeof *record);
  tvCopyUtf8Cut(record->type, "SyntaxError");
  tvCopyUtf8Cut(record->message, error.message);
  // The module is kept without a line too: the editor's console names it.
  tvCopyUtf8Cut(record->file, error.file);
  if (error.line == 0) return;
  // A compile error has no call stack, so a single frame stands for its place.
  record->frameCount = 1;
  TvExceptionFrame& frame = record->frames[0];
  tvCopyUtf8Cut(frame.file, error.file);
  tvCopyUtf8Cut(frame.function, "<module>");
  frame.line = static_cast<std::int32_t>(error.line);
  record->hasLocation = 1;
  record->line = static_cast<std::int32_t>(error.line);
  record->column = static_cast<std::int32_t>(error.column);
  tvCopyUtf8Cut(record->sourceLine, error.text);
}

CompiledScripts compile_hosted(const ScriptSources& sources, std::string_view settings) {
  CompiledScripts out;
  CompileError error;
  std::unique_ptr<ScriptProgram> program = ScriptProgram::compile(sources, &out.errorText, &error, settings);
  if (!program) {
    compile_error_to_exception(error, &out.error);
    return out;
  }
  // Copied before the move below, which leaves `program` null.
  out.warnings = program->warnings;
  std::shared_ptr<ScriptProgram> owner(std::move(program));
  // This shared pointer points at the runtime but shares ownership of the program. Dropping the
  // last copy destroys the program, and the runtime with it.
  out.runtime = std::shared_ptr<ScriptRuntime>(owner, &owner->runtime());
  return out;
}

}  // namespace tavlo_script
