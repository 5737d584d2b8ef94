// The file list: name ids, stored ids, the apply rules, commit rollback, undo
// limits, the journal window and the "assets" record.
#include <gtest/gtest.h>

#include "editor/base/heap_json.h"
#include "editor/project/project_files.h"
#include "editor/project/tests/session_fixture.h"

namespace {

using tvu::FileOp;
using tvu::ProjectFiles;
using tvu_project_test::setText;
using tvu_project_test::textOf;

std::vector<uint8_t> bytesFrom(std::string_view text) { return {text.begin(), text.end()}; }

// Builds an operation from text. The types used here are 1 for add, 2 for remove, 3 for rename and
// 4 for replace; a rename uses newName, and a replace uses both bytes and oldBytes.
FileOp op(uint8_t type, std::string id, std::string name, std::string newName = {}, std::string bytes = {},
          std::string oldBytes = {}) {
  return {type, std::move(id), std::move(name), std::move(newName), bytesFrom(bytes), bytesFrom(oldBytes)};
}

// Gives a marker text for a name that isn't listed, so a test can compare it without handling a
// null entry.
std::string idOf(const ProjectFiles& files, std::string_view name) {
  const ProjectFiles::Entry* entry = files.byName(name);
  return entry != nullptr ? entry->id : "<unlisted>";
}

// The "assets" member of the settings file as compact JSON.
std::string assetsOf(tvu::game::Session& session) {
  const std::string text = textOf(session.file(tvu::game::kSettingsFile));
  tvu::sound::Json root;
  // Settings that don't parse and settings without an "assets" member give different markers, so a
  // failed comparison tells the two apart.
  if (!tvu::sound::parseJson(text.data(), text.size(), root)) return "<unreadable>";
  const tvu::sound::Json* assets = root.get("assets");
  return assets != nullptr ? tvu::sound::jsonWrite(*assets) : "<none>";
}

// Ids derived from names must stay the same from run to run, so the exact values are fixed here.
// The 5 that opens the third group marks a name-based UUID of version 5.
TEST(NameUuid, FollowsTheNameRule) {
  EXPECT_EQ(tvu::nameUuid("hero.png"), "3D958D08-49DD-5E49-B4CD-E4B159CCF8D4");
  EXPECT_EQ(tvu::nameUuid("main.py"), "14A3754F-D886-5B84-A2B7-4BD99A1510C5");
}

TEST(ProjectFilesIds, StoredIdsNameIdsAndDuplicates) {
  tvu::game::Session session;
  // Holds one good record, an id used twice, an empty id and a member that isn't an object. The
  // first user of B keeps it; c.png and d.png fall back to ids made from their names.
  setText(session, "settings.tavloproj",
          R"({"assets":[{"id":"A","name":"a.png"},{"id":"B","name":"b.png"},{"id":"B","name":"c.png"},)"
          R"({"id":"","name":"d.png"},7]})");
  for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png", "a/b.png"}) setText(session, name, "x");
  ProjectFiles& files = session.projectFiles();
  EXPECT_EQ(idOf(files, "a.png"), "A");
  EXPECT_EQ(idOf(files, "b.png"), "B");
  EXPECT_EQ(idOf(files, "c.png"), tvu::nameUuid("c.png"));  // its stored id is taken earlier
  EXPECT_EQ(idOf(files, "d.png"), tvu::nameUuid("d.png"));
  EXPECT_EQ(idOf(files, "e.png"), tvu::nameUuid("e.png"));
  EXPECT_EQ(idOf(files, "a/b.png"), "<unlisted>");
  EXPECT_EQ(idOf(files, "settings.tavloproj"), "<unlisted>");
  // Five of the seven files are listed: the settings file and the one inside a folder exist in the
  // session but have no entry.
  ASSERT_EQ(files.entries.size(), 5u);

  // A listed file keeps its id across a refresh after outside changes.
  setText(session, "f.png", "y");
  // The list doesn't rely on being told of outside edits; refresh() picks up f.png and must not
  // hand out new ids to the files it already lists.
  files.refresh();
  EXPECT_EQ(idOf(files, "a.png"), "A");
  EXPECT_EQ(idOf(files, "f.png"), tvu::nameUuid("f.png"));
}

// One row of the table: what is printed when the row fails, the operation, and whether apply()
// must accept it.
struct ApplyCase {
  const char* what;
  FileOp op;
  bool applies;
};

// Both files are set before the list is first asked for, so hero.png and main.py are listed with
// ids made from their names, which the tests compute again with nameUuid().
class ProjectFilesApply : public ::testing::Test {
 protected:
  void SetUp() override {
    setText(session, "hero.png", "png");
    setText(session, "main.py", "print(1)");
    files = &session.projectFiles();
  }
  tvu::game::Session session;
  ProjectFiles* files = nullptr;
};

TEST_F(ProjectFilesApply, Table) {
  const std::string hero = tvu::nameUuid("hero.png");
  // The rows share one session and run in order, so files added by earlier rows remain for later
  // ones. "pnh" has the same length as the real content "png", so that row is refused only if the
  // bytes themselves are compared.
  const std::vector<ApplyCase> cases = {
      {"empty add", op(1, "N1", "empty.txt"), true},
      {"credits add", op(1, "N2", ".credits.json", "", "{}"), true},
      {"other dot name", op(1, "N3", ".x"), false},
      {"colon", op(1, "N4", "a:b"), false},
      {"backslash", op(1, "N5", "a\\b"), false},
      {"folder", op(1, "N6", "a/b"), false},
      {"existing name, new id", op(1, "N7", "hero.png"), false},
      {"existing id", op(1, hero, "other.png"), false},
      {"rename onto a file", op(3, hero, "hero.png", "main.py"), false},
      {"rename with wrong name", op(3, hero, "main.py", "x.py"), false},
      {"replace, one byte off", op(4, hero, "hero.png", "", "new", "pnh"), false},
      {"remove with wrong id", op(2, "nope", "hero.png"), false},
      {"settings edit that does not decode", tvu::settingsOp("x"), false},
  };
  for (const ApplyCase& c : cases) {
    // Taken afresh for each row, because an accepted add changes what the next refused row must
    // leave untouched.
    const tvu::FileMap before = session.files;
    const size_t entriesBefore = files->entries.size();
    EXPECT_EQ(files->apply(c.op), c.applies) << c.what;
    if (!c.applies) {
      EXPECT_EQ(session.files, before) << c.what;
      EXPECT_EQ(files->entries.size(), entriesBefore) << c.what;
    }
  }
  ASSERT_NE(session.file("empty.txt"), nullptr);
  EXPECT_TRUE(session.file("empty.txt")->empty());
  EXPECT_EQ(idOf(*files, "empty.txt"), "N1");
  EXPECT_EQ(idOf(*files, ".credits.json"), "N2");
}

TEST_F(ProjectFilesApply, RenameReplaceAndRemoveKeepTheId) {
  const std::string hero = tvu::nameUuid("hero.png");
  // The id stays with the file through the rename, so the operations that follow pair the old id
  // with the new name.
  ASSERT_TRUE(files->apply(op(3, hero, "hero.png", "knight.png")));
  EXPECT_EQ(idOf(*files, "knight.png"), hero);
  EXPECT_EQ(textOf(session.file("knight.png")), "png");
  EXPECT_EQ(session.file("hero.png"), nullptr);
  // A replace states the content it expects to find, here "png", and would be refused if the file
  // held something else.
  ASSERT_TRUE(files->apply(op(4, hero, "knight.png", "", "PNG", "png")));
  EXPECT_EQ(textOf(session.file("knight.png")), "PNG");
  ASSERT_TRUE(files->apply(op(2, hero, "knight.png")));
  EXPECT_EQ(session.file("knight.png"), nullptr);
  EXPECT_EQ(files->byId(hero), nullptr);
}

TEST_F(ProjectFilesApply, FailedCommitRollsBackAndRecordsNothing) {
  const tvu::FileMap before = session.files;
  const std::string hero = tvu::nameUuid("hero.png");
  // The first two operations are valid and the third fails because main.py exists. The rollback
  // therefore has real work: it must take out a.py and give hero.png its old name back.
  EXPECT_FALSE(files->commit({op(1, "N1", "a.py", "", "a"), op(3, hero, "hero.png", "knight.png"),
                              op(1, "N2", "main.py")},
                             ""));
  EXPECT_EQ(session.files, before);
  EXPECT_FALSE(files->canUndo());
  // Operations that were rolled back must not reach the journal either.
  EXPECT_EQ(files->journalEnd(), 0u);
  EXPECT_EQ(idOf(*files, "hero.png"), hero);
  // An empty commit is refused, so it can't leave an undo step that does nothing.
  EXPECT_FALSE(files->commit({}, ""));
}

TEST_F(ProjectFilesApply, CommitUndoRedoAndAssets) {
  ASSERT_TRUE(files->commit({op(1, "N1", "b.py", "", "b"), op(1, "N2", "a.py", "", "a")}, "Add"));
  // The record is sorted by name and not by order of commit: a.py comes first although b.py was
  // added before it.
  EXPECT_EQ(assetsOf(session),
            R"([{"id":"N2","name":"a.py"},{"id":"N1","name":"b.py"},)"
            R"({"id":")" + tvu::nameUuid("hero.png") + R"(","name":"hero.png"},)"
            R"({"id":")" + tvu::nameUuid("main.py") + R"(","name":"main.py"}])");
  ASSERT_EQ(files->journal.size(), 2u);
  // The journal tells which operation ran but doesn't hold the file's content.
  EXPECT_TRUE(files->journal[0].bytes.empty());
  ASSERT_TRUE(files->undo());
  EXPECT_EQ(session.file("a.py"), nullptr);
  EXPECT_EQ(session.file("b.py"), nullptr);
  EXPECT_EQ(files->redoLabels, std::vector<std::string>{"Add"});
  // An undo is journaled like any other change: two adds and the two removes that reverse them
  // make 4.
  EXPECT_EQ(files->journalEnd(), 4u);
  ASSERT_TRUE(files->redo());
  EXPECT_EQ(textOf(session.file("a.py")), "a");
  EXPECT_EQ(idOf(*files, "a.py"), "N2");
  EXPECT_FALSE(files->redo());

  // A new session reads the ids back from the settings file.
  tvu::game::Session reopened;
  // Copies the files alone, settings included, so the id N2 can only come from the "assets"
  // record; an id made from the name would differ.
  for (const auto& [name, bytes] : session.files) tvu_project_test::setBytes(reopened, name, bytes);
  EXPECT_EQ(idOf(reopened.projectFiles(), "a.py"), "N2");
}

TEST_F(ProjectFilesApply, UndoKeepsTheLastHundredSteps) {
  for (int i = 0; i < 101; ++i) {
    ASSERT_TRUE(files->commit({op(1, "id" + std::to_string(i), "f" + std::to_string(i) + ".py")}, ""));
  }
  int undone = 0;
  while (files->undo()) ++undone;
  // With 101 commits and room for 100, the oldest step is dropped. f0.py can then no longer be
  // undone and stays, while f1.py goes.
  EXPECT_EQ(undone, 100);
  EXPECT_NE(session.file("f0.py"), nullptr);
  EXPECT_EQ(session.file("f1.py"), nullptr);
}

TEST_F(ProjectFilesApply, JournalKeepsAWindowOf256) {
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(files->commit({op(1, "id" + std::to_string(i), "f" + std::to_string(i) + ".py")}, ""));
  }
  EXPECT_EQ(files->journal.size(), 256u);
  // 300 operations less the 256 kept leave 44 as the number of the oldest one, which is the add of
  // f44.py.
  EXPECT_EQ(files->journalBase, 44u);
  EXPECT_EQ(files->journalEnd(), 300u);
  // A reader that stopped at 10 asks for operations already dropped, so it is moved up to the
  // start of the window.
  EXPECT_EQ(files->journalResume(10), 44u);
  EXPECT_EQ(files->journal[0].name, "f44.py");
}

