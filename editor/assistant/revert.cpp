// Taking change entries back: the inverse operations written as a new entry,
// refused when a file changed since the entry wrote it.
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "editor/assistant/server.h"
#include "editor/project/game_session.h"

namespace tvu::mcp {
namespace {

bool among(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A rename is found under its old or its new name, because `touches` accepts either.
bool touchesAny(const FileOp& op, const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return touches(op, name); });
}

// A file as the walk back through an entry expects it: absent, or these bytes.
using FileState = std::optional<std::vector<uint8_t>>;

// The bytes are copied, so the walk in `revertFiles` can move a state backwards without changing
// the session. A file that exists but is empty gives a value holding no bytes, which differs from
// the no value of an absent file.
FileState stateNow(game::Session& session, const std::string& name) {
  const std::vector<uint8_t>* bytes = session.file(name);
  return bytes ? FileState(*bytes) : std::nullopt;
}

}  // namespace

// A settings operation is matched by the settings file's fixed name and never by `op.name`.
bool touches(const FileOp& op, std::string_view name) {
  if (op.type == kFileSettings) return name == game::kSettingsFile;
  return op.name == name || (op.type == kFileRename && op.newName == name);
}

// Replays the entry's operations in order, so the last one on a name decides what is expected
// there. After an add of "x" and a replace with "y", the file must hold "y" now. Settings
// operations are passed over, so a later change to the settings never makes this false.
bool untouchedSince(game::Session& session, const Server::Change& entry, const std::vector<std::string>& names,
                    std::string& name) {
  std::map<std::string, FileState> expected;
  for (const FileOp& op : entry.ops) {
    if (op.type == kFileSettings || !touchesAny(op, names)) continue;
    const std::string& key = op.type == kFileRename ? op.newName : op.name;
    expected[key] = op.type == kFileRemove ? std::nullopt : FileState(op.bytes);
  }
  // The map runs in name order, so the file reported is the first by name and not the first
  // written.
  for (const auto& expectedFile : expected) {
    const std::string& file = expectedFile.first;
    const auto& bytes = expectedFile.second;
    const bool removedHere = std::any_of(entry.ops.begin(), entry.ops.end(), [&](const FileOp& op) {
      return op.type == kFileRemove && op.name == file;
    });
    const std::vector<uint8_t>* now = session.file(file);
    const bool fine = removedHere ? now == nullptr : (now != nullptr && bytes && *now == *bytes);
    if (!fine) {
      name = file;
      return false;
    }
  }
  return true;
}

// Checks everything first, then builds the inverses, and changes the project only through
// `commit`, so a refusal leaves both project and log as they were. `fix` is filled for some
// refusals only, and `taken` may already hold names when the answer is false.
bool Server::revertFiles(uint32_t number, const std::vector<std::string>* files, bool byPerson,
                         std::vector<std::string>& taken, std::string& why, std::string& fix) {
  if (!session) {
    why = "no project is open";
    return false;
  }
  // Numbers start at 1: with three entries 1 to 3 pass. Zero has to be refused here, because
  // `number - 1` is unsigned and would wrap to a huge index.
  if (number == 0 || number > changes.size()) {
    why = "no such change";
    fix = "list_changes says which there are";
    return false;
  }
  const std::string n = std::to_string(number);
  if (changes[number - 1].reverted) {
    why = "change " + n + " is reverted already";
    return false;
  }
  taken.clear();
  // A list of its own and not a view of the entry, so it can still be read after `commit` has
  // grown `changes`.
  const std::vector<std::string> entryFiles = filesOf(changes[number - 1]);
  {
    const Change& entry = changes[number - 1];
    if (files) {
      for (const std::string& file : *files) {
        if (!among(entryFiles, file)) {
          why = "change " + n + " didn't touch " + file;
          fix = "its files: " + entry.title;
          return false;
        }
        if (among(entry.revertedFiles, file)) {
          why = file + " of change " + n + " is reverted already";
          return false;
        }
        // A name given twice is taken once, which keeps `revertedFiles` free of repeats.
        if (!among(taken, file)) taken.push_back(file);
      }
    } else {
      // Without a list, only what earlier partial reverts left is taken: for an entry of a.py and
      // b.py with a.py already back, that is b.py.
      for (const std::string& file : entryFiles) {
        if (!among(entry.revertedFiles, file)) taken.push_back(file);
      }
    }
    std::string changed;
    // Only the files being taken back are compared, so a later edit to another file of the same
    // entry doesn't stop a partial revert.
    if (!untouchedSince(*session, entry, taken, changed)) {
      why = changed + " changed since change " + n;
      fix = "read it and edit it back by hand";
      return false;
    }
  }

  // Walk back from the entry's last operation, following what each file must
  // be for the next inverse to apply; a file moved on otherwise is left alone.
  std::vector<FileOp> inverses;
  {
    const Change& entry = changes[number - 1];
    std::map<std::string, FileState> states;
    std::set<std::string> skipped;
    for (auto op = entry.ops.rbegin(); op != entry.ops.rend(); ++op) {
      if (!touchesAny(*op, taken)) continue;
      if (op->type != kFileAdd && op->type != kFileRemove && op->type != kFileReplace) {
        inverses.push_back(op->inverse());
        continue;
      }
      const std::string& file = op->name;
      // Once one operation of a file didn't match, its older ones are left alone too, since their
      // inverses assume that the newer ones were undone first.
      if (skipped.contains(file)) continue;
      auto state = states.find(file);
      // The session is read only at a file's first operation in the walk. From then on the state
      // lives in the map, because none of the inverses has been applied yet.
      if (state == states.end()) state = states.emplace(file, stateNow(*session, file)).first;
      const bool matches = op->type == kFileRemove ? !state->second.has_value()
                                                    : (state->second.has_value() && *state->second == op->bytes);
      if (!matches) {
        skipped.insert(file);
        continue;
      }
      inverses.push_back(op->inverse());
      // The state becomes what the file held before this operation. If one replace turned A into B
      // and the next B into C, the walk starts at C, queues C to B, expects B, and then queues B
      // to A.
      if (op->type == kFileAdd) {
        state->second = std::nullopt;
      } else if (op->type == kFileReplace) {
        state->second = op->oldBytes;
      } else {
        state->second = op->bytes;
      }
    }
  }
  // Committing appends to `changes`: the entry is found again by number after it.
  if (!inverses.empty() && commit(session, std::move(inverses), number, byPerson)) {
    Change& entry = changes[number - 1];
    for (const std::string& file : taken) entry.revertedFiles.push_back(file);
    // An entry can be taken back over several calls, and it counts as reverted once the last of
    // its files is on the list.
    entry.reverted = std::all_of(entryFiles.begin(), entryFiles.end(),
                                 [&](const std::string& file) { return among(entry.revertedFiles, file); });
    return true;
  }
  why = "change " + n + " couldn't be reverted";
  return false;
}

// The null list asks for every file not yet taken back. The hint in `fix` is dropped, so the
// caller gets only the reason.
bool Server::revert(uint32_t number, std::string& why) {
  std::vector<std::string> taken;
  std::string fix;
  return revertFiles(number, nullptr, true, taken, why, fix);
}

uint32_t Server::undoable() {
  if (changes.empty() || !session) return 0;
  const Change& last = changes.back();
  // A partly reverted entry isn't offered, since one Undo stands for the whole entry, and neither
  // is a take-back the person made.
  if (last.byPerson || last.reverted || !last.revertedFiles.empty()) return 0;
  std::string changed;
  return untouchedSince(*session, last, filesOf(last), changed) ? last.number : 0;
}

}  // namespace tvu::mcp
