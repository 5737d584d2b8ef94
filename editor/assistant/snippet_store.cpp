// The snippets the host hands each tool server: stored from their project
// archives, and the views of one that the docs tools show.
#include <span>
#include <utility>

#include "editor/assistant/file_facts.h"
#include "editor/assistant/server.h"
#include "editor/assistant/snippet_views.h"
#include "editor/home/library/help_library.h"
#include "platform/zip/zip_archive.h"

namespace tvu::mcp {
namespace {

// Unpacks a snippet's zip archive into a map from entry name to bytes, then answers questions
// about the snippet from that map alone. The views are free functions that build fresh strings, so
// a snippet has to be filled by addSnippet before they have anything to show. linkedPages works on
// plain text, which lets it take what snippetExplanation returns.
constexpr std::string_view kMainScript = "main.py";
constexpr std::string_view kSourceDivider = "\n# ---- ";
constexpr std::string_view kReadMe = "README";
constexpr std::string_view kLinkOpening = "](/";

}  // namespace

// False means null bytes or an archive that doesn't open, and leaves the held snippets as they
// were. A single entry that can't be read is skipped and the rest is still stored.
bool Server::addSnippet(Snippet snippet, const uint8_t* bytes, size_t length) {
  if (!bytes) return false;
  const std::optional<tavlo_zip::ZipArchive> archive = tavlo_zip::ZipArchive::open(std::span(bytes, length));
  if (!archive) return false;
  snippet.files.clear();
  for (const tavlo_zip::ZipEntry& entry : archive->entries()) {
    if (entry.isDirectory()) continue;
    std::optional<std::vector<uint8_t>> data = archive->read(entry);
    if (!data) continue;
    snippet.files[entry.name] = std::move(*data);
  }
  // A snippet whose id is already held is replaced in place and keeps its position, so ids stay
  // unique.
  for (Snippet& held : snippets) {
    if (held.id != snippet.id) continue;
    held = std::move(snippet);
    return true;
  }
  snippets.push_back(std::move(snippet));
  return true;
}

std::string snippetSource(const Server::Snippet& snippet) {
  std::string source;
  if (const auto main = snippet.files.find(kMainScript); main != snippet.files.end()) source = textOf(main->second);
  for (const auto& [name, bytes] : snippet.files) {
    if (name == kMainScript || name.size() < kScriptEnding.size() + 1 || !name.ends_with(kScriptEnding)) continue;
    // The divider opens with a newline, so it starts on its own line even when the text before it
    // lacks a final one.
    source.append(kSourceDivider).append(name).append("\n").append(textOf(bytes));
  }
  return source;
}

std::string snippetExplanation(const Server::Snippet& snippet, std::string_view locale) {
  if (!locale.empty() && locale != "en") {
    const auto local = snippet.files.find(std::string(kReadMe) + "." + std::string(locale) + ".md");
    if (local != snippet.files.end()) return std::string(textOf(local->second));
  }
  const auto english = snippet.files.find(std::string(kReadMe) + ".md");
  return english != snippet.files.end() ? std::string(textOf(english->second)) : std::string();
}

std::vector<std::string> linkedPages(std::string_view explanation) {
  std::vector<std::string> pages;
  for (size_t at = explanation.find(kLinkOpening); at != std::string_view::npos;
       at = explanation.find(kLinkOpening, at)) {
    const size_t start = at + kLinkOpening.size();
    const size_t end = explanation.find(')', start);
    // With no ')' left, no later link could close either, so the scan ends.
    if (end == std::string_view::npos) break;
    std::string target(explanation.substr(start, end - start));
    // The anchor goes before the slashes: "docs/a/#b" becomes "docs/a/" and then "docs/a", which
    // matches a plain link to the same page.
    target = target.substr(0, target.find('#'));
    while (!target.empty() && target.back() == '/') target.pop_back();
    const bool shown = (target.starts_with("reference/") || target.starts_with("docs/")) && !help::hiddenSlug(target);
    bool seen = false;
    for (const std::string& page : pages) seen = seen || page == target;
    if (shown && !seen) pages.push_back(std::move(target));
    at = end;
  }
  return pages;
}

std::vector<std::string> snippetAssets(const Server::Snippet& snippet) {
  std::vector<std::string> assets;
  for (const auto& [name, bytes] : snippet.files) {
    if (name.ends_with(kScriptEnding) || name == "settings.tavloproj" || name.starts_with(kReadMe)) continue;
    assets.push_back(name);
  }
  return assets;
}

}  // namespace tvu::mcp
