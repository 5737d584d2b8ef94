// The tilemap view's input: events dispatched to the resize sheet, the canvas
// gestures (painting, rectangles, selecting, moving floating cells, finger
// panning), the tileset picker or the View; the keys; and the activation of
// its targets.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/pixel/tilemap_view.h"
#include "editor/prefs/prefs.h"

namespace tvu::pixel {
namespace {

// The two users treat this differently: canvasEvent() cancels its edit, while pickerEvent() just
// ends the drag and keeps the brush.
constexpr uint32_t kMapEventCancel = TVU_EVENT_DRAG_OUT;

// Makes an ordered rectangle, both ends included, from two corners in either order: (5, 2) and (3,
// 7) give rows 3 to 5 and columns 2 to 7.
CellRect spanned(int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
  return CellRect{std::min(r0, r1), std::min(c0, c1), std::max(r0, r1), std::max(c0, c1)};
}

}  // namespace

// The floor matters left of and above the map. With 32-pixel cells on screen, a point 10 pixels
// left of the origin is in column -1, where a plain cast would say 0. The result may lie outside
// the map, so callers check or clamp it.
void TilemapView::cellAt(float x, float y, int32_t* row, int32_t* column) const {
  *row = static_cast<int32_t>(std::floor((y - origin[1]) / (static_cast<float>(document.cellHeight) * zoom)));
  *column = static_cast<int32_t>(std::floor((x - origin[0]) / (static_cast<float>(document.cellWidth) * zoom)));
}

void TilemapView::applyAt(int32_t row, int32_t column) {
  TilemapDoc& d = document;
  // A stroke may leave the map and come back; the cells outside are skipped.
  if (!d.inside(row, column)) return;
  switch (d.tool) {
    // The press cell goes along with every stamp of a stroke, so all of them share one origin for
    // a brush of several tiles.
    case kToolPencil: d.stamp(row, column, pressCell[0], pressCell[1]); break;
    case kToolEraser:
      if (d.paintTags) d.setTag(row, column, 0);
      else d.erase(row, column);
      break;
    case kToolFill: d.bucket(row, column); break;
    case kToolEyedropper: d.pick(row, column); break;
    // Rectangle and Select never act cell by cell; canvasEvent() handles them as gestures.
    default: break;
  }
}

// Keeps the open sheet modal: a press reaches View only on a target of the sheet's layer and is
// swallowed elsewhere. Other events are passed on but reported as handled, so nothing behind the
// sheet reacts.
bool TilemapView::sheetPointerEvent(const TVUEvent& e) {
  if (e.kind == TVU_EVENT_PRESS) {
    const int32_t index = pressedTarget(e);
    if (index >= 0 && targets.targets[index].layer == tilemap::kLayerSheet) return View::event(e);
    return true;
  }
  View::event(e);
  return true;
}

// The order of the checks is the order of priority: empty pane, damaged file, kind card, reference
// picking, resize sheet, then normal input. Only picking lets events it does not use fall through
// to the stages below.
bool TilemapView::event(const TVUEvent& e) {
  if (emptyPane) return View::event(e);
  if (damaged) return damagedEvent(e);
  if (kindCardOpen && document.thingsLayer && !resize.open) {
    if (e.kind == TVU_EVENT_KEY_DOWN) {
      // Return and Escape act on the card only while fieldSerial is 0, and Return also needs
      // focusId to be 0; otherwise the key goes to View.
      if (fieldSerial == 0 && e.key == TVU_KEY_RETURN && focusId == 0) {
        addKindFromCard();
        return true;
      }
      if (fieldSerial == 0 && e.key == TVU_KEY_ESCAPE) {
        kindCardOpen = false;
        edited();
        return true;
      }
      return View::event(e);
    }
    return sheetPointerEvent(e);
  }
  if (picking && document.thingsLayer) {
    if (e.kind == TVU_EVENT_KEY_DOWN && e.key == TVU_KEY_ESCAPE) {
      cancelPick();
      edited();
      return true;
    }
    // Only a press is looked up. For other events the -1 makes onCanvas true, which is harmless
    // because the next test asks for a press again.
    const int32_t index = e.kind == TVU_EVENT_PRESS ? pressedTarget(e) : -1;
    const bool onCanvas = index < 0 || targets.targets[index].data[0] == tilemap::kTagCanvas;
    if (e.kind == TVU_EVENT_PRESS && onCanvas && insideCanvas(e.x, e.y)) {
      // A finger press that pans is not a pick. It falls through to the normal press handling, so
      // the map can be scrolled while picking.
      if (!fingerPans(e)) {
        int32_t row = 0;
        int32_t column = 0;
        cellAt(e.x, e.y, &row, &column);
        pickAt(row, column);
        return true;
      }
    }
  }
  if (resize.open) {
    if (e.kind == TVU_EVENT_KEY_DOWN) return resizeKey(e) || View::event(e);
    return sheetPointerEvent(e);
  }
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      const int32_t index = pressedTarget(e);
      const uint32_t tagKind = index < 0 ? 0 : targets.targets[index].data[0];
      if (tagKind == tilemap::kTagPicker) return pickerEvent(e);
      // A press with no target counts as the canvas if it lies within it, but other targets over
      // the canvas come first.
      if ((index < 0 || tagKind == tilemap::kTagCanvas) && insideCanvas(e.x, e.y)) {
        focusId = 0;
        return document.thingsLayer ? thingsCanvasEvent(e) : canvasEvent(e);
      }
      return View::event(e);
    }
    case TVU_EVENT_SECONDARY_PRESS: {
      const int32_t index = pressedTarget(e);
      const uint32_t tagKind = index < 0 ? 0 : targets.targets[index].data[0];
      if (document.thingsLayer && (index < 0 || tagKind == tilemap::kTagCanvas) && insideCanvas(e.x, e.y)) {
        openThingsMenu(e.x, e.y);
        return true;
      }
      // This range test depends on the property tags being declared next to each other, in order.
      if (index >= 0 && tagKind >= tilemap::kTagPropKey && tagKind <= tilemap::kTagPropRemove) {
        const uint32_t tag = targets.targets[index].data[1];
        // An index past the current rows falls through to View instead of reading outside
        // propKeys.
        if (tag < propKeys.size()) {
          const Target& t = targets.targets[index];
          openPropMenu(propKeys[tag], t.x0, t.y1);
          return true;
        }
      }
      return View::event(e);
    }
    case TVU_EVENT_UNSENT_POINTER:
      if (document.thingsLayer && thingDrag == tilemap::kGestureTouchPending) return thingsCanvasEvent(e);
      return View::event(e);
    case TVU_EVENT_DRAG:
    case TVU_EVENT_RELEASE:
    case kMapEventCancel:
      // Once a drag has begun, its gesture decides who gets the events, not the pointer's
      // position, so a release outside the canvas still ends it. The comparison relies on the
      // things-layer gestures being declared from kGestureThingPaint on.
      if (thingDrag >= tilemap::kGestureThingPaint || (document.thingsLayer && fingerPanning)) return thingsCanvasEvent(e);
      if (thingDrag == tilemap::kGesturePick) return pickerEvent(e);
      if (thingDrag != tilemap::kGestureNone || fingerPanning) return canvasEvent(e);
      return View::event(e);
    case TVU_EVENT_MOVE: {
      hoverAt(e.x, e.y);
      if (document.thingsLayer && document.thingsFloating && insideCanvas(e.x, e.y)) {
        int32_t row = 0;
        int32_t column = 0;
        cellAt(e.x, e.y, &row, &column);
        // Floating things follow the pointer without a button held. Comparing cells first avoids a
        // redraw for every small movement within one cell.
        if (row != document.floatThingsRow || column != document.floatThingsColumn) {
          document.moveThingFloat(row, column);
          document.viewGeneration += 1;
          edited();
        }
      }
      // View sees the move first, and the crosshair is set only when it declines.
      if (View::event(e)) return true;
      const bool inside = insideCanvas(e.x, e.y);
      if (inside && cursor != TVU_CURSOR_CROSSHAIR) {
        cursor = TVU_CURSOR_CROSSHAIR;
        dirty = 1;
      }
      return inside;
    }
    case TVU_EVENT_SCROLL:
    case TVU_EVENT_MAGNIFY: return navigate(e) || View::event(e);
    case TVU_EVENT_KEY_DOWN: return keyDown(e);
    case TVU_EVENT_EXIT: return exitEvent(e);
    default: return View::event(e);
  }
}

