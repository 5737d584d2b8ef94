// list_changes and revert_change: the change log as the client reads it, and
// the client's own take-back of an entry.
#include <string>

#include "editor/assistant/arguments.h"
#include "editor/assistant/file_facts.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/line_merge.h"
#include "editor/assistant/server.h"
#include "editor/project/game_session.h"

namespace tvu::mcp {
namespace {

// A file added and removed again within one entry: it is left out.
constexpr uint8_t kGone = 0;

// A zero byte marks content as something other than text, for which fileItem gives a size instead
// of line counts.
bool bytesHoldZero(const std::vector<uint8_t>& bytes) {
  for (const uint8_t b : bytes) {
    if (b == 0) return true;
  }
  return false;
}

// One item per file of an entry's operations, each a copy of the first
// operation on it with the later ones folded in; a rename stands alone.
std::vector<FileOp> folded(const std::vector<FileOp>& ops) {
  std::vector<FileOp> items;
  for (const FileOp& op : ops) {
    FileOp* into = nullptr;
    if (op.type != kFileRename) {
      // At most one item can match, since a second operation on the same name is folded in rather
      // than added. The pointer goes into the vector, so it must not be used after a push_back.
      for (FileOp& item : items) {
        if (item.type != kFileRename && item.name == op.name) into = &item;
      }
    }
    if (!into) {
      items.push_back(op);
      continue;
    }
    // Once a settings write is involved the item is only ever shown as changed, without counts, so
    // the type is all that needs keeping.
    if (into->type == kFileSettings || op.type == kFileSettings) {
      into->type = kFileSettings;
      continue;
    }
    if (into->type == kFileRemove) into->oldBytes = into->bytes;
    into->bytes = op.bytes;
    if (op.type == kFileRemove) {
      // Added and then removed gives kGone, which listChanges skips; a file that was there before
      // the entry is reported as removed.
      into->type = into->type == kFileAdd ? kGone : uint8_t{kFileRemove};
    } else {
      // A file added and then rewritten is still an added one, and its line count comes from the
      // last bytes written.
      into->type = into->type == kFileAdd ? kFileAdd : kFileReplace;
    }
  }
  return items;
}

// Describes one folded item. Replaced files and the settings both fall through to "changed", and a
// rename is shown under its new name.
std::string fileItem(const FileOp& item) {
  std::string out = "{";
  addText(out, "file", item.type == kFileRename ? item.newName : item.name);
  const char* what = item.type == kFileAdd      ? "added"
                     : item.type == kFileRemove ? "removed"
                     : item.type == kFileRename ? "renamed"
                                                : "changed";
  addText(out, "what", what);
  // Removals, renames and settings carry neither line counts nor a size.
  if (item.type == kFileAdd || item.type == kFileReplace) {
    if (!bytesHoldZero(item.bytes) && !bytesHoldZero(item.oldBytes)) {
      int32_t added = 0;
      int32_t removed = 0;
      // An added file is measured against empty text, so none of its lines count as removed.
      lineDelta(item.type == kFileAdd ? std::string_view() : textOf(item.oldBytes), textOf(item.bytes), added,
                removed);
      addNumber(out, "lines_added", added);
      addNumber(out, "lines_removed", removed);
    } else {
      addNumber(out, "bytes", double(item.bytes.size()));
    }
  }
  return closeObject(out);
}

}  // namespace

std::string Server::listChanges(const JsonValue* arguments) {
  // Compared as an unsigned 32-bit number, so -1 lists none.
  const uint32_t since = static_cast<uint32_t>(intArg(arguments, "since", 0));
  std::vector<std::string> listed;
  for (const Change& entry : changes) {
    // Entries are numbered from 1, so the default of 0 lists the whole log, and 3 lists from entry
    // 4 on.
    if (entry.number <= since) continue;
    std::string item = "{";
    addNumber(item, "change", entry.number);
    addText(item, "title", entry.title);
    std::vector<std::string> files;
    for (const FileOp& file : folded(entry.ops)) {
      if (file.type != kGone) files.push_back(fileItem(file));
    }
    addRaw(item, "files", arrayJson(files));
    addFlag(item, "reverted", entry.reverted);
    // Names the files taken back when only part of the entry was. With the whole entry reverted
    // the flag already says it.
    if (!entry.reverted && !entry.revertedFiles.empty()) {
      addRaw(item, "reverted_files", arrayJson(stringsJson(entry.revertedFiles)));
    }
    if (entry.reverts != 0) addNumber(item, "reverts", entry.reverts);
    if (entry.byPerson) addText(item, "by", "person");
    listed.push_back(closeObject(item));
  }
  std::string answer = "{";
  addRaw(answer, "changes", arrayJson(listed));
  addFlag(answer, "ask_before_changing", asksFirst());
  std::vector<std::string> offered;
  for (const Proposal& proposal : proposals) {
    std::string item = "{";
    addNumber(item, "proposal", proposal.number);
    addText(item, "title", proposal.title);
    addRaw(item, "files", arrayJson(stringsJson(filesOf(asChange(proposal)))));
    addText(item, "state", proposalState(proposal.state));
    if (proposal.change != 0) addNumber(item, "change", proposal.change);
    // Only a proposal still waiting can be overtaken by other changes in a way that matters to the
    // client, so a settled one is not tested.
    if (proposal.state == kProposalWaiting) {
      const std::string changed = stale(proposal);
      if (!changed.empty()) addText(item, "stale", changed + " changed since: the person can only reject it");
    }
    offered.push_back(closeObject(item));
  }
  addRaw(answer, "proposals", arrayJson(offered));
  return closeObject(answer);
}

// Takes back an entry, or just the named files of it. A refusal sets the error flag and returns
// its reason with a way forward; otherwise the answer tells what was taken back.
std::string Server::revertChange(const JsonValue* arguments, bool& error) {
  // The detour through double holds the number in range instead of wrapping it: 4294967299 becomes
  // 4294967295, where a plain cast would give 3 and pick a real entry. Negative numbers become 0,
  // which no entry has.
  const uint32_t number = wholeNumber<uint32_t>(double(intArg(arguments, "change", 0))).value_or(0);
  std::vector<std::string> names;
  const JsonValue* listed = arrayArg(arguments, "files");
  if (listed) {
    for (const JsonValue* item = listed->first; item; item = item->next) {
      // An item that is no string is kept as an empty name. If it were dropped, a list of nothing
      // but such items would end up empty and be taken for no list at all.
      names.push_back(item->type == JsonType::String ? std::string(item->text, item->length) : std::string());
    }
  }
  // Tested before anything is touched. A proposal still waiting blocks the revert too, even when
  // asksFirst() is false.
  if (asksFirst() || waiting()) {
    error = true;
    return refusal("the person has Ask Before Changing the Project on: a revert would change the project",
                   "write the files back as they were (that waits as a proposal), or ask the person to revert it in "
                   "Tavlo");
  }
  std::vector<std::string> taken;
  std::string why;
  std::string fix;
  // An absent list and an empty one are both passed as null, so they mean the same thing to
  // revertFiles.
  if (!revertFiles(number, names.empty() ? nullptr : &names, false, taken, why, fix)) {
    error = true;
    return refusal(why, fix);
  }
  std::string answer = "{";
  addNumber(answer, "reverted", number);
  addRaw(answer, "files", arrayJson(stringsJson(taken)));
  // Read only after the revert, which may set this flag. Entry n sits at index n - 1, because
  // commit numbers each new entry by its place in the log.
  addFlag(answer, "whole", changes[number - 1].reverted);
  // Commit writes to the last entry of the log, whether new or joined, so that is the one holding
  // the revert.
  addNumber(answer, "change", changes.back().number);
  return closeObject(answer);
}

}  // namespace tvu::mcp
