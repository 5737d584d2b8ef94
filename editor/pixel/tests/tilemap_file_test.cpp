// The ".tilemap" text: the fixed layout written byte for byte, forgiving reading
// (counts, cells, things, kinds and unread members), round trips through the
// hash and `replace`, `setImage`, and the engine's reader over what is written.
#include <gtest/gtest.h>

#include <string>

#include "editor/pixel/tilemap_doc.h"
#include "editor/pixel/tilemap_services.h"
#include "editor/project/project_services.h"
#include "formats/tilemap_data.h"

namespace tvu::pixel {
namespace {

// load builds the document from the text and adds no undo step.
bool loadText(TilemapDoc& doc, const std::string& text) {
  return doc.load(text.data(), static_cast<unsigned>(text.size()));
}

// replace compares the text with the map already held and records the differences as one undoable
// step.
bool replaceText(TilemapDoc& doc, const std::string& text) {
  return doc.replace(text.data(), static_cast<unsigned>(text.size()));
}

// Keys stand in alphabetical order at every level, with two spaces for each level and no newline
// at the end. Only the one cell that is not empty is listed, and "c" is its column, "r" its row.
constexpr const char* kTwoByThree = R"({
  "cell" : [
    16,
    16
  ],
  "cells" : [
    {
      "c" : 2,
      "r" : 1,
      "tag" : 3,
      "tile" : [
        4,
        0
      ]
    }
  ],
  "columns" : 3,
  "image" : "tiles",
  "rows" : 2,
  "version" : 1
})";

TEST(TilemapFile, WritesTheFixedLayoutByteForByte) {
  TilemapDoc doc;
  doc.blank(2, 3, 16);
  doc.image = "tiles";
  doc.setCell(1, 2, 4, 0, 3);
  EXPECT_EQ(doc.json(), kTwoByThree);
  TilemapDoc again;
  ASSERT_TRUE(loadText(again, kTwoByThree));
  EXPECT_EQ(again.json(), kTwoByThree);
}