// A press opens an edit, a release ends it and a drag-out cancels it, so one whole gesture makes
// one undo step. Each path that clears thingDrag here must also close that edit.
bool TilemapView::canvasEvent(const TVUEvent& e) {
  TilemapDoc& d = document;
  int32_t row = 0;
  int32_t column = 0;
  cellAt(e.x, e.y, &row, &column);
  // Both clamps need a map with at least one row and one column.
  const auto clampRow = [&d](int32_t r) { return std::clamp(r, 0, d.rows - 1); };
  const auto clampColumn = [&d](int32_t c) { return std::clamp(c, 0, d.columns - 1); };
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      // Tested before begin(), so panning opens no edit.
      if (fingerPanPress(e)) return true;
      // Kept unclamped, since a moved block needs the true distance from the press; the rectangle
      // and selection clamp it when they use it.
      pressCell[0] = row;
      pressCell[1] = column;
      d.begin();
      if (d.tool == kToolSelect) {
        // Both ends are included: a block at row 4 with 3 rows covers rows 4 to 6.
        const bool inFloat = d.floating && row >= d.floatRow && row <= d.floatRow + d.floatRows - 1 &&
                             column >= d.floatColumn && column <= d.floatColumn + d.floatColumns - 1;
        const CellRect& s = d.selection;
        const bool inSelection = !s.empty() && row >= s.row0 && row <= s.row1 && column >= s.column0 && column <= s.column1;
        if (inFloat) {
          thingDrag = tilemap::kGestureMove;
        } else if (!d.floating && inSelection) {
          d.lift();
          thingDrag = tilemap::kGestureMove;
        } else {
          // A selection stays inside the map, so a block it names can always be lifted.
          d.dropFloating();
          d.selection = CellRect{clampRow(row), clampColumn(column), clampRow(row), clampColumn(column)};
          thingDrag = tilemap::kGestureSelect;
        }
        // Must follow lift(), which may only just have given the floating block its place.
        floatStart[0] = d.floatRow;
        floatStart[1] = d.floatColumn;
      } else if (d.tool == kToolRectangle) {
        // Only the preview changes during the drag; the cells are written on release.
        thingDrag = tilemap::kGestureRectangle;
        rectPreview = CellRect{clampRow(row), clampColumn(column), clampRow(row), clampColumn(column)};
      } else {
        thingDrag = tilemap::kGesturePaint;
        paintCell[0] = row;
        paintCell[1] = column;
        applyAt(row, column);
      }
      edited();
      return true;
    }
    case TVU_EVENT_DRAG:
      if (fingerPanning) return fingerPan(e);
      hoverAt(e.x, e.y);
      switch (thingDrag) {
        case tilemap::kGesturePaint: {
          // Movement within the same cell would only repeat the last application.
          if (row == paintCell[0] && column == paintCell[1]) return true;
          // Fill and the eyedropper act only on the cell now under the pointer; running them on
          // every cell in between would give unwanted extra fills and picks.
          if (d.tool == kToolFill || d.tool == kToolEyedropper) {
            applyAt(row, column);
          } else {
            const int32_t dr = row - paintCell[0];
            const int32_t dc = column - paintCell[1];
            // Fast pointer movement skips cells, so the gap is filled with a line. From (2, 2) to
            // (4, 7) n is 5 and the steps are (2, 3), (3, 4), (3, 5), (4, 6), (4, 7). The start
            // was painted already, and n is at least 1 here, so the division is valid.
            const int32_t n = std::max(std::abs(dr), std::abs(dc));
            for (int32_t i = 1; i <= n; ++i) {
              const float share = static_cast<float>(i) / static_cast<float>(n);
              applyAt(paintCell[0] + static_cast<int32_t>(std::lroundf(static_cast<float>(dr) * share)),
                      paintCell[1] + static_cast<int32_t>(std::lroundf(static_cast<float>(dc) * share)));
            }
          }
          paintCell[0] = row;
          paintCell[1] = column;
          break;
        }
        case tilemap::kGestureRectangle:
          rectPreview = spanned(clampRow(pressCell[0]), clampColumn(pressCell[1]), clampRow(row), clampColumn(column));
          break;
        case tilemap::kGestureSelect:
          d.selection = spanned(clampRow(pressCell[0]), clampColumn(pressCell[1]), clampRow(row), clampColumn(column));
          break;
        case tilemap::kGestureMove:
          // Computed from the start of the drag, not from the last event. With the block at (3,
          // 2), a press at (5, 5) and the pointer at (8, 4), the block goes to (6, 1).
          d.moveFloating(floatStart[0] + row - pressCell[0], floatStart[1] + column - pressCell[1]);
          break;
        default: return false;
      }
      edited();
      return true;
    case TVU_EVENT_RELEASE:
      if (fingerPanning) return fingerPan(e);
      if (thingDrag == tilemap::kGestureNone) return false;
      // Has to run before end() to belong to this gesture's undo step.
      if (thingDrag == tilemap::kGestureRectangle) d.fillRect(rectPreview);
      thingDrag = tilemap::kGestureNone;
      rectPreview = CellRect{};
      d.end();
      edited();
      return true;
    case kMapEventCancel: {
      // A pan is finished first, and a gesture that is also open is still cancelled below.
      const bool panned = fingerPanning && fingerPan(e);
      if (thingDrag == tilemap::kGestureNone) return panned;
      thingDrag = tilemap::kGestureNone;
      rectPreview = CellRect{};
      d.cancel();
      edited();
      return true;
    }
    default: return false;
  }
}

