// Renaming, duplicating and deleting pictures and fonts with their companion
// files, the tilemaps that name them, and the trash.
#include <gtest/gtest.h>

#include "editor/project/project_files.h"
#include "editor/project/project_services.h"
#include "editor/project/tests/session_fixture.h"

namespace {

using tvu::ProjectFiles;
using tvu_project_test::setText;
using tvu_project_test::textOf;

// A stand-in tilemap text: "image=BASE" then one "thing=NAME" line per thing.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // Requires a non-empty search text. The position moves past the inserted text, so a replacement
  // that contains the search text, such as "a" by "aa", is not found again without end.
  size_t at = 0;
  bool any = false;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
    any = true;
  }
  // An empty result means that nothing matched, and fakeRenameThings relies on this to report
  // failure.
  return any ? text : std::string();
}

// Only the first line can name the picture. The line break is part of the match, so "hero" does
// not match "image=hero2". When the line differs, out is left alone.
bool fakeRetarget(std::string_view text, std::string_view oldBase, std::string_view newBase, std::string* out) {
  const std::string line = "image=" + std::string(oldBase) + "\n";
  if (!std::string(text).starts_with(line)) return false;
  *out = "image=" + std::string(newBase) + "\n" + std::string(text.substr(line.size()));
  return true;
}

// The step past the whole line counts a match once, and the closing line break keeps "hero" from
// counting "hero2".
int32_t fakeThings(std::string_view text, std::string_view base) {
  const std::string line = "thing=" + std::string(base) + "\n";
  int32_t count = 0;
  for (size_t at = 0; (at = text.find(line, at)) != std::string_view::npos; at += line.size()) ++count;
  return count;
}

// Unlike fakeRetarget, this one clears out when nothing matches.
bool fakeRenameThings(std::string_view text, std::string_view oldBase, std::string_view newBase, std::string* out) {
  *out = replaced(std::string(text), "thing=" + std::string(oldBase) + "\n", "thing=" + std::string(newBase) + "\n");
  return !out->empty();
}

// Sets up a picture with its sidecar, one tilemap that uses it and one that does not. The services
// are shared by the whole process, so they are installed before a test runs and taken out after
// it.
class FileGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    tvu::ProjectServices services{};
    services.retargetTilemap = fakeRetarget;
    services.thingsDrawnWith = fakeThings;
    services.renameThings = fakeRenameThings;
    tvu::setProjectServices(services);
    setText(session, "hero.png", "png");
    setText(session, "hero.meta.json", "{}");
    setText(session, "level.tilemap", "image=hero\nthing=hero\nthing=hero\n");
    setText(session, "other.tilemap", "image=wall\n");
    // The session owns this object, so the pointer holds for as long as the fixture's session
    // does.
    files = &session.projectFiles();
  }
  void TearDown() override { tvu::setProjectServices({}); }

  tvu::game::Session session;
  ProjectFiles* files = nullptr;
};

// ".font.json" and ".meta.json" count as one extension as long as a base is left over.
// ".font.json" alone would have none, so it splits into ".font" and ".json". A leading dot belongs
// to the base, which is why ".hidden" has no extension.
TEST(SplitName, CompoundExtensionsAndLeadingDots) {
  struct Case {
    const char* name;
    const char* base;
    const char* ext;
  };
  for (const Case& c : {Case{"hero.png", "hero", ".png"}, Case{"big.font.json", "big", ".font.json"},
                        Case{".credits.json", ".credits", ".json"}, Case{".hidden", ".hidden", ""},
                        Case{"README", "README", ""}, Case{".font.json", ".font", ".json"},
                        Case{"a.b.meta.json", "a.b", ".meta.json"}}) {
    std::string base;
    std::string ext;
    ProjectFiles::splitName(c.name, &base, &ext);
    EXPECT_EQ(base, c.base) << c.name;
    EXPECT_EQ(ext, c.ext) << c.name;
  }
}

