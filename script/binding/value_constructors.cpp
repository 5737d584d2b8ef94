// The constructors of engine values that scripts build and then hand to entities:
// colours, vectors, texts, grid bodies, cameras, number buffers and meshes. Each
// writes the exact byte layout that assigning the value to an entity reads back.
// The shapes are in shape_constructors.cpp.

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/saturating.h"
#include "script/binding/engine_host.h"
#include "script/binding/value_items.h"
#include "script/binding/value_natives.h"

namespace tavlo_script {

namespace {

// A buffer made without a usable capacity holds this many items.
constexpr std::int64_t kDefaultBufferCapacity = 64;

// A Mesh value's header (vertex count, index count, texture, mode), one vertex
// (x, y, u, v, r, g, b, a) and one index.
constexpr std::uint64_t kMeshValueHeaderBytes = 16;
constexpr std::uint32_t kMeshVertexFloats = 8;
constexpr std::uint32_t kMeshPointFloats = 2;
constexpr std::uint64_t kMeshIndexBytes = 4;
constexpr std::uint32_t kMeshModeQuads = 1;

// A grid body starts active, colliding with every tag, 8 by 8 pixels.
constexpr std::uint32_t kBodyAllTags = 0xFFFFFFFFu;
constexpr std::int32_t kBodyDefaultSize = 8;

constexpr std::string_view kDefaultFont = "_default";

// The component count decides how many arguments make_vector reads; the integer flag is passed on
// to the VM when it builds the block.
struct VectorKind {
  std::string_view name;
  std::uint32_t components;
  bool integer;
};
constexpr VectorKind kVectorKinds[] = {
    {"Vector2", 2, false}, {"Vector2i", 2, true}, {"Vector3", 3, false},
    {"Vector3i", 3, true}, {"Vector4", 4, false}, {"Vector4i", 4, true},
};
// Sizes the array in make_vector, so it must be at least the largest component count in the table
// above.
constexpr std::uint32_t kMostVectorComponents = 4;

// Several script names can share one maker; vectors, shapes and buffers are therefore also given
// the name to tell their kinds apart.
enum class Maker : std::uint8_t { color, vector, text, shape, grid_body, camera, buffer, mesh };
struct Constructor {
  std::string_view name;
  Maker maker;
};
// Serves both is_value_constructor and the dispatch in construct_value. A vector name must be in
// kVectorKinds too, since make_vector looks up its component count there.
constexpr Constructor kConstructors[] = {
    {"Color", Maker::color},        {"Vector2", Maker::vector},   {"Vector2i", Maker::vector},
    {"Vector3", Maker::vector},     {"Vector3i", Maker::vector},  {"Vector4", Maker::vector},
    {"Vector4i", Maker::vector},    {"Text", Maker::text},        {"Rect", Maker::shape},
    {"Circle", Maker::shape},       {"Line", Maker::shape},       {"Triangle", Maker::shape},
    {"Polyline", Maker::shape},     {"GridBody", Maker::grid_body}, {"Camera", Maker::camera},
    {"FloatBuffer", Maker::buffer}, {"IntBuffer", Maker::buffer}, {"Mesh", Maker::mesh},
};

const Constructor* constructor_for(std::string_view name) {
  for (const Constructor& constructor : kConstructors) {
    if (constructor.name == name) return &constructor;
  }
  return nullptr;
}

// Copies bytes, so the offset need not be aligned for T. The caller must have allocated at least
// offset + sizeof value bytes.
template <typename T>
void put(unsigned char* bytes, std::uint64_t offset, const T& value) {
  std::memcpy(bytes + offset, &value, sizeof value);
}

}  // namespace

// Returns null with the error set when the value can't be allocated. The size is compared before
// it is narrowed, because the cast would wrap: 2^32 + 16 bytes would otherwise become a 16 byte
// value that the makers then write past.
EngineObj* new_value(EngineHost& host, std::string_view type, std::uint64_t bytes, std::string* error) {
  EngineObj* value = nullptr;
  if (bytes <= std::numeric_limits<std::uint32_t>::max()) {
    value = host.vm().heap().new_engine_value(host.registry().find(type), static_cast<std::uint32_t>(bytes), false);
  }
  if (!value) *error = kFrameBudgetExhausted;
  return value;
}

bool is_value_constructor(std::string_view name) { return constructor_for(name) != nullptr; }

// Returns false with the error untouched when the name is not in the table, which
// is_value_constructor can tell apart from a build that failed.
bool construct_value(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out, std::string* error) {
  const Constructor* constructor = constructor_for(name);
  if (!constructor) return false;
  switch (constructor->maker) {
    case Maker::color: return make_color(host, args, out, error);
    case Maker::vector: return make_vector(host, name, args, out, error);
    case Maker::text: return make_text(host, args, out, error);
    case Maker::shape: return make_shape(host, name, args, out, error);
    case Maker::grid_body: return make_grid_body(host, args, out, error);
    case Maker::camera: return make_camera(host, args, out, error);
    case Maker::buffer: return make_buffer(host, name, args, out, error);
    case Maker::mesh: return make_mesh(host, args, out, error);
  }
  return false;
}

bool make_color(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  // Lanes without an argument stay at 1, so Color(0.5) is (0.5, 1, 1, 1). This differs from
  // color_from, which fills missing colour lanes with 0.
  float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::uint32_t i = 0; i < 4 && i < args.positional_count; ++i) {
    rgba[i] = static_cast<float>(args.positional[i].as_number());
  }
  EngineObj* value = new_value(host, "Color", sizeof rgba, error);
  if (!value) return false;
  std::memcpy(value->data(), rgba, sizeof rgba);
  *out = Value::object(value);
  return true;
}

