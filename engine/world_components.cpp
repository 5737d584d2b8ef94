// World: component lookups, builtin presence, matching one entity against a query,
// and the "did you mean" suggestion for a mistyped component name.
#include <algorithm>
#include <array>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/world.h"

namespace {

// Suggestions for names of at most this many bytes must be within this distance.
constexpr std::size_t kShortNameBytes = 6;
// Both bounds are exclusive, since nearMissComponent accepts only a smaller distance: a short name
// may be 1 edit off, a longer one 2.
constexpr std::size_t kShortNameBound = 2;
constexpr std::size_t kLongNameBound = 3;

constexpr std::array<std::string_view, 9> kBuiltinNames = {"sprite", "body", "camera", "sound", "music",
                                                            "map",    "text", "mesh",   "shape"};

// ASCII letters lowered as the "C" locale does, whatever locale the process runs in;
// bytes from 0x80 up are left alone.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of
// two adjacent characters cost 1 each; characters compare lowered.
std::size_t alignmentDistance(std::string_view a, std::string_view b) {
  // Cell (i, j) holds the cost of turning the first i characters of a into the first j of b. The
  // extra row and column stand for the empty prefix, whose cost is the other prefix's length.
  const std::size_t rows = a.size() + 1;
  const std::size_t columns = b.size() + 1;
  std::vector<std::size_t> d(rows * columns);
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
  for (std::size_t i = 0; i < rows; ++i) at(i, 0) = i;
  for (std::size_t j = 0; j < columns; ++j) at(0, j) = j;
  for (std::size_t i = 1; i < rows; ++i) {
    for (std::size_t j = 1; j < columns; ++j) {
      const bool same = lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]);
      std::size_t best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + (same ? 0 : 1)});
      // A swap continues from the cell two back on both sides: "sprtie" against "sprite" costs 1
      // here, where two substitutions would cost 2.
      if (i > 1 && j > 1 && lowerAscii(a[i - 1]) == lowerAscii(b[j - 2]) &&
          lowerAscii(a[i - 2]) == lowerAscii(b[j - 1])) {
        best = std::min(best, at(i - 2, j - 2) + 1);
      }
      at(i, j) = best;
    }
  }
  return at(rows - 1, columns - 1);
}

}  // namespace

// Shares the const overload's lookup; the cast is allowed because this World is not const.
TvComponentRecord* World::schema(std::string_view name) {
  return const_cast<TvComponentRecord*>(std::as_const(*this).schema(name));
}

// A resolver, when set, replaces tvComponentKey altogether, so it has to give the keys that
// components is filed under. An unknown name returns null and adds no record.
const TvComponentRecord* World::schema(std::string_view name) const {
  const std::uint64_t key = componentKeyResolver.resolve ? componentKeyResolver.resolve(componentKeyResolver.context, name)
                                                         : tvComponentKey(name);
  auto it = components.find(key);
  return it == components.end() ? nullptr : &it->second;
}

// A key without a record counts as absent, not as an error, so a query's without condition on it
// holds.
bool World::entityHasComponent(TvEntityId id, std::uint64_t key) const {
  auto it = components.find(key);
  return it != components.end() && it->second.storage.has(id);
}

bool World::entityHasBuiltinComp(TvEntityId id, std::uint32_t bit) const {
  // These three live in arrays read by index alone, with no look at the generation, so the caller
  // must pass the id of a living entity. The others are maps keyed by the id and need no bounds
  // check.
  const bool dense = bit == kTvBuiltinSprite || bit == kTvBuiltinBody || bit == kTvBuiltinShape;
  if (dense && id.index >= capacity) return false;
  switch (bit) {
    case kTvBuiltinSprite: return sprites[id.index].image != 0;
    case kTvBuiltinBody: return bodies[id.index].present != 0;
    case kTvBuiltinShape: return shapes[id.index].kind != 0;
    case kTvBuiltinCamera: return cameras.count(id) != 0;
    case kTvBuiltinSound: return sounds.count(id) != 0;
    case kTvBuiltinMusic: return musics.count(id) != 0;
    case kTvBuiltinMap: return maps.count(id) != 0;
    case kTvBuiltinText: return texts.count(id) != 0;
    case kTvBuiltinMesh: return meshes.count(id) != 0;
    default: return false;
  }
}

// The iterators test entities here while queryAll uses QueryPlan, so both must apply the same
// conditions and the same cap on key counts, or they would return different entities.
bool World::entityMatchesQuery(TvEntityId id, const TvEntityQuery& query) const {
  const std::uint64_t withCount = std::min<std::uint64_t>(query.withCount, kTvQueryMaxKeys);
  const std::uint64_t withoutCount = std::min<std::uint64_t>(query.withoutCount, kTvQueryMaxKeys);
  for (std::uint64_t i = 0; i < withCount; ++i) {
    if (!entityHasComponent(id, query.with[i])) return false;
  }
  for (std::uint64_t i = 0; i < withoutCount; ++i) {
    if (entityHasComponent(id, query.without[i])) return false;
  }
  // Lowest bit first; a bit that names no builtin is never present.
  for (std::uint32_t bits = query.withBuiltins; bits != 0; bits &= bits - 1) {
    // The mask isolates the lowest set bit and the loop step clears it: 0110 tests 0010, then
    // 0100.
    if (!entityHasBuiltinComp(id, bits & (~bits + 1))) return false;
  }
  for (std::uint32_t bits = query.withoutBuiltins; bits != 0; bits &= bits - 1) {
    if (entityHasBuiltinComp(id, bits & (~bits + 1))) return false;
  }
  return true;
}

// Returns an empty string when nothing is close enough. The bound shrinks to the best distance so
// far, so on a tie the earlier candidate stays, and components come before builtins.
std::string World::nearMissComponent(std::string_view name) const {
  std::size_t best = name.size() <= kShortNameBytes ? kShortNameBound : kLongNameBound;
  std::string_view suggestion;
  const auto consider = [&](std::string_view candidate) {
    // Only an exact match is skipped: "Sprite" has distance 0 to "sprite" and still gets it
    // suggested.
    if (candidate.empty() || candidate == name) return;
    const std::size_t distance = alignmentDistance(name, candidate);
    if (distance < best) {
      best = distance;
      suggestion = candidate;
    }
  };
  for (const auto& [key, record] : components) consider(record.schema.name);
  for (std::string_view builtin : kBuiltinNames) consider(builtin);
  return std::string(suggestion);
}
