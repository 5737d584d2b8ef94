// The memory estimate of a World copy that the time line's budget counts. It walks
// the World's containers once, as the standard library lays them out here: arrays
// by capacity, map entries as one node each (links and the stored pair), strings
// by their own block once they no longer fit inside the string object, and every
// block rounded up to the allocator's 16-byte granule.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/project/snapshot.h"

namespace tvu::game {
namespace {

constexpr uint64_t kBlockGranule = 16;
// What a red-black tree node carries before its value: colour, parent, left, right.
constexpr uint64_t kTreeNodeLinks = 32;
// What a hash node carries beside its value: the next link and the cached hash.
constexpr uint64_t kHashNodeLinks = 16;
// Characters a string holds inside its own object (one more byte ends them).
constexpr uint64_t kInlineStringCapacity = 15;

uint64_t block(uint64_t bytes) {
  return bytes == 0 ? 0 : (bytes + kBlockGranule - 1) / kBlockGranule * kBlockGranule;
}

template <typename T>
uint64_t arrayBytes(const std::vector<T>& list) {
  return block(list.capacity() * sizeof(T));
}

uint64_t stringBlockBytes(const std::string& text) {
  return text.capacity() > kInlineStringCapacity ? block(text.capacity() + 1) : 0;
}

template <typename Key, typename Value>
uint64_t treeNodes(const std::map<Key, Value>& map) {
  return map.size() * block(kTreeNodeLinks + sizeof(typename std::map<Key, Value>::value_type));
}

uint64_t thingBytes(const std::vector<TvGridMapThing>& things) {
  uint64_t bytes = arrayBytes(things);
  for (const TvGridMapThing& thing : things) {
    bytes += stringBlockBytes(thing.name) + arrayBytes(thing.properties);
    for (const TvThingProperty& property : thing.properties) {
      bytes += stringBlockBytes(property.name) + stringBlockBytes(property.text);
    }
  }
  return bytes;
}

}  // namespace

uint64_t worldBytes(const World& world) {
  uint64_t bytes = block(sizeof(World));
  // Every World owns its two scratch objects; a copy does not fill them.
  bytes += block(sizeof(TvBodyGridScratch)) + block(sizeof(TvNearGridScratch));

  bytes += arrayBytes(world.logLines());
  for (const TvLogLine& line : world.logLines()) bytes += stringBlockBytes(line.message);
  bytes += arrayBytes(world.slots) + arrayBytes(world.transforms) + arrayBytes(world.sprites) +
           arrayBytes(world.shapes) + arrayBytes(world.bodies) + arrayBytes(world.layers) + arrayBytes(world.flags);
  bytes += block(world.timedMarksCapacity());
  bytes += arrayBytes(world.tweens()) + arrayBytes(world.animations()) + arrayBytes(world.spriteAnims);

  bytes += treeNodes(world.components);
  for (const auto& [key, record] : world.components) {
    bytes += stringBlockBytes(record.schema.name) + arrayBytes(record.schema.fields);
    bytes += block(record.storage.entities.places().capacity() * sizeof(TvEntityRowMap::Entry));
    bytes += arrayBytes(record.storage.freeRows) + arrayBytes(record.storage.bytes);
  }
  bytes += treeNodes(world.names);
  for (const auto& [id, name] : world.names) bytes += stringBlockBytes(name);
  bytes += treeNodes(world.maps);
  for (const auto& [id, map] : world.maps) bytes += arrayBytes(map.cells) + thingBytes(map.things);
  bytes += treeNodes(world.cameras) + treeNodes(world.sounds) + treeNodes(world.musics) + treeNodes(world.texts);
  bytes += treeNodes(world.meshes);
  for (const auto& [id, mesh] : world.meshes) bytes += arrayBytes(mesh.vertices) + arrayBytes(mesh.indices);
  bytes += treeNodes(world.textStrings);
  for (const auto& [id, text] : world.textStrings) bytes += stringBlockBytes(text);

  const TvStorageMap& storage = world.storage;
  bytes += block(storage.bucket_count() * sizeof(void*));
  bytes += storage.size() * block(kHashNodeLinks + sizeof(TvStorageMap::value_type));
  for (const auto& [key, value] : storage) bytes += stringBlockBytes(key) + stringBlockBytes(value.text);
  return bytes;
}

uint64_t drawnListBytes(const TvDrawnFrame& drawn) {
  return drawn.compact.capacity() * sizeof(TvDrawnQuad) + drawn.full.capacity() * sizeof(TvQuad);
}

}  // namespace tvu::game
