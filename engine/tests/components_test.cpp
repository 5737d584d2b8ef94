// Component keys, schemas, script component rows, builtin presence and the
// "did you mean" suggestion.
#include <gtest/gtest.h>

#include <clocale>

#include "engine/world.h"

// Checks how a World finds components, from the name's 64-bit key through the schema and its
// fields to the stored rows. Script components keep their bytes in a shared row buffer or, as
// markers, hold membership alone, while builtin ones are asked for by a single bit. The last test
// covers the suggestion given for a misspelt name.
TEST(ComponentKeys, FnvFromTheComponentSeed) {
  // An empty name mixes no bytes in, so its key is the seed itself.
  EXPECT_EQ(tvComponentKey(""), 0x14650fb0739d0383ull);
  EXPECT_EQ(tvComponentKey("hp"), 0x9bca5300c674b013ull);
  EXPECT_EQ(tvComponentKey("Health"), 0x80e63326a3c87eb5ull);
}

TEST(ComponentSchema, FieldIndexComparesTheWidenedId) {
  TvSchema schema;
  schema.fields.resize(3);
  schema.fields[0].id = 7;
  schema.fields[1].id = static_cast<std::uint32_t>(tvComponentKey("hp"));
  schema.fields[2].id = static_cast<std::uint32_t>(tvComponentKey("hp"));  // a later duplicate loses
  EXPECT_EQ(schema.fieldIndex(7), 0);
  // Field ids keep just the low 32 bits of a key, so the caller masks the key before the lookup.
  EXPECT_EQ(schema.fieldIndex(tvComponentKey("hp") & 0xFFFFFFFFull), 1);
  // The whole 64-bit key is not the 32-bit id.
  EXPECT_EQ(schema.fieldIndex(tvComponentKey("hp")), -1);
  EXPECT_EQ(schema.fieldIndex(8), -1);
}

TEST(ComponentSchema, FoundWithAndWithoutAResolver) {
  World world;
  world.components[tvComponentKey("Health")].schema.name = "Health";
  const TvComponentRecord* byHash = world.schema("Health");
  ASSERT_NE(byHash, nullptr);
  EXPECT_EQ(byHash->schema.name, "Health");
  EXPECT_EQ(world.schema("health"), nullptr);

  int asked = 0;
  // The resolver is a plain function with a context pointer, here the counter, so the test sees
  // that one lookup asks it exactly once.
  world.componentKeyResolver = {[](void* context, std::string_view name) {
                                  ++*static_cast<int*>(context);
                                  return tvComponentKey(name);
                                },
                                &asked};
  EXPECT_EQ(world.schema("Health"), byHash);
  EXPECT_EQ(asked, 1);
}

TEST(ComponentStorage, RowsAreReusedAndMarkersHoldNoBytes) {
  World world;
  const TvEntityId a = world.spawn(0);
  const TvEntityId b = world.spawn(0);
  const TvEntityId c = world.spawn(0);
  TvStorage& health = world.components[tvComponentKey("Health")].storage;
  health.stride = 4;
  const std::uint8_t rowA[4] = {1, 1, 1, 1};
  const std::uint8_t rowB[4] = {2, 2, 2, 2};
  const std::uint8_t rowC[4] = {3, 3, 3, 3};
  health.insert(a, rowA);
  health.insert(c, rowC);
  health.remove(a);
  EXPECT_FALSE(world.entityHasComponent(a, tvComponentKey("Health")));
  health.insert(b, rowB);  // takes A's row
  // A had row 0 and C row 1, so B now sits at the start of the buffer.
  EXPECT_EQ(health.row(b), health.bytes.data());
  // Two rows of 4 bytes: the third insert did not grow the buffer.
  EXPECT_EQ(health.bytes.size(), 8u);
  EXPECT_EQ(health.row(b)[0], 2);
  EXPECT_EQ(health.row(c)[0], 3);
  EXPECT_EQ(health.row(a), nullptr);

  TvStorage& enemy = world.components[tvComponentKey("Enemy")].storage;
  enemy.set_marker(a, true);
  EXPECT_TRUE(enemy.has_marker(a));
  // A marker is entered with row number 0, but that number points at no bytes, so row() must give
  // null for it.
  EXPECT_EQ(*enemy.entities.find(a), 0u);
  EXPECT_TRUE(enemy.bytes.empty());
  EXPECT_EQ(enemy.row(a), nullptr);
  enemy.set_marker(a, false);
  EXPECT_FALSE(enemy.has_marker(a));
  enemy.set_marker(c, true);

  world.destroy(c);
  // C held row 1, and destroying the entity frees that row for the next insert.
  EXPECT_EQ(health.freeRows, std::vector<std::uint64_t>{1});
  EXPECT_FALSE(health.has(c));
  EXPECT_FALSE(enemy.has_marker(c));
  EXPECT_TRUE(enemy.freeRows.empty());  // a marker has no rows to give back
}

