// GridMap(...): a tile map value built by hand (rows, columns, size, image) or
// from a ".tilemap" file, laid out as the map pairing reads it: a 16-byte header,
// rows x columns cells, then the things when there are any. The byte count is
// worked out in 64 bits before anything is allocated, so a map too large for the
// frame is refused instead of wrapping the count.

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "formats/tilemap_data.h"
#include "engine/saturating.h"
#include "script/binding/engine_host.h"
#include "script/binding/field_layout.h"
#include "script/binding/value_natives.h"

namespace tavlo_script {

namespace {

constexpr std::uint16_t kDefaultTileSize = 16;
constexpr std::uint64_t kHeaderBytes = 16;
constexpr std::uint64_t kCellBytes = sizeof(TvGridCell);
constexpr std::uint8_t kPaintedKind = 1;
constexpr std::uint64_t kLengthBytes = sizeof(std::uint32_t);
constexpr std::string_view kTilemapExtension = ".tilemap";

std::uint64_t text_bytes(const std::string& text) { return kLengthBytes + text.size(); }

std::uint64_t thing_bytes(const TvGridMapThing& thing) {
  std::uint64_t bytes = 2 * sizeof(std::int32_t) + text_bytes(thing.name) + kLengthBytes;
  for (const TvThingProperty& property : thing.properties) {
    bytes += text_bytes(property.name) + sizeof property.kind;
    switch (property.kind) {
      case kTvThingText: bytes += text_bytes(property.text); break;
      case kTvThingNumber: bytes += sizeof property.number + sizeof property.isInteger; break;
      case kTvThingBool: bytes += sizeof property.flag; break;
      default: bytes += sizeof property.pair; break;
    }
  }
  return bytes;
}

// Writes fields one after the other into bytes already sized for them.
class ByteWriter {
 public:
  explicit ByteWriter(unsigned char* bytes) : at_(bytes) {}
  template <typename T>
  void put(const T& value) {
    std::memcpy(at_, &value, sizeof value);
    at_ += sizeof value;
  }
  void text(const std::string& text) {
    put(static_cast<std::uint32_t>(text.size()));
    if (!text.empty()) std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  unsigned char* at() const { return at_; }

 private:
  unsigned char* at_;
};

void write_thing(ByteWriter& writer, const TvGridMapThing& thing) {
  writer.put(thing.row);
  writer.put(thing.column);
  writer.text(thing.name);
  writer.put(static_cast<std::uint32_t>(thing.properties.size()));
  for (const TvThingProperty& property : thing.properties) {
    writer.text(property.name);
    writer.put(property.kind);
    switch (property.kind) {
      case kTvThingText: writer.text(property.text); break;
      case kTvThingNumber:
        writer.put(property.number);
        writer.put(property.isInteger);
        break;
      case kTvThingBool: writer.put(property.flag); break;
      default: writer.put(property.pair); break;
    }
  }
}

TvGridMapThing thing_from(const tvu::TilemapData::Thing& read) {
  TvGridMapThing thing;
  thing.name = read.name;
  thing.row = read.row;
  thing.column = read.column;
  for (const tvu::TilemapData::Prop& prop : read.props) {
    TvThingProperty property;
    property.name = prop.name;
    property.kind = prop.type;
    property.text = prop.text;
    property.number = prop.number;
    property.isInteger = prop.isInteger ? 1 : 0;
    property.flag = prop.flag ? 1 : 0;
    // A cell reference is kept as (row, column), the order the file names them in.
    property.pair[0] = prop.row;
    property.pair[1] = prop.column;
    thing.properties.push_back(std::move(property));
  }
  return thing;
}

std::uint16_t low_16_bits(std::int64_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

}  // namespace

bool construct_gridmap(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  TvGridMapData header;
  header.cellWidth = header.cellHeight = kDefaultTileSize;
  // The file's cells, row by row over the file's own columns; painted ones only.
  tvu::TilemapData file;
  bool from_file = false;
  std::vector<TvGridMapThing> things;

  if (const Value* tilemap = args.keyword("tilemap")) {
    const std::string name(string_text(*tilemap));
    std::vector<std::uint8_t> bytes;
    if (!host.services().read_asset(name + std::string(kTilemapExtension), &bytes)) {
      host.vm().warn("tilemap '" + name + "' does not exist");
    } else {
      tvu::JsonCursor cursor =
          tvu::JsonCursor::over(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      file = tvu::readTilemap(cursor);
      from_file = true;
      // The reader's sizes are signed 16-bit; their low 16 bits are the map's, so 40000 stays 40000.
      header.rows = low_16_bits(file.rows);
      header.columns = low_16_bits(file.columns);
      header.cellWidth = low_16_bits(file.cellWidth);
      header.cellHeight = low_16_bits(file.cellHeight);
      if (!file.image.empty()) {
        header.tileset = host.services().texture(file.image, nullptr, nullptr);
        if (header.tileset == 0) host.vm().warn("tilemap '" + name + "' references missing image '" + file.image + "'");
      }
      for (const tvu::TilemapData::Thing& thing : file.things) things.push_back(thing_from(thing));
    }
  }
  const std::uint64_t file_rows = header.rows;
  const std::uint64_t file_columns = header.columns;

  if (const Value* rows = args.keyword("rows")) header.rows = rows->is_int() ? low_16_bits(rows->i) : 0;
  if (const Value* columns = args.keyword("columns")) header.columns = columns->is_int() ? low_16_bits(columns->i) : 0;
  if (const Value* size = args.keyword("size")) {
    float numbers[2];
    if (host.numbers_from(*size, numbers, 2) == 2) {
      header.cellWidth = tvToUint16Truncated(numbers[0]);
      header.cellHeight = tvToUint16Truncated(numbers[1]);
    }
  }
  if (const Value* image = args.keyword("image"))
    header.tileset = host.services().texture(string_text(*image), nullptr, nullptr);
  const Value* wrap_x = args.keyword("wrap_x");
  const Value* wrap_y = args.keyword("wrap_y");
  header.wrapX = wrap_x && wrap_x->is_truthy() ? 1 : 0;
  header.wrapY = wrap_y && wrap_y->is_truthy() ? 1 : 0;

  const std::uint64_t cell_count = std::uint64_t{header.rows} * header.columns;
  std::erase_if(things, [&](const TvGridMapThing& thing) {
    return thing.row < 0 || thing.row >= header.rows || thing.column < 0 || thing.column >= header.columns;
  });
  std::uint64_t total = kHeaderBytes + cell_count * kCellBytes;
  if (!things.empty()) {
    total += kLengthBytes;
    for (const TvGridMapThing& thing : things) total += thing_bytes(thing);
  }
  EngineObj* value = nullptr;
  if (total <= std::numeric_limits<std::uint32_t>::max() && total <= host.vm().heap().frame_budget()) {
    value =
        host.vm().heap().new_engine_value(host.registry().find("GridMap"), static_cast<std::uint32_t>(total), false);
  }
  if (!value) {
    *error = kFrameBudgetExhausted;
    return false;
  }

  // The bytes start zeroed: every cell is empty until painted.
  ByteWriter writer(value->data());
  writer.put(header.rows);
  writer.put(header.columns);
  writer.put(header.cellWidth);
  writer.put(header.cellHeight);
  writer.put(header.tileset);
  writer.put(header.wrapX);
  writer.put(header.wrapY);
  writer.put(std::uint16_t{0});
  unsigned char* cells = writer.at();
  if (from_file) {
    // The file's cells keep their places in row order; resizing the map keeps the
    // first rows x columns of them.
    for (const tvu::TilemapData::Cell& painted : file.cells) {
      if (painted.row < 0 || static_cast<std::uint64_t>(painted.row) >= file_rows || painted.column < 0 ||
          static_cast<std::uint64_t>(painted.column) >= file_columns) {
        continue;
      }
      const std::uint64_t index = static_cast<std::uint64_t>(painted.row) * file_columns +
                                  static_cast<std::uint64_t>(painted.column);
      if (index >= cell_count) continue;
      TvGridCell cell;
      cell.kind = kPaintedKind;
      cell.layer = static_cast<std::uint8_t>(painted.tag);
      cell.tile = static_cast<std::uint16_t>((painted.tileX & 0xFF) << 8 | (painted.tileY & 0xFF));
      std::memcpy(cells + index * kCellBytes, &cell, sizeof cell);
    }
  }
  writer = ByteWriter(cells + cell_count * kCellBytes);
  if (!things.empty()) {
    writer.put(static_cast<std::uint32_t>(things.size()));
    for (const TvGridMapThing& thing : things) write_thing(writer, thing);
  }
  *out = Value::object(value);
  return true;
}

}  // namespace tavlo_script
