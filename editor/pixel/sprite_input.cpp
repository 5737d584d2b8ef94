// The sprite view's input: events dispatched to the open sheet, the canvas
// gestures (strokes, finger panning, Tile Select) or the View, and the key
// bindings that turn into tools, colour swaps, nudges and numbered commands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "editor/kit/kit_painter.h"
#include "editor/picture/palette.h"

#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"
#include "editor/prefs/prefs.h"

namespace tvu::pixel {

namespace {

constexpr uint32_t kEventCancel = 11;
// Cell side for Tile Select when the document's grid size is not positive.
constexpr int32_t kTileSelectDefaultCell = 8;
constexpr int32_t kShiftNudge = 8;

}  // namespace

// The shared rules of a modal sheet: pointer events that miss its targets are swallowed, so the
// canvas below does not react. Return applies and Escape closes. `cancelTags` names the buttons on
// which Return must not apply.
bool SpriteView::modalSheetEvent(const TVUEvent& e, std::initializer_list<uint32_t> cancelTags, SheetCall apply,
                                 SheetCall close) {
  switch (e.kind) {
    case TVU_EVENT_SCROLL:
    case TVU_EVENT_MAGNIFY:
    case TVU_EVENT_SECONDARY_PRESS:
    case TVU_EVENT_UNSENT_POINTER: return true;
    case TVU_EVENT_PRESS:
      if (pressedTarget(e) < 0) return true;
      return View::event(e);
    case TVU_EVENT_KEY_DOWN:
      if (e.key == TVU_KEY_RETURN) {
        const int32_t focus = focusId ? targets.find(focusId) : -1;
        // With the focus on a cancel button Return goes to View as an ordinary key, so it does not
        // apply the sheet.
        if (focus >= 0 && std::find(cancelTags.begin(), cancelTags.end(), targets.targets[focus].data[0]) !=
                              cancelTags.end()) {
          return View::event(e);
        }
        apply(*this);
        return true;
      }
      if (e.key == TVU_KEY_ESCAPE) {
        close(*this);
        return true;
      }
      return View::event(e);
    default: return View::event(e);
  }
}

void SpriteView::setTool(Tool chosen) {
  // The check is on the number because activateControl casts a target's tag straight to Tool; a
  // value past the last tool is ignored.
  if (static_cast<uint8_t>(chosen) > static_cast<uint8_t>(Tool::kTileSelect)) return;
  // Floating pixels are committed before the switch when the new tool does not keep them.
  if (!keepsFloating(chosen) && doc.floating.pixels) doc.commitFloating();
  tool = chosen;
  edited();
}

// Option turns any tool into the eyedropper, except that Shift with Option on Select or Magic Wand
// stays with the tool, where canvasEvent reads the pair as subtracting from the selection.
Tool SpriteView::effectiveTool(uint32_t modifiers) const {
  if (!(modifiers & TVU_MOD_OPTION)) return tool;
  if ((modifiers & TVU_MOD_SHIFT) && (tool == Tool::kSelect || tool == Tool::kMagicWand)) return tool;
  return Tool::kEyedropper;
}

bool SpriteView::event(const TVUEvent& e) {
  if (e.time > 0) now = e.time;
  if (emptyPane) return View::event(e);
  if (damaged && !pack.fromPack) return damagedEvent(e);
  // Paired with guardEnd at the bottom, so the branches in between set `handled` and do not
  // return.
  const GuardMark mark = guardBegin();
  bool handled = false;
  // An open sheet takes the event whole and the canvas code below is not reached; the order
  // decides which one if several are open.
  if (resizeSheet.open) {
    handled = resizeEvent(e);
  } else if (copySheet.open) {
    handled = copyEvent(e);
  } else if (exportSheet.open) {
    handled = exportEvent(e);
  } else if (replaceSheet.open || styleSheet.open) {
    handled = swapEvent(e);
  } else switch (e.kind) {
    case TVU_EVENT_PRESS: {
      const int32_t index = pressedTarget(e);
      // The canvas is a target of its own, so a press on it and a press on no target are treated
      // alike and the position decides.
      if (index < 0 || targets.targets[index].data[0] == kTagCanvas) {
        if (insideCanvas(e.x, e.y)) {
          setFocused(false);
          handled = canvasEvent(e);
        } else {
          handled = View::event(e);
        }
      } else if (e.clicks == 2 && targets.targets[index].data[0] == kTagLayerRow) {
        const Target& row = targets.targets[index];
        const auto layer = static_cast<int32_t>(row.data[1]);
        // The name field covers part of the row: in a row from 0 to 200 it spans 56 to 166, or 80
        // to 150 with touch.
        const float rect[4] = {row.x0 + (touch ? 80.0f : 56.0f), row.y0, row.x1 - (touch ? 50.0f : 34.0f), row.y1};
        const std::string name = layer >= 0 && layer < static_cast<int32_t>(doc.image.layers.size())
                                     ? doc.image.layers[static_cast<size_t>(layer)].name
                                     : std::string();
        askField(kFieldLayerName, layer, rect, name, localised("Layer Name"));
        handled = true;
      } else {
        handled = View::event(e);
      }
      break;
    }
    case TVU_EVENT_SECONDARY_PRESS:
    case TVU_EVENT_UNSENT_POINTER: {
      // No menu opens in the middle of a stroke. The unsent pointer is still claimed, while the
      // secondary press is reported as unhandled.
      if (stroke.active) {
        handled = e.kind == TVU_EVENT_UNSENT_POINTER;
        break;
      }
      const int32_t index = pressedTarget(e);
      const uint32_t tagKind = index < 0 ? 0 : targets.targets[index].data[0];
      if (index < 0 || tagKind == kTagCanvas) {
        if (insideCanvas(e.x, e.y)) {
          openCanvasMenu(e.x, e.y);
          handled = true;
        }
      } else if (tagKind == kTagLayerRow || tagKind == kTagLayerVisible || tagKind == kTagLayerLocked) {
        openLayerMenu(static_cast<int32_t>(targets.targets[index].data[1]), e.x, e.y);
        handled = true;
      } else if (tagKind == kTagClipTab) {
        openClipMenu(static_cast<int32_t>(targets.targets[index].data[1]), e.x, e.y);
        handled = true;
      } else if (tagKind == kTagFrame) {
        openFrameMenu(static_cast<int32_t>(targets.targets[index].data[1]), e.x, e.y);
        handled = true;
      }
      break;
    }
    case TVU_EVENT_DRAG:
    case TVU_EVENT_RELEASE:
    case kEventCancel:
      // A gesture begun on the canvas keeps its drags, release and cancel even when the pointer is
      // over something else; without one they belong to View.
      handled = (stroke.active || fingerPanning || cellDrag) ? canvasEvent(e) : View::event(e);
      break;
    case TVU_EVENT_MOVE: {
      hoverAt(e.x, e.y);
      // Remembered because View::event may set the cursor too, and a repaint is asked for only if
      // it ends up different.
      const uint32_t before = cursor;
      handled = View::event(e);
      if (!handled && insideCanvas(e.x, e.y)) {
        cursor = tool == Tool::kMove ? TVU_CURSOR_OPEN_HAND : TVU_CURSOR_CROSSHAIR;
        handled = true;
      }
      if (cursor != before) dirty = 1;
      break;
    }
    case TVU_EVENT_EXIT:
      handled = exitEvent(e);
      break;
    case TVU_EVENT_SCROLL:
      // Stops at the first taker: the layer list, then canvas navigation, then View.
      handled = scrollLayers(e) || navigate(e) || View::event(e);
      break;
    case TVU_EVENT_MAGNIFY:
      handled = navigate(e) || View::event(e);
      break;
    case TVU_EVENT_KEY_DOWN:
      handled = keyDown(e);
      break;
    default:
      handled = View::event(e);
      break;
  }
  guardEnd(mark);
  return handled;
}

bool SpriteView::activate(const Target& target, uint32_t how) {
  // A refused activation still counts as handled, so it is not offered further.
  if (!pack.fromPack && activationRefused(target)) {
    edited();
    return true;
  }
  const GuardMark mark = guardBegin();
  const uint32_t tag = target.data[0];
  bool handled = false;
  // Routing goes by ranges of tag values, so a new tag must stand between the first and last of
  // its sheet in the enumeration or it lands in activateControl.
  if (tag >= kTagResizeWidth && tag <= kTagResizeApply) {
    handled = resizeActivate(target);
  } else if (tag >= kTagEditCopy && tag <= kTagCopyApply) {
    handled = copyActivate(target);
  } else if (tag >= kTagExportKind && tag <= kTagExportSave) {
    handled = exportActivate(target);
  } else if (tag >= kTagReplaceWith && tag <= kTagSwapUndo) {
    handled = swapActivate(target);
  } else {
    handled = activateControl(target, how);
  }
  guardEnd(mark);
  return handled;
}

// Cases that change state here break and reach edited() at the end; those that open a menu or
// field, run a command or call setTool return directly.
bool SpriteView::activateControl(const Target& target, uint32_t how) {
  const uint32_t tag = target.data[1];
  const auto index = static_cast<int32_t>(tag);
  switch (target.data[0]) {
    case kTagPaneKind:
    case kTagPaneMore: openPaneMenu(target); return true;
    case kTagTool: setTool(static_cast<Tool>(tag)); return true;
    case kTagGrid:
      settingsOnly = true;
      doc.setMeta(kSettingGridEnabled, doc.gridEnabled ? "false" : "true");
      break;
    case kTagSheetTab: doc.selectClip(-1); break;
    case kTagClipTab:
      doc.selectClip(index);
      // The first frame is selected only for a valid clip that has one; an empty clip is still
      // selected.
      if (index >= 0 && index < static_cast<int32_t>(doc.clips.size()) && !doc.clips[tag].frames.empty()) {
        doc.selectFrame(0);
      }
      break;
    case kTagClipAdd: {
      const float rect[4] = {target.x0, target.y0, target.x0 + (touch ? 180.0f : 140.0f), target.y1};
      // Suggests the next number by count: with two clips the field starts as "Animation 3".
      const auto number = static_cast<int64_t>(doc.clips.size()) + 1;
      askField(kFieldNewClip, 0, rect, filled("Animation {number}", {numberArg("number", number)}),
               localised("Animation Name"));
      return true;
    }
    case kTagFps: openFpsMenu(target); return true;
    case kTagPalette: openPaletteMenu(target); return true;
    case kTagPlay: doc.setPlaying(!doc.playing, now); break;
    case kTagFrame: doc.selectFrame(index); break;
    case kTagFrameAdd: doc.addNextTile(); break;
    case kTagAddTiles:
      doc.addTiles(selectedCells);
      selectedCells.clear();
      break;
    // Steps through 0, 1, 2, 3 and back to 0.
    case kTagSymmetry: doc.symmetry = static_cast<uint8_t>((doc.symmetry + 1) % 4); break;
    case kTagSettings: openSettings(target); return true;
    case kTagColour: {
      const float rect[4] = {target.x0, target.y1 + 4, target.x0 + (touch ? 150.0f : 120.0f),
                             target.y1 + 4 + kit::sizes(density()).rowHeight};
      // Eight hex digits and the closing zero.
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08x", doc.colour);
      askField(kFieldColour, 0, rect, hex, localised("Colour as Hex"));
      return true;
    }
    case kTagSwap:
    case kTagSecondColour: std::swap(doc.colour, doc.secondColour); break;
    case kTagClear: doc.colour = 0; break;
    case kTagSwatch: {
      const Palette& palette = paletteNamed(doc.palette.c_str());
      if (tag < palette.count) doc.colour = palette.colours[tag];
      break;
    }
    case kTagRecent:
      if (tag < doc.recentColours.size()) doc.colour = doc.recentColours[tag];
      break;
    case kTagLayerAdd: doc.addLayer(); break;
    case kTagLayerRow: doc.setActiveLayer(index); break;
    case kTagLayerVisible: doc.toggleVisible(index); break;
    case kTagLayerLocked: doc.toggleLocked(index); break;
    case kTagOnion: doc.onionSkin = !doc.onionSkin; break;
    case kTagUndo: command(TVU_PIXEL_UNDO); return true;
    case kTagRedo: command(TVU_PIXEL_REDO); return true;
    case kTagCut: command(TVU_PIXEL_CUT); return true;
    case kTagCopy: command(TVU_PIXEL_COPY); return true;
    case kTagPaste: command(TVU_PIXEL_PASTE); return true;
    case kTagIsolate: isolate = !isolate; break;
    case kTagNewImage: requestOpen(6, "image", nullptr); return true;
    default: return View::activate(target, how);
  }
  edited();
  return true;
}

// Runs one of three gestures: finger panning, a Tile Select drag or a stroke. The press decides
// which, and later events ask in that order, so panning wins. False means no gesture is under way.
bool SpriteView::canvasEvent(const TVUEvent& e) {
  int32_t column = 0;
  int32_t row = 0;
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      if (fingerPanPress(e)) return true;
      // A press that hits no pixel is claimed but starts nothing.
      if (!toPixel(e.x, e.y, &column, &row)) return true;
      Tool chosen = tool;
      // Option is looked at before Tile Select, so with that tool it picks a colour and selects no
      // cells.
      if (e.modifiers & TVU_MOD_OPTION) {
        chosen = effectiveTool(e.modifiers);
      } else if (tool == Tool::kTileSelect) {
        return tileEvent(e);
      }
      // For a sprite from a pack, only the selecting tools and the eyedropper run; any other opens
      // the copy sheet at this pixel and starts no stroke.
      if (pack.fromPack && chosen != Tool::kSelect && chosen != Tool::kMagicWand && chosen != Tool::kEyedropper) {
        openCopy(column, row);
        return true;
      }
      const bool shift = e.modifiers & TVU_MOD_SHIFT;
      const bool option = e.modifiers & TVU_MOD_OPTION;
      // Option alone cannot reach a selecting tool, since effectiveTool has made it the
      // eyedropper, so just three modes are told apart.
      const SelectMode mode = shift && option ? SelectMode::kSubtract : shift ? SelectMode::kAdd : SelectMode::kReplace;
      stroke.down(doc, chosen, mode, column, row);
      edited();
      return true;
    }
    case TVU_EVENT_DRAG:
      if (fingerPanning) return fingerPan(e);
      if (cellDrag) return tileEvent(e);
      if (!stroke.active) return false;
      // The result is not checked, unlike at the press, so a drag that leaves the picture still
      // goes to the stroke.
      toPixel(e.x, e.y, &column, &row);
      hoverAt(e.x, e.y);
      stroke.drag(doc, column, row);
      edited();
      return true;
    case TVU_EVENT_RELEASE:
      if (fingerPanning) return fingerPan(e);
      if (cellDrag) return tileEvent(e);
      if (!stroke.active) return false;
      stroke.up(doc);
      edited();
      return true;
    case kEventCancel:
      if (fingerPanning) return fingerPan(e);
      if (cellDrag) return tileEvent(e);
      if (!stroke.active) return false;
      stroke.cancel(doc);
      edited();
      return true;
    default:
      return false;
  }
}

