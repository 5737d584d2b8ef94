// World: evaluating a query over all entities, after a cursor, and over a subtree.
#include <algorithm>
#include <array>
#include <limits>

#include "engine/world.h"

namespace {

// A driver walk pays off while the driver holds fewer than capacity / 8 entities.
constexpr std::size_t kDriverWalkFactor = 8;

// The map-backed builtins that may drive a query, in the order they are tried.
constexpr std::array<std::uint32_t, 6> kMapBuiltins = {kTvBuiltinCamera, kTvBuiltinSound, kTvBuiltinMusic,
                                                       kTvBuiltinMap,    kTvBuiltinText,  kTvBuiltinMesh};

// Visits ids in the map's key order. The callback must not add or erase entries of that map while
// the walk runs.
template <typename Visit>
void forEachInBuiltinMap(const World& world, std::uint32_t bit, Visit visit) {
  const auto walk = [&](const auto& map) {
    for (const auto& entry : map) visit(entry.first);
  };
  switch (bit) {
    case kTvBuiltinCamera: walk(world.cameras); break;
    case kTvBuiltinSound: walk(world.sounds); break;
    case kTvBuiltinMusic: walk(world.musics); break;
    case kTvBuiltinMap: walk(world.maps); break;
    case kTvBuiltinText: walk(world.texts); break;
    case kTvBuiltinMesh: walk(world.meshes); break;
    default: break;
  }
}

std::size_t builtinMapSize(const World& world, std::uint32_t bit) {
  std::size_t size = 0;
  forEachInBuiltinMap(world, bit, [&](TvEntityId) { ++size; });
  return size;
}

// The query's stores looked up once, and the source that drives the evaluation.
class QueryPlan {
 public:
  // Picks as driver the smallest store that every match must be in, so the fewest candidates get
  // tested. The plan holds references to the world and query and pointers into components, so it
  // must be used up before any of them changes.
  QueryPlan(const World& world, const TvEntityQuery& query) : world_(world), query_(query) {
    const std::uint64_t withCount = std::min<std::uint64_t>(query.withCount, kTvQueryMaxKeys);
    for (std::uint64_t i = 0; i < withCount; ++i) {
      auto it = world.components.find(query.with[i]);
      if (it == world.components.end()) {
        // No entity can have a component without a record, so the whole query is empty. A without
        // key lacking a record excludes nothing and is left out below.
        evaluation = TvQueryEvaluation::Empty;
        return;
      }
      with_[withCount_++] = &it->second.storage;
    }
    const std::uint64_t withoutCount = std::min<std::uint64_t>(query.withoutCount, kTvQueryMaxKeys);
    for (std::uint64_t i = 0; i < withoutCount; ++i) {
      auto it = world.components.find(query.without[i]);
      if (it != world.components.end()) without_[withoutCount_++] = &it->second.storage;
    }

    std::size_t best = std::numeric_limits<std::size_t>::max();
    for (int i = 0; i < withCount_; ++i) {
      if (with_[i]->entities.size() < best) {
        best = with_[i]->entities.size();
        driverWith_ = i;
      }
    }
    // Sprite, body and shape have no list of their entities to walk, so a query with only those
    // ends up as a full scan.
    for (std::uint32_t bit : kMapBuiltins) {
      if (!(query.withBuiltins & bit)) continue;
      const std::size_t size = builtinMapSize(world, bit);
      if (size < best) {
        best = size;
        // Only one driver may be set: matches skips the driver's own test, so a with store left
        // here would go unchecked.
        driverWith_ = -1;
        driverBit_ = bit;
      }
    }
    const bool hasDriver = driverWith_ >= 0 || driverBit_ != 0;
    driverCount_ = best;
    if (!hasDriver) {
      evaluation = TvQueryEvaluation::FullScan;
    } else if (best == 0) {
      evaluation = TvQueryEvaluation::Empty;
    } else if (kDriverWalkFactor * best < world.capacity) {
      // With a capacity of 1000, a driver of 124 entities gives 992 and is walked; 125 gives 1000
      // and uses the mask.
      evaluation = TvQueryEvaluation::DriverWalk;
    } else {
      evaluation = TvQueryEvaluation::DriverMask;
    }
  }

