// The recent projects: their order and limit, taking entries over, entries
// that follow the Documents folder, the file they are kept in, and where a
// listed project is found now.
#include "shells/linux/host/host_recents.h"

#include "editor/base/operation_text.h"
#include "shells/linux/host/tests/places_scratch.h"

namespace {

using namespace tavlo_host;

// The lists share one file in the scratch folder. Building a second list from it stands for the
// next start and shows what was really saved.
class Recents : public tavlo_host_test::PlacesScratch {
 protected:
  std::string file() const { return path("app/recents.json"); }
  // Reads the file as it is at the moment of the call. The documents folder is a parameter so that
  // a test can move it between two lists.
  HostRecents list(const std::string& documents) const {
    return HostRecents(file(), documents, [] { return HintPlaces{}; });
  }
  // A project archive at the path, made with its folders.
  std::string project(const std::string& name) {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    put(path(name), "x");
    return path(name);
  }
  static std::vector<std::string> paths(const HostRecents& recents) {
    std::vector<std::string> out;
    for (const auto& recent : recents.recents()) out.push_back(recent.path);
    return out;
  }
};

TEST_F(Recents, RecordingPutsFirstAndKeepsSixty) {
  HostRecents recents = list(path("Documents"));
  const std::string a = project("a.tavlo");
  const std::string b = project("b.tavlo");
  recents.record(a);
  recents.record(b);
  // The order is now b, a, so the last entry is a, and this is the date of its first recording.
  const HostDate before = recents.recents().back().lastOpened;
  // "./a.tavlo" is the same project spelled differently. It must move the existing entry to the
  // front and not add a second one.
  recents.record(path("./a.tavlo"));
  EXPECT_EQ(paths(recents), (std::vector<std::string>{a, b}));
  // Not strictly greater, since two recordings can fall on the same clock reading.
  EXPECT_GE(recents.recents().front().lastOpened, before);
  EXPECT_EQ(recents.recents().front().name, "a");

  recents.record(path("gone.tavlo"));
  EXPECT_EQ(recents.recents().size(), 2u) << "nothing at the path, nothing recorded";

  // The list holds a, b. With 59 more there would be 61 entries, one over the limit, so b falls
  // off the end and a becomes the last.
  for (int i = 0; i < 59; ++i) recents.record(project("p" + std::to_string(i) + ".tavlo"));
  ASSERT_EQ(recents.recents().size(), HostRecents::limit);
  EXPECT_EQ(recents.recents().front().path, path("p58.tavlo"));
  EXPECT_EQ(recents.recents().back().path, a) << "b, the oldest, dropped";
  EXPECT_FALSE(recents.contains(b));
  EXPECT_EQ(list(path("Documents")).recents().size(), HostRecents::limit) << "saved";
}

TEST_F(Recents, AdoptingAppendsWithItsDate) {
  HostRecents recents = list(path("Documents"));
  const std::string a = project("a.tavlo");
  recents.record(a);
  // Adopting never moves or redates a project that is already listed, and it refuses a path with
  // nothing at it.
  EXPECT_FALSE(recents.adopt(a, 5));
  EXPECT_FALSE(recents.adopt(path("gone.tavlo"), 5));
  EXPECT_TRUE(recents.adopt(project("old.tavlo"), 12.5));
  EXPECT_EQ(recents.recents().back().path, path("old.tavlo"));
  EXPECT_EQ(recents.recents().back().lastOpened, 12.5);
  // Two entries and 58 more fill the list to sixty. Recording would push the oldest out, but
  // adopting adds at the end and is refused when there is no room. The file exists, so the limit
  // is the only reason left.
  for (int i = 0; i < 58; ++i) recents.record(project("p" + std::to_string(i) + ".tavlo"));
  EXPECT_FALSE(recents.adopt(project("late.tavlo"), 1)) << "the list holds sixty";
  EXPECT_FALSE(recents.contains(path("late.tavlo")));
}

TEST_F(Recents, EntriesInDocumentsFollowTheFolder) {
  project("Documents/Games/Maze.tavlo");
  {
    HostRecents recents = list(path("Documents"));
    recents.record(path("Documents/Games/Maze.tavlo"));
  }
  const std::string json = read(file());
  EXPECT_NE(json.find("\"documentsRelativePath\":\"Games\\/Maze.tavlo\""), std::string::npos) << json;
  std::string escaped;
  // The file writes each "/" as "\/", so the expected path needs the same form before it can be
  // searched for.
  for (const char c : path("Documents/Games/Maze.tavlo")) escaped += c == '/' ? std::string("\\/") : std::string(1, c);
  EXPECT_NE(json.find("\"path\":\"" + escaped + "\""), std::string::npos) << json;

  // The same relative path, Games/Maze.tavlo, now exists under another Documents folder. The old
  // file is still on disk, yet the entry follows the new folder and the old path is no longer
  // listed.
  const std::string moved = project("Moved Documents/Games/Maze.tavlo");
  HostRecents recents = list(path("Moved Documents"));
  EXPECT_EQ(paths(recents), std::vector<std::string>{moved});
  EXPECT_TRUE(recents.contains(moved));
  EXPECT_FALSE(recents.contains(path("Documents/Games/Maze.tavlo")));
  const HostRecents::Place place = recents.resolve(moved);
  EXPECT_EQ(place.kind, HostRecents::Place::Kind::Here);
  EXPECT_EQ(place.url, moved);
}

TEST_F(Recents, TheFileIsReadWholeOrNotAtAll) {
  const std::string a = project("a.tavlo");
  // A valid entry that goes in front of each bad one below, so an empty list proves that one bad
  // entry discards the good one too.
  const std::string entry = R"({"bookmark":"","name":"A","lastOpened":1.5,"path":")" + a + R"("})";
  makeFolder("app");
  put(file(), "[" + entry + "]");
  {
    HostRecents recents = list(path("Documents"));
    ASSERT_EQ(recents.recents().size(), 1u);
    EXPECT_EQ(recents.recents()[0].name, "A");
    EXPECT_EQ(recents.recents()[0].lastOpened, 1.5);
    const auto place = recents.resolve(a);
    EXPECT_EQ(place.kind, HostRecents::Place::Kind::Here) << "an empty bookmark resolves from the path";
    EXPECT_EQ(place.url, a);
  }
  // In turn: no path, a date given as text, a bookmark that is not complete base64, and a number
  // as the location hint.
  const std::vector<std::string> unreadable = {
      R"({"bookmark":"","name":"B","lastOpened":2})",
      R"({"bookmark":"","name":"B","lastOpened":"2","path":"\/b"})",
      R"({"bookmark":"abc","name":"B","lastOpened":2,"path":"\/b"})",
      R"({"bookmark":"","name":"B","lastOpened":2,"path":"\/b","locationHint":7})",
  };
  for (const std::string& bad : unreadable) {
    put(file(), "[" + entry + "," + bad + "]");
    HostRecents recents = list(path("Documents"));
    EXPECT_TRUE(recents.recents().empty()) << bad;
    EXPECT_EQ(read(file()), "[" + entry + "," + bad + "]") << "left in place on reading";
  }
  HostRecents recents = list(path("Documents"));
  const std::string b = project("b.tavlo");
  // Recording saves the list as it is in memory. The failed read left that empty, so the file now
  // holds b alone and the readable entry A is gone as well.
  recents.record(b);
  EXPECT_EQ(list(path("Documents")).recents().size(), 1u);
  EXPECT_EQ(read(file()).find("\"name\":\"A\""), std::string::npos);
}

TEST_F(Recents, BookmarksThatRepeatThePathAreWrittenEmpty) {
  const std::string a = project("a.tavlo");
  // The bookmark here is the path in base64. Searching for that text shows whether the path was
  // stored twice.
  const std::string encoded = tvu::ops::base64(a.data(), a.size());
  list(path("Documents")).record(a);
  const std::string json = read(file());
  EXPECT_NE(json.find(R"("bookmark":"")"), std::string::npos) << json;
  EXPECT_EQ(json.find(encoded), std::string::npos) << "the path is not kept a second time";
  {
    HostRecents again = list(path("Documents"));
    EXPECT_EQ(paths(again), std::vector<std::string>{a});
    const auto place = again.resolve(a);
    EXPECT_EQ(place.kind, HostRecents::Place::Kind::Here);
    EXPECT_EQ(place.url, a);
  }
  // A file that spells the bookmark out reads as it always did: the bookmark
  // names where the project is, not the stale "path".
  const std::string b = project("b.tavlo");
  // The entry is listed under its old path while the bookmark names b. resolve() is asked with the
  // listed path and answers with the bookmark's.
  put(file(), R"([{"bookmark":")" + tvu::ops::base64(b.data(), b.size()) + R"(","name":"B","lastOpened":2,"path":")" +
                  path("old/b.tavlo") + R"("}])");
  HostRecents old = list(path("Documents"));
  const auto place = old.resolve(path("old/b.tavlo"));
  EXPECT_EQ(place.kind, HostRecents::Place::Kind::Here);
  EXPECT_EQ(place.url, b);
}