// Sets the brush to the block of tiles between the press and the pointer. The map is not touched,
// so no edit is opened.
bool TilemapView::pickerEvent(const TVUEvent& e) {
  TilemapDoc& d = document;
  if (d.cellWidth <= 0 || d.cellHeight <= 0) return true;
  // Whole tiles only: a 100-pixel picture with 16-pixel cells has 6 columns, and the last 4 pixels
  // cannot be chosen.
  const int32_t c = d.tilesetWidth / d.cellWidth;
  const int32_t r = d.tilesetHeight / d.cellHeight;
  if (c <= 0 || r <= 0 || !d.tileset) return true;
  // Clamping lets a drag run past the picture's edge and still select up to the last tile.
  const auto tx = std::clamp(
      static_cast<int32_t>(std::floor((e.x - pickerRect[0]) / (pickerScale * static_cast<float>(d.cellWidth)))), 0,
      c - 1);
  const auto ty = std::clamp(
      static_cast<int32_t>(std::floor((e.y - pickerRect[1]) / (pickerScale * static_cast<float>(d.cellHeight)))), 0,
      r - 1);
  if (e.kind == TVU_EVENT_PRESS) {
    // For this gesture pressCell holds a tile row and column of the tileset, not a map cell.
    pressCell[0] = ty;
    pressCell[1] = tx;
    thingDrag = tilemap::kGesturePick;
  } else if (thingDrag != tilemap::kGesturePick) {
    return false;
  }
  // The brush is column, row, width, height. A press at row 1, column 4 dragged to row 3, column 2
  // gives 2, 1, 3, 3.
  d.brush[0] = std::min(tx, pressCell[1]);
  d.brush[1] = std::min(ty, pressCell[0]);
  d.brush[2] = std::abs(tx - pressCell[1]) + 1;
  d.brush[3] = std::abs(ty - pressCell[0]) + 1;
  d.paintTags = false;
  // Choosing tiles moves on from the tools that place none, while Fill and Rectangle stay because
  // they use the brush.
  if (d.tool == kToolEraser || d.tool == kToolEyedropper || d.tool == kToolSelect) d.tool = kToolPencil;
  if (e.kind == TVU_EVENT_RELEASE || e.kind == kMapEventCancel) thingDrag = tilemap::kGestureNone;
  edited();
  return true;
}

