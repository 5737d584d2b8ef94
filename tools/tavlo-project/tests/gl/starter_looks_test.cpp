// Every starter in every art look, made as the home window's New Project makes
// it: the request the sheet sends is the one the command line and the first
// launch send, the project made from it holds every picture its code names,
// and its game runs 30 ticks without a problem, drawing one hero, not a sheet
// of them. A picture of tick 30 of each is kept in the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "editor/home/view/home_controls.h"
#include "editor/home/view/tests/home_view_fixture.h"
#include "editor/picture/png_codec.h"
#include "shells/linux/host/host_home.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/manual_loop.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-project/tests/tool_run.h"

namespace {

namespace fs = std::filesystem;

using tavlo_host::HostHome;
using tavlo_project_test::Result;
using tavlo_project_test::run;

// Makes starter projects along three paths, the New Project sheet, HostHome's own functions and
// the command line tool, and checks that they agree and that the games run. The fixture points the
// host's resource roots at the share folder, fills the home window's catalog and keeps a scratch
// folder for the projects. The tests take starters and looks from HostHome, so a new starter is
// covered without a change here. Files and pictures are read back from disk, and console text
// comes from the tool's captured output.
std::string textOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened gives an empty text and no error, so it is the caller's
  // comparison or decoding that fails.
  text << in.rdbuf();
  return text.str();
}

// name -> bytes of every file at the folder's top.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // Keyed by the bare file name, to match the names in an unpacked archive.
    files[entry.path().filename().string()] = textOf(entry.path());
  }
  return files;
}