TEST_F(Recents, ForgettingWritesOnlyWhatChanged) {
  HostRecents recents = list(path("Documents"));
  const std::string a = project("a.tavlo");
  recents.record(a);
  // An old, known time is put on the file so that a rewrite shows as a change. Forgetting a path
  // that is not listed must leave it alone.
  setModified(file(), 1'000'000);
  recents.forget(path("b.tavlo"));
  EXPECT_EQ(modifiedSeconds(file()), 1'000'000);
  recents.forget(a);
  EXPECT_NE(modifiedSeconds(file()), 1'000'000);
  EXPECT_TRUE(list(path("Documents")).recents().empty());
}

TEST_F(Recents, ResolvingTellsWhereTheProjectIs) {
  HostRecents recents = list(path("Documents"));
  const std::string a = project("a.tavlo");
  recents.record(a);
  makeFolder("Maze");
  put(path("Maze/settings.tavloproj"), "{}");
  recents.record(path("Maze"));
  makeFolder("Cloudy");
  put(path("Cloudy/settings.tavloproj"), "{}");
  recents.record(path("Cloudy"));
  // The placeholder stands for a main.py still in the cloud. It is added after recording, and it
  // alone makes this folder Downloading where Maze, built the same way, is Here.
  put(path("Cloudy/.main.py.icloud"), "");

  EXPECT_EQ(recents.resolve(path("Maze")).kind, HostRecents::Place::Kind::Here);
  // The order is Cloudy, Maze, a. A project folder is listed under its folder name.
  EXPECT_EQ(recents.recents()[1].name, "Maze");
  const auto cloudy = recents.resolve(path("Cloudy"));
  EXPECT_EQ(cloudy.kind, HostRecents::Place::Kind::Downloading);
  EXPECT_EQ(cloudy.url, path("Cloudy"));
  EXPECT_EQ(recents.resolve(path("unlisted.tavlo")).kind, HostRecents::Place::Kind::Missing);
  std::filesystem::remove(a);
  EXPECT_EQ(recents.resolve(a).kind, HostRecents::Place::Kind::Missing);
  EXPECT_TRUE(recents.contains(a)) << "a missing project stays listed until the person acts";
}

