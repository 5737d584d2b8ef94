// What the window root asks of pane views and neighbours that sit above this
// library (the code, sprite, preview, help and guide views, the code editor's
// asset search). Each subsystem registers its own members when it is linked in;
// until then a member does nothing and answers empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TVUTypingKey;

namespace tvu {

class View;

namespace game {
class Session;
}

// A script line that names an asset.
struct AssetUse {
  std::string file;  // the script's module: its file name less ".py"
  int32_t line = 0;  // from 0
  std::string text;  // the line's text
  bool operator==(const AssetUse&) const = default;
};

struct PaneServices {
  // Code views (view kind 1).
  void (*setText)(View& view, std::string_view text);      // whole text, no undo step
  void (*replaceText)(View& view, std::string_view text);  // one undoable edit, caret kept
  std::string (*text)(View& view);
  void (*setModuleName)(View& view, std::string_view name);
  void (*setLitLine)(View& view, int32_t line);  // -1 clears
  void (*setFindQuery)(View& view, std::string_view text);
  void (*setFindReplacement)(View& view, std::string_view text);
  // The name scripts use for a project file; empty when the file is no asset.
  std::string (*codeNameForFile)(std::string_view file, bool* bank);
  std::vector<AssetUse> (*assetUses)(game::Session& session, std::string_view assetFile);

  // Sprite views (view kind 7).
  void (*spriteSetFile)(View& view, std::string_view name);
  bool (*spritePerform)(View& view, const char* command);
  // Either may be null (a missing metadata file).
  void (*spriteFollowFile)(View& view, const std::vector<uint8_t>* png, const std::vector<uint8_t>* meta);

  // Preview views (view kind 2).
  bool (*previewPerform)(View& view, const char* command);

  // Help views (view kind 70) and the project's read-me.
  void (*helpOpen)(View& view, const char* target);
  void (*helpShowReadMe)(View& view, const uint8_t* bytes, uint32_t length, game::Session* game);
  std::string (*readMeName)(game::Session* game, const char* locale);

  // Guide views (view kind 72).
  void (*guideOpenAt)(View& view, const char* step);

  // More of the code view, for the C interface.
  uint32_t (*replaceTextBy)(View& view, std::string_view text, std::string_view label);  // changed lines after
  uint32_t (*changedLines)(View& view);
  void (*clearChangedLines)(View& view);
  // The text and undo history of `source`, another code view on the same file,
  // so that either view's Undo takes back the file's newest edit; the view's
  // caret stays where the text around it is unchanged.
  void (*followText)(View& view, View& source);
  std::string (*selectedText)(View& view);
  void (*paste)(View& view, std::string_view text);
  bool (*editAction)(View& view, uint32_t action);
  uint32_t (*editState)(View& view);
  void (*goTo)(View& view, int64_t line, int64_t column);
  // A null text removes the sibling module.
  void (*setSibling)(View& view, std::string_view name, const std::string_view* text);
  void (*setPickerDock)(View& view, bool docked);
  View* (*pickerDock)(View& view);  // the docked picker, or null
  double (*wakeTime)(View& view);
  bool (*colourChosen)(View& view, uint32_t request, uint32_t rgba, bool final);
  void (*colourCancelled)(View& view, uint32_t request);
  void (*setColourPanel)(bool present);
  // The typing bar: keys of set 0 or 1 (count through the pointer), its keyboard key.
  const TVUTypingKey* (*typingKeys)(uint32_t set, uint32_t* count);
  const TVUTypingKey* (*typingKeyboardKey)();
  bool (*typingKey)(View& view, const TVUTypingKey& key);
  bool (*caretPad)(View& view, uint32_t phase, float dx, float dy, double time);
  std::string (*caretLabel)(View& view, bool flag);

  // The project file panel (view kind 40) and the find pane (view kind 71):
  // their edit handler, which with a state pointer reports the pane's
  // edit-state bits instead.
  bool (*panelEdit)(View& view, uint32_t action, uint32_t* state);

  // Sprite, tilemap and font views: the files of a document that changed since
  // the view last took its file ("hero.png" with its sidecar, ...), as name and
  // bytes; empty for any other view or an unchanged document.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> (*editedDocumentFiles)(View& view,
                                                                                  std::string_view shownFile);

  // Code views: the module the view shows, as its host named it ("main" until then).
  std::string (*moduleName)(View& view);
};

// Registering replaces every member; a null member falls back to its default.
// Main thread only.
void setPaneServices(const PaneServices& services);
const PaneServices& paneServices();

}  // namespace tvu
