// The two read-only views of a change entry: the files it touched and its
// one-line summary with line counts.
#include <algorithm>
#include <optional>

#include "editor/assistant/line_merge.h"
#include "editor/assistant/server.h"
#include "editor/base/l10n.h"
#include "editor/project/game_session.h"

namespace tvu::mcp {
namespace {

// Turns the ordered file operations of a change into a list of file names and a one-line text for
// display. The summary first folds the operations into one record per file, keeping the content
// before the first operation and after the last, and then words each record. The records hold
// views into the entry's own bytes, so the entry must not change while a summary is being made. A
// rename gives both names to the file list but only the new one to the summary.
constexpr std::string_view kJoiner = " \u00B7 ";
constexpr std::string_view kMinus = " \u2212";

// What one file went through in an entry.
struct FileRecord {
  std::string file;
  bool settings = false;
  bool existedBefore = false;
  // Set once, by the first operation on the file, while the field after it is overwritten by each
  // later one. Empty for a file the entry itself added.
  std::optional<std::string_view> before;
  std::optional<std::string_view> after;
  bool removed = false;
};

std::string_view bytesText(const std::vector<uint8_t>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Absent content counts as holding no zero, so an added file can still get line counts.
bool textHoldsZero(std::optional<std::string_view> bytes) {
  return bytes && bytes->find('\0') != std::string_view::npos;
}

// Keeps the names in the order they were first touched.
void addOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

std::vector<std::string> Server::filesOf(const Change& entry) {
  std::vector<std::string> names;
  for (const FileOp& op : entry.ops) {
    if (op.type == kFileSettings) {
      addOnce(names, std::string(game::kSettingsFile));
      continue;
    }
    addOnce(names, op.name);
    if (op.type == kFileRename) addOnce(names, op.newName);
  }
  return names;
}

std::string Server::summary(const Change& entry) {
  static L10nLiteral settingsWords = l10nLiteral("Project Settings");
  static L10nLiteral deletedWords = l10nLiteral("{file} deleted");
  std::vector<FileRecord> records;
  for (const FileOp& op : entry.ops) {
    const bool settings = op.type == kFileSettings || op.name == game::kSettingsFile;
    // A rename is recorded under its new name, so later writes to that name join the same record.
    const std::string file =
        settings ? std::string(game::kSettingsFile) : (op.type == kFileRename ? op.newName : op.name);
    auto record = std::find_if(records.begin(), records.end(), [&](const FileRecord& r) { return r.file == file; });
    if (record == records.end()) {
      FileRecord made;
      made.file = file;
      made.settings = settings;
      made.existedBefore = op.type != kFileAdd;
      if (op.type != kFileAdd) made.before = bytesText(op.oldBytes);
      records.push_back(std::move(made));
      // push_back may move the records in memory, so the iterator is taken again rather than
      // reused.
      record = records.end() - 1;
    }
    record->after = op.type == kFileRemove ? std::nullopt : std::optional(bytesText(op.bytes));
    record->removed = op.type == kFileRemove;
  }
  std::string out;
  for (const FileRecord& record : records) {
    // A file added and then removed in the same entry leaves nothing to report.
    if (!record.existedBefore && record.removed) continue;
    std::string item;
    if (record.settings) {
      item = settingsWords.text();
    } else if (record.removed) {
      const L10nArg args[] = {{"file", 0, record.file.c_str(), 0}};
      char buffer[kTitleBytes];
      l10nFormat(buffer, sizeof buffer, deletedWords.text(), args, 1);
      item = buffer;
    } else if (!textHoldsZero(record.before) && !textHoldsZero(record.after)) {
      int32_t added = 0;
      int32_t removed = 0;
      // Absent content is compared as empty text, so a new file of three lines shows as its name
      // and +3. A count of zero is left out.
      lineDelta(record.before.value_or(std::string_view()), record.after.value_or(std::string_view()), added, removed);
      item = record.file;
      if (added != 0) item += " +" + std::to_string(added);
      if (removed != 0) item += std::string(kMinus) + std::to_string(removed);
    } else {
      // Content with a zero byte is not treated as text, so line counts would mean nothing and the
      // name stands alone.
      item = record.file;
    }
    if (!out.empty()) out += kJoiner;
    out += item;
  }
  return out;
}

}  // namespace tvu::mcp