TEST_F(FileGroups, RenameRefusals) {
  EXPECT_EQ(files->renameRefusal("hero.png", ""), "Name cannot be empty.");
  EXPECT_EQ(files->renameRefusal("hero.png", " \t"), "Name cannot be empty.");
  EXPECT_EQ(files->renameRefusal("hero.png", ".x"), "A name can't start with a dot or contain / \\ or :.");
  EXPECT_EQ(files->renameRefusal("hero.png", "a/b"), "A name can't start with a dot or contain / \\ or :.");
  EXPECT_EQ(files->renameRefusal("hero.png", "a:b"), "A name can't start with a dot or contain / \\ or :.");
  // The unchanged name is no error to show to the user, but the rename still returns false and
  // adds no undo step.
  EXPECT_EQ(files->renameRefusal("hero.png", "hero"), "");
  EXPECT_FALSE(files->renameFile("hero.png", "hero"));
  EXPECT_FALSE(files->canUndo());

  setText(session, "a.png", "a");
  setText(session, "a.meta.json", "{}");
  setText(session, "b.meta.json", "{}");
  // No "b.png" exists. The clash is with "b.meta.json", where the picture's sidecar would have to
  // go, so the whole rename is refused and the picture stays in place.
  EXPECT_EQ(files->renameRefusal("a.png", "b"), "An asset with this name already exists.");
  EXPECT_FALSE(files->renameFile("a.png", "b"));
  EXPECT_NE(session.file("a.png"), nullptr);
}

TEST_F(FileGroups, RenameMovesTheGroupAndTilemapsInOneStep) {
  const std::string pictureId = files->byName("hero.png")->id;
  const std::string sidecarId = files->byName("hero.meta.json")->id;
  // Blanks and tabs around the new name are trimmed. The ids must carry over to the new names,
  // since they stand for the same files.
  ASSERT_TRUE(files->renameFile("hero.png", " knight\t"));
  EXPECT_EQ(files->byName("knight.png")->id, pictureId);
  EXPECT_EQ(files->byName("knight.meta.json")->id, sidecarId);
  EXPECT_EQ(session.file("hero.png"), nullptr);
  EXPECT_EQ(session.file("hero.meta.json"), nullptr);
  // Only the picture line follows by itself; the things keep the old base until they are renamed
  // on request. The tilemap of another picture stays as it was.
  EXPECT_EQ(textOf(session.file("level.tilemap")), "image=knight\nthing=hero\nthing=hero\n");
  EXPECT_EQ(textOf(session.file("other.tilemap")), "image=wall\n");
  EXPECT_EQ(files->undoSteps.size(), 1u);

  // The things drawn with the old base follow on request, folded into the rename.
  EXPECT_EQ(files->thingsDrawnWith("hero"), 2);
  // The journal end is read right after the rename, so the two changes join into one undo step.
  ASSERT_TRUE(files->renameThings("hero", "knight", files->journalEnd()));
  EXPECT_EQ(files->undoSteps.size(), 1u);
  EXPECT_EQ(textOf(session.file("level.tilemap")), "image=knight\nthing=knight\nthing=knight\n");

  // One undo takes back the file names, the picture line and the renamed things together.
  ASSERT_TRUE(files->undo());
  EXPECT_EQ(textOf(session.file("hero.png")), "png");
  EXPECT_EQ(textOf(session.file("level.tilemap")), "image=hero\nthing=hero\nthing=hero\n");
  EXPECT_EQ(files->byName("hero.meta.json")->id, sidecarId);
}

TEST_F(FileGroups, ThingsRenamedAfterAnotherStepStaySeparate) {
  ASSERT_TRUE(files->renameFile("hero.png", "knight"));
  // The mark is taken before another step is added. It no longer points to the journal's end when
  // the things are renamed, so that change gets its own step: rename, add, things, 3 in all.
  const uint64_t mark = files->journalEnd();
  ASSERT_TRUE(files->commit({{tvu::kFileAdd, "X", "x.py", {}, {}, {}}}, ""));
  ASSERT_TRUE(files->renameThings("hero", "knight", mark));
  EXPECT_EQ(files->undoSteps.size(), 3u);
  // Equal old and new bases change nothing and are refused.
  EXPECT_FALSE(files->renameThings("knight", "knight", files->journalEnd()));
}