bool make_vector(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out, std::string* error) {
  for (const VectorKind& kind : kVectorKinds) {
    if (kind.name != name) continue;
    float components[kMostVectorComponents] = {};
    for (std::uint32_t i = 0; i < kind.components; ++i) {
      components[i] = static_cast<float>(argument_at(args, i).as_number());
    }
    *out = host.vm().make_numeric_block(host.registry().find(name), kind.components, kind.integer, components);
    // A nil block is how the VM reports that it could not allocate one.
    if (out->is_nil()) {
      *error = kFrameBudgetExhausted;
      return false;
    }
    return true;
  }
  return false;
}

bool make_text(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  Value content = argument_at(args, 0);
  // The keyword counts only when there are no positional arguments at all; otherwise the first
  // positional one wins. Content that is not a string leaves the text empty and is not an error.
  if (args.positional_count == 0) {
    if (const Value* keyword = args.keyword("content")) content = *keyword;
  }
  std::string_view text;
  if (const StringObj* string = as_string(content)) text = std::string_view(string->data(), string->length);

  TvTextData record;
  record.r = record.g = record.b = record.a = 1.0f;
  // The result can be ignored: a value that color_from refuses leaves the lanes as they were, here
  // opaque white.
  if (const Value* colour = args.keyword("color")) host.color_from(*colour, &record.r, &record.g, &record.b, &record.a);
  std::string_view font = kDefaultFont;
  if (const Value* keyword = args.keyword("font")) {
    if (const StringObj* string = as_string(*keyword)) font = std::string_view(string->data(), string->length);
  }
  // The record holds the font as a number, so the name is interned first. A font that is not a
  // string keeps the default name.
  record.font = static_cast<std::uint32_t>(host.services().intern(font));
  if (const Value* align = args.keyword("align")) {
    if (const StringObj* string = as_string(*align)) {
      const std::string_view name(string->data(), string->length);
      // Any name other than "right" or "center" means 0, the same as "left".
      record.align = name == "right" ? 2 : name == "center" ? 1 : 0;
    }
  }

  // The record, the text's bytes and a closing NUL (left zero by the allocation).
  EngineObj* value = new_value(host, "Text", std::uint64_t{sizeof record} + text.size() + 1, error);
  if (!value) return false;
  std::memcpy(value->data(), &record, sizeof record);
  // An empty view may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!text.empty()) std::memcpy(value->data() + sizeof record, text.data(), text.size());
  *out = Value::object(value);
  return true;
}

