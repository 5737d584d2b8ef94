// The store of unsaved projects: safe file names, the sidecar, listing and
// looking up, and what a failed write leaves.
#include "shells/linux/host/unsaved_places.h"

#include "shells/linux/host/tests/places_scratch.h"

namespace {

using namespace tavlo_host;
using Unsaved = tavlo_host_test::PlacesScratch;

// Each character that is not a letter, mark, digit, hyphen or underscore turns into one
// underscore, so "../x" becomes "___x" and can't climb out of the folder. The stray byte 0xFF is
// not valid UTF-8 and also counts as one character. An empty id still needs a file name, hence
// "untitled".
TEST(UnsavedId, KeepsLettersMarksAndDigitsOfAnyScript) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a/b c", "a_b_c"},
      {"", "untitled"},
      {"\u00E9" "1-_", "\u00E9" "1-_"},
      {"e\u0301\u0662\u4E2D", "e\u0301\u0662\u4E2D"},
      {"../x", "___x"},
      {"\xFF" "a", "_a"},
      {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
  };
  for (const auto& [id, safe] : cases) EXPECT_EQ(safeUnsavedId(id), safe) << id;
}

TEST_F(Unsaved, WritesListsAndLooksUp) {
  const UnsavedPlaces store{path("app")};
  // Both file names come from the safe form of the id, while the sidecar keeps the id as given.
  // That is the only place "a/b c" can be read back from, since "a_b_c" could stand for several
  // ids.
  ASSERT_TRUE(store.write(bytes("archive"), "a/b c", "Maze"));
  EXPECT_EQ(namesIn(path("app/Unsaved")), (std::vector<std::string>{"a_b_c.json", "a_b_c.tavlo"}));
  EXPECT_EQ(read(path("app/Unsaved/a_b_c.tavlo")), "archive");
  // The sidecar is compared byte for byte: the slash is written escaped and "id" comes before
  // "name".
  EXPECT_EQ(read(path("app/Unsaved/a_b_c.json")), R"({"id":"a\/b c","name":"Maze"})");

  const auto found = store.lookup("unsaved:a/b c");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->id, "a/b c");
  EXPECT_EQ(found->name, "Maze");
  EXPECT_EQ(found->file, path("app/Unsaved/a_b_c.tavlo"));
  EXPECT_FALSE(store.lookup("a/b c").has_value()) << "no prefix";
  EXPECT_FALSE(store.lookup("unsaved:a_b_c").has_value()) << "the sidecar's id, not the file's";
  EXPECT_FALSE(store.lookup("unsaved:other").has_value());

  ASSERT_TRUE(store.write(bytes("blank"), "", "Blank"));
  EXPECT_TRUE(exists(path("app/Unsaved/untitled.tavlo")));

  store.remove("a/b c");
  // Removing an id that is already gone does nothing, and the untitled project beside it stays.
  store.remove("a/b c");
  EXPECT_EQ(namesIn(path("app/Unsaved")), (std::vector<std::string>{"untitled.json", "untitled.tavlo"}));
}

