// The file operations that change ".credits.json": the one every caller adds to
// its own step, the two changes that are steps of their own, and the ones that
// follow a project file's rename, duplicate or delete.
#include <algorithm>

#include "editor/project/game_session.h"
#include "editor/settings/credits.h"

namespace tvu::credits {
namespace {

// Compares what identifies a source and ignores the descriptive fields, so a changed title,
// version or revision doesn't make it a different one. Frames matter only when both sides have
// one.
bool sameSource(const Source& a, const Source& b) {
  if (a.kind != b.kind || a.id != b.id || a.file != b.file || a.hasFrame != b.hasFrame) return false;
  return !a.hasFrame || a.frame == b.frame;
}

// Commits the credits alone as one step.
bool commitAlone(game::Session& session, const Credits& credits) {
  // False covers two outcomes: writeOp found nothing to write, or the commit itself failed.
  ProjectFiles& files = session.projectFiles();
  FileOp op;
  if (!writeOp(session, files, credits, &op)) return false;
  return files.commit({std::move(op)}, "");
}

}  // namespace

// Fills `op` only when it returns true and commits nothing itself, so a caller can put the
// operation into a larger step.
bool writeOp(game::Session& session, ProjectFiles& files, const Credits& credits, FileOp* op) {
  const std::vector<uint8_t>* current = session.file(kCreditsFile);
  const std::string text = credits.json();
  std::vector<uint8_t> bytes(text.begin(), text.end());
  // Equal bytes mean no operation, which keeps empty steps from being made.
  if (current != nullptr && *current == bytes) return false;
  // Empty credits don't bring a file into being. An existing file, however, is rewritten even when
  // its last record goes.
  if (current == nullptr && credits.files.empty() && credits.thanks.empty()) return false;
  // Brings the entries up to date before the lookup by name, since a replace needs the id of the
  // existing entry.
  files.refresh();
  if (current != nullptr) {
    const ProjectFiles::Entry* entry = files.byName(kCreditsFile);
    if (entry == nullptr) return false;
    *op = FileOp{kFileReplace, entry->id, std::string(kCreditsFile), {}, std::move(bytes), *current};
  } else {
    *op = FileOp{kFileAdd, nameUuid(kCreditsFile), std::string(kCreditsFile), {}, std::move(bytes), {}};
  }
  return true;
}

// Adds `source` to the record of the named file, making the record if there is none. The credits
// file can't have a record of itself.
bool noteContains(game::Session& session, std::string_view name, const Source& source) {
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  const ProjectFiles::Entry* entry = files.byName(name);
  if (entry == nullptr || name == kCreditsFile) return false;
  Credits credits = read(session);
  Record* record = credits.byId(entry->id);
  if (record == nullptr) {
    credits.files.emplace_back();
    // Taken after the element is in place; an earlier pointer into the vector might not survive
    // its growth.
    record = &credits.files.back();
    record->id = entry->id;
    record->name = entry->name;
  }
  const auto same = [&](const Source& held) { return sameSource(held, source); };
  // Noting the same source twice changes nothing and returns false.
  if (std::any_of(record->contains.begin(), record->contains.end(), same)) return false;
  record->contains.push_back(source);
  return commitAlone(session, credits);
}

bool setThanks(game::Session& session, std::string_view text) {
  Credits credits = read(session);
  if (credits.thanks == text) return false;
  credits.thanks = std::string(text);
  return commitAlone(session, credits);
}

bool renameOp(game::Session& session, std::string_view id, std::string_view newName, FileOp* op) {
  Credits credits = read(session);
  Record* record = credits.byId(id);
  // A file without a record needs no credits change when it is renamed.
  if (record == nullptr) return false;
  record->name = std::string(newName);
  return writeOp(session, session.projectFiles(), credits, op);
}

bool duplicateOp(game::Session& session, std::string_view fromId, std::string_view newId, std::string_view newName,
                 FileOp* op) {
  Credits credits = read(session);
  const Record* original = credits.byId(fromId);
  if (original == nullptr) return false;
  // A full copy, because the push_back below may move the vector's storage and leave `original`
  // dangling. It keeps the sources, authorship and arrival hash; only the id, name, origin and
  // time are replaced.
  Record copy = *original;
  copy.id = std::string(newId);
  copy.name = std::string(newName);
  copy.duplicatedFrom = std::string(fromId);
  copy.at = now();
  credits.files.push_back(std::move(copy));
  return writeOp(session, session.projectFiles(), credits, op);
}

bool dropOp(game::Session& session, const std::vector<std::string>& ids, FileOp* op) {
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  // When the credits file goes too, its records go with it.
  if (const ProjectFiles::Entry* own = files.byName(kCreditsFile);
      own != nullptr && std::find(ids.begin(), ids.end(), own->id) != ids.end()) {
    return false;
  }
  Credits credits = read(session);
  const size_t before = credits.files.size();
  std::erase_if(credits.files, [&](const Record& r) { return std::find(ids.begin(), ids.end(), r.id) != ids.end(); });
  // None of the ids had a record, so there is nothing to write.
  if (credits.files.size() == before) return false;
  return writeOp(session, files, credits, op);
}

}  // namespace tvu::credits
