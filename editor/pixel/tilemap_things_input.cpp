// The things layer's input: switching layers, the pointer gestures that place,
// remove, pick, select, marquee and move things (with touches that wait to
// become a tap, a drag or a press-and-hold), the keys, the pixel commands and
// the undo and redo titles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"
#include "editor/prefs/prefs.h"
#include "engine/utf8_cut.h"

namespace tvu::pixel {
namespace {

constexpr uint32_t kThingsEventCancel = TVU_EVENT_DRAG_OUT;
// Two existing event kinds get a meaning of their own on this canvas: DRAG_OUT abandons the
// gesture, and UNSENT_POINTER tells a waiting touch that it has been held.
constexpr uint32_t kEventHold = TVU_EVENT_UNSENT_POINTER;

// The "one" forms serve counts of 0 and 1, the "many" forms counts from 2. Rows are found by step
// kind, so their order must match the kinds that undoWhat reports.
struct StepTitles {
  const char* undoOne;
  const char* undoMany;
  const char* redoOne;
  const char* redoMany;
};

// By step kind; a kind without a count has its one form twice.
// tavlo-texts: every text
constexpr StepTitles kStepTitles[] = {
    {"Undo", "Undo", "Redo", "Redo"},
    {"Undo Place Thing", "Undo Place {count} Things", "Redo Place Thing", "Redo Place {count} Things"},
    {"Undo Replace Thing", "Undo Replace {count} Things", "Redo Replace Thing", "Redo Replace {count} Things"},
    {"Undo Move Thing", "Undo Move {count} Things", "Redo Move Thing", "Redo Move {count} Things"},
    {"Undo Remove Thing", "Undo Remove {count} Things", "Redo Remove Thing", "Redo Remove {count} Things"},
    {"Undo Cut Thing", "Undo Cut {count} Things", "Redo Cut Thing", "Redo Cut {count} Things"},
    {"Undo Paste Thing", "Undo Paste {count} Things", "Redo Paste Thing", "Redo Paste {count} Things"},
    {"Undo Add Kind", "Undo Add Kind", "Redo Add Kind", "Redo Add Kind"},
    {"Undo Rename Things", "Undo Rename Things", "Redo Rename Things", "Redo Rename Things"},
    {"Undo Add Property \u201C{key}\u201D", "Undo Add Property \u201C{key}\u201D", "Redo Add Property \u201C{key}\u201D",
     "Redo Add Property \u201C{key}\u201D"},
    {"Undo Set \u201C{key}\u201D", "Undo Set \u201C{key}\u201D on {count} Things", "Redo Set \u201C{key}\u201D",
     "Redo Set \u201C{key}\u201D on {count} Things"},
    {"Undo Rename Property \u201C{key}\u201D", "Undo Rename Property \u201C{key}\u201D",
     "Redo Rename Property \u201C{key}\u201D", "Redo Rename Property \u201C{key}\u201D"},
    {"Undo Change Type of \u201C{key}\u201D", "Undo Change Type of \u201C{key}\u201D",
     "Redo Change Type of \u201C{key}\u201D", "Redo Change Type of \u201C{key}\u201D"},
    {"Undo Remove Property \u201C{key}\u201D", "Undo Remove \u201C{key}\u201D from {count} Things",
     "Redo Remove Property \u201C{key}\u201D", "Redo Remove \u201C{key}\u201D from {count} Things"},
    {"Undo Link \u201C{key}\u201D", "Undo Link \u201C{key}\u201D", "Redo Link \u201C{key}\u201D",
     "Redo Link \u201C{key}\u201D"},
    {"Undo Unlink \u201C{key}\u201D", "Undo Unlink \u201C{key}\u201D", "Redo Unlink \u201C{key}\u201D",
     "Redo Unlink \u201C{key}\u201D"},
};

// The i-th of n even steps along delta, rounded to the nearest cell. The product is taken as a
// double so that it can't overflow; n must not be zero, which the loop in the drag case ensures.
int32_t roundedShare(int32_t delta, int32_t i, int32_t n) {
  return static_cast<int32_t>(std::lround(static_cast<double>(i) * delta / n));
}

}  // namespace

std::string TilemapView::undoTitle(bool redo) const {
  uint8_t kind = 0;
  unsigned count = 0;
  std::string key;
  document.undoWhat(redo, &kind, &count, &key);
  // A kind past the table's end falls back to the first row, the plain "Undo" or "Redo".
  if (kind >= std::size(kStepTitles)) kind = 0;
  const StepTitles& t = kStepTitles[kind];
  const char* format = redo ? (count < 2 ? t.redoOne : t.redoMany) : (count < 2 ? t.undoOne : t.undoMany);
  std::string title = filled(format, {numberArg("count", count), textArg("key", key.c_str())});
  // The title is cut after the key has been filled in, since a long key is what makes it too long.
  title.resize(tvUtf8FitLength(title, tilemap::kTitleBytes));
  return title;
}

// drawThingMarks shows this cell until another replaces it or a call with -1, -1 clears it.
void TilemapView::refuse(int32_t row, int32_t column) {
  refusedCell[0] = row;
  refusedCell[1] = column;
}

// A switch during a gesture or a finger pan is ignored without notice, so a caller that depends on
// the new layer must check thingsLayer afterwards, as thingsKey does for 't'.
void TilemapView::setLayer(bool things) {
  TilemapDoc& d = document;
  if (thingDrag != tilemap::kGestureNone || fingerPanning || things == d.thingsLayer) return;
  if (picking) cancelPick();
  if (things) {
    if (d.floating) d.dropFloating();
    d.paintTags = false;
    // These four are the tools that thingAt has a case for; with another one a press on this layer
    // would do nothing.
    if (d.tool != kToolPencil && d.tool != kToolEraser && d.tool != kToolEyedropper && d.tool != kToolSelect) {
      d.tool = kToolPencil;
    }
    // The palette has to be up to date before its first entry can become the brush. A brush chosen
    // earlier is kept.
    syncPalette();
    if (d.brushName.empty() && !palette.empty()) d.brushName = palette.front().name;
  } else {
    d.cancelThings();
  }
  d.thingsLayer = things;
  refuse(-1, -1);
  d.viewGeneration += 1;
  edited();
}

// Starts the current tool's gesture at a cell, whereas the document's thingAt only looks a cell
// up. A mouse press calls it at once; a touch calls it later, with the pressed cell, from the drag
// or the release. The eyedropper finishes here and leaves thingDrag as it was.
void TilemapView::thingAt(int32_t row, int32_t column) {
  TilemapDoc& d = document;
  switch (d.tool) {
    case kToolPencil:
    case kToolEraser:
      // Opens the step that the whole stroke is written into; thingsEnd closes it with end(),
      // cancelThingGesture drops it with cancel().
      d.begin();
      thingDrag = tilemap::kGestureThingPaint;
      paintCell[0] = row;
      paintCell[1] = column;
      if (d.tool == kToolPencil) d.place(row, column);
      else d.removeThing(row, column);
      break;
    case kToolEyedropper: d.pickThing(row, column); break;
    case kToolSelect:
      if (d.thingAt(row, column) != nullptr) {
        const bool was = d.thingSelected(row, column);
        if (pressAdds) {
          d.selectThing(row, column, true);
          // A Shift press on a selected thing takes it out of the selection, and thingsEnd must
          // then not move the rest, however far the pointer went.
          pressDeselected = was;
        } else if (!was) {
          // Only a thing that was not selected replaces the selection. A plain press on a selected
          // one keeps the group, so that it can be dragged together.
          d.selectThing(row, column, false);
        }
        thingDrag = tilemap::kGestureThingMove;
        // A double click narrows the selection to this thing, also with Shift held, so the note
        // that it was deselected no longer holds.
        if (clickCount >= 2) {
          d.selectThing(row, column, false);
          pressDeselected = false;
          focusFirstProp();
        }
      } else {
        thingDrag = tilemap::kGestureMarquee;
        marquee = CellRect{row, column, row, column};
      }
      break;
    default: break;
  }
  d.viewGeneration += 1;
}

// Of the gestures, painting has already written to the document and needs cancel(). A move of
// placed things and a marquee exist only in moveDelta and marquee, so clearing those is enough.
void TilemapView::cancelThingGesture() {
  if (thingDrag == tilemap::kGestureThingPaint) document.cancel();
  thingDrag = tilemap::kGestureNone;
  moveDelta[0] = moveDelta[1] = 0;
  marquee.row1 = marquee.column1 = -1;
  menuOnRelease = false;
  document.viewGeneration += 1;
}

// Turns the finished gesture into its edit. swap is handed on to moveThings. A refused drop or
// move reports the cell in rr and rc, which is then marked.
void TilemapView::thingsEnd(bool swap) {
  TilemapDoc& d = document;
  int32_t rr = -1;
  int32_t rc = -1;
  switch (thingDrag) {
    case tilemap::kGestureThingMove:
      if (d.thingsFloating) {
        if (!d.dropThings(&rr, &rc)) refuse(rr, rc);
      } else if ((moveDelta[0] != 0 || moveDelta[1] != 0) && !pressDeselected) {
        if (!d.moveThings(moveDelta[0], moveDelta[1], swap, &rr, &rc)) refuse(rr, rc);
      } else if (menuOnRelease) {
        // Reached by a hold that was let go without moving. The gesture ends before the menu
        // opens, because setLayer, for one, ignores calls while thingDrag is set.
        thingDrag = tilemap::kGestureNone;
        openThingsMenu(menuPoint[0], menuPoint[1]);
      }
      break;
    case tilemap::kGestureMarquee: {
      // A marquee that never grew beyond an empty cell is a click on nothing: it clears the
      // selection, unless Shift was down at the press.
      const bool oneCell = marquee.row0 == marquee.row1 && marquee.column0 == marquee.column1;
      if (!oneCell || d.thingAt(marquee.row0, marquee.column0) != nullptr) {
        d.selectThingsIn(marquee, pressAdds);
      } else if (!pressAdds) {
        d.deselectThings();
      }
      break;
    }
    case tilemap::kGestureThingPaint: d.end(); break;
    default: break;
  }
  thingDrag = tilemap::kGestureNone;
  moveDelta[0] = moveDelta[1] = 0;
  marquee = CellRect{};
  pressDeselected = false;
  menuOnRelease = false;
  d.viewGeneration += 1;
  edited();
}

// Returns whether the event was used. Mouse presses act at once, while a touch stays pending:
// leaving the pressed cell makes it a drag, letting go a tap, and holding it on a thing a move.
// Shift counts as it was at the press, Option as it is at the release.
bool TilemapView::thingsCanvasEvent(const TVUEvent& e) {
  TilemapDoc& d = document;
  int32_t row = 0;
  int32_t column = 0;
  cellAt(e.x, e.y, &row, &column);
  switch (e.kind) {
    case TVU_EVENT_PRESS:
      // The pan gets the press first, before anything of the last gesture is reset.
      if (fingerPanPress(e)) return true;
      refuse(-1, -1);
      pressCell[0] = row;
      pressCell[1] = column;
      moveDelta[0] = moveDelta[1] = 0;
      menuPoint[0] = e.x;
      menuPoint[1] = e.y;
      pressDeselected = false;
      menuOnRelease = false;
      pressAdds = (e.modifiers & TVU_MOD_SHIFT) != 0;
      clickCount = std::max<int32_t>(1, static_cast<int32_t>(e.clicks));
      // Floating things take the press whatever the tool is, and a touch does not wait here
      // either.
      if (d.thingsFloating) {
        d.moveThingFloat(row, column);
        thingDrag = tilemap::kGestureThingMove;
      } else if (e.pointer == TVU_POINTER_TOUCH) {
        thingDrag = tilemap::kGestureTouchPending;
      } else {
        thingAt(row, column);
      }
      break;
    case TVU_EVENT_DRAG:
      if (fingerPanning) return fingerPan(e);
      hoverAt(e.x, e.y);
      if (thingDrag == tilemap::kGestureTouchPending) {
        if (row == pressCell[0] && column == pressCell[1]) return true;
        // The gesture starts at the pressed cell, then the switch below handles the current one. A
        // touch dragged from column 3 to 4 with the pencil therefore places things in both.
        thingAt(pressCell[0], pressCell[1]);
      }
      switch (thingDrag) {
        case tilemap::kGestureThingMove:
          if (d.thingsFloating) {
            d.moveThingFloat(row, column);
          } else {
            // Measured from the press and not added up, so dragging back to the first cell gives
            // zero and the release moves nothing.
            moveDelta[0] = row - pressCell[0];
            moveDelta[1] = column - pressCell[1];
          }
          break;
        case tilemap::kGestureMarquee:
          // Taking the smaller and larger of each keeps the corners in order in any direction: a
          // press at row 5, column 5 dragged to row 2, column 7 covers rows 2 to 5 and columns 5
          // to 7.
          marquee = CellRect{std::min(row, pressCell[0]), std::min(column, pressCell[1]), std::max(row, pressCell[0]),
                             std::max(column, pressCell[1])};
          break;
        case tilemap::kGestureThingPaint: {
          const int32_t dr = row - paintCell[0];
          const int32_t dc = column - paintCell[1];
          // Events can skip cells, so the gap is filled with one cell per step along the longer
          // side. From row 0, column 0 to row 2, column 5 these are (0,1), (1,2), (1,3), (2,4) and
          // (2,5). The start was painted before, so i begins at 1.
          const int32_t n = std::max(std::abs(dr), std::abs(dc));
          for (int32_t i = 1; i <= n; ++i) {
            const int32_t r = paintCell[0] + roundedShare(dr, i, n);
            const int32_t c = paintCell[1] + roundedShare(dc, i, n);
            if (d.tool == kToolEraser) d.removeThing(r, c);
            else d.place(r, c);
          }
          paintCell[0] = row;
          paintCell[1] = column;
          break;
        }
        default: break;
      }
      d.viewGeneration += 1;
      break;
    case TVU_EVENT_RELEASE:
      if (fingerPanning) return fingerPan(e);
      if (thingDrag == tilemap::kGestureNone) return false;
      if (thingDrag == tilemap::kGestureTouchPending) {
        thingAt(pressCell[0], pressCell[1]);
        // The eyedropper starts no gesture, so the pending state would otherwise outlive the tap.
        if (thingDrag == tilemap::kGestureTouchPending) thingDrag = tilemap::kGestureNone;
      }
      thingsEnd((e.modifiers & TVU_MOD_OPTION) != 0);
      return true;
    case kEventHold:
      // Holding works with every tool, but only on a thing. It becomes a move that opens the menu
      // if the finger lifts without a shift. A thing outside the selection becomes the whole
      // selection first.
      if (thingDrag == tilemap::kGestureTouchPending && d.thingAt(pressCell[0], pressCell[1]) != nullptr) {
        if (!d.thingSelected(pressCell[0], pressCell[1])) d.selectThing(pressCell[0], pressCell[1], false);
        thingDrag = tilemap::kGestureThingMove;
        menuOnRelease = true;
        d.viewGeneration += 1;
        break;
      }
      return thingDrag != tilemap::kGestureNone;
    case kThingsEventCancel: {
      // A running pan is ended first; the gesture, if there is one, is cancelled as well.
      const bool panned = fingerPanning && fingerPan(e);
      if (thingDrag == tilemap::kGestureNone) return panned;
      cancelThingGesture();
      break;
    }
    default: return false;
  }
  edited();
  return true;
}

bool TilemapView::thingsCommand(uint32_t c) {
  TilemapDoc& d = document;
  int32_t rr = -1;
  int32_t rc = -1;
  switch (c) {
    case TVU_PIXEL_SELECT_ALL:
      // Floating things are given up before the selection changes.
      d.cancelThings();
      d.selectAllThings();
      break;
    case TVU_PIXEL_DESELECT:
      d.cancelThings();
      d.deselectThings();
      break;
    case TVU_PIXEL_CLEAR_SELECTION: d.deleteThings(); break;
    case TVU_PIXEL_COPY: d.copyThings(); break;
    case TVU_PIXEL_CUT: d.cutThings(); break;
    case TVU_PIXEL_PASTE: {
      const ThingClipboard& clip = thingClipboard();
      int32_t row = clip.originRow;
      int32_t column = clip.originColumn;
      // The hovered cell wins over the place the things were copied from, which serves when there
      // is no pointer over the canvas.
      if (hovering && d.cellWidth > 0 && d.cellHeight > 0) {
        row = hoverPixel[1] / d.cellHeight;
        column = hoverPixel[0] / d.cellWidth;
      }
      if (d.pasteThings(row, column)) d.tool = kToolSelect;
      break;
    }
    case TVU_PIXEL_COMMIT_FLOATING:
      if (!d.dropThings(&rr, &rc)) refuse(rr, rc);
      break;
    case TVU_PIXEL_CANCEL_FLOATING:
      // Cancelling goes in two stages: the first call gives up the float, and a later one clears
      // the selection.
      if (d.thingsFloating) d.cancelThings();
      else d.deselectThings();
      break;
    default: return false;
  }
  d.viewGeneration += 1;
  edited();
  return true;
}

bool TilemapView::thingsKey(const TVUEvent& e) {
  TilemapDoc& d = document;
  uint32_t ch = e.character;
  // Folds capitals so that the letters work with Shift or Caps Lock too.
  if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
  switch (e.key) {
    case TVU_KEY_CHARACTER:
      switch (ch) {
        case 'b': setTool(kToolPencil); return true;
        case 'e': setTool(kToolEraser); return true;
        case 'i': setTool(kToolEyedropper); return true;
        case 'm': setTool(kToolSelect); return true;
        case 'n':
          d.showNames = !d.showNames;
          d.viewGeneration += 1;
          edited();
          return true;
        case 'l': setLayer(false); return true;
        case 't':
          setLayer(false);
          // setLayer may have ignored the call, and tags must not be switched on while the things
          // layer is still showing.
          if (!d.thingsLayer) d.paintTags = true;
          edited();
          return true;
        // These two letters are reported as used although nothing happens on this layer.
        case 'g':
        case 'u': return true;
        default: return false;
      }
    case TVU_KEY_LEFT:
    case TVU_KEY_RIGHT:
    case TVU_KEY_UP:
    case TVU_KEY_DOWN: {
      const int32_t dr = e.key == TVU_KEY_UP ? -1 : e.key == TVU_KEY_DOWN ? 1 : 0;
      const int32_t dc = e.key == TVU_KEY_LEFT ? -1 : e.key == TVU_KEY_RIGHT ? 1 : 0;
      if (d.thingsFloating) {
        d.moveThingFloat(d.floatThingsRow + dr, d.floatThingsColumn + dc);
      } else if (!d.thingSelection.empty()) {
        int32_t rr = -1;
        int32_t rc = -1;
        // A move that succeeds also clears the mark of an earlier refusal.
        if (d.moveThings(dr, dc, (e.modifiers & TVU_MOD_OPTION) != 0, &rr, &rc)) refuse(-1, -1);
        else refuse(rr, rc);
      } else {
        return false;
      }
      d.viewGeneration += 1;
      edited();
      return true;
    }
    case TVU_KEY_BACKSPACE:
    case TVU_KEY_FORWARD_DELETE:
      if (d.thingSelection.empty()) return false;
      return thingsCommand(TVU_PIXEL_CLEAR_SELECTION);
    case TVU_KEY_ESCAPE:
      // Escape undoes one thing per press, the innermost first: the pick, then the running
      // gesture, then the float or the selection. Only when none is left does the key go on to
      // View.
      if (picking) {
        cancelPick();
        edited();
        return true;
      }
      if (thingDrag != tilemap::kGestureNone) {
        cancelThingGesture();
        edited();
        return true;
      }
      if (d.thingsFloating || !d.thingSelection.empty()) return thingsCommand(TVU_PIXEL_CANCEL_FLOATING);
      return View::event(e);
    case TVU_KEY_RETURN:
      if (d.thingsFloating) return thingsCommand(TVU_PIXEL_COMMIT_FLOATING);
      return View::event(e);
    default: return View::event(e);
  }
}

}  // namespace tvu::pixel
