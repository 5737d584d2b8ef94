// The window-root family of the C interface: thin wrappers over tvu::Chrome that
// check their arguments, and the find-text calls of the view family.
#include <cstdio>
#include <cstring>

#include "editor/chrome/c_text.h"
#include "editor/chrome/chrome.h"
#include "editor/window/command_table.h"
#include "editor/window/pane_kinds.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/base/l10n.h"
#include "engine/utf8_cut.h"
#include "editor/chrome/chrome_shared.h"

using tvu::Chrome;

namespace {
using tvu::chromeOf;

// The host's answer to a menu that closed without a choice.
constexpr uint32_t kMenuCancelled = UINT32_MAX;

// A non-owning view handle over the window root, for the view family's calls.
TVUViewHandle asHandle(Chrome* c) { return TVUViewHandle{c, 0}; }

// Cuts the text to the field's size first and compares afterwards, so two long texts that differ
// only past the cut count as equal. A null text is stored as an empty one. The answer is true only
// when the field changed, which lets a caller skip a redraw. N comes from the array type, so a
// plain pointer cannot be passed by mistake.
template <size_t N>
bool storeText(char (&to)[N], const char* text) {
  char fresh[N];
  tvCopyUtf8Cut(fresh, text ? text : "");
  if (std::strcmp(fresh, to) == 0) return false;
  std::memcpy(to, fresh, N);
  return true;
}

// Turns a pane id into its slot, or null when no slot has that id. The pointer leads into the
// slots array, so use it at once and don't keep it across a layout change.
tvu::PaneSlot* slotFor(Chrome* c, uint32_t pane) {
  const int32_t i = c->slotOf(pane);
  return i < 0 ? nullptr : &c->slots[static_cast<uint32_t>(i)];
}

tvu::L10nLiteral toFolder = tvu::l10nLiteral("Convert to Folder");
tvu::L10nLiteral toArchive = tvu::l10nLiteral("Convert to .tavlo File");
tvu::L10nLiteral saveAsFolder = tvu::l10nLiteral("Save as Folder\u2026");

}  // namespace