bool TilemapView::keyDown(const TVUEvent& e) {
  TilemapDoc& d = document;
  uint32_t ch = e.character;
  if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
  // Chords come before the plain keys. A true result means the key was settled there, and taken is
  // the answer to hand back.
  if (bool taken = false; chordKey(e, &taken)) return taken;
  // The things layer has its own key handling, so nothing below applies to it.
  if (d.thingsLayer) return thingsKey(e);
  switch (e.key) {
    case TVU_KEY_CHARACTER:
      switch (ch) {
        case 'b': setTool(kToolPencil); return true;
        case 'e': setTool(kToolEraser); return true;
        case 'g': setTool(kToolFill); return true;
        case 'i': setTool(kToolEyedropper); return true;
        case 'u': setTool(kToolRectangle); return true;
        case 'l': setLayer(true); return true;
        case 'm':
          d.tool = kToolSelect;
          edited();
          return true;
        case 't':
          d.paintTags = !d.paintTags;
          edited();
          return true;
        default: return false;
      }
    case TVU_KEY_LEFT:
    case TVU_KEY_RIGHT:
    case TVU_KEY_UP:
    case TVU_KEY_DOWN: {
      if (!d.floating) return false;
      const int32_t dr = e.key == TVU_KEY_UP ? -1 : e.key == TVU_KEY_DOWN ? 1 : 0;
      const int32_t dc = e.key == TVU_KEY_LEFT ? -1 : e.key == TVU_KEY_RIGHT ? 1 : 0;
      // Each arrow press has its own bracket, so undo steps back one cell at a time.
      d.begin();
      d.moveFloating(d.floatRow + dr, d.floatColumn + dc);
      d.end();
      edited();
      return true;
    }
    case TVU_KEY_BACKSPACE:
    case TVU_KEY_FORWARD_DELETE:
      if (d.selection.empty() && !d.floating) return false;
      return command(TVU_PIXEL_CLEAR_SELECTION);
    case TVU_KEY_ESCAPE:
      // Escape undoes the innermost state first: a running gesture, then floating cells or the
      // selection, and only then does View get it.
      if (thingDrag != tilemap::kGestureNone) {
        // A picker drag opened no edit, so there is nothing to cancel.
        if (thingDrag != tilemap::kGesturePick) d.cancel();
        thingDrag = tilemap::kGestureNone;
        rectPreview = CellRect{};
        edited();
        return true;
      }
      if (d.floating || !d.selection.empty()) return command(TVU_PIXEL_CANCEL_FLOATING);
      return View::event(e);
    case TVU_KEY_RETURN:
      if (d.floating) return command(TVU_PIXEL_COMMIT_FLOATING);
      return View::event(e);
    default: return View::event(e);
  }
}

