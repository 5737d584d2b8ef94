// Files that belong together (a picture and its sidecar, a font and its atlas
// and source): renaming, duplicating and deleting them as one undoable step,
// with the tilemaps, credits and starter art that point at them by name.
#include <algorithm>
#include <array>
#include <span>

#include "editor/base/l10n.h"
#include "editor/base/uuids.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/project/project_services.h"

namespace tvu {
namespace {

// Endings that must stay whole. Without this list "hero.font.json" would split into "hero.font"
// and ".json", and its companions would be looked for under the wrong base.
constexpr std::array<std::string_view, 3> kCompoundExtensions = {".font.json", ".font.png", ".meta.json"};
constexpr std::array<std::string_view, 1> kPictureCompanions = {".meta.json"};
// Each ending is put directly after the font's base name: "title.font.json" looks for
// "title.font.png", "title.ttf" and "title.otf".
constexpr std::array<std::string_view, 3> kFontCompanions = {".font.png", ".ttf", ".otf"};
constexpr std::string_view kPictureExtension = ".png";
constexpr std::string_view kFontExtension = ".font.json";
constexpr std::string_view kTilemapExtension = ".tilemap";
constexpr uint32_t kFirstCopyNumber = 2;
// Bounds the search for a free name; past it freeName gives up and returns an empty name.
constexpr uint32_t kLastCopyNumber = 99999;

const char* kEmptyName = "Name cannot be empty.";
const char* kBadName = "A name can't start with a dot or contain / \\ or :.";
const char* kNameTaken = "An asset with this name already exists.";

std::string localised(const char* english) { return l10nLookup(l10nHash(english), english); }

// Strips spaces and tabs only. The result is a view into the caller's text and is valid no longer
// than that text.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Goes through splitName so that a companion keeps its whole ending: "title.font.png" gives
// ".font.png". Callers put it after a new base to name the companion's new file.
std::string extensionOf(std::string_view name) {
  std::string base;
  std::string ext;
  ProjectFiles::splitName(name, &base, &ext);
  return ext;
}

// A view without a copy, so the bytes must stay in place while it is used.
std::string_view textOf(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Carries both the new and the old content, because FileOp::inverse undoes a replacement by
// swapping the two.
FileOp replaceOp(const ProjectFiles::Entry& entry, const std::string& text, const std::vector<uint8_t>& old) {
  FileOp op;
  op.type = kFileReplace;
  op.id = entry.id;
  op.name = entry.name;
  op.bytes.assign(text.begin(), text.end());
  op.oldBytes = old;
  return op;
}

}  // namespace

// Base and extension joined always give the name back. "map.tar.gz" becomes "map.tar" and ".gz"; a
// name without a dot, or with its only dot in front, is all base and has an empty extension.
void ProjectFiles::splitName(std::string_view name, std::string* base, std::string* ext) {
  for (std::string_view compound : kCompoundExtensions) {
    // The name must be longer than the ending, so the base is never empty. Exactly ".meta.json"
    // falls through to the last-dot rule and splits into ".meta" and ".json".
    if (name.size() > compound.size() && name.ends_with(compound)) {
      *base = std::string(name.substr(0, name.size() - compound.size()));
      *ext = std::string(compound);
      return;
    }
  }
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    *base = std::string(name);
    ext->clear();
    return;
  }
  *base = std::string(name.substr(0, dot));
  *ext = std::string(name.substr(dot));
}

// Works in one direction only, from the main file to its companions; a sidecar or a source font
// has none of its own. A font's atlas splits off ".font.png" and not ".png", so it is not taken
// for a picture. Only files present in the session are returned.
std::vector<std::string> ProjectFiles::companions(std::string_view name) const {
  std::vector<std::string> result;
  if (session == nullptr) return result;
  std::string base;
  std::string ext;
  splitName(name, &base, &ext);
  std::span<const std::string_view> endings;
  if (ext == kPictureExtension) endings = kPictureCompanions;
  if (ext == kFontExtension) endings = kFontCompanions;
  for (std::string_view ending : endings) {
    std::string companion = base + std::string(ending);
    if (session->file(companion) != nullptr) result.push_back(std::move(companion));
  }
  return result;
}

// An empty result means the rename is allowed; anything else is the localised reason. newBase
// comes without an extension, since the file keeps its own.
std::string ProjectFiles::renameRefusal(std::string_view name, std::string_view newBase) {
  refresh();
  const std::string_view wanted = trimmed(newBase);
  if (wanted.empty()) return localised(kEmptyName);
  std::string base;
  std::string ext;
  splitName(name, &base, &ext);
  // An unchanged name is no error to report, and it has to pass before the test for taken names,
  // where the file would collide with itself. renameFile turns it away separately.
  if (wanted == base) return {};
  const std::string newName = std::string(wanted) + ext;
  if (!isNewFileName(newName) || wanted.find('/') != std::string_view::npos) return localised(kBadName);
  // The whole group has to fit: renaming "hero.png" to "knight" beside "hero.meta.json" needs both
  // "knight.png" and "knight.meta.json" to be free.
  std::vector<std::string> groupNames = {newName};
  for (const std::string& companion : companions(name)) groupNames.push_back(std::string(wanted) + extensionOf(companion));
  if (session != nullptr) {
    for (const std::string& taken : groupNames) {
      if (session->file(taken) != nullptr) return localised(kNameTaken);
    }
  }
  return {};
}

// Finds a name that is free for a file and, when companionsOf is given, for copies of that file's
// companions too. Returns the full name with its extension, or an empty string when no number is
// left.
std::string ProjectFiles::freeName(std::string_view base, std::string_view ext, std::string_view companionsOf) {
  refresh();
  std::vector<std::string> endings;
  if (!companionsOf.empty()) {
    for (const std::string& companion : companions(companionsOf)) endings.push_back(extensionOf(companion));
  }
  // A candidate is a base without an extension. It counts as free only if neither the file nor any
  // companion ending exists under it, so "hero 2.meta.json" alone pushes a copy of "hero.png" on
  // to "hero 3.png".
  const auto isFree = [&](const std::string& candidate) {
    if (session == nullptr) return true;
    if (session->file(candidate + std::string(ext)) != nullptr) return false;
    return std::none_of(endings.begin(), endings.end(),
                        [&](const std::string& e) { return session->file(candidate + e) != nullptr; });
  };
  // The plain base is tried only for a file without a source to copy; a duplicate starts at " 2"
  // straight away.
  if (companionsOf.empty() && isFree(std::string(base))) return std::string(base) + std::string(ext);
  for (uint32_t n = kFirstCopyNumber; n <= kLastCopyNumber; ++n) {
    std::string candidate = std::string(base) + " " + std::to_string(n);
    if (isFree(candidate)) return candidate + std::string(ext);
  }
  return {};
}

// Returns copies of the texts. Each name listed is in entries and has content in the session, and
// callers rely on that when they dereference byName and file for it.
std::vector<std::pair<std::string, std::string>> ProjectFiles::tilemapTexts() const {
  std::vector<std::pair<std::string, std::string>> result;
  if (session == nullptr) return result;
  for (const Entry& entry : entries) {
    if (!entry.name.ends_with(kTilemapExtension)) continue;
    const std::vector<uint8_t>* content = session->file(entry.name);
    if (content != nullptr) result.emplace_back(entry.name, std::string(textOf(*content)));
  }
  return result;
}

// Collects the renames of the file and its companions and the edits of everything that names them,
// then hands them to one commit so that they are undone together.
bool ProjectFiles::renameFile(std::string_view name, std::string_view newBase) {
  refresh();
  const Entry* entry = byName(name);
  if (session == nullptr || entry == nullptr || !renameRefusal(name, newBase).empty()) return false;
  const std::string wanted(trimmed(newBase));
  std::string base;
  std::string ext;
  splitName(name, &base, &ext);
  // renameRefusal lets the unchanged name through, so the case is caught here before any operation
  // is built.
  if (wanted == base) return false;
  const std::string newName = wanted + ext;
  std::vector<FileOp> ops;
  const std::string id = entry->id;
  ops.push_back({kFileRename, id, std::string(name), newName, {}, {}});
  for (const std::string& companion : companions(name)) {
    const Entry* listed = byName(companion);
    if (listed == nullptr) continue;
    ops.push_back({kFileRename, listed->id, companion, wanted + extensionOf(companion), {}, {}});
  }
  const ProjectServices& services = projectServices();
  // Tilemaps are searched for the picture's base name without its extension, so only a picture's
  // rename can touch them.
  if (ext == kPictureExtension) {
    for (const auto& [tilemap, text] : tilemapTexts()) {
      std::string changed;
      if (!services.retargetTilemap(text, base, wanted, &changed)) continue;
      ops.push_back(replaceOp(*byName(tilemap), changed, *session->file(tilemap)));
    }
  }
  FileOp extra;
  if (services.renameCredit(*session, id, newName, &extra)) ops.push_back(std::move(extra));
  if (services.artRenameOp(*session, name, newName, &extra)) ops.push_back(std::move(extra));
  return commit(ops, "");
}

int32_t ProjectFiles::thingsDrawnWith(std::string_view imageBase) {
  refresh();
  if (session == nullptr || imageBase.empty()) return 0;
  int32_t count = 0;
  for (const auto& [tilemap, text] : tilemapTexts()) count += projectServices().thingsDrawnWith(text, imageBase);
  return count;
}

// Renames the things in the tilemaps after a picture's rename. mark is a journal position the
// caller took earlier; it decides whether this change is joined to the step before it.
bool ProjectFiles::renameThings(std::string_view oldBase, std::string_view newBase, uint64_t mark) {
  refresh();
  if (session == nullptr || oldBase.empty() || newBase.empty() || oldBase == newBase) return false;
  std::vector<FileOp> ops;
  for (const auto& [tilemap, text] : tilemapTexts()) {
    std::string changed;
    if (!projectServices().renameThings(text, oldBase, newBase, &changed)) continue;
    ops.push_back(replaceOp(*byName(tilemap), changed, *session->file(tilemap)));
  }
  // Has to be read before the commit below: it asks whether the journal still ends where the
  // caller left it, and the commit adds to the history.
  const bool followsRename = journalEnd() == mark && canUndo();
  if (!commit(ops, "")) return false;
  // With five steps after the commit, fold gets index 3, the step just before the newest. The size
  // test keeps the unsigned subtraction from wrapping round.
  if (followsRename && undoSteps.size() >= 2) fold(undoSteps.size() - 2);
  return true;
}

// Copies the file and its companions under one new base and returns the copy's name, or an empty
// string if the file is unknown, no name is free or the commit fails.
std::string ProjectFiles::duplicateFile(std::string_view name) {
  refresh();
  const Entry* entry = byName(name);
  if (session == nullptr || entry == nullptr) return {};
  std::string base;
  std::string ext;
  splitName(name, &base, &ext);
  const std::string copy = freeName(base, ext, name);
  if (copy.empty()) return {};
  std::string newBase;
  std::string copyExt;
  // The chosen name is split again to get the numbered base, so "hero 2.png" gives "hero 2" and
  // its sidecar becomes "hero 2.meta.json".
  splitName(copy, &newBase, &copyExt);
  ops::Uuids uuids{idState};
  std::vector<FileOp> ops;
  const std::string sourceId = entry->id;
  const std::string copyId = uuids.take();
  ops.push_back({kFileAdd, copyId, copy, {}, *session->file(name), {}});
  for (const std::string& companion : companions(name)) {
    ops.push_back({kFileAdd, uuids.take(), newBase + extensionOf(companion), {}, *session->file(companion), {}});
  }
  // Stored before the commit, so the next ids carry on from here even if the commit fails.
  idState = uuids.state;
  FileOp credits;
  if (projectServices().duplicateCredit(*session, sourceId, copyId, copy, &credits)) ops.push_back(std::move(credits));
  return commit(ops, "") ? copy : std::string();
}

bool ProjectFiles::deleteFile(std::string_view name) { return deleteFiles({std::string(name)}); }

// All or nothing: one unknown name refuses the whole request before any operation is built.
bool ProjectFiles::deleteFiles(const std::vector<std::string>& names) {
  refresh();
  if (session == nullptr || names.empty()) return false;
  if (std::any_of(names.begin(), names.end(), [&](const std::string& name) { return byName(name) == nullptr; })) {
    return false;
  }
  std::vector<std::string> doomed;
  for (const std::string& name : names) {
    doomed.push_back(name);
    for (std::string& companion : companions(name)) doomed.push_back(std::move(companion));
  }
  std::vector<FileOp> ops;
  std::vector<std::string> ids;
  for (const std::string& name : doomed) {
    const Entry* listed = byName(name);
    // A companion chosen beside its file is removed once.
    if (listed == nullptr || std::any_of(ops.begin(), ops.end(), [&](const FileOp& op) { return op.name == name; })) {
      continue;
    }
    // The removal keeps the full content, which is what its inverse, an add, puts back.
    ops.push_back({kFileRemove, listed->id, name, {}, *session->file(name), {}});
    ids.push_back(listed->id);
  }
  // Counted before the credits edit is appended, so that only removed files go into the trash.
  const size_t removals = ops.size();
  FileOp credits;
  if (projectServices().dropCredits(*session, ids, &credits)) ops.push_back(std::move(credits));
  if (!commit(ops, "")) return false;
  // Comes after the commit, so a failed deletion leaves the trash as it was.
  trash.insert(trash.end(), ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(removals));
  return true;
}

}  // namespace tvu
