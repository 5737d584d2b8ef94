// Where each event of the window goes: to the open kind picker or menu, to the
// pane under the pointer (in the pane view's own coordinates; the pane that took
// a press keeps the rest of that gesture), to the window's own controls, or, for
// keys, to Control-tap and F10 keyboard navigation, the command table's chords
// and the focused pane. Also the keyboard focus moving among and out of the
// window's own controls.
#include "editor/chrome/chrome.h"
#include "editor/window/command_table.h"
#include "editor/window/menus.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// Written by every window root's event handling, read when a control is pressed.
uint32_t gLastModifiers = 0;

// Slop of a hit test for touch input; the mouse hits exactly.
constexpr uint32_t kKeyF6 = TVU_KEY_F1 + 5;
constexpr uint32_t kKeyF10 = TVU_KEY_F1 + 9;
// Keyboard-focus stops after the pane bars: the dividers and the compact tabs with the tray.

bool isPointerEvent(uint32_t kind) {
  // Depends on the order of the event kinds: those up to TVU_EVENT_MAGNIFY count as pointer
  // events, and the four named here are added singly. A kind that fails this test takes the key
  // path in Chrome::event, so a new pointer kind has to be let in here.
  return kind <= TVU_EVENT_MAGNIFY || kind == TVU_EVENT_SECONDARY_PRESS || kind == TVU_EVENT_UNSENT_POINTER ||
         kind == TVU_EVENT_EXIT || kind == TVU_EVENT_DRAG_OUT;
}

// r holds left, top, right and bottom, while insideBox takes left, top, width and height. With
// {10, 10, 20, 20}, x = 20 is outside here but inside there, where the right edge lies at 30. Both
// leave out the right and bottom edges, so a point on the border of two adjoining areas belongs to
// one of them.
bool inside(const float (&r)[4], float x, float y) { return x >= r[0] && y >= r[1] && x < r[2] && y < r[3]; }
bool insideBox(const float (&box)[4], float x, float y) {
  return x >= box[0] && y >= box[1] && x < box[0] + box[2] && y < box[1] + box[3];
}

// Keeps the position and modifiers and changes just the kind, so a view can be told that the
// pointer left it while the real event goes elsewhere.
TVUEvent leftCopy(const TVUEvent& e) {
  TVUEvent left = e;
  left.kind = TVU_EVENT_EXIT;
  return left;
}

}  // namespace

uint32_t lastEventModifiers() { return gLastModifiers; }

// Accepts -1 as "no slot" and returns false, so callers can pass focusedSlot() or a stored index
// unchecked. The view's requests are taken even when it did not use the event.
bool Chrome::slotEvent(int32_t index, const TVUEvent& e) {
  if (index < 0 || static_cast<uint32_t>(index) >= slots.count) return false;
  PaneSlot& s = slots[static_cast<uint32_t>(index)];
  TVUEvent moved = e;
  moved.x -= s.content[0];
  moved.y -= s.content[1];
  const bool used = s.view->handleEvent(moved);
  if (s.view->dirty) dirty = 1;
  takeRequests(static_cast<uint32_t>(index));
  return used;
}