// Works on whole cells only: a picture 20 pixels wide with cells of 8 has 2 columns, and the last
// 4 pixels form no cell. A picture smaller than one cell claims the event and selects nothing.
bool SpriteView::tileEvent(const TVUEvent& e) {
  const int32_t g = doc.gridSize > 0 ? doc.gridSize : kTileSelectDefaultCell;
  const int32_t columns = doc.image.width / g;
  const int32_t rows = doc.image.height / g;
  if (columns < 1 || rows < 1) return true;
  const float z = zoom > 0 ? zoom : 1;
  // Clamps to the nearest cell, so a drag outside still selects: with cells of 8 and 2 columns,
  // offset 19.5 gives 19 / 8 = 2, held to column 1, and a negative offset gives 0.
  const auto cellOf = [g](float offset, int32_t count) {
    const auto u = static_cast<int32_t>(std::floor(offset));
    const int32_t cell = u >= 0 ? u / g : 0;
    return cell < count - 1 ? cell : count - 1;
  };
  const int32_t column = cellOf((e.x - origin[0]) / z, columns);
  const int32_t row = cellOf((e.y - origin[1]) / z, rows);
  if (e.kind == TVU_EVENT_PRESS) {
    cellAnchorX = column;
    cellAnchorY = row;
    const int32_t cell = row * columns + column;
    // Pressing the only selected cell clears it, which makes a second press a toggle.
    if (selectedCells.size() == 1 && selectedCells[0] == cell) {
      selectedCells.clear();
    } else {
      selectedCells.assign(1, cell);
    }
    cellDrag = true;
  } else if (e.kind == TVU_EVENT_DRAG && cellDrag) {
    // Rebuilt from the anchor at each move, so pulling back drops cells again. Cells are listed
    // row by row: with 4 columns, anchor column 2, row 1 and pointer column 1, row 0 give 1, 2, 5,
    // 6, the order in which addTiles receives them.
    selectedCells.clear();
    const int32_t c0 = std::min(cellAnchorX, column), c1 = std::max(cellAnchorX, column);
    const int32_t r0 = std::min(cellAnchorY, row), r1 = std::max(cellAnchorY, row);
    for (int32_t r = r0; r <= r1; ++r) {
      for (int32_t c = c0; c <= c1; ++c) selectedCells.push_back(r * columns + c);
    }
  } else if (e.kind == TVU_EVENT_RELEASE || e.kind == kEventCancel) {
    // Only the drag ends; a cancel keeps the selected cells just as a release does.
    cellDrag = false;
  }
  edited();
  return true;
}

