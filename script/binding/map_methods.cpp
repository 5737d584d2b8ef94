// Methods on an entity's tile map: set and get cells, list the things placed on
// it, read a thing's properties, and test a rectangle for solid cells.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/map_messages.h"
#include "engine/saturating.h"
#include "script/binding/call_arguments.h"
#include "script/binding/engine_host.h"
#include "script/binding/method_table.h"

namespace tavlo_script {

namespace {

// Serves the script calls on an entity's tile map. call_map_method finds the map, looks the method
// name up in kMapMethods and hands the handler a MapCall, which carries the map, the arguments and
// the result slots. Cells lie row by row in one vector, so handlers index it with row * columns +
// column once inside has accepted the pair. A handler returns true when done, or false through
// fail, which fills the error text. Results that need the script heap fail the call as soon as an
// allocation does.
constexpr std::uint8_t kNoTile = 255;
// The kind a cell gets from map.set without type=. map_get and map_hit only ask whether kind is
// nonzero.
constexpr std::uint8_t kSolidKind = 1;
// Numbers written as integers read back as ints while they stay this far from zero.
constexpr double kExactIntegerLimit = 9e15;
constexpr std::uint32_t kHitTagArgument = 4;  // hit(x, y, w, h, tag)
constexpr std::uint32_t kHitArgumentsWithTag = 5;

// A cell's tile word: the first coordinate in the high byte, the second in the low.
std::uint8_t tile_first(const TvGridCell& cell) { return static_cast<std::uint8_t>(cell.tile >> 8); }
// A tile word of 0x0305 reads as first 3 and second 5.
std::uint8_t tile_second(const TvGridCell& cell) { return static_cast<std::uint8_t>(cell.tile & 0xFF); }

// The cells of one axis that a hit tests: [first, last], already cut to the map
// (no wrap) or to one period of it (wrap), so a huge rectangle costs no more than the map.
struct Span {
  // The defaults make an empty span: last is below first, so a loop from first to last never runs.
  std::int64_t first = 0;
  std::int64_t last = -1;
};

// Origin 8, length 16 and tile size 8 give a far edge of 23 and the span 1 to 2. The minus one
// keeps a rectangle that ends exactly on a cell border from touching the next cell. The tile size
// must not be zero.
Span hit_span(float origin, float length, std::int64_t tile, std::int64_t cells, bool wrap) {
  // The far edge in single precision, as the script's floats add up.
  const float far_edge = length + origin - 1.0f;
  Span span{tvToInt32Truncated(origin) / tile, tvToInt32Truncated(far_edge) / tile};
  // An axis without cells must yield no index at all, because cell_index takes a remainder by the
  // cell count when the map wraps.
  if (cells <= 0) return Span{};
  if (wrap) {
    // On 10 wrapping cells, 7 to 30 is cut to 7 to 16, which meets every cell once. These indices
    // may still lie outside the map; cell_index folds them back.
    span.last = std::min(span.last, span.first + cells - 1);
  } else {
    // On 10 cells, -3 to 40 becomes 0 to 9. A rectangle wholly outside ends up empty: 12 to 14
    // becomes 12 to 9.
    span.first = std::max<std::int64_t>(span.first, 0);
    span.last = std::min(span.last, cells - 1);
  }
  return span;
}

// An index on an axis of `cells`, reduced into the map when it wraps; -1 when outside.
std::int64_t cell_index(std::int64_t index, std::int64_t cells, bool wrap) {
  // The remainder takes the sign of the index, hence the added period: with 10 cells, -1 gives -1,
  // then 9, and stays 9.
  if (wrap) index = ((index % cells) + cells) % cells;
  return index >= 0 && index < cells ? index : -1;
}

// What every map method works on: the entity's map and the call.
struct MapCall {
  EngineHost& host;
  TvGridMapData& map;
  const NativeArgs& args;
  Value* out;
  std::string* error;
  Heap& heap;
  // Filled from map by default, so map has to stay declared above these two. The 64-bit type makes
  // row * columns a 64-bit product in the handlers.
  std::int64_t rows = map.rows;
  std::int64_t columns = map.columns;

