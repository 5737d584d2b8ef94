// A new project made end to end from the shipped catalogue, as a person makes
// it on the setup sheet and a host then starts it from the starter's archive;
// and tavlo-view's answers to the menus and fields a home press opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/view/home_view.h"
#include "editor/prefs/prefs.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-help-reference/help_folder.h"
#include "tools/tavlo-project/project_tool.h"
#include "tools/tavlo-view/home_list.h"
#include "tools/tavlo-view/view_tool.h"

namespace tavlo_view {
namespace {

namespace fs = std::filesystem;

// Works the setup sheet by the names of its controls and follows the result to a started game. The
// first test presses its way to Create, takes the one request the view queues, and applies it to a
// game opened from the starter's archive. The second gives similar answers through command-line
// options and checks what happens when a control or view does not fit them. Every test starts from
// the catalogue fixture already loaded into a home view.
class HomeSetupFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    view = tvu_view_create(TVU_VIEW_HOME, nullptr);
    ASSERT_NE(view, nullptr);
    tvu_view_set_size(view, 1280, 900);
    const std::string fixture = std::string(TAVLO_SOURCE_DIR) + "/tools/tavlo-view/tests/home/catalogue.json";
    ASSERT_TRUE(loadHomeList(fixture, catalogue.string(), view, &err)) << err;
  }
  void TearDown() override {
    tvu_view_destroy(view);
    tvu::prefs::reset();  // Create remembers the starter in the preferences
  }
  tvu::home::HomeView& home() { return *static_cast<tvu::home::HomeView*>(tvu::viewOf(view)); }
  // Brings the layout up to date on each call, since the press before may have opened a sheet with
  // other controls. A failed assertion here leaves only this helper, not the test that called it.
  void press(const std::string& name) {
    home().ensureLayout();
    const int32_t at = home().targets.find(tvu::targetId(name.c_str()));
    ASSERT_GE(at, 0) << name;
    // A copy, so the target stays whole even if activating it changes the list it came from.
    const tvu::Target target = home().targets.targets[at];
    ASSERT_TRUE(home().activate(target, tvu::kActionPress)) << name;
  }
  int run(const std::vector<std::string>& args) {
    out.clear();
    err.clear();
    return runViewTool(args, &out, &err);
  }

  // Set when the fixture is constructed, and so ready when SetUp loads the list.
  const fs::path catalogue = fs::path(tavlo_help_reference::defaultHelpFolder()).parent_path();
  TVUViewHandle* view = nullptr;
  std::string out;
  std::string err;
};

