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
    case 0:
      if (!cancelsStroke) doc.undoStep();
      break;
    case 1: doc.redoStep(); break;
    case 2: doc.selectAll(); break;
    case 3: doc.deselect(); break;
    case 4: doc.invertSelection(); break;
    case 5: doc.clearSelection(); break;
    case 6: doc.fillSelection(); break;
    case 7:
      if (doc.copy()) notePackCopy();
      break;
    case 8:
      if (doc.cut()) notePackCopy();
      break;
    case 9:
      if (doc.paste()) {
        if (tool != Tool::kMove) tool = Tool::kSelect;
        notePaste();
      }
      break;
    case 10: doc.flipHorizontal(); break;
    case 11: doc.flipVertical(); break;
    case 12: doc.rotate(1); break;
    case 13: doc.rotate(-1); break;
    case 14: doc.rotate(2); break;
    case 15: doc.cropToSelection(); break;
    case 16: doc.trimToContent(); break;
    case 17: doc.commitFloating(); break;
    case 18: doc.cancelFloating(); break;
    case 19: zoomStep(1, cx, cy); break;
    case 20: zoomStep(-1, cx, cy); break;
    case 21: fit(); break;
    case 22: openResize(); break;
    case 23: openExport(255, -1); break;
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
