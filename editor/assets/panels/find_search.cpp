// The find pane's search and Replace All: the search key, walking the project's
// visible files for name and script-text matches, the summary, and replacing
// through each script's code view.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "editor/assets/panels/find_view.h"
#include "editor/base/kept_bytes.h"
#include "editor/capi/tvu_code.h"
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

// Finds the query in the project's file names and scripts, and replaces it across the scripts with
// one undoable step. refresh() compares a hash of the search inputs with the one last searched and
// calls search() only when they differ. replaceAll() works from the files found, edits each
// through its code view, stores the text in the session and records it in lastReplace. Undo and
// redo move those records between lastReplace and undoneReplace, and touch only scripts whose
// stored bytes are still the ones recorded.
L10nLiteral noResults = l10nLiteral("No results");
L10nLiteral andFileNames = l10nLiteral(", and file names");
L10nLiteral summaryFormat = l10nLiteral("{results} in {files}{names}");
L10nLiteral noReplaceToUndo = l10nLiteral("Nothing to undo");
L10nLiteral noReplaceToRedo = l10nLiteral("Nothing to redo");

std::string counted(const char* singular, const char* plural, uint32_t count) {
  const char* format = l10nLookupPlural(l10nHash(singular), singular, plural, count);
  const L10nArg arguments[] = {{"count", 1, nullptr, static_cast<int64_t>(count)}};
  char out[128];
  l10nFormat(out, sizeof out, format, arguments, 1);
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The replacement text is left out because it does not affect what is found. The session's address
// is included so that two sessions with equal generations do not share a key.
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
  // Set before the early return, so that an empty query or no session also counts as searched and
  // refresh() does not come back here each time.
  searchedKey = searchKey();
  files.clear();
  names.clear();
  total = 0;
  summary.clear();
  if (!session || query.empty()) return;
  const code::FindOptions options{matchCase, wholeWord};
  // The folded query is for file names only; find_all() gets the query as typed, with the options.
  // Whole Words has no effect on names.
  const std::string foldedQuery = matchCase ? query : help::fold(query);
  code::TextBuffer buffer;
  size_t lineEntries = 0;
  for (const std::string& name : session->fileNames()) {
    if (fileHidden(name)) continue;
    if (names.size() < kFindNamesLimit) {
      const std::string shown = matchCase ? name : help::fold(name);
      if (shown.find(foldedQuery) != std::string::npos) names.push_back(name);
    }
    // Only scripts at the top level are searched for text: a name with a slash can match by name
    // but is never opened.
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
      // The limit holds for all files together and caps only the listed lines. The counts stay
      // complete, and a file past the limit is still added, so replaceAll() reaches it too.
      if (cut || lineEntries >= kFindLinesLimit) {
        cut = true;
        continue;
      }
      const std::string& text = buffer.lines[line];
      size_t lead = 0;
      while (lead < text.size() && isBlank(text[lead])) ++lead;
      // A line of nothing but blanks keeps them, or there would be no text left to show the match
      // in.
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
  // In English, three matches in one file plus a matching name read "3 results in 1 file, and file
  // names".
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

// Null strings count as empty. Bit 1 of flags is match case and bit 2 whole words, so 3 turns on
// both. The search itself waits for the next refresh().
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

code::CodeView* FindView::scriptCodeView(const std::string& name) const {
  View* view = project && project->scriptView ? project->scriptView(project->owner, name.c_str()) : nullptr;
  return view && view->kind == code::kCodeViewKind ? dynamic_cast<code::CodeView*>(view) : nullptr;
}

// Needs a session. The bytes stored are made from the held bytes and the new text together, so
// callers read them back from the session instead of assuming they equal the text.
void FindView::storeScript(const std::string& name, const std::string& text) {
  const std::vector<uint8_t>* held = session->file(name);
  const std::vector<uint8_t> written = keptBytes(
      held ? std::string_view(reinterpret_cast<const char*>(held->data()), held->size()) : std::string_view(), text);
  session->setFile(name, written.data(), written.size());
}

// Returns the number of scripts changed, not of matches replaced.
uint32_t FindView::replaceAll() {
  if (!canReplace()) return 0;
  refresh();
  std::vector<std::string> scripts;
  // The names are copied so that the loop does not depend on files, which a new search clears.
  for (const FindFileResult& file : files) scripts.push_back(file.name);
  const code::FindOptions options{matchCase, wholeWord};
  std::vector<ReplacedScript> replaced;
  for (const std::string& name : scripts) {
    code::CodeView* codeView = scriptCodeView(name);
    if (!codeView) continue;
    std::string before = codeView->text();
    if (codeView->replace_matches(query, replacement, options) < 1) continue;
    storeScript(name, codeView->text());
    replaced.push_back({name, std::move(before), codeView->text(), *session->file(name)});
  }
  const auto changed = static_cast<uint32_t>(replaced.size());
  // A run that changes nothing leaves the earlier undo and redo records in place.
  if (changed > 0) {
    lastReplace = std::move(replaced);
    undoneReplace.clear();
    if (project->filesChanged) project->filesChanged(project->owner);
  }
  markLayout();
  return changed;
}

bool FindView::stillAsStored(const std::vector<ReplacedScript>& scripts) const {
  if (!session) return false;
  // One untouched script is enough: if two of three were edited since, the third can still be
  // stepped. An empty list gives false.
  return std::any_of(scripts.begin(), scripts.end(), [this](const ReplacedScript& script) {
    const std::vector<uint8_t>* held = session->file(script.name);
    return held && *held == script.stored;
  });
}

bool FindView::replaceUndoable() const { return stillAsStored(lastReplace); }
bool FindView::replaceRedoable() const { return stillAsStored(undoneReplace); }

// Callers check stillAsStored() first, which also ensures there is a session. Returns only the
// scripts that were stepped; the others drop out of the record.
std::vector<ReplacedScript> FindView::stepReplace(const std::vector<ReplacedScript>& scripts, bool undo) {
  std::vector<ReplacedScript> stepped;
  for (const ReplacedScript& script : scripts) {
    // A script edited since keeps the edit: only what the replacement left is taken back or put again.
    const std::vector<uint8_t>* held = session->file(script.name);
    if (!held || *held != script.stored) continue;
    code::CodeView* codeView = scriptCodeView(script.name);
    const std::string& from = undo ? script.after : script.before;
    const std::string& to = undo ? script.before : script.after;
    if (!codeView || codeView->text() != from) continue;
    // Through the view's own history where its last step is the replacement,
    // so the panes on the script can redo it, and undo that again.
    const uint32_t step = undo ? TVU_EDIT_UNDO : TVU_EDIT_REDO;
    if (!codeView->edit_action(step) || codeView->text() != to) {
      // The view's last step was something else, so it is reversed before the whole text is set.
      if (codeView->text() != from) codeView->edit_action(undo ? TVU_EDIT_REDO : TVU_EDIT_UNDO);
      codeView->replace_text(to);
    }
    storeScript(script.name, codeView->text());
    // The bytes are recorded afresh, since the opposite step compares against what the session
    // holds now.
    stepped.push_back({script.name, script.before, script.after, *session->file(script.name)});
  }
  // A stepped script came from scriptCodeView(), which gives null without a project, so project is
  // set here.
  if (!stepped.empty() && project->filesChanged) project->filesChanged(project->owner);
  markLayout();
  return stepped;
}

bool FindView::undoReplace() {
  if (!replaceUndoable()) return false;
  undoneReplace = stepReplace(lastReplace, true);
  lastReplace.clear();
  return !undoneReplace.empty();
}

bool FindView::redoReplace() {
  if (!replaceRedoable()) return false;
  lastReplace = stepReplace(undoneReplace, false);
  undoneReplace.clear();
  return !lastReplace.empty();
}

// 0xFFFFFFFF means the command is not handled here, 1 that it can run, and 0 that it cannot, with
// the reason given if asked for.
uint32_t FindView::commandState(const char* command, const char** reason) const {
  if (!command) return 0xFFFFFFFFu;
  const bool redo = std::strcmp(command, "edit.redo") == 0;
  if (!redo && std::strcmp(command, "edit.undo") != 0) return 0xFFFFFFFFu;
  if (redo ? replaceRedoable() : replaceUndoable()) return 1;
  if (reason) *reason = redo ? noReplaceToRedo.text() : noReplaceToUndo.text();
  return 0;
}

bool findEdit(View& view, uint32_t action, uint32_t* state) {
  auto* find = view.kind == TVU_VIEW_FIND ? dynamic_cast<FindView*>(&view) : nullptr;
  if (!find) return false;
  // With state given, this only reports, bit 1 for undo and bit 2 for redo, and the action is
  // ignored.
  if (state) {
    *state = (find->replaceUndoable() ? 1u : 0u) | (find->replaceRedoable() ? 2u : 0u);
    return true;
  }
  if (action == TVU_EDIT_UNDO) return find->undoReplace();
  return action == TVU_EDIT_REDO && find->redoReplace();
}

}  // namespace tvu
