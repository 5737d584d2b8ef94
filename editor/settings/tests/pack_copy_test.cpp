// Edited copies of pack files: which files belong to a linked pack, the copy's
// name, sidecar and credit record, the scripts and tilemaps pointed at it, a
// cut frame, the refusals, and one undo taking all of it back.
#include <gtest/gtest.h>

#include <map>

#include "editor/base/host_clock.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/tilemap_doc.h"
#include "editor/pixel/tilemap_services.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/tests/pack_fixture.h"

namespace tvu::credits {
namespace {

// Each member here turns up again in the credit record of a copy, with sourceURL stored there as
// `source`.
constexpr const char* kForest =
    R"({"id": "forest", "title": "Forest", "version": "1.2", "revision": 3, "author": "Ana",
        "licence": "CC-BY-4.0", "sourceURL": "https://f.example", "credit": "Forest by Ana"})";
constexpr double kClock = 1767225600.0 + 61;  // 2026-01-01 00:01:01

// Each pixel its own colour, so a cut shows where it came from.
std::vector<uint8_t> numbered(int32_t w, int32_t h) {
  // The index plus one sits above a low byte of 0xFF, so pixel 16 is 17 << 8 | 0xFF. The largest
  // picture here has 512 pixels, far below what the upper 24 bits hold, so no two pixels are
  // alike.
  std::vector<uint32_t> words(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint32_t>(i + 1) << 8 | 0xFF;
  return pixel::encodePng(words.data(), w, h);
}

// The text of a one-cell tilemap. The name is given without an extension, and it is the one part
// of the map that a copy may rewrite.
std::string tilemapNaming(const char* image) {
  pixel::TilemapDoc doc;
  doc.blank(1, 1, 16);
  doc.image = image;
  return doc.json();
}

// A plan for the entire file. An empty name lets the copy take the pack file's own name, and
// `rewrite` decides whether scripts and tilemaps are pointed at the copy or left alone.
CopyPlan whole(const char* file, const char* name = "", bool rewrite = true) {
  CopyPlan plan;
  plan.file = file;
  plan.name = name;
  plan.rewrite = rewrite;
  return plan;
}

// A plan for one frame, in pixels of the sheet. Name and rewrite keep the defaults of CopyPlan;
// the cut test shows that these name the copy after the sheet and do rewrite scripts.
CopyPlan cut(const char* file, int32_t x, int32_t y, int32_t w, int32_t h) {
  CopyPlan plan;
  plan.file = file;
  plan.cut = true;
  plan.x = x;
  plan.y = y;
  plan.w = w;
  plan.h = h;
  return plan;
}

// Gives each test a project that links the forest pack and holds two of its pictures with their
// sidecars. The pack is both in the library and named in the settings: the link decides which
// files belong to it, the library supplies the facts for the credit.
class PackCopy : public packs::testing::PackLibrary {
 protected:
  // Has to stay declared before `files`, which is bound to it during construction; members are
  // initialised in the order of their declaration.
  game::Session session;
  ProjectFiles& files = session.projectFiles();

  void SetUp() override {
    PackLibrary::SetUp();
    settings::registerSettingsEdits();
    pixel::registerTilemapServices();
    // Held still so that the time in a credit record can be compared exactly. TearDown releases
    // it, or later tests would run on this time too.
    setFixedHostClock(true, kClock);
    ASSERT_TRUE(packs::testing::addPack(kForest));
    put("settings.tavloproj", R"({"packs": [{"id": "forest"}]})");
    put("forest/tree.png", numbered(8, 8));
    put("forest/tree.meta.json", R"({"gridSize": 8})");
    // At a grid of 16 this sheet has two frames side by side, and the cut test takes the right
    // one, at x 16.
    put("forest/sheet.png", numbered(32, 16));
    put("forest/sheet.meta.json", R"({"gridSize": 16})");
  }
  void TearDown() override {
    setFixedHostClock(false, 0);
    PackLibrary::TearDown();
  }

  void put(std::string_view name, std::string_view text) {
    session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  void put(std::string_view name, const std::vector<uint8_t>& bytes) {
    session.setFile(name, bytes.data(), bytes.size());
  }
  std::string text(std::string_view name) const {
    const std::vector<uint8_t>* bytes = session.file(name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  // Every file but the settings, where the file list keeps the ids it gave.
  std::map<std::string, std::string> everything() {
    std::map<std::string, std::string> all;
    for (const std::string& name : session.fileNames()) {
      if (name != "settings.tavloproj") all[name] = text(name);
    }
    return all;
  }
  // Also checks the contract of each call: either a name comes back and the error stays empty, or
  // the name is empty and the error says why.
  std::string copy(CopyPlan plan) {
    std::string error;
    const std::string made = editACopy(&session, plan, &error);
    EXPECT_EQ(made.empty(), !error.empty()) << error;
    return made;
  }
  // Records are kept by file id, so the list is refreshed first to give a newly made file its
  // entry. Callers hold `credits` in a local for as long as they use the record.
  const Record* recordOf(const Credits& credits, const std::string& name) {
    files.refresh();
    const ProjectFiles::Entry* entry = files.byName(name);
    return entry ? credits.byId(entry->id) : nullptr;
  }
};

TEST_F(PackCopy, AFileBelongsToTheLinkedPackWhoseFolderHoldsIt) {
  std::string id;
  std::string folder;
  // A pack file sits exactly one folder deep. "a/b/c" and "forest/a/b.png" are too deep, "/a" and
  // "a" name no folder, and "lake" is not linked by the settings yet.
  for (const char* no : {"a/b/c", "/a", "a", "forest/a/b.png", "lake/a.png"}) {
    EXPECT_FALSE(packOf(&session, no, &id, &folder)) << no;
  }
  // No such file was put into the project: the answer follows from the name and the links alone.
  ASSERT_TRUE(packOf(&session, "forest/a.png", &id, &folder));
  EXPECT_EQ(id, "forest");
  EXPECT_EQ(folder, "forest");

  // The folder is the alias when a link has one, otherwise the id. The calls below also pass null
  // for one result or the other, which is allowed.
  put("settings.tavloproj", R"({"packs": [{"id": "lake"}, {"id": "forest", "alias": "woods"}]})");
  EXPECT_TRUE(packOf(&session, "woods/a.png", &id, nullptr));
  EXPECT_EQ(id, "forest");
  EXPECT_TRUE(packOf(&session, "lake/a.png", nullptr, &folder));
  EXPECT_EQ(folder, "lake");
  EXPECT_FALSE(packOf(&session, "forest/a.png", &id, &folder));  // the alias replaces the id
  // Without the settings there are no links, so a folder that matched a moment ago no longer does.
  session.setFile("settings.tavloproj", nullptr, 0);
  EXPECT_FALSE(packOf(&session, "lake/a.png", &id, &folder));
}

TEST_F(PackCopy, AWholeCopyComesWithItsSidecarRecordAndRewrittenUses) {
  // A use is a string literal that is exactly the pack file's name, with or without its extension.
  // The same words inside a comment, or a longer string such as "forest/tree.png.old", are left
  // alone.
  const std::string script =
      "a = Sprite('forest/tree')\n"
      "b = Sprite(\"forest/tree.png\", 2)  # \"forest/tree\"\n"
      "# Sprite('forest/tree')\n"
      "c = \"forest/tree.png.old\"\n";
  put("main.py", script);
  put("level.tilemap", tilemapNaming("forest/tree"));
  put("other.tilemap", tilemapNaming("forest/sheet"));
  const std::map<std::string, std::string> before = everything();

  const std::vector<Place> planned = places(&session, whole("forest/tree.png"));
  ASSERT_GE(planned.size(), 3u);
  EXPECT_EQ(planned[0].file, "level.tilemap");
  EXPECT_EQ(planned[1].file, "main.py");
  EXPECT_EQ(planned[1].line, 1u);
  EXPECT_EQ(planned[1].before, "a = Sprite('forest/tree')");
  EXPECT_EQ(planned[1].after, "a = Sprite('tree')");
  EXPECT_EQ(planned[2].line, 2u);
  EXPECT_EQ(planned.back().file, "main.py");
  EXPECT_EQ(everything(), before);  // planning changes nothing

  // The copy lands outside the pack folder under the pack file's own name, and its sidecar follows
  // that name.
  ASSERT_EQ(copy(whole("forest/tree.png")), "tree.png");
  EXPECT_EQ(text("tree.png"), text("forest/tree.png"));
  EXPECT_EQ(text("tree.meta.json"), text("forest/tree.meta.json"));
  EXPECT_EQ(text("main.py"),
            "a = Sprite('tree')\n"
            "b = Sprite(\"tree\", 2)  # \"forest/tree\"\n"
            "# Sprite('forest/tree')\n"
            "c = \"forest/tree.png.old\"\n");
  pixel::TilemapDoc map;
  ASSERT_TRUE(map.load(text("level.tilemap").data(), static_cast<unsigned>(text("level.tilemap").size())));
  EXPECT_EQ(map.image, "tree");
  EXPECT_EQ(text("other.tilemap"), before.at("other.tilemap"));

  const Credits credits = read(session);
  const Record* record = recordOf(credits, "tree.png");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->name, "tree.png");
  EXPECT_TRUE(record->hasFrom);
  EXPECT_EQ(record->from.kind, "pack");
  EXPECT_EQ(record->from.id, "forest");
  EXPECT_EQ(record->from.title, "Forest");
  EXPECT_EQ(record->from.version, "1.2");
  EXPECT_EQ(record->from.revision, 3);
  // The name inside the pack, without the folder the project keeps it in.
  EXPECT_EQ(record->from.file, "tree.png");
  EXPECT_FALSE(record->from.hasFrame);
  EXPECT_EQ(record->author, "Ana");
  EXPECT_EQ(record->licence, "CC-BY-4.0");
  EXPECT_EQ(record->source, "https://f.example");
  EXPECT_EQ(record->credit, "Forest by Ana");
  // The hash of the bytes as they were when the copy was made.
  EXPECT_EQ(record->arrived, hashOf(*session.file("tree.png")));
  EXPECT_EQ(record->at, "2026-01-01T00:01:01Z");

  // "tree.png" is taken by the first copy. As the plan asks for no name, the copy takes a number,
  // and its sidecar the same one; a taken name that was asked for is refused instead.
  ASSERT_EQ(copy(whole("forest/tree.png", "", false)), "tree 2.png");
  EXPECT_NE(session.file("tree 2.meta.json"), nullptr);
  // One undo for each of the two copies. The picture, sidecar, credit and rewritten uses of a copy
  // go back together.
  ASSERT_TRUE(files.undo());
  ASSERT_TRUE(files.undo());
  EXPECT_EQ(everything(), before);
}

TEST_F(PackCopy, APlanNameGetsThePackFilesExtensionAndItsQuotesEscaped) {
  struct Case {
    const char* name;
    const char* made;
    const char* script;
  };
  // The pack file's extension is added even to a name that seems to have one, so "leaf.gif" makes
  // "leaf.gif.png", and scripts use the name without that addition. Only the quote that encloses a
  // literal is escaped inside it. The name with a backslash is refused, so nothing is made and the
  // script keeps its old text.
  const Case cases[] = {
      {"leaf", "leaf.png", "a = 'leaf'\nb = \"leaf\"\n"},
      {"leaf.gif", "leaf.gif.png", "a = 'leaf.gif'\nb = \"leaf.gif\"\n"},
      {"it's \"x\"", "it's \"x\".png", "a = 'it\\'s \"x\"'\nb = \"it's \\\"x\\\"\"\n"},
      {"back\\slash", "", "a = 'forest/tree'\nb = \"forest/tree.png\"\n"},
  };
  for (const Case& c : cases) {
    // Written anew in each round, so that every name starts from the same two uses.
    put("main.py", "a = 'forest/tree'\nb = \"forest/tree.png\"\n");
    EXPECT_EQ(copy(whole("forest/tree.png", c.name)), c.made) << c.name;
    EXPECT_EQ(text("main.py"), c.script) << c.name;
    // A refused copy adds no undo step, so only the rounds that made a file take one back.
    if (*c.made != '\0') {
      ASSERT_TRUE(files.undo());
    }
  }
}

TEST_F(PackCopy, ACutDropsTheTileArgumentThatPickedItAndNothingElse) {
  // Line a loses its tile argument and the comma before it; b has it first and oddly spaced, and
  // loses the comma after it. Line c picks another frame, e names the whole sheet, and in f
  // `tile(...)` is a call in a list, so all three stay. In d, `tiles` is a different argument and
  // remains.
  const std::string script =
      "a = Sprite(\"forest/sheet\", tile=(16, 0, 16, 16))\n"
      "b = Sprite(tile = ( 16 ,0,16, 16 ), name='forest/sheet.png', x=1)\n"
      "c = Sprite(\"forest/sheet\", tile=(0, 0, 16, 16))\n"
      "d = Sprite(\"forest/sheet\", tiles=1, tile=(16, 0, 16, 16))\n"
      "e = \"forest/sheet\"\n"
      "f = [\"forest/sheet\", tile(16, 0, 16, 16)]\n";
  put("main.py", script);
  put("level.tilemap", tilemapNaming("forest/sheet"));
  const std::map<std::string, std::string> before = everything();

  ASSERT_EQ(copy(cut("forest/sheet.png", 16, 0, 16, 16)), "sheet.png");
  EXPECT_EQ(text("main.py"),
            "a = Sprite(\"sheet\")\n"
            "b = Sprite(name='sheet', x=1)\n"
            "c = Sprite(\"forest/sheet\", tile=(0, 0, 16, 16))\n"
            "d = Sprite(\"sheet\", tiles=1)\n"
            "e = \"forest/sheet\"\n"
            "f = [\"forest/sheet\", tile(16, 0, 16, 16)]\n");
  // The tilemap names the whole sheet, which one frame cannot replace, so it keeps the pack's
  // picture.
  EXPECT_EQ(text("level.tilemap"), before.at("level.tilemap"));
  // Unlike a whole copy, a cut brings no sidecar.
  EXPECT_EQ(session.file("sheet.meta.json"), nullptr);

  pixel::Pixels cut;
  int32_t w = 0;
  int32_t h = 0;
  const std::vector<uint8_t>& png = *session.file("sheet.png");
  ASSERT_TRUE(pixel::decodePng(png.data(), png.size(), &cut, &w, &h));
  ASSERT_EQ(w, 16);
  ASSERT_EQ(h, 16);
  EXPECT_EQ((*cut)[0], uint32_t{16 + 1} << 8 | 0xFF);            // (16, 0) of the sheet
  // Index 255 is the last pixel of the cut. In the 32-wide sheet it was index 32 * 15 + 31 = 511,
  // so its colour word is 512 << 8 | 0xFF.
  EXPECT_EQ((*cut)[16 * 15 + 15], uint32_t{32 * 15 + 31 + 1} << 8 | 0xFF);  // (31, 15)

  const Credits credits = read(session);
  const Record* record = recordOf(credits, "sheet.png");
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->from.hasFrame);
  // The frame is kept in the sheet's coordinates, so the record tells where in the pack file the
  // picture came from.
  EXPECT_EQ(record->from.frame, (Frame{16, 0, 16, 16}));
  EXPECT_EQ(record->from.file, "sheet.png");
  // The hash covers the PNG encoded for the cut, not the pack's sheet.
  EXPECT_EQ(record->arrived, hashOf(png));

  ASSERT_TRUE(files.undo());
  EXPECT_EQ(everything(), before);
}

TEST_F(PackCopy, RefusalsLeaveTheProjectAsItWas) {
  put("loose.png", numbered(2, 2));
  put("taken.png", numbered(2, 2));
  // Lies in a linked pack's folder, so it passes the pack check; having no image to cut from, it
  // gets the same words as a frame outside the picture.
  put("forest/notes.txt", "not a picture");
  constexpr const char* kNotFromPack = "This file isn't from a pack this project uses.";
  constexpr const char* kBadName = "A name can't start with a dot or contain / \\ or :.";
  constexpr const char* kTaken = "An asset with this name already exists.";
  constexpr const char* kOutside = "The frame is outside the image.";
  struct Case {
    CopyPlan plan;
    const char* error;
  };
  // A pack file must exist as well as lie in a linked folder, so "forest/missing.png" is refused.
  // The frames at 17 and at 1 end one pixel past the 32 x 16 sheet. 2147483600 + 100 exceeds the
  // largest 32-bit signed value, so the bounds must be judged without letting that sum wrap
  // around. Negative positions and empty sizes count as outside too.
  const Case cases[] = {
      {whole("loose.png"), kNotFromPack},
      {whole("forest/missing.png"), kNotFromPack},
      {whole("lake/tree.png"), kNotFromPack},
      {whole("forest/tree.png", ".hidden"), kBadName},
      {whole("forest/tree.png", "a/b"), kBadName},
      {whole("forest/tree.png", "a:b"), kBadName},
      {whole("forest/tree.png", "a\\b"), kBadName},
      {whole("forest/tree.png", "taken"), kTaken},
      {cut("forest/sheet.png", 17, 0, 16, 16), kOutside},
      {cut("forest/sheet.png", 0, 1, 16, 16), kOutside},
      {cut("forest/sheet.png", 2147483600, 0, 100, 1), kOutside},
      {cut("forest/sheet.png", 0, 2147483600, 1, 100), kOutside},
      {cut("forest/sheet.png", -1, 0, 1, 1), kOutside},
      {cut("forest/sheet.png", 0, 0, 0, 1), kOutside},
      {cut("forest/notes.txt", 0, 0, 1, 1), kOutside},
  };
  const std::map<std::string, std::string> before = everything();
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(editACopy(&session, c.plan, &error), "") << c.error;
    EXPECT_EQ(error, c.error) << c.plan.file << " " << c.plan.name << " " << c.plan.x;
  }
  EXPECT_EQ(everything(), before);
  // Neither the refusals nor the files put in by the test itself leave an undo step.
  EXPECT_FALSE(files.canUndo());
}

TEST_F(PackCopy, APackThatLeftTheLibraryIsStillCreditedByItsId) {
  // Empties the library while the settings still link the pack, so the file can still be copied.
  // The record then falls back on what the link tells: the id serves as title, the revision is 1,
  // and version, author and credit stay empty.
  packs::clear();
  ASSERT_EQ(copy(whole("forest/tree.png")), "tree.png");
  const Credits credits = read(session);
  const Record* record = recordOf(credits, "tree.png");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->from.title, "forest");
  EXPECT_EQ(record->from.version, "");
  EXPECT_EQ(record->from.revision, 1);
  EXPECT_EQ(record->author, "");
  EXPECT_EQ(record->credit, "");
}

}  // namespace
}  // namespace tvu::credits
