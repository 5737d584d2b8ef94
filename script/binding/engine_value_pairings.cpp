// Assigning an engine value to an entity attribute copies the value's bytes into
// the matching builtin component record (a Sprite to "sprite", a GridMap to
// "map" ...), and assigning None to a builtin attribute removes that component.
// A value too short for its layout pairs with nothing.

#include <cstring>
#include <string>
#include <vector>

#include "script/binding/byte_reader.h"
#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/field_layout.h"
#include "script/binding/name_tables.h"

namespace tavlo_script {

namespace {

// Bytes of the fixed part of a Text value (its record) and of a Mesh or GridMap value's header.
constexpr std::size_t kTextHeaderBytes = sizeof(TvTextData);
// Four 32-bit words: vertex count, index count, texture and mode, in the order the reader takes
// them below.
constexpr std::size_t kMeshHeaderBytes = 16;
constexpr std::size_t kGridMapHeaderBytes = 16;
// Eight floats make 32 bytes. Vertices are copied as raw blocks, so the element type of
// TvMeshData's vertices has to keep this size.
constexpr std::size_t kMeshVertexBytes = 8 * sizeof(float);
constexpr std::size_t kColorValueBytes = 4 * sizeof(float);

// All five types share one record layout, so whichever is assigned is copied whole into the
// entity's shape.
constexpr std::string_view kShapeTypes[] = {"Rect", "Circle", "Line", "Triangle", "Polyline"};

// Copies the leading bytes of the value, ignoring anything after the record, and leaves the output
// untouched when the value is too short. Record has to be trivially copyable.
template <typename Record>
bool copy_record(const EngineObj& value, Record* out) {
  if (value.length < sizeof(Record)) return false;
  std::memcpy(out, value.data(), sizeof(Record));
  return true;
}

bool read_text(ByteReader& reader, std::string* out) {
  std::uint32_t length = 0;
  std::string_view bytes;
  // A text is a 32-bit length followed by that many bytes; the output is written only once both
  // were read.
  if (!reader.read(&length) || !reader.bytes(length, &bytes)) return false;
  *out = std::string(bytes);
  return true;
}

// Reads a thing's row, column and name, then its counted properties. On false the thing may be
// partly filled, so the caller must drop it.
bool read_thing(ByteReader& reader, TvGridMapThing* thing) {
  std::uint32_t properties = 0;
  if (!reader.read(&thing->row) || !reader.read(&thing->column) || !read_text(reader, &thing->name) ||
      !reader.read(&properties)) {
    return false;
  }
  for (std::uint32_t i = 0; i < properties; ++i) {
    TvThingProperty property;
    if (!read_text(reader, &property.name) || !reader.read(&property.kind)) return false;
    bool read = false;
    switch (property.kind) {
      case kTvThingText: read = read_text(reader, &property.text); break;
      case kTvThingNumber: read = reader.read(&property.number) && reader.read(&property.isInteger); break;
      case kTvThingBool: read = reader.read(&property.flag); break;
      case kTvThingPair: read = reader.read(&property.pair[0]) && reader.read(&property.pair[1]); break;
      // An unknown kind has a payload of unknown size, so the reader could not find the next
      // property; the whole thing is given up.
      default: break;
    }
    if (!read) return false;
    thing->properties.push_back(std::move(property));
  }
  return true;
}

}  // namespace

// Pairs an attribute name with the value's type name, which is looked up by using the value's type
// number as a registry row. False lets set_attr go on to its other rules. True means the
// assignment was dealt with, which includes a sound or music asset that was missing and only
// warned about.
bool EngineHost::set_from_engine_value(TvEntityId id, std::string_view name, const EngineObj& value) {
  const auto& rows = registry_.rows();
  if (value.type < 0 || static_cast<std::size_t>(value.type) >= rows.size()) return false;
  const std::string_view type = rows[static_cast<std::size_t>(value.type)].name;
  const std::string_view bytes(reinterpret_cast<const char*>(value.data()), value.length);

  if (name == "text" && type == "Text") {
    TvTextData text;
    // The comparison is "less or equal" because the text follows the record: a value of exactly
    // the record's size is refused.
    if (value.length <= kTextHeaderBytes || !copy_record(value, &text)) return false;
    world_.texts[id] = text;
    world_.textStrings[id] = std::string(stored_text(value.data() + kTextHeaderBytes, value.length - kTextHeaderBytes));
    return true;
  }
  if (name == "body" && type == "GridBody") return copy_record(value, &world_.bodies[id.index]);
  if (name == "mesh" && type == "Mesh") {
    ByteReader reader(bytes);
    std::uint32_t vertices = 0, indices = 0, image = 0, mode = 0;
    if (!reader.read(&vertices) || !reader.read(&indices) || !reader.read(&image) || !reader.read(&mode)) return false;
    // The sum is made in 64 bits so that large counts cannot wrap: 134217728 vertices of 32 bytes
    // are 2^32 bytes, which would be 0 in 32 bits. Three vertices and three indices need 16 + 96 +
    // 12 = 124 bytes. Checking before the resizes also keeps a false count from allocating memory.
    const std::uint64_t needed = kMeshHeaderBytes + std::uint64_t{vertices} * kMeshVertexBytes +
                                 std::uint64_t{indices} * sizeof(std::int32_t);
    if (needed > value.length) return false;
    TvMeshData mesh;
    mesh.texture = image;
    // Any mode other than quads is stored as triangles.
    mesh.mode = mode == kTvMeshQuads ? kTvMeshQuads : kTvMeshTriangles;
    mesh.vertices.resize(vertices);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (vertices) std::memcpy(mesh.vertices.data(), value.data() + kMeshHeaderBytes, vertices * kMeshVertexBytes);
    mesh.indices.resize(indices);
    if (indices) {
      std::memcpy(mesh.indices.data(), value.data() + kMeshHeaderBytes + vertices * kMeshVertexBytes,
                  indices * sizeof(std::int32_t));
    }
    mesh.visible = 1;  // a mesh is made to be drawn; scripts hide it through its members
    world_.meshes[id] = std::move(mesh);
    return true;
  }
  if (name == "sound" && type == "Sound") {
    TvSoundData sound;
    if (!copy_record(value, &sound)) return false;
    sound.fraction = 0.0f;
    const WavData* asset = services_.sound(sound.sound);
    if (asset && asset->channels != 0) {
      world_.sounds[id] = sound;
    } else {
      // The entity keeps the sound it had; the script gets a warning, not a refused assignment.
      vm_.warn("no sound asset named '" + std::string(services_.resolve(sound.sound)) + "'");
    }
    return true;
  }
  if (name == "music" && type == "Music") {
    TvMusicData asked;
    if (!copy_record(value, &asked)) return false;
    const std::string music_name(services_.resolve(asked.music));
    TvMusicInfo* info = services_.music(asked.music);
    // This return comes before the decoder is touched, so a missing asset leaves the entity's
    // current music as it was.
    if (!info || info->kind == kTvMusicNone || info->bytes.empty()) {
      vm_.warn("no music asset named '" + music_name + "'");
      return true;
    }
    TvMusicData state;
    // A decoder that could not be made leaves an all-zero record. The entity keeps
    // it, playing silence in place of any music it had, so that its music members
    // say the music is not playing.
    if (!services_.create_music_decoder(id, info, &state) || state == TvMusicData{}) {
      services_.destroy_music_decoder(id);
      vm_.warn("could not start music '" + music_name + "'");
    }
    // The script's settings go in after the all-zero test above; copied earlier, they could make a
    // failed record look like a started one.
    state.loop = asked.loop;
    state.volume = asked.volume;
    state.pan = asked.pan;
    world_.musics[id] = state;
    return true;
  }
  if (name == "shape") {
    for (std::string_view shape : kShapeTypes) {
      if (type == shape) return copy_record(value, &world_.shapes[id.index]);
    }
    return false;
  }
  if (name == "color" && type == "Color") {
    if (value.length < kColorValueBytes) return false;
    // Only the four colour fields change; the sprite's image and flip stay.
    TvSpriteData& sprite = world_.sprites[id.index];
    float rgba[4];
    std::memcpy(rgba, value.data(), kColorValueBytes);
    sprite.r = rgba[0];
    sprite.g = rgba[1];
    sprite.b = rgba[2];
    sprite.a = rgba[3];
    return true;
  }
  if (name == "sprite" && type == "Sprite") {
    if (!copy_record(value, &world_.sprites[id.index])) return false;
    // The constructor could not start the animation because it did not know the entity. The
    // request is reset once used, so the next sprite assignment does not start it again.
    if (pending_sprite_anim.pending) {
      TvSpriteAnim anim;
      anim.entity = id;
      anim.image = pending_sprite_anim.image;
      anim.animation = pending_sprite_anim.animation;
      anim.loop = pending_sprite_anim.loop;
      world_.addSpriteAnim(anim);
      pending_sprite_anim = PendingSpriteAnim{};
    }
    return true;
  }
  if (name == "camera" && type == "Camera") {
    TvCameraData camera;
    if (!copy_record(value, &camera)) return false;
    world_.cameras[id] = camera;
    return true;
  }
  if (name == "map" && type == "GridMap") {
    ByteReader reader(bytes);
    TvGridMapData header;
    // Read only to move the reader past two bytes, so that the cells start at the right place.
    std::uint16_t padding = 0;
    if (!reader.read(&header.rows) || !reader.read(&header.columns) || !reader.read(&header.cellWidth) ||
        !reader.read(&header.cellHeight) || !reader.read(&header.tileset) || !reader.read(&header.wrapX) ||
        !reader.read(&header.wrapY) || !reader.read(&padding)) {
      return false;
    }
    const std::size_t cell_count = std::size_t{header.rows} * header.columns;
    std::string_view cell_bytes;
    // The reader confirms that the cells are present before the vector is allocated: 20 rows of 30
    // columns need 600 cells' worth of bytes, and a shorter value is refused here.
    if (!reader.bytes(cell_count * sizeof(TvGridCell), &cell_bytes)) return false;
    std::vector<TvGridCell> cells(cell_count);
    if (cell_count) std::memcpy(cells.data(), cell_bytes.data(), cell_bytes.size());
    std::vector<TvGridMapThing> things;
    std::uint32_t thing_count = 0;
    // The list of things is optional: a value that ends after its cells gives a map without any.
    if (reader.read(&thing_count)) {
      for (std::uint32_t i = 0; i < thing_count; ++i) {
        TvGridMapThing thing;
        // A damaged thing ends the list but not the assignment: if the third of five cannot be
        // read, the first two are kept.
        if (!read_thing(reader, &thing)) break;
        things.push_back(std::move(thing));
      }
    }
    return world_.setGridMap(id, header, std::move(cells), std::move(things));
  }
  return false;
}

bool EngineHost::remove_component(TvEntityId id, std::string_view name) {
  // Components in tables keyed by the entity are erased, while those in arrays indexed by slot are
  // reset to a default record, since the slot itself stays.
  switch (builtin_bit_for(name)) {
    case kTvBuiltinMap: world_.maps.erase(id); return true;
    case kTvBuiltinBody: world_.bodies[id.index] = TvBodyData{}; return true;
    case kTvBuiltinMesh: world_.meshes.erase(id); return true;
    case kTvBuiltinText:
      world_.texts.erase(id);
      world_.textStrings.erase(id);
      return true;
    case kTvBuiltinShape: world_.shapes[id.index] = TvShapeData{}; return true;
    case kTvBuiltinSound: world_.sounds.erase(id); return true;
    case kTvBuiltinMusic:
      world_.musics.erase(id);
      // The decoder is kept apart from the music record, so erasing the record alone would leave
      // it behind.
      services_.destroy_music_decoder(id);
      return true;
    case kTvBuiltinSprite: world_.sprites[id.index] = TvSpriteData{}; return true;
    case kTvBuiltinCamera: world_.cameras.erase(id); return true;
    default: break;
  }
  // Any other name is tried as a script component. Removing one that does not exist still answers
  // true.
  if (TvComponentRecord* record = record_for_key(dynamic_key(name))) record->storage.remove(id);
  return true;
}

}  // namespace tavlo_script
