// The Sprite constructor: a picture by name, with its source rectangle, pivot,
// flips and an animation to start when the value is assigned to an entity.
// Problems with the picture or the animation warn; the value is still made.

#include <algorithm>
#include <cstring>
#include <string>

#include "script/binding/engine_host.h"
#include "script/binding/value_natives.h"

namespace tavlo_script {

// The source rectangle is settled in layers, each overwriting the one before: the whole picture,
// then `tile`, then the first frame of a found animation. Only a failed allocation returns false.
bool construct_sprite(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  TvSpriteData sprite{};
  sprite.r = sprite.g = sprite.b = sprite.a = 1.0f;
  const Value* image_value = args.positional_count > 0 ? &args.positional[0] : args.keyword("image");
  const std::string image(image_value ? string_of(*image_value) : std::string_view());
  if (image.empty()) {
    host.vm().warn("Sprite needs an image");
  } else {
    int width = 0, height = 0;
    sprite.image = host.services().texture(image, &width, &height);
    if (sprite.image == 0) host.vm().warn("no image named '" + image + "'");
    sprite.sourceWidth = static_cast<float>(width);
    sprite.sourceHeight = static_cast<float>(height);
  }
  if (const Value* tile = args.keyword("tile")) {
    float numbers[4] = {};
    const unsigned count = host.numbers_from(*tile, numbers, 4);
    // Two or three numbers move the origin and keep the picture's full width and height; the size
    // changes only with all four.
    if (count >= 2) {
      sprite.sourceX = numbers[0];
      sprite.sourceY = numbers[1];
    }
    if (count >= 4) {
      sprite.sourceWidth = numbers[2];
      sprite.sourceHeight = numbers[3];
    }
  }
  if (const Value* pivot = args.keyword("pivot")) {
    float numbers[2] = {};
    if (host.numbers_from(*pivot, numbers, 2) >= 2) {
      sprite.pivotX = numbers[0];
      sprite.pivotY = numbers[1];
    }
  }
  if (const Value* animation = args.keyword("animation"); animation && !image.empty()) {
    const std::string name(string_of(*animation));
    const TvSpriteMetadata& metadata = host.services().sprite_metadata(sprite.image, image);
    // The list's size stands for "not found"; of clips with the same name the first wins.
    std::size_t index = metadata.animations.size();
    for (std::size_t i = 0; i < metadata.animations.size(); ++i) {
      if (metadata.animations[i].name == name) {
        index = i;
        break;
      }
    }
    if (metadata.animations.empty()) {
      host.vm().warn("no animation metadata for '" + image + "'");
    } else if (index == metadata.animations.size()) {
      host.vm().warn("animation '" + name + "' not found in '" + image + "'");
    } else {
      const TvSpriteClip& clip = metadata.animations[index];
      const std::uint32_t cell = metadata.gridSize;
      // Only whole cells count, and at least one, so the divisions below never divide by zero.
      // With a width of 100 and cells of 32 there are 3 per row, and frame 7 lies at column 1, row
      // 2: x 32, y 64.
      const std::uint32_t per_row = cell == 0 ? 1 : std::max<std::uint32_t>(metadata.width / cell, 1);
      // A clip without frames shows cell 0.
      const std::uint32_t first = clip.frames.empty() ? 0 : clip.frames[0];
      sprite.sourceX = static_cast<float>(cell * (first % per_row));
      sprite.sourceY = static_cast<float>(cell * (first / per_row));
      sprite.sourceWidth = sprite.sourceHeight = static_cast<float>(cell);
      const Value* loop = args.keyword("loop");
      // The clip to play is no part of the sprite record, so it waits on the host until the value
      // is assigned.
      host.pending_sprite_anim.image = sprite.image;
      host.pending_sprite_anim.animation = static_cast<std::uint8_t>(index);
      // An animation loops unless `loop` is given and falsy.
      host.pending_sprite_anim.loop = !loop || host.vm().truthy(*loop) ? 1 : 0;
      host.pending_sprite_anim.pending = 1;
    }
  }
  if (const Value* flip = args.keyword("flip")) {
    // A vec2 sets each axis by itself, and any nonzero component flips, negative ones too. Any
    // other value decides the horizontal flip alone.
    if (flip->is_vec2()) {
      sprite.flipX = flip->v.x != 0.0f ? 1 : 0;
      sprite.flipY = flip->v.y != 0.0f ? 1 : 0;
    } else {
      sprite.flipX = host.vm().truthy(*flip) ? 1 : 0;
    }
  }
  EngineObj* value = host.vm().heap().new_engine_value(host.registry().find("Sprite"), sizeof(TvSpriteData), false);
  if (!value) {
    *error = kFrameBudgetExhausted;
    return false;
  }
  std::memcpy(value->data(), &sprite, sizeof(TvSpriteData));
  *out = Value::object(value);
  return true;
}

}  // namespace tavlo_script
