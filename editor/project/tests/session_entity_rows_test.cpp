// The inspector's rows of an entity: number spellings, which rows appear and which
// do not, changes against another World, body masks, flips, music channels, the
// grid cell under the pick point and script component fields.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/project/entity_rows.h"
#include "editor/project/tests/session_fixture.h"
#include "engine/music_decoder.h"
#include "test-support/png_writer.h"

namespace {

using tvu::game::describeEntity;
using tvu::game::EntityField;
using tvu::game::keyOf;
using tvu::game::Session;

// The value and change of the first field row named `name` under heading `group`,
// or "<none>" when that row is missing.
struct Found {
  std::string value = "<none>";
  std::string change = "<none>";
};
// Rows form a flat list in which a heading has a group and the fields after it leave theirs empty.
// The scan remembers the last heading, so a field such as "visible" can be looked up separately
// under Entity and under Flags.
Found rowOf(const std::vector<EntityField>& rows, const std::string& group, const std::string& name) {
  std::string heading;
  for (const EntityField& row : rows) {
    if (!row.group.empty()) heading = row.group;
    else if (heading == group && row.name == name) return {row.value, row.change};
  }
  return {};
}

bool hasHeading(const std::vector<EntityField>& rows, const std::string& group) {
  for (const EntityField& row : rows) {
    if (row.group == group) return true;
  }
  return false;
}

// Whole numbers, and those as near as 2.00005, get one decimal, others two. Large values lose the
// short form: 9999999 still has one decimal, 12000000 has two.
TEST(EntityRowNumbers, DecimalsChangesAndPairs) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{3, "3.0"}, Case{2.5, "2.50"}, Case{12000000, "12000000.00"}, Case{-3, "-3.0"},
                        Case{9999999, "9999999.0"}, Case{2.00005, "2.0"}, Case{0.3, "0.30"}, Case{-2.5, "-2.50"}}) {
    EXPECT_EQ(tvu::game::formatDecimal(c.value), c.text) << c.value;
  }
  // The current value comes first and the earlier one second, so 10 after 7 is "+3.0". A
  // difference too small to show is a bare "0".
  EXPECT_EQ(tvu::game::formatChange(10, 7), "+3.0");
  EXPECT_EQ(tvu::game::formatChange(7, 10), "-3.0");
  EXPECT_EQ(tvu::game::formatChange(7.00001, 7), "0");
  EXPECT_EQ(tvu::game::formatPair(-4, 12), "(-4, 12)");
}

// These tests fill a World by hand and never start a run, so the rows come from plain data without
// an engine.
class EntityRows : public ::testing::Test {
 protected:
  // Spawns on layer 2 with scale 1 x 1 and no rotation, the values at which the scale and rotation
  // rows stay away.
  TvEntityId spawnAt(float x, float y) {
    const TvEntityId id = world.spawn(2);
    world.transforms[id.index] = {x, y, 1, 1, 0};
    return id;
  }
  std::vector<EntityField> describe(TvEntityId id, const World* other = nullptr, bool withCell = false) {
    // The list starts with a leftover row, so an empty result proves that describeEntity() clears
    // what it was given, even when it finds no entity.
    std::vector<EntityField> rows{EntityField{"stale", {}, {}, {}}};
    describeEntity(session, world, keyOf(id), other, rows, withCell);
    return rows;
  }

  Session session;
  World world;
};

// The id of a destroyed entity still names a slot, and the data left in that slot must not be
// described.
TEST_F(EntityRows, NoRowsForKeyZeroOrADestroyedEntity) {
  const TvEntityId gone = spawnAt(1, 1);
  world.destroy(gone);
  EXPECT_TRUE(describe(gone).empty());
  EXPECT_TRUE(describe(TvEntityId{0, 0}).empty());
}

