// The home catalogues over fixture resource folders (the lists as the home
// view's accessibility tree shows them, covers now and in later loop turns),
// what a catalogue request names by route, new projects with a new identity,
// project covers and free archive names.
#include "shells/linux/host/host_home.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "editor/capi/tvu.h"
#include "editor/home/basics/starters.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "test-support/png_writer.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host::Bytes;
using tavlo_host::HostHome;

// Gives each test a home view of the core over the scratch resource folders. Tests write manifests
// and covers, let HostHome fill the view and then ask the view itself what it holds.
class HostHomeTest : public tavlo_host_test::ResourceScratch {
 protected:
  void SetUp() override {
    ResourceScratch::SetUp();
    home_ = tvu_view_create(TVU_VIEW_HOME, nullptr);
    ASSERT_NE(home_, nullptr);
  }
  void TearDown() override {
    // The view goes before the base class clears up, in the reverse of the order in which SetUp
    // made things.
    tvu_view_destroy(home_);
    ResourceScratch::TearDown();
  }

  void cover(const std::string& name) { file("bundle/Covers/" + name + ".png", tavlo_test::solidPng(4, 4)); }
  bool hasCover(std::uint32_t section, const std::string& id) {
    return tvu_home_has_cover(home_, section, id.c_str()) != 0;
  }
  // The names of the view's accessibility nodes, in tree order.
  std::vector<std::string> accessNames() {
    std::vector<std::string> names;
    // Builds the tree anew and answers the number of nodes, which are then read by index. The tree
    // describes the last layout, so call layOut first.
    const std::uint32_t count = tvu_view_access_build(home_);
    for (std::uint32_t index = 0; index < count; ++index) {
      TVUAccessNode node{};
      // Nodes without a label say nothing about the lists and are passed over. The label is
      // copied, so the names stay good when the tree is built again.
      if (tvu_view_access_node(home_, index, &node) && node.label != nullptr && node.label[0] != '\0') {
        names.emplace_back(node.label);
      }
    }
    return names;
  }
  // Lays the view out at a window's size so that its tree is current.
  void layOut() {
    tvu_view_set_size(home_, 1080, 780);
    tvu_view_frame(home_, 0);
  }

  TVUViewHandle* home_ = nullptr;
  // Runs queued work when a test calls runDue, so the covers set at once can be checked apart from
  // those set in later turns.
  tavlo_host::ManualLoop loop_;
};

// The cover's resource has the same name as the snippet, so cover(id) puts in place exactly the
// image this entry asks for.
std::string snippet(const char* id, const char* category) {
  return std::string(R"({"id":")") + id + R"(","category":")" + category + R"(","covers":[{"resourceName":")" + id +
         R"("}]})";
}

TEST_F(HostHomeTest, SampleGamesFollowTheGamesListAndSkipAMissingManifest) {
  // The id 7 is a number and is dropped from the list. The game b stays in the list although it
  // has no manifest, so filling the catalogue has to get past it and still reach c.
  file("bundle/Games.json", R"([{"id":"a"},{"id":"b"},{"id":7},{"id":"c"}])");
  file("bundle/a.json", R"([{"id":"a1","title":"Alpha One"},{"id":"a2","title":"Alpha Two"}])");
  file("bundle/c.json", R"([{"id":"c1","title":"Gamma","description":"The last"}])");
  file("bundle/Starters.json", R"([{"id":"StarterBlank","title":"Blank"}])");
  EXPECT_EQ(HostHome::games(), (std::vector<std::string>{"a", "b", "c"}));

  HostHome::fillCatalog(home_, loop_, nullptr);
  layOut();
  // The tree holds other labels as well, the starter's among them, so the sample games are picked
  // out by words from their titles.
  std::vector<std::string> games;
  for (const std::string& name : accessNames()) {
    if (name.find("Alpha") != std::string::npos || name.find("Gamma") != std::string::npos) games.push_back(name);
  }
  // Stops here if an item is missing, because the checks below read the list by index. Their order
  // is that of the games list, a before c.
  ASSERT_EQ(games.size(), 3u) << ::testing::PrintToString(accessNames());
  EXPECT_NE(games[0].find("Alpha One"), std::string::npos);
  EXPECT_NE(games[1].find("Alpha Two"), std::string::npos);
  EXPECT_NE(games[2].find("Gamma"), std::string::npos);
}