TEST_F(FileGroups, DuplicateNumbersTheCopyAndItsCompanions) {
  const std::string pictureId = files->byName("hero.png")->id;
  // Numbering starts at 2, and the sidecar takes the same number so that it still belongs to the
  // copy. The copies get ids of their own.
  EXPECT_EQ(files->duplicateFile("hero.png"), "hero 2.png");
  EXPECT_EQ(textOf(session.file("hero 2.meta.json")), "{}");
  const std::string copyId = files->byName("hero 2.png")->id;
  EXPECT_NE(copyId, pictureId);
  EXPECT_NE(files->byName("hero 2.meta.json")->id, files->byName("hero.meta.json")->id);
  // The original is copied again, and as 2 is taken the next is 3. A missing file gives an empty
  // name instead of a copy.
  EXPECT_EQ(files->duplicateFile("hero.png"), "hero 3.png");
  EXPECT_EQ(files->duplicateFile("missing.png"), "");

  setText(session, "big.font.json", "font");
  setText(session, "big.font.png", "atlas");
  setText(session, "big.ttf", "source");
  // A font brings its atlas and its source font file along. Companions that do not exist are not
  // made up, so there is no ".otf" copy.
  EXPECT_EQ(files->duplicateFile("big.font.json"), "big 2.font.json");
  EXPECT_EQ(textOf(session.file("big 2.font.png")), "atlas");
  EXPECT_EQ(textOf(session.file("big 2.ttf")), "source");
  EXPECT_EQ(session.file("big 2.otf"), nullptr);
}

TEST_F(FileGroups, FreeNameSkipsTakenCompanions) {
  setText(session, "hero 2.meta.json", "{}");
  // "hero 2.png" itself is free, but the copy's sidecar would hit "hero 2.meta.json", so the
  // number goes on to 3. Without a source file below there are no companions to place, and 2 will
  // do.
  EXPECT_EQ(files->freeName("hero", ".png", "hero.png"), "hero 3.png");
  EXPECT_EQ(files->freeName("fresh", ".png", ""), "fresh.png");
  EXPECT_EQ(files->freeName("hero", ".png", ""), "hero 2.png");
}

TEST_F(FileGroups, DeleteTrashesTheGroupAndUndoRestoresIt) {
  const std::string pictureId = files->byName("hero.png")->id;
  const std::string sidecarId = files->byName("hero.meta.json")->id;
  // One unknown name refuses the whole request, and the file that does exist is neither deleted
  // nor put in the trash.
  EXPECT_FALSE(files->deleteFiles({"hero.png", "nothing.png"}));
  EXPECT_NE(session.file("hero.png"), nullptr);
  EXPECT_TRUE(files->trash.empty());

  ASSERT_TRUE(files->deleteFile("hero.png"));
  EXPECT_EQ(session.file("hero.png"), nullptr);
  EXPECT_EQ(session.file("hero.meta.json"), nullptr);
  // The trash keeps the bytes, with the chosen file first and its companion after it.
  ASSERT_EQ(files->trash.size(), 2u);
  EXPECT_EQ(files->trash[0].name, "hero.png");
  EXPECT_EQ(files->trash[0].bytes, (std::vector<uint8_t>{'p', 'n', 'g'}));
  EXPECT_EQ(files->trash[1].name, "hero.meta.json");

  // Undo brings back the bytes and also the old ids, so the files count as the same ones as
  // before.
  ASSERT_TRUE(files->undo());
  EXPECT_EQ(files->byName("hero.png")->id, pictureId);
  EXPECT_EQ(files->byName("hero.meta.json")->id, sidecarId);
  EXPECT_EQ(textOf(session.file("hero.png")), "png");
}

// The sidecar is both chosen and a companion of the picture. It must be trashed once, giving 2
// entries and not 3.
TEST_F(FileGroups, DeletingAFileWithItsCompanionChosenToo) {
  ASSERT_TRUE(files->deleteFiles({"hero.png", "hero.meta.json"}));
  EXPECT_EQ(files->trash.size(), 2u);
  EXPECT_EQ(session.file("hero.meta.json"), nullptr);
}

}  // namespace