TEST_F(HomeSetupFlow, AGeneratedGameBoyPlatformerIsOneRequestThatStartsAt160By144) {
  press("home.new");
  press("home.setup.starter.StarterPlatformer");
  press("home.setup.art.generated");
  // Read before and after "another", to show that the press really changes the seed the request
  // must carry.
  const uint32_t firstSeed = home().setup.seed;
  press("home.setup.art.another");
  const uint32_t seed = home().setup.seed;
  EXPECT_NE(seed, firstSeed);
  press("home.setup.screen");
  // The serial is read after the press that opens the menu, so the answer is tied to that menu.
  tvu_view_menu_select(view, home().menuSerial, 101);  // Game Boy
  press("home.sheet.create");

  TVUHomeAction action{};
  ASSERT_TRUE(tvu_home_next_action(view, &action));
  // Copied at once, because the second tvu_home_next_action call below is handed the same action.
  const std::string request = action.text;
  EXPECT_EQ(action.kind, 2u);
  EXPECT_STREQ(action.name, "StarterPlatformer");
  EXPECT_FALSE(tvu_home_next_action(view, &action)) << "one action";
  const tvu::home::Starter* starter = home().model.starter("StarterPlatformer");
  ASSERT_NE(starter, nullptr);
  // Without this, an empty art list would make the "roles" part below check next to nothing.
  ASSERT_FALSE(starter->art.empty());
  // Looks for the parts one by one, so their order in the request is free. With seed 7 the last
  // reads "art":{"style":"generated","seed":7,"roles": followed by the starter's list exactly as
  // stored.
  for (const std::string& part : {std::string(R"("starter":"StarterPlatformer")"), std::string(R"("screen":"gameboy")"),
                                  std::string(R"("sceneSize":{"width":160,"height":144})"),
                                  R"("art":{"style":"generated","seed":)" + std::to_string(seed) + R"(,"roles":)" +
                                      starter->art + "}"}) {
    EXPECT_NE(request.find(part), std::string::npos) << part << " in " << request;
  }

  // From here on the test acts as the host: it opens the starter's archive, then starts the
  // project with the request text unchanged.
  TVUGame* game = tvu_game_create();
  std::ostringstream why;
  ASSERT_TRUE(tavlo_project::openProject(game, (catalogue / "StarterPlatformer.tavlo").string(), why)) << why.str();
  EXPECT_EQ(tvu_game_start_project(game, request.c_str(), "P1", "2026-05-01T09:30:00Z", nullptr), 1);
  uint32_t length = 0;
  const uint8_t* settings = tvu_game_file(game, "settings.tavloproj", &length);
  ASSERT_NE(settings, nullptr);
  std::string text(reinterpret_cast<const char*>(settings), length);
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });  // the starter writes its settings spaced out
  // Height stands before width here, the reverse of the request, so the two texts cannot be
  // compared directly.
  EXPECT_NE(text.find(R"("sceneSize":{"height":144,"width":160})"), std::string::npos) << text;
  tvu_game_destroy(game);
}

TEST_F(HomeSetupFlow, TheToolAnswersMenusAndFieldsAndNamesWhatTheViewLacks) {
  const std::string list = std::string(TAVLO_SOURCE_DIR) + "/tools/tavlo-view/tests/home/catalogue.json";
  // The options follow a person's steps: open the sheet, choose Custom for the screen, type a
  // width, pick a palette. Each answer is written as control=value.
  ASSERT_EQ(run({"access", "50", "--boxes", "--size", "1280x900", "--home", list, "--press", "home.new", "--choose",
                 "home.setup.screen=custom", "--field", "home.setup.width=400", "--choose", "home.setup.palette=pico8"}),
            0)
      << err;
  EXPECT_NE(out.find("text-field \"Width\" = 400"), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Screen\" = Custom"), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Palette\" = PICO-8"), std::string::npos) << out;

  // The menu exists but has no such entry, and the message names the entry, not the menu.
  EXPECT_EQ(run({"access", "50", "--boxes", "--home", list, "--press", "home.new", "--choose",
                 "home.setup.screen=vhs"}),
            1);
  EXPECT_EQ(err, "tavlo-view: no control vhs\n");
  EXPECT_EQ(run({"access", "50", "--boxes", "--home", list, "--press", "home.setup.name"}), 1);
  EXPECT_EQ(err, "tavlo-view: no control home.setup.name\n") << "no sheet is open";
  // Code 2 marks an option that does not belong to this view kind; code 1 above marks a control
  // the view does not have at that moment.
  EXPECT_EQ(run({"access", "0", "--boxes", "--choose", "a=b"}), 2) << "menus of the home views alone";

  // The part of "Mine:Documents" before the colon is expected in the Name field.
  ASSERT_EQ(run({"access", "51", "--boxes", "--size", "460x400", "--sheet", "--folder", "--save", "Mine:Documents"}),
            0)
      << err;
  EXPECT_NE(out.find("text-field \"Name\" = Mine"), std::string::npos) << out;
  EXPECT_NE(out.find("radio \"Folder\" selected"), std::string::npos) << out;
  EXPECT_EQ(run({"access", "50", "--boxes", "--save", "Mine"}), 2) << "the save-only pane's alone";
}

}  // namespace
}  // namespace tavlo_view
