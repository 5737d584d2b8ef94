// tvu::pixel::Stroke: one pointer gesture on the sprite canvas turned into
// edits of the document: freehand pencil with pixel-perfect corners, eraser,
// fill, line, rectangle and circle with live preview, rectangle and wand
// selections, moving a floating paste, and the eyedropper.
#pragma once

#include <cstdint>

#include "editor/pixel/selection.h"
#include "editor/pixel/sprite_tools.h"

namespace tvu::pixel {

struct SpriteDoc;

struct Stroke {
  Tool tool = Tool::kPencil;
  SelectMode mode = SelectMode::kReplace;  // Select and Magic Wand
  bool active = false;                     // a gesture is under way
  int32_t startX = 0;  // the press
  int32_t startY = 0;
  int32_t lastX = 0;  // the last handled position
  int32_t lastY = 0;
  // Pixel-perfect pencil: the last painted point, the one before it, and the
  // word under the last point before it was painted.
  bool hasLastPoint = false;
  bool hasPreviousPoint = false;
  bool hasSavedPixel = false;
  int32_t lastPointX = 0;
  int32_t lastPointY = 0;
  int32_t previousPointX = 0;
  int32_t previousPointY = 0;
  uint32_t savedPixel = 0;
  bool moving = false;  // the gesture moves the floating paste
  // The selection at a Select press: the base of add and subtract, and what cancelling restores.
  Selection selectionBefore;
  int32_t floatingAtPressX = 0;
  int32_t floatingAtPressY = 0;

  void down(SpriteDoc& doc, Tool chosen, SelectMode chosenMode, int32_t x, int32_t y);
  void drag(SpriteDoc& doc, int32_t x, int32_t y);
  void up(SpriteDoc& doc);
  void cancel(SpriteDoc& doc);

  void pencilTo(SpriteDoc& doc, int32_t x, int32_t y);
  void pixelPerfect(SpriteDoc& doc, int32_t x, int32_t y);
  void shape(SpriteDoc& doc, int32_t x, int32_t y);
  void select(SpriteDoc& doc, int32_t x, int32_t y);

 private:
  void paint(SpriteDoc& doc, int32_t x, int32_t y);
  void pick(SpriteDoc& doc, int32_t x, int32_t y);
};

}  // namespace tvu::pixel
