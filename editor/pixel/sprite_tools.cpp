// The tool table read by name and key, the magic wand's flood and the
// swatches' colour words.
#include "editor/pixel/sprite_tools.h"

#include <cstdio>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/pixel/sprite_doc.h"

namespace tvu::pixel {
namespace {

// One row of the tool table. The rows come from the same list as the enumerators, so a Tool's
// value is also its row index.
struct ToolRow {
  const char* name;
  char key;
};

constexpr ToolRow kTools[] = {
#define TAVLO_TOOL_ROW(id, name, key) {name, key},
    TAVLO_SPRITE_TOOLS(TAVLO_TOOL_ROW)
#undef TAVLO_TOOL_ROW
};
constexpr size_t kToolCount = sizeof kTools / sizeof kTools[0];
constexpr unsigned kCaseOffset = 'a' - 'A';
constexpr size_t kHexWordsBytes = 16;  // "#RRGGBBAA" and room to spare, within 15 characters

// A pixel from which the wand's flood still has to spread.
struct FillPoint {
  int32_t x;
  int32_t y;
};

}  // namespace

const char* toolName(Tool tool) {
  const size_t index = static_cast<size_t>(tool);
  return index < kToolCount ? kTools[index].name : "";
}

char toolKey(Tool tool) {
  const size_t index = static_cast<size_t>(tool);
  return index < kToolCount ? kTools[index].key : '\0';
}

// Rests on the list's order: Select, Magic Wand and Move are 0, 1 and 2, below Pencil at 3. A tool
// inserted before Pencil would also keep the floating paste.
bool keepsFloating(Tool tool) { return static_cast<uint8_t>(tool) < static_cast<uint8_t>(Tool::kPencil); }

Tool toolForKey(unsigned character, bool* found) {
  // Folds a-z onto the capitals in the table: 'b' is 98, less 32 gives 66, 'B'.
  const unsigned wanted = character >= 'a' && character <= 'z' ? character - kCaseOffset : character;
  for (size_t i = 0; i < kToolCount; ++i) {
    if (static_cast<unsigned char>(kTools[i].key) != wanted) continue;
    if (found) *found = true;
    return static_cast<Tool>(i);
  }
  if (found) *found = false;
  return Tool::kPencil;
}

Selection wandRegion(const SpriteDoc& doc, int32_t x, int32_t y) {
  const Image& image = doc.image;
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {};
  Selection region;
  region.width = image.width;
  region.height = image.height;
  region.mask = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(image.width) * image.height, 0);
  // The mask is both the result and the record of visited pixels.
  std::vector<uint8_t>& marked = *region.mask;
  const size_t stride = static_cast<size_t>(image.width);
  const uint32_t target = image.get(x, y);
  // A pixel is open while it is unmarked and equals the start word exactly, so filled pixels are
  // never filled again and the loop ends.
  const auto open = [&](int32_t px, int32_t py) {
    return marked[static_cast<size_t>(py) * stride + px] == 0 && image.get(px, py) == target;
  };
  // The stack grows as the region needs, up to one entry per side of every pixel.
  const uint64_t bound = 2 * static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) + 4;
  std::vector<FillPoint> stack{{x, y}};
  const auto pushStretches = [&](int32_t row, int32_t from, int32_t to) {
    if (row < 0 || row >= image.height) return;
    bool inStretch = false;
    for (int32_t px = from; px < to; ++px) {
      const bool match = open(px, row);
      // One entry per unbroken stretch is enough, since the fill widens it later. If columns 2, 3
      // and 5 match, only 2 and 5 are pushed.
      if (match && !inStretch && stack.size() < bound) stack.push_back({px, row});
      inStretch = match;
    }
  };
  while (!stack.empty()) {
    const FillPoint point = stack.back();
    stack.pop_back();
    // Another run may have filled this pixel after it was pushed.
    if (!open(point.x, point.y)) continue;
    int32_t left = point.x;
    int32_t right = point.x + 1;
    while (left > 0 && open(left - 1, point.y)) --left;
    while (right < image.width && open(right, point.y)) ++right;
    std::fill(marked.begin() + static_cast<ptrdiff_t>(point.y * stride + left),
              marked.begin() + static_cast<ptrdiff_t>(point.y * stride + right), 1);
    // Only the columns of the run itself, left up to but not including right, are looked at above
    // and below, so the area never spreads diagonally.
    pushStretches(point.y - 1, left, right);
    pushStretches(point.y + 1, left, right);
  }
  // The mask was written directly, so the box has to be worked out from it at the end.
  region.recomputeBox();
  return region;
}

std::string hexWords(uint32_t colour) {
  const uint32_t alpha = colour & kAlphaMask;
  // Zero alpha gives the word whatever the colour bits hold.
  if (alpha == 0) return l10nLookup(l10nHash("Clear"), "Clear");
  char text[kHexWordsBytes];
  const unsigned red = colour >> 24;
  const unsigned green = (colour >> 16) & 0xFFu;
  const unsigned blue = (colour >> 8) & 0xFFu;
  // Opaque 0x112233FF reads "#112233", while 0x11223380 keeps its alpha and reads "#11223380".
  if (alpha == kAlphaMask) {
    std::snprintf(text, sizeof text, "#%02X%02X%02X", red, green, blue);
  } else {
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", red, green, blue, static_cast<unsigned>(alpha));
  }
  return text;
}

}  // namespace tvu::pixel
