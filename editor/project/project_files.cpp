// The file list: refresh from the session, applying operations, undo steps,
// the journal and the ids kept under "assets".
#include "editor/project/project_files.h"

#include <algorithm>
#include <unordered_set>

#include "editor/project/game_session.h"
#include "editor/project/project_services.h"

namespace tvu {
namespace {

// The one dot-name that apply lets an add bring in, although isNewFileName turns leading dots
// away.
constexpr std::string_view kCreditsFile = ".credits.json";
constexpr std::string_view kAssetsKey = "assets";

struct StoredId {
  std::string name;
  std::string id;
};

// Reads the id and name pairs under "assets" in the settings text. Text that is empty, does not
// parse or lacks the array gives an empty list, so refresh falls back to ids made from names.
std::vector<StoredId> storedIds(const std::string& text) {
  std::vector<StoredId> result;
  sound::Json root;
  if (text.empty() || !sound::parseJson(text.data(), text.size(), root) || root.type != JsonType::Object) return result;
  const sound::Json* assets = root.get(kAssetsKey);
  if (assets == nullptr || assets->type != JsonType::Array) return result;
  for (const sound::Json& element : assets->elements) {
    if (element.type != JsonType::Object) continue;
    const sound::Json* id = element.get("id");
    if (id == nullptr || id->type != JsonType::String || id->text.empty()) continue;
    const sound::Json* name = element.get("name");
    // An element without a string name is kept with an empty one, which matches no listed file
    // because listed names are never empty.
    result.push_back({name != nullptr && name->type == JsonType::String ? name->text : std::string(), id->text});
  }
  return result;
}

bool sameBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { return a == b; }

void store(game::Session& session, std::string_view name, const std::vector<uint8_t>& bytes) {
  // A non-null pointer even for empty content, so an empty file is kept.
  static constexpr uint8_t kNothing = 0;
  session.setFile(name, bytes.empty() ? &kNothing : bytes.data(), bytes.size());
}

}  // namespace

// Binds the list to a session and starts with empty undo and redo stacks. The text is kept because
// refresh looks up stored ids in it. The entries are cleared first, so no id from the earlier
// session carries over by name.
void ProjectFiles::load(game::Session* bound, const char* text, uint64_t length) {
  session = bound;
  entries.clear();
  undoSteps.clear();
  redoSteps.clear();
  undoLabels.clear();
  redoLabels.clear();
  settingsText = text != nullptr ? std::string(text, length) : std::string();
  seenGeneration = 0;
  refresh();
}

// Rebuilds the entries when the session's files have changed since the last look. An id comes
// first from the old entry of the same name, then from the stored settings, and last from the name
// itself, so a file keeps its id while others come and go.
void ProjectFiles::refresh() {
  if (session == nullptr || session->filesGeneration == seenGeneration) return;
  seenGeneration = session->filesGeneration;
  std::vector<Entry> old = std::move(entries);
  entries.clear();
  const std::vector<StoredId> stored = storedIds(settingsText);
  std::unordered_set<std::string> used;
  for (const std::string& name : session->fileNames()) {
    if (!isProjectFileName(name)) continue;
    std::string id;
    for (const Entry& entry : old) {
      if (entry.name == name) id = entry.id;
    }
    if (id.empty()) {
      for (const StoredId& pair : stored) {
        if (pair.name == name) id = pair.id;
      }
    }
    // Two files may not share an id: the first in name order keeps it, and a later one gets the id
    // derived from its name.
    if (!id.empty() && used.contains(id)) id.clear();
    if (id.empty()) id = nameUuid(name);
    used.insert(id);
    // Entries are appended in the order fileNames gives. byName and insertSorted search by halves,
    // so that order must stay byte order.
    entries.push_back({std::move(id), name});
  }
}

// The pointer leads into entries, so it holds only until the next refresh or list change. The same
// goes for byName.
const ProjectFiles::Entry* ProjectFiles::byId(std::string_view id) const {
  for (const Entry& entry : entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

const ProjectFiles::Entry* ProjectFiles::byName(std::string_view name) const {
  const auto found = std::lower_bound(entries.begin(), entries.end(), name,
                                      [](const Entry& entry, std::string_view key) { return entry.name < key; });
  return found != entries.end() && found->name == name ? &*found : nullptr;
}

std::vector<ProjectFiles::Entry>::iterator ProjectFiles::findId(std::string_view id) {
  return std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.id == id; });
}

void ProjectFiles::insertSorted(Entry entry) {
  const auto at = std::lower_bound(entries.begin(), entries.end(), entry.name,
                                   [](const Entry& e, const std::string& key) { return e.name < key; });
  entries.insert(at, std::move(entry));
}

// The session and settingsText change only after the rewrite succeeds, and then together, so a
// later refresh reads the ids that were last written.
bool ProjectFiles::rewriteSettings(const SettingsRewrite& rewrite) {
  std::string text;
  if (!projectServices().rewriteSettings(session->file(game::kSettingsFile), rewrite, &text)) return false;
  session->setFile(game::kSettingsFile, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  settingsText = std::move(text);
  return true;
}

// Carries out one operation on both the session and the entries, or returns false. Each case makes
// its checks before its first write, so a refused operation changes nothing and commitSteps only
// has to take back the earlier ones. Journal, undo steps and stored ids are left to the callers.
bool ProjectFiles::apply(const FileOp& op) {
  if (session == nullptr) return false;
  refresh();
  switch (op.type) {
    case kFileAdd: {
      if (!isNewFileName(op.name) && op.name != kCreditsFile) return false;
      // The session is asked as well as the list, since it can hold names the list leaves out.
      if (byId(op.id) != nullptr || byName(op.name) != nullptr || session->file(op.name) != nullptr) return false;
      store(*session, op.name, op.bytes);
      insertSorted({op.id, op.name});
      break;
    }
    case kFileRemove: {
      const auto entry = findId(op.id);
      // Id and name must both match, so an operation made before a rename is refused instead of
      // hitting the wrong file.
      if (entry == entries.end() || entry->name != op.name) return false;
      session->setFile(op.name, nullptr, 0);
      entries.erase(entry);
      break;
    }
    case kFileRename: {
      const auto entry = findId(op.id);
      if (entry == entries.end() || entry->name != op.name) return false;
      if (!isNewFileName(op.newName) || byName(op.newName) != nullptr || session->file(op.newName) != nullptr) {
        return false;
      }
      const std::vector<uint8_t>* content = session->file(op.name);
      // A copy, so the bytes do not depend on the session's storage while the new name is written
      // and the old one removed.
      const std::vector<uint8_t> moved = content != nullptr ? *content : std::vector<uint8_t>();
      store(*session, op.newName, moved);
      session->setFile(op.name, nullptr, 0);
      entries.erase(entry);
      insertSorted({op.id, op.newName});
      break;
    }
    case kFileReplace: {
      const auto entry = findId(op.id);
      if (entry == entries.end() || entry->name != op.name) return false;
      const std::vector<uint8_t>* content = session->file(op.name);
      // The replacement applies only over the exact bytes it was made against. Content changed in
      // between makes it fail, also when it is being undone or redone.
      if (content == nullptr || !sameBytes(*content, op.oldBytes)) return false;
      store(*session, op.name, op.bytes);
      break;
    }
    case kFileSettings: {
      SettingsRewrite rewrite;
      rewrite.edit = std::string_view(reinterpret_cast<const char*>(op.bytes.data()), op.bytes.size());
      if (!rewriteSettings(rewrite)) return false;
      break;
    }
    default: return false;
  }
  // The entries already match this change, so marking the generation as seen spares the next
  // refresh a rebuild.
  seenGeneration = session->filesGeneration;
  return true;
}

// Journal entries drop file contents to stay small; a settings operation keeps its bytes because
// they are the edit itself. journalBase grows by what falls off the front, so cursors keep their
// meaning: with 256 operations held from base 0, one more makes the base 1 and journalEnd 257.
void ProjectFiles::note(const FileOp& op) {
  FileOp noted = op;
  if (noted.type != kFileSettings) noted.bytes.clear();
  noted.oldBytes.clear();
  journal.push_back(std::move(noted));
  if (journal.size() > kJournalLimit) {
    const size_t dropped = journal.size() - kJournalLimit;
    journal.erase(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(dropped));
    journalBase += dropped;
  }
}

// Applies all operations or none. If the one at index 2 fails, the inverses of 1 and then 0 are
// applied, newest first, because later operations may build on earlier ones. The journal and the
// stored ids are touched only once everything has succeeded.
bool ProjectFiles::commitSteps(const std::vector<FileOp>& ops) {
  for (size_t i = 0; i < ops.size(); ++i) {
    if (apply(ops[i])) continue;
    for (size_t back = i; back-- > 0;) apply(ops[back].inverse());
    return false;
  }
  for (const FileOp& op : ops) note(op);
  writeIds(ops);
  return true;
}

// At the limit the oldest step goes, together with its label. A new step also empties redo, whose
// steps were made for a state that no longer follows.
void ProjectFiles::pushUndo(FileStep step, std::string label) {
  if (undoSteps.size() >= undoLimit && !undoSteps.empty()) {
    undoSteps.erase(undoSteps.begin());
    if (!undoLabels.empty()) undoLabels.erase(undoLabels.begin());
  }
  undoSteps.push_back(std::move(step));
  undoLabels.push_back(std::move(label));
  redoSteps.clear();
  redoLabels.clear();
}

bool ProjectFiles::commit(const std::vector<FileOp>& ops, std::string_view label) {
  if (session == nullptr || ops.empty()) return false;
  refresh();
  if (!commitSteps(ops)) return false;
  pushUndo(ops, std::string(label));
  return true;
}

// For operations whose effect is already in the files: they are noted and made undoable, but not
// applied here.
void ProjectFiles::adopt(const std::vector<FileOp>& ops) {
  if (ops.empty()) return;
  for (const FileOp& op : ops) note(op);
  writeIds(ops);
  pushUndo(ops, std::string());
}

// Merges the steps from index first to the newest into one, in their original order, under the
// label of the first. With five steps and first 3, steps 3 and 4 become one and four remain. Fewer
// than two steps to merge leaves all as it is.
void ProjectFiles::fold(size_t first) {
  if (first + 1 >= undoSteps.size()) return;
  FileStep merged;
  for (size_t i = first; i < undoSteps.size(); ++i) {
    for (FileOp& op : undoSteps[i]) merged.push_back(std::move(op));
  }
  std::string label = first < undoLabels.size() ? undoLabels[first] : std::string();
  undoSteps.resize(first);
  undoLabels.resize(std::min(undoLabels.size(), first));
  undoSteps.push_back(std::move(merged));
  undoLabels.push_back(std::move(label));
}

bool ProjectFiles::undo() {
  refresh();
  // A step that no longer applies is dropped and the next older one is tried, so one call may
  // discard several steps before one succeeds.
  while (!undoSteps.empty()) {
    FileStep step = std::move(undoSteps.back());
    undoSteps.pop_back();
    std::string label;
    if (!undoLabels.empty()) {
      label = std::move(undoLabels.back());
      undoLabels.pop_back();
    }
    std::vector<FileOp> inverses;
    inverses.reserve(step.size());
    // Reversed, since the last operation of a step has to be taken back first.
    for (auto op = step.rbegin(); op != step.rend(); ++op) inverses.push_back(op->inverse());
    if (commitSteps(inverses)) {
      redoSteps.push_back(std::move(step));
      redoLabels.push_back(std::move(label));
      return true;
    }
  }
  return false;
}

bool ProjectFiles::redo() {
  refresh();
  while (!redoSteps.empty()) {
    FileStep step = std::move(redoSteps.back());
    redoSteps.pop_back();
    std::string label;
    if (!redoLabels.empty()) {
      label = std::move(redoLabels.back());
      redoLabels.pop_back();
    }
    if (commitSteps(step)) {
      // Pushed directly, because pushUndo would clear the redo steps still waiting.
      undoSteps.push_back(std::move(step));
      undoLabels.push_back(std::move(label));
      return true;
    }
  }
  return false;
}

// Stores the current ids in the settings file after an add, remove or rename. This write is
// neither noted in the journal nor part of the undo step; undoing the step brings the ids up to
// date through commitSteps.
void ProjectFiles::writeIds(const std::vector<FileOp>& ops) {
  if (session == nullptr) return;
  const bool listChanges = std::any_of(ops.begin(), ops.end(), [](const FileOp& op) {
    return op.type == kFileAdd || op.type == kFileRemove || op.type == kFileRename;
  });
  if (!listChanges) return;
  const sound::Json assets = assetsJson();
  // Ids that the file already holds leave it as it is.
  const std::vector<uint8_t>* stored = session->file(game::kSettingsFile);
  sound::Json root;
  if (stored != nullptr && !stored->empty() &&
      sound::parseJson(reinterpret_cast<const char*>(stored->data()), stored->size(), root)) {
    const sound::Json* current = root.get(kAssetsKey);
    // Both sides are compared as written JSON, so spacing in the stored file does not count as a
    // difference.
    if (current != nullptr && sound::jsonWrite(*current) == sound::jsonWrite(assets)) return;
  }
  SettingsRewrite rewrite;
  rewrite.assets = &assets;
  if (rewriteSettings(rewrite)) seenGeneration = session->filesGeneration;
}

sound::Json ProjectFiles::assetsJson() const {
  sound::Json assets;
  assets.type = JsonType::Array;
  for (const Entry& entry : entries) {
    sound::Json item = jsonObject();
    jsonField(item, "id") = jsonString(entry.id);
    jsonField(item, "name") = jsonString(entry.name);
    assets.elements.push_back(std::move(item));
  }
  return assets;
}

}  // namespace tvu
