// The live check of one module: it is parsed, then checked as a package with
// its siblings when it parses without errors, and the front end's findings
// become ranges of the buffer with their sentences.
#include <algorithm>

#include "editor/code/diagnostics.h"
#include "script/front/arena.h"
#include "script/front/checker.h"
#include "script/front/parser.h"
#include "script/front/symbol_table.h"

namespace tvu::code {
namespace {

// One run's names and trees; both are dropped when the run ends.
constexpr uint64_t kCheckSymbolCapacity = 16384;
constexpr uint64_t kCheckArenaChunk = 65536;

}  // namespace

std::vector<Diagnostic> Checker::run(const TextBuffer& buffer) const {
  namespace ts = tavlo_script;
  const std::string text = buffer.text();
  const uint64_t length = text.size();
  ts::SymbolTable symbols(kCheckSymbolCapacity);
  ts::Arena arena(kCheckArenaChunk, ts::ArenaGrowth::growable);

  // A module with syntax errors keeps its place in the package but is not
  // checked further, as the command-line check takes it: one module that does
  // not parse hides nothing the others are told.
  const auto clean = [](const ts::ParseResult& result) {
    return std::none_of(result.diagnostics.begin(), result.diagnostics.end(),
                        [](const ts::Diagnostic& d) { return ts::severity(d.code) == ts::Severity::error; });
  };
  ts::ParseResult parsed = ts::parse(text, symbols, arena);
  std::vector<ts::Diagnostic> kept = parsed.diagnostics;
  std::vector<ts::PackageModule> modules{ts::PackageModule{module_name, clean(parsed) ? parsed.module : nullptr}};
  // The sibling texts must outlive the check: details may point into them.
  for (const auto& [name, source] : siblings) {
    if (name == module_name) continue;
    const ts::ParseResult sibling = ts::parse(source, symbols, arena);
    modules.push_back(ts::PackageModule{name, clean(sibling) ? sibling.module : nullptr});
  }
  if (modules.front().node != nullptr) {
    ts::CheckOptions options;
    options.mechanic_modules = mechanic_modules;
    const ts::CheckResult checked = ts::check_package(modules, symbols, options);
    for (const ts::Diagnostic& d : checked.diagnostics) {
      if (d.module == 0) kept.push_back(d);
    }
  }

  std::vector<Diagnostic> out;
  out.reserve(kept.size());
  for (const ts::Diagnostic& d : kept) {
    const auto code = static_cast<uint16_t>(d.code);
    if (d.code == ts::DiagnosticCode::unnecessary_import) continue;
    const uint64_t s = std::min<uint64_t>(d.span.offset, length);
    const uint64_t e = std::min<uint64_t>(s + d.span.length, length);
    Diagnostic diagnostic;
    diagnostic.code = code;
    diagnostic.error = ts::severity(code) == ts::Severity::error;
    Range& r = diagnostic.range;
    r.start = buffer.pos_at_byte(s);
    r.end = buffer.pos_at_byte(e);
    if (r.start == r.end) {
      r.end = buffer.next(r.start);
      if (r.start == r.end && r.start.column > 0) r.start = buffer.prev(r.end);
    }
    std::string_view detail = d.message;
    if (detail.empty() && d.code == ts::DiagnosticCode::undefined_name) {
      detail = std::string_view(text).substr(s, e - s);
    }
    diagnostic.sentence = diagnostic_sentence(code, detail);
    diagnostic.english = diagnostic_english(code, detail);
    out.push_back(std::move(diagnostic));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.range.start < b.range.start; });
  return out;
}

}  // namespace tvu::code