// Reads keywords only. pos, size and move each apply only when two numbers can be taken from them;
// a single number or a shorter list leaves the defaults in place, without an error.
bool make_grid_body(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  TvBodyData body;
  body.present = 1;
  body.mask = kBodyAllTags;
  body.w = body.h = kBodyDefaultSize;
  float pair[2];
  if (const Value* pos = args.keyword("pos"); pos && host.numbers_from(*pos, pair, 2) == 2) {
    body.x = tvToInt32Truncated(pair[0]);
    body.y = tvToInt32Truncated(pair[1]);
  }
  if (const Value* size = args.keyword("size"); size && host.numbers_from(*size, pair, 2) == 2) {
    body.w = tvToInt32Truncated(pair[0]);
    body.h = tvToInt32Truncated(pair[1]);
  }
  // The value is read as bit numbers and not as a ready mask: mask=3 gives 8, while mask=[0, 1]
  // gives 3.
  if (const Value* mask = args.keyword("mask")) body.mask = host.mask_from(*mask);
  // Only the low 8 bits of the tag are kept, so 257 becomes 1; a tag that is not an integer
  // becomes 0.
  if (const Value* tag = args.keyword("tag")) body.layer = tag->is_int() ? static_cast<std::uint8_t>(tag->i) : 0;
  if (const Value* move = args.keyword("move"); move && host.numbers_from(*move, pair, 2) == 2) {
    body.moveX = tvToFixed16(pair[0]);
    body.moveY = tvToFixed16(pair[1]);
  }
  EngineObj* value = new_value(host, "GridBody", sizeof body, error);
  if (!value) return false;
  std::memcpy(value->data(), &body, sizeof body);
  *out = Value::object(value);
  return true;
}

bool make_camera(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  TvCameraData camera;
  // Without a zoom keyword the camera draws at scale 1; the other fields keep the record's own
  // initial values.
  camera.zoom = 1.0f;
  if (const Value* zoom = args.keyword("zoom")) camera.zoom = static_cast<float>(zoom->as_number());
  EngineObj* value = new_value(host, "Camera", sizeof camera, error);
  if (!value) return false;
  std::memcpy(value->data(), &camera, sizeof camera);
  *out = Value::object(value);
  return true;
}

bool make_buffer(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out, std::string* error) {
  const Value first = argument_at(args, 0);
  std::int64_t capacity = kDefaultBufferCapacity;
  // Zero and values that are not integers keep the default: a capacity of 0 gives 64 items, 10
  // gives 10, and -1 goes on to the error below.
  if (first.is_int() && first.i != 0) capacity = first.i;
  if (capacity < 0) {
    *error = std::string(name) + " capacity must be positive";
    return false;
  }
  // Counted in 64 bits: a capacity whose bytes wrap 32 bits must not make a short buffer.
  const std::uint64_t items = static_cast<std::uint64_t>(capacity);
  // Divides the limit instead of multiplying the count, so the test itself can't overflow. The
  // tighter 32 bit limit on the whole value is left to new_value.
  if (items > (std::numeric_limits<std::uint64_t>::max() - kBufferHeaderBytes) / kBufferItemBytes) {
    *error = kFrameBudgetExhausted;
    return false;
  }
  EngineObj* value = new_value(host, name, kBufferHeaderBytes + items * kBufferItemBytes, error);
  if (!value) return false;
  // Only the capacity is written, at byte 4; the items stay zero from the allocation.
  put(value->data(), 4, static_cast<std::uint32_t>(items));
  *out = Value::object(value);
  return true;
}

