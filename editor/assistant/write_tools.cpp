// write_file and edit_file: a new text checked against the version the client
// read, merged with the person's newer edit when it is stale, checked as a
// script, and committed as one file operation.
#include <optional>
#include <string>

#include "editor/assistant/arguments.h"
#include "editor/assistant/file_facts.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/line_merge.h"
#include "editor/assistant/server.h"
#include "editor/base/uuids.h"
#include "editor/project/game_session.h"

namespace tvu::mcp {
namespace {

// Carries out both tools in one method, Server::writeFile, whose edit flag picks the source of the
// new text: the client's whole text, or applyEdits run on the version it read. That text then
// passes through a merge if the file has moved on, a script check for .py files, and a single
// commit. Refusals return early with error set, so the file's content changes only when the commit
// succeeds. The version in a successful answer is what the client hands back with its next change.
constexpr std::string_view kReadAgain = "read_file again and make your change on what it has now";
constexpr std::string_view kNulRefusal = "text: a file's text can't hold the NUL character";

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The edits applied in order to `text`; a refusal text when one cannot be.
std::string applyEdits(const JsonValue* edits, std::string& text, std::string& fix) {
  // An empty list is refused too, so a call that asks for nothing is not reported as a success.
  if (!edits || edits->type != JsonType::Array || edits->count == 0) return "edits: a list of {old, new}";
  uint32_t n = 0;
  for (const JsonValue* edit = edits->first; edit; edit = edit->next) {
    ++n;
    const std::optional<std::string_view> old = edit->type == JsonType::Object ? textValue(edit, "old") : std::nullopt;
    const std::optional<std::string_view> replacement =
        edit->type == JsonType::Object ? textValue(edit, "new") : std::nullopt;
    // An entry that is not an object has neither text and ends up here as well. An empty old would
    // match at position 0 of every file.
    if (!old || !replacement || old->empty()) return "each edit: {old, new}, old not empty";
    if (holdsNul(*old) || holdsNul(*replacement)) return std::string(kNulRefusal);
    // Each edit searches the text as the earlier ones left it. On "a b", turning a into b gives "b
    // b", so a second edit with old "b" is refused as ambiguous.
    const size_t at = text.find(*old);
    if (at == std::string::npos) {
      fix = "read_file again: copy old exactly, spaces and all";
      return "edit " + std::to_string(n) + ": old is not in the file";
    }
    // Overlapping occurrences count: "aa" is twice in "aaa".
    if (text.find(*old, at + 1) != std::string::npos) {
      fix = "give a few more lines around it, so it is unique";
      return "edit " + std::to_string(n) + ": old is there more than once";
    }
    // Changes the caller's text in place. When a later edit is refused, the text still holds the
    // earlier ones, so the caller must drop it.
    text.replace(at, old->size(), *replacement);
  }
  // An empty result means every edit was applied.
  return {};
}

}  // namespace

std::string Server::writeFile(game::Session& work, const JsonValue* arguments, bool edit, bool& error) {
  const std::optional<std::string_view> fileArg = textValue(arguments, "file");
  const std::string file(fileArg.value_or(std::string_view()));
  if (!fileArg || !fileNameOk(file)) {
    return refused(error, "not a name a project file can have: " + file,
                   "a name like enemy.py, at the top of the project (no folders)");
  }
  const std::vector<uint8_t>* existing = work.file(file);
  const bool exists = existing != nullptr;
  const char* version = textArg(arguments, "version");
  std::string current;
  std::string base;
  bool stale = false;
  if (exists) {
    current = std::string(textOf(*existing));
    base = current;
    // With a matching version, or with none in an edit, base stays equal to current and no merge
    // is needed.
    if (version && version != versionOf(current)) {
      const auto remembered = versions.find(version);
      if (remembered == versions.end()) {
        return refused(error, "the file changed since you read it (its version is " + versionOf(current) + ")",
                       kReadAgain);
      }
      // From here base is the text the client saw, and current is what the file holds now.
      base = remembered->second;
      stale = true;
    }
    // An edit may leave the version out because its old texts must match the file anyway. A whole
    // text has no such check and could silently replace newer work.
    if (!edit && !version) return refused(error, "writing over a file needs the version a read gave you", "read_file first");
  }

  std::string text;
  if (!edit) {
    const std::optional<std::string_view> given = textValue(arguments, "text");
    if (!given) return refused(error, "text: the file's whole new content", "");
    if (holdsNul(*given)) return refused(error, kNulRefusal, "");
    text = std::string(*given);
  } else {
    if (!exists) return refused(error, "no such file: " + file, "write_file makes one");
    // Edits run on what the client read, so a passage the person has since changed is still found
    // here and is settled by the merge below.
    text = base;
    std::string fix;
    const std::string why = applyEdits(arguments ? arguments->get("edits") : nullptr, text, fix);
    if (!why.empty()) return refused(error, why, fix);
  }

  if (stale) {
    std::string merged;
    Conflict conflict;
    // base is the common ancestor of the client's text and the file's current text. A conflict
    // whose first line is 0 has no line range to name, hence the two messages.
    if (!merge3(base, text, current, merged, conflict)) {
      const std::string message =
          conflict.first != 0
              ? "the person changed lines " + std::to_string(conflict.first) + "-" + std::to_string(conflict.last) +
                    " of " + file + " since you read it, where your change goes (their edit wins)"
              : std::string("the file changed since you read it, too much to merge");
      return refused(error, message, kReadAgain);
    }
    text = std::move(merged);
  }

  // Other kinds of file are not checked, but their answer still carries an empty list.
  std::string checked = "[]";
  if (file.ends_with(".py")) {
    int64_t errors = 0;
    // Checks the text after merging, since two versions that each check can combine into one that
    // doesn't. Only errors refuse the write; other findings go back in the answer.
    checked = diagnosticsJson(file, checkScript(work, file, text), &errors);
    if (errors > 0) {
      error = true;
      std::string answer = "{";
      addText(answer, "refused", "the script doesn't check: nothing changed");
      addRaw(answer, "check", checked);
      return closeObject(answer);
    }
  }

  ProjectFiles& files = work.projectFiles();
  files.refresh();
  FileOp op;
  op.name = file;
  op.bytes.assign(text.begin(), text.end());
  if (exists) {
    const ProjectFiles::Entry* entry = files.byName(file);
    if (!entry || entry->id.empty()) return refused(error, "the project's files couldn't be read", "");
    // Nothing to commit. This also happens after a merge, when the person has already made the
    // same change.
    if (text == current) {
      std::string answer = "{";
      addText(answer, "file", file);
      addText(answer, "version", versionOf(text));
      addFlag(answer, "changed", false);
      addRaw(answer, "check", checked);
      return closeObject(answer);
    }
    op.type = kFileReplace;
    op.id = entry->id;
    op.oldBytes.assign(current.begin(), current.end());
  } else {
    // The id generator works on a copy of the project's state, which must be stored back or the
    // next new file would be given the same id.
    ops::Uuids uuids{files.idState};
    op.type = kFileAdd;
    op.id = uuids.take();
    files.idState = uuids.state;
  }
  if (!commit(&work, {std::move(op)}, 0, false)) return refused(error, "the change couldn't be applied", "");
  // Comes after the commit, so a text that was never applied is not remembered.
  remember(text);
  std::string answer = "{";
  addText(answer, "file", file);
  addText(answer, "version", versionOf(text));
  addFlag(answer, "changed", true);
  addFlag(answer, "created", !exists);
  addFlag(answer, "merged", stale);
  addRaw(answer, "check", checked);
  return closeObject(answer);
}

}  // namespace tvu::mcp