TEST_F(EntityRows, PositionRowsAndChangesAgainstAnotherWorld) {
  const TvEntityId id = spawnAt(10, 20.25f);
  auto rows = describe(id);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].group, "Entity");
  EXPECT_EQ(rowOf(rows, "Entity", "x").value, "10.0");
  EXPECT_EQ(rowOf(rows, "Entity", "y").value, "20.25");
  EXPECT_EQ(rowOf(rows, "Entity", "x").change, "");
  EXPECT_EQ(rowOf(rows, "Entity", "scale").value, "<none>");
  EXPECT_EQ(rowOf(rows, "Entity", "rotation").value, "<none>");
  EXPECT_EQ(rowOf(rows, "Entity", "layer").value, "2");
  EXPECT_EQ(rowOf(rows, "Entity", "visible").value, "<none>");

  // World is copied by value, so editing the copy leaves the described one alone. x goes from 7 to
  // 10. y differs by about 0.00001, which shows as "0", while the equal layer shows an empty
  // change: "0" means a tiny difference, not none.
  World before = world;
  before.transforms[id.index].x = 7;
  before.transforms[id.index].y = 20.25f - 0.00001f;
  rows = describe(id, &before);
  EXPECT_EQ(rowOf(rows, "Entity", "x").change, "+3.0");
  EXPECT_EQ(rowOf(rows, "Entity", "y").change, "0");
  EXPECT_EQ(rowOf(rows, "Entity", "layer").change, "");

  // Scaled, turned and hidden: those rows appear, and only rotation has a change.
  world.transforms[id.index] = {10, 20.25f, 2, 1, 90};
  world.setVisible(id, false);
  rows = describe(id, &before);
  EXPECT_EQ(rowOf(rows, "Entity", "scale").value, "(2.0, 1.0)");
  EXPECT_EQ(rowOf(rows, "Entity", "scale").change, "");
  EXPECT_EQ(rowOf(rows, "Entity", "rotation").change, "+90.0");
  EXPECT_EQ(rowOf(rows, "Entity", "visible").value, "False");
  EXPECT_EQ(rowOf(rows, "Flags", "visible").value, "False");

  // Not alive in the other World: no changes at all.
  World without = world;
  // The copy's slot may still hold matching numbers, but with the entity gone there is nothing to
  // compare with, so the changes stay empty.
  without.destroy(id);
  rows = describe(id, &without);
  EXPECT_EQ(rowOf(rows, "Entity", "x").change, "");
  EXPECT_EQ(rowOf(rows, "Entity", "rotation").change, "");
}

// Each set bit is listed by its number: 0x11 has bits 0 and 4. A single entry keeps the trailing
// comma of a Python tuple, and bit 31 checks that the top bit is handled as unsigned.
TEST_F(EntityRows, BodyMasksInTupleSyntax) {
  const TvEntityId id = spawnAt(0, 0);
  TvBodyData& body = world.bodies[id.index];
  body.present = 1;
  // Movement is fixed point with 65536 to the pixel, so 98304 reads as 1.50. The position is in
  // whole pixels and is printed without decimals.
  body.moveX = 65536 * 3 / 2;
  body.x = -4;
  struct Case {
    uint32_t mask;
    const char* text;
  };
  for (const Case& c : {Case{1u << 3, "(3,)"}, Case{0, "()"}, Case{0x11, "(0, 4)"}, Case{1u << 31, "(31,)"}}) {
    body.mask = c.mask;
    EXPECT_EQ(rowOf(describe(id), "Body", "mask").value, c.text);
  }
  EXPECT_EQ(rowOf(describe(id), "Body", "move").value, "(1.50, 0.0)");
  EXPECT_EQ(rowOf(describe(id), "Body", "pos").value, "(-4, 0)");
}

TEST_F(EntityRows, SpriteFlipRowOnlyWhenFlipped) {
  const TvEntityId id = spawnAt(0, 0);
  EXPECT_FALSE(hasHeading(describe(id), "Sprite"));  // no image: no sprite
  // Image 0 means no sprite. Any other number brings the heading, even though 5 was never loaded
  // as a texture here.
  world.sprites[id.index].image = 5;
  world.sprites[id.index].sourceWidth = 16;
  auto rows = describe(id);
  EXPECT_EQ(rowOf(rows, "Sprite", "tile").value, "(0.0, 0.0, 16.0, 0.0)");
  EXPECT_EQ(rowOf(rows, "Sprite", "flip").value, "<none>");
  // The pair is horizontal then vertical, and one flipped side is enough for the row to appear.
  world.sprites[id.index].flipY = 1;
  EXPECT_EQ(rowOf(describe(id), "Sprite", "flip").value, "(False, True)");
}

TEST_F(EntityRows, TextContentIsQuotedUnescaped) {
  const TvEntityId id = spawnAt(0, 0);
  // Indexing the map is what creates the text record; the string itself lives in a second map
  // under the same id.
  world.texts[id];
  world.textStrings[id] = "say \"hi\"";
  EXPECT_EQ(rowOf(describe(id), "Text", "content").value, "\"say \"hi\"\"");
}

