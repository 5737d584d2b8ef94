// tavlo-view's home lists: a list fills the home view as a host would (covers
// beside it or in the catalogue folder, the starters file, the banners), and a
// file that is no such list, or names a file that cannot serve, ends the run
// with one clear line.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/view/home_view.h"
#include "test-support/png_writer.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-help-reference/help_folder.h"
#include "tools/tavlo-view/home_list.h"
#include "tools/tavlo-view/view_tool.h"

namespace tavlo_view {
namespace {

namespace fs = std::filesystem;

// Checks home lists from two sides: through the command line, for exit codes, messages and the
// printed controls, and through loadHomeList on a view made here, for the model that results. The
// fixture supplies one good cover of a single colour and one text file with a picture's name, and
// each test writes its own list around them. Because the colour is not in the theme, finding it in
// a drawn picture proves that the cover was drawn.
constexpr uint32_t kCoverColour = 0x2E86C1;  // no colour of the theme

// Gives each test a folder of its own, emptied before and removed after, so that relative paths in
// a list lead to known files.
class HomeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* scratch = std::getenv("TEST_TMPDIR");
    dir = fs::path(scratch ? scratch : fs::temp_directory_path().c_str()) /
          ("home-list-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "covers");
    // The shift binds before the or, so the pixel is 0x2E86C1FF: the colour with full alpha in the
    // lowest byte.
    const std::vector<uint8_t> png = tavlo_test::solidPng(32, 18, kCoverColour << 8 | 0xFF);
    std::ofstream(dir / "covers" / "blue.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                         static_cast<std::streamsize>(png.size()));
    // Can be read but not decoded, which separates "is not a PNG" from "cannot read".
    write("not-a-picture.png", "text");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Makes the parent folders too, so a name such as "lists/home.json" works, and replaces a file
  // written earlier under the same name.
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  int run(const std::vector<std::string>& args) {
    out.clear();
    err.clear();
    return runViewTool(args, &out, &err);
  }

  fs::path dir;
  std::string out;
  std::string err;
};

// Each text breaks one rule, and all end with the same line and code 1. A missing file gets that
// line as well.
TEST_F(HomeListTest, AFileThatIsNoHomeListEndsTheRun) {
  const char* lists[] = {
      "",                                                          // empty
      "[{\"section\": 0, \"id\": \"a\"}]",                         // an array, not an object
      "{\"items\": {}}",                                           // items not an array
      "{\"starters\": \"Starters.json\"}",                         // no items
      "{\"items\": [{\"id\": \"a\"}]}",                            // no section
      "{\"items\": [{\"section\": 4, \"id\": \"a\"}]}",            // no such list
      "{\"items\": [{\"section\": 0}]}",                           // no id
      "{\"items\": [{\"section\": 0, \"id\": \"a\", \"flags\": -1}]}",
      "{\"items\": [{\"section\": 0, \"id\": \"a\", \"title\": 7}]}",
      "{\"items\": [], \"storageLine\": \"yes\"}",
      "{\"items\": [], \"converted\": \"Game\"}",
  };
  for (const char* text : lists) {
    const fs::path list = write("list.json", text);
    EXPECT_EQ(run({"access", "50", "--boxes", "--home", list.string()}), 1) << text;
    EXPECT_EQ(err, "tavlo-view: " + list.string() + " is not a home list\n") << text;
    EXPECT_TRUE(out.empty()) << text;
  }
  const std::string missing = (dir / "missing.json").string();
  EXPECT_EQ(run({"picture", "50", (dir / "x.png").string(), "--boxes", "--home", missing}), 1);
  EXPECT_EQ(err, "tavlo-view: " + missing + " is not a home list\n");
  // The list fails before a picture is written, so no half-made file stays behind.
  EXPECT_FALSE(fs::exists(dir / "x.png"));
  // Only the home kinds take a list.
  EXPECT_EQ(run({"access", "0", "--boxes", "--home", missing}), 2);
}

// These lists are well formed; the fault lies in a file they name. The message therefore has to
// point to that file, and blue.png shows that a good picture still does not pass as a starters
// file.
TEST_F(HomeListTest, NamedFilesThatCannotServeAreNamed) {
  struct Case {
    const char* list;
    const char* error;  // after "tavlo-view: "
  };
  const Case cases[] = {
      {R"({"items": [{"section": 1, "id": "g", "cover": "nowhere.png"}]})", "cannot read "},
      {R"({"items": [{"section": 1, "id": "g", "cover": "not-a-picture.png"}]})", "not-a-picture.png is not a PNG"},
      {R"({"items": [], "appIcon": "not-a-picture.png"})", "not-a-picture.png is not a PNG"},
      {R"({"items": [], "starters": "covers/blue.png"})", "blue.png is not a starters list"},
  };
  for (const Case& c : cases) {
    const fs::path list = write("list.json", c.list);
    EXPECT_EQ(run({"access", "50", "--boxes", "--home", list.string()}), 1) << c.list;
    // Searched for anywhere in the line, because a path may stand before these words; the check
    // below fixes the start.
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_EQ(err.rfind("tavlo-view: ", 0), 0u) << err;
  }
}

TEST_F(HomeListTest, AListFillsTheViewAndItsCoversAreReadBesideIt) {
  // The list lies in a folder of its own and reaches the cover through "..", so the path has to be
  // resolved from the list's folder and not from the working directory.
  const fs::path list = write("lists/home.json", R"({
    "items": [
      {"section": 0, "id": "p1", "title": "Star Catcher", "caption": "Yesterday", "flags": 3, "cover": "../covers/blue.png"},
      {"section": 0, "id": "p2", "title": "Old Maze", "flags": 6},
      {"section": 1, "id": "g1", "title": "Bounce", "caption": "A ball."}
    ],
    "storageLine": true,
    "converted": {"kind": 2, "path": "/p/Game", "made": "Game", "from": "Game.tavlo"}
  })");
  ASSERT_EQ(run({"access", "50", "--boxes", "--size", "900x700", "--platform", "windows", "--home", list.string()}),
            0)
      << err;
  EXPECT_NE(out.find("button \"Star Catcher\" = Yesterday"), std::string::npos) << out;
  // The list gives this project no caption, so the words are the view's own.
  EXPECT_NE(out.find("button \"Old Maze\" = Can't find this one"), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Bounce\" = A ball."), std::string::npos) << out;
  EXPECT_NE(out.find("text \"Your projects are kept in this browser only."), std::string::npos) << out;
  EXPECT_NE(out.find("text \"Game is now also a folder, beside the .tavlo.\""), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Show in File Manager\""), std::string::npos) << "the platform reached the home";

