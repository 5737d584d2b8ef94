// The code view's navigation: the modules as navigation sees them, going to
// a place (a help reference, a line of this module or another module), and
// jumping to the definition of the word at a position.
#include "editor/code/code_view.h"
#include "editor/code/imports.h"

namespace tvu::code {
namespace {

// Open request kind of a help reference.
constexpr uint32_t kOpenHelp = 3;

}  // namespace

std::vector<NavFile> CodeView::nav_files(size_t& current) {
  if (!sibling_files_valid) {
    sibling_files.clear();
    for (const auto& [name, text] : checker.siblings) {
      if (name == checker.module_name) continue;
      sibling_files.push_back({name, collect_symbols(text), collect_imports(text)});
    }
    sibling_files_valid = true;
  }
  std::vector<NavFile> files;
  files.reserve(sibling_files.size() + 1);
  files.push_back({checker.module_name, symbols.all(), collect_imports(editor.buffer, editor.lexer)});
  files.insert(files.end(), sibling_files.begin(), sibling_files.end());
  current = 0;
  return files;
}

void CodeView::go_to_entry(const NavEntry& entry) {
  if (entry.api) {
    if (!entry.reference.empty()) requestOpen(kOpenHelp, entry.reference.c_str(), "");
    return;
  }
  if (entry.module == checker.module_name) {
    go_to(entry.line, 0);
    return;
  }
  goto_serial = ++requestSerial;
  goto_module = entry.module;
  goto_line = entry.line;
  dirty = 1;
}

bool CodeView::jump_to_definition(Pos pos) {
  ensure_metrics();
  if (pos.line < 0 || pos.line >= editor.buffer.line_count()) return false;
  const Word word = word_at(editor.buffer.lines[static_cast<size_t>(pos.line)], pos.column);
  if (word.text.empty()) return false;
  dismiss_completions();
  size_t current = 0;
  const std::vector<NavFile> files = nav_files(current);
  const std::vector<NavEntry> found = find_definition(files, current, word.text, word.qualifier);
  if (found.size() == 1) {
    go_to_entry(found[0]);
  } else {
    open_symbol_picker(word.text);
  }
  changed();
  return true;
}

}  // namespace tvu::code
