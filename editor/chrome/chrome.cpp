// The window root's construction, set-up and destruction, the host's settings
// (platform, size, appearance, touch) and the small lookups over its slots.
#include "editor/chrome/chrome.h"

#include <cstring>

#include "editor/project/game_handle.h"
#include "editor/window/pane_kinds.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"

namespace tvu {
namespace {

// Pane kind to the view kind that shows it.
constexpr int32_t kViewKindsAtStart[kPaneKindCount] = {40, 71, 1, 70, 72, 7, 8, 9, 20, 21, 22, 2, 6, 3, 4, 5, 82};

L10nLiteral untitled = l10nLiteral("Untitled");
L10nLiteral projectWindow = l10nLiteral("Project Window");

// The session passes back the owner that setup stored, so the cast relies on session.owner being
// this Chrome.
View* scriptViewHook(void* owner, const char* name) { return static_cast<Chrome*>(owner)->scriptView(name); }
void filesChangedHook(void* owner) {
  static_cast<Chrome*>(owner)->queue(kActionFilesChanged, 0, 0, nullptr, nullptr);
}

}  // namespace

uint32_t fileKey(const char* name) {
  uint64_t h = kFnvOffsetBasis;
  hashText(&h, name);
  // Both halves of the hash are XORed together; equal halves would give 0, which is returned as 1.
  const uint32_t folded = static_cast<uint32_t>(h >> 32) ^ static_cast<uint32_t>(h);
  return folded == 0 ? 1 : folded;
}

std::string moduleNameOf(const char* name) {
  std::string s = name ? name : "";
  // "main.py" becomes "main", while a bare ".py" is under four bytes and stays whole.
  if (s.size() >= 4 && s.ends_with(".py")) s.resize(s.size() - 3);
  return s;
}

bool showsGame(int32_t viewKind) {
  switch (viewKind) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    // The sound panes play through the game's preview voice and find its fonts through it.
    case 20: case 21: case 22: case 40: case 71: case 72:
      return true;
    default:
      return false;
  }
}

bool isDocumentViewKind(int32_t viewKind) { return viewKind == 1 || viewKind == 7 || viewKind == 8 || viewKind == 9; }

ChromeTop::~ChromeTop() = default;

// The overlay draws nothing itself: Chrome paints it through buildTop once setup has linked the
// two.
void ChromeTop::build(double) {
  if (chrome) chrome->buildTop(*this);
}

Chrome::Chrome() = default;

void Chrome::setup(const TVUPlatform* from) {
  init(kChromeViewKind, from);
  geometricOrder = 1;
  top = new ChromeTop();
  top->init(kChromeTopViewKind, from);
  top->chrome = this;
  top->background = kClearGround;  // the panes show through where the overlay draws nothing
  platformKind = 0;
  std::memset(windowState, 0, sizeof windowState);
  firstLaunch = hasRun = demo = 0;
  std::snprintf(title, sizeof title, "%s", untitled.text());
  // The copy takes the size of viewKinds, 17 entries of 4 bytes, so the table and that array must
  // grow together when a pane kind is added.
  std::memcpy(viewKinds, kViewKindsAtStart, sizeof viewKinds);
  layout_.init(allocator);
  workspaces.init(allocator);
  session.init(allocator);
  session.owner = this;
  session.scriptView = scriptViewHook;
  session.filesChanged = filesChangedHook;
  slots.init(allocator);
  menuRowList.init(allocator);
  menuSeparators.init(allocator);
  dividers.init(allocator);
  parked.init(allocator);
  actions.init(allocator);
  actionText.init(allocator);
  menuAnchors.init(allocator);
  toolbarHeight = kToolbarHeight;
  pressSlot = hoverSlot = -1;
  // The preset fills the layout that syncPanes follows, so both come after the arrays and session
  // are initialised.
  workspacePreset(kWorkspaceCode, kDeviceDesktop, layout_);
  syncPanes();
}

// Both pointers are taken by reference, so the slot's own fields end up null and a second call
// does nothing. Deleting the handle frees only the box, whatever its owns flag says.
void Chrome::destroyView(View*& view, TVUViewHandle*& handle) {
  delete view;
  delete handle;
  view = nullptr;
  handle = nullptr;
}

Chrome::~Chrome() {
  // The slots hold raw pointers, so each view and box is deleted before the array that lists them
  // goes, and before the session the panes share.
  for (uint32_t i = 0; i < slots.count; ++i) destroyView(slots[i].view, slots[i].handle);
  slots.destroy();
  menuRowList.destroy();
  menuSeparators.destroy();
  dividers.destroy();
  for (uint32_t i = 0; i < parked.count; ++i) destroyView(parked[i].view, parked[i].handle);
  parked.destroy();
  layout_.destroy();
  workspaces.destroy();
  session.destroy();
  delete top;
  actions.destroy();
  actionText.destroy();
  menuAnchors.destroy();
}