bool Chrome::event(const TVUEvent& e) {
  // Stored before any routing, so a control pressed by this very event reads its modifiers and not
  // those of the event before.
  gLastModifiers = e.modifiers;
  if (!isPointerEvent(e.kind)) {
    if (chromeKey(e)) return true;
    // Escape restores a maximized pane only as a last step, after the window's own keys and the
    // focused pane have both declined it.
    const bool used = slotEvent(focusedSlot(), e);
    if (!used && e.kind == TVU_EVENT_KEY_DOWN && e.key == TVU_KEY_ESCAPE && layout_.maximized) {
      perform("pane.maximize");
      return true;
    }
    return used;
  }
  // Control held over a wheel turn or a click is a chord (Ctrl+wheel zooms), never a tap.
  if (ctrlDown && e.kind != TVU_EVENT_MOVE && e.kind != TVU_EVENT_EXIT) ctrlUsed = 1;

  if (pressSlot >= 0) {
    if (e.kind == TVU_EVENT_RELEASE || e.kind == TVU_EVENT_DRAG_OUT) {
      const int32_t s = pressSlot;
      // Cleared before the pane gets its last event, so whatever that event sets off already finds
      // the gesture over. A new press or a plain move is not captured and takes the normal route
      // below.
      pressSlot = -1;
      slotEvent(s, e);
      return true;
    }
    if (e.kind != TVU_EVENT_PRESS && e.kind != TVU_EVENT_MOVE) {
      slotEvent(pressSlot, e);
      return true;
    }
  }

  if (picker.open) {
    const bool inPicker = e.x >= picker.anchor[0] && e.x < picker.anchor[0] + picker.size[0] &&
                          e.y >= picker.anchor[1] && e.y < picker.anchor[1] + picker.size[1];
    // The press that closes the picker is swallowed as well: it does not also act on what lies
    // under the pointer.
    if (e.kind == TVU_EVENT_PRESS && !inPicker) {
      closePicker();
    } else {
      View::event(e);
    }
    return true;
  }

  const float slop = e.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0;
  const int32_t hit = targets.hitAt(e.x, e.y, 0, slop);
  const uint32_t part = hit >= 0 ? targets.targets[hit].data[0] : kPartNone;
  const uint32_t value = hit >= 0 ? targets.targets[hit].data[1] : 0;

  // Each path through this block returns true, so nothing beneath an open menu reacts to a pointer
  // event that gets here.
  if (menuOpen && !menuHosted) {
    if (e.kind == TVU_EVENT_PRESS || e.kind == TVU_EVENT_SECONDARY_PRESS) {
      if (part == kPartMenuTitle || part == kPartMenuRow) {
        View::event(e);
        return true;
      }
      // A press on a box's padding or a separator keeps the menu; anywhere else closes it.
      const bool inBoxes = insideBox(menuBox, e.x, e.y) || (subRow >= 0 && insideBox(subBox, e.x, e.y));
      if (!inBoxes) closeMenu();
      return true;
    }
    if (e.kind == TVU_EVENT_MOVE && part == kPartMenuRow && value < menuRowList.count) {
      const int32_t row = static_cast<int32_t>(value);
      const ChromeMenuRow& r = menuRowList[value];
      // Menu rows form one flat list with depths. With subRow 2 at depth 0, a pointer over row 4
      // at depth 1 is in the open submenu and moves only subHighlight. Otherwise menuHighlight
      // moves, a header is chosen, and a plain row closes the submenu.
      if (subRow >= 0 && row > subRow && r.depth > menuRowList[static_cast<uint32_t>(subRow)].depth) {
        subHighlight = row;
      } else {
        menuHighlight = row;
        if (r.kind == kRowHeader) {
          // The comparison keeps further moves over the same header from choosing it again.
          if (subRow != row) chooseRow(row);
        } else if (subRow >= 0) {
          subRow = subHighlight = -1;
          markLayout();
        }
      }
      top->dirty = 1;
      dirty = 1;
      View::event(e);
      return true;
    }
    if (e.kind == TVU_EVENT_MOVE && part == kPartMenuTitle && barMenu >= 0) {
      if (static_cast<int32_t>(value) != barMenu) openBarMenu(static_cast<int32_t>(value), false);
      return true;
    }
    View::event(e);
    return true;
  }

  // The first of these handlers to claim the event ends the routing, so their order is their
  // priority. A divider drag already under way is offered events of each kind here; the test
  // further down, which can start one, passes only presses and moves.
  if (newsScroll(e)) return true;
  if (dockEvent(e)) return true;
  if (dividerDrag >= 0 && dividerEvent(e)) return true;
  if (trayEvent(e)) return true;
  if (e.kind == TVU_EVENT_PRESS && trayGrab >= 0) {
    // The handle takes the press, but a finger's movement drags the tray rather than panning.
    const bool used = View::event(e);
    tapPending = 0;
    return used;
  }
  const bool splitShown = !compact && !(layout_.maximized && slotOf(layout_.maximized) >= 0);
  if (splitShown && (e.kind == TVU_EVENT_PRESS || e.kind == TVU_EVENT_MOVE) && dividerEvent(e)) {
    // The divider takes the pointer from the pane it was over, so that pane is sent an exit and
    // does not keep its hover state.
    if (hoverSlot >= 0) slotEvent(hoverSlot, leftCopy(e));
    hoverSlot = -1;
    return true;
  }

  const int32_t s = slotAt(e.x, e.y);
  const PaneSlot* slot = s >= 0 ? &slots[static_cast<uint32_t>(s)] : nullptr;
  // A window control lying over a pane's content wins, as hit must be negative for the event to
  // count as the pane's.
  const bool inContent = slot && hit < 0 && inside(slot->content, e.x, e.y);
  const bool onBar = slot && e.y < slot->bar[3];

  switch (e.kind) {
    case TVU_EVENT_PRESS:
      // Focuses the pane and only remembers where a dock drag could begin; dockStarted stays 0. A
      // press on the kind control does this and still reaches the control, while other controls on
      // the bar start no drag.
      if (onBar && (hit < 0 || part == kPartKind)) {
        // The pane may be dragged by its bar to dock it elsewhere.
        dockSlot = s;
        dockStarted = 0;
        dockPress[0] = dockPoint[0] = e.x;
        dockPress[1] = dockPoint[1] = e.y;
        focusPane(slot->id);
        if (hit < 0) return true;
        return View::event(e);
      }
      if (hit >= 0) {
        if (slot && !chromeKeys) focusPane(slot->id);
        return View::event(e);
      }
      if (inContent) {
        focusPane(slot->id);
        if (chromeKeys) leaveChrome();
        // From here on, events of this gesture go to this pane even when the pointer is outside
        // its content.
        pressSlot = s;
        slotEvent(s, e);
        return true;
      }
      return View::event(e);
    case TVU_EVENT_MOVE:
    case TVU_EVENT_EXIT: {
      // Moving from slot 0 to slot 2 sends an exit to slot 0, then an exit to the window's own
      // controls, then the move to slot 2. The cursor is copied last because the move may have
      // changed it.
      const int32_t hovered = e.kind == TVU_EVENT_MOVE && inContent ? s : -1;
      if (hoverSlot >= 0 && hoverSlot != hovered) slotEvent(hoverSlot, leftCopy(e));
      hoverSlot = hovered;
      if (hovered < 0) return View::event(e);
      View::event(leftCopy(e));  // the window's own hover clears
      slotEvent(hovered, e);
      cursor = slot->view->cursor;
      return true;
    }
    case TVU_EVENT_SCROLL:
    case TVU_EVENT_MAGNIFY:
    case TVU_EVENT_UNSENT_POINTER:
      return inContent ? slotEvent(s, e) : View::event(e);
    case TVU_EVENT_SECONDARY_PRESS:
      if (onBar) {
        openPopup(1, slot->id, e.x, e.y, false);
        return true;
      }
      if (part == kPartWorkspace) {
        openPopup(2, 0, e.x, e.y, false);
        return true;
      }
      return inContent && slotEvent(s, e);
    default:
      return View::event(e);
  }
}