TEST(TilemapFile, ReadsForgivingly) {
  struct Case {
    const char* name;
    std::string text;
    bool loads;
    int rows, columns;
    // A check of the loaded document.
    void (*check)(const TilemapDoc&);
  };
  // The check is a plain function pointer, so the lambdas given for it cannot capture anything.
  const auto none = [](const TilemapDoc&) {};
  // Missing or zero counts make the load fail, while counts above the limit are clamped. Values
  // inside a cell never fail it: a missing tile reads as (0, 0), tile -5 becomes -1 and tag 40
  // becomes 15.
  const Case cases[] = {
      {"empty object", "{}", false, 16, 16, none},
      {"no rows", R"({"rows": 0, "columns": 5})", false, 16, 16, none},
      {"rows above the limit", R"({"rows": 300, "columns": 2, "cells": [{"r": 255, "c": 1, "tile": [1, 1]}, {"r": 256, "c": 0, "tile": [2, 2]}]})",
       true, 256, 2,
       [](const TilemapDoc& doc) {
         // 300 rows are cut to 256, so row 255 is the last one that fits and the cell on row 256
         // is dropped.
         EXPECT_EQ(doc.cellAt(255, 1), (TileCell{1, 1, 0, 1}));
         EXPECT_EQ(doc.json().find("\"r\" : 256"), std::string::npos);
       }},
      {"cell without tile", R"({"rows": 1, "columns": 2, "cells": [{"r": 0, "c": 1}]})", true, 1, 2,
       [](const TilemapDoc& doc) { EXPECT_EQ(doc.cellAt(0, 1), (TileCell{0, 0, 0, 1})); }},
      {"tile below -1, tag above 15", R"({"rows": 1, "columns": 1, "cells": [{"r": 0, "c": 0, "tile": [-5, 2], "tag": 40}]})", true, 1, 1,
       [](const TilemapDoc& doc) { EXPECT_EQ(doc.cellAt(0, 0), (TileCell{-1, 2, 15, 1})); }},
      {"two things on a cell", R"({"rows": 4, "columns": 4, "things": [{"name": "b", "row": 1, "column": 1}, {"name": "a", "row": 0, "column": 3}, {"name": "c", "row": 1, "column": 1}]})",
       true, 4, 4,
       [](const TilemapDoc& doc) {
         // The first thing in the text keeps the cell, so "b" stays and "c" is gone from the next
         // save. The list is sorted by place, which puts "a" first although it was read second.
         ASSERT_EQ(doc.things.size(), 2u);
         EXPECT_EQ(doc.things[0].thing.name, "a");
         EXPECT_EQ(doc.thingAt(1, 1)->name, "b");
         EXPECT_EQ(doc.json().find("\"c\""), std::string::npos);
       }},
      {"nameless thing and kinds", R"({"rows": 2, "columns": 2, "things": [{"row": 0, "column": 0}, {"name": "", "row": 1, "column": 1}], "kinds": [{"sprite": "s"}, {"name": "k"}]})",
       true, 2, 2,
       [](const TilemapDoc& doc) {
         // A thing or kind needs a name that is not empty, and entries without one are skipped. A
         // missing sprite is fine and reads as empty.
         EXPECT_TRUE(doc.things.empty());
         ASSERT_EQ(doc.kinds.size(), 1u);
         EXPECT_EQ(doc.kinds[0].name, "k");
         EXPECT_EQ(doc.kinds[0].sprite, "");
       }},
      {"things not an array", R"({"things": 7, "rows": 2, "columns": 2})", true, 2, 2,
       [](const TilemapDoc& doc) {
         // A member of the wrong type is not read but kept as raw text, and it is written back at
         // its alphabetical place between "rows" and "version".
         EXPECT_TRUE(doc.things.empty());
         EXPECT_NE(doc.json().find("  \"rows\" : 2,\n  \"things\" : 7,\n  \"version\""), std::string::npos);
       }},
      {"things with a number element", R"({"rows": 2, "columns": 2, "things": [{"name": "a", "row": 0, "column": 0}, 3]})", true, 2, 2,
       [](const TilemapDoc& doc) {
         // One element that is not an object makes the whole list unread, so even the good thing
         // "a" does not load. The raw list is written back unchanged, and a save loses nothing.
         EXPECT_TRUE(doc.things.empty());
         EXPECT_NE(doc.json().find(R"("things" : [{"name": "a", "row": 0, "column": 0}, 3])"), std::string::npos);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TilemapDoc doc;
    EXPECT_EQ(loadText(doc, c.text), c.loads);
    EXPECT_EQ(doc.rows, c.rows);
    EXPECT_EQ(doc.columns, c.columns);
    // The grid always has rows times columns entries, also after a failed load. The cast makes the
    // product a size_t.
    EXPECT_EQ(doc.cells.size(), static_cast<size_t>(c.rows) * c.columns);
    if (!c.loads) {
      // A failed load leaves a blank 16 by 16 map with default values, not a half-read one.
      EXPECT_EQ(doc.cellWidth, 16);
      EXPECT_EQ(doc.version, 1);
      EXPECT_TRUE(doc.image.empty());
    }
    c.check(doc);
  }
}

TEST(TilemapFile, WritesEmptyCellsAndTagOnlyCells) {
  TilemapDoc doc;
  doc.blank(2, 2, 8);
  // An empty list is written with a blank line between its brackets, while empty kinds and things
  // are left out entirely.
  EXPECT_NE(doc.json().find("\"cells\" : [\n\n  ],\n"), std::string::npos);
  EXPECT_EQ(doc.json().find("kinds"), std::string::npos);
  EXPECT_EQ(doc.json().find("things"), std::string::npos);

  doc.setTag(0, 1, 5);
  const std::string text = doc.json();
  // The -1 pair has to be written, because a cell without a tile reads back as tile (0, 0) and
  // would no longer be tag-only.
  EXPECT_NE(text.find("      \"tag\" : 5,\n      \"tile\" : [\n        -1,\n        -1\n      ]"), std::string::npos);
  TilemapDoc again;
  ASSERT_TRUE(loadText(again, text));
  EXPECT_EQ(again.cellAt(0, 1), (TileCell{-1, -1, 5, 1}));
}

TEST(TilemapFile, CarriesUnreadMembersAtTheirKeysPlace) {
  TilemapDoc doc;
  ASSERT_TRUE(loadText(doc, R"({"rows": 1, "columns": 1, "music" : [1, 2], "kinds": [{"name": "k", "sprite": "s", "frame": 2, "zoom": {"a": 1}, "alpha": "x"}],
    "things": [{"name": "t", "row": 0, "column": 0, "props": {"hp": 3, "hp": "again", "list": [1, {"b": null}]}, "z": null}]})"));
  const std::string text = doc.json();
  // Unread members sort in among the known ones: "alpha" before "frame", "zoom" after "sprite",
  // "music" between "kinds" and "rows". Their keys take the writer's spacing, but the values keep
  // the text they came with, as in {"a": 1}.
  EXPECT_NE(text.find("  \"kinds\" : [\n    {\n      \"alpha\" : \"x\",\n      \"frame\" : 2,\n      \"name\" : \"k\",\n"
                      "      \"sprite\" : \"s\",\n      \"zoom\" : {\"a\": 1}\n    }\n  ],\n  \"music\" : [1, 2],\n  \"rows\" : 1,"),
            std::string::npos)
      << text;
  // Both "hp" entries survive in their order, since properties are a list and not a map by key.
  EXPECT_NE(text.find("      \"props\" : {\n        \"hp\" : 3,\n        \"hp\" : \"again\",\n        \"list\" : [1, {\"b\": null}]\n      },\n"
                      "      \"row\" : 0,\n      \"z\" : null\n    }"),
            std::string::npos)
      << text;
  TilemapDoc again;
  ASSERT_TRUE(loadText(again, text));
  // Writing what was just read must give the same text, or each save would change the file a
  // little further.
  EXPECT_EQ(again.json(), text);
  EXPECT_EQ(again.hash(), doc.hash());
}

// A map with a bit of everything, for round trips.
TilemapDoc richMap() {
  TilemapDoc doc;
  doc.blank(6, 5, 16);
  doc.image = "tiles/outdoor";
  doc.setCell(0, 0, 1, 2, 0);
  doc.setCell(5, 4, 3, 3, 7);
  doc.setTag(2, 2, 9);
  // The order of kinds is part of the map and is not sorted. The door carries an unread member,
  // "locked", so round trips cover those too.
  doc.kinds = {{"hero", "people", 2, {}}, {"door", "props", 0, {{"locked", "true"}}}};
  // The properties are not in alphabetical order, and the engine test below relies on finding them
  // in this order. The quotes and the slash make the text go through escaping.
  TileThing hero{"hero", {TileProp::ofNumber("hp", "12"), TileProp::ofCell("target", 4, 1), TileProp::ofText("say", "hi \"you\"/")}, {}};
  doc.putThing(1, 3, hero);
  doc.putThing(4, 1, TileThing{"door", {TileProp::ofYesNo("open", false)}, {}});
  return doc;
}

TEST(TilemapFile, RoundTripsAndReplaces) {
  TilemapDoc doc = richMap();
  const std::string text = doc.json();
  TilemapDoc again;
  ASSERT_TRUE(loadText(again, text));
  EXPECT_EQ(again.hash(), doc.hash());
  EXPECT_EQ(again.json(), text);

  // Its own text changes nothing.
  const uint32_t generation = again.generation;
  // No difference means no step and no new generation, so an unchanged text does not count as an
  // edit.
  ASSERT_TRUE(replaceText(again, text));
  EXPECT_TRUE(again.undoSteps.empty());
  EXPECT_EQ(again.generation, generation);

  // One cell changed: one step that undo reverts.
  TilemapDoc changed = richMap();
  changed.setCell(3, 3, 7, 7, 0);
  ASSERT_TRUE(replaceText(again, changed.json()));
  ASSERT_EQ(again.undoSteps.size(), 1u);
  EXPECT_EQ(again.cellAt(3, 3), (TileCell{7, 7, 0, 1}));
  EXPECT_GT(again.generation, generation);
  // This also empties the undo list, so the count of 1 after the next replace stands for that
  // replace alone.
  ASSERT_TRUE(again.undo());
  EXPECT_EQ(again.cellAt(3, 3), kEmptyCell);
  EXPECT_EQ(again.hash(), doc.hash());

  // Reordered kinds: all removed and re-added in one step.
  TilemapDoc reordered = richMap();
  // Kinds are recorded by index, so swapping two of them takes two removals and two insertions,
  // the four operations counted below.
  std::swap(reordered.kinds[0], reordered.kinds[1]);
  ASSERT_TRUE(replaceText(again, reordered.json()));
  ASSERT_EQ(again.undoSteps.size(), 1u);
  const std::vector<TileOp>& ops = again.undoSteps[0].ops;
  ASSERT_EQ(ops.size(), 4u);
  for (const TileOp& op : ops) EXPECT_EQ(op.type, TileOp::kKind);
  EXPECT_EQ(again.kinds[0].name, "door");
  ASSERT_TRUE(again.undo());
  EXPECT_EQ(again.kinds[0].name, "hero");
  EXPECT_EQ(again.hash(), doc.hash());

  // A text that does not load changes nothing.
  EXPECT_FALSE(replaceText(again, "{}"));
  EXPECT_EQ(again.hash(), doc.hash());
}

TEST(TilemapFile, ReplaceCarriesThingsSizeAndImage) {
  TilemapDoc doc = richMap();
  TilemapDoc other = richMap();
  // The edits overlap with the resize: the hero is removed and a coin added, then the cut to 3
  // rows drops the door on row 4 and the tile on row 5. replace has to reach the same map from its
  // text alone, in a step that one undo reverts.
  other.putThing(1, 3, TileThing{});
  other.putThing(0, 4, TileThing{"coin", {}, {}});
  other.image = "tiles/cave";
  other.resize(3, 8, 16, 16);
  ASSERT_TRUE(replaceText(doc, other.json()));
  EXPECT_EQ(doc.hash(), other.hash());
  EXPECT_EQ(doc.json(), other.json());
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.hash(), richMap().hash());
}

TEST(TilemapFile, SetImageRecordsOnlyWhatChanged) {
  TilemapDoc doc = richMap();
  // A cell size of 0 means keep the present one. It is not clamped to 1 as in resize.
  doc.setImage(doc.image, 0);
  EXPECT_TRUE(doc.undoSteps.empty());
  // 16 is already the cell size, so only the name is recorded.
  doc.setImage("tiles/cave", 16);
  ASSERT_EQ(doc.undoSteps.size(), 1u);
  ASSERT_EQ(doc.undoSteps[0].ops.size(), 1u);
  EXPECT_EQ(doc.undoSteps[0].ops[0].type, TileOp::kTilesetName);
  // Now the name is the same and only the cell size differs. The map keeps its 6 rows, because the
  // cells change size and not number.
  doc.setImage("tiles/cave", 8);
  ASSERT_EQ(doc.undoSteps.size(), 2u);
  EXPECT_EQ(doc.cellWidth, 8);
  EXPECT_EQ(doc.rows, 6);
  ASSERT_TRUE(doc.undo());
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.image, "tiles/outdoor");
  EXPECT_EQ(doc.cellWidth, 16);
}

