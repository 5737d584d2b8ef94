// Sheet geometry of a role: sprites side by side, each a block of frame cells.
#include "editor/assets/art_role.h"

namespace tvu {
namespace art {

int32_t Role::sheetW() const { return w * sprites * (columns > 0 ? columns : 1); }

int32_t Role::sheetH() const {
  if (columns > 0) return h * ((frames + columns - 1) / columns);
  return h * frames;
}

void Role::cell(int sprite, int frame, int* x, int* y) const {
  if (columns <= 0) {
    *x = sprite * w;
    *y = frame * h;
    return;
  }
  *x = (sprite * columns + frame % columns) * w;
  *y = (frame / columns) * h;
}

void Indexed::reset(int32_t width, int32_t height, uint8_t fill) {
  w = width;
  h = height;
  const size_t cw = width > 0 ? static_cast<size_t>(width) : 0;
  const size_t ch = height > 0 ? static_cast<size_t>(height) : 0;
  pixels.assign(cw * ch, fill);
}

}  // namespace art
}  // namespace tvu