TEST_F(EntityRows, ScriptFieldsInDefinitionOrderUnderSortedHeadings) {
  const TvEntityId id = spawnAt(0, 0);
  const TvEntityId friendId = spawnAt(0, 0);
  world.names[friendId] = "buddy";
  const TvEntityId stranger = spawnAt(0, 0);

  // Builds the record a script component would have: a schema saying where each field lies, and a
  // storage with one block of bytes per entity. The offsets below and the row written further down
  // must agree.
  TvComponentRecord& stats = world.components[tvComponentKey("Stats")];
  stats.schema.name = "Stats";
  stats.schema.fields = {
      {.id = 1, .type = TvValueType::Float, .offset = 0, .size = 4, .name = "speed"},
      {.id = 2, .type = TvValueType::Float, .offset = 4, .size = 4, .name = "drag"},
      {.id = 3, .type = TvValueType::Str, .offset = 8, .size = 8, .name = "label"},
      {.id = 4, .type = TvValueType::Int, .offset = 16, .size = 4, .name = "hp"},
      {.id = 5, .type = TvValueType::Bool, .offset = 20, .size = 4, .name = "alive"},
      {.id = 6, .type = TvValueType::Entity, .offset = 24, .size = 8, .name = "pal"},
      {.id = 7, .type = TvValueType::Entity, .offset = 32, .size = 8, .name = "foe"},
  };
  // The last field starts at 32 and takes 8 bytes, so a row is 40 bytes; insert() is given a
  // buffer of that size.
  stats.storage.stride = 40;
  uint8_t row[40] = {};
  const float speed = 2.0f;
  const float drag = 0.3f;
  const int32_t hp = -12;
  // Fields are copied in as bytes, because a plain byte array promises no alignment for a float or
  // an int.
  std::memcpy(row, &speed, 4);
  std::memcpy(row + 4, &drag, 4);
  std::memcpy(row + 8, "ABCDEFGH", 8);  // fills the width: no NUL
  std::memcpy(row + 16, &hp, 4);
  row[20] = 1;
  // An entity field holds the id itself in 8 bytes, so its name is looked up when the row is
  // described.
  std::memcpy(row + 24, &friendId, 8);
  std::memcpy(row + 32, &stranger, 8);
  stats.storage.insert(id, row);

  TvComponentRecord& armed = world.components[tvComponentKey("Armed")];
  armed.schema.name = "Armed";
  // A marker has no fields, so Armed contributes a heading with nothing below it.
  armed.storage.set_marker(id, true);

  const auto rows = describe(id);
  EXPECT_EQ(rowOf(rows, "Stats", "speed").value, "2.0");
  EXPECT_EQ(rowOf(rows, "Stats", "drag").value, "0.30");
  EXPECT_EQ(rowOf(rows, "Stats", "label").value, "\"ABCDEFGH\"");
  EXPECT_EQ(rowOf(rows, "Stats", "hp").value, "-12");
  EXPECT_EQ(rowOf(rows, "Stats", "alive").value, "True");
  // A referenced entity is shown by its name if it has one, otherwise by its index.
  EXPECT_EQ(rowOf(rows, "Stats", "pal").value, "buddy");
  EXPECT_EQ(rowOf(rows, "Stats", "foe").value, "entity " + std::to_string(stranger.index));
  std::vector<std::string> headings;
  for (const EntityField& r : rows) {
    if (!r.group.empty()) headings.push_back(r.group);
  }
  // Stats was added before Armed, yet Armed comes first, so the headings do not follow the order
  // of insertion.
  EXPECT_EQ(headings, (std::vector<std::string>{"Entity", "Flags", "Armed", "Stats"}));
  EXPECT_FALSE(hasHeading(describe(friendId), "Stats"));
}

// A decoder reporting many channels, each at a volume of its number in hundredths.
class ManyChannels : public TvMusicDecoder {
 public:
  int render(float*, int) override { return 0; }
  void seekStart() override {}
  // A rate of 0 makes the time row fall back to 44100 samples a second.
  int sampleRate() override { return 0; }
  float duration() override { return 12.5f; }
  void setLoop(bool) override {}
  int channelCount() override { return 200; }
  float channelVolume(int channel) override { return channel / 100.0f; }
  void setChannelVolume(int, float) override {}
  // -1 stands for no beat, which keeps the beat row away at the live frame.
  int beat() override { return -1; }
  int bar() override { return -1; }
  int beatsPerBar() override { return 4; }
  float phase() override { return 0; }
  int framesToBeat(int) override { return 0; }
  void seekBeat(int) override {}
  void seekBar(int) override {}
  float tempo() override { return 1; }
  void setTempo(float) override {}
  int bpm() override { return -1; }
};

