// The engine reference for the docs folder: the help folder's reference pages as
// plain Markdown (no front matter, links relative between the files), with the
// forms each runtime takes, and a start page that also lists every name of the
// player's Python module. One generator for both, so neither is written by hand.
// The other way round, the docs folder's language page becomes a help page.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_help_reference {

// The folder the docs pages are kept in, from the root of the tree.
inline constexpr const char* kDocsReferenceFolder = "docs/reference";

// Every docs page by its path below the docs reference folder ("README.md",
// "tavlo/world/spawn.md"), made from the help files `referenceFiles` writes. Each
// page ends with what the player's Python runtime takes of it: its note in
// `pythonNotes` (read from python.md like the examples, by the page's symbol
// without "tavlo.", or "math.*" for every page below a module), else that Python
// takes it as it stands. The note symbols that name no page go to `unplaced`.
std::map<std::string, std::string> docsReferenceFiles(const std::map<std::string, std::string>& helpFiles,
                                                      const std::map<std::string, std::string>& pythonNotes,
                                                      std::vector<std::string>* unplaced);

// Where the help keeps the language page, below the help root.
inline constexpr const char* kLanguageHelpPath = "en/docs/language.md";

// The docs folder's language page (what `tavlo-script language` writes) as a help
// page: its title in front matter, without the note to the page's editors.
std::string languageHelpPage(std::string_view docsPage);

}  // namespace tavlo_help_reference