TEST_F(ProjectFilesApply, UndoDropsAStepThatNoLongerFits) {
  const std::string hero = tvu::nameUuid("hero.png");
  ASSERT_TRUE(files->commit({op(1, "N1", "a.py", "", "a")}, "first"));
  ASSERT_TRUE(files->commit({op(4, hero, "hero.png", "", "v2", "png")}, "second"));
  // Undoing "second" needs hero.png to hold "v2", and this outside edit breaks that condition.
  setText(session, "hero.png", "changed outside");
  // One call both drops the step that can't be applied and goes on to undo "first", so the outside
  // edit survives and a.py is removed.
  ASSERT_TRUE(files->undo());
  EXPECT_EQ(textOf(session.file("hero.png")), "changed outside");
  EXPECT_EQ(session.file("a.py"), nullptr);
  // The dropped step isn't offered for redo either; only the step that was really undone is.
  EXPECT_EQ(files->redoLabels, std::vector<std::string>{"first"});
  EXPECT_FALSE(files->canUndo());
}

TEST_F(ProjectFilesApply, FoldMergesStepsFromFirst) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(files->commit({op(1, "id" + std::to_string(i), "f" + std::to_string(i) + ".py")}, std::to_string(i)));
  }
  // Index 2 is the last of the three steps, so there is nothing after it to merge.
  files->fold(2);
  EXPECT_EQ(files->undoSteps.size(), 3u);
  // Steps 1 and 2 become one, which keeps the label of the first of them, "1".
  files->fold(1);
  ASSERT_EQ(files->undoSteps.size(), 2u);
  EXPECT_EQ(files->undoSteps[1].size(), 2u);
  EXPECT_EQ(files->undoLabels, (std::vector<std::string>{"0", "1"}));
  // One undo now takes back both merged adds, while step 0 and its f0.py are left alone.
  ASSERT_TRUE(files->undo());
  EXPECT_EQ(session.file("f1.py"), nullptr);
  EXPECT_EQ(session.file("f2.py"), nullptr);
  EXPECT_NE(session.file("f0.py"), nullptr);
}

// Undo relies on these pairs: add and remove turn into each other, a rename swaps its two names
// and a replace swaps its new and old bytes.
TEST(FileOpInverse, SwapsWhatTheOperationChanges) {
  EXPECT_EQ(op(1, "i", "a").inverse().type, 2);
  EXPECT_EQ(op(2, "i", "a").inverse().type, 1);
  const FileOp rename = op(3, "i", "a", "b").inverse();
  EXPECT_EQ(rename.name, "b");
  EXPECT_EQ(rename.newName, "a");
  const FileOp replace = op(4, "i", "a", "", "new", "old").inverse();
  EXPECT_EQ(replace.bytes, bytesFrom("old"));
  EXPECT_EQ(replace.oldBytes, bytesFrom("new"));
  // No settings edit decodes until the settings library registers its own.
  EXPECT_EQ(tvu::settingsOp("edit").inverse().bytes, bytesFrom("edit"));
}

}  // namespace