TEST_F(Recents, RelocatingKeepsThePosition) {
  HostRecents recents = list(path("Documents"));
  const std::string a = project("a.tavlo");
  const std::string b = project("b.tavlo");
  const std::string c = project("c.tavlo");
  recents.record(a);
  recents.record(b);
  recents.record(c);
  // The file moves first and the list is told afterwards: relocating to a path with nothing at it
  // changes nothing, as the last step here shows.
  std::filesystem::rename(b, path("Renamed.tavlo"));
  recents.relocate(b, path("Renamed.tavlo"));
  EXPECT_EQ(paths(recents), (std::vector<std::string>{c, path("Renamed.tavlo"), a}));
  EXPECT_EQ(recents.recents()[1].name, "Renamed");
  EXPECT_EQ(recents.resolve(path("Renamed.tavlo")).kind, HostRecents::Place::Kind::Here);

  // The list is c, Renamed, a. The entry of a takes over c's path and keeps its place at the end,
  // and the earlier entry for c goes, which leaves Renamed, c.
  recents.relocate(a, c);
  EXPECT_EQ(paths(recents), (std::vector<std::string>{path("Renamed.tavlo"), c})) << "the destination once";

  recents.relocate(path("never.tavlo"), project("new.tavlo"));
  EXPECT_EQ(recents.recents().front().path, path("new.tavlo")) << "an unknown old path records the new one";
  recents.relocate(c, path("nowhere.tavlo"));
  EXPECT_TRUE(recents.contains(c)) << "no bookmark, nothing changes";
}

}  // namespace
