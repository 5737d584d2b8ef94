// What the docs tools compute from one snippet: its source, its explanation in
// the help locale, the help pages that explanation links to and its assets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/assistant/server.h"

namespace tvu::mcp {

// main.py's text, then each other script in name order after a line
// "# ---- NAME".
std::string snippetSource(const Server::Snippet& snippet);
// "README.<locale>.md" for a help locale other than English when the snippet
// has it, else "README.md", else empty.
std::string snippetExplanation(const Server::Snippet& snippet, std::string_view locale);
// The "reference/" and "docs/" pages an explanation links to with "](/...)",
// without anchors and trailing slashes, each once, in text order.
std::vector<std::string> linkedPages(std::string_view explanation);
// Its files that are neither scripts, the settings file nor read-mes, in name order.
std::vector<std::string> snippetAssets(const Server::Snippet& snippet);

}  // namespace tvu::mcp
