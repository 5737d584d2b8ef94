// The members of an entity's camera, text, body, map, mesh and sprite animation as
// scripts read and assign them through the component objects (e.camera.zoom,
// e.body.move, e.animation.frame ...); sounds and music have files of their own. A
// missing camera, text, map or sprite animation reads as nil and ignores writes,
// with the once-per-frame warning; a missing mesh is an error.

#include <cstring>
#include <string>
#include <vector>

#include "engine/saturating.h"
#include "script/binding/buffer_layout.h"
#include "script/binding/call_arguments.h"
#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/field_layout.h"
#include "script/binding/member_natives.h"
#include "script/binding/native_family.h"
#include "script/binding/value_items.h"

namespace tavlo_script {

namespace {

// Gives scripts named access to the component data of a live entity. read_component_member and
// write_component_member check that the entity is alive, pick a record and a member table by
// receiver, and hand both to read_member or write_member. Those look the name up, bundle host, id,
// record and error in a MemberAccess and call the row's reader or writer, which works on the
// engine's record in place. A null entry in a row makes that member read-only or write-only. Sound
// and music go straight to functions of their own.
constexpr double kFixedOne = 65536.0;  // 16.16 fixed point
constexpr std::uint32_t kMaskBits = 32;
constexpr std::size_t kVertexFloats = 8;  // x, y, u, v, r, g, b, a
constexpr std::size_t kPointFloats = 2;

enum TextAlign : std::uint8_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

// A stored number other than 1 or 2 reads as "left", so each possible byte has a name.
std::string_view align_name(std::uint8_t align) {
  switch (align) {
    case kAlignCenter: return "center";
    case kAlignRight: return "right";
    default: return "left";
  }
}

// An int keeps its low byte: 2 means right, 258 also becomes 2, and 7 is stored as 7 but reads
// back as "left" through align_name. Text other than "right" and "center" becomes left.
std::uint8_t align_from(const Value& value) {
  if (value.is_int()) return static_cast<std::uint8_t>(value.i & 0xFF);
  const std::string_view text = string_text(value);
  if (text == "right") return kAlignRight;
  if (text == "center") return kAlignCenter;
  return kAlignLeft;
}

// The caller must supply eight readable numbers in the order of the fields array. Going through
// addresses keeps that order independent of how TvVertex lays out its members.
void set_vertex_floats(TvVertex& vertex, const double* numbers) {
  float* fields[kVertexFloats] = {&vertex.x, &vertex.y, &vertex.u, &vertex.v,
                                  &vertex.r, &vertex.g, &vertex.b, &vertex.a};
  for (std::size_t i = 0; i < kVertexFloats; ++i) *fields[i] = to_float32(numbers[i]);
}

// A new string of the text in the frame region; false when it cannot be made.
template <typename Record>
bool new_string(MemberAccess<Record>& m, std::string_view text, Value* out) {
  StringObj* made = m.host.vm().heap().new_string(text, false);
  if (!made) return false;
  *out = Value::object(made);
  return true;
}

// ---- camera ----
using Camera = MemberAccess<TvCameraData>;


constexpr MemberRow<Camera> kCameraMembers[] = {
    {"zoom", read_float_field<Camera, &TvCameraData::zoom>, write_float_field<Camera, &TvCameraData::zoom>}};

// ---- text ----
using Text = MemberAccess<TvTextData>;

// The record holds the interned number of the font name, so a read has to resolve it to text
// before a script string can be made.
bool read_font(Text& t, Value* out) { return new_string(t, t.host.services().resolve(t.record.font), out); }
bool write_font(Text& t, const Value& value) {
  t.record.font = static_cast<std::uint32_t>(t.host.services().intern(string_text(value)));
  return true;
}
bool read_content(Text& t, Value* out) {
  // find, unlike operator[], adds no entry on a read; a text without stored content reads as an
  // empty string.
  const auto& strings = t.host.world().textStrings;
  const auto content = strings.find(t.id);
  return new_string(t, content == strings.end() ? std::string_view() : std::string_view(content->second), out);
}
bool write_content(Text& t, const Value& value) {
  // The world keeps its own std::string, so the content does not depend on the script value after
  // the assignment. It sits in a table keyed by entity id, not in the text record.
  t.host.world().textStrings[t.id] = std::string(string_text(value));
  return true;
}
bool read_align(Text& t, Value* out) { return new_string(t, align_name(t.record.align), out); }
bool write_align(Text& t, const Value& value) {
  t.record.align = align_from(value);
  return true;
}
bool read_color(Text& t, Value* out) {
  VM& vm = t.host.vm();
  EngineObj* color = vm.heap().new_engine_value(vm.engine_type(VM::color), kColorBytes, false);
  if (!color) return false;
  // The channels are gathered in r, g, b, a order so that one copy fills the script value;
  // kColorBytes must not exceed these four floats.
  const float rgba[4] = {t.record.r, t.record.g, t.record.b, t.record.a};
  std::memcpy(color->data(), rgba, kColorBytes);
  *out = Value::object(color);
  return true;
}
bool write_color(Text& t, const Value& value) {
  // color_from receives the addresses of the record's own channels, so it fills them in place and
  // its result decides whether the assignment succeeded.
  return t.host.color_from(value, &t.record.r, &t.record.g, &t.record.b, &t.record.a);
}

constexpr MemberRow<Text> kTextMembers[] = {
    {"font", read_font, write_font},
    {"content", read_content, write_content},
    {"align", read_align, write_align},
    {"color", read_color, write_color},
};

// ---- body ----
using Body = MemberAccess<TvBodyData>;

// Coordinates go to the script as floats, which hold whole numbers exactly only up to 16777216;
// 16777217 reads back as 16777216.
bool read_pos(Body& b, Value* out) {
  *out = Value::vec2(static_cast<float>(b.record.x), static_cast<float>(b.record.y));
  return true;
}
bool write_pos(Body& b, const Value& value) {
  float xy[2];
  // With fewer than two numbers the body stays where it is, yet the result is true, so the
  // assignment counts as handled.
  if (b.host.numbers_from(value, xy, 2) < 2) return true;
  TvBodyData& body = b.record;
  // The body stores whole coordinates of its corner while the transform stores its centre.
  // Assigning 10.7 to a body 16 wide gives body.x 10 and transform.x 10 + 8 = 18.
  body.x = tvToInt32Floored(xy[0]);
  body.y = tvToInt32Floored(xy[1]);
  // Clearing both carries keeps what they held before the assignment from outlasting the jump to
  // the new position.
  body.carryX = body.carryY = 0;
  TvTransform& transform = b.host.world().transforms[b.id.index];
  // In 64 bits: a position and half a size near the int32 limits do not wrap.
  transform.x = static_cast<float>(std::int64_t{body.x} + body.w / 2);
  transform.y = static_cast<float>(std::int64_t{body.y} + body.h / 2);
  // This comes last, when body and transform both hold the new position.
  b.host.world().nearMoved(b.id);
  return true;
}
bool read_size(Body& b, Value* out) {
  *out = Value::vec2(static_cast<float>(b.record.w), static_cast<float>(b.record.h));
  return true;
}
bool read_move(Body& b, Value* out) {
  *out = Value::vec2(static_cast<float>(b.record.moveX / kFixedOne), static_cast<float>(b.record.moveY / kFixedOne));
  return true;
}
bool write_move(Body& b, const Value& value) {
  float xy[2];
  if (b.host.numbers_from(value, xy, 2) < 2) return true;
  b.record.moveX = tvToFixed16(xy[0]);
  b.record.moveY = tvToFixed16(xy[1]);
  return true;
}
// The script name "tag" stands for the record's layer field, which has no writer in the table.
bool read_tag(Body& b, Value* out) {
  *out = Value::integer(b.record.layer);
  return true;
}
// Lists the numbers of the set bits in rising order: a mask of 10 (binary 1010) reads as the tuple
// (1, 3), and a mask of 0 as an empty one.
bool read_mask(Body& b, Value* out) {
  const std::uint32_t mask = b.record.mask;
  std::uint32_t bits = 0;
  // The tuple is created at its final size, so the bits are counted before it is made and filled
  // by a second pass.
  for (std::uint32_t bit = 0; bit < kMaskBits; ++bit) bits += (mask >> bit) & 1u;
  TupleObj* tuple = b.host.vm().heap().new_tuple(bits, false);
  if (!tuple) {
    *b.error = kFrameBudgetExhausted;
    return false;
  }
  std::uint32_t at = 0;
  for (std::uint32_t bit = 0; bit < kMaskBits; ++bit) {
    if ((mask >> bit) & 1u) tuple->items()[at++] = Value::integer(bit);
  }
  *out = Value::object(tuple);
  return true;
}
// Assignment replaces the whole mask; bits that were set before and are not in the new value are
// gone.
bool write_mask(Body& b, const Value& value) {
  b.record.mask = b.host.mask_from(value);
  return true;
}

constexpr MemberRow<Body> kBodyMembers[] = {
    {"pos", read_pos, write_pos},   {"size", read_size, nullptr},   {"move", read_move, write_move},
    {"tag", read_tag, nullptr},     {"mask", read_mask, write_mask},
};

// ---- map ----
using Map = MemberAccess<TvGridMapData>;

bool read_rows(Map& m, Value* out) {
  *out = Value::integer(m.record.rows);
  return true;
}
bool read_columns(Map& m, Value* out) {
  *out = Value::integer(m.record.columns);
  return true;
}

constexpr MemberRow<Map> kMapMembers[] = {
    {"rows", read_rows, nullptr},
    {"columns", read_columns, nullptr},
    {"wrap_x", read_flag_field<Map, &TvGridMapData::wrapX>, write_flag_field<Map, &TvGridMapData::wrapX>},
    {"wrap_y", read_flag_field<Map, &TvGridMapData::wrapY>, write_flag_field<Map, &TvGridMapData::wrapY>},
    {"active", read_flag_field<Map, &TvGridMapData::active>, write_flag_field<Map, &TvGridMapData::active>},
};

// ---- mesh ----
using Mesh = MemberAccess<TvMeshData>;

bool read_mesh_mode(Mesh& m, Value* out) {
  *out = Value::integer(m.record.mode);
  return true;
}
// Only the bool false hides the mesh. A value that is no bool, the int 0 included, makes it
// visible.
bool write_visible(Mesh& m, const Value& value) {
  m.record.visible = !value.is_bool() || value.b ? 1 : 0;
  return true;
}
bool write_vertices(Mesh& m, const Value& value) {
  const std::vector<double> numbers = m.host.number_list(value);
  // Integer division drops an incomplete vertex at the end: 20 numbers make 2 vertices and the
  // last 4 are ignored. An empty list clears the mesh's vertices.
  m.record.vertices.resize(numbers.size() / kVertexFloats);
  for (std::size_t i = 0; i < m.record.vertices.size(); ++i) {
    set_vertex_floats(m.record.vertices[i], numbers.data() + i * kVertexFloats);
  }
  return true;
}
bool write_indices(Mesh& m, const Value& value) {
  std::vector<std::uint32_t>& indices = m.record.indices;
  BufferView ints;
  // An int buffer is read item by item as integers, without the detour through doubles that
  // number_list takes for other values.
  if (ints.open(engine_value_of(value, m.host.vm().engine_type(VM::int_buffer)))) {
    indices.resize(ints.used());
    for (std::uint32_t i = 0; i < ints.used(); ++i) indices[i] = static_cast<std::uint32_t>(ints.item<std::int32_t>(i));
    return true;
  }
  const std::vector<double> numbers = m.host.number_list(value);
  indices.resize(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Each number is converted to a signed 32-bit integer first, because casting a negative double
    // straight to an unsigned type is undefined in C++.
    indices[i] = static_cast<std::uint32_t>(tvToInt32Truncated(numbers[i]));
  }
  return true;
}
// Moves existing vertices without touching their texture coordinates or colours. It cannot add
// vertices, so a script has to assign vertices before points.
bool write_points(Mesh& m, const Value& value) {
  const std::vector<double> numbers = m.host.number_list(value);
  std::vector<TvVertex>& vertices = m.record.vertices;
  // The shorter side decides: 7 numbers hold 3 whole points, so a mesh of 5 vertices has its first
  // 3 moved and the other 2 left alone.
  const std::size_t points = std::min(numbers.size() / kPointFloats, vertices.size());
  for (std::size_t i = 0; i < points; ++i) {
    vertices[i].x = to_float32(numbers[i * kPointFloats]);
    vertices[i].y = to_float32(numbers[i * kPointFloats + 1]);
  }
  return true;
}

// Vertices, indices and points have no reader, so reading them fails in read_member; mode has no
// writer and cannot be assigned.
constexpr MemberRow<Mesh> kMeshMembers[] = {
    {"mode", read_mesh_mode, nullptr},          {"visible", read_flag_field<Mesh, &TvMeshData::visible>, write_visible},
    {"vertices", nullptr, write_vertices}, {"indices", nullptr, write_indices},
    {"points", nullptr, write_points},
};

// ---- sprite animation ----
using Animation = MemberAccess<TvSpriteAnim>;

bool read_name(Animation& a, Value* out) {
  // The picture's metadata was read when the sprite started the animation, so it is cached.
  const TvSpriteMetadata& metadata = a.host.services().sprite_metadata(a.record.image, {});
  // The animation number is checked against the metadata's list before it is used as an index; one
  // past the end gives an empty name.
  return new_string(a,
                    a.record.animation < metadata.animations.size() ? metadata.animations[a.record.animation].name
                                                                      : std::string_view{},
                    out);
}
bool read_frame(Animation& a, Value* out) {
  *out = Value::integer(a.record.frame);
  return true;
}
bool read_finished(Animation& a, Value* out) {
  *out = Value::boolean(a.record.finished != 0);
  return true;
}
// Derived from the same flag as finished, so the two members are opposites at any moment.
bool read_playing(Animation& a, Value* out) {
  *out = Value::boolean(a.record.finished == 0);
  return true;
}

constexpr MemberRow<Animation> kAnimationMembers[] = {
    {"name", read_name, nullptr},
    {"frame", read_frame, nullptr},
    {"finished", read_finished, nullptr},
    {"playing", read_playing, nullptr},
};

// A member of a component the entity has: false when the kind has no such member
// or it cannot be read (or assigned).
template <typename Record, std::size_t N>
bool read_member(EngineHost& host, TvEntityId id, Record& record, const MemberRow<MemberAccess<Record>> (&table)[N],
                 std::string_view member, Value* out, std::string* error) {
  const MemberRow<MemberAccess<Record>>* row = member_row(table, member);
  // An unknown name and a write-only member both end here with false, and the error text is left
  // as it was.
  if (!row || !row->read) return false;
  MemberAccess<Record> access{host, id, record, error};
  return row->read(access, out);
}

// The counterpart of read_member. Record and table size are deduced from the arguments, so a table
// can only be paired with the record type its rows were written for.
template <typename Record, std::size_t N>
bool write_member(EngineHost& host, TvEntityId id, Record& record, const MemberRow<MemberAccess<Record>> (&table)[N],
                  std::string_view member, const Value& value, std::string* error) {
  const MemberRow<MemberAccess<Record>>* row = member_row(table, member);
  if (!row || !row->write) return false;
  MemberAccess<Record> access{host, id, record, error};
  return row->write(access, value);
}

}  // namespace

bool read_component_member(EngineHost& host, EntityId entity, Receiver receiver, std::string_view member, Value* out,
                           std::string* error) {
  const TvEntityId id = engine_entity(entity);
  // This check has to come before the switch, because the body case indexes bodies by id.index
  // without a lookup that could miss.
  if (!host.world().isAlive(id)) {
    *error = "entity no longer exists";
    return false;
  }
  // Returning true with an empty value makes an absent component a successful read of nil instead
  // of a failed one.
  auto missing = [&](std::string_view name) {
    host.warn_missing(name);
    *out = Value{};
    return true;
  };
  // Every kind but the body, which every entity has, is looked up first.
  auto present = [&](auto& components, std::string_view name, const auto& table) {
    // The table arrives by reference and so keeps its array type, from which read_member deduces
    // its length.
    const auto found = components.find(id);
    if (found == components.end()) return missing(name);
    return read_member(host, id, found->second, table, member, out, error);
  };

  switch (receiver) {
    case Receiver::sound: return read_sound_member(host, id, member, out);
    case Receiver::music: return read_music_member(host, id, member, out);
    case Receiver::camera: return present(host.world().cameras, "camera", kCameraMembers);
    case Receiver::text: return present(host.world().texts, "text", kTextMembers);
    case Receiver::body: return read_member(host, id, host.world().bodies[id.index], kBodyMembers, member, out, error);
    case Receiver::map: return present(host.world().maps, "map", kMapMembers);
    // Reading from an entity without a mesh takes the same path as the camera, a warning and nil;
    // only assignment treats it as an error.
    case Receiver::mesh: return present(host.world().meshes, "mesh", kMeshMembers);
    case Receiver::animation: {
      TvSpriteAnim* anim = host.world().findSpriteAnim(id);
      if (!anim) return missing("animation");
      return read_member(host, id, *anim, kAnimationMembers, member, out, error);
    }
    default: return false;
  }
}

bool write_component_member(EngineHost& host, EntityId entity, Receiver receiver, std::string_view member,
                            const Value& value, std::string* error) {
  const TvEntityId id = engine_entity(entity);
  if (!host.world().isAlive(id)) {
    *error = "entity no longer exists";
    return false;
  }
  // A missing camera, text or map only warns.
  auto present = [&](auto& components, std::string_view name, const auto& table) {
    const auto found = components.find(id);
    // True is returned without looking at the member name, so even an unknown member of an absent
    // component only causes the warning.
    if (found == components.end()) {
      host.warn_missing(name);
      return true;
    }
    return write_member(host, id, found->second, table, member, value, error);
  };

  switch (receiver) {
    case Receiver::sound: return write_sound_member(host, id, member, value);
    case Receiver::music: return write_music_member(host, id, member, value);
    case Receiver::camera: return present(host.world().cameras, "camera", kCameraMembers);
    case Receiver::text: return present(host.world().texts, "text", kTextMembers);
    case Receiver::body:
      return write_member(host, id, host.world().bodies[id.index], kBodyMembers, member, value, error);
    case Receiver::map: return present(host.world().maps, "map", kMapMembers);
    case Receiver::mesh: {
      const auto found = host.world().meshes.find(id);
      // Unlike the kinds that go through present, an absent mesh fails the assignment and fills in
      // the error text.
      if (found == host.world().meshes.end()) {
        *error = "entity has no mesh";
        return false;
      }
      return write_member(host, id, found->second, kMeshMembers, member, value, error);
    }
    // Animation has no case above, so assigning to one of its members returns false here, in line
    // with its table, whose rows have no writers.
    default: return false;
  }
}

// Flattens a script value into doubles for the mesh writers. A float buffer is tried first; other
// values are read as a sequence whose items are converted one by one.
std::vector<double> EngineHost::number_list(const Value& value) const {
  std::vector<double> numbers;
  BufferView floats;
  if (floats.open(engine_value_of(value, vm_.engine_type(VM::float_buffer)))) {
    numbers.reserve(floats.used());
    for (std::uint32_t i = 0; i < floats.used(); ++i) numbers.push_back(floats.item<float>(i));
    return numbers;
  }
  // Starting from null and zero means that a value for which sequence_items sets nothing yields an
  // empty list.
  const Value* items = nullptr;
  std::uint32_t count = 0;
  sequence_items(value, &items, &count);
  numbers.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) numbers.push_back(items[i].as_number());
  return numbers;
}

}  // namespace tavlo_script
