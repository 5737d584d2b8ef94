// The preferences table, built from the one list, and its lookups.
#include <cstring>
#include <iterator>

#include "editor/prefs/pref_defaults.h"
#include "editor/prefs/prefs.h"

namespace tvu::prefs {
namespace {

// The words of each row: a choice row's list, a lone null for the others.
#define TVU_PREF_WORDS(name, key, kind, fallback, low, high, ...) \
  constexpr const char* k##name##Words[] = {__VA_OPT__(__VA_ARGS__, ) nullptr};
TVU_PREFERENCES(TVU_PREF_WORDS)
#undef TVU_PREF_WORDS

constexpr PrefDef kTable[kPrefCount] = {
#define TVU_PREF_DEF(name, key, kind, fallback, low, high, ...) \
  {key, kKind##kind, fallback, low, high, kKind##kind == kKindChoice ? k##name##Words : nullptr},
    TVU_PREFERENCES(TVU_PREF_DEF)
#undef TVU_PREF_DEF
};

constexpr uint32_t kWordCounts[kPrefCount] = {
#define TVU_PREF_WORD_COUNT(name, ...) static_cast<uint32_t>(std::size(k##name##Words) - 1),
    TVU_PREFERENCES(TVU_PREF_WORD_COUNT)
#undef TVU_PREF_WORD_COUNT
};

static_assert(kPrefCount == 23, "the host persists 23 preferences");
static_assert(kDefaults[kRowGameVolume] == 100 && kDefaults[kRowPixelGrid] == 1,
              "the defaults follow the list");

}  // namespace

uint32_t count() { return kPrefCount; }

const PrefDef& def(uint32_t row) { return kTable[row < kPrefCount ? row : 0]; }

uint32_t wordCount(uint32_t row) { return row < kPrefCount ? kWordCounts[row] : 0; }

uint32_t find(const char* key) {
  if (!key) return kNotFound;
  for (uint32_t row = 0; row < kPrefCount; ++row) {
    if (std::strcmp(kTable[row].key, key) == 0) return row;
  }
  return kNotFound;
}

}  // namespace tvu::prefs