class StarterLooks : public tvu::home::testing::HomeViewTest {
 protected:
  // The base fixture goes first, as its handle is what fillCatalog fills. The old roots are saved
  // before they are replaced, and the new ones are in place before the catalog is filled. The
  // scratch folder is named by process id alone, so it is emptied at the start of each test; the
  // folder for kept pictures is only created, and TearDown leaves it alone.
  void SetUp() override {
    HomeViewTest::SetUp();
    saved_ = tavlo_host::HostResources::roots();
    tavlo_host::HostResources::setRoots({TAVLO_SHARE_DIR, "", ""});
    HostHome::fillCatalog(handle, loop_, nullptr);
    const char* base = std::getenv("TEST_TMPDIR");
    scratch_ = fs::path(base ? base : "/tmp") / ("starter-looks-" + std::to_string(::getpid()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
    fs::create_directories(TAVLO_STARTER_PICTURES);
  }
  void TearDown() override {
    fs::remove_all(scratch_);
    // The roots are held outside the fixture, so they are put back for whatever test follows in
    // the same process.
    tavlo_host::HostResources::setRoots(saved_);
    HomeViewTest::TearDown();
  }

  // The request the New Project sheet sends once the starter and look are pressed and then Create.
  std::string requestOfTheSheet(const std::string& starter, const std::string& look) {
    // Opens the sheet anew for each pair before anything in it is pressed.
    tvu_home_new_project(handle);
    EXPECT_TRUE(press("home.setup.starter." + starter)) << starter;
    // A starter without art roles shows no looks; its request has no art either way.
    press("home.setup.art." + look);
    std::vector<std::string> create = namesOfType(tvu::home::kCreate);
    EXPECT_EQ(create.size(), 1u);
    // A helper that returns a value cannot use ASSERT, so it leaves by hand. The empty request it
    // returns then differs from the one HostHome builds, and the caller's comparison fails too.
    if (create.size() != 1 || !press(create[0])) return {};
    const std::vector<tvu::home::testing::Queued> queued = drain();
    // Exactly one request may be waiting; one left over from an earlier pair would show here.
    EXPECT_EQ(queued.size(), 1u);
    if (queued.size() != 1) return {};
    EXPECT_EQ(queued[0].name, starter);
    return queued[0].text;
  }

  tavlo_host::ManualLoop loop_;
  tavlo_host::ResourceRoots saved_;
  fs::path scratch_;
};

TEST_F(StarterLooks, EveryStarterInEveryLookPlaysWithThePicturesItsCodeNames) {
  const std::vector<std::string> starters = HostHome::starterIds();
  const std::vector<std::string> looks = HostHome::artLooks();
  ASSERT_GE(starters.size(), 4u);
  // The order is checked along with the names, because the thumbnail test passes a look's place in
  // this list to artCover as its style.
  ASSERT_EQ(looks, (std::vector<std::string>{"pixel", "generated", "1bit", "flat", "placeholders"}));
  // Group 1 is the picture and group 3 the animation, if one is given: Sprite("hero",
  // animation="walk") yields hero and walk, while Sprite("hero") leaves group 3 unmatched. Only
  // names written out in double quotes are found.
  const std::regex named(R"re(Sprite\("([^"]+)"(, animation="([^"]+)")?)re");
  for (const std::string& starter : starters) {
    for (const std::string& look : looks) {
      // Names the pair in every failure below, since all pairs go through the same checks.
      SCOPED_TRACE(starter + " in " + look);
      const std::string request = requestOfTheSheet(starter, look);
      // Read after the sheet has been used, so that it is the title the sheet's request was made
      // with. HostHome and the tool are given the same one, or the requests and settings could not
      // agree.
      const std::string name = view().setup.name;
      EXPECT_EQ(HostHome::starterRequest(starter, look, name), request) << "not the request the sheet sends";

      const fs::path folder = scratch_ / (starter + "-" + look);
      const Result made = run({"new", folder.string(), "--starter", starter, "--art", look, "--title", name});
      ASSERT_EQ(made.status, 0) << made.err;
      std::map<std::string, std::string> files = filesIn(folder);

      // The same files the home window's project holds; only the settings
      // differ, by the new project's identity and its title.
      const auto source = HostHome::source(HostHome::kStarterRoute, starter);
      ASSERT_TRUE(source.has_value());
      // The home window's way, kept in memory: the sheet's own request is used here, while the
      // tool built its request from its arguments.
      const auto homeMade = HostHome::newProject(*source, request, HostHome::origin(HostHome::kStarterRoute, starter));
      ASSERT_TRUE(homeMade.has_value());
      const auto homeFiles = tavlo_host::HostProjectFolder::contentOfArchive(homeMade->bytes);
      ASSERT_TRUE(homeFiles.has_value());
      std::set<std::string> homeNames;
      for (const auto& [file, bytes] : homeFiles->files) {
        homeNames.insert(file);
        if (file == "settings.tavloproj") continue;
        EXPECT_EQ(files[file], std::string(bytes.begin(), bytes.end())) << file;
      }
      // Comparing the sets of names also catches a file that only the tool wrote, which the loop
      // over the home window's files would miss.
      std::set<std::string> names;
      for (const auto& entry : files) names.insert(entry.first);
      EXPECT_EQ(names, homeNames);
      // The name typed is the game's title, in the tool's project and the home window's alike.
      tvu::sound::Json settings;
      tvu::sound::parseJson(files["settings.tavloproj"].data(), files["settings.tavloproj"].size(), settings);
      EXPECT_EQ(settings.str("title", ""), name) << files["settings.tavloproj"];
      // The typed name must be stored under "title" alone, with no "name" key beside it.
      EXPECT_EQ(settings.get("name"), nullptr) << files["settings.tavloproj"];
      const tavlo_host::Bytes& homeSettings = homeFiles->files.at("settings.tavloproj");
      tvu::sound::Json home;
      tvu::sound::parseJson(reinterpret_cast<const char*>(homeSettings.data()), homeSettings.size(), home);
      EXPECT_EQ(home.str("title", ""), name);

      // Every picture the code names is there, a sheet of several with the sidecar naming its animation.
      const std::string code = files["main.py"];
      // Becomes true once the code names the hero at least once, and decides whether the sheet
      // check at the end applies to this pair.
      bool hero = false;
      for (std::sregex_iterator it(code.begin(), code.end(), named), end; it != end; ++it) {
        const std::string picture = (*it)[1];
        hero = hero || picture == "hero";
        EXPECT_EQ(files.count(picture + ".png"), 1u) << picture;
        if ((*it)[3].matched) {
          // A missing sidecar reads as an empty text here, so it fails this check just as one
          // without the animation does.
          EXPECT_NE(files[picture + ".meta.json"].find("\"name\": \"" + std::string((*it)[3]) + "\""),
                    std::string::npos)
              << picture << " has no animation " << (*it)[3];
        }
      }

      const fs::path picture = fs::path(TAVLO_STARTER_PICTURES) / (starter + "-" + look + ".png");
      // Thirty ticks end on frame 29, and scale 2 turns the 320 by 180 scene into the 640 by 360
      // picture expected below.
      const Result ran = run({"run", folder.string(), "--ticks", "30", "--picture", picture.string(), "--scale", "2"});
      EXPECT_EQ(ran.status, 0) << ran.err;
      EXPECT_EQ(ran.out.find("\nproblem"), std::string::npos) << ran.out;
      EXPECT_EQ(ran.out.find("\nwarning"), std::string::npos) << ran.out;
      EXPECT_NE(ran.out.find("state running frame 29\n"), std::string::npos) << ran.out;
      std::vector<uint8_t> png;
      {
        const std::string bytes = textOf(picture);
        png.assign(bytes.begin(), bytes.end());
      }
      tvu::pixel::Pixels pixels;
      int32_t width = 0, height = 0;
      EXPECT_TRUE(tvu::pixel::decodePng(png.data(), png.size(), &pixels, &width, &height));
      EXPECT_EQ(width, 640);
      EXPECT_EQ(height, 360);

      // A starter whose code names no hero has nothing to inspect, and the next pair is taken.
      if (!hero) continue;
      // One character of the hero sheet is drawn, not all of them.
      const Result inspected = run({"inspect", folder.string(), "hero", "--ticks", "30"});
      ASSERT_EQ(inspected.status, 0) << inspected.err;
      // The match holds positions inside inspected.out and copies no text, so that string must
      // stay unchanged for as long as tile is read. Without a tile line the match is empty, which
      // is asserted before its groups are used.
      const std::smatch tile = [&] {
        std::smatch m;
        std::regex_search(inspected.out, m, std::regex(R"(\n  tile = \(([\d.]+), ([\d.]+), ([\d.]+), ([\d.]+)\)\n)"));
        return m;
      }();
      ASSERT_FALSE(tile.empty()) << inspected.out;
      // The last two of the four numbers are compared as text, so the tool must print them with
      // one decimal.
      EXPECT_EQ(tile[3], "16.0");
      EXPECT_EQ(tile[4], "16.0");
      int32_t sheetWidth = 0, sheetHeight = 0;
      tvu::pixel::Pixels sheet;
      const std::string& heroBytes = files["hero.png"];
      ASSERT_TRUE(tvu::pixel::decodePng(reinterpret_cast<const uint8_t*>(heroBytes.data()), heroBytes.size(), &sheet,
                                        &sheetWidth, &sheetHeight));
      // Without this the tile check would prove little: if the picture itself had only 16 * 16 =
      // 256 pixels, a tile of that size would be the whole of it.
      EXPECT_GT(sheetWidth * sheetHeight, 16 * 16) << "the hero picture is a sheet of several";
    }
  }
}

TEST_F(StarterLooks, EachLooksThumbnailStandsOnTheBackgroundItsGameDraws) {
  const std::vector<std::string> looks = HostHome::artLooks();
  // Counts the pairs really compared. Looks without a thumbnail are skipped, so without this count
  // the test would pass even if no thumbnail were found at all.
  int compared = 0;
  for (const std::string& starter : HostHome::starterIds()) {
    tvu_home_new_project(handle);
    ASSERT_TRUE(press("home.setup.starter." + starter)) << starter;
    const tvu::home::Starter* parsed = view().model.starter(starter);
    ASSERT_NE(parsed, nullptr) << starter;
    for (uint32_t style = 0; style < looks.size(); ++style) {
      const std::string& look = looks[style];
      SCOPED_TRACE(starter + " in " + look);
      // Uses the palette and seed the open sheet holds now, so this is the thumbnail the sheet
      // would show for the look.
      const uint32_t id = view().artCover(*parsed, style, view().setup.palette, view().setup.seed);
      const tvu::home::Cover* thumbnail = view().model.cover(id);
      if (thumbnail == nullptr) continue;  // the sheet shows no tile for this look
      // Asserted because the first pixel is read below.
      ASSERT_FALSE(thumbnail->pixels.empty());

      const fs::path folder = scratch_ / ("first-frame-" + starter + "-" + look);
      const Result made = run({"new", folder.string(), "--starter", starter, "--art", look});
      ASSERT_EQ(made.status, 0) << made.err;
      const fs::path picture = scratch_ / ("first-frame-" + starter + "-" + look + ".png");
      // One tick is enough, as it leaves the game on frame 0. The size of the picture does not
      // matter either, since only its top-left pixel is compared.
      const Result ran = run({"run", folder.string(), "--ticks", "1", "--picture", picture.string(), "--scale", "1"});
      ASSERT_EQ(ran.status, 0) << ran.err;
      const std::string bytes = textOf(picture);
      tvu::pixel::Pixels frame;
      int32_t width = 0, height = 0;
      ASSERT_TRUE(tvu::pixel::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &frame, &width,
                                        &height));
      // Both top-left corners lie on the background: nothing is drawn there in either.
      EXPECT_EQ(thumbnail->pixels[0], (*frame)[0]) << std::hex << thumbnail->pixels[0] << " on the thumbnail, "
                                                    << (*frame)[0] << " in the game";
      ++compared;
    }
  }
  // A floor and not an exact number, so starters and looks can be added without changing it.
  EXPECT_GE(compared, 10) << "the starters with art, each in the looks it can be drawn in";
}

TEST_F(StarterLooks, TheCommandLineListsTheStartersAndLooksAndNamesThemWhenOneIsUnknown) {
  const Result listed = run({"new", "--list"});
  EXPECT_EQ(listed.status, 0);
  // Each id carries its space in front, so the same string fits right after "starters:" in the
  // list and after "the starters are" in the error.
  std::string starters;
  for (const std::string& id : HostHome::starterIds()) starters += " " + id;
  EXPECT_EQ(listed.out, "starters:" + starters + "\nart: pixel generated 1bit flat placeholders\n");
  EXPECT_NE(starters.find(" StarterPlatformer"), std::string::npos);

  const std::string folder = (scratch_ / "game").string();
  // An id that does not exist is answered with the known ones and exit status 2, and the whole
  // message is compared, quotation marks included.
  const Result noStarter = run({"new", folder, "--starter", "StarterNone"});
  EXPECT_EQ(noStarter.status, 2);
  EXPECT_EQ(noStarter.err,
            "tavlo-project: no starter is called \u201cStarterNone\u201d; the starters are" + starters + "\n");
  const Result noLook = run({"new", folder, "--starter", "StarterBlank", "--art", "oil"});
  EXPECT_EQ(noLook.status, 2);
  EXPECT_EQ(noLook.err,
            "tavlo-project: no art look is called \u201coil\u201d; the looks are pixel generated 1bit flat placeholders\n");
  // The look itself exists, so the lack of a starter is the only thing wrong here.
  EXPECT_EQ(run({"new", folder, "--art", "flat"}).status, 2) << "a look needs its starter";
  // None of the three refused commands may leave a folder behind, and the next step needs the path
  // to be free.
  EXPECT_FALSE(fs::exists(folder));

  // Without a title the folder names the game; a folder that is there is refused.
  ASSERT_EQ(run({"new", folder + "/", "--starter", "StarterBlank"}).status, 0);
  const std::string settingsText = textOf(fs::path(folder) / "settings.tavloproj");
  tvu::sound::Json settings;
  tvu::sound::parseJson(settingsText.data(), settingsText.size(), settings);
  // The folder was given with a slash at its end, and the title must still be "game", not the
  // empty text after the slash.
  EXPECT_EQ(settings.str("title", ""), "game") << settingsText;
  EXPECT_TRUE(fs::exists(fs::path(folder) / "hero.meta.json")) << "the default look is drawn too";
  // A starter that exists, so the folder being there is what gets refused. The status is 1, apart
  // from the 2 given for wrong arguments.
  const Result again = run({"new", folder, "--starter", "StarterRunner"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("is there already"), std::string::npos) << again.err;
}

}  // namespace