  // The cover is drawn where the first project's cover stands.
  const fs::path png = dir / "home.png";
  ASSERT_EQ(run({"picture", "50", png.string(), "--boxes", "--size", "900x700", "--home", list.string()}), 0) << err;
  // The picture does not say where the card was placed, so the same list is loaded into a second
  // view of the same 900 by 700 size and its layout is asked.
  TVUViewHandle* view = tvu_view_create(TVU_VIEW_HOME, nullptr);
  tvu_view_set_size(view, 900, 700);
  ASSERT_TRUE(loadHomeList(list.string(), "", view, &err)) << err;
  tvu::View* home = tvu::viewOf(view);
  // The targets come from the layout, so it has to be up to date before the search.
  home->ensureLayout();
  const int32_t at = home->targets.find(tvu::targetId("home.continue.p1"));
  ASSERT_GE(at, 0);
  // Copied by value, because the view that holds the targets is destroyed on the next line while
  // the corner is still needed.
  const tvu::Target card = home->targets.targets[at];
  tvu_view_destroy(view);
  int width = 0, height = 0, channels = 0;
  // Asks for 3 channels whatever the file holds, which is what the 3-byte step in the pixel lookup
  // relies on.
  unsigned char* rgb = stbi_load(png.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(rgb, nullptr);
  // Steps 40 in from the card's corner, away from its edge. A card at x0 = 100 is sampled at x =
  // 140, taking one pixel for each point of the layout.
  const int x = static_cast<int>(card.x0 + 40);
  const int y = static_cast<int>(card.y0 + 40);
  const unsigned char* pixel = rgb + 3 * (static_cast<size_t>(y) * width + x);
  // Joins the bytes 2E, 86 and C1 to 0x2E86C1. The match is exact, so a cover tinted or blended at
  // this spot fails.
  EXPECT_EQ(uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2], kCoverColour);
  stbi_image_free(rgb);
}