// Music, the pick cell and the live frame need a running engine.
class RunningEntityRows : public ::testing::Test {
 protected:
  // The tests reach through session.engine, which exists once the run has started. A failed ASSERT
  // in SetUp keeps the test body from running without it.
  void SetUp() override {
    tvu_project_test::setBytes(session, "hero.png", tavlo_test::solidPng(16, 16));
    tvu_project_test::setText(session, "main.py", "def update():\n  pass\n");
    session.run(0);
    ASSERT_EQ(session.state, tvu::game::kRunning);
  }
  // This is the live engine's world, while describe() reads shownWorld(), which can be an earlier
  // frame. Changes made here are followed by advance() before they are described.
  World& world() { return session.engine->world; }
  std::vector<EntityField> describe(TvEntityId id, bool withCell) {
    std::vector<EntityField> rows;
    describeEntity(session, *session.shownWorld(), keyOf(id), nullptr, rows, withCell);
    return rows;
  }
  Session session;
};

TEST_F(RunningEntityRows, MusicListsAtMostSixtyFourChannelsAtTheLiveFrameOnly) {
  const TvEntityId id = world().spawn(0);
  // 88200 samples at 44100 a second give the 2.00 s expected below.
  world().musics[id].position = 88200;
  // The engine takes ownership of the decoder, so the test keeps no pointer to it.
  session.engine->setMusicDecoder(id, std::make_unique<ManyChannels>());
  session.advance();
  auto rows = describe(id, false);
  EXPECT_EQ(rowOf(rows, "Music", "name").value, "?");
  EXPECT_EQ(rowOf(rows, "Music", "time").value, "2.00 s");  // no decoder rate: 44100
  EXPECT_EQ(rowOf(rows, "Music", "duration").value, "12.50 s");
  EXPECT_EQ(rowOf(rows, "Music", "channels").value, "200");
  EXPECT_EQ(rowOf(rows, "Music", "channels[0]").value, "0.00");
  // The decoder reports 200 channels and the total says so, but the list ends after 64, with index
  // 63 at 63 / 100.
  EXPECT_EQ(rowOf(rows, "Music", "channels[63]").value, "0.63");
  EXPECT_EQ(rowOf(rows, "Music", "channels[64]").value, "<none>");
  EXPECT_EQ(rowOf(rows, "Music", "beat").value, "<none>");  // the decoder has no beat

  // The extra frame makes sure the one before it already holds the music. The decoder knows just
  // the present moment, so its channel rows go and the beat row carries a note instead.
  session.advance();
  session.showFrame(session.frame - 1);
  rows = describe(id, false);
  EXPECT_EQ(rowOf(rows, "Music", "channels").value, "<none>");
  EXPECT_EQ(rowOf(rows, "Music", "beat").value, "At the live frame only");
}

TEST_F(RunningEntityRows, TheCellUnderThePickPointOnlyWhileTheGameDoesNotRun) {
  const TvEntityId id = world().spawn(0);
  world().transforms[id.index] = {0, 0, 1, 1, 0};
  // Two rows of three cells, 8 pixels each, so the grid has six cells stored row by row.
  TvGridMapData header;
  header.rows = 2;
  header.columns = 3;
  header.cellWidth = header.cellHeight = 8;
  header.tileset = session.getTexture("hero").handle;
  std::vector<TvGridCell> cells(6);
  // Index 4 is 1 * 3 + 1. In 0x0502 the high byte is the tile column 5 and the low byte the tile
  // row 2, so the tile row below reads (5, 2).
  cells[4] = TvGridCell{1, 6, 0x0502};  // row 1, column 1: tile row 2, column 5, tag 6
  ASSERT_TRUE(world().setGridMap(id, header, cells, {}));
  session.advance();
  // The point lies in the one filled cell: 12 / 8 gives 1 both across and down. The pick also has
  // to come before describe(), which is given no point of its own.
  ASSERT_EQ(session.pickAt(12, 12), keyOf(id));

  auto rows = describe(id, true);
  EXPECT_EQ(rowOf(rows, "GridMap", "tiles").value, "1");
  EXPECT_EQ(rowOf(rows, "GridMap", "image").value, "hero");
  EXPECT_EQ(rowOf(rows, "GridMap", "cell").value, "<none>");  // running

  session.setPaused(true);
  ASSERT_NE(session.state, tvu::game::kRunning);
  rows = describe(id, true);
  EXPECT_EQ(rowOf(rows, "GridMap", "cell").value, "(1, 1)");
  EXPECT_EQ(rowOf(rows, "GridMap", "tile").value, "(5, 2)");
  EXPECT_EQ(rowOf(rows, "GridMap", "tag").value, "6");
  // Even while paused, the cell rows need withCell to be set.
  EXPECT_EQ(rowOf(describe(id, false), "GridMap", "cell").value, "<none>");
}

}  // namespace
