// Reading picture sidecars: known keys with their types and defaults, the
// record of top-level keys with the raw text of unknown ones, and the
// saturating number conversions every reader stores numbers with.
#include "formats/sprite_metadata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/number_conversions.h"
#include "formats/tests/exact_text.h"

namespace tvu {
namespace {

// Checks the picture sidecar reader and the number conversions behind its fields by comparing
// parsed results with expected values. Apart from the conversion table, the tests pass JSON
// literals through readSidecar, which keeps the text alive in a local while the cursor reads from
// it and returns the finished struct. The assertions follow two results of one pass: the typed
// fields, and the list of top-level keys with raw text for unknown ones. Malformed inputs are
// judged by what remains in the struct, since the reader returns no error.
SpriteMetadata readSidecar(std::string_view input) {
  const testing::ExactText text(input);
  JsonCursor cursor = text.cursor();
  return readSpriteMetadata(cursor);
}

// The 16-bit results are the low bits of the saturated 32-bit value, so they wrap where the 32-bit
// conversion clamps.
TEST(NumberConversions, TruncateSaturateAndKeepTheLow16Bits) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    std::int32_t int32;
    std::uint16_t u16;
    std::int16_t i16;
  };
  // 70000 leaves 70000 - 65536 = 4464, and -4.9 truncates to -4, whose low bits are 65532
  // unsigned. 3e9 clamps to 2147483647, whose low 16 bits are all ones: 65535, or -1 signed. The
  // 32-bit minimum has zero low bits, so negative infinity gives 0, as NaN does.
  const Case cases[] = {
      {70000.0, 70000, 4464, 4464},
      {4.9, 4, 4, 4},
      {-4.9, -4, 65532, -4},
      {-1.0, -1, 65535, -1},
      {3e9, 2147483647, 65535, -1},
      {inf, 2147483647, 65535, -1},
      {-inf, -2147483647 - 1, 0, 0},
      {nan, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(truncateToInt32(c.value), c.int32);
    EXPECT_EQ(lowUint16(c.value), c.u16);
    EXPECT_EQ(lowInt16(c.value), c.i16);
  }
  EXPECT_EQ(toSingle(1e-05), 1e-05f);
  // Narrowing to float overflows to infinity with the sign kept; it does not clamp to the largest
  // finite float.
  EXPECT_EQ(toSingle(1e300), std::numeric_limits<float>::infinity());
  EXPECT_EQ(toSingle(-1e300), -std::numeric_limits<float>::infinity());
}

TEST(SpriteMetadataReader, EmptyTextGivesTheDefaults) {
  const SpriteMetadata meta = readSidecar("");
  EXPECT_EQ(meta.gridSize, 0);
  EXPECT_FALSE(meta.gridEnabled);
  EXPECT_EQ(meta.palette, "");
  EXPECT_EQ(meta.gridColor, "");
  EXPECT_EQ(meta.gridSubdivisions, 0);
  EXPECT_TRUE(meta.layers.empty());
  EXPECT_TRUE(meta.animations.empty());
  EXPECT_TRUE(meta.keys.empty());
}

TEST(SpriteMetadataReader, ReadsEveryKnownKeyWithItsType) {
  const SpriteMetadata meta = readSidecar(R"({
    "gridSize": 70000, "gridEnabled": true, "palette": "pico8", "gridColor": "#ff00ff80",
    "gridSubdivisions": -2.7,
    "layers": [
      {"id": 3, "name": "ink", "visible": false, "opacity": 1e-05, "locked": true,
       "pixels": ["AAAA", "BBBB"], "blend": "add"},
      {"id": 4}
    ],
    "animations": [{"id": 1, "name": "walk", "fps": 8.5, "tiles": [3, 4.9, -1], "loop": true}, {}]
  })");
  // A known field wraps as well: 70000 is stored as 4464, not as the 16-bit maximum.
  EXPECT_EQ(meta.gridSize, 4464);
  EXPECT_TRUE(meta.gridEnabled);
  EXPECT_EQ(meta.palette, "pico8");
  EXPECT_EQ(meta.gridColor, "#ff00ff80");
  EXPECT_EQ(meta.gridSubdivisions, -2);
  ASSERT_EQ(meta.layers.size(), 2u);
  const SpriteMetadata::Layer& ink = meta.layers[0];
  EXPECT_EQ(ink.id, 3);
  EXPECT_EQ(ink.name, "ink");
  EXPECT_FALSE(ink.visible);
  // The exponent counts although the cursor stops on it, and the loop goes on with the next key.
  EXPECT_EQ(ink.opacity, 1e-05f);
  EXPECT_TRUE(ink.locked);
  EXPECT_EQ(ink.pixels, (std::vector<std::string>{"AAAA", "BBBB"}));
  EXPECT_EQ(meta.layers[1].id, 4);
  // The second layer writes nothing but an id, so a missing visible means shown and a missing
  // opacity means fully opaque.
  EXPECT_TRUE(meta.layers[1].visible);
  EXPECT_EQ(meta.layers[1].opacity, 1.0f);
  ASSERT_EQ(meta.animations.size(), 2u);
  EXPECT_EQ(meta.animations[0].name, "walk");
  EXPECT_EQ(meta.animations[0].fps, 8.5f);
  EXPECT_EQ(meta.animations[0].tiles, (std::vector<std::int16_t>{3, 4, -1}));
  EXPECT_EQ(meta.animations[1].fps, 12.0f);
  // Seven top-level keys were written; the unknown nested ones, "blend" and "loop", leave no entry
  // here.
  ASSERT_EQ(meta.keys.size(), 7u);
  for (const SpriteMetadata::Key& key : meta.keys) {
    EXPECT_TRUE(key.known) << key.key;
    EXPECT_TRUE(key.raw.empty()) << key.key;
  }
}

