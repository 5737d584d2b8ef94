// The limits of a typed scene size and the aspect words of well-known sizes.
#include <algorithm>

#include "editor/settings/project_settings_doc.h"

namespace tvu::settings {
namespace {

// Held even, like both maxima below, because evenWithin rounds down after clamping and an odd
// minimum would then drop out of range.
constexpr int32_t kMinSide = 64;
constexpr int32_t kMaxWidth = 1920;
constexpr int32_t kMaxHeight = 1080;

struct Aspect {
  int32_t width;
  int32_t height;
  const char* words;
};

constexpr Aspect kAspects[] = {
    {128, 128, "1:1"},   {160, 144, "10:9"},  {240, 160, "3:2"},    {256, 240, "16:15"}, {256, 224, "8:7"},
    {256, 192, "4:3"},   {320, 180, "16:9"},  {400, 240, "5:3"},    {480, 272, "16:9"},  {960, 544, "16:9"},
    {1280, 800, "16:10"}, {1280, 720, "16:9"}, {1920, 1080, "16:9"},
};

// Clamps first, then drops a last odd pixel: a width of 2000 gives 1920, 101 gives 100 and 10
// gives 64.
int32_t evenWithin(int32_t value, int32_t most) {
  const int32_t limited = std::clamp(value, kMinSide, most);
  return limited - limited % 2;
}

}  // namespace

void clampSceneSize(int32_t* width, int32_t* height) {
  if (width != nullptr) *width = evenWithin(*width, kMaxWidth);
  if (height != nullptr) *height = evenWithin(*height, kMaxHeight);
}

// Matches exact sizes, not ratios: 320 by 180 gives "16:9", while 640 by 360 has no row and gives
// an empty string.
std::string aspectWords(int32_t width, int32_t height) {
  for (const Aspect& aspect : kAspects) {
    if (aspect.width == width && aspect.height == height) return aspect.words;
  }
  return {};
}

}  // namespace tvu::settings
