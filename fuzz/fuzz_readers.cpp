// Any bytes as a picture sidecar, a tilemap and a font description: each
// reader must end on every input, never touch memory outside the text, and
// leave its cursor within the text.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "formats/font_data.h"
#include "formats/sprite_metadata.h"
#include "formats/tilemap_data.h"

using namespace tvu;

namespace {

void checkWithin(const JsonCursor& cursor, const JsonCursor& whole) {
  if (cursor.current < whole.current || cursor.current > whole.end) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so a read past its end is reported.
  std::unique_ptr<char[]> text(new char[size]);
  if (size) std::memcpy(text.get(), data, size);
  const JsonCursor whole{text.get(), text.get() + size};

  JsonCursor cursor = whole;
  const SpriteMetadata meta = readSpriteMetadata(cursor);
  checkWithin(cursor, whole);
  for (const SpriteMetadata::Key& key : meta.keys) {
    if (key.raw.size() > size || key.known != isSpriteMetadataKey(key.key)) std::abort();
  }
  cursor = whole;
  const TilemapData map = readTilemap(cursor);
  checkWithin(cursor, whole);
  for (const TilemapData::Thing& thing : map.things) {
    if (thing.name.empty()) std::abort();
  }
  cursor = whole;
  readFontData(cursor);
  checkWithin(cursor, whole);
  return 0;
}