TEST(BuiltinComponents, PresenceByBit) {
  World world;
  const TvEntityId e = world.spawn(0);
  const TvEntityId bare = world.spawn(0);
  // Sprites, bodies and shapes have a slot for the bare entity too, so a field's value marks them
  // as present. For the kinds below, having an entry is enough.
  world.sprites[e.index].image = 3;
  world.bodies[e.index].present = 1;
  world.shapes[e.index].kind = kTvShapeLine;
  world.cameras[e];
  world.sounds[e];
  world.musics[e];
  world.maps[e];
  world.texts[e];
  world.meshes[e];
  for (std::uint32_t bit = 1; bit <= kTvBuiltinMesh; bit <<= 1) {
    EXPECT_TRUE(world.entityHasBuiltinComp(e, bit)) << bit;
    EXPECT_FALSE(world.entityHasBuiltinComp(bare, bit)) << bit;
  }
  EXPECT_FALSE(world.entityHasBuiltinComp(e, 512));
  // The entity has both, yet a mask of two bits is refused: the question takes one bit at a time.
  EXPECT_FALSE(world.entityHasBuiltinComp(e, kTvBuiltinSprite | kTvBuiltinBody));
  // An index that was never spawned must answer false and not read past the arrays.
  EXPECT_FALSE(world.entityHasBuiltinComp({9999, 1}, kTvBuiltinSprite));
}

TEST(NearMissComponent, SuggestsTheClosestName) {
  World world;
  world.components[tvComponentKey("Health")].schema.name = "Health";
  world.components[tvComponentKey("")];  // a nameless record is never suggested
  // Case is ignored, and a few edits are forgiven: cameraxx is two letters too long and still
  // gives camera, but camerxxx is three edits away and gives nothing. The shorter sprt also lacks
  // two letters and gets no suggestion. A name that is already right, such as sprite, gets none
  // either.
  const std::pair<const char*, const char*> cases[] = {
      {"sprit", "sprite"},   {"Sprite", "sprite"}, {"spirte", "sprite"}, {"mapp", "map"},
      {"cameraxx", "camera"}, {"helth", "Health"}, {"HEALTH", "Health"},  {"xyzzy", ""},
      {"sprt", ""},          {"camerxxx", ""},     {"sprite", ""},        {"", ""},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(world.nearMissComponent(name), expected) << name;

  // Bytes from 0x80 up are compared as they are, whatever the locale.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  // The last letter is two bytes here, where sprite has a single e, so this is two edits away.
  EXPECT_EQ(world.nearMissComponent("sprit\xC3\x89"), "sprite");
  EXPECT_EQ(world.nearMissComponent("\xFF\xFE\xFD\xFC"), "");
  // The locale belongs to the whole process, so it is set back for the tests that run after this
  // one.
  std::setlocale(LC_CTYPE, "C");
}