// Cases that break reach the shared edited() call at the end, while those that return leave any
// update to the function they call.
bool TilemapView::activate(const Target& target, uint32_t how) {
  if (activationRefused(target)) {
    edited();
    return true;
  }
  TilemapDoc& d = document;
  const uint32_t arg = target.data[1];
  // These two range tests rely on the declaration order of the tags; a new tag placed inside a
  // range is routed there.
  if (target.data[0] >= tilemap::kTagPaletteEntry && target.data[0] <= tilemap::kTagKindAdd) return thingsActivate(target);
  if (target.data[0] >= tilemap::kTagPropKey && target.data[0] <= tilemap::kTagPropsNote) return propActivate(target);
  switch (target.data[0]) {
    case kTagPaneKind:
    case kTagPaneMore: openPaneMenu(target); return true;
    case tilemap::kTagTool: setTool(arg); return true;
    case tilemap::kTagPaintTags: d.paintTags = !d.paintTags; break;
    case tilemap::kTagShowTags: d.showTags = !d.showTags; break;
    case tilemap::kTagGrid: showGrid = !showGrid; break;
    case tilemap::kTagSettings: openSettings(target); return true;
    case tilemap::kTagChip:
      d.tagBrush = static_cast<int32_t>(arg);
      // Choosing a tag also switches the brush to painting tags, just as choosing tiles switches
      // it back.
      d.paintTags = true;
      break;
    case tilemap::kTagNew: requestOpen(6, "tilemap", nullptr); return true;
    case tilemap::kTagChooseTileset: openTilesetMenu(target.x0, target.y1); return true;
    case tilemap::kTagResizeField:
    case tilemap::kTagResizeAnchor:
    case tilemap::kTagResizeCancel:
    case tilemap::kTagResizeApply: resizeActivate(target); return true;
    case tilemap::kTagLayer: setLayer(arg == 1); break;
    case tilemap::kTagShowNames:
      d.showNames = !d.showNames;
      // Names are only a matter of display, so the view's counter moves and the one that makes the
      // host save does not.
      d.viewGeneration += 1;
      break;
    default: return View::activate(target, how);
  }
  edited();
  return true;
}

}  // namespace tvu::pixel
