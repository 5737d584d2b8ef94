// Reading a picture's sidecar in the sprite-metadata dialect.
#include "formats/sprite_metadata.h"

#include <array>
#include <unordered_set>

#include "formats/json_loops.h"
#include "formats/number_conversions.h"

namespace tvu {
namespace {

// The last branch in readSpriteMetadata takes whichever known key the earlier ones did not match
// as "animations", so a key added here needs its own branch there.
constexpr std::array<std::string_view, 7> kKnownKeys = {
    "gridSize", "gridEnabled", "palette", "gridColor", "gridSubdivisions", "layers", "animations",
};

// Reads an array whose elements `readElement` reads, appending each kept one.
template <typename Element, typename ReadElement>
void readArrayInto(JsonCursor& cursor, std::vector<Element>& out, ReadElement readElement) {
  // Elements are added to what `out` already holds, so a repeated "layers" key extends the list
  // where a repeated number or string replaces the earlier value.
  JsonArrayLoop loop(cursor);
  while (loop.next()) {
    Element element = readElement(cursor);
    // A round that consumed no text is not kept: "[1e5, 2]" read as numbers yields only 100000,
    // because the second round is stuck at the "e5" the first left behind.
    if (loop.closeRound()) out.push_back(std::move(element));
  }
}

// Members the text lacks keep the struct's defaults, and unknown ones are stepped over so that the
// loop finds the next key.
SpriteMetadata::Layer readLayer(JsonCursor& cursor) {
  SpriteMetadata::Layer layer;
  JsonObjectLoop loop(cursor, &JsonCursor::readString);
  std::string key;
  while (loop.next(key)) {
    if (key == "id") {
      layer.id = truncateToInt32(cursor.readNumber());
    } else if (key == "name") {
      layer.name = cursor.readString();
    } else if (key == "visible") {
      layer.visible = cursor.readBool();
    } else if (key == "opacity") {
      layer.opacity = toSingle(cursor.readNumber());
    } else if (key == "locked") {
      layer.locked = cursor.readBool();
    } else if (key == "pixels") {
      readArrayInto(cursor, layer.pixels, [](JsonCursor& c) { return c.readString(); });
    } else {
      cursor.skipValue();
    }
  }
  return layer;
}

SpriteMetadata::Animation readAnimation(JsonCursor& cursor) {
  SpriteMetadata::Animation animation;
  JsonObjectLoop loop(cursor, &JsonCursor::readString);
  std::string key;
  while (loop.next(key)) {
    if (key == "id") {
      animation.id = truncateToInt32(cursor.readNumber());
    } else if (key == "name") {
      animation.name = cursor.readString();
    } else if (key == "fps") {
      animation.fps = toSingle(cursor.readNumber());
    } else if (key == "tiles") {
      // Indices wrap to signed 16 bits: 65535 is stored as -1.
      readArrayInto(cursor, animation.tiles, [](JsonCursor& c) { return lowInt16(c.readNumber()); });
    } else {
      cursor.skipValue();
    }
  }
  return animation;
}

// Layer ids are kept only strictly inside the 32-bit unsigned range.
constexpr double kLayerIdCeiling = 4294967295.0;
constexpr size_t kCellSides = 2;

SpriteMetadata::Reference readReference(JsonCursor& cursor) {
  SpriteMetadata::Reference reference;
  // Set before any member is read, so an empty object still counts as a reference.
  reference.present = true;
  JsonObjectLoop loop(cursor, &JsonCursor::readString);
  std::string key;
  while (loop.next(key)) {
    if (key == "layer") {
      const double layer = cursor.readNumber();
      // The range is tested as a double because the cast is undefined outside it. NaN fails the
      // tests and gives 0; 0.5 passes them but truncates to 0 as well.
      reference.layer = layer > 0 && layer < kLayerIdCeiling ? static_cast<std::uint32_t>(layer) : 0;
    } else if (key == "cell") {
      std::vector<std::int32_t> sides;
      readArrayInto(cursor, sides, [](JsonCursor& c) { return truncateToInt32(c.readNumber()); });
      // The two sides stand or fall together: [16, 8] is taken, while [16], [16, -1] and [16, 8,
      // 2] all give 0 by 0.
      const bool usable = sides.size() == kCellSides && sides[0] >= 0 && sides[1] >= 0;
      reference.cellWidth = usable ? sides[0] : 0;
      reference.cellHeight = usable ? sides[1] : 0;
    } else {
      cursor.skipValue();
    }
  }
  return reference;
}

}  // namespace

bool isSpriteMetadataKey(std::string_view key) {
  for (std::string_view known : kKnownKeys) {
    if (key == known) return true;
  }
  return false;
}

SpriteMetadata readSpriteMetadata(JsonCursor& cursor) {
  SpriteMetadata meta;
  std::unordered_set<std::string> seen;
  JsonObjectLoop loop(cursor, &JsonCursor::readString);
  std::string key;
  while (loop.next(key)) {
    if (isSpriteMetadataKey(key)) {
      // Only the first appearance adds an entry, but the value is read each time: "gridSize" 8
      // followed by 16 leaves one entry and a gridSize of 16.
      if (seen.insert(key).second) meta.keys.push_back({key, {}, true});
      if (key == "gridSize") {
        meta.gridSize = lowUint16(cursor.readNumber());
      } else if (key == "gridEnabled") {
        meta.gridEnabled = cursor.readBool();
      } else if (key == "palette") {
        meta.palette = cursor.readString();
      } else if (key == "gridColor") {
        meta.gridColor = cursor.readString();
      } else if (key == "gridSubdivisions") {
        meta.gridSubdivisions = truncateToInt32(cursor.readNumber());
      } else if (key == "layers") {
        readArrayInto(cursor, meta.layers, readLayer);
      } else {
        readArrayInto(cursor, meta.animations, readAnimation);
      }
      continue;
    }
    // Space is passed first so that the raw text starts at the value itself.
    cursor.skipSpace();
    const char* rawStart = cursor.current;
    if (key == "reference" && !meta.reference.present && !cursor.atEnd() && cursor.peek() == '{') {
      // A copy does the reading, leaving the main cursor at the opening brace. The skip below then
      // alone decides where the value ends, and the raw text covers the whole object.
      JsonCursor inner = cursor;
      meta.reference = readReference(inner);
    }
    cursor.skipValue();
    // A round with no key string in it (stray punctuation or a bare value) names no key to keep.
    if (loop.keyWritten() && seen.insert(key).second) {
      // The text is copied out of the input. For a repeated unknown key the first value stays:
      // {"x":1,"x":2} keeps "1".
      meta.keys.push_back({key, std::string(rawStart, cursor.current), false});
    }
  }
  return meta;
}

}  // namespace tvu
