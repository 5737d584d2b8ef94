// The projects folder: what its listing holds and in which order, the
// canonical form of places, and the remembered listing in the defaults.
#include "shells/linux/host/host_folder.h"

#include "shells/linux/host/host_folder_memory.h"
#include "shells/linux/host/tests/places_scratch.h"

namespace {

using namespace tavlo_host;
using ProjectsFolder = tavlo_host_test::PlacesScratch;

// What the listing test puts on disk: Project is a folder with a settings file, CloudProject a
// folder whose settings file is there as an .icloud placeholder, and Folder a bare one that is not
// to be listed.
enum class Kind { File, Folder, Project, CloudProject };
struct Item {
  std::string name;
  Kind kind;
  // Seconds since 1970. Items that leave this alone share one date, so their order comes from the
  // names.
  std::int64_t seconds = 1'000'000'000;
};
struct Listed {
  std::string name;
  std::string file;  // the last component of the project's path
  bool downloaded;
  bool isFolder;
  // Compares all four fields, which lets a whole listing be checked, order included, with one
  // EXPECT_EQ.
  friend bool operator==(const Listed&, const Listed&) = default;
};
// GoogleTest finds this by its name and argument type and uses it when a comparison fails. It has
// to stay in the namespace of Listed for that.
void PrintTo(const Listed& l, std::ostream* out) {
  *out << l.name << " (" << l.file << (l.downloaded ? "" : ", in the cloud") << (l.isFolder ? ", folder" : "") << ")";
}

struct ListingCase {
  const char* what;
  std::vector<Item> items;
  std::vector<Listed> expected;
};

TEST_F(ProjectsFolder, ListsProjectsNewestFirst) {
  // The second case has to stay second, because the loop checks its exact date by index.
  const std::vector<ListingCase> cases = {
      {"equal dates: name descending", {{"b.tavlo", Kind::File}, {"a.tavlo", Kind::File}},
       {{"b", "b.tavlo", true, false}, {"a", "a.tavlo", true, false}}},
      {"a second newer comes first", {{"b.tavlo", Kind::File}, {"a.tavlo", Kind::File, 1'000'000'001}},
       {{"a", "a.tavlo", true, false}, {"b", "b.tavlo", true, false}}},
      {"a placeholder beside its archive", {{".Game.tavlo.icloud", Kind::File}, {"Game.tavlo", Kind::File}},
       {{"Game", "Game.tavlo", true, false}}},
      {"a placeholder alone", {{".Game.tavlo.icloud", Kind::File}}, {{"Game", "Game.tavlo", false, false}}},
      {"hidden entries and strays", {{".old.tavlo", Kind::File}, {".hidden", Kind::Project}, {"notes.txt", Kind::File},
        {"Plain", Kind::Folder}}, {}},
      {"a folder project keeps its dot", {{"My.Game", Kind::Project}}, {{"My.Game", "My.Game", true, true}}},
      {"a folder named as an archive", {{"Game.tavlo", Kind::Project}}, {{"Game", "Game.tavlo", true, false}}},
      {"a folder project still in the cloud", {{"Game", Kind::CloudProject}, {"Game.tavlo", Kind::File, 999}},
       {{"Game", "Game", false, true}, {"Game", "Game.tavlo", true, false}}},
      {"names in normal form: e + accent sorts as é, above z",
       {{"e\u0301.tavlo", Kind::File}, {"z.tavlo", Kind::File}, {"\u00E9a.tavlo", Kind::File}},
       {{"\u00E9a", "\u00E9a.tavlo", true, false}, {"e\u0301", "e\u0301.tavlo", true, false},
        {"z", "z.tavlo", true, false}}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const ListingCase& listing = cases[c];
    // A folder for each case, so that the files of one do not turn up in the listing of the next.
    const std::string where = path("case" + std::to_string(c));
    makeFolder("case" + std::to_string(c));
    for (const Item& item : listing.items) {
      const std::string at = where + "/" + item.name;
      switch (item.kind) {
        case Kind::File:
          // The content is no archive, and the file is still expected in the listing, so an
          // archive is listed without having to be readable.
          put(at, "x");
          setModified(at, item.seconds);
          break;
        case Kind::Folder:
          std::filesystem::create_directories(at);
          break;
        case Kind::Project:
          std::filesystem::create_directories(at);
          put(at + "/settings.tavloproj", "{}");
          // The date goes on the settings file and not on the folder, whose own time is simply
          // when the test made it.
          setModified(at + "/settings.tavloproj", item.seconds);
          break;
        case Kind::CloudProject:
          std::filesystem::create_directories(at);
          // This placeholder is what makes the folder a project that is not downloaded. Its date
          // is left alone, while main.py gets the date of the case.
          put(at + "/.settings.tavloproj.icloud", "");
          put(at + "/main.py", "");
          setModified(at + "/main.py", item.seconds);
          break;
      }
    }
    std::vector<Listed> got;
    const auto projects = HostFolder(where, false).projects();
    for (const HostFolder::Project& project : projects) {
      // The check comes before the cut below: the path must begin with the folder and a slash, or
      // the substring would not be the last component.
      EXPECT_EQ(project.url.substr(0, where.size() + 1), where + "/") << listing.what;
      got.push_back({project.name, project.url.substr(where.size() + 1), project.downloaded, project.isFolder});
    }
    EXPECT_EQ(got, listing.expected) << listing.what;
    if (c == 1) {
      // The listing counts seconds from the start of 2001, which is 978'307'200 in Unix time. The
      // file's 1'000'000'001 therefore becomes 21'692'801.
      EXPECT_EQ(projects.at(0).modified, 1'000'000'001.0 - 978'307'200.0);
    }
  }
}

TEST_F(ProjectsFolder, MadeOrFoundAndUnreadable) {
  // Looking for a folder must not make it, which the next line checks on disk. The constructor
  // below does make it, with its missing parents.
  EXPECT_FALSE(HostFolder::existing(path("absent"), false).has_value());
  EXPECT_FALSE(exists(path("absent")));
  const HostFolder made(path("deep/er/Projects"), true);
  EXPECT_TRUE(std::filesystem::is_directory(path("deep/er/Projects")));
  EXPECT_TRUE(made.iCloud);
  ASSERT_TRUE(HostFolder::existing(path("deep/er/Projects"), false).has_value());
  put(path("file"), "not a folder");
  // A path that is a plain file neither throws in the constructor nor in the listing. It reads as
  // a folder without projects.
  EXPECT_TRUE(HostFolder(path("file"), false).projects().empty());
}

TEST_F(ProjectsFolder, CanonicalPlacesMeet) {
  // The /private prefix is dropped for places below /private/var and /private/tmp alone. Other
  // folders keep it, and so does /private/var itself, which is not below itself.
  EXPECT_EQ(HostFolder::canonical("/private/var/folders/x"), "/var/folders/x");
  // Dot segments and the closing slash go as well: a/../b/ becomes b.
  EXPECT_EQ(HostFolder::canonical("/private/tmp/a/../b/"), "/tmp/b");
  EXPECT_EQ(HostFolder::canonical("/private/Users/x"), "/private/Users/x");
  EXPECT_EQ(HostFolder::canonical("/private/var"), "/private/var");

  const HostFolder folder(path("Projects"), false);
  makeFolder("Projects/sub");
  // A second way to the same folder, so that the checks below compare places and not spellings.
  std::filesystem::create_directory_symlink(path("Projects"), path("link"));
  // Game.tavlo is never made in this test, so the answer comes from the path and does not need the
  // file to exist.
  EXPECT_TRUE(folder.contains(path("Projects/Game.tavlo")));
  EXPECT_TRUE(folder.contains(path("link/./Game.tavlo")));
  EXPECT_TRUE(folder.contains(path("Projects/sub/../Game.tavlo")));
  // Just the direct children count. A file one level deeper is outside, and so is the folder
  // itself.
  EXPECT_FALSE(folder.contains(path("Projects/sub/Game.tavlo")));
  EXPECT_FALSE(folder.contains(path("Projects")));
  EXPECT_FALSE(folder.contains(path("Elsewhere/Game.tavlo")));
}

TEST_F(ProjectsFolder, MemoryKeepsTheListingAsJsonBytes) {
  HostFolderMemory memory{defaults()};
  EXPECT_FALSE(memory.recall().has_value());

  // An empty listing is remembered as such and must come back as a listing, unlike the nothing
  // recalled above. The closing slash is gone when the path returns.
  memory.remember(path("Cloud/"), {});
  auto recalled = memory.recall();
  ASSERT_TRUE(recalled.has_value());
  EXPECT_EQ(recalled->url, path("Cloud"));
  EXPECT_TRUE(recalled->projects.empty());

  // The quarter second is exact in binary, so the date can be searched for as text and compared
  // for equality afterwards. The second project carries the distant past date, which has to
  // survive the round trip too.
  const std::vector<HostFolder::Project> listing = {
      {path("Cloud/Game.tavlo"), "Game", 787'000'000.25, false, false},
      {path("Cloud/Maze"), "Maze", kDistantPastDate, true, true},
  };
  memory.remember(path("Cloud"), listing);
  const auto bytes = defaults().bytes(HostFolderMemory::key);
  ASSERT_TRUE(bytes.has_value());
  const std::string json(bytes->begin(), bytes->end());
  EXPECT_NE(json.find("\"modified\":787000000.25"), std::string::npos) << json;
  // A project is stored by its last component, and recall joins it to the listing's path again, as
  // the comparison with the full paths below shows.
  EXPECT_NE(json.find("\"file\":\"Game.tavlo\""), std::string::npos) << json;
  // The first slash in the text must be the one in the first escaped pair, so it lies one place
  // after the backslash. An unescaped slash further forward would make the left side smaller.
  EXPECT_EQ(json.find('/'), json.find("\\/") + 1) << json;
  EXPECT_EQ(json.find(' '), std::string::npos) << json;
  recalled = memory.recall();
  ASSERT_TRUE(recalled.has_value());
  EXPECT_EQ(recalled->projects, listing);

  memory.forget();
  EXPECT_FALSE(memory.recall().has_value());
  // Forgetting takes the key out of the defaults and does not store an empty value there.
  EXPECT_EQ(defaults().value(HostFolderMemory::key), nullptr);
}

TEST_F(ProjectsFolder, MemoryThatDoesNotDecodeIsNone) {
  HostFolderMemory memory{defaults()};
  // After the text that is no JSON, each entry has one thing wrong: no path, an empty path, a
  // project without isFolder, a date given as text, and a file name that climbs out of the folder.
  // One bad project spoils the whole memory instead of being skipped.
  const std::vector<std::string> unreadable = {
      "not json",
      R"({"projects":[]})",
      R"({"path":"","projects":[]})",
      R"({"path":"\/p","projects":[{"file":"a.tavlo","name":"a","modified":1,"downloaded":true}]})",
      R"({"path":"\/p","projects":[{"file":"a.tavlo","name":"a","modified":"1","downloaded":true,"isFolder":false}]})",
      R"({"path":"\/p","projects":[{"file":"..\/..\/etc","name":"a","modified":1,"downloaded":true,"isFolder":true}]})",
  };
  for (const std::string& json : unreadable) {
    defaults().set(HostFolderMemory::key, DefaultBytes{std::vector<std::uint8_t>(json.begin(), json.end())});
    EXPECT_FALSE(memory.recall().has_value()) << json;
    // Recall does not clear what it cannot decode. The value stays until something else is stored
    // or the memory is forgotten.
    EXPECT_NE(defaults().value(HostFolderMemory::key), nullptr) << "left in place";
  }
  // The JSON itself is well formed, with a path and an empty listing. It is refused because it is
  // stored as a string and not as DefaultBytes.
  defaults().set(HostFolderMemory::key, std::string(R"({"path":"\/p","projects":[]})"));
  EXPECT_FALSE(memory.recall().has_value()) << "a text, not bytes";
}

}  // namespace
