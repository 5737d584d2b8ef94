// The outliner's list over a World built by hand: tree order, the name filter,
// unnamed entities, the row limit and the detail's byte limit.
#include <gtest/gtest.h>

#include <string>

#include "editor/panes/outliner_list.h"
#include "engine/component_records.h"
#include "engine/component_store.h"
#include "engine/world.h"

namespace {

using tvu::OutlinerRow;

struct Tree {
  World world;
  TvEntityId spawn(const char* name, TvEntityId parent = {}, uint8_t layer = 0) {
    const TvEntityId id = world.spawn(layer);
    if (name) world.setEntityName(id, name);
    if (parent.index != 0) {
      EXPECT_EQ(world.setParent(id, parent), TvParentOutcome::Done);
    }
    return id;
  }
  std::string listed(std::string_view filter) {
    std::vector<OutlinerRow> rows;
    tvu::listEntities(world, filter, rows);
    std::string text;
    for (const OutlinerRow& row : rows) text += std::string(row.depth * 2, ' ') + row.name + "\n";
    return text;
  }
};

TEST(OutlinerList, EntitiesInTreeOrderNarrowedByName) {
  Tree t;
  const TvEntityId level = t.spawn("Level");
  const TvEntityId hero = t.spawn("hero", level, 2);
  t.spawn("sword", hero);
  t.spawn(nullptr, level);  // slot 4, unnamed
  t.spawn("layer cake");
  const TvEntityId gone = t.spawn("gone");
  t.world.destroy(gone);
  t.spawn("Heron", level);  // takes the freed slot 6

  EXPECT_EQ(t.listed(""), "Level\n  hero\n    sword\n  entity 4\n  Heron\nlayer cake\n");
  // ASCII case is ignored; a child is listed at its own depth without its parent.
  EXPECT_EQ(t.listed("HER"), "  hero\n  Heron\n");
  EXPECT_EQ(t.listed("wor"), "    sword\n");
  // The filter reads names only, never the detail ("layer 2").
  EXPECT_EQ(t.listed("layer"), "layer cake\n");
  EXPECT_EQ(t.listed("entity 4"), "  entity 4\n");
  EXPECT_EQ(t.listed("nobody"), "");

  std::vector<OutlinerRow> rows;
  tvu::listEntities(t.world, "hero", rows);
  ASSERT_EQ(rows.size(), 2u);  // hero and Heron
  EXPECT_EQ(rows[0].id, hero);
  EXPECT_EQ(rows[0].detail, "layer 2");
}

TEST(OutlinerList, AtMost2000RowsTheFirstInTreeOrder) {
  Tree t;
  for (int i = 0; i < 2500; ++i) t.spawn(("e" + std::to_string(i)).c_str());
  std::vector<OutlinerRow> rows;
  tvu::listEntities(t.world, "", rows);
  ASSERT_EQ(rows.size(), tvu::kOutlinerMaxRows);
  EXPECT_EQ(rows.front().name, "e0");
  EXPECT_EQ(rows.back().name, "e1999");
  // A filter still walks every entity.
  tvu::listEntities(t.world, "e2499", rows);
  ASSERT_EQ(rows.size(), 1u);
}

TEST(OutlinerList, TheDetailNamesComponentsAndStopsUnder160Bytes) {
  Tree t;
  const TvEntityId id = t.spawn("full", {}, 7);
  t.world.sprites[id.index].image = 1;
  t.world.bodies[id.index].present = 1;
  t.world.shapes[id.index].kind = 1;
  t.world.cameras[id] = {};
  t.world.sounds[id] = {};
  t.world.musics[id] = {};
  t.world.maps[id] = {};
  t.world.texts[id] = {};
  EXPECT_EQ(tvu::entityDetail(t.world, id),
            "layer 7 \u00B7 sprite \u00B7 text \u00B7 shape \u00B7 body \u00B7 camera \u00B7 sound \u00B7 music \u00B7 map");
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Component" + std::to_string(i);
    TvComponentRecord& record = t.world.components[tvComponentKey(name)];
    record.schema.name = name;
    record.storage.insert(id, nullptr);  // a marker
  }
  const std::string detail = tvu::entityDetail(t.world, id);
  EXPECT_LT(detail.size(), 160u);
  EXPECT_GE(detail.size(), tvu::kOutlinerDetailGrowsBelow);
  EXPECT_NE(detail.find(" \u00B7 Component"), std::string::npos);

  // One very long component name is cut inside the buffer, at a character.
  Tree u;
  const TvEntityId lone = u.spawn("lone");
  std::string wide = "W";
  for (int i = 0; i < 100; ++i) wide += "\u00E9";
  TvComponentRecord& record = u.world.components[tvComponentKey(wide)];
  record.schema.name = wide;
  record.storage.insert(lone, nullptr);
  const std::string cut = tvu::entityDetail(u.world, lone);
  EXPECT_EQ(cut.size(), 158u);  // "layer 0 · W" is 12 bytes, then 73 whole "é"
  EXPECT_EQ(cut.substr(cut.size() - 2), "\u00E9");
}

}  // namespace
