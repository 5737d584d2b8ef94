// The pixel style (house pictures as they are) and the 1-bit style (house
// pictures in black and white, outlined and dithered).
#include "editor/assets/art_draw.h"

namespace tvu {
namespace art {

namespace {

// Turns a role's house picture into an indexed sheet, either as it is or in black and white.
// drawPixel decodes the picture's characters into palette roles; drawOneBit runs it into a scratch
// sheet, then maps each opaque pixel through the table below. Without a house picture both give a
// fully transparent sheet.
enum OneBit : uint8_t { kDark = 0, kLight = 1, kDithered = 2 };
// Indexed by palette role with no bounds check, so transparent pixels must be skipped before the
// lookup.
constexpr OneBit kOneBitOfRole[kPaletteRoles] = {kDark,     kDark,  kDark,     kDithered, kLight,  kLight,
                                                 kDithered, kDark,  kDark,     kDithered, kDithered, kDark,
                                                 kDithered, kLight, kLight,    kDark};

// Only lowercase hex digits count: 'c' gives 12, while 'C' or a space gives transparent.
uint8_t roleOfChar(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  return kTransparent;
}

bool outlined(uint8_t kind) {
  return kind == kCharacter || kind == kFoe || kind == kItem || kind == kPaddle || kind == kBig || kind == kUi;
}

// Outside the sheet counts as transparent, so a shape touching the border is outlined there too.
bool transparentAt(const Indexed& p, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= p.w || y >= p.h) return true;
  return p.at(x, y) == kTransparent;
}

}  // namespace

void drawPixel(const Role& role, Indexed* out) {
  if (role.house == nullptr) {
    out->reset(role.sheetW(), role.sheetH(), kTransparent);
    return;
  }
  const HouseEntry& entry = *role.house;
  out->reset(entry.sheetW, entry.sheetH, kTransparent);
  const char* p = entry.picture;
  // A picture shorter than the sheet leaves the remaining pixels transparent.
  for (size_t i = 0; i < out->pixels.size() && p[i] != '\0'; ++i) out->pixels[i] = roleOfChar(p[i]);
}

void drawOneBit(const Role& role, Indexed* out) {
  Indexed scratch;
  drawPixel(role, &scratch);
  out->reset(scratch.w, scratch.h, kTransparent);
  const bool outline = outlined(role.kind);
  const int32_t cw = role.w > 0 ? role.w : 1;
  const int32_t ch = role.h > 0 ? role.h : 1;
  for (int32_t y = 0; y < scratch.h; ++y) {
    for (int32_t x = 0; x < scratch.w; ++x) {
      const uint8_t r = scratch.at(x, y);
      if (r == kTransparent) continue;
      bool white = false;
      switch (kOneBitOfRole[r]) {
        case kLight: white = true; break;
        // A checkerboard over sheet coordinates: (0,0) is black and (1,0) white.
        case kDithered: white = (x + y) % 2 == 1; break;
        case kDark: white = false; break;
      }
      if (outline) {
        const bool cellEdge = x % cw == 0 || x % cw == cw - 1 || y % ch == 0 || y % ch == ch - 1;
        // Neighbours are read from scratch, as out is already partly recoloured.
        const bool silhouette = transparentAt(scratch, x - 1, y) || transparentAt(scratch, x + 1, y) ||
                                transparentAt(scratch, x, y - 1) || transparentAt(scratch, x, y + 1);
        if (cellEdge || silhouette) white = false;
      }
      out->set(x, y, white ? kWhite : kBlack);
    }
  }
}

}  // namespace art
}  // namespace tvu
