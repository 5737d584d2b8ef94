// A picture's sidecar (".meta.json", written by the sprite editor): its grid,
// palette, layers and animations, and every top-level key in order, with the
// text of unknown ones so a rewrite can keep them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/json_cursor.h"

namespace tvu {

struct SpriteMetadata {
  struct Layer {
    std::int32_t id = 0;
    std::string name;
    bool visible = true;
    float opacity = 1.0f;
    bool locked = false;
    std::vector<std::string> pixels;  // as written; their meaning is the sprite editor's
  };

  struct Animation {
    std::int32_t id = 0;
    std::string name;
    float fps = 12.0f;
    std::vector<std::int16_t> tiles;  // grid tile indices
  };

  // The picture a placeholder became, drawn over on another layer.
  struct Reference {
    bool present = false;     // a "reference" object was read
    std::uint32_t layer = 0;  // the layer's id; 0 when the text gave none in range
    std::int32_t cellWidth = 0;  // one animation cell of the reference; both 0 when either was negative
    std::int32_t cellHeight = 0;
  };
  struct Key {
    std::string key;
    std::string raw;  // an unknown key's value exactly as written; empty for a known key
    bool known = false;
  };

  std::uint16_t gridSize = 0;  // 0 when absent; callers use 8 when there are animations
  bool gridEnabled = false;
  std::string palette;
  std::string gridColor;  // kept as written
  std::int32_t gridSubdivisions = 0;
  std::vector<Layer> layers;
  std::vector<Animation> animations;
  Reference reference;    // the first "reference" whose value is an object; it also stays in `keys`
  std::vector<Key> keys;  // every distinct top-level key, in order of first appearance
};

// Reads one sidecar object from the cursor's text; never fails.
SpriteMetadata readSpriteMetadata(JsonCursor& cursor);

// Whether `key` is one of the seven top-level keys the reader takes.
bool isSpriteMetadataKey(std::string_view key);

}  // namespace tvu
