/*
 * Assigns engine values to the built-in attributes of an entity from a script and checks what
 * lands in the world's tables. A test builds a value either from an engine record or byte by byte
 * with Bytes, passes it to a setter in kAssign, and compares the stored record with what was put
 * in. Values of the wrong type or cut too short must be refused, missing assets must warn without
 * stopping the script, and None must remove the component. Sprites, bodies and shapes sit in
 * tables indexed by the entity's index, while the other components are looked up by the whole
 * entity id.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/testing/fake_script_runtime.h"
#include "script/binding/tests/game_fixture.h"
#include "test-support/wav_writer.h"

namespace tavlo_script::binding_test {
namespace {

// One setter for each attribute lets a test see the outcome of a single assignment. The function
// names matter too, since the warnings checked below quote the function that made the assignment.
const char* const kAssign =
    "def set_sprite(e, v):\n    e.sprite = v\n"
    "def get_sprite(e):\n    return e.sprite\n"
    "def set_map(e, v):\n    e.map = v\n"
    "def set_text(e, v):\n    e.text = v\n"
    "def set_body(e, v):\n    e.body = v\n"
    "def set_mesh(e, v):\n    e.mesh = v\n"
    "def set_camera(e, v):\n    e.camera = v\n"
    "def set_shape(e, v):\n    e.shape = v\n"
    "def set_color(e, v):\n    e.color = v\n"
    "def set_sound(e, v):\n    e.sound = v\n"
    "def set_music(e, v):\n    e.music = v\n"
    "def clear(e):\n"
    "    e.map = None\n    e.body = None\n    e.mesh = None\n    e.text = None\n    e.shape = None\n"
    "    e.sound = None\n    e.music = None\n    e.sprite = None\n    e.camera = None\n";

// Appends the little-endian bytes of plain values, as engine values lay them out.
struct Bytes {
  // The value built so far, without any padding: a gap in an engine layout has to be put in as
  // zero bytes by the caller.
  std::vector<std::uint8_t> data;
  // Copies the value's own memory, so the number of bytes follows from T and the order is that of
  // the host, which must be little-endian. Callers spell T out where the width matters:
  // put<std::uint16_t>(2) adds 2 bytes, while a plain put(2) would add the size of an int.
  template <typename T>
  Bytes& put(T value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    data.insert(data.end(), p, p + sizeof value);
    return *this;
  }
  // Writes a 4-byte length and then the characters, with no zero at the end: "to" becomes 2, 0, 0,
  // 0, 't', 'o'.
  Bytes& text(std::string_view s) {
    put(static_cast<std::uint32_t>(s.size()));
    data.insert(data.end(), s.begin(), s.end());
    return *this;
  }
};

TEST(EngineValuePairings, ASpriteReplacesTheSpriteAndStartsThePendingAnimation) {
  Game game(kAssign);
  const TvEntityId e = game.spawn();
  TvSpriteData sprite;
  sprite.image = 3;
  sprite.sourceWidth = 16;
  sprite.sourceHeight = 8;
  sprite.pivotX = 4;
  sprite.r = sprite.g = sprite.b = sprite.a = 1.0f;
  sprite.flipY = 1;
  // A request waiting for the next sprite: animation 2, not looping, with the last value marking
  // it as pending. Its image is 3, like the sprite's.
  game.host->pending_sprite_anim = PendingSpriteAnim{3, 2, 0, 1};
  ASSERT_EQ(game.outcome("set_sprite", {Game::entity(e), game.engine_value("Sprite", sprite)}), "ok");
  EXPECT_EQ(game.world().sprites[e.index], sprite);
  ASSERT_EQ(game.world().spriteAnims.size(), 1u);
  const TvSpriteAnim& anim = game.world().spriteAnims[0];
  EXPECT_EQ(anim.entity, e);
  EXPECT_EQ(anim.image, 3u);
  EXPECT_EQ(anim.animation, 2);
  EXPECT_EQ(anim.loop, 0);
  // Using the request puts it back to its resting state, in which loop is 1 and not 0.
  const PendingSpriteAnim reset = game.host->pending_sprite_anim;
  EXPECT_EQ(reset.pending, 0);
  EXPECT_EQ(reset.loop, 1);
  EXPECT_EQ(reset.animation, 0);

  // The request was used up: the next sprite starts nothing.
  ASSERT_EQ(game.outcome("set_sprite", {Game::entity(e), game.engine_value("Sprite", sprite)}), "ok");
  EXPECT_EQ(game.world().spriteAnims.size(), 1u);

  // Reading gives a copy of the whole record.
  RunResult read = game.call("get_sprite", {Game::entity(e)});
  ASSERT_TRUE(read.ok());
  const auto* copy = static_cast<const EngineObj*>(object_of(read.value, ObjectKind::engine));
  ASSERT_NE(copy, nullptr);
  // The length is checked first because memcmp below reads a whole TvSpriteData from the copy.
  ASSERT_EQ(copy->length, sizeof(TvSpriteData));
  EXPECT_EQ(std::memcmp(copy->data(), &sprite, sizeof sprite), 0);
  EXPECT_TRUE(game.log_at(kTvLogWarning).empty());
}

TEST(EngineValuePairings, AGridMapFillsTheMapAndMakesItActive) {
  Game game(kAssign);
  const TvEntityId e = game.spawn();
  Bytes map;
  // The header takes 16 bytes: rows, columns, cell width and cell height in 2 bytes each, the
  // tileset in 4, wrapX in 1, and 3 more bytes before the cells begin.
  map.put<std::uint16_t>(2).put<std::uint16_t>(3).put<std::uint16_t>(16).put<std::uint16_t>(8);
  map.put<std::uint32_t>(5).put<std::uint8_t>(1).put<std::uint8_t>(0).put<std::uint16_t>(0);
  // Six cells for 2 rows of 3 columns, 4 bytes each. The last two bytes of a cell form one 16-bit
  // number, low byte first, so 2 and 7 are read as 0x0702.
  for (std::uint8_t cell = 0; cell < 6; ++cell) map.put<std::uint8_t>(cell % 2).put<std::uint8_t>(cell).put<std::uint8_t>(2).put<std::uint8_t>(7);
  map.put<std::uint32_t>(3);  // three things announced, two whole
  // A thing is its row, its column, its name and a count of properties, followed by that many
  // properties. A property is a name, a kind byte and a value whose size depends on the kind.
  map.put<std::int32_t>(1).put<std::int32_t>(2).text("door").put<std::uint32_t>(4);
  map.text("to").put<std::uint8_t>(kTvThingText).text("cave");
  // A number is an 8-byte double with one more byte behind it. Without that byte the reader would
  // start the next property one byte too late.
  map.text("cost").put<std::uint8_t>(kTvThingNumber).put<double>(2.5).put<std::uint8_t>(0);
  map.text("open").put<std::uint8_t>(kTvThingBool).put<std::uint8_t>(1);
  map.text("at").put<std::uint8_t>(kTvThingPair).put<std::int32_t>(-3).put<std::int32_t>(9);
  map.put<std::int32_t>(0).put<std::int32_t>(0).text("key").put<std::uint32_t>(0);
  // The third thing ends inside its name: the length says 9, but after pop_back 8 characters are
  // left and no property count follows. The reader keeps the two whole things and drops this one,
  // and the assignment still succeeds.
  map.put<std::int32_t>(1).put<std::int32_t>(1).text("cut short");
  map.data.pop_back();

  ASSERT_EQ(game.outcome("set_map", {Game::entity(e), game.engine_value("GridMap", map.data.data(), map.data.size())}),
            "ok");
  ASSERT_EQ(game.world().maps.count(e), 1u);
  const TvGridMapData& grid = game.world().maps.at(e);
  EXPECT_EQ(grid.rows, 2);
  EXPECT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.cellWidth, 16);
  EXPECT_EQ(grid.cellHeight, 8);
  EXPECT_EQ(grid.tileset, 5u);
  EXPECT_EQ(grid.wrapX, 1);
  EXPECT_EQ(grid.active, 1);
  ASSERT_EQ(grid.cells.size(), 6u);
  // The sixth cell was written as 5 % 2 = 1, then 5, then the bytes 2 and 7.
  EXPECT_EQ(grid.cells[5], (TvGridCell{1, 5, 0x0702}));
  ASSERT_EQ(grid.things.size(), 2u);
  const TvGridMapThing& door = grid.things[0];
  EXPECT_EQ(door.name, "door");
  EXPECT_EQ(door.row, 1);
  EXPECT_EQ(door.column, 2);
  ASSERT_EQ(door.properties.size(), 4u);
  EXPECT_EQ(door.properties[0].text, "cave");
  EXPECT_EQ(door.properties[1].number, 2.5);
  EXPECT_EQ(door.properties[2].flag, 1);
  EXPECT_EQ(door.properties[3].pair[1], 9);
  EXPECT_EQ(grid.things[1].name, "key");

  // A map without things, and one whose cells are cut off, which pairs with nothing.
  Bytes bare;
  // One row and one column, so one cell. The three 4-byte zeros below are the tileset, the wrap
  // bytes with their filler, and that cell; the value then ends at 20 bytes without a count of
  // things.
  bare.put<std::uint16_t>(1).put<std::uint16_t>(1).put<std::uint16_t>(16).put<std::uint16_t>(16);
  bare.put<std::uint32_t>(0).put<std::uint32_t>(0).put<std::uint32_t>(0);
  ASSERT_EQ(game.outcome("set_map", {Game::entity(e), game.engine_value("GridMap", bare.data.data(), bare.data.size())}),
            "ok");
  // The earlier map had two things, so an empty list also shows that a new map replaces the old
  // one whole.
  EXPECT_TRUE(game.world().maps.at(e).things.empty());
  // Leaves 3 of the cell's 4 bytes. Cells are required, unlike things, so the whole value is
  // refused.
  bare.data.pop_back();
  EXPECT_EQ(game.outcome("set_map", {Game::entity(e), game.engine_value("GridMap", bare.data.data(), bare.data.size())}),
            "AttributeError: cannot set 'map' on an entity");
}

TEST(EngineValuePairings, RecordsAreCopiedFromTheirValues) {
  Game game(kAssign);
  const TvEntityId e = game.spawn();

  Bytes text;
  // The font id, four floats for the colour, and the alignment byte with 3 bytes of filler come to
  // 24 bytes before the characters.
  text.put<std::uint32_t>(4).put(0.5f).put(0.25f).put(1.0f).put(1.0f).put<std::uint8_t>(kTvAlignCenter);
  text.put<std::uint8_t>(0).put<std::uint16_t>(0);
  // The characters run up to a zero byte and have no length in front, so Bytes::text would give
  // the wrong layout here.
  for (char c : std::string_view("Score")) text.put(c);
  text.put('\0');
  ASSERT_EQ(game.outcome("set_text", {Game::entity(e), game.engine_value("Text", text.data.data(), text.data.size())}),
            "ok");
  EXPECT_EQ(game.world().texts.at(e).font, 4u);
  EXPECT_EQ(game.world().texts.at(e).align, kTvAlignCenter);
  // The string is kept in a table of its own beside the text record, so whatever removes a text
  // has to clear both.
  EXPECT_EQ(game.world().textStrings.at(e), "Score");

  TvBodyData body;
  body.present = 1;
  body.mask = 0xFFFFFFFFu;
  body.w = body.h = 8;
  body.moveX = 65536;
  ASSERT_EQ(game.outcome("set_body", {Game::entity(e), game.engine_value("GridBody", body)}), "ok");
  EXPECT_EQ(game.world().bodies[e.index], body);

  TvCameraData camera;
  camera.zoom = 2.0f;
  ASSERT_EQ(game.outcome("set_camera", {Game::entity(e), game.engine_value("Camera", camera)}), "ok");
  EXPECT_EQ(game.world().cameras.at(e), camera);

  TvShapeData circle;
  circle.kind = kTvShapeCircle;
  circle.radius = 5.0f;
  circle.segments = 12;
  // The value's type is Circle, but it is stored as a shape whose kind tells what it is.
  ASSERT_EQ(game.outcome("set_shape", {Game::entity(e), game.engine_value("Circle", circle)}), "ok");
  EXPECT_EQ(game.world().shapes[e.index], circle);

  Bytes mesh;
  // The counts come first, 2 vertices and 3 indices, followed by the texture and the mode.
  mesh.put<std::uint32_t>(2).put<std::uint32_t>(3).put<std::uint32_t>(9).put<std::uint32_t>(kTvMeshQuads);
  // A vertex is 8 floats, so the second one starts at float 8 and ends at float 15. Those are the
  // x and a checked below.
  for (int i = 0; i < 16; ++i) mesh.put(static_cast<float>(i));
  mesh.put<std::int32_t>(0).put<std::int32_t>(1).put<std::int32_t>(1);
  ASSERT_EQ(game.outcome("set_mesh", {Game::entity(e), game.engine_value("Mesh", mesh.data.data(), mesh.data.size())}),
            "ok");
  const TvMeshData& made = game.world().meshes.at(e);
  EXPECT_EQ(made.texture, 9u);
  EXPECT_EQ(made.mode, kTvMeshQuads);
  ASSERT_EQ(made.vertices.size(), 2u);
  EXPECT_EQ(made.vertices[1].x, 8.0f);
  EXPECT_EQ(made.vertices[1].a, 15.0f);
  EXPECT_EQ(made.indices, (std::vector<std::uint32_t>{0, 1, 1}));
  // The bytes are used up by the counts, texture, mode, vertices and indices, so visible does not
  // come from the value.
  EXPECT_EQ(made.visible, 1);
  // A mesh whose counts promise more than it holds is no mesh.
  mesh.data.resize(mesh.data.size() - 4);
  EXPECT_NE(game.outcome("set_mesh", {Game::entity(e), game.engine_value("Mesh", mesh.data.data(), mesh.data.size())}),
            "ok");

  const float rgba[] = {0.1f, 0.2f, 0.3f, 0.4f};
  ASSERT_EQ(game.outcome("set_color", {Game::entity(e), game.engine_value("Color", rgba)}), "ok");
  // An entity has no colour record of its own: the assignment writes into its sprite.
  EXPECT_EQ(game.world().sprites[e.index].a, 0.4f);

  // A value of another type pairs with nothing.
  EXPECT_EQ(game.outcome("set_body", {Game::entity(e), game.engine_value("Camera", camera)}),
            "AttributeError: cannot set 'body' on an entity");
  EXPECT_EQ(game.outcome("set_color", {Game::entity(e), game.engine_value("Camera", camera)}),
            "AttributeError: cannot set 'color' on an entity");
}

TEST(EngineValuePairings, MissingSoundsAndMusicWarnAndChangeNothing) {
  Game game(kAssign);
  const TvEntityId e = game.spawn();
  Bytes sound;
  // The name is interned but no file stands behind it, so the id is valid while the asset cannot
  // be found.
  sound.put<std::uint32_t>(static_cast<std::uint32_t>(game.services.intern("boom")));
  sound.put<std::uint32_t>(0).put<std::uint32_t>(0).put<std::uint32_t>(0).put(1.0f).put(0.0f).put(1.0f).put(0.0f);
  ASSERT_EQ(game.outcome("set_sound", {Game::entity(e), game.engine_value("Sound", sound.data.data(), sound.data.size())}),
            "ok");
  Bytes music;
  music.put<std::uint32_t>(static_cast<std::uint32_t>(game.services.intern("theme")));
  music.put<std::uint32_t>(0).put<std::uint32_t>(1).put(1.0f).put(0.0f);
  ASSERT_EQ(game.outcome("set_music", {Game::entity(e), game.engine_value("Music", music.data.data(), music.data.size())}),
            "ok");
  // Neither table has an entry, although both assignments ended with "ok": a missing asset is
  // reported in the log and not raised in the script.
  EXPECT_EQ(game.world().sounds.count(e), 0u);
  EXPECT_EQ(game.world().musics.count(e), 0u);
  const std::vector<std::string> warnings = game.log_at(kTvLogWarning);
  ASSERT_EQ(warnings.size(), 2u);
  // rfind with position 0 matches at the very start or not at all, so this checks the beginning of
  // the warning and leaves the rest of its text open.
  EXPECT_EQ(warnings[0].rfind("no sound asset named 'boom'\n  in set_sound", 0), 0u);
  EXPECT_EQ(warnings[1].rfind("no music asset named 'theme'\n  in set_music", 0), 0u);
}

TEST(EngineValuePairings, FoundSoundsTakeTheValuesSettingsAndUnplayableMusicWarnsAndStaysSilent) {
  // The Engine finds its assets by the names its runtime gives the ids: the fake
  // runtime interns the same names in the same order as the services. It outlives
  // the Engine, which shuts it down.
  FakeScriptRuntime runtime;
  Game game(kAssign);
  game.engine.setScriptRuntime(&runtime);
  tv_current_engine = &game.engine;
  const std::uint64_t boom = game.services.intern("boom");
  const std::uint64_t theme = game.services.intern("theme");
  // The value carries the services' number, while the Engine looks the name up in the runtime. If
  // the two numbers differed, the Engine would look for another asset or none.
  ASSERT_EQ(runtime.internString("boom"), boom);
  ASSERT_EQ(runtime.internString("theme"), theme);
  game.delegate.files["boom.wav"] = tavlo_test::writeWav({0.5, -0.5, 0.25});
  // Four bytes that are no Ogg stream: the file is found, but no decoder can be started from it.
  // This takes another path than the missing file in the test above, with its own warning.
  game.delegate.files["theme.ogg"] = {1, 2, 3, 4};

  const TvEntityId e = game.spawn();
  Bytes sound;
  sound.put<std::uint32_t>(static_cast<std::uint32_t>(boom)).put<std::uint32_t>(0).put<std::uint32_t>(2205);
  // After the delay come the loop byte and 3 bytes of filler, then volume, pan and pitch, and one
  // last float.
  sound.put<std::uint8_t>(1).put<std::uint8_t>(0).put<std::uint16_t>(0).put(0.5f).put(-1.0f).put(2.0f).put(0.0f);
  ASSERT_EQ(game.outcome("set_sound", {Game::entity(e), game.engine_value("Sound", sound.data.data(), sound.data.size())}),
            "ok");
  ASSERT_EQ(game.world().sounds.count(e), 1u);
  const TvSoundData& playing = game.world().sounds.at(e);
  EXPECT_EQ(playing.sound, boom);
  EXPECT_EQ(playing.delay, 2205u);
  EXPECT_EQ(playing.loop, 1);
  EXPECT_EQ(playing.volume, 0.5f);
  EXPECT_EQ(playing.pan, -1.0f);
  EXPECT_EQ(playing.pitch, 2.0f);

  Bytes music;
  music.put<std::uint32_t>(static_cast<std::uint32_t>(theme)).put<std::uint32_t>(0).put<std::uint32_t>(1);
  music.put(1.0f).put(0.0f);
  ASSERT_EQ(game.outcome("set_music", {Game::entity(e), game.engine_value("Music", music.data.data(), music.data.size())}),
            "ok");
  // The entity keeps a silent music with the value's settings and no decoder.
  ASSERT_EQ(game.world().musics.count(e), 1u);
  TvMusicData silent;
  silent.loop = 1;
  silent.volume = 1.0f;
  EXPECT_EQ(game.world().musics.at(e), silent);
  EXPECT_EQ(game.engine.getMusicDecoder(e), nullptr);
  const std::vector<std::string> warnings = game.log_at(kTvLogWarning);
  // Stops the test here if the log is empty, because back() on an empty vector is undefined.
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back().rfind("could not start music 'theme'\n  in set_music", 0), 0u);
}

TEST(EngineValuePairings, NoneRemovesEachBuiltinComponent) {
  Game game(kAssign);
  const TvEntityId e = game.spawn();
  World& world = game.world();
  // The sprite, body and shape slots exist for the entity already and count as present once a
  // field is set. The components below count as present through an entry in their table.
  world.sprites[e.index].image = 1;
  world.bodies[e.index].present = 1;
  world.shapes[e.index].kind = kTvShapeRect;
  world.cameras[e] = TvCameraData{};
  world.sounds[e] = TvSoundData{};
  world.musics[e] = TvMusicData{};
  world.maps[e] = TvGridMapData{};
  world.texts[e] = TvTextData{};
  world.textStrings[e] = "hi";
  world.meshes[e] = TvMeshData{};
  const std::uint32_t all = kTvBuiltinSprite | kTvBuiltinBody | kTvBuiltinCamera | kTvBuiltinSound | kTvBuiltinMusic |
                            kTvBuiltinMap | kTvBuiltinText | kTvBuiltinShape | kTvBuiltinMesh;
  // Proves that each component is there before the script runs, as otherwise the checks after
  // clear would pass for nothing. Stepping bit by bit up to kTvBuiltinMesh relies on the flags
  // being consecutive, with the mesh as the highest.
  for (std::uint32_t bit = 1; bit <= kTvBuiltinMesh; bit <<= 1) ASSERT_TRUE(world.entityHasBuiltinComp(e, bit));

  ASSERT_EQ(game.outcome("clear", {Game::entity(e)}), "ok");
  for (std::uint32_t bit = 1; bit & all; bit <<= 1) EXPECT_FALSE(world.entityHasBuiltinComp(e, bit)) << bit;
  EXPECT_EQ(world.textStrings.count(e), 0u);
  // The body's slot remains in the table, so removal shows as a record back at its default values.
  EXPECT_EQ(world.bodies[e.index], TvBodyData{});
  // Removing the music must also give up its decoder, and the list shows that this was asked for
  // exactly once, for this entity.
  EXPECT_EQ(game.services.destroyed_decoders, std::vector<TvEntityId>{e});
}

}  // namespace
}  // namespace tavlo_script::binding_test