  // Appends to out without clearing it; queryAll does that first.
  void run(std::vector<TvEntityId>& out) const {
    switch (evaluation) {
      case TvQueryEvaluation::Empty: return;
      case TvQueryEvaluation::DriverWalk:
        out.reserve(driverCount_);
        forEachDriverEntity([&](TvEntityId id) {
          // The alive test comes first because matches reads the dense tables by index alone.
          if (world_.isAlive(id) && matches(id)) out.push_back(id);
        });
        // The driver hands out entities in its own order, so the results are sorted by id. The
        // other two ways go through the slots in order and need no sort.
        std::sort(out.begin(), out.end());
        return;
      case TvQueryEvaluation::DriverMask: {
        std::vector<std::uint8_t> mask(world_.capacity);
        forEachDriverEntity([&](TvEntityId id) {
          // Only the index is kept, and the pass below takes the id back from the slot. That works
          // because dead ids are never marked.
          if (world_.isAlive(id)) mask[id.index] = 1;
        });
        // Index 0 means no entity, so slots count from 1.
        for (std::uint32_t i = 1; i < world_.capacity; ++i) {
          if (mask[i] && matches(world_.slots[i].self)) out.push_back(world_.slots[i].self);
        }
        return;
      }
      case TvQueryEvaluation::FullScan:
        for (std::uint32_t i = 1; i < world_.capacity; ++i) {
          if (world_.slots[i].self.index != 0 && matches(world_.slots[i].self)) out.push_back(world_.slots[i].self);
        }
        return;
    }
  }

  // Public so that queryEvaluation can report the choice without running the query.
  TvQueryEvaluation evaluation = TvQueryEvaluation::Empty;

 private:
  template <typename Visit>
  void forEachDriverEntity(Visit visit) const {
    if (driverWith_ >= 0) {
      for (const auto& entry : with_[driverWith_]->entities.places()) {
        // places() can hold vacant entries, which have index 0.
        if (entry.id.index != 0) visit(entry.id);
      }
    } else {
      forEachInBuiltinMap(world_, driverBit_, visit);
    }
  }

  // Every condition but the driver's own, which its entities meet already.
  bool matches(TvEntityId id) const {
    for (int i = 0; i < withCount_; ++i) {
      if (i != driverWith_ && !with_[i]->has(id)) return false;
    }
    for (int i = 0; i < withoutCount_; ++i) {
      if (without_[i]->has(id)) return false;
    }
    // driverBit_ is 0 when a with store drives, so then no builtin is skipped.
    for (std::uint32_t bits = query_.withBuiltins & ~driverBit_; bits != 0; bits &= bits - 1) {
      if (!world_.entityHasBuiltinComp(id, bits & (~bits + 1))) return false;
    }
    for (std::uint32_t bits = query_.withoutBuiltins; bits != 0; bits &= bits - 1) {
      if (world_.entityHasBuiltinComp(id, bits & (~bits + 1))) return false;
    }
    return true;
  }

  const World& world_;
  const TvEntityQuery& query_;
  std::array<const TvStorage*, kTvQueryMaxKeys> with_{};
  std::array<const TvStorage*, kTvQueryMaxKeys> without_{};
  int withCount_ = 0;
  int withoutCount_ = 0;
  int driverWith_ = -1;         // the with store that drives, or -1
  std::uint32_t driverBit_ = 0;  // the builtin that drives, or 0
  std::size_t driverCount_ = 0;
};

}  // namespace

void World::queryAll(const TvEntityQuery& query, std::vector<TvEntityId>& out) const {
  out.clear();
  QueryPlan(*this, query).run(out);
}

TvQueryEvaluation World::queryEvaluation(const TvEntityQuery& query) const {
  return QueryPlan(*this, query).evaluation;
}

// Start with a zero cursor and pass back each result until a zero id comes. Only the cursor's
// index counts, so its entity may be destroyed between calls.
TvEntityId World::queryIterNext(const TvEntityQuery& query, TvEntityId cursor) const {
  // The 64-bit counter keeps the largest 32-bit index plus 1 from wrapping to 0 and starting the
  // walk again.
  for (std::uint64_t i = std::uint64_t{cursor.index} + 1; i < capacity; ++i) {
    const TvEntityId id = slots[i].self;
    if (id.index != 0 && entityMatchesQuery(id, query)) return id;
  }
  return {};
}

// Walks the subtree depth first, with a zero cursor to begin. Unlike queryIterNext it goes on from
// the cursor's own place in the tree, so that entity must still be under root at the next call.
TvEntityId World::queryDescendantIterNext(const TvEntityQuery& query, TvEntityId root, TvEntityId cursor,
                                          bool includeSelf) const {
  if (root.index == 0 || root.index >= capacity || slots[root.index].self.index == 0) return {};
  TvEntityId node;
  if (cursor.index == 0) {
    // root itself is offered only on the first call; later steps go on from the cursor.
    if (includeSelf && entityMatchesQuery(slots[root.index].self, query)) return slots[root.index].self;
    node = _dfsNext(slots[root.index].self, slots[root.index].self);
  } else {
    if (cursor.index >= capacity) return {};
    node = _dfsNext(cursor, slots[root.index].self);
  }
  for (; node.index != 0; node = _dfsNext(node, slots[root.index].self)) {
    if (entityMatchesQuery(node, query)) return node;
  }
  return {};
}
