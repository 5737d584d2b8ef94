// Credit lines merged from linked packs and credit records, the licence names
// and addresses, and the exact credits text an export carries.
#include <gtest/gtest.h>

#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/licence_addresses.h"
#include "editor/settings/tests/pack_fixture.h"

namespace tvu::credits {
namespace {

// The two byte lists differ in their last byte, which is enough to give them different hashes. The
// first plays the file as it came from its pack, the second the same file after an edit.
const std::vector<uint8_t> kArrived = {1, 2, 3};
const std::vector<uint8_t> kEdited = {1, 2, 4};

// Passes no credit records and no files, so the lines that come back are due to the manifests
// alone.
std::vector<Line> packLines(const std::vector<std::optional<std::string>>& manifests) {
  return lines(manifests, Credits{}, {});
}

TEST(CreditLines, AManifestGivesALineOnlyWithAnAuthor) {
  struct Case {
    const char* manifest;
    const char* credit;  // null: no line
    const char* author;
  };
  // A manifest's own "credit" replaces the composed "title by author, licence" text. An author
  // that is not text falls back to the provider, as the row with 7 shows, but an empty author does
  // not and gives no line. A credit without an author gives none either. The row using the "j"
  // delimiter needs it because its text contains a closing parenthesis followed by a quote, which
  // would end a plain raw string.
  const Case cases[] = {
      {R"({"id": "f", "title": "Forest", "author": "Ana"})", "Forest by Ana", "Ana"},
      {R"({"id": "f", "title": "Forest", "author": "Ana", "license": "CC0", "licence": "CC0-1.0"})",
       "Forest by Ana, CC0", "Ana"},
      {R"j({"id": "f", "title": "Forest", "author": "Ana", "credit": "Trees by Ana (CC BY 4.0)"})j",
       "Trees by Ana (CC BY 4.0)", "Ana"},
      {R"({"id": "f", "title": "Forest", "provider": "Packs Inc"})", "Forest by Packs Inc", "Packs Inc"},
      {R"({"id": "f", "title": "Forest", "author": 7, "provider": "Packs Inc"})", "Forest by Packs Inc", "Packs Inc"},
      {R"([{"id": "f", "title": "Forest", "author": "Ana"}, {"id": "g"}])", "Forest by Ana", "Ana"},
      {R"({"id": "f", "title": "Forest", "author": "", "provider": "Packs Inc"})", nullptr, ""},
      {R"({"id": "f", "title": "Forest", "credit": "Forest by somebody"})", nullptr, ""},
      {"not json", nullptr, ""},
  };
  for (const Case& c : cases) {
    const std::vector<Line> got = packLines({c.manifest});
    if (c.credit == nullptr) {
      EXPECT_TRUE(got.empty()) << c.manifest;
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.manifest;
    EXPECT_EQ(got[0].id, "pack:f");
    EXPECT_EQ(got[0].credit, c.credit) << c.manifest;
    EXPECT_EQ(got[0].author, c.author) << c.manifest;
    EXPECT_TRUE(got[0].linked);
    EXPECT_FALSE(got[0].changed);
  }
  // A pack without a manifest is skipped, and when two manifests share an id the first one wins,
  // so the second title and author are dropped.
  const std::vector<Line> twice = packLines({std::nullopt, R"({"id": "f", "title": "First", "author": "A"})",
                                             R"({"id": "f", "title": "Second", "author": "B"})"});
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_EQ(twice[0].title, "First");
}

// Builds the record of a file copied from pack `packId`, with the hash of `arrived` as its
// starting state. Whether the copy counts as changed then depends on the bytes the test lists
// under that name. An empty `packId` stands for material tied to no pack.
Record copied(const char* name, const char* packId, const std::vector<uint8_t>& arrived) {
  Record r;
  r.id = name;
  r.name = name;
  r.hasFrom = true;
  r.from.id = packId;
  r.from.title = "Forest Pack";
  r.author = "Ana";
  r.licence = "CC-BY-4.0";
  r.source = "https://example.org/forest";
  r.arrived = hashOf(arrived);
  return r;
}

TEST(CreditLines, RecordsMergeIntoTheirPacksLineOrGiveTheirOwn) {
  const std::string forest = R"({"id": "forest", "title": "Forest", "author": "Bo", "sourceURL": "https://f.example"})";
  Credits credits;
  credits.files.push_back(copied("same.png", "forest", kArrived));
  credits.files.push_back(copied("edited.png", "forest", kArrived));
  credits.files.push_back(copied("gone.png", "lake", kArrived));       // its file is not in the project
  credits.files.push_back(copied("unlinked.png", "cave", kArrived));  // its pack is not linked
  credits.files.push_back(copied("loose.png", "", kArrived));
  // This record has no `from` of its own. Its credit must come from the part it contains, which
  // has an id but neither a title nor a source address.
  Record cut;
  cut.id = "C";
  cut.name = "cut.png";
  Source part;
  part.id = "dunes";
  part.author = "Cy";
  part.licence = "OGA-BY-3.0";
  part.hasFrame = true;
  cut.contains = {part};
  credits.files.push_back(cut);
  // The project's files as names with their current bytes. Only edited.png differs from what
  // arrived, and gone.png is left out on purpose, so its pack "lake" must give no line.
  const std::vector<FileBytes> files = {
      {"same.png", &kArrived}, {"edited.png", &kEdited}, {"unlinked.png", &kArrived},
      {"loose.png", &kArrived}, {"cut.png", &kArrived},
  };

  const std::vector<Line> all = lines({forest}, credits, files);
  // Five records and one manifest make four lines: two records join the forest line, gone.png
  // drops out, and the other three make a line each. The linked pack comes first, then the rest in
  // record order.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].id, "pack:forest");
  EXPECT_EQ(all[0].credit, "Forest by Bo");  // the pack's own line stays as it was
  EXPECT_EQ(all[0].sourceURL, "https://f.example");
  EXPECT_TRUE(all[0].changed);  // edited.png no longer matches what arrived

  // There is no manifest for "cave", so the title, author, licence and source are taken from the
  // record, and the line is marked as not linked.
  EXPECT_EQ(all[1].id, "pack:cave");
  EXPECT_EQ(all[1].title, "Forest Pack");
  EXPECT_EQ(all[1].credit, "Forest Pack by Ana, CC BY 4.0");
  EXPECT_EQ(all[1].sourceURL, "https://example.org/forest");
  EXPECT_FALSE(all[1].linked);
  EXPECT_FALSE(all[1].changed);

  // Without a pack id there is nothing to group by, so the line is identified by its file.
  EXPECT_EQ(all[2].id, "file:loose.png");

  EXPECT_EQ(all[3].id, "pack:dunes");
  // A part without a title is shown by its pack id.
  EXPECT_EQ(all[3].title, "dunes");
  EXPECT_EQ(all[3].credit, "dunes by Cy, OGA-BY 3.0");
  EXPECT_EQ(all[3].sourceURL, "");
  EXPECT_TRUE(all[3].changed);  // a cut is never the work as it arrived

  // With edited.png no longer in the project, its record has no say, and the same pack line turns
  // back to unchanged.
  const std::vector<Line> unchanged = lines({forest}, credits, {{"same.png", &kArrived}});
  ASSERT_EQ(unchanged.size(), 1u);
  EXPECT_FALSE(unchanged[0].changed);
}

TEST(CreditLines, TheCreditsTextIsExact) {
  Line line;
  line.credit = "Trees by Ana";
  line.licence = "CC-BY-4.0";
  line.changed = true;
  // A changed work gets ", changed" after its credit, the licence is given as an address, and the
  // thanks follow as a block of their own after a blank line.
  EXPECT_EQ(exportText({line}, "T"), "- Trees by Ana, changed\n  Licence: " + std::string(kCcBy4Address) +
                                         "\n\nThanks\n\nT\n");
  Line plain;
  plain.sourceURL = "https://f.example";
  plain.licence = "CC0";  // no address for the short id
  // A line with an empty credit still writes its dash and the space after it. The source address
  // gets a row of its own, and the licence row is left out because this id has no address.
  EXPECT_EQ(exportText({plain}, ""), "- \n  https://f.example\n");
  EXPECT_EQ(exportText({}, "Mum"), "Thanks\n\nMum\n");
  // With no lines and no thanks the text is empty, without even a heading.
  EXPECT_EQ(exportText({}, ""), "");
}

TEST(CreditLines, LicenceNamesAndTheCreditRule) {
  struct Case {
    const char* id;
    const char* name;
    bool required;
  };
  // Ids are matched with their exact case, so the lower-case form comes back as it is and asks for
  // no credit. CC-BY-SA-4.0 shows that the two answers are independent: it has no shorter name,
  // yet credit is required.
  const Case cases[] = {
      {"CC-BY-4.0", "CC BY 4.0", true},     {"cc-by-4.0", "cc-by-4.0", false}, {"CC0-1.0", "CC0", false},
      {"CC0", "CC0", false},                {"CC-BY-SA-4.0", "CC-BY-SA-4.0", true},
      {"OGA-BY-3.0", "OGA-BY 3.0", true},  {"MIT", "MIT", false},             {"", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(licenceName(c.id), c.name) << c.id;
    EXPECT_EQ(creditRequired(c.id), c.required) << c.id;
  }
}

// Adds a session to the pack library, for tests that need installed packs and project files
// together.
class ProjectCredits : public packs::testing::PackLibrary {
 protected:
  game::Session session;
  void put(std::string_view name, std::string_view text) {
    session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
};

TEST_F(ProjectCredits, LinkedPacksAndTopLevelFilesMakeTheText) {
  ASSERT_TRUE(packs::testing::addPack(
      R"({"id": "forest", "title": "Forest", "provider": "Packs Inc", "license": "CC0", "licence": "CC0-1.0"})"));
  // The second pack is linked but not in the library. It must be passed over without a line and
  // without spoiling the rest of the text.
  put("settings.tavloproj", R"({"packs": [{"id": "forest"}, {"id": "not-installed"}]})");
  put("tree.png", "tree");
  put("inner/rock.png", "rock");
  ProjectFiles& files = session.projectFiles();
  // The entry's id becomes the record's key below, so the file list has to be brought up to date
  // before tree.png is looked up.
  files.refresh();
  // The record still names the file as it was called when it was made.
  put(".credits.json", R"({"files": {")" + files.byName("tree.png")->id +
                           R"(": {"name": "old.png", "from": {"kind": "pack", "id": "lake", "title": "Lake"},
                                  "author": "Di"},
                           "inner": {"name": "inner/rock.png", "from": {"id": "rocks"}, "author": "Ed"}},
                           "thanks": "Mum"})");
  // The tree record is found by its id although it names old.png, and gives the Lake line. The
  // record for inner/rock.png adds nothing, because that file is not at the top level.
  EXPECT_EQ(projectText(session), "- Forest by Packs Inc, CC0\n  Licence: " + std::string(kCc0Address) +
                                      "\n- Lake by Di\n\nThanks\n\nMum\n");
}

}  // namespace
}  // namespace tvu::credits