TEST_F(HomeListTest, WhatIsNotBesideTheListIsReadFromTheCatalogue) {
  const fs::path catalogue = dir / "catalogue";
  // Writing this file also makes the catalogue folder, which the copy below needs.
  write("catalogue/Starters.json", R"([{"id": "StarterRunner", "title": "Runner", "verb": "one-button"}])");
  fs::copy_file(dir / "covers" / "blue.png", catalogue / "icon.png");
  // Neither Starters.json nor icon.png lies beside this list yet, so both must come from the
  // catalogue.
  const fs::path list = write("list.json", R"({
    "items": [{"section": 3, "id": "StarterRunner", "title": "Runner"}],
    "starters": "Starters.json", "appIcon": "icon.png"
  })");
  TVUViewHandle* view = tvu_view_create(TVU_VIEW_HOME, nullptr);
  ASSERT_TRUE(loadHomeList(list.string(), catalogue.string(), view, &err)) << err;
  // The cast relies on the view having been created as TVU_VIEW_HOME.
  const auto* home = static_cast<const tvu::home::HomeView*>(tvu::viewOf(view));
  EXPECT_NE(home->model.starter("StarterRunner"), nullptr);
  EXPECT_NE(home->model.appIcon, 0u);
  tvu_view_destroy(view);

  // Beside the list comes first: here "icon.png" is no picture.
  write("icon.png", "text");
  // Starts from a new view, so the icon loaded above cannot hide the failure. The catalogue still
  // has a good icon.png, but the bad one beside the list is taken and ends the load instead of
  // being passed over.
  view = tvu_view_create(TVU_VIEW_HOME, nullptr);
  EXPECT_FALSE(loadHomeList(list.string(), catalogue.string(), view, &err));
  EXPECT_NE(err.find((dir / "icon.png").string() + " is not a PNG picture"), std::string::npos) << err;
  tvu_view_destroy(view);
}

// The fixture the home pictures are drawn from lists the shipped catalogue: its
// starters, the sample games with the covers the build draws, the snippets,
// and projects as they stand when one is missing and one is unsaved.
TEST_F(HomeListTest, TheCatalogueFixtureFillsEveryBand) {
  const std::string fixture = std::string(TAVLO_SOURCE_DIR) + "/tools/tavlo-view/tests/home/catalogue.json";
  // The catalogue is the folder that contains the help folder.
  const fs::path catalogue = fs::path(tavlo_help_reference::defaultHelpFolder()).parent_path();
  TVUViewHandle* view = tvu_view_create(TVU_VIEW_HOME, nullptr);
  tvu_view_set_size(view, 1280, 800);
  ASSERT_TRUE(loadHomeList(fixture, catalogue.string(), view, &err)) << err;
  const auto* home = static_cast<const tvu::home::HomeView*>(tvu::viewOf(view));
  // Refers into the view's own model, so it must not be used after the view is destroyed.
  const auto& lists = home->model.lists;
  // An assertion that stops the test, because the next lines index entries 1 and 2.
  ASSERT_EQ(lists[TVU_HOME_PROJECTS].size(), 3u);
  EXPECT_TRUE(lists[TVU_HOME_PROJECTS][1].flags & tvu::home::kItemMissing);
  EXPECT_TRUE(lists[TVU_HOME_PROJECTS][2].flags & tvu::home::kItemUnsaved);
  ASSERT_EQ(lists[TVU_HOME_GAMES].size(), 4u);
  for (const tvu::home::Item& game : lists[TVU_HOME_GAMES]) {
    EXPECT_TRUE(tvu_home_has_cover(view, TVU_HOME_GAMES, game.id.c_str())) << game.id;
  }
  EXPECT_FALSE(lists[TVU_HOME_SNIPPETS].empty());
  // Stops on an empty list, as the loop below would otherwise pass without checking a starter.
  ASSERT_FALSE(lists[TVU_HOME_STARTERS].empty());
  for (const tvu::home::Item& starter : lists[TVU_HOME_STARTERS]) {
    EXPECT_NE(home->model.starter(starter.id), nullptr) << starter.id << " is not in the shipped starters";
  }
  tvu_view_destroy(view);
}

}  // namespace
}  // namespace tavlo_view
