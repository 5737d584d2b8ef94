// The files panel's interactive half: activating rows and headers, the context
// menus and what their items do, renaming in place with refusals and the
// question about tilemap things, deleting with its confirmation on touch, and
// the project files' undo and redo.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "editor/assets/panels/files_view.h"
#include "editor/assets/panels/panel_shared.h"
#include "editor/window/project_session.h"
#include "editor/base/l10n.h"
#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"
#include "editor/pixel/sprite_view.h"
#include "editor/settings/credits.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/settings_view.h"

namespace tvu {
namespace {

L10nLiteral importFiles = l10nLiteral("Import Files\u2026");
L10nLiteral openTitle = l10nLiteral("Open");
L10nLiteral otherLanguage = l10nLiteral("Open in Another Language");
L10nLiteral editAsText = l10nLiteral("Edit as Text");
L10nLiteral deleteTitle = l10nLiteral("Delete");
L10nLiteral copyName = l10nLiteral("Copy Name");
L10nLiteral editACopy = l10nLiteral("Edit a Copy\u2026");
L10nLiteral showInPack = l10nLiteral("Show in Pack");
L10nLiteral showCredits = l10nLiteral("Show Credits");
L10nLiteral showPage = l10nLiteral("Show Page");
L10nLiteral removeMechanic = l10nLiteral("Remove {mechanic}\u2026");
L10nLiteral drawTitle = l10nLiteral("Draw");
L10nLiteral replaceWith = l10nLiteral("Replace With\u2026");
L10nLiteral useOtherStyle = l10nLiteral("Use From Another Style\u2026");
L10nLiteral renameTitle = l10nLiteral("Rename\u2026");
L10nLiteral duplicateTitle = l10nLiteral("Duplicate");
L10nLiteral deleteQuestion = l10nLiteral("Delete \u201C{name}\u201D?");
L10nLiteral renameThingsTitle = l10nLiteral("Rename Things");
L10nLiteral keepNames = l10nLiteral("Keep Their Names");
L10nLiteral nameLabel = l10nLiteral("Name");
L10nLiteral nothingToUndo = l10nLiteral("Nothing to undo");
L10nLiteral nothingToRedo = l10nLiteral("Nothing to redo");

constexpr uint16_t kMenuSubmenu = TVU_MENU_SUBMENU;
// This bounds positions in readMes, not rows shown: the file the menu is about uses up a place
// when it is among the first seven. With nine read-me files and the subject at position 2, at most
// six other languages are offered.
constexpr uint32_t kLanguageRowsLimit = 7;
constexpr float kMenuInset = 12;
constexpr float kTouchSlop = 6;
constexpr std::string_view kReadMeCommand = "help.read-me:";
constexpr std::string_view kPicture = ".png";
constexpr size_t kShortestPicture = 4;

// The titles of one menu, kept while its rows are handed over.
struct MenuRows {
  std::vector<TVUMenuItem> items;
  std::vector<std::string> titles;