TEST_F(HostHomeTest, ATitleThatIsNoTextListsTheItemUnderItsId) {
  file("bundle/Games.json", R"([{"id":"a"}])");
  file("bundle/a.json", R"([{"id":"NumberedGame","title":12}])");
  HostHome::fillCatalog(home_, loop_, nullptr);
  layOut();
  const auto names = accessNames();
  EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                          [](const std::string& name) { return name.find("NumberedGame") != std::string::npos; }))
      << ::testing::PrintToString(names);
  // The title lookup says that there is none and does not offer the id. Falling back to the id is
  // the list's own doing.
  EXPECT_EQ(HostHome::title(HostHome::kGameRoute, "NumberedGame"), std::nullopt);
}

// Snippets in the categories x, x, y, x, y.
class SnippetCovers : public HostHomeTest {
 protected:
  void SetUp() override {
    HostHomeTest::SetUp();
    // s1 opens category x and s3 opens y. These two are the ones to get their covers first.
    file("bundle/Snippets.json", "[" + snippet("s1", "x") + "," + snippet("s2", "x") + "," + snippet("s3", "y") +
                                     "," + snippet("s4", "x") + "," + snippet("s5", "y") + "]");
    for (const char* id : {"s1", "s2", "s3", "s4", "s5"}) cover(id);
  }
  std::vector<bool> covers() {
    std::vector<bool> set;
    for (const char* id : {"s1", "s2", "s3", "s4", "s5"}) set.push_back(hasCover(TVU_HOME_SNIPPETS, id));
    return set;
  }
};

