// Files reaching the screen through the window root (opening files, help, the
// read-me and the assistant in their panes) and, the other way, changes to the
// game's files pushed into the open and parked editors: renamed and removed
// files in every layout's tabs, changed scripts as one undoable replacement,
// changed pictures reloaded by their sprite views.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/base/kept_bytes.h"
#include "editor/chrome/chrome.h"
#include "editor/project/game_handle.h"
#include "editor/window/pane_kinds.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/base/l10n.h"
#include "editor/kit/view_factory.h"
#include "editor/project/asset_names.h"

namespace tvu {
namespace {

constexpr double kHelpShare = 0.34;
constexpr double kAssistantShare = 0.3;
// Op types that syncFiles acts on when it reads the file journal; it skips all others.
constexpr uint8_t kOpRemove = 2;
constexpr uint8_t kOpRename = 3;
constexpr uint8_t kOpReplace = 4;

// Keeps the order of first appearance, so a file replaced several times in one stretch of the
// journal is pushed to its views once.
void addOnce(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// Returns a view into the vector without copying; it holds only while the vector lives and is not
// changed.
std::string_view bytesText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Tab names lie one after another in a single buffer, each with its terminating zero, so a name of
// another length means rebuilding it all. Renaming index 0 of "a", "b" to "long" gives "long",
// "b". The old buffer is destroyed only after the loop, which still reads names from it, and
// pane.tabs then takes over the new one.
void renameTab(Pane& pane, uint32_t index, const char* newName) {
  Array<char> rebuilt;
  rebuilt.init(pane.tabs.allocator);
  for (uint32_t t = 0; t < pane.tabCount; ++t) {
    const char* text = t == index ? newName : pane.tabName(t);
    rebuilt.append(text, static_cast<uint32_t>(std::strlen(text)) + 1);
  }
  pane.tabs.destroy();
  pane.tabs = rebuilt;
}

// The placed pane with the most room, where a new editor pane splits off; the focused pane when none is placed.
uint32_t roomiestPane(const Chrome& chrome) {
  uint32_t best = chrome.layout_.focused;
  // Starts below zero so that even a placed pane with no area beats the focused default. On a tie
  // the earlier slot stays.
  float largest = -1;
  for (uint32_t i = 0; i < chrome.slots.count; ++i) {
    const PaneSlot& s = chrome.slots[i];
    if (!s.placed) continue;
    // Each side is clamped by itself: two negative sides, such as -5 and -4, would otherwise
    // multiply to an area of 20.
    const float area = std::max(0.0f, s.content[2] - s.content[0]) * std::max(0.0f, s.content[3] - s.content[1]);
    if (area > largest) {
      largest = area;
      best = s.id;
    }
  }
  return best;
}

// A new pane of `kind` split off `host` along its longer side; 0 when the layout has no room.
uint32_t splitAlongLongerSide(Chrome& chrome, uint32_t host, uint32_t kind) {
  const int32_t s = chrome.slotOf(host);
  const float* r = s >= 0 ? chrome.slots[static_cast<uint32_t>(s)].content : nullptr;
  // Content 300 wide and 500 high is split into stacked halves. A square one, or a host without a
  // slot, is split side by side.
  const bool tall = r != nullptr && r[3] - r[1] > r[2] - r[0];
  return chrome.layout_.split(host, tall ? kSplitStacked : kSplitSideBySide, kind);
}

}  // namespace

// An empty or null newName closes the matching tabs instead of renaming them. Returns whether any
// tab matched; telling the window that the layout changed is left to the caller.
bool renameTabs(Layout& layout, const char* name, const char* newName) {
  if (!layout.root || layout.paneCount() == 0) return false;
  bool any = false;
  for (uint32_t i = 0; i < layout.paneCount(); ++i) {
    Pane& pane = *layout.paneAt(i);
    // Runs from the last tab down, because closing a tab moves the later ones: after closing tab 1
    // of 3, the old tab 2 sits at index 1 and has already been looked at.
    for (uint32_t t = pane.tabCount; t-- > 0;) {
      if (std::strcmp(pane.tabName(t), name) != 0) continue;
      if (newName && newName[0]) {
        renameTab(pane, t, newName);
      } else {
        layout.closeTab(pane.id, t);
      }
      any = true;
    }
  }
  return any;
}

// Returns the pane that shows the asset, or 0 if none could. The asset is selected first and stays
// selected even when no pane opens. Only document kinds get a new pane when openTab finds no
// place.
uint32_t Chrome::openAsset(const char* name, uint32_t kind) {
  if (!name || !name[0]) return 0;
  session.selectAsset(name);
  uint32_t id = layout_.openTab(name, kind);
  if (id == 0 && kind < kPaneKindCount) {
    if (!paneKindIsDocument(kind)) return 0;
    // The new editor takes half of the roomiest pane, not of the one that asked
    // (a console in a corner would leave it no room to show its line).
    const uint32_t added = splitAlongLongerSide(*this, roomiestPane(*this), kind);
    if (added == 0) return 0;
    layout_.makeMain(added);
    id = layout_.openTab(name, kind);
  }
  if (id == 0) return 0;
  if (compact) compactPane = id;
  layoutChanged(true);
  const Pane* pane = layout_.pane(id);
  queue(kActionShowsFile, static_cast<int32_t>(id), pane ? static_cast<int32_t>(pane->tab) : 0, nullptr, name);
  return id;
}

// Uses the first sound effect pane in the layout and splits one off the asking pane only if there
// is none. Returns true once the bank has its tab, even if no view was there to go to the target.
bool Chrome::showSoundEffect(const char* bank, const char* target, uint32_t asking) {
  if (!bank || !bank[0]) return false;
  uint32_t id = 0;
  for (uint32_t i = 0; i < layout_.paneCount() && id == 0; ++i) {
    if (layout_.paneAt(i)->kind == kPaneSfx) id = layout_.paneAt(i)->id;
  }
  if (id == 0) {
    id = splitAlongLongerSide(*this, asking, kPaneSfx);
    if (id == 0) return false;
    // A maximized asking pane would keep the new pane out of sight.
    if (layout_.maximized == asking) layout_.maximized = 0;
  }
  if (!layout_.addTab(id, bank)) return false;
  layoutChanged(true);
  const Pane* pane = layout_.pane(id);
  queue(kActionShowsFile, static_cast<int32_t>(id), pane ? static_cast<int32_t>(pane->tab) : 0, nullptr, bank);
  if (View* view = paneView(id); view && target && target[0]) view->openAt(bank, target);
  return true;
}

// False means an empty name or a file type without a pane kind; true does not promise that a pane
// opened. The tab goes by the module name, while openAt gets the name as it was passed in.
bool Chrome::openFile(const char* name, const char* at) {
  if (!name || !name[0]) return false;
  const int kind = paneKindForAssetType(fileAssetType(name));
  if (kind < 0) return false;
  const uint32_t id = openAsset(moduleNameOf(name).c_str(), static_cast<uint32_t>(kind));
  if (at && at[0] && id) {
    View* view = paneView(id);
    if (view) view->openAt(name, at);
  }
  return true;
}

void Chrome::showHelp(const char* name, bool focus) {
  const uint32_t before = layout_.paneCount();
  const uint32_t focusedBefore = layout_.focused;
  const uint32_t id = ensurePane(kPaneHelp, kDockRight, kHelpShare);
  if (id == 0) return;
  // A changed pane count shows that ensurePane added the pane. Focus is then put back where it
  // was, so help opened without focus does not take the keyboard from the pane in use.
  if (layout_.paneCount() != before) {
    layout_.setFocused(focusedBefore);
    layoutChanged(true);
  }
  const int32_t s = slotOf(id);
  if (s >= 0 && slots[static_cast<uint32_t>(s)].viewKind == 70) {
    paneServices().helpOpen(*slots[static_cast<uint32_t>(s)].view, name ? name : "");
  }
  if (focus) {
    focusPane(id);
    if (compact) compactPane = id;
  }
  markLayout();
}

bool Chrome::showReadMe(bool focus, const char* name) {
  game::Session* g = game ? sessionOf(game) : nullptr;
  const std::string file = name && name[0] ? std::string(name) : paneServices().readMeName(g, l10nLocaleCode());
  // All checks come before showHelp, so a false return leaves the panes as they were.
  if (file.empty() || !g) return false;
  const std::vector<uint8_t>* bytes = g->file(file);
  if (!bytes) return false;
  showHelp("readme:", focus);
  for (uint32_t i = 0; i < slots.count; ++i) {
    if (slots[i].kind == kPaneHelp && slots[i].viewKind == 70) {
      paneServices().helpShowReadMe(*slots[i].view, bytes->data(), static_cast<uint32_t>(bytes->size()), g);
      break;
    }
  }
  dirty = 1;
  return true;
}

void Chrome::showAssistant() {
  const uint32_t before = layout_.paneCount();
  const uint32_t id = ensurePane(kPaneAssistant, kDockRight, kAssistantShare);
  if (id == 0) return;
  // The layout is updated before focusPane, and only if a pane was added; an assistant pane
  // already there is just focused.
  if (layout_.paneCount() != before) layoutChanged(true);
  focusPane(id);
  if (compact) compactPane = id;
  markLayout();
}

// Switches a pane between the sprite and tilemap kinds and refuses any other. A pane already of
// that kind returns true with nothing changed, not even the focus.
bool Chrome::drawKind(uint32_t id, uint32_t kind) {
  Pane* pane = layout_.pane(id);
  if (!pane || (kind != kPaneSprite && kind != kPaneTilemap)) return false;
  if (pane->kind == kind) return true;
  layout_.setKind(id, kind);
  // The pane is looked up again after setKind, and once more after layoutChanged, instead of
  // relying on a pointer from before the change.
  pane = layout_.pane(id);
  // Picks the last tab that fits the new kind: if tabs 0 and 2 of three fit, tab 2 is chosen. If
  // none fits, no tab is chosen here.
  for (uint32_t t = pane->tabCount; t-- > 0;) {
    if (tabFits(kind, pane->tabName(t))) {
      layout_.chooseTab(id, t);
      break;
    }
  }
  focusPane(id);
  layoutChanged(true);
  pane = layout_.pane(id);
  const uint32_t shown = pane->shownTab();
  // shownTab can lie outside the tabs, as when the pane has none; no file is then announced.
  if (shown < pane->tabCount) {
    queue(kActionShowsFile, static_cast<int32_t>(id), static_cast<int32_t>(shown), nullptr, pane->tabName(shown));
  }
  return true;
}

// Looks among the views in panes, then the parked ones, and last builds a view from the file and
// parks it, so a later call can find it again. Null means an empty name, a script with neither
// view nor file, or a view that could not be created.
View* Chrome::scriptView(const char* name) {
  if (!name || !name[0]) return nullptr;
  const std::string module = moduleNameOf(name);
  const uint32_t k = fileKey(module.c_str());
  const PaneServices& services = paneServices();
  // A pane shows the script under its tab's name, or without a tab as the
  // main script: the view the person sees, whose text is the newest there is.
  const auto shows = [&](int32_t viewKind, uint32_t key, const char* shown, View& view) {
    return viewKind == 1 && (key == 0 ? services.moduleName(view) == module : key == k && module == shown);
  };
  for (uint32_t i = 0; i < slots.count; ++i) {
    if (shows(slots[i].viewKind, slots[i].fileKey, slots[i].fileName, *slots[i].view)) return slots[i].view;
  }
  const std::vector<uint8_t>* bytes = game ? sessionOf(game)->file(module + ".py") : nullptr;
  for (uint32_t i = 0; i < parked.count; ++i) {
    if (!shows(parked[i].viewKind, parked[i].fileKey, parked[i].fileName, *parked[i].view)) continue;
    // A parked view handed its text over when it left its pane: where the
    // file moved on since, the view takes it, as one step it can undo.
    View& view = *parked[i].view;
    if (bytes) {
      // Both texts go through shownScriptText before the comparison, so a difference that it evens
      // out does not cause a replacement.
      const std::string shown = shownScriptText(bytesText(*bytes));
      if (shownScriptText(services.text(view)) != shown) services.replaceText(view, shown);
    }
    return &view;
  }
  if (!bytes) return nullptr;
  View* view = createView(1);
  if (!view) return nullptr;
  view->init(1, &platform);
  dressView(*view, 0);
  paneServices().setText(*view, bytesText(*bytes));
  paneServices().setModuleName(*view, module);
  // Parked under the same key and name that the search above compares; each newly built view gets
  // a higher serial than the one before.
  ParkedView p{view, newHandle(view), 1, k, ++parkSerial, {}};
  std::snprintf(p.fileName, sizeof p.fileName, "%s", module.c_str());
  attachToGame(view, 1);
  parked.push(p);
  evictParked();
  return view;
}

// Closes the tabs of document panes whose file the game no longer has. It only edits the layout
// and reports whether it did; the caller has to act on the change.
bool Chrome::dropTabsWithoutFiles() {
  if (!game) return false;
  game::Session& g = *sessionOf(game);
  const std::vector<std::string>& names = g.fileNames();
  bool dropped = false;
  for (uint32_t i = 0; i < layout_.paneCount(); ++i) {
    Pane& pane = *layout_.paneAt(i);
    if (!paneKindIsDocument(pane.kind)) continue;
    for (uint32_t t = pane.tabCount; t-- > 0;) {
      if (g.file(fileForTab(names, pane.tabName(t)))) continue;
      layout_.closeTab(pane.id, t);
      dropped = true;
    }
  }
  return dropped;
}

// Carries one rename, or a removal when newFile is empty, through the current layout, the kept
// layouts, the slots, the parked views and the selection. The result covers tabs only, and the
// caller has to call layoutChanged.
bool Chrome::followFile(const std::string& name, const std::string& newFile) {
  const std::string oldName = moduleNameOf(name.c_str());
  const std::string newName = newFile.empty() ? std::string() : moduleNameOf(newFile.c_str());
  bool tabsChanged = renameTabs(layout_, oldName.c_str(), newName.c_str());
  for (uint32_t d = 0; d < kDeviceCount; ++d) {
    for (uint32_t w = 0; w < kWorkspaceCount; ++w) {
      if (workspaces.keptFlags[d][w]) tabsChanged |= renameTabs(workspaces.kept[d][w], oldName.c_str(), newName.c_str());
    }
  }
  const uint32_t oldKey = fileKey(oldName.c_str());
  const uint32_t newKey = newName.empty() ? 0 : fileKey(newName.c_str());
  for (uint32_t i = 0; i < slots.count; ++i) {
    // Key and name change together, as lookups compare both. If a.py becomes b.py and is then
    // replaced within the same journal stretch, syncFiles finds this slot under its new name.
    // After a removal the key is 0 and the name empty.
    if (slots[i].fileKey == oldKey && oldName == slots[i].fileName) {
      slots[i].fileKey = newKey;
      std::snprintf(slots[i].fileName, sizeof slots[i].fileName, "%s", newName.c_str());
    }
  }
  for (uint32_t i = 0; i < parked.count; ++i) {
    if (parked[i].fileKey == oldKey && oldName == parked[i].fileName) {
      parked[i].fileKey = newKey;
      std::snprintf(parked[i].fileName, sizeof parked[i].fileName, "%s", newName.c_str());
    }
  }
  // The selection may hold either the module name or the full file name, so both are compared.
  if (oldName == session.selectedAsset || name == session.selectedAsset) session.selectAsset(newName.c_str());
  return tabsChanged;
}

void Chrome::syncFiles() {
  if (!game) return;
  game::Session& g = *sessionOf(game);
  bool tabsChanged = false;
  // A bank's sound renamed: the tabs of its file follow it, as for any file.
  if (derivedRenameCursor != g.derivedRenameCount) {
    const uint64_t missed = g.derivedRenameCount - derivedRenameCursor;
    // Only the newest entries not yet seen are replayed. With a count of 10, a cursor of 7 and
    // five entries kept, it starts at index 2 and handles three. With only two kept, it starts at
    // 0 and the missed one that is gone is passed over.
    const size_t from = g.derivedRenames.size() - static_cast<size_t>(std::min<uint64_t>(missed, g.derivedRenames.size()));
    for (size_t i = from; i < g.derivedRenames.size(); ++i) {
      tabsChanged |= followFile(g.derivedRenames[i].name, g.derivedRenames[i].newName);
    }
    derivedRenameCursor = g.derivedRenameCount;
  }
  ProjectFiles& files = g.projectFiles();
  fileOpCursor = files.journalResume(fileOpCursor);
  // With no new journal entries kActionFilesChanged is not queued; only tabs moved by the renames
  // above are still dealt with.
  if (fileOpCursor >= files.journalEnd()) {
    if (tabsChanged) layoutChanged(true);
    return;
  }

  std::vector<std::string> scripts;
  std::vector<std::string> pictures;
  for (uint64_t at = fileOpCursor; at < files.journalEnd(); ++at) {
    const FileOp& op = files.journal[at - files.journalBase];
    // Replacements are only collected here, while renames and removals are followed at once and in
    // order. The views are updated after the loop from the files as they are by then, and a file
    // that has gone since is skipped.
    if (op.type == kOpReplace) {
      if (op.name.size() >= 4 && op.name.ends_with(".py")) addOnce(scripts, op.name);
      if (op.name.size() >= 5 && op.name.ends_with(".png")) addOnce(pictures, op.name);
      continue;
    }
    if (op.type != kOpRemove && op.type != kOpRename) continue;
    tabsChanged |= followFile(op.name, op.type == kOpRename ? op.newName : std::string());
  }
  // Moved on before any view is touched, so an entry added during the updates below is left for
  // the next call.
  fileOpCursor = files.journalEnd();

  const PaneServices& services = paneServices();
  for (const std::string& script : scripts) {
    const std::vector<uint8_t>* bytes = g.file(script);
    if (!bytes) continue;
    const std::string module = moduleNameOf(script.c_str());
    const uint32_t k = fileKey(module.c_str());
    const auto push = [&](View* view) {
      // Equal text is left alone, so a view that already has the new text gets no needless undo
      // step.
      if (services.text(*view) != bytesText(*bytes)) services.replaceText(*view, bytesText(*bytes));
    };
    for (uint32_t i = 0; i < slots.count; ++i) {
      if (slots[i].viewKind == 1 && slots[i].fileKey == k && module == slots[i].fileName) push(slots[i].view);
    }
    for (uint32_t i = 0; i < parked.count; ++i) {
      if (parked[i].viewKind == 1 && parked[i].fileKey == k && module == parked[i].fileName) push(parked[i].view);
    }
  }
  for (const std::string& picture : pictures) {
    const std::vector<uint8_t>* bytes = g.file(picture);
    if (!bytes) continue;
    // Swaps the four characters of ".png": hero.png leads to hero.meta.json. The pointer is null
    // when that file does not exist and is passed on as it is.
    const std::vector<uint8_t>* meta = g.file(picture.substr(0, picture.size() - 4) + ".meta.json");
    // Pictures are matched by their full file name, extension included, while scripts are matched
    // by module name.
    const uint32_t k = fileKey(picture.c_str());
    for (uint32_t i = 0; i < slots.count; ++i) {
      if (slots[i].viewKind == 7 && slots[i].fileKey == k && picture == slots[i].fileName) {
        services.spriteFollowFile(*slots[i].view, bytes, meta);
      }
    }
    for (uint32_t i = 0; i < parked.count; ++i) {
      if (parked[i].viewKind == 7 && parked[i].fileKey == k && picture == parked[i].fileName) {
        services.spriteFollowFile(*parked[i].view, bytes, meta);
      }
    }
  }
  queue(kActionFilesChanged, 0, 0, nullptr, nullptr);
  if (tabsChanged) layoutChanged(true);
}

}  // namespace tvu
