// The sprite view's numbered pixel commands: the one path by which the host's
// menus, the keys, the view's own menus and the touch capsule change the
// document, select, move the clipboard, transform, zoom and open the sheets.
#include "editor/pixel/sprite_view.h"

namespace tvu::pixel {

void SpriteView::endStroke() {
  if (!stroke.active) return;
  stroke.up(doc);
}

void SpriteView::command(uint32_t c) {
  const GuardMark mark = guardBegin();
  if (c > kLastPixelCommand) {
    guardEnd(mark);
    return;
  }
  // Any command but undo closes a stroke under way as its release would, so
  // the stroke stays one undo step and the command's own edit another.
  const bool cancelsStroke = c == 0 && stroke.active;
  if (cancelsStroke) {
    stroke.cancel(doc);
  } else if (c != 0) {
    endStroke();
  }
  const float cx = (canvasArea[0] + canvasArea[2]) * 0.5f;
  const float cy = (canvasArea[1] + canvasArea[3]) * 0.5f;
  switch (c) {
    case TVU_PIXEL_UNDO:
      if (!cancelsStroke) doc.undoStep();
      break;
    case TVU_PIXEL_REDO: doc.redoStep(); break;
    case TVU_PIXEL_SELECT_ALL: doc.selectAll(); break;
    case TVU_PIXEL_DESELECT: doc.deselect(); break;
    case TVU_PIXEL_INVERT_SELECTION: doc.invertSelection(); break;
    case TVU_PIXEL_CLEAR_SELECTION: doc.clearSelection(); break;
    case TVU_PIXEL_FILL_SELECTION: doc.fillSelection(); break;
    case TVU_PIXEL_COPY:
      if (doc.copy()) notePackCopy();
      break;
    case TVU_PIXEL_CUT:
      if (doc.cut()) notePackCopy();
      break;
    case TVU_PIXEL_PASTE:
      if (doc.paste()) {
        if (tool != Tool::kMove) tool = Tool::kSelect;
        notePaste();
      }
      break;
    case TVU_PIXEL_FLIP_HORIZONTAL: doc.flipHorizontal(); break;
    case TVU_PIXEL_FLIP_VERTICAL: doc.flipVertical(); break;
    case TVU_PIXEL_ROTATE_CLOCKWISE: doc.rotate(1); break;
    case TVU_PIXEL_ROTATE_ANTICLOCKWISE: doc.rotate(-1); break;
    case TVU_PIXEL_ROTATE_HALF: doc.rotate(2); break;
    case TVU_PIXEL_CROP_TO_SELECTION: doc.cropToSelection(); break;
    case TVU_PIXEL_TRIM_TO_CONTENT: doc.trimToContent(); break;
    case TVU_PIXEL_COMMIT_FLOATING: doc.commitFloating(); break;
    case TVU_PIXEL_CANCEL_FLOATING: doc.cancelFloating(); break;
    case TVU_PIXEL_ZOOM_IN: zoomStep(1, cx, cy); break;
    case TVU_PIXEL_ZOOM_OUT: zoomStep(-1, cx, cy); break;
    case TVU_PIXEL_FIT: fit(); break;
    case TVU_PIXEL_RESIZE: openResize(); break;
    case TVU_PIXEL_EXPORT: openExport(255, -1); break;
    default: break;
  }
  edited();
  guardEnd(mark);
}

uint32_t SpriteView::pixelState() const {
  uint32_t bits = 0;
  if (!doc.undo.undoSteps.empty()) bits |= kPixelStateCanUndo;
  if (!doc.undo.redoSteps.empty()) bits |= kPixelStateCanRedo;
  if (!doc.selection.empty()) bits |= kPixelStateSelection;
  if (clipboard().pixels) bits |= kPixelStateClipboard;
  if (doc.floating.pixels) bits |= kPixelStateFloating;
  return bits;
}

}  // namespace tvu::pixel
