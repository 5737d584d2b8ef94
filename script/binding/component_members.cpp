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
#include "script/binding/value_items.h"

namespace tavlo_script {

namespace {

constexpr double kFixedOne = 65536.0;  // 16.16 fixed point
constexpr std::uint32_t kMaskBits = 32;
constexpr std::uint32_t kColorBytes = 4 * sizeof(float);
constexpr std::size_t kVertexFloats = 8;  // x, y, u, v, r, g, b, a
constexpr std::size_t kPointFloats = 2;

enum TextAlign : std::uint8_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

std::string_view align_name(std::uint8_t align) {
  switch (align) {
    case kAlignCenter: return "center";
    case kAlignRight: return "right";
    default: return "left";
  }
}

std::uint8_t align_from(const Value& value) {
  if (value.is_int()) return static_cast<std::uint8_t>(value.i & 0xFF);
  const std::string_view text = string_text(value);
  if (text == "right") return kAlignRight;
  if (text == "center") return kAlignCenter;
  return kAlignLeft;
}

void set_vertex_floats(TvVertex& vertex, const double* numbers) {
  float* fields[kVertexFloats] = {&vertex.x, &vertex.y, &vertex.u, &vertex.v,
                                  &vertex.r, &vertex.g, &vertex.b, &vertex.a};
  for (std::size_t i = 0; i < kVertexFloats; ++i) *fields[i] = to_float32(numbers[i]);
}

}  // namespace

bool EngineHost::read_component_member(EntityId entity, Receiver receiver, std::string_view member, Value* out,
                                       std::string* error) {
  const TvEntityId id = engine_entity(entity);
  if (!world_.isAlive(id)) {
    *error = "entity no longer exists";
    return false;
  }
  Heap& heap = vm_.heap();
  auto missing = [&](std::string_view name) {
    warn_missing(name);
    *out = Value{};
    return true;
  };
  auto string = [&](std::string_view text) {
    StringObj* made = heap.new_string(text, false);
    if (!made) return false;
    *out = Value::object(made);
    return true;
  };

  switch (receiver) {
    case Receiver::sound: return read_sound_member(id, member, out);
    case Receiver::music: return read_music_member(id, member, out);
    case Receiver::camera: {
      const auto found = world_.cameras.find(id);
      if (found == world_.cameras.end()) return missing("camera");
      if (member != "zoom") return false;
      *out = Value::from_float32(found->second.zoom);
      return true;
    }
    case Receiver::text: {
      const auto found = world_.texts.find(id);
      if (found == world_.texts.end()) return missing("text");
      const TvTextData& text = found->second;
      if (member == "font") return string(services_.resolve(text.font));
      if (member == "content") {
        const auto content = world_.textStrings.find(id);
        return string(content == world_.textStrings.end() ? std::string_view() : std::string_view(content->second));
      }
      if (member == "align") return string(align_name(text.align));
      if (member == "color") {
        EngineObj* color = heap.new_engine_value(vm_.engine_type(VM::color), kColorBytes, false);
        if (!color) return false;
        const float rgba[4] = {text.r, text.g, text.b, text.a};
        std::memcpy(color->data(), rgba, kColorBytes);
        *out = Value::object(color);
        return true;
      }
      return false;
    }
    case Receiver::body: {
      const TvBodyData& body = world_.bodies[id.index];
      if (member == "pos") {
        *out = Value::vec2(static_cast<float>(body.x), static_cast<float>(body.y));
      } else if (member == "size") {
        *out = Value::vec2(static_cast<float>(body.w), static_cast<float>(body.h));
      } else if (member == "move") {
        *out = Value::vec2(static_cast<float>(body.moveX / kFixedOne), static_cast<float>(body.moveY / kFixedOne));
      } else if (member == "tag") {
        *out = Value::integer(body.layer);
      } else if (member == "mask") {
        std::uint32_t bits = 0;
        for (std::uint32_t bit = 0; bit < kMaskBits; ++bit) bits += (body.mask >> bit) & 1u;
        TupleObj* tuple = heap.new_tuple(bits, false);
        if (!tuple) {
          *error = "frame budget exhausted";
          return false;
        }
        std::uint32_t at = 0;
        for (std::uint32_t bit = 0; bit < kMaskBits; ++bit) {
          if ((body.mask >> bit) & 1u) tuple->items()[at++] = Value::integer(bit);
        }
        *out = Value::object(tuple);
      } else {
        return false;
      }
      return true;
    }
    case Receiver::map: {
      const auto found = world_.maps.find(id);
      if (found == world_.maps.end()) return missing("map");
      const TvGridMapData& map = found->second;
      if (member == "rows") {
        *out = Value::integer(map.rows);
      } else if (member == "columns") {
        *out = Value::integer(map.columns);
      } else if (member == "wrap_x") {
        *out = Value::boolean(map.wrapX != 0);
      } else if (member == "wrap_y") {
        *out = Value::boolean(map.wrapY != 0);
      } else if (member == "active") {
        *out = Value::boolean(map.active != 0);
      } else {
        return false;
      }
      return true;
    }
    case Receiver::mesh: {
      const auto found = world_.meshes.find(id);
      if (found == world_.meshes.end()) return missing("mesh");
      if (member == "mode") {
        *out = Value::integer(found->second.mode);
      } else if (member == "visible") {
        *out = Value::boolean(found->second.visible != 0);
      } else {
        return false;
      }
      return true;
    }
    case Receiver::animation: {
      const TvSpriteAnim* anim = world_.findSpriteAnim(id);
      if (!anim) return missing("animation");
      if (member == "name") {
        // The picture's metadata was read when the sprite started the animation, so it is cached.
        const TvSpriteMetadata& metadata = services_.sprite_metadata(anim->image, {});
        return string(anim->animation < metadata.animations.size() ? metadata.animations[anim->animation].name
                                                                     : std::string_view{});
      }
      if (member == "frame") *out = Value::integer(anim->frame);
      else if (member == "finished") *out = Value::boolean(anim->finished != 0);
      else if (member == "playing") *out = Value::boolean(anim->finished == 0);
      else return false;
      return true;
    }
    default: return false;
  }
}

bool EngineHost::write_component_member(EntityId entity, Receiver receiver, std::string_view member,
                                        const Value& value, std::string* error) {
  const TvEntityId id = engine_entity(entity);
  if (!world_.isAlive(id)) {
    *error = "entity no longer exists";
    return false;
  }
  auto missing = [&](std::string_view name) {
    warn_missing(name);
    return true;
  };

  switch (receiver) {
    case Receiver::sound: return write_sound_member(id, member, value);
    case Receiver::music: return write_music_member(id, member, value);
    case Receiver::camera: {
      const auto found = world_.cameras.find(id);
      if (found == world_.cameras.end()) return missing("camera");
      if (member != "zoom") return false;
      found->second.zoom = to_float32(value.as_number());
      return true;
    }
    case Receiver::text: {
      const auto found = world_.texts.find(id);
      if (found == world_.texts.end()) return missing("text");
      TvTextData& text = found->second;
      if (member == "font") {
        text.font = static_cast<std::uint32_t>(services_.intern(string_text(value)));
      } else if (member == "content") {
        world_.textStrings[id] = std::string(string_text(value));
      } else if (member == "color") {
        return color_from(value, &text.r, &text.g, &text.b, &text.a);
      } else if (member == "align") {
        text.align = align_from(value);
      } else {
        return false;
      }
      return true;
    }
    case Receiver::body: {
      TvBodyData& body = world_.bodies[id.index];
      float xy[2];
      if (member == "pos") {
        if (numbers_from(value, xy, 2) < 2) return true;
        body.x = tvToInt32Floored(xy[0]);
        body.y = tvToInt32Floored(xy[1]);
        body.carryX = body.carryY = 0;
        TvTransform& transform = world_.transforms[id.index];
        // In 64 bits: a position and half a size near the int32 limits do not wrap.
        transform.x = static_cast<float>(std::int64_t{body.x} + body.w / 2);
        transform.y = static_cast<float>(std::int64_t{body.y} + body.h / 2);
        world_.nearMoved(id);
      } else if (member == "move") {
        if (numbers_from(value, xy, 2) < 2) return true;
        body.moveX = tvToFixed16(xy[0]);
        body.moveY = tvToFixed16(xy[1]);
      } else if (member == "mask") {
        body.mask = mask_from(value);
      } else {
        return false;
      }
      return true;
    }
    case Receiver::map: {
      const auto found = world_.maps.find(id);
      if (found == world_.maps.end()) return missing("map");
      TvGridMapData& map = found->second;
      std::uint8_t* flag = member == "wrap_x"   ? &map.wrapX
                           : member == "wrap_y" ? &map.wrapY
                           : member == "active" ? &map.active
                                                : nullptr;
      if (!flag) return false;
      *flag = value.is_truthy() ? 1 : 0;
      return true;
    }
    case Receiver::mesh: {
      const auto found = world_.meshes.find(id);
      if (found == world_.meshes.end()) {
        *error = "entity has no mesh";
        return false;
      }
      TvMeshData& mesh = found->second;
      if (member == "visible") {
        mesh.visible = !value.is_bool() || value.b ? 1 : 0;
        return true;
      }
      if (member == "indices") {
        BufferView ints;
        if (ints.open(engine_value_of(value, vm_.engine_type(VM::int_buffer)))) {
          mesh.indices.resize(ints.used());
          for (std::uint32_t i = 0; i < ints.used(); ++i) {
            mesh.indices[i] = static_cast<std::uint32_t>(ints.item<std::int32_t>(i));
          }
          return true;
        }
      }
      if (member != "vertices" && member != "indices" && member != "points") return false;
      const std::vector<double> numbers = number_list(value);
      if (member == "vertices") {
        mesh.vertices.resize(numbers.size() / kVertexFloats);
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
          set_vertex_floats(mesh.vertices[i], numbers.data() + i * kVertexFloats);
        }
      } else if (member == "indices") {
        mesh.indices.resize(numbers.size());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
          mesh.indices[i] = static_cast<std::uint32_t>(tvToInt32Truncated(numbers[i]));
        }
      } else {
        const std::size_t points = std::min(numbers.size() / kPointFloats, mesh.vertices.size());
        for (std::size_t i = 0; i < points; ++i) {
          mesh.vertices[i].x = to_float32(numbers[i * kPointFloats]);
          mesh.vertices[i].y = to_float32(numbers[i * kPointFloats + 1]);
        }
      }
      return true;
    }
    default: return false;
  }
}

std::vector<double> EngineHost::number_list(const Value& value) const {
  std::vector<double> numbers;
  BufferView floats;
  if (floats.open(engine_value_of(value, vm_.engine_type(VM::float_buffer)))) {
    numbers.reserve(floats.used());
    for (std::uint32_t i = 0; i < floats.used(); ++i) numbers.push_back(floats.item<float>(i));
    return numbers;
  }
  const Value* items = nullptr;
  std::uint32_t count = 0;
  sequence_items(value, &items, &count);
  numbers.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) numbers.push_back(items[i].as_number());
  return numbers;
}

}  // namespace tavlo_script