extern "C" {

// The caller owns the result and gives it back to tvu_chrome_destroy. The handle is the Chrome
// pointer itself under an opaque type, which chromeOf turns back.
TVUChrome* tvu_chrome_create(const TVUPlatform* platform) {
  Chrome* c = new Chrome();
  c->setup(platform);
  return reinterpret_cast<TVUChrome*>(c);
}

// Pointers into the window root, such as the one from tvu_chrome_layout, end with it.
void tvu_chrome_destroy(TVUChrome* chrome) { delete chromeOf(chrome); }

void tvu_chrome_set_size(TVUChrome* chrome, float width, float height) {
  if (chrome) chromeOf(chrome)->setChromeSize(width, height);
}

void tvu_chrome_set_dark(TVUChrome* chrome, uint32_t dark) {
  if (chrome) chromeOf(chrome)->setChromeDark(dark);
}

void tvu_chrome_set_touch(TVUChrome* chrome, uint32_t touch) {
  if (chrome) chromeOf(chrome)->setChromeTouch(touch != 0);
}

void tvu_chrome_set_platform(TVUChrome* chrome, uint32_t platform_kind) {
  if (chrome) chromeOf(chrome)->setPlatformKind(platform_kind);
}

// Any nonzero value counts as set. The layout is marked even when both flags are as before.
void tvu_chrome_set_window_state(TVUChrome* chrome, uint32_t first, uint32_t second) {
  if (!chrome) return;
  Chrome* c = chromeOf(chrome);
  c->windowState[0] = first != 0;
  c->windowState[1] = second != 0;
  c->markLayout();
}

// Both results of storeText are ignored, so the layout is marked for equal titles too.
void tvu_chrome_set_title(TVUChrome* chrome, const char* title, const char* second) {
  if (!chrome) return;
  Chrome* c = chromeOf(chrome);
  storeText(c->title, title);
  storeText(c->secondTitle, second);
  c->markLayout();
}

// A kind above 2 is stored as 0. projectGiven records that the host has named a project at all,
// which a kind of 0 alone could not tell.
void tvu_chrome_set_project(TVUChrome* chrome, uint32_t kind, const char* place) {
  if (!chrome) return;
  Chrome* c = chromeOf(chrome);
  c->projectKind = kind <= 2 ? kind : 0;
  c->projectGiven = 1;
  storeText(c->place, place);
  c->markLayout();
}

// Any kind other than 1 and 2 gets the Save as Folder title. The text is fetched from the literal
// on each call, not kept here.
const char* tvu_convert_title(uint32_t kind) {
  if (kind == 1) return toFolder.text();
  if (kind == 2) return toArchive.text();
  return saveAsFolder.text();
}

// Sets dirty without marking the layout, unlike the setters that call markLayout.
void tvu_chrome_set_updates(TVUChrome* chrome, uint32_t flag) {
  if (!chrome) return;
  chromeOf(chrome)->canCheckUpdates = flag != 0;
  chromeOf(chrome)->dirty = 1;
}

void tvu_chrome_set_installable(TVUChrome* chrome, uint32_t flag) {
  if (!chrome) return;
  chromeOf(chrome)->canInstall = flag != 0;
  chromeOf(chrome)->dirty = 1;
}

// hasRun is only ever set here: a run followed by a stop, state 1 and then 0, leaves it at 1.
void tvu_chrome_set_run_state(TVUChrome* chrome, uint32_t state) {
  if (!chrome) return;
  Chrome* c = chromeOf(chrome);
  c->session.setRunState(state);
  if (state != 0) c->hasRun = 1;
  c->markLayout();
}

void tvu_chrome_show_hint(TVUChrome* chrome, uint32_t hint) {
  if (chrome) chromeOf(chrome)->showHint(hint);
}

// Only stores the pair. The context is kept as a bare pointer, so the host has to keep it valid
// for as long as the filler is set.
void tvu_chrome_set_recents_filler(TVUChrome* chrome, TVURecentsFiller filler, void* context) {
  if (!chrome) return;
  chromeOf(chrome)->recentsFiller = filler;
  chromeOf(chrome)->recentsContext = context;
}

void tvu_chrome_add_recent(TVUChrome* chrome, const char* title, uint32_t enabled) {
  if (chrome) chromeOf(chrome)->addRecentRow(title, enabled != 0);
}

void tvu_chrome_show_converted(TVUChrome* chrome, uint32_t kind, const char* name, const char* from) {
  if (chrome) chromeOf(chrome)->showConverted(kind, name, from);
}

int tvu_chrome_hint(TVUChrome* chrome) { return chrome ? static_cast<int>(chromeOf(chrome)->hintKind) : 0; }

void tvu_chrome_set_first_launch(TVUChrome* chrome, uint32_t flag) {
  if (!chrome) return;
  chromeOf(chrome)->firstLaunch = flag != 0;
  chromeOf(chrome)->markLayout();
}

void tvu_chrome_set_code_changed(TVUChrome* chrome, uint32_t flag) {
  if (!chrome) return;
  chromeOf(chrome)->session.codeChanged = flag != 0;
  chromeOf(chrome)->markLayout();
}

// An unknown pane is ignored, and text equal to what the slot holds does not set dirty, so the
// host may repeat the call without causing a redraw.
void tvu_chrome_set_pane_chip(TVUChrome* chrome, uint32_t pane, const char* text) {
  tvu::PaneSlot* s = chrome ? slotFor(chromeOf(chrome), pane) : nullptr;
  if (s && storeText(s->chip, text)) chromeOf(chrome)->dirty = 1;
}

void tvu_chrome_set_pane_changed(TVUChrome* chrome, uint32_t pane, const char* text) {
  tvu::PaneSlot* s = chrome ? slotFor(chromeOf(chrome), pane) : nullptr;
  if (s && storeText(s->changed, text)) chromeOf(chrome)->dirty = 1;
}

void tvu_chrome_set_pane_view_kind(TVUChrome* chrome, uint32_t pane_kind, int32_t view_kind) {
  if (chrome) chromeOf(chrome)->setPaneViewKind(pane_kind, view_kind);
}

// Answers 1 only when the layout was decoded and taken over. The pending actions are then
// replaced, so the host should read the queue again from its start.
int tvu_chrome_set_layout(TVUChrome* chrome, const char* json, uint32_t length) {
  if (!chrome || !json) return 0;
  Chrome* c = chromeOf(chrome);
  // A layout that does not decode ends here, before layoutChanged runs and before the queue is
  // touched.
  if (!c->layout_.decode(json, length)) return 0;
  c->layoutChanged(true);
  // The queue starts again from the new panes, but files that still need saving
  // (a parked editor handing over its edits) keep their action.
  bool filesChanged = false;
  // The scan has to come before clearActions, which drops all the records. However many file
  // actions were waiting, one is queued again, after the panes action: three become one.
  for (uint32_t i = 0; i < c->actions.count; ++i) filesChanged |= c->actions[i].kind == tvu::kActionFilesChanged;
  c->clearActions();
  c->queue(tvu::kActionPanesChanged, 0, 0, nullptr, nullptr);
  if (filesChanged) c->queue(tvu::kActionFilesChanged, 0, 0, nullptr, nullptr);
  return 1;
}

// A borrowed pointer to a member of the window root; the caller must not free it.
TVULayout* tvu_chrome_layout(TVUChrome* chrome) {
  return chrome ? reinterpret_cast<TVULayout*>(&chromeOf(chrome)->layout_) : nullptr;
}

void tvu_chrome_set_workspace(TVUChrome* chrome, uint32_t workspace) {
  if (chrome) chromeOf(chrome)->applyWorkspace(workspace);
}

int tvu_chrome_workspace(TVUChrome* chrome) {
  return chrome ? static_cast<int>(chromeOf(chrome)->workspaces.workspace) : 0;
}

int tvu_chrome_workspace_changed(TVUChrome* chrome) {
  return chrome && chromeOf(chrome)->workspaces.changed(chromeOf(chrome)->layout_) ? 1 : 0;
}

// Encodes into a temporary array and copies from there into the host's buffer, with capacity as
// the limit.
int tvu_chrome_project_json(TVUChrome* chrome, char* buffer, uint32_t capacity) {
  if (!chrome) return 0;
  tvu::Array<char> out;
  // The array is set up and freed by hand, so an early return added between init and destroy would
  // leak it.
  out.init(nullptr);
  chromeOf(chrome)->workspaces.encodeProject(out);
  // strlen leaves the terminator out of the length. An array that stayed empty is not measured,
  // since its data may not point at any text.
  const uint32_t length = out.count ? static_cast<uint32_t>(std::strlen(out.data)) : 0;
  const uint32_t n = tvu::copyWithTerminator(out.data, length, buffer, capacity);
  out.destroy();
  return static_cast<int>(n);
}

// Each step needs the one before: the decoded workspace selects the layout, that layout fills
// layout_, tabs without files are dropped from it, and only then is the change announced. If
// decoding fails, none of the later steps run.
int tvu_chrome_restore_project(TVUChrome* chrome, const char* json, uint32_t length) {
  if (!chrome || !json) return 0;
  Chrome* c = chromeOf(chrome);
  if (!c->workspaces.decodeProject(json, length)) return 0;
  c->workspaces.layoutFor(c->workspaces.workspace, c->layout_);
  c->dropTabsWithoutFiles();
  c->layoutChanged(false);
  return 1;
}

// Takes the same path as tvu_chrome_project_json, with the preferences in place of the project.
int tvu_chrome_workspaces_json(TVUChrome* chrome, char* buffer, uint32_t capacity) {
  if (!chrome) return 0;
  tvu::Array<char> out;
  out.init(nullptr);
  chromeOf(chrome)->workspaces.encodePreferences(out);
  const uint32_t length = out.count ? static_cast<uint32_t>(std::strlen(out.data)) : 0;
  const uint32_t n = tvu::copyWithTerminator(out.data, length, buffer, capacity);
  out.destroy();
  return static_cast<int>(n);
}

// Unlike tvu_chrome_restore_project, this does not put a layout into layout_; it only sets dirty.
int tvu_chrome_restore_workspaces(TVUChrome* chrome, const char* json, uint32_t length) {
  if (!chrome || !json || !chromeOf(chrome)->workspaces.decodePreferences(json, length)) return 0;
  chromeOf(chrome)->dirty = 1;
  return 1;
}

int tvu_chrome_open_asset(TVUChrome* chrome, const char* name, uint32_t kind) {
  return chrome ? static_cast<int>(chromeOf(chrome)->openAsset(name, kind)) : 0;
}

int tvu_chrome_open_file(TVUChrome* chrome, const char* name) {
  return chrome && chromeOf(chrome)->openFile(name, nullptr) ? 1 : 0;
}

// An empty old name is refused, while a missing new name is passed on as an empty one. The layout
// change is announced only when followFile reports that something followed.
int tvu_chrome_follow_file(TVUChrome* chrome, const char* name, const char* new_name) {
  if (!chrome || !name || !name[0]) return 0;
  tvu::Chrome& root = *chromeOf(chrome);
  if (!root.followFile(name, new_name ? new_name : "")) return 0;
  root.layoutChanged(true);
  return 1;
}

void tvu_chrome_show_help(TVUChrome* chrome, const char* slug) {
  if (chrome) chromeOf(chrome)->showHelp(slug ? slug : "", true);
}

void tvu_chrome_show_guide(TVUChrome* chrome, uint32_t step) {
  if (chrome) chromeOf(chrome)->showGuide(step);
}

// Name and state are kept as a pair: unless the state is in range and the name has text, both are
// cleared. State 1 with a null name is thus stored as state 0 and an empty name.
void tvu_chrome_set_ai(TVUChrome* chrome, const char* name, uint32_t state) {
  if (!chrome) return;
  Chrome* c = chromeOf(chrome);
  const bool shown = state >= 1 && state <= tvu::kAssistantStateMax && name && name[0];
  // Zeroed, so that the comparison and the copy below also work when there is no name to show.
  char fresh[tvu::kAssistantNameBytes] = {};
  if (shown) tvCopyUtf8Cut(fresh, name);
  const uint32_t freshState = shown ? state : 0;
  // Compares what would be stored, not what was passed, so repeated calls with equal results don't
  // mark the layout again.
  if (freshState == c->aiState && std::strcmp(fresh, c->aiName) == 0) return;
  std::memcpy(c->aiName, fresh, sizeof fresh);
  c->aiState = freshState;
  c->markLayout();
}

// Only stores the title; neither dirty nor the layout is marked.
void tvu_chrome_set_undo_title(TVUChrome* chrome, const char* title) {
  if (!chrome) return;
  tvCopyUtf8Cut(chromeOf(chrome)->hostUndoTitle, title ? title : "");
}

void tvu_chrome_show_assistant(TVUChrome* chrome) {
  if (chrome) chromeOf(chrome)->showAssistant();
}

// The answer is made of two bits: 1 when the command can be performed, 2 when it is checked. A
// checked command that can't be performed now gives 2, and one that is both gives 3. An unknown id
// gives 0, the same as a command with neither.
int tvu_chrome_command_state(TVUChrome* chrome, const char* id) {
  if (!chrome) return 0;
  const int row = tvu::commandFind(id);
  if (row < 0) return 0;
  Chrome* c = chromeOf(chrome);
  return (c->canPerform(row) ? 1 : 0) | (c->commandChecked(row) ? 2 : 0);
}

// The answer is never null, so the host can show it without a test; an empty text means that there
// is no reason to give.
const char* tvu_chrome_command_reason(TVUChrome* chrome, const char* id) {
  if (!chrome) return "";
  const char* reason = chromeOf(chrome)->refusal(tvu::commandFind(id));
  return reason ? reason : "";
}

void tvu_chrome_pick_entity(TVUChrome* chrome, uint32_t id, const char* name) {
  if (!chrome) return;
  chromeOf(chrome)->session.pick(id, name);
  chromeOf(chrome)->markLayout();
}

// The game is synced first, so that what it changed counts in this answer. The window root is
// asked before its panes, and the first yes ends the search.
int tvu_chrome_needs_frame(TVUChrome* chrome) {
  if (!chrome) return 0;
  Chrome* c = chromeOf(chrome);
  c->syncGame();
  if (c->needsFrame()) return 1;
  for (uint32_t i = 0; i < c->slots.count; ++i) {
    // Panes without a place in the window are passed over, so a hidden view can't keep frames
    // coming.
    if (c->slots[i].placed && c->slots[i].view->needsFrame()) return 1;
  }
  return 0;
}

const TVUFrame* tvu_chrome_frame(TVUChrome* chrome, double now) {
  if (!chrome) return nullptr;
  Chrome* c = chromeOf(chrome);
  c->syncGame();
  return c->buildFrame(now);
}

const TVUFrame* tvu_chrome_top_frame(TVUChrome* chrome) {
  // The overlay shows the kind picker, the own menus, a dock drag's preview, the tray, the peek, hints and news.
  if (!chrome) return nullptr;
  tvu::Chrome* c = chromeOf(chrome);
  // The tray's rectangle is read below, so the layout has to be up to date first.
  c->ensureLayout();
  // A slot picked up for docking does not count until the drag has really started.
  const bool docking = c->dockSlot >= 0 && c->dockStarted;
  // A rectangle whose bottom is not below its top stands for no tray.
  const bool tray = c->trayRect[3] > c->trayRect[1] && !c->trayIsHidden;
  const bool teaching = c->hintKind != 0 || c->noteShown || c->whatsNew.shown;
  const TVUFrame* frame = c->top->buildFrame(0);
  // With nothing to show the overlay is still built, so a layer that just went
  // away leaves it settled instead of asking for frames for ever.
  if (!c->picker.open && !(c->menuOpen && !c->menuHosted) && !docking && !tray && c->peekPane == 0 && !teaching) {
    // Null tells the host that there is no overlay to draw.
    return nullptr;
  }
  return frame;
}

void tvu_chrome_set_game(TVUChrome* chrome, TVUGame* game) {
  if (chrome) chromeOf(chrome)->setGame(game);
}

int tvu_chrome_handle_event(TVUChrome* chrome, const TVUEvent* event) {
  return chrome && event && chromeOf(chrome)->handleEvent(*event) ? 1 : 0;
}

int tvu_chrome_pane_count(TVUChrome* chrome) { return chrome ? static_cast<int>(chromeOf(chrome)->slots.count) : 0; }

// The content rectangle is kept as left, top, right and bottom but handed out as position and
// size: 10, 40, 210, 340 becomes x 10, y 40, width 200, height 300. A slot whose pane is not found
// in the layout is reported as not main.
int tvu_chrome_pane(TVUChrome* chrome, uint32_t index, TVUChromePane* out) {
  if (!chrome || !out || index >= chromeOf(chrome)->slots.count) return 0;
  Chrome* c = chromeOf(chrome);
  const tvu::PaneSlot& s = c->slots[index];
  const tvu::Pane* pane = c->layout_.pane(s.id);
  *out = TVUChromePane{s.id, s.kind, s.viewKind, s.id == c->layout_.focused ? 1u : 0u, s.placed ? 1u : 0u,
                       pane && pane->main ? 1u : 0u, s.content[0], s.content[1], s.content[2] - s.content[0],
                       s.content[3] - s.content[1]};
  return 1;
}

// The index is a position in slots, as for tvu_chrome_pane, and not a pane id. The handle stays
// the slot's own.
TVUViewHandle* tvu_chrome_pane_view(TVUChrome* chrome, uint32_t index) {
  if (!chrome || index >= chromeOf(chrome)->slots.count) return nullptr;
  return chromeOf(chrome)->slots[index].handle;
}

int tvu_chrome_pane_at(TVUChrome* chrome, float x, float y) { return chrome ? chromeOf(chrome)->slotAt(x, y) : -1; }

int tvu_chrome_hit(TVUChrome* chrome, float x, float y) {
  if (!chrome) return 0;
  Chrome* c = chromeOf(chrome);
  // The hit test needs the current places of the controls, so a pending layout is settled first.
  c->ensureLayout();
  return c->toolbarHit(x, y);
}

int tvu_chrome_perform(TVUChrome* chrome, const char* id) {
  return chrome && id && chromeOf(chrome)->perform(id) ? 1 : 0;
}

// The name and text in out point at buffers inside the window root, which the next successful call
// overwrites, so the host has to copy what it wants to keep. A null out still removes the action
// from the queue.
int tvu_chrome_next_action(TVUChrome* chrome, TVUChromeAction* out) {
  if (!chrome) return 0;
  Chrome* c = chromeOf(chrome);
  c->syncFiles();
  return c->nextAction(out) ? 1 : 0;
}

// A cancel closes the menu here only if it belongs to the open one. A menu shown by the host must
// match by a nonzero serial: a late cancel for serial 4 while 5 is open does not close the newer
// menu here.
void tvu_chrome_menu_select(TVUChrome* chrome, uint32_t serial, uint32_t item) {
  if (!chrome) return;
  Chrome* c = chromeOf(chrome);
  // The window's own menu has no serial of the host's: any cancel closes it.
  if (item == kMenuCancelled && c->menuOpen && (!c->menuHosted || (serial != 0 && serial == c->menuSerial))) {
    // The serial is cleared before closeMenu, so that the menu closes with no host serial
    // outstanding.
    if (c->menuHosted) c->menuSerial = 0;
    c->closeMenu();
    return;
  }
  // Choices arrive here, and so do cancels that did not match, so menuSelect can be given the
  // cancel value as an item.
  c->menuSelect(serial, item);
}

void tvu_chrome_field_end(TVUChrome* chrome, uint32_t serial, const char* text, uint32_t how) {
  if (chrome) chromeOf(chrome)->fieldEnd(serial, text, how);
}

uint32_t tvu_chrome_access_build(TVUChrome* chrome) {
  if (!chrome) return 0;
  Chrome* c = chromeOf(chrome);
  c->ensureLayout();
  const uint32_t row = c->menuFocusId();
  // With no current menu row, the tree is built with the ordinary focus.
  if (row == 0) return c->accessBuild();
  // The open menu's current row stands in for the keyboard focus while the tree is built.
  const uint32_t focus = c->focusId;
  c->focusId = row;
  const uint32_t answer = c->accessBuild();
  c->focusId = focus;
  // Other nodes may have been marked as focused during the build; clearing that bit on them leaves
  // the menu row as the only one that can report focus.
  for (uint32_t i = 0; i < c->nodes.count; ++i) {
    if (c->nodes.data[i].id != row) c->nodes.data[i].state &= ~uint32_t{TVU_ACCESS_FOCUSED};
  }
  return answer;
}

// The window root is handed to the view family as a view. The handle lives on the stack and is
// good for this one call.
uint32_t tvu_chrome_access_count(TVUChrome* chrome) {
  TVUViewHandle h = asHandle(chromeOf(chrome));
  return chrome ? tvu_view_access_count(&h) : 0;
}

bool tvu_chrome_access_node(TVUChrome* chrome, uint32_t index, TVUAccessNode* out) {
  TVUViewHandle h = asHandle(chromeOf(chrome));
  return chrome && tvu_view_access_node(&h, index, out);
}

// A null window answers 0xFFFFFFFF and not 0, because 0 is a valid node index.
uint32_t tvu_chrome_access_find(TVUChrome* chrome, uint32_t id) {
  TVUViewHandle h = asHandle(chromeOf(chrome));
  return chrome ? tvu_view_access_find(&h, id) : 0xFFFFFFFFu;
}

bool tvu_chrome_access_do(TVUChrome* chrome, uint32_t id, uint32_t action) {
  TVUViewHandle h = asHandle(chromeOf(chrome));
  return chrome && tvu_view_access_do(&h, id, action);
}

uint32_t tvu_chrome_access_text(TVUChrome* chrome, char* buffer, uint32_t capacity) {
  TVUViewHandle h = asHandle(chromeOf(chrome));
  return chrome ? tvu_view_access_text(&h, buffer, capacity) : 0;
}

// Prefers the menu's current row, as tvu_chrome_access_build does, so the reported focus agrees
// with the tree.
uint32_t tvu_chrome_access_focus(TVUChrome* chrome) {
  if (!chrome) return 0;
  const uint32_t row = chromeOf(chrome)->menuFocusId();
  return row != 0 ? row : chromeOf(chrome)->focusId;
}

int tvu_chrome_access_has_keyboard(TVUChrome* chrome) { return chrome && chromeOf(chrome)->chromeKeys ? 1 : 0; }

// The length is in bytes and the text needs no terminator, since the string made here adds one. A
// null text gives an empty query whatever the length says. Code views take the query through the
// pane services; other views get it as text typed into their field.
void tvu_view_set_find_query(TVUViewHandle* handle, const char* text, uint32_t length) {
  tvu::View* v = tvu::viewOf(handle);
  if (!v) return;
  const std::string t(text ? text : "", text ? length : 0);
  if (v->kind == TVU_VIEW_CODE) {
    tvu::paneServices().setFindQuery(*v, t);
  } else {
    v->fieldTyped(t.c_str(), static_cast<uint32_t>(t.size()));
  }
}

// Only code views tell a replacement from a query; for any other view this makes the same
// fieldTyped call as tvu_view_set_find_query.
void tvu_view_set_find_replacement(TVUViewHandle* handle, const char* text, uint32_t length) {
  tvu::View* v = tvu::viewOf(handle);
  if (!v) return;
  const std::string t(text ? text : "", text ? length : 0);
  if (v->kind == TVU_VIEW_CODE) {
    tvu::paneServices().setFindReplacement(*v, t);
  } else {
    v->fieldTyped(t.c_str(), static_cast<uint32_t>(t.size()));
  }
}

}  // extern "C"
