// Finding where a name is defined: the fuzzy scorer every ranked list of the
// editor uses, the closest-name suggestion, the word under a column, the
// places one can go to (the edited module, the project's other modules and the
// engine reference pages) and the definition search across them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/imports.h"
#include "editor/code/symbols.h"

namespace tvu::code {

// Matches a query keeps; the picker shows at most this many.
inline constexpr size_t kPickerMatchLimit = 50;

struct NavFile {
  std::string name;
  std::vector<Symbol> symbols;
  std::vector<Import> imports;
};

struct NavEntry {
  std::string name;
  std::string detail;  // an engine member's owner; empty otherwise
  SymbolKind kind = SymbolKind::function;
  bool api = false;       // a page of the engine reference
  std::string module;     // empty for api entries
  int32_t line = 0;       // 0 for modules and api entries
  std::string reference;  // help path of an api entry

  friend bool operator==(const NavEntry&, const NavEntry&) = default;
};

struct Word {
  std::string text;
  std::string qualifier;  // the identifier before a "." in front of it, or empty
  int32_t start = 0;
  int32_t end = 0;
};

struct PickerMatch {
  uint32_t index = 0;  // into the entries searched
  int32_t score = 0;
};

// 0 for no match, higher is better; an empty query scores 1, an equal name 1000.
int32_t fuzzy_score(std::string_view query, std::string_view candidate);
// The candidate a misspelt name most likely meant, or empty.
std::string closest_name(std::string_view name, const std::vector<std::string>& candidates);
Word word_at(std::string_view line_text, int32_t column);
// The engine reference entries, rebuilt when the help library's generation moves.
const std::vector<NavEntry>& api_entries();
std::vector<NavEntry> nav_entries(const std::vector<NavFile>& files, size_t current);
std::vector<NavEntry> find_definition(const std::vector<NavFile>& files, size_t current, std::string_view name,
                                      std::string_view qualifier);
std::vector<PickerMatch> search_entries(const std::vector<NavEntry>& entries, std::string_view query, size_t limit);
// "detail.name", or the name.
std::string entry_label(const NavEntry& entry);

}  // namespace tvu::code
