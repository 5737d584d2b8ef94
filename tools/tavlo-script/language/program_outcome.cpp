// Checking and running a page's small programs.
#include "tools/tavlo-script/language/program_outcome.h"

#include <optional>

#include "script/front/checker.h"
#include "script/front/compiler.h"
#include "script/front/parser.h"
#include "script/values/utf8_form.h"
#include "script/vm/vm.h"

namespace tavlo_tool {

using namespace tavlo_script;

namespace {

// The runtime hands the machine frame chunks of this size.
constexpr std::uint64_t kFrameChunk = std::uint64_t{1} << 20;

std::string module_name(std::string_view file) {
  return std::string(file.ends_with(".py") ? file.substr(0, file.size() - 3) : file);
}

// The message of an error as the code editor shows it. The tokenizer names a bad byte
// as its detail, which is no text by itself when it is part of a longer character: the
// page, being text, then gives the message alone.
std::string shown_message(const Diagnostic& error, std::string_view detail) {
  std::string message(default_message(error.code));
  if (!detail.empty() && is_well_formed_utf8(detail)) message += ": " + std::string(detail);
  return message;
}

std::optional<ProgramOutcome> refusal(const std::vector<Diagnostic>& found, const std::vector<ScriptFile>& files) {
  for (const Diagnostic& d : found) {
    if (severity(d.code) != Severity::error) continue;
    ProgramOutcome outcome;
    outcome.refused = true;
    if (d.module < files.size()) outcome.file = files[d.module].name;
    outcome.line = d.span.line;
    outcome.message = shown_message(d, d.message);
    return outcome;
  }
  return std::nullopt;
}

}  // namespace

ProgramOutcome program_outcome(const std::vector<ScriptFile>& files) {
  SymbolTable symbols{16384};
  Arena arena{65536, ArenaGrowth::growable};
  std::vector<std::string> sources;
  sources.reserve(files.size());
  std::vector<PackageModule> modules;
  std::vector<Diagnostic> found;
  for (const ScriptFile& file : files) {
    sources.emplace_back(file.text);
    ParseResult parsed = parse(sources.back(), symbols, arena);
    for (Diagnostic d : parsed.diagnostics) {
      d.module = static_cast<std::uint16_t>(modules.size());
      found.push_back(d);
    }
    modules.push_back(PackageModule{module_name(file.name), parsed.module});
  }
  if (std::optional<ProgramOutcome> refused = refusal(found, files)) return *refused;
  const CheckResult checked = check_package(modules, symbols);
  if (std::optional<ProgramOutcome> refused = refusal(checked.diagnostics, files)) return *refused;
  const Module module = compile_package(modules, symbols);
  if (std::optional<ProgramOutcome> refused = refusal(module.diagnostics, files)) return *refused;

  ProgramOutcome outcome;
  VM vm(module, kFrameChunk);
  for (std::uint32_t body : module.module_bodies) {
    const RunResult result = vm.execute(body, {}, nullptr);
    for (const std::string& line : vm.output_lines()) outcome.printed += line + "\n";
    vm.output_lines().clear();
    if (!result.ok()) {
      outcome.stopped = std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message;
      break;
    }
  }
  vm.end_frame();
  return outcome;
}

}  // namespace tavlo_tool
