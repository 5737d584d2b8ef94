// The files a sprite can be handed out as: one animation frame, the whole
// picture or a clip's frames in a row as PNG, or a clip as an animated GIF,
// each enlarged by a whole factor; what is available, the size, the bytes
// and the suggested file name. All are made from the game picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/pixel/sprite_doc.h"

namespace tvu::pixel {

enum ExportKind : uint8_t { kExportFrame = 0, kExportSheet = 1, kExportStrip = 2, kExportGif = 3 };

inline constexpr int32_t kExportMaxScale = 16;
inline constexpr int32_t kExportMaxSide = 8192;
// The most words an export makes over all its frames: the largest sheet, 8192 x 8192.
inline constexpr uint64_t kExportMaxWords = uint64_t{1} << 26;

struct ExportChoice {
  uint8_t kind = kExportSheet;
  int32_t clip = -1;
  int32_t frame = 0;
  int32_t scale = 1;
  bool operator==(const ExportChoice&) const = default;
};

// The cell size exports cut frames with: the grid size, 1 below 2.
int32_t exportCell(const SpriteDoc& doc);
ExportChoice shownChoice(const SpriteDoc& doc, uint8_t kind, int32_t scale);
// The scale plays no part.
bool exportAvailable(const SpriteDoc& doc, const ExportChoice& choice);
bool exportAvailable(const SpriteDoc& doc, uint8_t kind);
// The size before scaling; (0, 0) and false when not available.
bool exportSize(const SpriteDoc& doc, const ExportChoice& choice, int32_t* width, int32_t* height);
// False with `out` empty when not available, the scale is outside 1..16, a
// scaled side passes 8192, all frames together pass the word budget, or
// encoding gave nothing.
bool exportSprite(SpriteDoc& doc, const ExportChoice& choice, std::vector<uint8_t>* out);
bool exportSprite(SpriteDoc& doc, uint8_t kind, int32_t scale, std::vector<uint8_t>* out);
std::string exportFileName(const std::string& base, const SpriteDoc& doc, const ExportChoice& choice);

}  // namespace tvu::pixel
