// The find pane's search and Replace All: the search key, walking the project's
// visible files for name and script-text matches, the summary, and replacing
// through each script's code view.
#include <algorithm>
#include <string_view>

#include "editor/assets/panels/find_view.h"
#include "editor/window/project_session.h"
#include "editor/code/code_view.h"
#include "editor/code/text_buffer.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/home/library/help_fold.h"
#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

L10nLiteral noResults = l10nLiteral("No results");
L10nLiteral andFileNames = l10nLiteral(", and file names");
L10nLiteral summaryFormat = l10nLiteral("{results} in {files}{names}");

std::string counted(const char* singular, const char* plural, uint32_t count) {
  const char* format = l10nLookupPlural(l10nHash(singular), singular, plural, count);
  const L10nArg arguments[] = {{"count", 1, nullptr, static_cast<int64_t>(count)}};
  char out[128];
  l10nFormat(out, sizeof out, format, arguments, 1);
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

uint64_t FindView::searchKey() const {
  uint64_t h = kFnvOffsetBasis;
  hashBytes(&h, query.data(), query.size());
  const uint8_t flags[2] = {static_cast<uint8_t>(matchCase), static_cast<uint8_t>(wholeWord)};
  hashBytes(&h, flags, sizeof flags);
  const uint32_t generation = session ? session->filesGeneration : 0;
  hashBytes(&h, &generation, sizeof generation);
  const game::Session* pointer = session;
  hashBytes(&h, &pointer, sizeof pointer);
  return h;
}

void FindView::search() {
  searchedKey = searchKey();
  files.clear();
  names.clear();
  total = 0;
  summary.clear();
  if (!session || query.empty()) return;
  const code::FindOptions options{matchCase, wholeWord};
  const std::string foldedQuery = matchCase ? query : help::fold(query);
  code::TextBuffer buffer;
  size_t lineEntries = 0;
  for (const std::string& name : session->fileNames()) {
    if (fileHidden(name)) continue;
    if (names.size() < kFindNamesLimit) {
      const std::string shown = matchCase ? name : help::fold(name);
      if (shown.find(foldedQuery) != std::string::npos) names.push_back(name);
    }
    if (name.find('/') != std::string::npos || std::string_view(fileAssetType(name.c_str())) != "script") continue;
    const std::vector<uint8_t>* bytes = session->file(name);
    if (!bytes) continue;
    buffer.set_text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    const std::vector<code::Range> matches = code::find_all(buffer, query, options);
    if (matches.empty()) continue;
    total += static_cast<uint32_t>(matches.size());
    FindFileResult result{name, {}, static_cast<uint32_t>(matches.size())};
    bool cut = false;
    for (const code::Range& match : matches) {
      const auto line = static_cast<uint32_t>(match.start.line);
      if (!result.lines.empty() && result.lines.back().line == line) {
        result.lines.back().matches.push_back(match);
        continue;
      }
      if (cut || lineEntries >= kFindLinesLimit) {
        cut = true;
        continue;
      }
      const std::string& text = buffer.lines[line];
      size_t lead = 0;
      while (lead < text.size() && isBlank(text[lead])) ++lead;
      if (lead == text.size()) lead = 0;
      result.lines.push_back(FindLineResult{line, text.substr(lead), static_cast<uint32_t>(lead), {match}});
      ++lineEntries;
    }
    files.push_back(std::move(result));
  }
  if (total == 0 && names.empty()) {
    summary = noResults.text();
    return;
  }
  const std::string results = counted("{count} result", "{count} results", total);
  const std::string fileCount = counted("{count} file", "{count} files", static_cast<uint32_t>(files.size()));
  const L10nArg arguments[] = {{"results", 0, results.c_str(), 0},
                               {"files", 0, fileCount.c_str(), 0},
                               {"names", 0, names.empty() ? "" : andFileNames.text(), 0}};
  char out[256];
  l10nFormat(out, sizeof out, summaryFormat.text(), arguments, 3);
  summary = out;
}

void FindView::refresh() {
  if (searchKey() != searchedKey) search();
}

void FindView::set(const char* newQuery, const char* newReplacement, uint32_t flags) {
  query = newQuery ? newQuery : "";
  replacement = newReplacement ? newReplacement : "";
  matchCase = (flags & 1u) != 0;
  wholeWord = (flags & 2u) != 0;
  markLayout();
}

bool FindView::canReplace() const {
  return project && project->scriptView && session && !query.empty();
}

uint32_t FindView::replaceAll() {
  if (!canReplace()) return 0;
  refresh();
  std::vector<std::string> scripts;
  for (const FindFileResult& file : files) scripts.push_back(file.name);
  const code::FindOptions options{matchCase, wholeWord};
  uint32_t changed = 0;
  for (const std::string& name : scripts) {
    View* view = project->scriptView(project->owner, name.c_str());
    auto* codeView = view && view->kind == code::kCodeViewKind ? dynamic_cast<code::CodeView*>(view) : nullptr;
    if (!codeView) continue;
    if (codeView->replace_matches(query, replacement, options) < 1) continue;
    const std::string text = codeView->text();
    session->setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ++changed;
  }
  if (changed > 0 && project->filesChanged) project->filesChanged(project->owner);
  markLayout();
  return changed;
}

}  // namespace tvu