  // Returns false so that a handler can report and leave in one return statement.
  bool fail(std::string_view message) const {
    *error = message;
    return false;
  }
  // The range tests come first, so the product is not negative when it is cast. The size test also
  // turns away cells that the vector does not hold, whatever rows and columns say.
  bool inside(std::int64_t row, std::int64_t column) const {
    return row >= 0 && row < rows && column >= 0 && column < columns &&
           static_cast<std::size_t>(row * columns + column) < map.cells.size();
  }
  // Null when the heap gives no tuple; callers must check before wrapping it in a Value.
  TupleObj* tuple_of(std::initializer_list<Value> items) const {
    TupleObj* tuple = heap.new_tuple(static_cast<std::uint32_t>(items.size()), false);
    if (tuple) std::copy(items.begin(), items.end(), tuple->items());
    return tuple;
  }
};

// Reads keywords only and leaves the result nil. A missing tile or tag keeps the cell's old one,
// but kind is written on each completed set: without type= the cell turns solid, and type=0
// empties it.
bool map_set(MapCall& call) {
  TvGridMapData& map = call.map;
  const NativeArgs& args = call.args;
  const std::int64_t columns = call.columns;
  const Value* row_value = args.keyword("row");
  const Value* column_value = args.keyword("column");
  if (!row_value || !column_value) return call.fail("map.set needs row= and column=");
  const std::int64_t row = int_or(row_value, 0);
  const std::int64_t column = int_or(column_value, 0);
  if (!call.inside(row, column)) return call.fail("map.set is outside the map");
  TvGridCell& cell = map.cells[static_cast<std::size_t>(row * columns + column)];
  // A single number as tile only warns, and the call ends before anything is written, so its tag
  // and type are dropped too.
  if (const Value* tile = args.keyword("tile"); tile && tile->is_numeric()) {
    call.host.warn(kTvTileTakesAPair);
    return true;
  }
  if (const Value* tile = args.keyword("tile")) {
    float coordinates[2];
    // Anything that does not yield two numbers leaves the tile word alone, while tag and type
    // below still apply. The pair (3, 5) is stored as 3 * 256 + 5 = 773.
    if (call.host.numbers_from(*tile, coordinates, 2) == 2) {
      cell.tile = static_cast<std::uint16_t>(tvToUint8Truncated(coordinates[0]) << 8 |
                                             tvToUint8Truncated(coordinates[1]));
    }
  }
  // Only the low byte is kept, so a tag of 257 is stored as 1.
  if (const Value* tag = args.keyword("tag")) cell.layer = static_cast<std::uint8_t>(int_or(tag, 0) & 0xFF);
  const Value* type = args.keyword("type");
  cell.kind = type ? static_cast<std::uint8_t>(int_or(type, 0) & 0xFF) : kSolidKind;
  return true;
}

// Answers a pair (tile, tag), where tile is itself a pair or -1. A place outside the map is no
// error and gives (-1, 0); missing arguments count as -1 and so end up there.
bool map_get(MapCall& call) {
  TvGridMapData& map = call.map;
  const NativeArgs& args = call.args;
  const std::int64_t columns = call.columns;
  const std::int64_t row = int_or(argument(args, 0, "row"), -1);
  const std::int64_t column = int_or(argument(args, 1, "column"), -1);
  Value tile = Value::integer(-1);
  Value tag = Value::integer(0);
  if (call.inside(row, column)) {
    const TvGridCell& cell = map.cells[static_cast<std::size_t>(row * columns + column)];
    tag = Value::integer(cell.layer);
    // A cell of kind 0, or with kNoTile in either half, reports tile -1 but still its own tag.
    if (cell.kind != 0 && tile_first(cell) != kNoTile && tile_second(cell) != kNoTile) {
      TupleObj* pair = call.tuple_of({Value::integer(tile_first(cell)), Value::integer(tile_second(cell))});
      if (!pair) return call.fail(kFrameBudgetExhausted);
      tile = Value::object(pair);
    }
  }
  TupleObj* result = call.tuple_of({tile, tag});
  if (!result) return call.fail(kFrameBudgetExhausted);
  *call.out = Value::object(result);
  return true;
}

// Builds a list of (name, row, column) tuples in the order the map stores its things.
bool map_things(MapCall& call) {
  TvGridMapData& map = call.map;
  Heap& heap = call.heap;
  ListObj* list = heap.new_list(static_cast<std::uint32_t>(map.things.size()), false);
  if (!list) return call.fail(kFrameBudgetExhausted);
  for (const TvGridMapThing& thing : map.things) {
    StringObj* thing_name = heap.new_string(thing.name, false);
    TupleObj* entry =
        thing_name ? call.tuple_of({Value::object(thing_name), Value::integer(thing.row), Value::integer(thing.column)})
                   : nullptr;
    // A failed name leaves entry null, so this one test covers the string, the tuple and the push.
    // The result slot is set only after the loop, so a half-built list is not handed out.
    if (!entry || !heap.list_push(list, Value::object(entry))) return call.fail(kFrameBudgetExhausted);
  }
  *call.out = Value::object(list);
  return true;
}

// Describes the first thing stored at the cell; others at the same place are not reached. With
// none there the script gets an empty dict.
bool map_props(MapCall& call) {
  TvGridMapData& map = call.map;
  const NativeArgs& args = call.args;
  Heap& heap = call.heap;
  const std::int64_t row = int_or(argument(args, 0, "row"), -1);
  const std::int64_t column = int_or(argument(args, 1, "column"), -1);
  const auto thing = std::find_if(map.things.begin(), map.things.end(), [&](const TvGridMapThing& t) {
    return t.row == row && t.column == column;
  });
  // A count of zero also keeps the loop from dereferencing the end iterator.
  const std::size_t count = thing == map.things.end() ? 0 : thing->properties.size();
  DictObj* dict = heap.new_dict(static_cast<std::uint32_t>(count), false);
  if (!dict) return call.fail(kFrameBudgetExhausted);
  for (std::size_t i = 0; i < count; ++i) {
    const TvThingProperty& property = thing->properties[i];
    Value value;
    switch (property.kind) {
      case kTvThingText: {
        StringObj* text = heap.new_string(property.text, false);
        if (!text) return call.fail(kFrameBudgetExhausted);
        value = Value::object(text);
        break;
      }
      case kTvThingNumber:
        // Below the limit a double holds whole numbers exactly and the cast is in range: 5.0
        // becomes the int 5, while 1e16 stays a number.
        value = property.isInteger && std::abs(property.number) < kExactIntegerLimit
                    ? Value::integer(static_cast<std::int64_t>(property.number))
                    : Value::number(property.number);
        break;
      case kTvThingBool: value = Value::boolean(property.flag != 0); break;
      case kTvThingPair: {
        TupleObj* pair = call.tuple_of({Value::integer(property.pair[0]), Value::integer(property.pair[1])});
        if (!pair) return call.fail(kFrameBudgetExhausted);
        value = Value::object(pair);
        break;
      }
      // A kind without a case leaves the value nil, and its key still goes into the dict.
      default: break;
    }
    StringObj* key = heap.new_string(property.name, false);
    if (!key || !heap.dict_set(dict, Value::object(key), value)) return call.fail(kFrameBudgetExhausted);
  }
  *call.out = Value::object(dict);
  return true;
}

// Turns the rectangle into a row span and a column span and looks for the first matching cell.
// With 16 by 16 cells, x=20, y=5, w=8, h=8 reaches to 27 and 12, so only row 0, column 1 is
// tested.
bool map_hit(MapCall& call) {
  TvGridMapData& map = call.map;
  const NativeArgs& args = call.args;
  const std::int64_t rows = call.rows;
  const std::int64_t columns = call.columns;
  // The second keyword counts only when the first lookup finds nothing, so w wins over width.
  auto number = [&](std::uint32_t index, std::string_view keyword, std::string_view alternative, double fallback) {
    const Value* value = argument(args, index, keyword);
    if (!value && !alternative.empty()) value = args.keyword(alternative);
    return to_float32(value ? value->as_number() : fallback);
  };
  const float x = number(0, "x", "", 0.0);
  const float y = number(1, "y", "", 0.0);
  const float w = number(2, "w", "width", 1.0);
  const float h = number(3, "h", "height", 1.0);
  // The positional tag is read only when exactly five positional arguments came; otherwise the
  // keyword decides.
  const Value* tag_value =
      args.positional_count == kHitArgumentsWithTag ? &args.positional[kHitTagArgument] : args.keyword("tag");
  const std::int64_t tag = int_or(tag_value, -1);
  // A cell size of 0 counts as 1, since hit_span divides by it.
  const std::int64_t tile_width = map.cellWidth == 0 ? 1 : map.cellWidth;
  const std::int64_t tile_height = map.cellHeight == 0 ? 1 : map.cellHeight;
  const Span row_span = hit_span(y, h, tile_height, rows, map.wrapY != 0);
  const Span column_span = hit_span(x, w, tile_width, columns, map.wrapX != 0);
  bool hit = false;
  for (std::int64_t r = row_span.first; r <= row_span.last && !hit; ++r) {
    const std::int64_t row = cell_index(r, rows, map.wrapY != 0);
    if (row < 0) continue;
    for (std::int64_t c = column_span.first; c <= column_span.last && !hit; ++c) {
      const std::int64_t column = cell_index(c, columns, map.wrapX != 0);
      if (column < 0 || !call.inside(row, column)) continue;
      const TvGridCell& cell = map.cells[static_cast<std::size_t>(row * columns + column)];
      // A negative tag, the default, accepts any layer. The first match ends both loops through
      // their conditions.
      hit = cell.kind != 0 && (tag < 0 || cell.layer == tag);
    }
  }
  *call.out = Value::boolean(hit);
  return true;
}

// A new map method needs a row here to be reachable by name.
constexpr NamedNative<bool (*)(MapCall&)> kMapMethods[] = {
    {"set", map_set}, {"get", map_get}, {"things", map_things}, {"props", map_props}, {"hit", map_hit},
};

}  // namespace

// The MapCall is built only after both the map and the name are found, and it borrows its
// references for this one call.
MethodAnswer call_map_method(EngineHost& host, NativeRef ref, std::string_view name, const NativeArgs& args, Value* out,
                             std::string* error) {
  return run_component_method(
      host.world(), ref, host.world().maps, "map", kMapMethods, name, out, error,
      [&](TvGridMapData& map) { return MapCall{host, map, args, out, error, host.vm().heap()}; });
}

}  // namespace tavlo_script
