// The project's file list with persistent ids, owned by the game session: every
// whole-file change goes through it as file operations, grouped into undoable
// steps and noted in a journal that open editors follow. Ids are kept in
// "settings.tavloproj" under "assets" so files keep them across sessions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/project/settings_document.h"

namespace tvu {

namespace game {
class Session;
}

// Undoable steps the file list keeps.
inline constexpr uint32_t kFileUndoLimit = 100;
// Operations the journal keeps; older ones are dropped from its front.
inline constexpr size_t kJournalLimit = 256;

enum FileOpType : uint8_t { kFileAdd = 1, kFileRemove = 2, kFileRename = 3, kFileReplace = 4, kFileSettings = 5 };

struct FileOp {
  uint8_t type = 0;
  std::string id;
  std::string name;
  std::string newName;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> oldBytes;

  FileOp inverse() const;
};

using FileStep = std::vector<FileOp>;

// The name-based id of a file name, a version-5-shaped UUID text.
std::string nameUuid(std::string_view name);
// A settings edit as a file operation on "settings.tavloproj".
FileOp settingsOp(std::string_view text);
// Not empty, no "/", not the settings file: exactly these files are listed.
bool isProjectFileName(std::string_view name);
// A listed name a user may create: no leading dot, no ":" or "\".
bool isNewFileName(std::string_view name);

class ProjectFiles {
 public:
  struct Entry {
    std::string id;
    std::string name;
  };

  game::Session* session = nullptr;  // not owned
  std::vector<Entry> entries;         // sorted by name, byte order
  uint64_t idState = 0;               // the random-id generator's state
  uint32_t seenGeneration = 0;
  std::string settingsText;
  std::vector<FileOp> journal;
  uint64_t journalBase = 0;
  std::vector<FileOp> trash;
  std::vector<FileStep> undoSteps;
  std::vector<FileStep> redoSteps;
  std::vector<std::string> undoLabels;
  std::vector<std::string> redoLabels;
  uint64_t undoLimit = kFileUndoLimit;

  void load(game::Session* session, const char* settingsText, uint64_t length);
  void refresh();
  const Entry* byId(std::string_view id) const;
  const Entry* byName(std::string_view name) const;
  bool apply(const FileOp& op);
  bool commit(const std::vector<FileOp>& ops, std::string_view label);
  void adopt(const std::vector<FileOp>& ops);
  void fold(size_t first);
  bool undo();
  bool redo();
  bool canUndo() const { return !undoSteps.empty(); }
  bool canRedo() const { return !redoSteps.empty(); }
  uint64_t journalEnd() const { return journalBase + journal.size(); }
  // Where a reader whose cursor is `cursor` resumes.
  uint64_t journalResume(uint64_t cursor) const { return cursor < journalBase ? journalBase : cursor; }
  void writeIds(const std::vector<FileOp>& ops);
  // The file ids as "settings.tavloproj" keeps them under "assets".
  sound::Json assetsJson() const;

  // Groups of files: a picture with its sidecar, a font with its atlas and source.
  static void splitName(std::string_view name, std::string* base, std::string* ext);
  std::vector<std::string> companions(std::string_view name) const;
  // Why `name` may not take the base `newBase`; empty when it may. Localised.
  std::string renameRefusal(std::string_view name, std::string_view newBase);
  std::string freeName(std::string_view base, std::string_view ext, std::string_view companionsOf);
  bool renameFile(std::string_view name, std::string_view newBase);
  int32_t thingsDrawnWith(std::string_view imageBase);
  bool renameThings(std::string_view oldBase, std::string_view newBase, uint64_t mark);
  std::string duplicateFile(std::string_view name);
  bool deleteFile(std::string_view name);
  bool deleteFiles(const std::vector<std::string>& names);

 private:
  void note(const FileOp& op);
  bool commitSteps(const std::vector<FileOp>& ops);
  void pushUndo(FileStep step, std::string label);
  // Rewrites the settings file through the registered settings document; false,
  // leaving it alone, when the stored file does not load or an edit does not apply.
  bool rewriteSettings(const SettingsRewrite& rewrite);
  void insertSorted(Entry entry);
  std::vector<Entry>::iterator findId(std::string_view id);
  // Listed ".tilemap" files whose content exists, in entry order.
  std::vector<std::pair<std::string, std::string>> tilemapTexts() const;
};

}  // namespace tvu
