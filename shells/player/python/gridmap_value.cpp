// The `GridMap` value: a map built from its arguments or loaded from a ".tilemap"
// file through the project's tilemap reader, the arguments overriding the file.
#include <string>

#include "formats/tilemap_data.h"
#include "engine/asset_read.h"
#include "engine/engine.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_values.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/record_types.h"

namespace {

constexpr const char* kTilemapExtension = ".tilemap";
// Past this many cells a map is refused before anything is allocated: 65535 x 65535
// cells would take 17 GB, and a failed allocation ends the process.
constexpr std::uint64_t kMostGridMapCells = 16777216;
constexpr std::uint64_t kLow16 = 0xFFFF;
constexpr std::uint8_t kPaintedCell = 1;

bool refuseLargeMap(std::uint64_t rows, std::uint64_t columns) {
  if (rows * columns <= kMostGridMapCells) return false;
  PyErr_SetString(PyExc_MemoryError, "GridMap too large: at most 16777216 cells");
  return true;
}

void logWarning(Engine& engine, const std::string& message) { engine.world.log(kTvLogWarning, message, TvEntityId{}); }

// Rows, columns, cell size, picture and cells from the file named `name` + ".tilemap";
// a missing or empty file leaves the map empty with a warning.
bool loadTilemap(Engine& engine, std::string_view name, GridMapValue* map) {
  tvu::TilemapData file;
  const bool found = tvWithAsset(*engine.delegate, std::string(name) + kTilemapExtension, [&](std::string_view text) {
    tvu::JsonCursor cursor = tvu::JsonCursor::over(text);
    file = tvu::readTilemap(cursor);
  });
  if (!found) {
    logWarning(engine, "Tilemap '" + std::string(name) + "' does not exist");
    return true;
  }
  // The reader's sizes are signed 16-bit; their low 16 bits are the map's.
  map->rows = static_cast<std::uint16_t>(file.rows);
  map->columns = static_cast<std::uint16_t>(file.columns);
  map->cellWidth = static_cast<std::uint16_t>(file.cellWidth);
  map->cellHeight = static_cast<std::uint16_t>(file.cellHeight);
  if (!file.image.empty()) {
    map->tileset = engine.delegate->getTexture(file.image).handle;
    if (map->tileset == 0) {
      logWarning(engine, "Tilemap '" + std::string(name) + "' references missing image '" + file.image + "'");
    }
  }
  if (refuseLargeMap(map->rows, map->columns)) return false;
  map->cells.assign(std::size_t{map->rows} * map->columns, TvGridCell{});
  for (const tvu::TilemapData::Cell& painted : file.cells) {
    if (painted.row < 0 || painted.row >= map->rows || painted.column < 0 || painted.column >= map->columns) continue;
    TvGridCell& cell = map->cells[std::size_t(painted.row) * map->columns + std::size_t(painted.column)];
    cell.kind = kPaintedCell;
    cell.layer = static_cast<std::uint8_t>(painted.tag);
    cell.tile = static_cast<std::uint16_t>((painted.tileX & 0xFF) << 8 | (painted.tileY & 0xFF));
  }
  return true;
}

// Rows or columns only from an int or a bool; other objects leave the value as it was.
bool overrideSize(PyObject* value, std::uint16_t* size) {
  if (!value || !PyLong_Check(value)) return true;
  std::uint64_t bits = 0;
  if (!lowBitsArgument(value, &bits)) return false;
  *size = static_cast<std::uint16_t>(bits & kLow16);
  return true;
}

PyObject* makeGridMap(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"rows", "columns", "size", "image", "wrap_x", "wrap_y", "tilemap", nullptr};
  PyObject* rows = nullptr;
  PyObject* columns = nullptr;
  PyObject* size = nullptr;
  PyObject* image = nullptr;
  PyObject* wrapX = nullptr;
  PyObject* wrapY = nullptr;
  PyObject* tilemap = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "|OOOO$OOO:GridMap", const_cast<char**>(names), &rows, &columns,
                                   &size, &image, &wrapX, &wrapY, &tilemap)) {
    return nullptr;
  }
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  GridMapValue map;
  if (tilemap && tilemap != Py_None) {
    std::string_view name;
    if (!textArgumentOf(tilemap, &name) || !loadTilemap(*engine, name, &map)) return nullptr;
  }
  if (!overrideSize(rows, &map.rows) || !overrideSize(columns, &map.columns)) return nullptr;
  if (size && size != Py_None) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!intPairArgument(size, &width, &height)) return nullptr;
    map.cellWidth = static_cast<std::uint16_t>(width);
    map.cellHeight = static_cast<std::uint16_t>(height);
  }
  if (image && image != Py_None) {
    std::string_view name;
    if (!textArgumentOf(image, &name)) return nullptr;
    const std::uint32_t handle = engine->delegate->getTexture(name).handle;
    if (handle == 0) {
      logWarning(*engine, "Image '" + std::string(name) + "' does not exist");
    } else {
      map.tileset = handle;
    }
  }
  for (auto [given, flag] : {std::pair{wrapX, &map.wrapX}, std::pair{wrapY, &map.wrapY}}) {
    const int truth = given ? PyObject_IsTrue(given) : 0;
    if (truth < 0) return nullptr;
    *flag = static_cast<std::uint8_t>(truth);
  }
  // Attaching the map makes rows x columns cells when the file's do not fit.
  if (refuseLargeMap(map.rows, map.columns)) return nullptr;
  return newRecordObject(type, std::move(map));
}

PyTypeObject mapClass = recordTypeRecord<GridMapValue>("tavlo.GridMap", makeGridMap);

}  // namespace

PyTypeObject* gridMapType() { return tavlo_python::readyStaticType(mapClass) ? &mapClass : nullptr; }

const GridMapValue* gridMapOf(PyObject* value) { return recordOf<GridMapValue>(value, mapClass); }
