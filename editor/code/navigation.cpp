// The word under a column, the engine reference entries, the places one can go
// to, the definition search and the picker's ranked search.
#include "editor/code/navigation.h"

#include <algorithm>
#include <mutex>

#include "editor/code/lexer.h"
#include "editor/home/library/help_library.h"

namespace tvu::code {
namespace {

// Resolves a name in the code to the places that define it. word_at cuts the identifier and its
// qualifier out of a line, find_definition turns that pair into entries, and nav_entries with
// search_entries lists and ranks what a picker offers. Project names are looked up in the caller's
// NavFile list, engine names in the shared list behind api_entries. A `current` index past the end
// of the files counts as having no edited file.
bool ident_or_wide_byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// Bytes from 0x80 up pass as well, so a UTF-8 name may begin with a non-ASCII letter; only an
// ASCII digit is refused here.
bool ident_or_wide_start(char c) { return ident_or_wide_byte(c) && !(c >= '0' && c <= '9'); }

std::vector<NavEntry> build_api_entries() {
  std::vector<NavEntry> out;
  for (const help::TocSection& section : help::library().toc()) {
    if (!section.reference) continue;
    // Carries the last top-level name over to the child entries that follow it, so the order of
    // the table of contents decides each member's owner. It starts empty again in each section.
    std::string owner;
    for (const help::TocEntry& item : section.entries) {
      if (item.slug.empty() || help::hiddenSlug(item.slug)) continue;
      std::string_view title = item.title;
      bool function = false;
      if (title.size() > 2 && title.ends_with("()")) {
        title.remove_suffix(2);
        function = true;
      }
      // Only the part after the last dot is kept: "a.b.move()" has lost its brackets by now and
      // ends as "move". A title that ends in a dot becomes empty and is dropped by the next check.
      if (const size_t dot = title.rfind('.'); dot != std::string_view::npos) title.remove_prefix(dot + 1);
      if (title.empty() || !ident_or_wide_start(title[0])) continue;
      NavEntry entry;
      entry.name = title;
      entry.api = true;
      entry.reference = item.slug;
      if (!item.child) {
        owner = entry.name;
        // Without brackets the first letter decides: "Sprite" becomes a class, "sprite" a module.
        entry.kind = function                               ? SymbolKind::function
                     : (title[0] >= 'A' && title[0] <= 'Z') ? SymbolKind::class_
                                                            : SymbolKind::module;
      } else {
        entry.detail = owner;
        entry.kind = function ? SymbolKind::function : SymbolKind::variable;
      }
      out.push_back(std::move(entry));
    }
  }
  return out;
}

NavEntry symbol_entry(const Symbol& s, const std::string& module) {
  NavEntry e;
  e.name = s.name;
  e.kind = s.kind;
  e.module = module;
  e.line = s.line;
  return e;
}

NavEntry module_entry(const NavFile& file) {
  NavEntry e;
  e.name = file.name;
  e.kind = SymbolKind::module;
  e.module = file.name;
  return e;
}

// The file an import's module text names: its part after the last "." past leading dots.
const NavFile* module_named_by(const std::vector<NavFile>& files, std::string_view text) {
  while (text.starts_with('.')) text.remove_prefix(1);
  // "..pkg.enemy" is "pkg.enemy" by now and becomes "enemy". A text of dots alone ends up empty
  // and names no file.
  if (const size_t dot = text.rfind('.'); dot != std::string_view::npos) text.remove_prefix(dot + 1);
  if (text.empty()) return nullptr;
  for (const NavFile& f : files) {
    if (f.name == text) return &f;
  }
  return nullptr;
}

// The first match in list order wins. Module symbols are passed over, so unqualified goes on to
// the imports for such a name. The pointer leads into file.symbols and lasts only as long as that
// vector is unchanged.
const Symbol* definition_in(const NavFile& file, std::string_view name) {
  for (const Symbol& s : file.symbols) {
    if (s.name == name && s.kind != SymbolKind::module) return &s;
  }
  return nullptr;
}

const Import* import_binding(const NavFile& file, std::string_view name) {
  for (const Import& imp : file.imports) {
    if (imp.bound() == name) return &imp;
  }
  return nullptr;
}

void api_named(std::string_view name, bool owner_empty_only, std::vector<NavEntry>& out) {
  for (const NavEntry& e : api_entries()) {
    if (e.name == name && (!owner_empty_only || e.detail.empty())) out.push_back(e);
  }
}

// Searches from the nearest scope outwards and stops at the first stage that finds something: the
// edited file, its imports, a module of that name, definitions in the other files, then the engine
// reference. An import that leads to no project file falls through to the later stages.
std::vector<NavEntry> unqualified(const std::vector<NavFile>& files, size_t current, std::string_view name) {
  const NavFile* cur = current < files.size() ? &files[current] : nullptr;
  if (cur) {
    if (const Symbol* s = definition_in(*cur, name)) return {symbol_entry(*s, cur->name)};
    if (const Import* imp = import_binding(*cur, name)) {
      if (!imp->name.empty()) {
        // For the name "Boss" imported from "enemy" this gives the symbol Boss in the file enemy,
        // or the file itself when it defines no Boss. Only when no file matches the module is the
        // imported name tried as a file.
        if (const NavFile* m = module_named_by(files, imp->module)) {
          if (const Symbol* s = definition_in(*m, imp->name)) return {symbol_entry(*s, m->name)};
          return {module_entry(*m)};
        }
        if (const NavFile* m = module_named_by(files, imp->name)) return {module_entry(*m)};
      } else if (const NavFile* m = module_named_by(files, imp->module)) {
        return {module_entry(*m)};
      }
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (i != current && files[i].name == name) return {module_entry(files[i])};
  }
  std::vector<NavEntry> found;
  // Gathers at most one symbol from each other file, so the result can hold several candidates.
  for (size_t i = 0; i < files.size(); ++i) {
    if (i == current) continue;
    if (const Symbol* s = definition_in(files[i], name)) found.push_back(symbol_entry(*s, files[i].name));
  }
  if (!found.empty()) return found;
  api_named(name, true, found);
  // Members of engine types come in only when no top-level page has the name, which keeps them
  // from crowding out a direct hit.
  if (found.empty()) api_named(name, false, found);
  return found;
}

// Settles first which module the qualifier stands for and looks there. If that fails, engine
// members owned by the qualifier are tried, and last anything callable that has the name.
std::vector<NavEntry> qualified(const std::vector<NavFile>& files, size_t current, std::string_view name,
                                std::string_view qualifier) {
  const NavFile* cur = current < files.size() ? &files[current] : nullptr;
  const NavFile* module = nullptr;
  const Import* imp = cur ? import_binding(*cur, qualifier) : nullptr;
  if (imp) {
    const NavFile* from = imp->name.empty() ? nullptr : module_named_by(files, imp->module);
    // A qualifier imported by name may be a value, such as a class defined in its module. `module`
    // then stays null, because the members of a value are not the top-level symbols of a file.
    const bool value = from && definition_in(*from, imp->name);
    if (!value) module = module_named_by(files, imp->name.empty() ? std::string_view(imp->module) : imp->name);
  } else {
    // A file's own name counts only when no import binds the qualifier, since the import may have
    // given that word another meaning.
    for (size_t i = 0; i < files.size(); ++i) {
      if (i != current && files[i].name == qualifier) {
        module = &files[i];
        break;
      }
    }
  }
  if (module) {
    if (const Symbol* s = definition_in(*module, name)) return {symbol_entry(*s, module->name)};
  }
  std::vector<NavEntry> found;
  for (const NavEntry& e : api_entries()) {
    if (e.name == name && e.detail == qualifier) found.push_back(e);
  }
  if (!found.empty()) return found;
  // Here the qualifier told nothing, so only the name counts. Functions, components and classes
  // from all files qualify, the edited one included, and the break keeps it to one per file.
  // Engine entries are then added to these, not just used in their absence.
  for (const NavFile& f : files) {
    for (const Symbol& s : f.symbols) {
      if (s.name != name) continue;
      if (s.kind == SymbolKind::function || s.kind == SymbolKind::component || s.kind == SymbolKind::class_) {
        found.push_back(symbol_entry(s, f.name));
        break;
      }
    }
  }
  api_named(name, false, found);
  return found;
}

}  // namespace

Word word_at(std::string_view line, int32_t column) {
  Word w;
  const auto size = static_cast<int32_t>(line.size());
  int32_t c = std::clamp(column, 0, size);
  const auto ident_at = [&](int32_t i) { return i >= 0 && i < size && ident_or_wide_byte(line[static_cast<size_t>(i)]); };
  // A caret just behind a word still belongs to it: in "foo.bar", column 3 is the dot, so c steps
  // back to 2 and the word is "foo", from 0 to 3.
  if (!ident_at(c) && c != 0 && ident_at(c - 1)) --c;
  if (!ident_at(c)) return w;
  int32_t start = c;
  int32_t end = c;
  while (ident_at(start - 1)) --start;
  while (ident_at(end)) ++end;
  const std::string_view text = line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  // A run that begins with a digit, such as "12px", is no name, and a keyword has no definition;
  // both give an empty Word.
  if (!ident_or_wide_start(text[0]) || is_keyword(text)) return w;
  w.text = text;
  w.start = start;
  w.end = end;
  int32_t i = start;
  const auto blank = [&](int32_t k) {
    return k >= 0 && (line[static_cast<size_t>(k)] == ' ' || line[static_cast<size_t>(k)] == '\t');
  };
  while (blank(i - 1)) --i;
  // Blanks around the dot are allowed: in "self . speed" the walk back from 7 passes the dot at 5
  // and stops at 4, giving "self". Of "a.b.c" only "b" qualifies c, and after a call's ")" the
  // qualifier stays empty.
  if (i > 0 && line[static_cast<size_t>(i - 1)] == '.') {
    --i;
    while (blank(i - 1)) --i;
    int32_t q = i;
    while (ident_at(q - 1)) --q;
    if (q < i && ident_or_wide_start(line[static_cast<size_t>(q)])) {
      w.qualifier = line.substr(static_cast<size_t>(q), static_cast<size_t>(i - q));
    }
  }
  return w;
}

// The lock covers the check and the rebuild, not the use of the result. A rebuild replaces the
// contents in place, so no reference to an entry may be kept across a change of generation; the
// code here copies the entries it returns.
const std::vector<NavEntry>& api_entries() {
  static std::mutex guard;
  static std::vector<NavEntry> entries;
  static uint32_t built_from = 0;
  const std::lock_guard<std::mutex> lock(guard);
  const uint32_t generation = help::library().generation();
  if (generation != built_from) {
    entries = build_api_entries();
    built_from = generation;
  }
  return entries;
}

// The order matters, because search_entries keeps it among equal scores: the edited file's
// symbols, then each other file's module entry and symbols, then the engine entries. The edited
// file gets no module entry of its own.
std::vector<NavEntry> nav_entries(const std::vector<NavFile>& files, size_t current) {
  std::vector<NavEntry> out;
  const auto add_symbols = [&](const NavFile& f) {
    for (const Symbol& s : f.symbols) {
      if (s.kind != SymbolKind::module) out.push_back(symbol_entry(s, f.name));
    }
  };
  if (current < files.size()) add_symbols(files[current]);
  for (size_t i = 0; i < files.size(); ++i) {
    if (i == current) continue;
    if (!files[i].name.empty()) out.push_back(module_entry(files[i]));
    add_symbols(files[i]);
  }
  const std::vector<NavEntry>& api = api_entries();
  out.insert(out.end(), api.begin(), api.end());
  return out;
}

std::vector<NavEntry> find_definition(const std::vector<NavFile>& files, size_t current, std::string_view name,
                                      std::string_view qualifier) {
  if (name.empty() || is_keyword(name)) return {};
  return qualifier.empty() ? unqualified(files, current, name) : qualified(files, current, name, qualifier);
}

std::string entry_label(const NavEntry& entry) {
  return entry.detail.empty() ? entry.name : entry.detail + "." + entry.name;
}

std::vector<PickerMatch> search_entries(const std::vector<NavEntry>& entries, std::string_view query, size_t limit) {
  std::vector<PickerMatch> out;
  if (query.empty()) {
    const size_t n = std::min(limit, entries.size());
    for (size_t i = 0; i < n; ++i) out.push_back({static_cast<uint32_t>(i), 1});
    return out;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const NavEntry& e = entries[i];
    // An entry with an owner is scored on its full label first, so a query can span owner and
    // member; the bare name gets its turn only when the label does not match.
    int32_t score = e.detail.empty() ? 0 : fuzzy_score(query, entry_label(e));
    if (score <= 0) score = fuzzy_score(query, e.name);
    if (score > 0) out.push_back({static_cast<uint32_t>(i), score});
  }
  // Sorting comes before the cut, so the limit drops the lowest scores and not the last entries.
  std::stable_sort(out.begin(), out.end(),
                   [](const PickerMatch& a, const PickerMatch& b) { return a.score > b.score; });
  if (out.size() > limit) out.resize(limit);
  return out;
}

}  // namespace tvu::code
