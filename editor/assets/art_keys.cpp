// Keys and titles of styles, keys of role kinds, and the curated seed sequence.
#include <cstring>

#include "editor/assets/art_role.h"
#include "editor/base/l10n.h"

namespace tvu {
namespace art {

namespace {

constexpr const char* kStyleKeys[kStyleCount] = {"pixel", "generated", "1bit", "flat", "placeholders"};
// The titles people see on style buttons, in English: the localisation tables
// hold them under these texts.
// tavlo-texts: every text (shown as the style's title, through a variable)
constexpr const char* kStyleTitles[kStyleCount] = {"Pixel", "Generated", "1-bit", "Flat", "Placeholders"};
constexpr const char* kKindKeys[kKindCount] = {"character", "foe", "item", "tileset", "tile",
                                               "brick",     "paddle", "big", "ui",      "fx"};

constexpr uint32_t kCuratedSeedCount = 8;
constexpr uint32_t kCuratedSeeds[kCuratedSeedCount] = {4, 10, 15, 17, 20, 3, 13, 24};
// After the curated list runs out the seeds count on from here.
constexpr uint32_t kSeedAfterCurated = 51;

int indexOf(const char* const* keys, uint32_t count, const char* key) {
  if (key == nullptr) return -1;
  for (uint32_t i = 0; i < count; ++i) {
    if (std::strcmp(keys[i], key) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

const char* styleKey(uint32_t index) { return index < kStyleCount ? kStyleKeys[index] : ""; }
const char* styleTitle(uint32_t index) {
  return index < kStyleCount ? l10nLookup(l10nHash(kStyleTitles[index]), kStyleTitles[index]) : "";
}
int styleByKey(const char* key) { return indexOf(kStyleKeys, kStyleCount, key); }
const char* kindKey(uint32_t index) { return index < kKindCount ? kKindKeys[index] : ""; }
int kindByKey(const char* key) { return indexOf(kKindKeys, kKindCount, key); }

const uint32_t* firstSeeds(uint32_t* count) {
  if (count != nullptr) *count = kCuratedSeedCount;
  return kCuratedSeeds;
}

uint32_t nextSeed(uint32_t seed) {
  for (uint32_t i = 0; i + 1 < kCuratedSeedCount; ++i) {
    if (kCuratedSeeds[i] == seed) return kCuratedSeeds[i + 1];
  }
  if (seed == kCuratedSeeds[kCuratedSeedCount - 1]) return kSeedAfterCurated;
  return seed + 1;
}

}  // namespace art
}  // namespace tvu