// An entry needs two files: a sidecar that parses and holds an id, and the archive beside it. Of
// the files put here only x, y and b have both, so three entries come back.
TEST_F(Unsaved, EntriesNewestFirstAndStraysIgnored) {
  const UnsavedPlaces store{path("app")};
  const std::string folder = store.folder();
  put(folder + "/x.json", R"({"id":"x"})");
  put(folder + "/x.tavlo", "1");
  // x and b get the same time on purpose, so that their order can come only from the tie-break by
  // name. y is one second newer and leads the list.
  setModified(folder + "/x.tavlo", 1'000'000'000);
  put(folder + "/y.json", R"({"id":"y","name":"Newer"})");
  put(folder + "/y.tavlo", "2");
  setModified(folder + "/y.tavlo", 1'000'000'001);
  // A name that is not a string is treated like a missing one: the entry is still listed, under
  // "My Game", as x is.
  put(folder + "/b.json", R"({"id":"b","name":7})");
  put(folder + "/b.tavlo", "3");
  setModified(folder + "/b.tavlo", 1'000'000'000);
  put(folder + "/notes.txt", "stray");
  // From here on each project lacks one thing: lonely its archive, noside its sidecar, noid its
  // id, and bad a sidecar that parses.
  put(folder + "/lonely.json", R"({"id":"lonely"})");
  put(folder + "/noside.tavlo", "no sidecar");
  put(folder + "/noid.json", R"({"name":"No id"})");
  put(folder + "/noid.tavlo", "4");
  put(folder + "/bad.json", "[1,2");
  put(folder + "/bad.tavlo", "5");

  const auto entries = store.entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].id, "y");
  EXPECT_EQ(entries[0].name, "Newer");
  // The entry's time is the file's time less 978307200, the seconds from the start of 1970 to the
  // start of 2001, so 1000000001 is listed as 21692801.
  EXPECT_EQ(entries[0].modified, 1'000'000'001.0 - 978'307'200.0);
  EXPECT_EQ(entries[1].id, "b") << "equal dates in name order";
  EXPECT_EQ(entries[1].name, "My Game");
  EXPECT_EQ(entries[2].id, "x");
  EXPECT_EQ(entries[2].name, "My Game");
  EXPECT_TRUE(exists(folder + "/noside.tavlo")) << "never removed by the store";
}

// A version kept because its file could not be written: one entry per file,
// rewritten in place, naming the file and what the window last knew was in it.
TEST_F(Unsaved, KeptVersionsNameTheirFileOneEntryEach) {
  const UnsavedPlaces store{path("app")};
  ASSERT_TRUE(store.write(bytes("new"), "N", "New Game"));
  ASSERT_TRUE(store.keep(bytes("first"), "/games/Game.tavlo", "Game", "d1", false));
  ASSERT_TRUE(store.keep(bytes("second"), "/games/Game.tavlo", "Game", "d1", false));
  // Same name, other path: the entry's id is made from the path, so this does not overwrite the
  // version kept for Game.tavlo.
  ASSERT_TRUE(store.keep(bytes("other"), "/games/Other.tavlo", "Game", "", false));
  ASSERT_TRUE(store.keep(bytes("maze"), "/games/Maze", "Maze", "d2", true));
  // The four are N, Game.tavlo, Other.tavlo and Maze; the second keep of Game.tavlo replaced the
  // first.
  EXPECT_EQ(store.entries().size(), 4u) << "a file keeps one entry, however often it is kept";
  EXPECT_NE(UnsavedPlaces::recoveryId("/games/Game.tavlo"), UnsavedPlaces::recoveryId("/games/Other.tavlo"));

  const auto kept = store.keptFor("/games/Game.tavlo");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(read(kept->file), "second");
  EXPECT_EQ(kept->name, "Game");
  EXPECT_EQ(kept->base, "d1");
  EXPECT_EQ(kept->id, UnsavedPlaces::recoveryId("/games/Game.tavlo"));
  EXPECT_FALSE(kept->folder);
  const auto folder = store.keptFor("/games/Maze");
  ASSERT_TRUE(folder.has_value());
  EXPECT_TRUE(folder->folder) << "a project folder's stays a folder's";
  EXPECT_TRUE(store.lookup("unsaved:" + kept->id).has_value()) << "listed and opened as the unsaved are";
  EXPECT_FALSE(store.keptFor("/games/New.tavlo").has_value());
  EXPECT_FALSE(store.keptFor("").has_value()) << "a project without a place is no kept version";
  const auto fresh = store.lookup("unsaved:N");
  ASSERT_TRUE(fresh.has_value());
  // A project written the ordinary way has no place, which tells it apart from a kept version in
  // the same folder.
  EXPECT_TRUE(fresh->place.empty());

  store.remove(kept->id);
  EXPECT_FALSE(store.keptFor("/games/Game.tavlo").has_value());
  EXPECT_TRUE(store.keptFor("/games/Other.tavlo").has_value());
}

// The sidecar goes first, so a failure there stops the write before an archive exists that no
// listing would show.
TEST_F(Unsaved, AFailedSidecarWritesNoArchive) {
  const UnsavedPlaces store{path("app")};
  // A folder where the sidecar goes makes its write fail.
  std::filesystem::create_directories(path("app/Unsaved/p.json/inside"));
  EXPECT_FALSE(store.write(bytes("archive"), "p", "P"));
  EXPECT_FALSE(exists(path("app/Unsaved/p.tavlo")));
  // Now the archive's own path is blocked by a folder. The sidecar's path is free, yet write must
  // still report failure.
  std::filesystem::create_directories(path("app/Unsaved/q.tavlo/inside"));
  EXPECT_FALSE(store.write(bytes("archive"), "q", "Q"));
}

}  // namespace