TEST(SpriteMetadataReader, KeysKeepFirstAppearanceAndTheRawTextOfUnknownOnes) {
  const SpriteMetadata meta = readSidecar(R"({"palette":"pico8","reference": {"file":"a.png","x":3} ,"gridSize":8,
    "reference": 5, "palette": "db16", "layers": [{"name": "a"}], "layers": [{"name": "b"}], "extra": [1, "]"]})");
  // Eight members collapse into five entries, because repeats of "reference", "palette" and
  // "layers" add none.
  ASSERT_EQ(meta.keys.size(), 5u);
  EXPECT_EQ(meta.keys[0].key, "palette");
  EXPECT_TRUE(meta.keys[0].known);
  EXPECT_EQ(meta.keys[1].key, "reference");
  EXPECT_FALSE(meta.keys[1].known);
  // The raw text comes from the first "reference", not the later 5, and stops at the closing brace
  // without the space before the comma.
  EXPECT_EQ(meta.keys[1].raw, R"({"file":"a.png","x":3})");
  EXPECT_EQ(meta.keys[2].key, "gridSize");
  EXPECT_EQ(meta.keys[3].key, "layers");
  EXPECT_EQ(meta.keys[4].key, "extra");
  // The bracket inside the string does not end the array.
  EXPECT_EQ(meta.keys[4].raw, R"([1, "]"])");
  // A later value overwrites a plain field and appends to a list.
  EXPECT_EQ(meta.palette, "db16");
  ASSERT_EQ(meta.layers.size(), 2u);
  EXPECT_EQ(meta.layers[1].name, "b");
  EXPECT_TRUE(isSpriteMetadataKey("gridSubdivisions"));
  EXPECT_FALSE(isSpriteMetadataKey("GridSize"));
}

TEST(SpriteMetadataReader, MalformedTextEndsWithoutInventingKeys) {
  // Layers that are no objects: one round of defaults at most, and reading goes on.
  SpriteMetadata meta = readSidecar(R"({"layers": [1, 2], "palette": "p"})");
  // An upper bound, not an exact count: either no layer or a single default one is accepted for
  // the two numbers.
  ASSERT_LE(meta.layers.size(), 1u);
  for (const SpriteMetadata::Layer& layer : meta.layers) {
    EXPECT_EQ(layer.id, 0);
    EXPECT_EQ(layer.name, "");
  }
  EXPECT_EQ(meta.palette, "p");
  // A bare value or stray comma where a key belongs names no key.
  meta = readSidecar(R"({5: 3, , "gridSize": 1e999})");
  ASSERT_EQ(meta.keys.size(), 1u);
  EXPECT_EQ(meta.keys[0].key, "gridSize");
  // 1e999 overflows to infinity, clamps to 2147483647 and keeps its low 16 bits, 65535.
  EXPECT_EQ(meta.gridSize, 65535);
  meta = readSidecar("]");
  EXPECT_TRUE(meta.keys.empty());
}

TEST(SpriteMetadata, TheFirstReferenceObjectIsReadAndItsKeyKept) {
  struct Case {
    const char* text;
    bool present;
    std::uint32_t layer;
    std::int32_t width;
    std::int32_t height;
  };
  // The second row skips a "reference" that is no object and takes the next one; the fifth shows
  // that the first object wins even without a cell. In the third, a layer of 4294967295 reads as 0
  // and one negative part clears both cell sizes. A cell of three numbers is refused whole too,
  // yet the reference still counts as present.
  const Case cases[] = {
      {R"({"reference":{"cell":[16,8],"layer":3.9}})", true, 3, 16, 8},
      {R"({"reference":5,"reference":{"layer":2,"cell":[4,4]}})", true, 2, 4, 4},
      {R"({"reference":{"layer":4294967295,"cell":[-1,8]}})", true, 0, 0, 0},
      {R"({"reference":{"layer":0,"cell":[1,2,3]}})", true, 0, 0, 0},
      {R"({"reference":{"layer":1},"reference":{"layer":7}})", true, 1, 0, 0},
      {R"({"gridSize":8})", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const SpriteMetadata meta = readSidecar(c.text);
    EXPECT_EQ(meta.reference.present, c.present) << c.text;
    EXPECT_EQ(meta.reference.layer, c.layer) << c.text;
    EXPECT_EQ(meta.reference.cellWidth, c.width) << c.text;
    EXPECT_EQ(meta.reference.cellHeight, c.height) << c.text;
  }
  // Although its contents are read into fields, "reference" stays an unknown key and so keeps its
  // raw text.
  const SpriteMetadata kept = readSidecar(R"({"reference": {"layer":2}, "gridSize":8})");
  ASSERT_EQ(kept.keys.size(), 2u);
  EXPECT_EQ(kept.keys[0].key, "reference");
  EXPECT_FALSE(kept.keys[0].known);
  EXPECT_EQ(kept.keys[0].raw, R"({"layer":2})");
  EXPECT_EQ(kept.gridSize, 8);
}

}  // namespace
}  // namespace tvu