bool Chrome::chromeKey(const TVUEvent& e) {
  const bool ownMenus = platformKind == kPlatformWindows || platformKind == kPlatformWeb;
  // A tap is Control pressed and released with nothing between. Control, C, release leaves
  // ctrlUsed at 1 and does nothing; a bare tap turns keyboardNav on at the first stop that can
  // take focus, or leaves it if it was on. Without ownMenus the key passes on to the focused pane.
  if (e.key == TVU_KEY_CONTROL) {
    if (e.kind == TVU_EVENT_KEY_DOWN) {
      ctrlDown = 1;
      ctrlUsed = 0;
    } else if (e.kind == TVU_EVENT_KEY_UP && ctrlDown) {
      ctrlDown = 0;
      if (!ctrlUsed && ownMenus) {
        if (keyboardNav) {
          leaveChrome();
        } else {
          keyboardNav = 1;
          cycle(0);
        }
        markLayout();
      }
    }
    return ownMenus;
  }
  if (e.kind != TVU_EVENT_KEY_DOWN) return false;
  if (ctrlDown) ctrlUsed = 1;
  if (picker.open) return pickerKey(e);
  if (menuOpen && !menuHosted) return menuKey(e);
  if (e.key == TVU_KEY_ESCAPE && dockSlot >= 0 && dockStarted) {
    cancelDock();
    return true;
  }

  // Other modifier bits are masked out so that the comparisons with 0 and with a single modifier
  // hold.
  const uint32_t mods = e.modifiers & (TVU_MOD_SHIFT | TVU_MOD_CONTROL | TVU_MOD_OPTION | TVU_MOD_COMMAND);
  if (ownMenus) {
    const bool letters = mods == TVU_MOD_OPTION || (keyboardNav && (mods == 0 || mods == TVU_MOD_SHIFT));
    if (e.key == TVU_KEY_CHARACTER && letters) {
      // The physical key names the letter: Option changes the typed character on some keyboards.
      uint32_t c = e.physical ? e.physical : e.character;
      if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
      uint32_t count = 0;
      const MenuRow* rows = menuEntries(platformKind, &count);
      int32_t top = -1;
      for (uint32_t i = 0; i < count; ++i) {
        if (rows[i].kind != kMenuTop) continue;
        // openBarMenu takes the position among the menus, not the row index. For the rows top,
        // item, item, top, the second menu is row 3 but has top = 1.
        ++top;
        if (rows[i].letter == 0 || rows[i].letter != c) continue;
        keyboardNav = 0;
        chromeKeys = 1;
        openBarMenu(top, true);
        return true;
      }
    }
    if (e.key == kKeyF10 && mods == 0) {
      chromeKeys = 1;
      openBarMenu(0, true);
      return true;
    }
  }
  if (e.key == kKeyF6) {
    // cycle returns false once it passes either end, and focus then goes back to the panes.
    if (!cycle(mods & TVU_MOD_SHIFT ? -1 : 1)) leaveChrome();
    return true;
  }
  if (chromeKeys) {
    switch (e.key) {
      case TVU_KEY_ESCAPE: leaveChrome(); return true;
      case TVU_KEY_LEFT:
      case TVU_KEY_RIGHT:
      case TVU_KEY_UP:
      case TVU_KEY_DOWN: {
        const int32_t f = focusId ? targets.find(focusId) : -1;
        // This break leaves only the first switch; an arrow key away from a divider still reaches
        // the second one.
        if (f < 0 || targets.targets[f].data[0] != kPartDivider) break;
        const bool more = e.key == TVU_KEY_RIGHT || e.key == TVU_KEY_DOWN;
        activate(targets.targets[f], more ? kActionIncrement : kActionDecrement);
        return true;
      }
      default: break;
    }
    switch (e.key) {
      case TVU_KEY_RETURN:
      case TVU_KEY_TAB:
      case TVU_KEY_SPACE: return View::event(e);
      case TVU_KEY_LEFT:
      case TVU_KEY_RIGHT:
        if (keyboardNav) {
          View::event(e);
          return true;
        }
        break;
      default: break;
    }
  }

  const int32_t focused = focusedSlot();
  const uint32_t scope = focused >= 0 && slots[static_cast<uint32_t>(focused)].kind == kPaneCode ? kScopeCode : kScopeOther;
  const int row = commandForChord(platformKind, scope, chordOfEvent(e));
  if (row < 0) return false;
  // The host's own undo comes before the pane's, which would take the keys for itself.
  const bool toPane = commandAt(static_cast<uint32_t>(row)).handler == kHandlerPane && !hostUndoes(row);
  // A pane command is first offered to the pane as the plain key event, and performRow runs only
  // if the pane declines. Chords missing from the table returned false above, which makes
  // Chrome::event pass the key to the pane.
  if (toPane && slotEvent(focused, e)) return true;
  performRow(row);
  return true;
}

