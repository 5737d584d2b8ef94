// Looking at the game through its recorded frames: showing a past frame (which
// pauses a running game), the Worlds and drawn quads kept for each frame, and the
// picks the preview, outliner and inspector make in the frame shown, from the
// topmost sprite under the pointer down to the cells of tile grids.
#include <cmath>
#include <limits>

#include "editor/project/game_session.h"
#include "engine/current_engine_scope.h"

namespace tvu::game {
namespace {

// A matrix this close to singular maps the grid onto a line or a point: no cell
// can be found under a point.
constexpr double kSingularDeterminant = 1e-12;

// The cell index of a local coordinate, or false when it is not finite or beyond
// what a 32-bit cell number holds.
bool cellIndex(double local, uint16_t cellSide, int64_t* out) {
  const double cell = std::floor(local / cellSide);
  if (!std::isfinite(cell) || cell < std::numeric_limits<int32_t>::min() ||
      cell > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  *out = static_cast<int64_t>(cell);
  return true;
}

int64_t wrapped(int64_t index, int64_t count) { return (count + index % count) % count; }

}  // namespace

bool entityAlive(const World& world, TvEntityId id) {
  return id.index != 0 && id.index < world.capacity && id.index < world.slots.size() &&
         world.slots[id.index].self == id;
}

void Session::showFrame(int64_t n) {
  if (n == -1 || n == frame) {
    if (shownFrame != -1) {
      shownFrame = -1;
      ++generation;
    }
    return;
  }
  if (n < 0 || n > std::numeric_limits<uint32_t>::max() || slotOf(static_cast<uint32_t>(n)) == nullptr) return;
  if (state == kRunning) setPaused(true);
  if (shownFrame != n) {
    shownFrame = static_cast<int32_t>(n);
    ++generation;
  }
}

void Session::history(uint32_t* first, uint32_t* last) const {
  if (first != nullptr) *first = hasHistory ? historyFirst : 0;
  if (last != nullptr) *last = hasHistory ? historyLast : 0;
}

const Snapshot* Session::slotOf(uint32_t n) const {
  if (!hasHistory || n < historyFirst || n > historyLast) return nullptr;
  const Snapshot& slot = snapshots[n % kHistoryFrames];
  return slot.used && slot.frame == n ? &slot : nullptr;
}

const World* Session::worldAt(uint32_t n) const {
  const Snapshot* slot = slotOf(n);
  return slot != nullptr ? &slot->world : nullptr;
}

const World* Session::shownWorld() const {
  return worldAt(shownFrame != -1 ? static_cast<uint32_t>(shownFrame) : frame);
}

const TvDrawnFrame* Session::drawnAt(uint32_t n) const {
  const Snapshot* slot = slotOf(n);
  return slot != nullptr ? &slot->drawn : nullptr;
}

uint64_t Session::frameBytes(uint32_t n) const {
  const Snapshot* slot = slotOf(n);
  return slot != nullptr ? slot->bytes : 0;
}

void Session::pick(uint64_t key) {
  if (pickedEntity == key) return;
  pickedEntity = key;
  ++generation;
}

uint64_t Session::pickAt(float x, float y) {
  const World* world = shownWorld();
  if (world == nullptr || !engine) return 0;
  std::vector<TvEntityId> picked;
  {
    TvCurrentEngineScope scope(engine.get());
    engine->buildResources(*world);
    picked = engine->pick(*world, TvVector2{x, y},
                          TvVector2i{static_cast<int32_t>(sceneWidth), static_cast<int32_t>(sceneHeight)});
  }
  // The engine's drawing state now describes this World: the next picture is drawn anew.
  pictureGeneration = 0;
  if (!pickPointSet || pickPointX != x || pickPointY != y) {
    pickPointX = x;
    pickPointY = y;
    pickPointSet = 1;
    ++generation;
  }
  if (!picked.empty()) return keyOf(picked.back());

  uint64_t best = 0;
  uint8_t bestLayer = 0;
  int32_t row = 0;
  int32_t column = 0;
  for (const auto& [id, map] : world->maps) {
    if (map.tileset == 0 || !entityAlive(*world, id) || !world->isWorldVisible(id)) continue;
    const uint8_t layer = id.index < world->layers.size() ? world->layers[id.index] : 0;
    // Maps walk in index order, so an equal layer later in the walk has the higher index.
    if (best != 0 && layer < bestLayer) continue;
    if (!gridCellAt(keyOf(id), x, y, &row, &column)) continue;
    best = keyOf(id);
    bestLayer = layer;
  }
  return best;
}

bool Session::pickPoint(float* x, float* y) const {
  if (!pickPointSet) return false;
  if (x != nullptr) *x = pickPointX;
  if (y != nullptr) *y = pickPointY;
  return true;
}

bool Session::gridCellAt(uint64_t key, float x, float y, int32_t* row, int32_t* column) {
  const World* world = shownWorld();
  if (key == 0 || !engine || world == nullptr) return false;
  const TvEntityId id = entityOf(key);
  if (!entityAlive(*world, id)) return false;
  const auto found = world->maps.find(id);
  if (found == world->maps.end()) return false;
  const TvGridMapData& map = found->second;
  if (map.rows == 0 || map.columns == 0 || map.cellWidth == 0 || map.cellHeight == 0) return false;

  TvMatrix4 matrix;
  {
    TvCurrentEngineScope scope(engine.get());
    matrix = engine->entityScreenMatrix(*world, id,
                                        TvVector2i{static_cast<int32_t>(sceneWidth), static_cast<int32_t>(sceneHeight)});
  }
  pictureGeneration = 0;
  const double a = matrix.m[0], b = matrix.m[1], c = matrix.m[4], d = matrix.m[5];
  const double det = a * d - b * c;
  if (!(std::fabs(det) >= kSingularDeterminant)) return false;
  const double dx = static_cast<double>(x) - matrix.m[12];
  const double dy = static_cast<double>(y) - matrix.m[13];
  int64_t cellColumn = 0;
  int64_t cellRow = 0;
  if (!cellIndex((d * dx - c * dy) / det, map.cellWidth, &cellColumn) ||
      !cellIndex((a * dy - b * dx) / det, map.cellHeight, &cellRow)) {
    return false;
  }
  if (map.wrapX) cellColumn = wrapped(cellColumn, map.columns);
  if (map.wrapY) cellRow = wrapped(cellRow, map.rows);
  if (cellColumn < 0 || cellColumn >= map.columns || cellRow < 0 || cellRow >= map.rows) return false;
  if (row != nullptr) *row = static_cast<int32_t>(cellRow);
  if (column != nullptr) *column = static_cast<int32_t>(cellColumn);
  return true;
}

bool Session::entityQuad(uint64_t key, float* corners) {
  const World* world = shownWorld();
  if (key == 0 || !engine || world == nullptr || corners == nullptr) return false;
  const TvEntityId id = entityOf(key);
  if (!entityAlive(*world, id)) return false;
  TvQuad quad;
  {
    TvCurrentEngineScope scope(engine.get());
    engine->buildResources(*world);
    quad = engine->entityQuadInSnapshot(*world, id.index);
  }
  pictureGeneration = 0;
  for (int k = 0; k < 4; ++k) {
    corners[2 * k] = quad.v[k].x;
    corners[2 * k + 1] = quad.v[k].y;
  }
  return true;
}

std::string Session::internedName(uint32_t id) {
  if (!engine) return {};
  TvCurrentEngineScope scope(engine.get());
  const char* text = Engine::resolvePythonString(id);
  return text != nullptr ? std::string(text) : std::string();
}

std::string Session::textureName(uint32_t id) const {
  for (const TextureRecord& record : textures) {
    if (record.id == id) return record.name;
  }
  return {};
}

uint32_t Session::entityCount() const {
  const World* world = shownWorld();
  if (world == nullptr) return 0;
  uint32_t live = 0;
  for (uint32_t index = 1; index < world->slots.size(); ++index) {
    if (world->slots[index].self.index == index) ++live;
  }
  return live;
}

}  // namespace tvu::game