// Gathers the vertices and then the indices into vectors, because the value's size must be known
// before it is allocated. The layout is the header, the vertices, then the indices: three points
// with no indices given take 16 + 3 * 32 + 3 * 4 = 124 bytes.
bool make_mesh(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  const Value* mode_keyword = args.keyword("mode");
  // Only the integer 1 selects quads; any other value, or none, gives mode 0.
  const std::uint32_t mode = mode_keyword && mode_keyword->is_int() && mode_keyword->i == kMeshModeQuads ? 1 : 0;
  float fill[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  if (const Value* colour = args.keyword("fill")) host.color_from(*colour, &fill[0], &fill[1], &fill[2], &fill[3]);

  const Value* data = args.keyword("vertices");
  // vertices= wins when both keywords are given. It also decides how the floats are split up: 8
  // per vertex, or 2 per point.
  const bool whole_vertices = data != nullptr;
  if (!data) data = args.keyword("points");
  if (!data) {
    *error = "Mesh needs points= or vertices=";
    return false;
  }
  // The vertex data as floats, from a FloatBuffer or a list or tuple.
  std::vector<float> floats;
  const unsigned char* words = nullptr;
  std::uint32_t count = 0;
  const Value* items = nullptr;
  // A value that is neither a FloatBuffer nor a sequence leaves the floats empty, which makes a
  // mesh with no vertices and not an error.
  if (buffer_words(host.vm(), VM::float_buffer, *data, &words, &count)) {
    floats.resize(count);
    if (count) std::memcpy(floats.data(), words, count * sizeof(float));
  } else if (sequence_items(*data, &items, &count)) {
    floats.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) floats.push_back(static_cast<float>(items[i].as_number()));
  }
  const std::uint32_t per_vertex = whole_vertices ? kMeshVertexFloats : kMeshPointFloats;
  // The division drops an incomplete last vertex: 7 floats of points give 3 vertices and the
  // seventh is ignored.
  const std::uint32_t vertices = static_cast<std::uint32_t>(floats.size() / per_vertex);

  // The indices: an IntBuffer's items, a list's ints, or every vertex in order.
  std::vector<std::int32_t> indices;
  const Value* index_value = args.keyword("indices");
  if (index_value && buffer_words(host.vm(), VM::int_buffer, *index_value, &words, &count)) {
    indices.resize(count);
    if (count) std::memcpy(indices.data(), words, count * sizeof(std::int32_t));
  } else if (index_value && sequence_items(*index_value, &items, &count)) {
    indices.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      // An item that is not an integer becomes index 0 instead of being skipped, so the later
      // indices keep their places in their triangles or quads. Integers keep their low 32 bits.
      indices.push_back(items[i].is_int() ? static_cast<std::int32_t>(static_cast<std::uint32_t>(items[i].i)) : 0);
    }
  } else {
    // Also reached when indices= is given but is neither an IntBuffer nor a sequence.
    indices.resize(vertices);
    for (std::uint32_t i = 0; i < vertices; ++i) indices[i] = static_cast<std::int32_t>(i);
  }

  std::uint32_t texture = 0;
  if (const Value* image = args.keyword("image")) {
    if (const StringObj* name = as_string(*image)) {
      texture = host.services().texture(std::string_view(name->data(), name->length), nullptr, nullptr);
    }
  }

  // Counted in 64 bits so that new_value sees the true size: 134217728 vertices of 32 bytes come
  // to 2^32, which would wrap to 0 in 32 bits.
  const std::uint64_t vertex_bytes = std::uint64_t{vertices} * kMeshVertexFloats * sizeof(float);
  const std::uint64_t index_bytes = std::uint64_t{indices.size()} * kMeshIndexBytes;
  EngineObj* value = new_value(host, "Mesh", kMeshValueHeaderBytes + vertex_bytes + index_bytes, error);
  if (!value) return false;
  unsigned char* bytes = value->data();
  put(bytes, 0, vertices);
  put(bytes, 4, static_cast<std::uint32_t>(indices.size()));
  put(bytes, 8, texture);
  put(bytes, 12, mode);
  for (std::uint32_t v = 0; v < vertices; ++v) {
    // Starts at zero because a point sets only x, y and the colour, which leaves u and v at 0.
    float vertex[kMeshVertexFloats] = {};
    if (whole_vertices) {
      std::memcpy(vertex, floats.data() + std::size_t{v} * kMeshVertexFloats, sizeof vertex);
    } else {
      vertex[0] = floats[std::size_t{v} * kMeshPointFloats];
      vertex[1] = floats[std::size_t{v} * kMeshPointFloats + 1];
      // The colour begins at lane 4, after x, y, u and v. The fill is used only here; whole
      // vertices bring their own colours.
      std::memcpy(vertex + 4, fill, sizeof fill);
    }
    // Vertex v starts at 16 + v * 32, so the second one is at byte 48.
    std::memcpy(bytes + kMeshValueHeaderBytes + std::uint64_t{v} * sizeof vertex, vertex, sizeof vertex);
  }
  // The indices follow the last vertex directly, so their offset depends on the vertex count in
  // the header.
  if (!indices.empty()) std::memcpy(bytes + kMeshValueHeaderBytes + vertex_bytes, indices.data(), index_bytes);
  *out = Value::object(value);
  return true;
}

}  // namespace tavlo_script