  // The item's title pointer is left null because titles can still grow, and growing moves its
  // strings. show() fills the pointers in once the rows are complete.
  void add(uint32_t id, uint16_t depth, uint16_t flags, std::string title) {
    titles.push_back(std::move(title));
    items.push_back({id, depth, flags, nullptr});
  }
  void item(uint32_t id, const char* title, bool enabled = true) {
    add(id, 0, enabled ? TVU_MENU_ENABLED : 0, title);
  }
  void separator() { add(0, 0, TVU_MENU_SEPARATOR, ""); }
  // Items and titles pair up by index, which holds as long as rows are added through add(). The
  // pointers handed over stay good only while this MenuRows lives and gets no further rows.
  void show(View& view, float x, float y) {
    for (size_t i = 0; i < items.size(); ++i) items[i].title = titles[i].c_str();
    view.requestMenu(items.data(), static_cast<uint32_t>(items.size()), x, y);
  }
};

std::string formatted(const char* format, const char* key, const std::string& value) {
  const L10nArg arguments[] = {{key, 0, value.c_str(), 0}};
  char out[512];
  l10nFormat(out, sizeof out, format, arguments, 1);
  return out;
}

std::string baseOf(const std::string& name) {
  std::string base;
  std::string extension;
  ProjectFiles::splitName(name, &base, &extension);
  return base;
}

}  // namespace

std::string FilesView::chosen() const {
  if (session && project && project->selectedAsset[0]) return project->selectedAsset;
  return selection;
}

// Attaching the same session again changes nothing. For another one the rows are not rebuilt here:
// stale and a new layout ask for that, while the collapsed sections and the panel's own selection
// carry over.
void FilesView::attachGame(game::Session* game) {
  if (game == session) return;
  session = game;
  filesGeneration = 0;
  artSeen.clear();  // change numbers are the old session's
  stale = true;
  markLayout();
}

// collapsed holds the keys of the shut sections. An explicit expand or collapse that already holds
// is ignored, and any other action flips the state. Collapsing an open "scripts" adds its key, and
// list() then keeps the header but leaves its files out.
void FilesView::toggle(const std::string& key, uint32_t action) {
  const auto at = std::find(collapsed.begin(), collapsed.end(), key);
  const bool isShut = at != collapsed.end();
  if (action == kActionExpand && !isShut) return;
  if (action == kActionCollapse && isShut) return;
  if (isShut) {
    collapsed.erase(at);
  } else {
    collapsed.push_back(key);
  }
  stale = true;
  list();
}

bool FilesView::activate(const Target& target, uint32_t action) {
  if (target.data[1] >= rows.size()) return false;
  // The row is copied because the handlers below can call list(), which clears rows. A reference
  // into the vector would dangle while its key is still in use.
  const Row row = rows[target.data[1]];
  switch (target.data[0]) {
    case kTagHeader:
      toggle(row.key, action);
      return true;
    case kTagAddMechanic:
      requestOpen(kOpenMechanics, "", nullptr);
      return true;
    case kTagRow:
      activateRow(row);
      return true;
    default:
      return false;
  }
}

// The order of the tests matters: a download row's key is "download:" and a pack id, so it must be
// caught before the key is taken for a file name. Headers do not come here from activate(), which
// sends them to toggle().
void FilesView::activateRow(const Row& row) {
  if (row.readMe) {
    requestOpen(kOpenCommand, (std::string(kReadMeCommand) + row.key).c_str(), nullptr);
    return;
  }
  if (row.key.starts_with(kDownloadKey)) {
    const std::string id = row.key.substr(kDownloadKey.size());
    const packs::Pack* pack = packs::find(id);
    // A pack already installed or on its way is not requested twice. A failed one passes this
    // test, which is how activating a "Try Again" row starts the download anew.
    if (pack && !pack->installed && pack->state != packs::PackState::downloading) {
      packs::requested(id);
      requestOpen(kOpenDownload, id.c_str(), nullptr);
    }
    stale = true;
    list();
    return;
  }
  selectAndOpen(row.key);
}

// Both the panel's selection and the shared project's are set, since chosen() prefers the
// project's and falls back to the panel's own when there is none.
void FilesView::selectAndOpen(const std::string& name) {
  selection = name;
  if (project) project->selectAsset(name.c_str());
  requestOpen(kOpenFile, name.c_str(), nullptr);
  dirty = 1;
}

bool FilesView::event(const TVUEvent& ev) {
  if (ev.kind == TVU_EVENT_KEY_DOWN && ev.key == kMenuKey && (ev.modifiers & TVU_MOD_SHIFT)) {
    const int32_t at = focusId ? targets.find(focusId) : -1;
    // The menu key with Shift counts as handled even when no file row has the focus, so it does
    // not go on to the base view.
    if (at < 0) return true;
    const Target& t = targets.targets[at];
    if (t.data[0] != kTagRow || t.data[1] >= rows.size()) return true;
    const Rect r = targets.viewRect(t, scrollY);
    hoveredId = 0;
    pressedId = 0;
    // The keyboard gives no pointer position, so the menu opens at the focused row's lower edge, a
    // little in from its left side.
    rowMenu(rows[t.data[1]].key, r.x0 + kMenuInset, r.y1);
    return true;
  }
  if (ev.kind == TVU_EVENT_SECONDARY_PRESS || ev.kind == TVU_EVENT_UNSENT_POINTER) {
    // A finger is given some reach around a target, while other pointers must hit it exactly.
    // Either the view's current pointer kind or the event's own can mark the press as touch.
    const float slop = pointerKind == TVU_POINTER_TOUCH || ev.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0;
    const int32_t at = targets.hitAt(ev.x, ev.y, scrollY, slop);
    const Target* t = at >= 0 ? &targets.targets[at] : nullptr;
    // A header has no menu, and the press ends here so that it does not bring up the panel's
    // import menu instead.
    if (t && t->data[0] == kTagHeader) return true;
    hoveredId = 0;
    pressedId = 0;
    // A download row stands for no file in the project, so it falls through to the menu for empty
    // space, which offers only the import.
    if (t && t->data[0] == kTagRow && t->data[1] < rows.size() && !rows[t->data[1]].key.starts_with(kDownloadKey)) {
      rowMenu(rows[t->data[1]].key, ev.x, ev.y);
      return true;
    }
    if (!session) return false;
    rowMenu("", ev.x, ev.y);
    return true;
  }
  return View::event(ev);
}

// The subject is stored because menuChosen() later receives just an item id. The branches go from
// special to general, and their order decides what is allowed: "forest/tree.png" stops at the test
// for a slash, so a file in a folder gets no rename, duplicate or delete, although it is an image
// too.
void FilesView::rowMenu(const std::string& name, float x, float y) {
  menuSubject = name;
  MenuRows menu;
  const Row* row = name.empty() ? nullptr : rowOf(name);
  if (name.empty()) {
    menu.item(kItemImport, importFiles.text());
  } else if (row && row->readMe) {
    menu.item(kItemOpen, openTitle.text());
    std::vector<std::pair<uint32_t, std::string>> others;
    for (uint32_t i = 0; i < readMes.size() && i < kLanguageRowsLimit; ++i) {
      std::string language;
      if (readMes[i] == name || !readMeFile(readMes[i], &language)) continue;
      const int locale = l10nLocaleFind(language.c_str());
      // The id carries the file's position in readMes, so position 2 becomes 102, and menuChosen()
      // subtracts kItemLanguage to find the file again. A language the editor has no locale for is
      // shown by its bare code.
      others.emplace_back(kItemLanguage + i, locale >= 0 ? l10nLocaleAt(static_cast<uint32_t>(locale)).nativeName
                                                         : language);
    }
    // The whole list is checked here, beyond the row limit. With a single read-me file the
    // submenu's title still appears, but disabled and with nothing under it.
    const bool anyOther = std::any_of(readMes.begin(), readMes.end(), [&](const std::string& n) { return n != name; });
    menu.add(0, 0, static_cast<uint16_t>(kMenuSubmenu | (anyOther ? TVU_MENU_ENABLED : 0)), otherLanguage.text());
    for (const auto& [id, title] : others) menu.add(id, 1, TVU_MENU_ENABLED, title);
    menu.item(kItemEditAsText, editAsText.text());
    menu.separator();
    menu.item(kItemDelete, deleteTitle.text());
  } else if (name.find('/') != std::string::npos) {
    const bool hasPack = row && !row->pack.empty();
    menu.item(kItemOpen, openTitle.text());
    menu.item(kItemCopyName, copyName.text());
    // For a file in a folder the pack items stay visible and are disabled when they cannot work.
    // The menu of a plain asset further down leaves Show in Pack out when the file names no pack.
    menu.item(kItemEditCopy, editACopy.text(), hasPack);
    menu.item(kItemShowInPack, showInPack.text(), hasPack && packs::find(row->pack));
    menu.item(kItemShowCredits, showCredits.text());
  } else if (row && !row->mechanic.empty()) {
    const packs::Mechanic* mechanic = packs::findMechanic(row->mechanic);
    menu.item(kItemOpen, openTitle.text());
    menu.item(kItemShowPage, showPage.text(), mechanic != nullptr);
    menu.separator();
    const std::string title = mechanic && !mechanic->title.empty() ? mechanic->title : row->mechanic;
    menu.item(kItemRemoveMechanic, formatted(removeMechanic.text(), "mechanic", title).c_str());
  } else {
    // The picture items need an image type and a .png name with something before the extension.
    // Draw is offered for art state 1 alone, and another style for states other than 0, so a
    // picture outside the art record gets just Replace.
    if (row && std::string_view(fileAssetType(name.c_str())) == "image" && name.size() > kShortestPicture &&
        name.ends_with(kPicture)) {
      if (row->artState == 1) menu.item(kItemDraw, drawTitle.text());
      menu.item(kItemReplace, replaceWith.text());
      if (row->artState != 0) menu.item(kItemUseStyle, useOtherStyle.text());
      menu.separator();
    }
    menu.item(kItemOpen, openTitle.text());
    menu.item(kItemRename, renameTitle.text());
    menu.item(kItemDuplicate, duplicateTitle.text());
    if (row && row->credited) {
      menu.separator();
      if (!row->pack.empty()) menu.item(kItemShowInPack, showInPack.text(), packs::find(row->pack) != nullptr);
      menu.item(kItemShowCredits, showCredits.text());
    }
    menu.separator();
    menu.item(kItemDelete, deleteTitle.text());
  }
  menu.show(*this, x, y);
}

// The panel shows one row for all the read-me files, so another language's file has no row of its
// own. Such a name is recognised by its form instead, provided the project has any read-me files
// listed.
bool FilesView::readMeSubject() const {
  const Row* row = rowOf(menuSubject);
  if (row && row->readMe) return true;
  return !readMes.empty() && readMeFile(menuSubject, nullptr);
}

bool FilesView::rowRect(const std::string& name, float rect[4]) const {
  const std::string targetName = "files.row." + name;
  const int32_t at = targets.find(targetId(targetName.c_str()));
  if (at < 0) return false;
  const Rect r = targets.viewRect(targets.targets[at], scrollY);
  rect[0] = r.x0;
  rect[1] = r.y0;
  rect[2] = r.x1;
  rect[3] = r.y0 + (r.y1 - r.y0);
  return true;
}

// The confirmation is a second menu whose first row is the question, disabled so that it cannot be
// chosen. Its delete item has an id of its own, because kItemDelete would ask again on touch.
// Without a row on screen the rectangle stays zero and the menu opens near the view's origin.
void FilesView::confirmDelete(const std::string& name) {
  float r[4] = {0, 0, 0, 0};
  rowRect(name, r);
  const Row* row = rowOf(name);
  const std::string shown = row && row->readMe ? std::string(readMeTitle.text()) : name;
  MenuRows menu;
  menu.add(0, 0, 0, formatted(deleteQuestion.text(), "name", shown));
  menu.item(kItemDeleteNow, deleteTitle.text());
  menuSubject = name;
  menu.show(*this, r[0] + kMenuInset, r[3]);
}

// The caller must have menuSubject set to the same file as name, because the read-me test looks at
// menuSubject. For a read-me the files of all languages go together, as the single row stands for
// all of them.
void FilesView::deleteNow(const std::string& name) {
  if (!session) return;
  if (readMeSubject()) {
    session->projectFiles().deleteFiles(readMes);
  } else {
    session->projectFiles().deleteFile(name);
  }
  markLayout();
}

void FilesView::menuChosen(uint32_t id) {
  // Import is handled before the subject is checked, since the menu for empty space has an empty
  // subject.
  if (id == kItemImport) {
    requestOpen(kOpenImport, "files", nullptr);
    return;
  }
  if (menuSubject.empty() || !session) return;
  // A copy is kept because the calls below can open another menu and so assign menuSubject while
  // the name is still being used.
  const std::string subject = menuSubject;
  // The read-me's own items are dealt with first. Those not handled here, such as Open, fall out
  // of the switch and go on to the general one below.
  if (readMeSubject()) {
    if (id >= kItemLanguage && id - kItemLanguage < readMes.size()) {
      requestOpen(kOpenCommand, (std::string(kReadMeCommand) + readMes[id - kItemLanguage]).c_str(), nullptr);
      return;
    }
    switch (id) {
      case kItemDelete:
        if (touch) {
          confirmDelete(subject);
        } else {
          deleteNow(subject);
        }
        return;
      case kItemDeleteNow:
        deleteNow(subject);
        return;
      case kItemEditAsText:
        selectAndOpen(subject);
        return;
      default:
        break;
    }
  }
  const Row* found = rowOf(subject);
  // The row is copied since opening it may list again. When the row has gone in the meantime an
  // empty Row stands in, so the mechanic and pack items find empty fields and do nothing.
  const Row row = found ? *found : Row{};
  switch (id) {
    case kItemOpen:
      if (found) activateRow(row);
      break;
    case kItemRename:
      renameMessage.clear();
      startRename(subject, baseOf(subject));
      break;
    case kItemDuplicate: {
      const std::string copy = session->projectFiles().duplicateFile(subject);
      if (!copy.empty()) selection = copy;
      markLayout();
      break;
    }
    case kItemDelete:
      if (touch) {
        confirmDelete(subject);
      } else {
        deleteNow(subject);
      }
      break;
    case kItemDeleteNow:
      deleteNow(subject);
      break;
    case kItemCopyName:
      requestOpen(kOpenCopyText, baseOf(subject).c_str(), nullptr);
      break;
    case kItemShowPage:
      if (!row.mechanic.empty()) requestOpen(kOpenMechanics, row.mechanic.c_str(), nullptr);
      break;
    case kItemRemoveMechanic:
      if (!row.mechanic.empty()) requestOpen(kOpenMechanics, ("remove:" + row.mechanic).c_str(), nullptr);
      break;
    case kItemEditCopy:
      editCopy(subject);
      break;
    case kItemShowInPack:
      if (!row.pack.empty()) {
        // The page is chosen before the window is requested, so that the settings view already has
        // it when it opens. Show Credits below keeps the same order.
        settings::ProjectSettingsView::openNextOn("pack:" + row.pack);
        requestOpen(kOpenCommand, "file.asset-packs", nullptr);
      }
      break;
    case kItemShowCredits:
      settings::ProjectSettingsView::openNextOn("credits");
      requestOpen(kOpenCommand, "file.project-settings", nullptr);
      break;
    case kItemDraw:
      // The wish is left with the sprite view first and the file opened after, so the request is
      // in place by the time the picture is shown. Replace and style follow the same order.
      pixel::SpriteView::askDraw(session, subject);
      selectAndOpen(subject);
      break;
    case kItemReplace:
      pixel::SpriteView::askReplace(session, subject);
      selectAndOpen(subject);
      break;
    case kItemUseStyle:
      pixel::SpriteView::askStyle(session, subject);
      selectAndOpen(subject);
      break;
    case kItemRenameThings:
      // An empty oldBase means no question is pending. The record is reset after either answer, so
      // one rename can be answered once.
      if (!thingsRename.oldBase.empty()) {
        session->projectFiles().renameThings(thingsRename.oldBase, thingsRename.newBase, thingsRename.stamp);
      }
      thingsRename = ThingsRename{};
      markLayout();
      break;
    case kItemKeepThingNames:
      thingsRename = ThingsRename{};
      break;
    default:
      break;
  }
}

// An image is only opened, with the copy asked for in the sprite view. Other files are copied at
// once, and the copy is opened under its new name. An empty name back means there is no copy, and
// the selection stays as it was.
void FilesView::editCopy(const std::string& name) {
  if (!session) return;
  if (std::string_view(fileAssetType(name.c_str())) == "image") {
    pixel::SpriteView::askCopy(session, name);
    selectAndOpen(name);
    return;
  }
  credits::CopyPlan plan;
  plan.file = name;
  std::string error;
  const std::string copy = credits::editACopy(session, plan, &error);
  if (!copy.empty()) selectAndOpen(copy);
}

void FilesView::startRename(const std::string& name, const std::string& text) {
  float r[4];
  // The field is laid over the row, so a file without a row on screen cannot be renamed.
  // renamingName is set after this test, which keeps it empty when no field was opened.
  if (!rowRect(name, r)) return;
  renamingName = name;
  requestField(r, text.c_str(), nameLabel.text(), 0, false);
}

void FilesView::fieldEnded(const char* text, uint32_t how) {
  const std::string old = renamingName;
  // The name is cleared before anything else, so a late second ending finds nothing to rename.
  // startRename() sets it again when a refusal reopens the field.
  renamingName.clear();
  if (old.empty() || !session || how == kFieldCancelled) {
    renameMessage.clear();
    markLayout();
    return;
  }
  const std::string typed = text ? text : "";
  ProjectFiles& files = session->projectFiles();
  const std::string refusal = files.renameRefusal(old, typed);
  if (!refusal.empty()) {
    // After Return a refused name reopens the field with the typed text and shows why. Leaving the
    // field any other way drops the attempt, so the user is not held in it.
    if (how == kFieldReturn) {
      renameMessage = refusal;
      startRename(old, typed);
    } else {
      renameMessage.clear();
    }
    markLayout();
    return;
  }
  renameMessage.clear();
  std::string oldBase;
  std::string oldExtension;
  ProjectFiles::splitName(old, &oldBase, &oldExtension);
  const ProjectFiles::Entry* entry = files.byName(old);
  // The id is taken before the rename because the old name no longer finds the entry afterwards.
  // Looking the id up again gives the name the file really got, which can differ from the typed
  // text.
  const std::string id = entry ? entry->id : std::string();
  float r[4] = {0, 0, 0, 0};
  // The row's target is named after the old file name, so its place is read before the rename.
  rowRect(old, r);
  if (files.renameFile(old, typed)) {
    const ProjectFiles::Entry* renamed = id.empty() ? nullptr : files.byId(id);
    const std::string finalName = renamed ? renamed->name : old;
    if (selection == old) selection = finalName;
    // Things are matched by the picture's name without its extension. Renaming "hero.png" to
    // "knight" counts the things drawn with "hero" and, if there is at least one, asks whether
    // they should become "knight" too.
    if (oldExtension == kPicture) {
      const int32_t count = files.thingsDrawnWith(oldBase);
      if (count >= 1) askRenameThings(finalName, oldBase, baseOf(finalName), count, r[0] + kMenuInset, r[3]);
    }
  }
  markLayout();
}

void FilesView::askRenameThings(const std::string& newName, const std::string& oldBase, const std::string& newBase,
                                int32_t count, float x, float y) {
  // The journal's end is noted after the file's own rename and handed back to renameThings() if
  // the user agrees. The new file name becomes the menu's subject, since menuChosen() ignores an
  // answer without one.
  thingsRename = ThingsRename{oldBase, newBase, session ? session->projectFiles().journalEnd() : 0};
  menuSubject = newName;
  const char* format = l10nLookupPlural(l10nHash("Rename its {count} thing too?"), "Rename its {count} thing too?",
                                        "Rename its {count} things too?", count);
  const L10nArg arguments[] = {{"count", 1, nullptr, count}};
  char question[128];
  l10nFormat(question, sizeof question, format, arguments, 1);
  MenuRows menu;
  menu.add(0, 0, 0, question);
  menu.item(kItemRenameThings, renameThingsTitle.text());
  menu.item(kItemKeepThingNames, keepNames.text());
  menu.show(*this, x, y);
}

// All bits set means the command is not this panel's. For undo and redo 1 means possible and 0
// means not, with the reason filled in if the caller asked for one.
uint32_t FilesView::commandState(const char* command, const char** reason) const {
  if (!command) return 0xFFFFFFFFu;
  const bool isUndo = std::strcmp(command, "edit.undo") == 0;
  const bool isRedo = std::strcmp(command, "edit.redo") == 0;
  if (!isUndo && !isRedo) return 0xFFFFFFFFu;
  if (canUndo(isRedo)) return 1;
  if (reason) *reason = isRedo ? nothingToRedo.text() : nothingToUndo.text();
  return 0;
}

bool FilesView::undo(bool redo) {
  if (!session) return false;
  ProjectFiles& files = session->projectFiles();
  const bool done = redo ? files.redo() : files.undo();
  if (done) markLayout();
  return done;
}

bool FilesView::canUndo(bool redo) const {
  if (!session) return false;
  const ProjectFiles& files = session->projectFiles();
  return redo ? files.canRedo() : files.canUndo();
}

bool filesEdit(View& view, uint32_t action, uint32_t* state) {
  if (view.kind != TVU_VIEW_FILES) return false;
  auto* files = dynamic_cast<FilesView*>(&view);
  if (!files) return false;
  // With state given this is a pure query and action is ignored. One step to undo and none to redo
  // gives 1, and both together give 3.
  if (state) {
    *state = (files->canUndo(false) ? 1u : 0u) | (files->canUndo(true) ? 2u : 0u);
    return true;
  }
  if (action == 0) return files->undo(false);
  if (action == 1) return files->undo(true);
  return false;
}

}  // namespace tvu
