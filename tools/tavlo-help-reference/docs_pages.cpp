// Turning the help folder's reference pages into the docs folder's pages.
#include "tools/tavlo-help-reference/docs_pages.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "script/bridge/native_entry.h"
#include "script/bridge/python_module_names.h"

namespace tavlo_help_reference {
namespace {

// Turns a map of help pages into a map of docs pages. docsReferenceFiles goes over the help files
// twice: the first pass records which docs path each page symbol gets, the second strips the front
// matter, rewrites the links and appends the sections about the two runtimes. The symbol ties a
// page to its rows in the native table, to the Python module's entries and to its note, so it is
// read from the raw text, before the front matter goes. The start page additionally gets a notice,
// the runtimes text and a table of Python names. languageHelpPage stands apart and converts one
// page in the opposite direction.
constexpr std::string_view kHelpPrefix = "en/reference/";
constexpr std::string_view kStartPage = "tavlo.md";
constexpr std::string_view kDocsStartPage = "README.md";
constexpr std::string_view kLinkPrefix = "](/reference/";
// The leading newline ties the match to the start of a line, so the word inside a sentence does
// not count.
constexpr std::string_view kSymbolLine = "\nsymbol: ";
constexpr std::string_view kModulePrefix = "tavlo.";
// The ending of a python.md symbol whose note is that of every page below a module.
constexpr std::string_view kBelowModule = ".*";
// What a page without a note of its own says of Python.
constexpr std::string_view kSameInPython = "Python takes everything on this page as it stands.";

constexpr std::string_view kStartNote =
    "<!-- Written by tavlo-help-reference from the engine interface table and the Python module's names; "
    "the build writes it again: never edit it by hand. -->\n\n";

constexpr std::string_view kRuntimesText =
    "## Two runtimes, one set of names\n\n"
    "A game runs in Tavlo Script (its settings say `\"experimental\": {\"runtime\": \"tavlo-script\"}`) or, in "
    "the player only, on Python. In Tavlo Script these names are in scope without an import; a Python game "
    "writes `from tavlo import *`, and `import math` or `import struct` for those two modules, which are "
    "Python's own. Each page ends with a \"Python\" section that says what the player's Python runtime takes "
    "of it: where Python has no such name, takes another form or ignores an argument, the section says so. "
    "The pages' examples are Tavlo Script games. Each runs in Python too after those import lines, unless "
    "its page's \"Python\" section shows the Python game that does the same in its place (a block marked "
    "`python player` and the example's name); the tests run every example both ways and compare what each "
    "prints and draws, tick by tick.\n\n"
    "## Units\n\n"
    "- Positions and sizes are in game pixels, from the top-left corner of the scene; `x` grows to the right "
    "and `y` downwards.\n"
    "- The game runs in ticks of 1/30 of a second; a count of frames is a count of ticks.\n"
    "- A tile of a tile map's picture is a `(column, row)` pair, counted in cells from 0 at the top left; a "
    "cell of a map is found by `row` and `column`.\n"
    "- Colours are `Color` values or `(r, g, b, a)` tuples from 0 to 1.\n\n";

// The target is a help path without its "/reference/" prefix and without an extension. From
// "tavlo/world/spawn.md", the target "tavlo/input#keys" becomes "tavlo/input.md", then
// "../input.md" relative to "tavlo/world", and "#keys" is put back at the end. The bare target
// "tavlo" is the start page, which has another name in the docs.
std::string relativeLink(const std::string& fromPage, std::string_view target) {
  const size_t hash = target.find('#');
  const std::string anchor = hash == std::string_view::npos ? "" : std::string(target.substr(hash));
  std::string page(target.substr(0, hash));
  page = page == "tavlo" ? std::string(kDocsStartPage) : page + ".md";
  const std::filesystem::path from = std::filesystem::path(fromPage).parent_path();
  // A page at the top of the folder has an empty parent path, for which "." stands in.
  return std::filesystem::path(page).lexically_relative(from.empty() ? "." : from).generic_string() + anchor;
}

// The path must start with kHelpPrefix, which is cut off by length without a check;
// docsReferenceFiles filters for it first. "en/reference/tavlo/world/spawn.md" gives
// "tavlo/world/spawn.md", and "en/reference/tavlo.md" gives "README.md".
std::string docsPathOf(std::string_view helpPath) {
  const std::string_view rest = helpPath.substr(kHelpPrefix.size());
  return rest == kStartPage ? std::string(kDocsStartPage) : std::string(rest);
}

// The text with its links made relative to `path`.
std::string relativeLinks(const std::string& path, std::string_view text) {
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t link = text.find(kLinkPrefix, at);
    if (link == std::string_view::npos) break;
    const size_t start = link + kLinkPrefix.size();
    const size_t close = text.find(')', start);
    // A link that is never closed ends the rewriting; the text from there on is copied unchanged
    // below.
    if (close == std::string_view::npos) break;
    out += text.substr(at, link - at);
    out += "](" + relativeLink(path, text.substr(start, close - start)) + ")";
    at = close + 1;
  }
  out += text.substr(at);
  return out;
}

// The page without its front matter, its links made relative to `path`.
std::string plainBody(const std::string& path, std::string_view text) {
  if (text.starts_with("---\n")) {
    // The search starts at the newline of the opening marker, so that empty front matter,
    // "---\n---\n", is recognised too. Without a closing marker the text is kept whole.
    const size_t end = text.find("\n---\n", 3);
    if (end != std::string_view::npos) text.remove_prefix(end + 5);
  }
  return relativeLinks(path, text);
}

// Gives the rest of the first matching line, or an empty string when there is none. Callers treat
// the empty symbol as a page that matches no module name.
std::string symbolOf(std::string_view text) {
  const size_t at = text.find(kSymbolLine);
  if (at == std::string_view::npos) return {};
  const size_t start = at + kSymbolLine.size();
  return std::string(text.substr(start, text.find('\n', start) - start));
}

// "Tavlo Script takes … by keyword only" for a constructor or function that
// takes no argument by position.
std::string tavloScriptForm(std::string_view symbol) {
  if (!symbol.starts_with(kModulePrefix)) return {};
  const std::string_view name = symbol.substr(kModulePrefix.size());
  int count = 0;
  const tavlo_script::NativeEntry* rows = tavlo_script::native_table(&count);
  for (int i = 0; i < count; ++i) {
    const tavlo_script::NativeEntry& row = rows[i];
    if (row.receiver != tavlo_script::Receiver::global || row.name != name) continue;
    // The first global row of that name decides. Properties, rows that accept a positional
    // argument and rows without keywords get no section.
    if (row.kind == tavlo_script::NativeKind::property || row.max_args != 0 || row.keywords.empty()) return {};
    // The keywords are a comma-separated list, and the first one serves as the example: "a,b"
    // gives "a=…".
    std::string first(row.keywords.substr(0, row.keywords.find(',')));
    return "## Tavlo Script\n\nTavlo Script takes every argument of `" + std::string(name) +
           "` by keyword only: `" + std::string(name) + "(" + first + "=…)`; a value given by position is refused.\n\n";
  }
  return {};
}

// The words of a list: "`a`", "`a` and `b`", "`a`, `b` and `c`".
std::string listed(const std::vector<std::string>& words) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    out += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
  }
  return out;
}