// Stops are numbered 0 for the toolbar, 1 to n for the pane bars, n + 1 for the dividers and n + 2
// for the compact group; stops with no usable target are skipped. With two panes the last stop is
// 4, so going forward from it gives 5 and returns false. The layout is ensured first because slots
// and targets are read from it.
bool Chrome::cycle(int32_t direction) {
  ensureLayout();
  const int32_t n = static_cast<int32_t>(slots.count);
  const int32_t last = n + 2;
  auto stopOf = [&](const Target& t) -> int32_t {
    if (t.layer == kGroupToolbar) return 0;
    if (t.layer >= kGroupPaneBase && t.layer < kGroupPaneBase + slots.count) {
      return t.data[0] == kPartPaneContent ? -1 : static_cast<int32_t>(t.layer - kGroupPaneBase) + 1;
    }
    if (t.layer == kGroupDividers) return n + 1;
    if (t.layer == kGroupCompact) return n + 2;
    return -1;
  };
  // leaveChrome sets chromeStop to -1, so going forward from a pane starts at 0; going backward
  // from a pane starts at the last stop instead.
  int32_t start = direction == 0 ? 0 : chromeStop + direction;
  if (direction < 0 && !chromeKeys) start = last;
  Array<int32_t> order;
  order.init(allocator);
  readingOrder(&order);
  bool found = false;
  for (int32_t k = 0; k < n + 3 && !found; ++k) {
    if (start < 0 || start > last) {
      if (direction != 0) break;
      start = 0;
    }
    for (uint32_t i = 0; i < order.count; ++i) {
      const Target& t = targets.targets[order[i]];
      if (!t.actions || (t.flags & kTargetDisabled) || stopOf(t) != start) continue;
      focusId = t.id;
      chromeStop = start;
      chromeKeys = 1;
      for (uint32_t j = 0; j < slots.count; ++j) slots[j].view->setFocused(false);
      dirty = 1;
      found = true;
      break;
    }
    start += direction < 0 ? -1 : 1;
  }
  order.destroy();
  return found;
}

void Chrome::leaveChrome() {
  // Read before the fields are cleared, so the action is queued only if there was a focus to
  // leave.
  const bool wasIn = chromeKeys || focusId;
  chromeKeys = 0;
  keyboardNav = 0;
  chromeStop = -1;
  focusId = 0;
  markLayout();
  if (wasIn) queue(kActionLeaveChrome, static_cast<int32_t>(layout_.focused), 0, nullptr, nullptr);
}

}  // namespace tvu
