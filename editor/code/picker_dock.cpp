// The picker dock view: following its code view's appearance and frame key,
// laying out the open picker's targets, and routing presses, drags, hovering
// and scrolling to that picker in the dock's own coordinates.
#include "editor/code/picker_dock.h"

#include "editor/code/code_view.h"
#include "editor/base/l10n.h"

namespace tvu::code {
namespace {

// Presents the code view's open picker in a separate view and asks the owner for targets, drawing,
// pointer handling and pixels. follow copies the appearance and compares the owner's key with
// current_key to see whether the layout is stale, while wantsFrame compares it with built_key, the
// key last drawn. As input may change the picker, event and activate call follow before they
// return.
L10nLiteral tiles_name = l10nLiteral("Tiles");
L10nLiteral colour_name = l10nLiteral("Colour");

}  // namespace

PickerDock::PickerDock(CodeView* code) : owner(code) {
  init(kPickerDockKind, &code->platform);
  setHostPlatform(code->hostPlatform);
  follow();
}

uint64_t PickerDock::follow() {
  if (owner->hostDark != hostDark || owner->dark != dark) setDark(owner->hostDark != 0);
  if (owner->touch != touch) setTouch(owner->touch != 0);
  const uint64_t key = owner->dock_key();
  if (key != current_key) {
    current_key = key;
    markLayout();
  }
  return key;
}

void PickerDock::layout() {
  if (!owner->picker_docked()) return;
  if (owner->tile_picker_open()) {
    owner->layout_tile_picker_targets(targets);
  } else if (owner->colour_picker_open()) {
    owner->layout_colour_picker_targets(targets);
  }
}

void PickerDock::build(double) {
  follow();
  ensureLayout();
  // follow has just refreshed current_key, so this records the state about to be drawn and
  // wantsFrame stays false until the owner's key moves on.
  built_key = current_key;
  owner->draw_dock(*this);
}

bool PickerDock::wantsFrame() { return owner->dock_key() != built_key; }

bool PickerDock::event(const TVUEvent& ev) {
  ensureLayout();
  if (!owner->picker_docked()) {
    const bool used = View::event(ev);
    follow();
    return used;
  }
  const bool tiles = owner->tile_picker_open();
  const auto picker_pointer = [&] { return tiles ? owner->tile_pointer(ev) : owner->colour_pointer(ev); };
  switch (ev.kind) {
    case TVU_EVENT_PRESS:
      if (picker_pointer()) {
        follow();
        return true;
      }
      break;
    case TVU_EVENT_DRAG:
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      // The picker gets these events only while a drag of its own is under way; otherwise the base
      // view handles them.
      if (tiles ? owner->tile.dragging : owner->colour.dragging_opacity) {
        const bool used = picker_pointer();
        follow();
        return used;
      }
      break;
    case TVU_EVENT_MOVE:
      // The result is dropped, so the base view sees the move too.
      picker_pointer();  // for hovering
      break;
    case TVU_EVENT_SCROLL: {
      const bool used = owner->dock_scroll(ev);
      follow();
      return used;
    }
    default:
      break;
  }
  const bool used = View::event(ev);
  follow();
  return used;
}

bool PickerDock::activate(const Target& target, uint32_t flags) {
  const bool done = owner->activate(target, flags);
  follow();
  return done;
}

const char* PickerDock::accessName() const {
  // Anything but an open tile picker reads as the colour name, even when no picker is open.
  return owner->tile_picker_open() ? tiles_name.text() : colour_name.text();
}

const TVUPixels* PickerDock::pixels(uint32_t id) { return owner->pixels(id); }

}  // namespace tvu::code