// The note of python.md for a page symbol ("tavlo.GridMap"): its own, else that of the
// pages below a module ("math.*" for "tavlo.math.sin").
const std::string* pythonNote(const std::map<std::string, std::string>& notes, std::string_view symbol) {
  if (!symbol.starts_with(kModulePrefix)) return nullptr;
  const std::string key(symbol.substr(kModulePrefix.size()));
  if (const auto own = notes.find(key); own != notes.end()) return &own->second;
  // Only the nearest module is tried: "a.b.c" falls back to "a.b.*" and not to "a.*". The returned
  // pointer refers into the map, so it is valid only as long as the map's entry is.
  const size_t dot = key.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const auto below = notes.find(key.substr(0, dot) + std::string(kBelowModule));
  return below == notes.end() ? nullptr : &below->second;
}

// What the player's Python runtime takes of a page: the module's names it documents,
// how they differ, and the page's note (its Python games among it).
std::string pythonSection(std::string_view symbol, const std::map<std::string, std::string>& notes) {
  std::vector<std::string> names;
  std::string forms;
  // One page can document several module names, so the whole table is scanned. Every match joins
  // the list, but only entries with a text of their own add a paragraph on how Python differs.
  for (const tavlo_script::PythonModuleEntry& entry : tavlo_script::kPythonModuleEntries) {
    if (entry.page != symbol) continue;
    names.push_back("`tavlo." + std::string(entry.name) + "`");
    if (!entry.python.empty()) forms += "`tavlo." + std::string(entry.name) + "`: " + std::string(entry.python) + "\n\n";
  }
  std::string out = "## Python\n\n";
  if (!names.empty()) out += "The player's `tavlo` module has " + listed(names) + ".\n\n" + forms;
  const std::string* note = pythonNote(notes, symbol);
  // The closing words are written even when no module entry names this page, so the section is
  // never left empty.
  return out + (note ? *note : std::string(kSameInPython)) + "\n\n";
}

