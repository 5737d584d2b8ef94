// Any bytes as a script and a sibling module in the code editor's code
// intelligence: the input is split into a module and a sibling at its first
// NUL, and carets are read from its first bytes. Symbols, imports, the word at
// the caret, the completion context and rows, call analysis and its values,
// spawned names and the definition search must never crash, and every position
// and range they return must lie inside the text. The colour and tile literal
// readers, the constant folder and the module-constant scan read the text too:
// a tuple from each caret's "(" and every line whole.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/code/api_table.h"
#include "editor/code/call_analysis.h"
#include "editor/code/colour_tuple.h"
#include "editor/code/completion.h"
#include "editor/code/editor.h"
#include "editor/code/imports.h"
#include "editor/code/navigation.h"
#include "editor/code/symbols.h"
#include "editor/code/tile_tuple.h"

using namespace tvu::code;

namespace {

constexpr size_t kCarets = 4;
constexpr size_t kCaretBytes = 4;

void check(bool ok) {
  if (!ok) std::abort();
}

bool inside(const TextBuffer& b, Pos p) {
  return p.line >= 0 && p.line < b.line_count() && p.column >= 0 &&
         p.column <= static_cast<int32_t>(b.lines[static_cast<size_t>(p.line)].size());
}

void check_range(const TextBuffer& b, Range r) {
  check(inside(b, r.start) && inside(b, r.end) && !(r.end < r.start));
}

void check_symbols(const TextBuffer& b, const std::vector<Symbol>& symbols) {
  for (const Symbol& s : symbols) check(s.line >= 0 && s.line < b.line_count() && !s.name.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view module = input.substr(0, split);
  const std::string_view sibling = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  Editor editor;
  editor.set_text(module);
  const TextBuffer& b = editor.buffer;
  const std::vector<Symbol> symbols = collect_symbols(b, editor.lexer);
  check_symbols(b, symbols);
  const std::vector<Import> imports = collect_imports(b, editor.lexer);
  for (const Import& i : imports) check(i.line >= 0 && i.line < b.line_count());

  const std::vector<NavFile> files = {{"main", symbols, imports},
                                      {"other", collect_symbols(sibling), collect_imports(sibling)}};
  const std::vector<EntityName> names = spawned_names(module, "main");
  for (const EntityName& n : names) check(n.line >= 0 && n.line < b.line_count() && !n.name.empty());
  const std::vector<std::string> components = spawned_components(sibling);
  module_api("other", sibling);

  const Constants constants = module_constants(b);
  std::vector<UsedColour> used;
  count_colours(module, &used);
  count_colours(sibling, &used);
  for (const UsedColour& u : used) check(u.uses > 0);
  for (const std::string& line : b.lines) {
    int32_t folded = 0;
    fold_int(line, constants, &folded);
    const ColourTuple colour = parse_colour_tuple(line);
    check(!colour.ok || colour.empty || colour.count == 3 || colour.count == 4);
    for (const TileUnit unit : {TileUnit::pixels, TileUnit::cells}) {
      const TileTuple tile = parse_tile_tuple(line, unit, constants);
      check(!tile.ok || tile.empty || tile.parts.size() == (unit == TileUnit::cells ? 2u : 4u));
      tile_rect(tile, unit, 16);
    }
  }

  for (size_t k = 0; k < kCarets; ++k) {
    uint32_t raw = 0;
    for (size_t i = 0; i < kCaretBytes; ++i) {
      const size_t at = k * kCaretBytes + i;
      raw = raw << 8 | (at < size ? data[at] : 0);
    }
    const Pos caret = b.pos_at_byte(raw % (b.byte_size() + 1));
    check(inside(b, caret));
    const std::string& line = b.lines[static_cast<size_t>(caret.line)];

    const auto size = static_cast<int32_t>(line.size());
    const int32_t end = tile_tuple_end(line, size, caret.column);
    check(end >= caret.column && end <= std::max(size, caret.column));

    const Word w = word_at(line, caret.column);
    check(w.start >= 0 && w.start <= w.end && w.end <= static_cast<int32_t>(line.size()));
    find_definition(files, 0, w.text, w.qualifier);

    const CompletionContext ctx = completion_context(editor, caret);
    check(ctx.line == caret.line && ctx.start >= 0 && ctx.start <= ctx.end &&
          ctx.end <= static_cast<int32_t>(line.size()));
    completions(ctx, symbols);

    const CallContext call = call_context(editor, caret);
    if (!call.found) continue;
    check(inside(b, call.paren) && inside(b, call.callee_start) && call.callee_start < call.paren);
    check_range(b, call.typed_range);
    caret_in_call(editor, caret, call.paren);
    for (const CallArgument& a : call_arguments(editor, call.paren)) {
      check(inside(b, a.start) && inside(b, a.end) && !(a.end < a.start));
    }
    Signature signature;
    if (!api_signature(call.receiver.empty() ? "" : infer_type(editor, call.receiver, call.paren), call.name,
                       signature, false)) {
      continue;
    }
    const int32_t parameter = signature.current(call.positional, call.keyword);
    call_completions(call, signature, parameter_values(signature, parameter, names, components));
  }
  return 0;
}
