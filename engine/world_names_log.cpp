// World: entity names, the per-tick log and the persistent storage setters.
#include <cmath>

#include "engine/engine.h"
#include "engine/world.h"

// An empty name removes the entry, so names never gains an empty string here.
void World::setEntityName(TvEntityId id, std::string_view name) {
  if (name.empty()) {
    names.erase(id);
  } else {
    names[id] = std::string(name);
  }
}

std::string World::entityName(TvEntityId id) const {
  auto it = names.find(id);
  return it == names.end() ? std::string() : it->second;
}

// Names need not be unique: the walk is linear in id order and the first match wins. No match
// gives the zero id.
TvEntityId World::getEntityNamed(std::string_view name) const {
  for (const auto& [id, entityName] : names) {
    if (entityName == name) return id;
  }
  return {};
}

void World::log(TVLogLevel level, std::string_view message, TvEntityId entity) {
  const TvStackFrame frame = Engine::currentStackFrame();
  TvLogLine line;
  // The counter is copied with the World, so a restored copy goes on from the number it held.
  line.number = logCounter++;
  line.level = level;
  line.entity = entity;
  line.message = std::string(message);
  line.file = frame.file;
  line.function = frame.function;
  line.line = static_cast<std::uint32_t>(frame.line);
  log_.push_back(std::move(line));
}

// A refused value leaves storage and the dirty flag as they were; error may be null.
bool World::storageSave(std::string_view key, TvStoredValue value, std::string* error) {
  // The text form cannot carry inf or nan: they would come back as 0.
  if (value.kind == TvStoredKind::Float && !std::isfinite(value.floatValue)) {
    if (error) *error = "storage.save: value must be a finite number (inf and nan cannot be saved)";
    return false;
  }
  storage[std::string(key)] = std::move(value);
  storageDirty = 1;
  return true;
}

void World::storageDelete(std::string_view key) {
  storage.erase(std::string(key));
  // Set even if the key was not there.
  storageDirty = 1;
}

void World::storageClear() {
  storage.clear();
  storageDirty = 1;
}