bool SpriteView::keyDown(const TVUEvent& e) {
  uint32_t ch = e.character;
  if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
  const bool shift = e.modifiers & TVU_MOD_SHIFT;
  // The return value says that the chord was dealt with, and `taken` is what to report for it;
  // plain keys are looked at only after that.
  if (bool taken = false; chordKey(e, &taken)) return taken;
  switch (e.key) {
    case TVU_KEY_CHARACTER: {
      if (ch == 'x') {
        std::swap(doc.colour, doc.secondColour);
        edited();
        return true;
      }
      bool found = false;
      const Tool chosen = toolForKey(ch, &found);
      if (!found) return false;
      setTool(chosen);
      return true;
    }
    case TVU_KEY_LEFT:
    case TVU_KEY_RIGHT:
    case TVU_KEY_UP:
    case TVU_KEY_DOWN: {
      // Floating pixels move with any tool. A mere selection is lifted first, and only under the
      // Move tool; otherwise the arrow is left unhandled.
      if (!doc.floating.pixels) {
        if (doc.selection.empty() || tool != Tool::kMove) return false;
        doc.lift();
      }
      const int32_t n = shift ? kShiftNudge : 1;
      const int32_t dx = e.key == TVU_KEY_LEFT ? -n : e.key == TVU_KEY_RIGHT ? n : 0;
      const int32_t dy = e.key == TVU_KEY_UP ? -n : e.key == TVU_KEY_DOWN ? n : 0;
      doc.nudge(dx, dy);
      edited();
      return true;
    }
    case TVU_KEY_BACKSPACE:
    case TVU_KEY_FORWARD_DELETE:
      if (doc.selection.empty()) return false;
      command(TVU_PIXEL_CLEAR_SELECTION);
      return true;
    case TVU_KEY_ESCAPE: {
      bool handled = true;
      // Each Escape undoes one thing, the most immediate first: a running stroke, then selected
      // cells, floating pixels and the selection. View gets the key only when none of these is
      // there.
      if (stroke.active) {
        stroke.cancel(doc);
      } else if (!selectedCells.empty()) {
        selectedCells.clear();
      } else if (doc.floating.pixels) {
        doc.cancelFloating();
      } else if (!doc.selection.empty()) {
        doc.deselect();
      } else {
        handled = View::event(e);
      }
      edited();
      return handled;
    }
    case TVU_KEY_RETURN:
      // Return drops floating pixels into place; with none it is an ordinary key for View.
      if (doc.floating.pixels) {
        command(TVU_PIXEL_COMMIT_FLOATING);
        return true;
      }
      return View::event(e);
    default:
      return View::event(e);
  }
}

}  // namespace tvu::pixel
