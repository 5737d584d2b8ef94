// Resizing a sprite: the canvas grown or cut around one of nine anchors, or
// the picture scaled by nearest neighbour; the grid follows a scale that
// keeps its cells whole, and clip frames move to the cells their pixels
// land in.
#include <algorithm>

#include "editor/pixel/sprite_doc.h"

namespace tvu::pixel {
namespace {

constexpr int32_t kMaxSide = 1024;
// Anchors run row by row from 0 at the top left to 8 at the bottom right, so anchor % 3 is the
// column and anchor / 3 the row.
constexpr uint8_t kMaxAnchor = 8;
constexpr uint8_t kScaleMode = 1;

// Floor division, for pixel positions left of or above the picture.
int32_t floorDiv(int32_t value, int32_t by) {
  const int32_t quotient = value / by;
  // Division in C++ rounds toward zero, so -3 / 16 gives 0. The correction makes it -1, which
  // keeps a position left of the picture out of column 0.
  return (value % by != 0 && (value < 0) != (by < 0)) ? quotient - 1 : quotient;
}

}  // namespace

// Gives how far the old picture moves inside the new one. From 16 × 16 to 24 × 32, anchor 4 gives
// (4, 8) and anchor 8 gives (8, 16). When the picture shrinks the offsets are negative or zero.
void anchorOffset(uint8_t anchor, int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight, int32_t* dx,
                  int32_t* dy) {
  const auto place = [](int32_t part, int32_t oldSide, int32_t newSide) {
    if (part == 0) return 0;
    return part == 1 ? (newSide - oldSide) / 2 : newSide - oldSide;
  };
  *dx = place(anchor % 3, oldWidth, newWidth);
  *dy = place(anchor / 3, oldHeight, newHeight);
}

// Refuses a bad mode, anchor or size, an unchanged size and layers that don't fit, all before
// touching anything. After that the pixels, grid and clips change within one edit.
bool SpriteDoc::resize(int32_t width, int32_t height, uint8_t scale, uint8_t anchor) {
  if (scale > kScaleMode || anchor > kMaxAnchor) return false;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  if (width == image.width && height == image.height) return false;
  if (!layersFit(image.layers.size(), width, height)) return false;
  // Comes after the checks so a refused resize leaves the floating pixels alone, and before the
  // layers are read so those pixels are resized too.
  commitFloating();
  const int32_t oldWidth = image.width;
  const int32_t oldHeight = image.height;
  const int32_t oldGrid = gridSize < 2 ? 1 : gridSize;
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t newGrid = oldGrid;
  if (scale == 0) {
    anchorOffset(anchor, oldWidth, oldHeight, width, height, &dx, &dy);
  } else {
    // The grid follows only if both sides give the same whole cell. From 64 × 32 with grid 16 to
    // 128 × 64 both give 32, so the grid becomes 32; to 96 × 32 they give 24 and 16, so it stays
    // 16.
    const int64_t across = int64_t{width} * oldGrid;
    const int64_t down = int64_t{oldGrid} * height;
    if (across % oldWidth == 0 && down % oldHeight == 0 && across / oldWidth == down / oldHeight && across / oldWidth > 0) {
      newGrid = static_cast<int32_t>(across / oldWidth);
    }
  }

  // Read before beginEdit, so finishEdit can be told whether this call or a caller opened the
  // edit.
  const bool own = !undo.open;
  beginEdit();
  undo.layersChanged = true;
  for (Layer& layer : image.layers) {
    if (!layer.pixels) continue;
    Pixels resized = makePixels(width, height, 0);
    const std::vector<uint32_t>& old = *layer.pixels;
    if (scale == 0) {
      // Visits only pixels that land inside the new picture. Cutting a width of 16 to 8 around the
      // centre gives dx -4, so x runs from 4 to 11 and lands on 0 to 7. Added area stays at zero.
      for (int32_t y = std::max(0, -dy); y < std::min(oldHeight, height - dy); ++y) {
        for (int32_t x = std::max(0, -dx); x < std::min(oldWidth, width - dx); ++x) {
          (*resized)[static_cast<size_t>(y + dy) * width + (x + dx)] = old[static_cast<size_t>(y) * oldWidth + x];
        }
      }
    } else {
      for (int32_t y = 0; y < height; ++y) {
        // Takes the source row by rounding down: going from 4 rows to 6 reads rows 0, 0, 1, 2, 2,
        // 3. The result stays below oldHeight, and columns work the same way.
        const size_t from = static_cast<size_t>(int64_t{y} * oldHeight / height) * static_cast<size_t>(oldWidth);
        for (int32_t x = 0; x < width; ++x) {
          (*resized)[static_cast<size_t>(y) * width + x] = old[from + static_cast<size_t>(int64_t{x} * oldWidth / width)];
        }
      }
    }
    layer.pixels = std::move(resized);
    ++layer.version;
  }
  image.width = width;
  image.height = height;
  // The composite has to match the new size, and the old dirty area is in old coordinates.
  // Touching the full bounds comes last, once width and height are set.
  image.composite.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  image.dirty = {};
  image.touch(image.bounds());
  selection = Selection{};

  bool settingsMoved = false;
  if (newGrid != gridSize) {
    // The grid change is recorded with its old and new text, and joins the same undo step as the
    // pixels only if it was applied.
    SpriteOp op;
    op.kind = kOpSetting;
    op.setting = kSettingGridSize;
    op.textBefore = settingText(kSettingGridSize);
    op.textAfter = std::to_string(newGrid);
    if (applySettings(op)) {
      undo.pending.push_back(std::move(op));
      settingsMoved = true;
    }
  }
  const int32_t oldColumns = std::max(1, oldWidth / oldGrid);
  const int32_t newColumns = std::max(1, width / newGrid);
  const int32_t newRows = std::max(1, height / newGrid);
  // Gathered first and applied after the loop, so clips isn't altered while it is being walked.
  std::vector<SpriteOp> moved;
  for (const Clip& clip : clips) {
    Clip remapped = clip;
    remapped.frames.clear();
    for (int32_t frame : clip.frames) {
      // A frame number becomes the top left pixel of its cell, which is moved or scaled like the
      // picture and then turned back into a number for the new column count.
      int64_t x = int64_t{oldGrid} * (frame % oldColumns);
      int64_t y = int64_t{oldGrid} * (frame / oldColumns);
      if (scale == 0) {
        x += dx;
        y += dy;
      } else {
        x = x * width / oldWidth;
        y = y * height / oldHeight;
      }
      // Half a cell is added to pick the nearest cell: with grid 16, x 10 goes to column 1 and x
      // -8 to column 0, while x -9 goes to column -1.
      const int32_t column = floorDiv(static_cast<int32_t>(x) + newGrid / 2, newGrid);
      const int32_t row = floorDiv(static_cast<int32_t>(y) + newGrid / 2, newGrid);
      // Cells outside the new picture are dropped from the clip. Going from 4 to 6 columns with
      // the top left fixed, frame 5 in column 1 of row 1 becomes 7.
      if (column >= 0 && column < newColumns && row >= 0 && row < newRows) remapped.frames.push_back(row * newColumns + column);
    }
    if (remapped == clip) continue;
    SpriteOp op;
    op.kind = kOpSetClip;
    op.clipBefore = clip;
    op.clipAfter = std::move(remapped);
    moved.push_back(std::move(op));
  }
  for (SpriteOp& op : moved) {
    if (!applySettings(op)) continue;
    undo.pending.push_back(std::move(op));
    settingsMoved = true;
  }
  if (settingsMoved) ++settingsGeneration;
  // Clips may have lost frames, so a current frame past the end goes back to 0, and a clip with
  // fewer than two frames stops playing.
  if (currentClip >= 0 && currentClip < static_cast<int32_t>(clips.size())) {
    const Clip& current = clips[static_cast<size_t>(currentClip)];
    if (currentFrame >= static_cast<int32_t>(current.frames.size())) currentFrame = 0;
    if (current.frames.size() < 2) playing = false;
  } else {
    currentFrame = 0;
    playing = false;
  }
  finishEdit(own);
  return true;
}

}  // namespace tvu::pixel