std::string pythonModuleTable(const std::map<std::string, std::string>& symbolPaths) {
  std::string out =
      "## The Python module\n\n"
      "Every name of the player's `tavlo` module, with the page that documents it.\n\n"
      "| name | page | in Python |\n|---|---|---|\n";
  for (const tavlo_script::PythonModuleEntry& entry : tavlo_script::kPythonModuleEntries) {
    // The stored paths count from the docs reference folder and are used as links unchanged, which
    // works because this table goes only on the start page at the top of that folder. An entry
    // whose page is not among the help files is shown as plain text.
    const auto found = symbolPaths.find(std::string(entry.page));
    const std::string page = found == symbolPaths.end() ? std::string(entry.page)
                                                         : "[" + std::string(entry.page) + "](" + found->second + ")";
    out += "| `" + std::string(entry.name) + "` | " + page + " | " +
           (entry.python.empty() ? std::string("the same") : std::string(entry.python)) + " |\n";
  }
  return out;
}

constexpr std::string_view kLanguageTitle = "Tavlo Script and Python";

}  // namespace

// The leading comment has to go because front matter must be the first thing in a help page. If
// that comment is never closed, everything after it is dropped as well and only the title remains.
std::string languageHelpPage(std::string_view docsPage) {
  if (docsPage.starts_with("<!--")) {
    const size_t end = docsPage.find("-->");
    docsPage.remove_prefix(end == std::string_view::npos ? docsPage.size() : end + 3);
    while (docsPage.starts_with('\n')) docsPage.remove_prefix(1);
  }
  return "---\ntitle: " + std::string(kLanguageTitle) + "\n---\n" + std::string(docsPage);
}

std::map<std::string, std::string> docsReferenceFiles(const std::map<std::string, std::string>& helpFiles,
                                                      const std::map<std::string, std::string>& pythonNotes,
                                                      std::vector<std::string>* unplaced) {
  std::map<std::string, std::string> symbolPaths;  // page symbol -> docs path
  // This pass must finish before any page is built: the note check and the start page's table need
  // the paths of all pages, including those later in the map.
  for (const auto& [path, text] : helpFiles) {
    if (!path.starts_with(kHelpPrefix) || !path.ends_with(".md")) continue;
    symbolPaths[symbolOf(text)] = docsPathOf(path);
  }
  for (const auto& [key, note] : pythonNotes) {
    const bool below = key.ends_with(kBelowModule);
    // A note for "math.*" is checked against the module's own page, "tavlo.math", and one for
    // "GridMap" against "tavlo.GridMap". An unknown key is only reported through `unplaced`; the
    // pages are still made.
    const std::string page = std::string(kModulePrefix) + key.substr(0, below ? key.size() - kBelowModule.size() : key.size());
    if (!symbolPaths.contains(page) && unplaced) unplaced->push_back(key);
  }
  std::map<std::string, std::string> out;
  for (const auto& [path, text] : helpFiles) {
    if (!path.starts_with(kHelpPrefix) || !path.ends_with(".md")) continue;
    const std::string docsPath = docsPathOf(path);
    const std::string symbol = symbolOf(text);
    std::string page = plainBody(docsPath, text);
    if (!page.empty() && page.back() != '\n') page += '\n';
    // Makes sure a blank line separates the body from the first appended heading, whether or not
    // the body already ended with one.
    page += (page.ends_with("\n\n") ? "" : "\n") + tavloScriptForm(symbol);
    // Notes can contain help links as well, so this section gets its own rewriting; the body's
    // links were already done in plainBody.
    page += relativeLinks(docsPath, pythonSection(symbol, pythonNotes));
    if (docsPath == kDocsStartPage) {
      std::string intro = std::string(kStartNote);
      // Searched after the Python section has been appended, so there is a heading to find even if
      // the start page has none of its own. The runtimes text is inserted right before that first
      // heading, keeping the page's introduction on top.
      const size_t firstSection = page.find("\n## ");
      page = intro + page.substr(0, firstSection + 1) + std::string(kRuntimesText) +
             (firstSection == std::string::npos ? std::string() : page.substr(firstSection + 1)) +
             (page.ends_with("\n\n") ? "" : "\n") + pythonModuleTable(symbolPaths);
    }
    while (page.ends_with("\n\n")) page.pop_back();
    // The loop above has trimmed trailing blank lines, so the page ends in a single newline.
    out[docsPath] = std::move(page);
  }
  return out;
}

}  // namespace tavlo_help_reference
