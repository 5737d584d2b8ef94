// The `Map` view: a map's active and wrap flags, marking cells with `set` and testing
// a pixel rectangle against the cells of one tag with `hit`.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/map_messages.h"
#include "engine/saturating.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_views.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/view_object.h"

using tavlo_python::PyRef;

namespace {

constexpr std::uint8_t kPresentCell = 1;

TvGridMapData* mapOf(TvEntityId id) {
  Engine* engine = python_binding::currentEngine();
  if (!engine) {
    PyErr_Clear();
    return nullptr;
  }
  const auto found = engine->world.maps.find(id);
  return found == engine->world.maps.end() ? nullptr : &found->second;
}

std::uint8_t* mapFlagOf(TvGridMapData& map, const char* name) {
  if (!name) return nullptr;
  if (std::strcmp(name, "active") == 0) return &map.active;
  if (std::strcmp(name, "wrap_x") == 0) return &map.wrapX;
  if (std::strcmp(name, "wrap_y") == 0) return &map.wrapY;
  return nullptr;
}

PyObject* readMap(PyObject* self, PyObject* name) {
  TvGridMapData* map = mapOf(viewEntity(self));
  const std::uint8_t* flag = map ? mapFlagOf(*map, viewAttributeName(name)) : nullptr;
  if (!flag) return PyObject_GenericGetAttr(self, name);
  return PyBool_FromLong(*flag != 0);
}

int writeMap(PyObject* self, PyObject* name, PyObject* value) {
  if (!value) return refuseAttribute(self, name);
  TvGridMapData* map = mapOf(viewEntity(self));
  if (!map || !mapFlagOf(*map, viewAttributeName(name))) return refuseAttribute(self, name);
  const int truth = PyObject_IsTrue(value);
  if (truth < 0) return -1;
  // A truth test can run game code: the map is looked up again.
  map = mapOf(viewEntity(self));
  if (std::uint8_t* flag = map ? mapFlagOf(*map, viewAttributeName(name)) : nullptr) {
    *flag = static_cast<std::uint8_t>(truth);
  }
  return 0;
}

// An optional integer keyword: absent or None leaves *value as it is.
bool optionalIntKeyword(PyObject* keywords, const char* name, std::int64_t* value, bool* given) {
  PyObject* item = givenKeyword(keywords, name);
  *given = item != nullptr;
  return !item || python_binding::smallIntArgument(item, value);
}

// Keywords only: positional arguments are ignored.
PyObject* setCell(PyObject* self, PyObject*, PyObject* keywords) {
  std::int64_t row = 0;
  std::int64_t column = 0;
  bool given = false;
  if (!optionalIntKeyword(keywords, "row", &row, &given) || !optionalIntKeyword(keywords, "column", &column, &given)) {
    return nullptr;
  }
  TvGridMapData* map = mapOf(viewEntity(self));
  if (!map || row < 0 || row >= map->rows || column < 0 || column >= map->columns) Py_RETURN_NONE;
  std::int32_t tileX = 0;
  std::int32_t tileY = 0;
  PyObject* tile = givenKeyword(keywords, "tile");
  if (tile && (PyLong_Check(tile) || PyFloat_Check(tile))) {
    if (Engine* engine = python_binding::currentEngine()) {
      logWarning(*engine, viewEntity(self), std::string(kTvTileTakesAPair).c_str());
    }
    Py_RETURN_NONE;
  }
  if (tile && !intPairArgument(tile, &tileX, &tileY)) return nullptr;
  std::int64_t tag = 0;
  bool tagGiven = false;
  if (!optionalIntKeyword(keywords, "tag", &tag, &tagGiven)) return nullptr;
  // The conversions may have run game code: the map and the cell are found again.
  map = mapOf(viewEntity(self));
  if (!map || row >= map->rows || column >= map->columns) Py_RETURN_NONE;
  const auto index = static_cast<std::size_t>(row * map->columns + column);
  if (index >= map->cells.size()) Py_RETURN_NONE;
  TvGridCell& cell = map->cells[index];
  cell.kind = kPresentCell;
  if (tile) cell.tile = static_cast<std::uint16_t>((tileX & 0xFF) << 8 | (tileY & 0xFF));
  if (tagGiven) cell.layer = static_cast<std::uint8_t>(tag & 0xFF);
  Py_RETURN_NONE;
}

// Toward minus infinity; `divisor` is positive.
std::int64_t floorQuotient(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::int64_t wrapInto(std::int64_t value, std::int64_t count) { return ((value % count) + count) % count; }

// The cells [first, last] of one axis that a rectangle from `origin` over `length`
// pixels covers: cut to the map without wrap, and with it to one period, since every
// further cell repeats one already tested.
struct CellRange {
  std::int64_t first = 0;
  std::int64_t last = -1;
};
CellRange coveredCells(std::int64_t origin, std::int64_t length, std::int64_t cellSize, std::int64_t cells,
                       bool wrap) {
  CellRange range{floorQuotient(origin, cellSize), floorQuotient(origin + length - 1, cellSize)};
  if (wrap) {
    range.last = std::min(range.last, range.first + cells - 1);
  } else {
    range.first = std::max<std::int64_t>(range.first, 0);
    range.last = std::min(range.last, cells - 1);
  }
  return range;
}

bool hitsCells(const TvGridMapData& map, const std::int64_t (&box)[4], std::int64_t tag) {
  const std::int64_t rows = map.rows;
  const std::int64_t columns = map.columns;
  if (map.cellWidth == 0 || map.cellHeight == 0 || rows == 0 || columns == 0) return false;
  const CellRange rowRange = coveredCells(box[1], box[3], map.cellHeight, rows, map.wrapY != 0);
  const CellRange columnRange = coveredCells(box[0], box[2], map.cellWidth, columns, map.wrapX != 0);
  // Every cell of the ranges overlaps the rectangle: the floors chose them so.
  for (std::int64_t r = rowRange.first; r <= rowRange.last; ++r) {
    const std::int64_t row = map.wrapY != 0 ? wrapInto(r, rows) : r;
    for (std::int64_t c = columnRange.first; c <= columnRange.last; ++c) {
      const std::int64_t column = map.wrapX != 0 ? wrapInto(c, columns) : c;
      const auto index = static_cast<std::size_t>(row * columns + column);
      if (index >= map.cells.size()) continue;
      const TvGridCell& cell = map.cells[index];
      if (cell.kind != 0 && cell.layer == tag) return true;
    }
  }
  return false;
}

PyObject* hit(PyObject* self, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"x", "y", "w", "h", "tag", nullptr};
  PyObject* values[5] = {};
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "OOOOO:hit", const_cast<char**>(names), &values[0], &values[1],
                                   &values[2], &values[3], &values[4])) {
    return nullptr;
  }
  // x, y, w, h, then the tag; each held to 32 bits, so the sums below stay in range.
  std::int64_t numbers[5] = {};
  for (int i = 0; i < 5; ++i) {
    double number = 0;
    if (!python_binding::numberArgument(values[i], &number)) return nullptr;
    numbers[i] = tvToInt32Truncated(number);
  }
  const TvGridMapData* map = mapOf(viewEntity(self));
  const std::int64_t box[4] = {numbers[0], numbers[1], numbers[2], numbers[3]};
  return PyBool_FromLong(map && hitsCells(*map, box, numbers[4]));
}

PyMethodDef mapMethods[] = {
    {"set", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(setCell)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"hit", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(hit)), METH_VARARGS | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject mapViewClass = [] {
  PyTypeObject type = viewTypeRecord("tavlo.Map", readMap, writeMap);
  type.tp_methods = mapMethods;
  return type;
}();

}  // namespace

PyRef newMapView(TvEntityId id) { return newViewObject(mapViewClass, id); }
