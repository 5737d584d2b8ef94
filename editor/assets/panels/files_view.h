// tvu::FilesView (view kind 40): the project files panel. It lists the open
// project's files in a Read Me row and collapsible sections (scripts, mechanics,
// assets, one per linked pack or folder), tags rows with their state, opens a
// file when its row is activated and offers a download row for a linked pack
// whose files are not in the project yet. Its context menus rename, duplicate,
// delete and copy files through the project's file operations, and it answers
// the editor's undo and redo with the project files' steps. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "editor/kit/view.h"

namespace tvu {

class FilesView final : public View {
 public:
  struct Row {
    uint8_t kind = 0;  // kFileRow (also a download row) or kHeaderRow
    int32_t section = 0;
    std::string key;    // the file name, "download:" and a pack id, or the section key
    std::string label;  // the shown text
    uint8_t icon = 0;   // a kit::Icon number
    std::string mechanic;
    std::string tag;
    bool changed = false;
    std::string pack;
    bool credited = false;
    bool readMe = false;
    bool placeholder = false;
    uint8_t artState = 0;
  };
  static constexpr uint8_t kFileRow = 0;
  static constexpr uint8_t kHeaderRow = 1;

  // Menu item ids.
  enum : uint32_t {
    kItemOpen = 1,
    kItemRename = 2,
    kItemDuplicate = 3,
    kItemDelete = 4,
    kItemDeleteNow = 5,
    kItemCopyName = 6,
    kItemImport = 7,
    kItemShowPage = 8,
    kItemRemoveMechanic = 9,
    kItemEditCopy = 10,
    kItemShowInPack = 11,
    kItemShowCredits = 12,
    kItemEditAsText = 13,
    kItemDraw = 14,
    kItemReplace = 15,
    kItemUseStyle = 16,
    kItemRenameThings = 17,
    kItemKeepThingNames = 18,
    kItemLanguage = 100  // plus the read-me file's place in the list
  };

  // Open request kinds.
  enum : uint32_t {
    kOpenImport = 1,
    kOpenCopyText = 7,
    kOpenFile = 4,
    kOpenDownload = 12,
    kOpenMechanics = 13,
    kOpenCommand = 14
  };

  // The key code of the menu key, beyond the host's named keys; hosts may map a key to it.
  static constexpr uint32_t kMenuKey = 25;

  ~FilesView() override = default;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& ev) override;
  bool activate(const Target& target, uint32_t action) override;
  void menuChosen(uint32_t id) override;
  void fieldEnded(const char* text, uint32_t how) override;
  const char* accessName() const override { return "Files"; }
  uint32_t commandState(const char* command, const char** reason) const override;
  void attachGame(game::Session* game) override;
  game::Session* game() override { return session; }

  // ---- own operations ----
  void list();
  // The shared project session's selected asset when there is one, else the panel's selection.
  std::string chosen() const;
  void rowMenu(const std::string& name, float x, float y);
  void startRename(const std::string& name, const std::string& text);
  void editCopy(const std::string& name);
  void askRenameThings(const std::string& newName, const std::string& oldBase, const std::string& newBase,
                       int32_t count, float x, float y);
  bool undo(bool redo);
  bool canUndo(bool redo) const;

  // The row of a file or section key, or null.
  const Row* rowOf(const std::string& key) const;

  game::Session* session = nullptr;
  std::vector<Row> rows;
  std::vector<std::string> collapsed;
  std::string selection;
  uint32_t filesGeneration = 0;
  uint32_t sessionGeneration = 0;
  uint32_t packCount = 0;
  uint32_t localeGeneration = 0;
  bool stale = true;  // a toggle, a download request or another game: list again
  std::vector<std::string> readMes;

  std::string menuSubject;
  std::string renamingName;
  std::string renameMessage;
  struct ThingsRename {
    std::string oldBase;
    std::string newBase;
    uint64_t stamp = 0;
  };
  ThingsRename thingsRename;

  // Art states already worked out, by file: hashing a large sheet again on
  // every rebuild would cost more than a frame. Valid while the file's change
  // number, its recorded hash and its style stay.
  struct ArtSeen {
    uint64_t change = 0;
    std::string hash;
    uint32_t style = 0;
    uint8_t state = 0;
    bool placeholder = false;
  };
  std::map<std::string, ArtSeen, std::less<>> artSeen;

 private:
  bool isCollapsed(const std::string& key) const;
  void toggle(const std::string& key, uint32_t action);
  void activateRow(const Row& row);
  void selectAndOpen(const std::string& name);
  void confirmDelete(const std::string& name);
  void deleteNow(const std::string& name);
  // The row's rectangle in view coordinates, from its target; false without one.
  bool rowRect(const std::string& name, float rect[4]) const;
  bool readMeSubject() const;
  void drawList(CommandBuffer& commands);
};

// The edit entry of the C interface for a files panel: undo (0) and redo (1),
// or with `state` the bits of what can be undone (bit 0) and redone (bit 1).
bool filesEdit(View& view, uint32_t action, uint32_t* state);

}  // namespace tvu
