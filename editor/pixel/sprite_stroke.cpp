// What a press, drag, release or cancellation on the canvas does with each
// tool; the line, rectangle and circle rules of the shape tools.
#include "editor/pixel/sprite_stroke.h"

#include <algorithm>
#include <cstdlib>

#include "editor/pixel/sprite_doc.h"

namespace tvu::pixel {
namespace {

// Every point of the all-octant integer line, both ends, each once.
template <typename Plot>
void lineRule(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot plot) {
  // Sign convention: dx is zero or positive, dy zero or negative, and err starts as their sum.
  // From (0,0) to (3,1), dx is 3, dy is -1 and err is 2, and the points plotted are (0,0), (1,0),
  // (2,1) and (3,1).
  const int32_t dx = std::abs(x1 - x0);
  const int32_t sx = x1 > x0 ? 1 : -1;
  const int32_t dy = -std::abs(y1 - y0);
  const int32_t sy = y1 > y0 ? 1 : -1;
  int32_t err = dx + dy;
  int32_t x = x0;
  int32_t y = y0;
  plot(x, y);
  while (x != x1 || y != y1) {
    // Taken once before both tests, because the first test changes err. When both tests hold, x
    // and y step together and the line moves diagonally with one plot.
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
    plot(x, y);
  }
}

bool isShape(Tool tool) { return tool == Tool::kLine || tool == Tool::kRectangle || tool == Tool::kCircle; }

// The tools whose press calls beginEdit and leaves the gesture active, so that up must end the
// edit and cancel must drop it. Fill is left out because it finishes at the press.
bool bracketsEdit(Tool tool) { return tool == Tool::kPencil || tool == Tool::kEraser || isShape(tool); }

}  // namespace

void Stroke::down(SpriteDoc& doc, Tool chosen, SelectMode chosenMode, int32_t x, int32_t y) {
  tool = chosen;
  mode = chosenMode;
  active = true;
  startX = lastX = x;
  startY = lastY = y;
  // The point coordinates keep values from the previous gesture. These flags are what stops them
  // from being used.
  hasLastPoint = hasPreviousPoint = hasSavedPixel = false;
  moving = false;
  switch (tool) {
    case Tool::kSelect:
      // Copied before the press changes anything. Add and subtract then leave the selection alone
      // until the first drag.
      selectionBefore = doc.selection;
      if (mode != SelectMode::kReplace) break;
      if (doc.selection.contains(x, y)) {
        moving = true;
        // A paste that is already floating is moved on as it is; lifting happens just when there
        // is none.
        if (!doc.floating.pixels) doc.lift();
        floatingAtPressX = doc.floating.x;
        floatingAtPressY = doc.floating.y;
      } else {
        doc.commitFloating();
        // The right and bottom edges are exclusive, so x + 1 and y + 1 select the single pressed
        // pixel.
        doc.setSelection(Selection::rect({x, y, x + 1, y + 1}, doc.image.width, doc.image.height));
        doc.changed();
      }
      break;
    case Tool::kMagicWand: {
      doc.commitFloating();
      const Selection region = wandRegion(doc, x, y);
      Selection chosenRegion = region;
      if (mode == SelectMode::kAdd) {
        chosenRegion = doc.selection;
        chosenRegion.add(region);
      } else if (mode == SelectMode::kSubtract) {
        chosenRegion = doc.selection;
        chosenRegion.subtract(region);
      }
      doc.setSelection(chosenRegion);
      doc.changed();
      // The wand finishes at the press. With active false, the drag, up and cancel that follow
      // return at once.
      active = false;
      break;
    }
    case Tool::kMove:
      if (!doc.selection.empty() && !doc.floating.pixels) doc.lift();
      if (doc.floating.pixels) {
        moving = true;
        floatingAtPressX = doc.floating.x;
        floatingAtPressY = doc.floating.y;
      } else {
        active = false;
      }
      break;
    case Tool::kPencil:
      doc.trackRecent(doc.colour);
      doc.beginEdit();
      doc.put(x, y, doc.colour);
      // The press is put directly and not through paint, so no saved pixel exists yet. None is
      // needed: by the time a corner can be judged, the press has become the previous point, and
      // it is not taken away.
      hasLastPoint = true;
      lastPointX = x;
      lastPointY = y;
      doc.changed();
      break;
    case Tool::kEraser:
      doc.beginEdit();
      doc.put(x, y, doc.secondColour);
      doc.changed();
      break;
    case Tool::kFill:
      doc.fill(x, y, doc.colour);
      active = false;
      break;
    case Tool::kLine:
    case Tool::kRectangle:
    case Tool::kCircle:
      // The press draws nothing. A shape first appears when a drag reaches a different position.
      doc.beginEdit();
      break;
    case Tool::kEyedropper:
      pick(doc, x, y);
      break;
    default:
      active = false;
      break;
  }
}

void Stroke::pick(SpriteDoc& doc, int32_t x, int32_t y) {
  const uint32_t word = doc.image.composited(x, y);
  // A fully transparent pixel leaves the drawing colour as it was.
  if ((word & kAlphaMask) != 0) doc.colour = word;
}

void Stroke::drag(SpriteDoc& doc, int32_t x, int32_t y) {
  if (!active || (x == lastX && y == lastY)) return;
  switch (tool) {
    case Tool::kSelect: select(doc, x, y); break;
    // Measured from the press and not from the last position: a paste at 10, pressed at 12 and
    // dragged to 15, goes to 13.
    case Tool::kMove: doc.moveFloatingTo(x + floatingAtPressX - startX, y + floatingAtPressY - startY); break;
    case Tool::kPencil: pencilTo(doc, x, y); break;
    case Tool::kEraser:
      lineRule(lastX, lastY, x, y, [&](int32_t px, int32_t py) { doc.put(px, py, doc.secondColour); });
      doc.changed();
      break;
    case Tool::kLine:
    case Tool::kRectangle:
    case Tool::kCircle: shape(doc, x, y); break;
    case Tool::kEyedropper: pick(doc, x, y); break;
    default: break;
  }
  // Updated after the switch, since pencil and eraser start their segment at the old last
  // position.
  lastX = x;
  lastY = y;
}

void Stroke::pencilTo(SpriteDoc& doc, int32_t x, int32_t y) {
  if (!doc.pixelPerfect) {
    lineRule(lastX, lastY, x, y, [&](int32_t px, int32_t py) { doc.put(px, py, doc.colour); });
  } else {
    // The segment starts at the point where the previous one ended, which is already painted, so
    // it is skipped.
    bool first = true;
    lineRule(lastX, lastY, x, y, [&](int32_t px, int32_t py) {
      if (!first) pixelPerfect(doc, px, py);
      first = false;
    });
  }
  doc.changed();
}

void Stroke::paint(SpriteDoc& doc, int32_t x, int32_t y) {
  // The read must come before the put; otherwise the saved word would be the new colour and
  // removing a corner would change nothing.
  savedPixel = doc.image.get(x, y);
  hasSavedPixel = true;
  doc.put(x, y, doc.colour);
  hasLastPoint = true;
  lastPointX = x;
  lastPointY = y;
}

void Stroke::pixelPerfect(SpriteDoc& doc, int32_t x, int32_t y) {
  if (!hasLastPoint) {
    paint(doc, x, y);
    return;
  }
  // A, B and the new point C are three successive points. For (0,0), (1,0), (1,1) the step is
  // horizontal then vertical, so B gets its old word back and C is painted. A stays the previous
  // point, and a next point (2,1) then forms no corner with A and C.
  const int32_t ax = previousPointX;
  const int32_t ay = previousPointY;
  const int32_t bx = lastPointX;
  const int32_t by = lastPointY;
  if (x == bx && y == by) return;
  const bool neighbours = std::abs(bx - ax) <= 1 && std::abs(by - ay) <= 1 && std::abs(x - bx) <= 1 && std::abs(y - by) <= 1;
  const bool verticalThenHorizontal = bx == ax && by != ay && x != bx && y == by;
  const bool horizontalThenVertical = by == ay && bx != ax && x == bx && y != ay;
  if (hasPreviousPoint && neighbours && (verticalThenHorizontal || horizontalThenVertical)) {
    // B is a corner: taken away, and the next point is judged against A and C.
    if (hasSavedPixel) doc.put(bx, by, savedPixel);
    paint(doc, x, y);
    return;
  }
  previousPointX = bx;
  previousPointY = by;
  hasPreviousPoint = true;
  paint(doc, x, y);
}

void Stroke::shape(SpriteDoc& doc, int32_t x, int32_t y) {
  // Takes away the shape drawn by the previous drag, so the preview shows just the latest one. It
  // depends on the beginEdit made at the press.
  doc.undo.restore(doc.image);
  const uint32_t colour = doc.colour;
  const auto plot = [&](int32_t px, int32_t py) { doc.put(px, py, colour); };
  if (tool == Tool::kLine) {
    lineRule(startX, startY, x, y, plot);
  } else if (tool == Tool::kRectangle) {
    const int32_t left = std::min(startX, x);
    const int32_t right = std::max(startX, x);
    const int32_t top = std::min(startY, y);
    const int32_t bottom = std::max(startY, y);
    for (int32_t column = left; column <= right; ++column) {
      plot(column, top);
      plot(column, bottom);
    }
    for (int32_t row = top; row <= bottom; ++row) {
      plot(left, row);
      plot(right, row);
    }
  } else if (tool == Tool::kCircle) {
    // Integer halves: a press at (2,2) dragged to (9,5) gives centre (5,3) and radius 3. The
    // longer side sets the radius, so the circle can reach beyond the dragged box.
    const int32_t cx = (startX + x) / 2;
    const int32_t cy = (startY + y) / 2;
    const int32_t r = std::max(std::abs(x - startX) / 2, std::abs(y - startY) / 2);
    if (r == 0) {
      plot(cx, cy);
    } else {
      int32_t px = r;
      int32_t py = 0;
      // Walks one eighth of the circle and mirrors it eight ways; d decides whether px shrinks.
      // For r = 3 the offsets are (3,0), (3,1) and (2,2), and then py passes px.
      int32_t d = 1 - r;
      while (py <= px) {
        plot(cx + px, cy + py);
        plot(cx - px, cy + py);
        plot(cx + px, cy - py);
        plot(cx - px, cy - py);
        plot(cx + py, cy + px);
        plot(cx - py, cy + px);
        plot(cx + py, cy - px);
        plot(cx - py, cy - px);
        if (d > 0) {
          d += 2 * (py - px) + 5;
          --px;
        } else {
          d += 2 * py + 3;
        }
        ++py;
      }
    }
  }
  doc.changed();
}

void Stroke::select(SpriteDoc& doc, int32_t x, int32_t y) {
  if (moving) {
    doc.moveFloatingTo(x + floatingAtPressX - startX, y + floatingAtPressY - startY);
    return;
  }
  const int32_t width = doc.image.width;
  const int32_t height = doc.image.height;
  // low gives an inclusive edge and high an exclusive one, both held inside the picture. At width
  // 16, a drag from 3 to 20 gives 3 to 16, and one wholly left of the picture gives 0 to 1. The
  // inner max keeps the clamp bounds in order for a side of zero.
  const auto low = [](int32_t value, int32_t side) { return std::clamp(value, 0, std::max(side - 1, 0)); };
  const auto high = [](int32_t value, int32_t side) { return value < 0 ? 1 : std::clamp(value, 0, std::max(side - 1, 0)) + 1; };
  const IRect rect{low(std::min(startX, x), width), low(std::min(startY, y), height), high(std::max(startX, x), width),
                   high(std::max(startY, y), height)};
  const Selection drawn = Selection::rect(rect, width, height);
  Selection chosen = drawn;
  // Built again from the selection at the press on each drag, so pixels the rectangle no longer
  // covers return to their earlier state.
  if (mode == SelectMode::kAdd) {
    chosen = selectionBefore;
    chosen.add(drawn);
  } else if (mode == SelectMode::kSubtract) {
    chosen = selectionBefore;
    chosen.subtract(drawn);
  }
  doc.setSelection(chosen);
  doc.changed();
}

void Stroke::up(SpriteDoc& doc) {
  if (!active) return;
  active = false;
  // A moved paste stays floating here; it is not committed on release.
  if (bracketsEdit(tool)) {
    doc.endEdit();
  } else if (tool == Tool::kSelect && !moving && doc.selection.empty()) {
    doc.setSelection(Selection{});
    doc.changed();
  }
}

void Stroke::cancel(SpriteDoc& doc) {
  if (!active) return;
  active = false;
  if (bracketsEdit(tool)) {
    doc.cancelEdit();
  } else if ((tool == Tool::kSelect && moving) || tool == Tool::kMove) {
    doc.moveFloatingTo(floatingAtPressX, floatingAtPressY);
  } else if (tool == Tool::kSelect) {
    doc.setSelection(selectionBefore);
    doc.changed();
  }
}

}  // namespace tvu::pixel