const char* Chrome::accessName() const { return projectWindow.text(); }

void Chrome::setPlatformKind(uint32_t kind) {
  if (kind > kPlatformWeb || kind == platformKind) return;
  closeMenu();  // an own menu and a native one are not interchangeable
  platformKind = kind;
  for (uint32_t i = 0; i < slots.count; ++i) slots[i].view->setHostPlatform(kind);
  // Parked views are told as well, since they outlive their slots and can be shown again.
  for (uint32_t i = 0; i < parked.count; ++i) parked[i].view->setHostPlatform(kind);
  updateDevice();
  markLayout();
}

void Chrome::updateDevice() {
  uint32_t device = kDeviceDesktop;
  if (platformKind == kPlatformIpad) {
    // The requested size decides, not the height left above the keyboard: an 800 by 1100 window
    // with 400 covered keeps portrait, though only 700 remains. A square window counts as
    // portrait.
    device = requestedWidth > requestedHeight ? kDeviceTabletLandscape : kDeviceTabletPortrait;
  }
  if (device == workspaces.device || width <= 0) return;
  // The outgoing layout is kept before the device changes, then layout_ is refilled for the new
  // device. Nothing needs keeping again, hence layoutChanged(false).
  workspaces.keep(layout_);
  workspaces.device = device;
  workspaces.layoutFor(workspaces.workspace, layout_);
  dropTabsWithoutFiles();
  layoutChanged(false);
}

void Chrome::setChromeSize(float w, float h) {
  requestedWidth = w;
  requestedHeight = h;
  applySize();
}

void Chrome::applySize() {
  // A keyboard reported hidden covers nothing, whatever height it last had.
  const float covered = keyboardShown ? keyboardHeight : 0;
  float h = requestedHeight - covered;
  // With 500 requested and 350 covered, 150 would remain, so the height becomes 200; a window of
  // 180 stays at 180 rather than growing.
  if (covered > 0 && h < kKeyboardRoomMin) h = std::min(requestedHeight, kKeyboardRoomMin);
  setSize(requestedWidth, h);
  top->setSize(requestedWidth, h);
  updateDevice();
}

void Chrome::setChromeDark(uint32_t appearance) {
  setDark(appearance != 0);
  top->setDark(appearance != 0);
  for (uint32_t i = 0; i < slots.count; ++i) slots[i].view->setDark(appearance != 0);
}

void Chrome::setChromeTouch(bool on) {
  setTouch(on);
  if (game) sessionOf(game)->touchScreen = on ? 1 : 0;
  top->setTouch(on);
  for (uint32_t i = 0; i < slots.count; ++i) slots[i].view->setTouch(on);
}

void Chrome::layoutChanged(bool keep) {
  if (keep) workspaces.keep(layout_);
  syncPanes();
  markLayout();
  // One queued layout action is enough for the host, so repeated changes before it drains the
  // queue add no second one.
  for (uint32_t i = 0; i < actions.count; ++i) {
    if (actions[i].kind == kActionLayoutChanged) return;
  }
  queue(kActionLayoutChanged, 0, 0, nullptr, nullptr);
}

int32_t Chrome::slotOf(uint32_t id) const {
  for (uint32_t i = 0; i < slots.count; ++i) {
    if (slots[i].id == id) return static_cast<int32_t>(i);
  }
  return -1;
}

View* Chrome::paneView(uint32_t id) const {
  const int32_t i = slotOf(id);
  return i < 0 ? nullptr : slots[static_cast<uint32_t>(i)].view;
}

int32_t Chrome::slotAt(float x, float y) const {
  for (uint32_t i = 0; i < slots.count; ++i) {
    const PaneSlot& s = slots[i];
    if (!s.placed) continue;
    // The box spans the bar and the content below it. Left and top edges count as inside, right
    // and bottom do not, so a point on a shared edge belongs to one pane.
    if (x >= s.bar[0] && y >= s.bar[1] && x < s.bar[2] && y < s.content[3]) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t Chrome::focusedSlot() const { return slotOf(layout_.focused); }

void Chrome::setPaneViewKind(uint32_t paneKind, int32_t viewKind) {
  if (paneKind >= kPaneKindCount) return;
  viewKinds[paneKind] = viewKind;
  // Syncing compares each slot with the table, so the new kind must be stored first.
  syncPanes();
  dirty = 1;
}

}  // namespace tvu