TEST_F(SnippetCovers, TheFirstOfEachCategoryNowTheRestInOneLaterTurn) {
  // The function is asked for the view when a later turn comes, so that work queued earlier does
  // not hold on to a view that is gone.
  HostHome::fillCatalog(home_, loop_, [this] { return home_; });
  EXPECT_EQ(covers(), (std::vector<bool>{true, false, true, false, false}));
  loop_.runDue();
  // The three left over, s2, s4 and s5, fit into one turn, which takes up to four.
  EXPECT_EQ(covers(), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(SnippetCovers, AGoneHomeViewGetsNoLaterCovers) {
  // The view still exists here, but the function says it is gone. The first covers are set
  // directly on the view passed in, so they appear all the same.
  HostHome::fillCatalog(home_, loop_, [] { return static_cast<TVUViewHandle*>(nullptr); });
  loop_.runDue();
  // A second turn shows that the rest was dropped and not merely put off.
  loop_.runDue();
  EXPECT_EQ(covers(), (std::vector<bool>{true, false, true, false, false}));
}

TEST_F(SnippetCovers, WithoutAliveEveryCoverIsSetAtOnce) {
  // Without a function there is no way to ask later whether the view still lives, so nothing is
  // left to the loop, which this test never runs.
  HostHome::fillCatalog(home_, loop_, nullptr);
  EXPECT_EQ(covers(), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(SnippetCovers, LongCategoriesLoadFourATurn) {
  std::string list = "[";
  for (int n = 0; n < 10; ++n) {
    const std::string id = "k" + std::to_string(n);
    list += (n ? "," : "") + snippet(id.c_str(), "x");
    cover(id);
  }
  // Replaces the list that SetUp wrote with ten snippets of one category, so there is a single
  // first cover and nine remain for later.
  file("bundle/Snippets.json", list + "]");
  HostHome::fillCatalog(home_, loop_, [this] { return home_; });
  auto count = [this] {
    int set = 0;
    for (int n = 0; n < 10; ++n) set += hasCover(TVU_HOME_SNIPPETS, "k" + std::to_string(n)) ? 1 : 0;
    return set;
  };
  // The count goes 1, 5, 9, 10: one at once, then two full turns of four and a last turn with the
  // one that is left.
  EXPECT_EQ(count(), 1);
  loop_.runDue();
  EXPECT_EQ(count(), 5);
  loop_.runDue();
  EXPECT_EQ(count(), 9);
  loop_.runDue();
  EXPECT_EQ(count(), 10);
}

TEST_F(HostHomeTest, NamesAndOriginsByRoute) {
  // The manifest spells the key "license" and the origin below spells it "licence". In x.json both
  // are present, and the value of "license" is the one that is used.
  file("bundle/Starters.json", R"([{"id":"StarterBlank","title":"Blank","version":"2","license":"CC0"}])");
  file("bundle/x.json",
       R"([{"id":"x","title":"X","license":"CC0","licence":"MIT"},{"id":"x","title":"Second X"}])");
  file("bundle/Snippets.json", R"([{"id":"jump","title":"Jump/Fall","licence":"MIT"}])");
  struct NameCase {
    // As the origins below show, 0 is a starter, 1 a sample and 2 a snippet. Route 3 has no
    // origin.
    std::uint32_t route;
    const char* id;
    // The request's setup as JSON text. A name in it counts if it is a text that is not empty;
    // otherwise the name is chosen by route.
    std::optional<std::string> setup;
    std::string expected;
  };
  const NameCase names[] = {
      {0, "StarterBlank", std::nullopt, "My Game"},
      {0, "StarterBlank", R"({"name":"Rocket"})", "Rocket"},
      {0, "StarterBlank", R"({"name":""})", "My Game"},
      {0, "StarterBlank", "not json", "My Game"},
      {1, "x", std::nullopt, "X"},
      {1, "unknown", std::nullopt, "unknown"},
      {2, "jump", R"({"name":5})", "Jump/Fall"},
  };
  // Without a usable name a starter becomes "My Game" and not its own title "Blank", while a
  // sample or snippet takes its title. An unknown id stands for itself. The slash in Jump/Fall
  // stays, as no file name is made here.
  for (const NameCase& c : names) EXPECT_EQ(HostHome::name(c.route, c.id, c.setup), c.expected) << c.expected;

  EXPECT_EQ(HostHome::origin(3, "x"), std::nullopt);
  // Route 3 still looks its title up in the manifest named by the id.
  EXPECT_EQ(HostHome::title(3, "x"), "X");
  // The id x is listed twice and the first entry wins, so the title is X. The keys come out in
  // alphabetical order, which lets the whole text be compared.
  EXPECT_EQ(HostHome::origin(1, "x"), R"({"id":"x","kind":"sample","licence":"CC0","title":"X"})");
  EXPECT_EQ(HostHome::origin(0, "StarterBlank"),
            R"({"id":"StarterBlank","kind":"starter","licence":"CC0","title":"Blank","version":"2"})");
  EXPECT_EQ(HostHome::origin(2, "jump"), R"({"id":"jump","kind":"snippet","licence":"MIT","title":"Jump\/Fall"})");
  // An item that no manifest lists still gets an origin, with its id as the title and no licence
  // at all.
  EXPECT_EQ(HostHome::origin(2, "gone"), R"({"id":"gone","kind":"snippet","title":"gone"})");
}

TEST(HostHomeStarters, ListedGuideStepsAreTheStepsOfTheGuideEachStarterOpensWith) {
  // The archives are handed over by a function and not read from disk, so this test needs neither
  // the scratch folders nor a view.
  const std::map<std::string, Bytes> archives = {
      {"WithGuide", tavlo_test::ZipWriter()
                        .add("settings.tavloproj", R"({"name":"A"})")
                        .add("guide.json", R"({"title":"G","steps":[{"title":"Run it"},{"text":"untitled"},)"
                                           R"({"title":"Change it"}]})")
                        .finish()},
      {"WithoutGuide", tavlo_test::ZipWriter().add("settings.tavloproj", R"({"name":"B"})").finish()},
      {"BrokenGuide", tavlo_test::ZipWriter().add("guide.json", "{steps").finish()},
  };
  // Steps listed by hand are stale whatever they say: the guides decide.
  const std::string list =
      R"([{"id":"WithGuide","title":"A","guideSteps":["Old step"]},{"id":"WithoutGuide","guideSteps":["Old"]},)"
      R"({"id":"BrokenGuide"},{"id":"Missing"},{"title":"no id"}])";
  // Answers nullopt for an id without an archive, as for "Missing", and such an entry must stay in
  // the list.
  const std::string made = HostHome::startersWithGuideSteps(list, [&archives](const std::string& id) {
    const auto found = archives.find(id);
    return found == archives.end() ? std::nullopt : std::optional<Bytes>(found->second);
  });
  std::vector<tvu::home::Starter> starters;
  ASSERT_TRUE(tvu::home::parseStarters(made.data(), made.size(), &starters)) << made;
  // Five entries went in and four come back: the one without an id is not among them. The others
  // keep their order, so they can be checked by index.
  ASSERT_EQ(starters.size(), 4u) << made;
  // The step without a title keeps its place as an empty text, so the number of steps still agrees
  // with the guide.
  EXPECT_EQ(starters[0].guideSteps, (std::vector<std::string>{"Run it", "", "Change it"}));
  // No guide, a broken guide and a missing archive all give no steps. For WithoutGuide that means
  // its handwritten step has been taken out.
  for (std::size_t at = 1; at < starters.size(); ++at) EXPECT_TRUE(starters[at].guideSteps.empty()) << starters[at].id;
  EXPECT_NE(made.find(R"("title":"A")"), std::string::npos) << "the rest of the entry stays";
  // A list that cannot be parsed comes back unchanged. The lookup is empty here because it is not
  // needed before the list has been read.
  EXPECT_EQ(HostHome::startersWithGuideSteps("not json", {}), "not json");
}

TEST_F(HostHomeTest, SourcesComeFromTheirRoutesFolder) {
  file("bundle/Snippets/jump.tavlo", "snippet");
  file("bundle/jump.tavlo", "starter");
  // The same id lies in two folders, and the route decides which is read: Snippets for 2, the
  // resources themselves for 0.
  EXPECT_EQ(HostHome::source(2, "jump"), bytes("snippet"));
  EXPECT_EQ(HostHome::source(0, "jump"), bytes("starter"));
  EXPECT_EQ(HostHome::source(1, "gone"), std::nullopt);
  EXPECT_EQ(HostHome::source(1, "../outside"), std::nullopt);
}

Bytes projectArchive() {
  return tavlo_test::ZipWriter()
      .add("settings.tavloproj", R"({"name":"Game","meta":{"projectID":"OLD"}})")
      .add("main.py", "print(1)\n")
      .finish();
}

TEST_F(HostHomeTest, ANewProjectGetsANewUpperCaseIdAndTheTime) {
  const auto made = HostHome::newProject(projectArchive(), std::nullopt, std::nullopt);
  ASSERT_TRUE(made.has_value());
  // Checks the form alone: five groups of 8, 4, 4, 4 and 12 hexadecimal digits in upper case.
  EXPECT_TRUE(std::regex_match(made->id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
      << made->id;
  // The project is opened again, so the id is looked for in the settings that were written and not
  // just in the answer.
  const auto content = tavlo_host::HostProjectFolder::contentOfArchive(made->bytes);
  ASSERT_TRUE(content.has_value());
  const Bytes& settingsBytes = content->files.at("settings.tavloproj");
  const std::string settings(settingsBytes.begin(), settingsBytes.end());
  EXPECT_NE(settings.find(made->id), std::string::npos) << settings;
  // The first ten characters are the date, as in 1970-01-01 for time zero below. The time of day
  // is left out because it has moved on since the project was made.
  const std::string today = HostHome::creationTime(std::time(nullptr)).substr(0, 10);
  EXPECT_NE(settings.find(today), std::string::npos) << settings;

  const auto again = HostHome::newProject(projectArchive(), std::nullopt, std::nullopt);
  ASSERT_TRUE(again.has_value());
  // The same archive gives another id each time, so two projects made from one starter stay
  // distinct.
  EXPECT_NE(again->id, made->id);
  EXPECT_EQ(HostHome::newProject(bytes("no archive at all"), std::nullopt, std::nullopt), std::nullopt);
  // An origin whose kind is unknown is not simply left out: no project is made at all.
  EXPECT_EQ(HostHome::newProject(projectArchive(), std::nullopt, std::string(R"({"kind":"unheard of"})")),
            std::nullopt);
  EXPECT_EQ(HostHome::creationTime(0), "1970-01-01T00:00:00Z");
}

// The name typed in New Project is the game's title, in the place of the
// starter's own; a project made without a request (a copy) keeps its title.
TEST_F(HostHomeTest, TheNameTypedForANewProjectIsItsTitle) {
  // Reads the settings back from a new project. If none was made, the root stays as it began, and
  // the check on its type below fails instead of the test reading an empty optional.
  const auto settingsOf = [](const std::optional<HostHome::NewProject>& made) {
    tvu::sound::Json root;
    if (!made) return root;
    const auto content = tavlo_host::HostProjectFolder::contentOfArchive(made->bytes);
    const Bytes& text = content->files.at("settings.tavloproj");
    tvu::sound::parseJson(reinterpret_cast<const char*>(text.data()), text.size(), root);
    return root;
  };
  const tvu::sound::Json named =
      settingsOf(HostHome::newProject(projectArchive(), std::string(R"({"name":"Ledge Hopper"})"), std::nullopt));
  // Has to hold before members.front() is used, which needs an object with at least one member.
  ASSERT_EQ(named.type, tvu::JsonType::Object);
  EXPECT_EQ(named.str("title", ""), "Ledge Hopper");
  // The starter's old name is taken out, so the settings do not carry two names that disagree.
  EXPECT_EQ(named.get("name"), nullptr);
  EXPECT_EQ(named.members.front().key, "title") << "the title keeps the place the starter's had";

  // Without a request the settings keep the starter's "name" as it is, and no title is added
  // beside it.
  const tvu::sound::Json copied = settingsOf(HostHome::newProject(projectArchive(), std::nullopt, std::nullopt));
  EXPECT_EQ(copied.str("name", ""), "Game");
  EXPECT_EQ(copied.get("title"), nullptr);
}

TEST_F(HostHomeTest, FreeArchiveNamesCountAnythingAtThePathAsTaken) {
  put(path("Game.tavlo"), "x");
  put(path("Game 2.tavlo"), "x");
  // Numbers start at 2 and go up to the first that is free. Game and Game 2 are taken, so the
  // answer is Game 3.
  EXPECT_EQ(HostHome::freeURL(folder_.string(), "Game"), path("Game 3.tavlo"));
  // A folder with the archive's name takes the name as well, so the check is for anything at the
  // path and not for a file.
  std::filesystem::create_directories(path("Shelf.tavlo"));
  EXPECT_EQ(HostHome::freeURL(folder_.string(), "Shelf"), path("Shelf 2.tavlo"));
  // A slash would make the name a path with a folder in it, so it becomes a dash. The name ".." is
  // given up altogether for My Game.
  EXPECT_EQ(HostHome::freeURL(folder_.string(), "a/b"), path("a-b.tavlo"));
  EXPECT_EQ(HostHome::freeURL(folder_.string(), ".."), path("My Game.tavlo"));
}

TEST_F(HostHomeTest, ProjectCoversComeFromCoverPngOnly) {
  const Bytes png = tavlo_test::solidPng(2, 2);
  std::filesystem::create_directories(path("Folder"));
  put(path("Folder/settings.tavloproj"), "{}");
  EXPECT_EQ(HostHome::coverOf(path("Folder")), std::nullopt);
  put(path("Folder/cover.png"), std::string(png.begin(), png.end()));
  // The bytes are those of the file, compared whole, so the image is not encoded again on the way.
  EXPECT_EQ(HostHome::coverOf(path("Folder")), png);

  const Bytes plain = projectArchive();
  put(path("Plain.tavlo"), std::string(plain.begin(), plain.end()));
  // An archive without cover.png has no cover, and neither has one that does not exist. Both
  // answer nullopt, so a caller cannot tell them apart here.
  EXPECT_EQ(HostHome::coverOf(path("Plain.tavlo")), std::nullopt);
  const Bytes covered = tavlo_test::ZipWriter()
                            .add("settings.tavloproj", "{}")
                            .add("cover.png", std::string(png.begin(), png.end()))
                            .finish();
  put(path("Covered.tavlo"), std::string(covered.begin(), covered.end()));
  EXPECT_EQ(HostHome::coverOf(path("Covered.tavlo")), png);
  EXPECT_EQ(HostHome::coverOf(path("Nothing.tavlo")), std::nullopt);
}

TEST_F(HostHomeTest, ADuplicatedFolderHasItsFilesAndANewId) {
  std::filesystem::create_directories(path("Space Game"));
  put(path("Space Game/settings.tavloproj"), R"({"name":"Space Game","meta":{"projectID":"OLD-ID"}})");
  put(path("Space Game/main.py"), "print(2)\n");
  // The answer is the failure, so nullopt means that the copy was made.
  ASSERT_EQ(HostHome::duplicateFolder(path("Space Game"), path("Copy")), std::nullopt);
  EXPECT_EQ(read(path("Copy/main.py")), "print(2)\n");
  // The copy must not share its identity with the folder it came from, so the old id may not
  // appear anywhere in its settings.
  EXPECT_EQ(read(path("Copy/settings.tavloproj")).find("OLD-ID"), std::string::npos);

  const auto failure = HostHome::duplicateFolder(path("Nothing"), path("Copy 2"));
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->kind, tavlo_host::HostProjectFolder::Failure::Kind::NotAProject);
  // A copy that fails leaves no folder behind at the target, so the name stays free for another
  // try.
  EXPECT_FALSE(exists(path("Copy 2")));
}

}  // namespace
