// World copies and moves: the editor copies the World into its snapshot ring after
// every tick, so a copy reuses the destination's memory wherever it can.
#include <map>
#include <utility>

#include "engine/world.h"

namespace {

// Makes `dest` equal to `src`, assigning values in place where a key is in both, so
// the nodes and the memory inside the values (strings, rows, cells) are reused:
// between two ticks most keys stay. A plain map assignment would rebuild every value.
template <typename Key, typename Value>
void syncOrderedMap(std::map<Key, Value>& dest, const std::map<Key, Value>& src) {
  auto d = dest.begin();
  auto s = src.begin();
  while (s != src.end()) {
    if (d == dest.end() || s->first < d->first) {
      dest.emplace_hint(d, *s);
      ++s;
    } else if (d->first < s->first) {
      d = dest.erase(d);
    } else {
      d->second = s->second;
      ++d;
      ++s;
    }
  }
  dest.erase(d, dest.end());
}

}  // namespace

World::World(const World& other)
    : bodyScratch(std::make_unique<TvBodyGridScratch>()), nearScratch(std::make_unique<TvNearGridScratch>()) {
  copyStateFrom(other);
}

World& World::operator=(const World& other) {
  if (this != &other) copyStateFrom(other);
  return *this;
}

World::World(World&& other) noexcept : World() { moveStateFrom(other); }

World& World::operator=(World&& other) noexcept {
  if (this != &other) moveStateFrom(other);
  return *this;
}

void World::copyStateFrom(const World& other) {
  liveCount = other.liveCount;
  capacity = other.capacity;
  nextFree = other.nextFree;
  logCounter = other.logCounter;
  log_ = other.log_;
  slots = other.slots;
  transforms = other.transforms;
  sprites = other.sprites;
  shapes = other.shapes;
  bodies = other.bodies;
  layers = other.layers;
  flags = other.flags;
  syncOrderedMap(components, other.components);
  componentKeyResolver = other.componentKeyResolver;
  syncOrderedMap(names, other.names);
  syncOrderedMap(maps, other.maps);
  syncOrderedMap(cameras, other.cameras);
  syncOrderedMap(sounds, other.sounds);
  syncOrderedMap(musics, other.musics);
  syncOrderedMap(texts, other.texts);
  syncOrderedMap(meshes, other.meshes);
  syncOrderedMap(textStrings, other.textStrings);
  tweens_ = other.tweens_;
  animations_ = other.animations_;
  spriteAnims = other.spriteAnims;
  storage = other.storage;
  storageDirty = other.storageDirty;
  timedMarks_ = other.timedMarks_;
  // The body grid is rebuilt every tick; the near grid rebuilds on its next query.
  nearScratch->built = 0;
}

void World::moveStateFrom(World& other) {
  // Swapping leaves the source a whole World (this one's old state), never half a one.
  std::swap(liveCount, other.liveCount);
  std::swap(capacity, other.capacity);
  std::swap(nextFree, other.nextFree);
  std::swap(logCounter, other.logCounter);
  log_.swap(other.log_);
  slots.swap(other.slots);
  transforms.swap(other.transforms);
  sprites.swap(other.sprites);
  shapes.swap(other.shapes);
  bodies.swap(other.bodies);
  layers.swap(other.layers);
  flags.swap(other.flags);
  components.swap(other.components);
  std::swap(componentKeyResolver, other.componentKeyResolver);
  names.swap(other.names);
  maps.swap(other.maps);
  cameras.swap(other.cameras);
  sounds.swap(other.sounds);
  musics.swap(other.musics);
  texts.swap(other.texts);
  meshes.swap(other.meshes);
  textStrings.swap(other.textStrings);
  tweens_.swap(other.tweens_);
  animations_.swap(other.animations_);
  spriteAnims.swap(other.spriteAnims);
  storage.swap(other.storage);
  std::swap(storageDirty, other.storageDirty);
  timedMarks_.swap(other.timedMarks_);
  nearScratch->built = 0;
  other.nearScratch->built = 0;
}