TEST(TilemapFile, EngineReadsWhatIsWritten) {
  const TilemapDoc doc = richMap();
  const std::string text = doc.json();
  // The engine has its own reader and types, so this test ties the editor's writer to what the
  // engine expects.
  JsonCursor cursor = JsonCursor::over(text);
  const TilemapData data = readTilemap(cursor);
  EXPECT_EQ(data.rows, doc.rows);
  EXPECT_EQ(data.columns, doc.columns);
  EXPECT_EQ(data.image, doc.image);
  EXPECT_EQ(data.cellWidth, 16);
  // Cells are written row by row: (0, 0), the tag-only (2, 2), then (5, 4). The indices below
  // depend on that order.
  ASSERT_EQ(data.cells.size(), 3u);
  EXPECT_EQ(data.cells[0].tileX, 1);
  EXPECT_EQ(data.cells[0].tileY, 2);
  EXPECT_EQ(data.cells[1].row, 2);
  EXPECT_EQ(data.cells[1].tileX, -1);
  EXPECT_EQ(data.cells[1].tag, 9);
  EXPECT_EQ(data.cells[2].tag, 7);
  ASSERT_EQ(data.kinds.size(), 2u);
  EXPECT_EQ(data.kinds[1].name, "door");
  EXPECT_EQ(data.kinds[0].frame, 2);
  ASSERT_EQ(data.things.size(), 2u);
  const TilemapData::Thing& hero = data.things[0];
  EXPECT_EQ(hero.name, "hero");
  EXPECT_EQ(hero.row, 1);
  EXPECT_EQ(hero.column, 3);
  ASSERT_EQ(hero.props.size(), 3u);
  EXPECT_EQ(hero.props[0].type, TilemapData::kPropNumber);
  EXPECT_EQ(hero.props[0].number, 12.0);
  // The engine knows a cell property by its shape, an object with a row and a column.
  EXPECT_EQ(hero.props[1].type, TilemapData::kPropCell);
  EXPECT_EQ(hero.props[1].row, 4);
  EXPECT_EQ(hero.props[1].column, 1);
  EXPECT_EQ(hero.props[2].type, TilemapData::kPropText);
  // The escapes added on writing are undone here, which gives back the original quotes and slash.
  EXPECT_EQ(hero.props[2].text, "hi \"you\"/");
  ASSERT_EQ(data.things[1].props.size(), 1u);
  EXPECT_EQ(data.things[1].props[0].type, TilemapData::kPropFlag);
  EXPECT_FALSE(data.things[1].props[0].flag);
}

