// A library mechanic in the interface language: its module's comments and
// docstrings translated on the way into a project (and back, for the hash that
// tells an unchanged copy), its documentation texts, category names and the
// search of the Mechanics list. Stateless; main thread only (the locale).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/settings/pack_library.h"

namespace tvu::mechanics {

// The parser's symbol table and arena sizes for a mechanic's script.
inline constexpr uint64_t kSymbolCapacity = 16384;
inline constexpr uint64_t kArenaChunk = 262144;
// The script a mechanic's module starts from.
inline constexpr std::string_view kMainFile = "main.py";

// A file's bytes as text, without a copy.
inline std::string_view textOf(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// English text to the text that replaces it (or the reverse, for the hash).
using TextTable = std::map<std::string, std::string, std::less<>>;

// The source with its comments (found by the code editor's line lexer) and,
// when it parses, its docstrings replaced through the tables; with
// `normaliseTunes` every tune() value becomes "…". A replacement that would
// break the script (a line break in a comment, a docstring's own quote or a
// backslash, a second line in a one-quote docstring) is left out.
std::string rewrite(std::string_view source, const TextTable& comments, const TextTable& docstrings,
                    bool normaliseTunes);
// The source translated by one "l10n/<code>.json" table; unchanged when the
// table is no JSON object.
std::string localize(std::string_view source, std::string_view l10nJson);
// The asset's bytes (empty when the mechanic has none); a script comes
// translated when `code` names a language other than English that the
// mechanic carries.
std::vector<uint8_t> fileFor(const packs::Mechanic& m, std::string_view name, const char* code);
// "sha256:" and 64 hex digits of the source turned back into English with its
// tune values hidden, so a translated or tuned copy hashes like the original.
std::string normalisedHash(const packs::Mechanic& m, std::string_view source);

// The interface language is English: its code is empty or "en".
bool englishInterface();
// The documentation page of the interface language; "docs/en.md" when that is
// missing, unless `noFallback`.
std::string docText(const packs::Mechanic& m, bool noFallback);
struct DocHead {
  std::string title;
  std::string about;  // the first paragraph, its lines joined with spaces
};
DocHead readDoc(std::string_view page);

std::string title(const packs::Mechanic& m);
std::string line(const packs::Mechanic& m);
std::string about(const packs::Mechanic& m);
std::string docstring(const packs::Mechanic& m, std::string_view english);
std::string settingLabel(const packs::Mechanic& m, const packs::MechanicSetting& s);
// The module in the interface language.
std::string code(const packs::Mechanic& m);
// The demo scene's "test/main.py"; empty when there is none.
std::string testScene(const packs::Mechanic& m);
// Every space-separated word of the query (ASCII letters folded) occurs in the
// mechanic's titles, line, description or function names.
bool matches(const packs::Mechanic& m, std::string_view query);

const std::vector<std::string>& categories();
// The localised name of a category key; "" for any other key.
const char* categoryName(std::string_view key);

}  // namespace tvu::mechanics
