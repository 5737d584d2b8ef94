// The View's lifecycle and host settings, and bringing its layout up to date
// with the preferences, the theme and the text metrics.
#include <algorithm>
#include <new>

#include "editor/base/text_metrics.h"
#include "editor/kit/view.h"
#include "editor/prefs/prefs.h"

namespace tvu {
namespace {

constexpr uint64_t kFrameArenaBlock = 64 << 10;
constexpr float kMouseMinSize = 24;
constexpr float kTouchMinSize = 44;

// Creation serial of views: the first view of the process gets 1.
uint32_t viewsCreated = 0;

}  // namespace

View::View() { instance = ++viewsCreated; }

View::~View() {
  for (uint32_t i = 0; i < layers.count; ++i) {
    // The array holds only pointers, so each layer's command buffer and then its memory must be
    // released before the array goes.
    RetainedLayer* layer = layers[i];
    layer->commands.destroy();
    allocator->free(allocator->user, layer, sizeof(RetainedLayer));
  }
  layers.destroy();
  arena.destroy();
  targets.destroy();
  for (Array<char>* text : {&menuTitles, &fieldText, &fieldLabel, &openName, &openTarget}) {
    text->destroy();
  }
  menuRows.destroy();
  nodes.destroy();
}

void View::init(uint32_t viewKind, const TVUPlatform* from) {
  kind = viewKind;
  platform = from ? *from : TVUPlatform{};
  allocator = defaultAllocator();
  hostDark = 1;
  dark = prefs::dark(true);
  theme = themeFor(dark);
  touch = 0;
  focused = 0;
  dirty = 1;
  needsLayout = 1;
  prefsSeen = 0;  // the first layout tells the view about the preferences
  // The theme was fetched just above, so recording the current generations keeps the first layout
  // from treating them as changes.
  textMetricsSeen = textMetricsGeneration();
  themeSeen = themeGeneration();
  arena.init(kFrameArenaBlock);
  layers.init(allocator);
  targets.init(allocator);
  targets.minSize = kMouseMinSize;
  scrollY = 0;
  contentHeight = 0;
  hoveredId = pressedId = focusId = 0;
  panPhase = 1;
  requestSerial = menuSerial = fieldSerial = openSerial = 0;
  menuRows.init(allocator);
  for (Array<char>* text : {&menuTitles, &fieldText, &fieldLabel, &openName, &openTarget}) {
    text->init(allocator);
    text->assign("");
  }
  nodes.init(allocator);
  accessHash = 0;
  accessGeneration = 0;
}

void View::setSize(float w, float h) {
  if (w == width && h == height) return;
  width = w;
  height = h;
  targets.viewWidth = w;
  targets.viewHeight = h;
  markLayout();
  // Called last, so an override already sees the new size in the view and its targets.
  resized(w, h);
}

void View::setDark(bool host) {
  // Stored even when the resolved value stays the same, because ensureLayout resolves it again
  // when the preferences change.
  hostDark = host;
  const bool resolved = prefs::dark(host);
  if (resolved == static_cast<bool>(dark)) return;
  dark = resolved;
  theme = themeFor(dark);
  dirty = 1;
}

void View::setHostPlatform(uint32_t platformKind) {
  if (platformKind > kPlatformWeb || platformKind == hostPlatform) return;
  hostPlatform = platformKind;
  markLayout();
}

void View::setTouch(bool on) {
  if (on == static_cast<bool>(touch)) return;
  touch = on;
  // The minimum size belongs to the targets, so they have to be laid out again, not just redrawn.
  targets.minSize = on ? kTouchMinSize : kMouseMinSize;
  markLayout();
}

void View::setFocused(bool on) {
  if (on == static_cast<bool>(focused)) return;
  focused = on;
  dirty = 1;
}

void View::setTray(const Tray& t) {
  if (t == tray) return;
  tray = t;
  trayChanged();
}

void View::trayChanged() { markLayout(); }

// Looks at the targets of the last layout and does not bring them up to date first.
bool View::modalShown() const {
  for (uint32_t i = 0; i < targets.count; ++i) {
    if (targets.targets[i].flags & kTargetModal) return true;
  }
  return false;
}

// Only compares generations and flags; the seen values are left alone so that ensureLayout still
// finds the changes.
bool View::needsFrame() {
  return dirty || needsLayout || textMetricsGeneration() != textMetricsSeen || themeGeneration() != themeSeen ||
         prefs::generation() != prefsSeen || wantsFrame() || scrolling();
}

// Catches up with preferences, theme and text metrics in turn, then lays out only if something
// asked for it. A theme change by itself needs a redraw but no layout, since it alters colours and
// not sizes.
void View::ensureLayout() {
  if (prefs::generation() != prefsSeen) {
    prefsSeen = prefs::generation();
    const bool resolved = prefs::dark(hostDark);
    if (resolved != static_cast<bool>(dark)) {
      dark = resolved;
      theme = themeFor(dark);
    }
    prefsChanged();
    markLayout();
  }
  if (themeGeneration() != themeSeen) {
    themeSeen = themeGeneration();
    // Fetched again because the pointer may now lead to another theme. It may also be the same one
    // with new contents, so `dirty` is set without comparing.
    theme = themeFor(dark);
    dirty = 1;
  }
  if (textMetricsGeneration() != textMetricsSeen) {
    textMetricsSeen = textMetricsGeneration();
    needsLayout = 1;
  }
  if (!needsLayout) return;
  // Targets are collected anew by each layout, so old ones must go first.
  targets.clear();
  contentHeight = 0;
  layout();
  laidOut();
  // Cleared after both hooks, so a markLayout call made inside them does not cause a second
  // layout.
  needsLayout = 0;
  // Applies the old offset again now that the content height may have changed.
  setScroll(scrollY);
  dropVanishedIds();
  rehover();
}

// Ids outlive a layout while target indices do not, so each remembered id is looked up again and
// reset to 0, meaning none, if its target has gone. This runs before rehover, which then starts
// from ids that exist.
void View::dropVanishedIds() {
  if (hoveredId && targets.find(hoveredId) < 0) hoveredId = 0;
  if (pressedId && targets.find(pressedId) < 0) {
    pressedId = 0;
    pressedInside = 0;
  }
  if (focusId && targets.find(focusId) < 0) focusId = 0;
}

}  // namespace tvu
