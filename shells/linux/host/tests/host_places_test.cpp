// Where things live: the sandbox test, the projects folder's first choice and
// refinement, its place words, and taking over the other edition's recents.
#include "shells/linux/host/host_places.h"

#include <map>

#include "editor/capi/tvu_global.h"
#include "shells/linux/host/host_folder_memory.h"
#include "shells/linux/host/place_words.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/tests/places_scratch.h"

namespace {

using namespace tavlo_host;

// The returned lookup owns the map, so the character pointers it hands out stay good as long as
// the lookup itself lives. A name that is not in the map gives null, while a name mapped to ""
// gives an empty string; the sandbox test depends on that difference.
Environment environmentOf(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> const char* {
    const auto it = values.find(name);
    return it == values.end() ? nullptr : it->second.c_str();
  };
}

// All three base folders lie inside the scratch folder, so what a shell creates or remembers under
// them stays within the test's own files.
class AppPlaces : public tavlo_host_test::PlacesScratch {
 protected:
  XdgPlaces xdg() const {
    return xdgPlaces(environmentOf({{"HOME", path("home")}, {"XDG_DATA_HOME", path("data")},
                                    {"XDG_CONFIG_HOME", path("config")}}));
  }
};

// Presence decides, not content: a variable set to the empty string still counts as sandboxed.
TEST(HostPlaces, SandboxedWhenTheVariableIsThereAtAll) {
  EXPECT_TRUE(HostPlaces::sandboxed(environmentOf({{"APP_SANDBOX_CONTAINER_ID", ""}})));
  EXPECT_TRUE(HostPlaces::sandboxed(environmentOf({{"APP_SANDBOX_CONTAINER_ID", "x"}})));
  EXPECT_FALSE(HostPlaces::sandboxed(environmentOf({{"HOME", "/home/u"}})));
}

TEST_F(AppPlaces, FoldersOfThisEdition) {
  const XdgPlaces places = xdg();
  // Outside the sandbox there is no ready-made folder, and an empty result tells the caller so.
  // Inside it the answer is the Documents folder under HOME.
  EXPECT_FALSE(HostPlaces::folder(false, places).has_value());
  const auto sandbox = HostPlaces::folder(true, places);
  ASSERT_TRUE(sandbox.has_value());
  EXPECT_EQ(sandbox->url, path("home/Documents"));
  EXPECT_FALSE(sandbox->iCloud);
  EXPECT_EQ(HostPlaces::appFolder(places), path("data/Tavlo"));
  EXPECT_EQ(HostPlaces::recentsFile(places), path("data/Tavlo/recents.json"));
}

TEST_F(AppPlaces, ProjectsFolderIsMadeInTheAppFolderAndNamed) {
  ShellPlaces shell(xdg(), false, defaults());
  // Constructing the shell leaves the disk alone. The folder is there only once projectsFolder()
  // has been asked, so this check has to come before the first call.
  EXPECT_FALSE(exists(path("data/Tavlo/Projects")));
  EXPECT_EQ(shell.projectsFolder().url, path("data/Tavlo/Projects"));
  EXPECT_FALSE(shell.projectsFolder().iCloud);
  EXPECT_TRUE(std::filesystem::is_directory(path("data/Tavlo/Projects")));
  EXPECT_FALSE(shell.rememberedListing().has_value());
  EXPECT_EQ(shell.sharedRecents().file(), path("data/Tavlo/recents.json"));
  EXPECT_EQ(shell.sharedRecents().documents(), path("home/Documents"));
  EXPECT_EQ(shell.unsaved().folder(), path("data/Tavlo/Unsaved"));
  EXPECT_TRUE(shell.otherEditionPlaces().folders().empty());

  // Taken before a hook is installed, when the words are the parent folder's name and the folder's
  // own name. The same text is compared again while the hook is active.
  const std::string before = placeWords(path("Games"));
  EXPECT_EQ(before, std::filesystem::path(folder_).filename().string() + " \u203A Games");
  {
    // The block matters: the hook lasts as long as this shell, and its end at the closing brace
    // brings the earlier words back, as the check after the block shows.
    ShellPlaces hooked(xdg(), false, defaults());
    hooked.installPlaceWordsHook();
    // The trailing slash must not keep the path from being recognised as the projects folder.
    EXPECT_EQ(placeWords(path("data/Tavlo/Projects/")), "On This Computer \u203A Tavlo");
    // This computer is named in the interface language.
    tvu_set_locale("de");
    EXPECT_EQ(placeWords(path("data/Tavlo/Projects/")), "Auf diesem Computer \u203A Tavlo");
    // The locale belongs to the whole process, so it goes back to English before the remaining
    // checks and later tests.
    tvu_set_locale("en");
    // Only the projects folder itself gets special words. A folder inside it falls back to parent
    // and name, here "Projects" and "Sub".
    EXPECT_EQ(placeWords(path("data/Tavlo/Projects/Sub")), "Projects \u203A Sub");
    EXPECT_EQ(placeWords(path("Games")), before);
  }
  EXPECT_EQ(placeWords(path("data/Tavlo/Projects")), "Tavlo \u203A Projects") << "the earlier words are back";
}

TEST_F(AppPlaces, RefinementMovesOnlyARememberedCloudFolder) {
  // Both counters are captured by reference and shared by the two shells below, so they are
  // declared first and outlive them.
  int completions = 0;
  std::vector<std::string> infos;
  {
    ShellPlaces shell(xdg(), false, defaults());
    shell.settingsInfo = [&](const std::string& text) { infos.push_back(text); };
    shell.refineProjectsFolder(loop_, [&] { ++completions; });
    loop_.advance(0);
    EXPECT_EQ(shell.projectsFolder().url, path("data/Tavlo/Projects"));
  }
  EXPECT_EQ(completions, 0) << "nothing moved: no reload, no settings line";
  EXPECT_TRUE(infos.empty());

  // The memory is filled before the next shell is built, because that shell takes its first choice
  // of folder and its listing from it.
  HostFolderMemory{defaults()}.remember(path("cloud/Documents"),
                                        {{path("cloud/Documents/Game.tavlo"), "Game", 1, false, false}});
  ShellPlaces shell(xdg(), true, defaults());
  shell.settingsInfo = [&](const std::string& text) { infos.push_back(text); };
  EXPECT_EQ(shell.projectsFolder().url, path("cloud/Documents"));
  EXPECT_TRUE(shell.projectsFolder().iCloud);
  EXPECT_EQ(shell.placeText(), "iCloud Drive \u203A Tavlo");
  ASSERT_TRUE(shell.rememberedListing().has_value());
  EXPECT_EQ(shell.rememberedListing()->size(), 1u);
  shell.refineProjectsFolder(loop_, [&] { ++completions; });
  EXPECT_EQ(completions, 0) << "the answer comes back on the loop";
  // One turn of the loop delivers the answer. The folder moves to the sandbox's Documents, and the
  // listing and the stored memory go with the cloud folder they described, so that a later start
  // does not begin from them again.
  loop_.advance(0);
  EXPECT_EQ(completions, 1);
  // One line in total, since the first shell added none.
  EXPECT_EQ(infos, std::vector<std::string>{"On This Computer \u203A Tavlo"});
  EXPECT_EQ(shell.projectsFolder().url, path("home/Documents"));
  EXPECT_FALSE(shell.projectsFolder().iCloud);
  EXPECT_FALSE(shell.rememberedListing().has_value());
  EXPECT_FALSE(HostFolderMemory{defaults()}.recall().has_value());
  shell.refineProjectsFolder(loop_, [&] { ++completions; });
  loop_.advance(0);
  EXPECT_EQ(completions, 1) << "once a run";
}

TEST_F(AppPlaces, TheOtherEditionsRecentsAreTakenOverOnce) {
  // Built without identifiers, this object has nowhere to look. It adopts nothing and leaves the
  // key unset.
  const HostAppStorePlaces none(path("home"));
  HostRecents mine(path("data/Tavlo/recents.json"), path("home/Documents"), [] { return HintPlaces{}; });
  EXPECT_EQ(none.adoptRecents(mine, defaults()), 0);
  EXPECT_EQ(defaults().value(HostAppStorePlaces::adoptedKey), nullptr);

  const HostAppStorePlaces other(path("home"), "com.example.tavlo", "iCloud.com.example.tavlo");
  EXPECT_TRUE(other.folders().empty());
  EXPECT_EQ(other.adoptRecents(mine, defaults()), 0) << "no recents file yet";
  EXPECT_EQ(defaults().value(HostAppStorePlaces::adoptedKey), nullptr) << "a later start tries again";

  // documents() is worked out from the home folder and the identifier, so it has a value while the
  // folder does not exist yet. folders() lists only what is on disk.
  const std::string container = *other.documents();
  makeFolder("home/Library/Containers/com.example.tavlo/Data/Documents/Games");
  auto folders = other.folders();
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].url, container);
  EXPECT_FALSE(folders[0].iCloud);
  makeFolder("home/Library/Mobile Documents/iCloud.com.example.tavlo/Documents");
  // Asked again because the answer follows the disk. With both folders present, the cloud one
  // comes first.
  folders = other.folders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_TRUE(folders[0].iCloud);

  put(container + "/Games/In.tavlo", "x");
  put(path("Out.tavlo"), "x");
  const std::string theirs = *other.recentsFile();
  std::filesystem::create_directories(std::filesystem::path(theirs).parent_path());
  // Three entries, three outcomes. In has a dead path but is found by its relative path inside the
  // container, Gone is found nowhere and is skipped, and Out is found by its plain path. Two of
  // three are therefore taken.
  put(theirs, R"([{"bookmark":"","name":"In","lastOpened":30,"path":"\/elsewhere\/In.tavlo",)"
              R"("documentsRelativePath":"Games\/In.tavlo"},)"
              R"({"bookmark":"","name":"Gone","lastOpened":20,"path":"\/nowhere\/Gone.tavlo"},)"
              R"({"bookmark":"","name":"Out","lastOpened":10,"path":")" + path("Out.tavlo") + R"("}])");
  EXPECT_EQ(other.adoptRecents(mine, defaults()), 2);
  // The key is set once entries have been taken, and it is what stops the second adoption below.
  EXPECT_EQ(defaults().boolean(HostAppStorePlaces::adoptedKey), true);
  const auto taken = mine.recents();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].path, container + "/Games/In.tavlo");
  // The date comes over unchanged, so the adopted entries keep their order: 30 before 10.
  EXPECT_EQ(taken[0].lastOpened, 30);
  EXPECT_EQ(taken[1].path, path("Out.tavlo"));

  // Read again, their list would give Out back.
  mine.forget(path("Out.tavlo"));
  EXPECT_EQ(other.adoptRecents(mine, defaults()), 0) << "never again";
  EXPECT_EQ(mine.recents().size(), 1u);
}

}  // namespace