TEST(TilemapFile, TagColours) {
  // Tag 0 means no tag and gives 0. Tags end at 15, and a number on either side of the range gets
  // the same grey.
  EXPECT_EQ(tagColor(0), 0u);
  EXPECT_EQ(tagColor(1), 0xC93D45FFu);
  EXPECT_EQ(tagColor(15), 0xFCFCADFFu);
  EXPECT_EQ(tagColor(16), 0x808080FFu);
  EXPECT_EQ(tagColor(-1), 0x808080FFu);
}

TEST(TilemapFile, ProjectServicesRetargetThroughTheDocument) {
  // This fills the global service table that projectServices returns, so it has to come before the
  // calls below.
  registerTilemapServices();
  const std::string text = richMap().json();
  std::string out;
  // The old name must match the map's image, and "other" does not.
  EXPECT_FALSE(projectServices().retargetTilemap(text, "other", "new", &out));
  // The empty old name would match the empty image of a blank map, so the refusal has to come from
  // the text failing to load.
  EXPECT_FALSE(projectServices().retargetTilemap("{}", "", "new", &out));
  ASSERT_TRUE(projectServices().retargetTilemap(text, "tiles/outdoor", "tiles/new", &out));
  // Apart from the image, the result must equal a normal save of the same map.
  TilemapDoc expected = richMap();
  expected.image = "tiles/new";
  EXPECT_EQ(out, expected.json());
  // The table is shared by the whole process, so it is emptied again to keep later tests from
  // seeing these services.
  setProjectServices({});
}

}  // namespace
}  // namespace tvu::pixel
