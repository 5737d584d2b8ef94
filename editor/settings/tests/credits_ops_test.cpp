// The file operations that change ".credits.json": when there is one to make,
// the steps of their own (a note of contained material, the thanks), and the
// records carried along by renames, duplicates and deletes, each undone whole.
#include <gtest/gtest.h>

#include "editor/base/host_clock.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/settings_edits.h"

namespace tvu::credits {
namespace {

// Seconds since the Unix epoch for 2026-01-01T00:00:00Z, the time stamp expected on a record made
// during these tests.
constexpr double kNewYear2026 = 1767225600.0;

// Works on one session and its file services. `files` is a reference into `session`, so `session`
// must stay declared before it.
class CreditsOps : public ::testing::Test {
 protected:
  game::Session session;
  ProjectFiles& files = session.projectFiles();

  void SetUp() override {
    // The credits are carried along by edits registered here, so this has to come before the first
    // rename, duplicate or delete.
    settings::registerSettingsEdits();
    setFixedHostClock(true, kNewYear2026);
  }
  // The fixed clock is not part of the session and would otherwise stay set for later tests.
  void TearDown() override { setFixedHostClock(false, 0); }

  void put(std::string_view name, std::string_view text) {
    session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  std::string text(std::string_view name) const {
    const std::vector<uint8_t>* bytes = session.file(name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  // A file put straight into the session may not be listed yet, so the list is refreshed before
  // the lookup. An unknown name gives an empty id.
  std::string idOf(std::string_view name) {
    files.refresh();
    const ProjectFiles::Entry* entry = files.byName(name);
    return entry ? entry->id : std::string();
  }
};

TEST_F(CreditsOps, NothingToWriteMakesNoOperationAndTheFirstRecordAddsTheFile) {
  FileOp op;
  EXPECT_FALSE(writeOp(session, files, Credits{}, &op));
  Credits credits;
  credits.files.push_back(Record{});
  // A record with nothing but an id is enough to make the file worth writing.
  credits.files.back().id = "A";
  ASSERT_TRUE(writeOp(session, files, credits, &op));
  EXPECT_EQ(op.type, kFileAdd);
  // The new file's id is derived from its name, so it can be predicted before the operation is
  // committed.
  EXPECT_EQ(op.id, nameUuid(".credits.json"));
  EXPECT_EQ(op.name, ".credits.json");
  EXPECT_EQ(std::string(op.bytes.begin(), op.bytes.end()), credits.json());
  ASSERT_TRUE(files.commit({op}, ""));

  EXPECT_FALSE(writeOp(session, files, read(session), &op));  // the same bytes
  credits.thanks = "T";
  ASSERT_TRUE(writeOp(session, files, credits, &op));
  EXPECT_EQ(op.type, kFileReplace);
  EXPECT_EQ(op.id, idOf(".credits.json"));
  // A replacement carries the current bytes along with the new ones.
  EXPECT_EQ(std::string(op.oldBytes.begin(), op.oldBytes.end()), text(".credits.json"));
}

TEST_F(CreditsOps, ANoteAddsEachContainedSourceOnceAsItsOwnStep) {
  put("top.png", "png");
  Source rock;
  rock.id = "cave";
  rock.title = "Cave";
  rock.file = "rock.png";
  rock.hasFrame = true;
  rock.frame = {16, 0, 16, 16};
  // The first note creates the credits file and the record for top.png together. `rock` sets
  // neither kind nor revision, and the text below shows them written as "pack" and 1.
  ASSERT_TRUE(noteContains(session, "top.png", rock));
  EXPECT_EQ(text(".credits.json"), "{\n  \"version\": 1,\n  \"files\": {\n    \"" + idOf("top.png") +
                                       "\": {\"name\":\"top.png\",\"contains\":[{\"kind\":\"pack\",\"id\":\"cave\","
                                       "\"title\":\"Cave\",\"revision\":1,\"file\":\"rock.png\",\"frame\":[16,0,16,16]}]}"
                                       "\n  }\n}\n");
  const size_t steps = files.undoSteps.size();
  rock.title = "Another title";
  // The title plays no part in telling sources apart, so this is the same material again: no
  // second entry and no empty undo step.
  EXPECT_FALSE(noteContains(session, "top.png", rock));
  EXPECT_EQ(files.undoSteps.size(), steps);
  // Another frame of the same file is a source of its own: {0, 0, 16, 16} is added next to {16, 0,
  // 16, 16}.
  rock.frame.x = 0;
  EXPECT_TRUE(noteContains(session, "top.png", rock));
  EXPECT_EQ(read(session).files[0].contains.size(), 2u);

  // No note can be made on the credits file itself or on a file the project does not have.
  EXPECT_FALSE(noteContains(session, ".credits.json", rock));
  EXPECT_FALSE(noteContains(session, "missing.png", rock));
  ASSERT_TRUE(files.undo());
  // Each note is its own undo step, so one undo drops the second frame and keeps the first.
  EXPECT_EQ(read(session).files[0].contains.size(), 1u);
}

TEST_F(CreditsOps, ThanksChangeOnlyWhenTheTextDoes) {
  ASSERT_TRUE(setThanks(session, "Mum"));
  EXPECT_EQ(read(session).thanks, "Mum");
  const size_t steps = files.undoSteps.size();
  // Setting the same text again reports no change and adds no undo step.
  EXPECT_FALSE(setThanks(session, "Mum"));
  EXPECT_EQ(files.undoSteps.size(), steps);
  ASSERT_TRUE(files.undo());
  // The thanks were the reason the file was created, so undoing them removes the file and does not
  // leave an empty one.
  EXPECT_EQ(session.file(".credits.json"), nullptr);
}

TEST_F(CreditsOps, RenamesDuplicatesAndDeletesCarryTheRecordAlong) {
  put("tree.png", "png");
  put("other.png", "png");
  const std::string id = idOf("tree.png");
  // Kept as exact text, so that every undo below can be checked to restore the file's bytes and
  // not just an equal model.
  const std::string original = "{\n  \"version\": 1,\n  \"files\": {\n    \"" + id +
                               "\": {\"name\":\"tree.png\",\"from\":{\"kind\":\"pack\",\"id\":\"forest\","
                               "\"revision\":1,\"file\":\"tree.png\"},\"at\":\"2020-01-01T00:00:00Z\"}\n  }\n}\n";
  put(".credits.json", original);

  ASSERT_TRUE(files.renameFile("tree.png", "oak"));
  ASSERT_NE(read(session).byId(id), nullptr);
  // The new name was given without an extension. The record has to take the final file name,
  // oak.png, and stay under the same id.
  EXPECT_EQ(read(session).byId(id)->name, "oak.png");
  ASSERT_TRUE(files.undo());
  EXPECT_EQ(text(".credits.json"), original);

  const std::string copy = files.duplicateFile("tree.png");
  ASSERT_EQ(copy, "tree 2.png");
  const Credits duplicated = read(session);
  ASSERT_EQ(duplicated.files.size(), 2u);
  // The duplicate's record is added after the original. It keeps the source but gets its own id
  // and name, points back through `duplicatedFrom`, and is stamped with the fixed clock's time,
  // not the 2020 time of the original.
  const Record& made = duplicated.files[1];
  EXPECT_EQ(made.id, idOf(copy));
  EXPECT_EQ(made.name, copy);
  EXPECT_EQ(made.duplicatedFrom, id);
  EXPECT_EQ(made.at, "2026-01-01T00:00:00Z");
  EXPECT_EQ(made.from.id, "forest");
  ASSERT_TRUE(files.undo());
  EXPECT_EQ(text(".credits.json"), original);

  // One of the two files has no record, so a mixed delete must remove the one record and still
  // undo as a single step.
  ASSERT_TRUE(files.deleteFiles({"tree.png", "other.png"}));
  EXPECT_TRUE(read(session).files.empty());
  ASSERT_TRUE(files.undo());
  EXPECT_EQ(text(".credits.json"), original);

  // A file without a record changes nothing in the credits.
  ASSERT_TRUE(files.renameFile("other.png", "mine"));
  EXPECT_EQ(text(".credits.json"), original);
  // Deleting the credits file with a credited file leaves nothing to rewrite.
  ASSERT_TRUE(files.deleteFiles({"tree.png", ".credits.json"}));
  EXPECT_EQ(session.file(".credits.json"), nullptr);
}

}  // namespace
}  // namespace tvu::credits
