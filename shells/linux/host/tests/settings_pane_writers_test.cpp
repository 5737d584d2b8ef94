// An open project settings pane while other writers change "settings.tavloproj"
// of a folder project: the file ids that adding a file stores, a mechanic
// added from the pane itself, another program's edit. The pane's next edit is
// copied back onto their text, so both changes reach the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "editor/base/heap_json.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/settings_view.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_settings.h"
#include "shells/linux/host/tests/project_session.h"
#include "shells/linux/render/font_set.h"
#include "test-support/pack_library_add.h"

namespace {

using tavlo_host::HostSession;
using tavlo_host::HostSettings;

constexpr const char* kScript = "def start():\n    pass\n\ndef update():\n    pass\n";

class SettingsPaneWriters : public tavlo_host_test::ProjectSession {
 protected:
  void SetUp() override {
    ProjectSession::SetUp();
    tvu::packs::resetLibrary();
  }
  void TearDown() override {
    closePane();
    tvu::packs::resetLibrary();
    ProjectSession::TearDown();
  }
  void closePane() {
    if (pane_ != nullptr) tvu_view_destroy(pane_);
    pane_ = nullptr;
  }

  // A folder project of one script named "Maze", opened unwatched, with the
  // settings pane over its game, filled as the sheet fills it.
  void openWithPane(const std::string& folder = "Maze") {
    folder_ = path(folder);
    std::filesystem::create_directories(folder_);
    put(folder_ + "/settings.tavloproj", R"({"title": "Maze"})");
    put(folder_ + "/main.py", kScript);
    session = HostSession::open(folder_, store.get(), loop, false, path("data"));
    ASSERT_NE(session, nullptr);
    const TVUPlatform measurer = session->fonts()->measurer();
    pane_ = tvu_view_create(TVU_VIEW_SETTINGS, &measurer);
    ASSERT_NE(pane_, nullptr);
    tvu_view_set_game(pane_, session->game());
    HostSettings::load(pane_, *session);
    generation_ = tvu_view_document_generation(pane_);
  }
  tvu::settings::ProjectSettingsView& view() { return *static_cast<tvu::settings::ProjectSettingsView*>(pane_->view); }
  // The person names the game in the pane; the sheet's poll copies it back.
  void nameTheGame(const std::string& name) {
    view().editingField = tvu::settings::kFieldName;
    view().fieldEnded(name.c_str(), tvu::kFieldReturn);
    HostSettings::sync(pane_, session.get(), generation_);
  }
  // The folder's settings file after a save, read as JSON.
  tvu::sound::Json savedSettings() {
    EXPECT_TRUE(session->flush());
    const std::string text = read(folder_ + "/settings.tavloproj");
    tvu::sound::Json root;
    EXPECT_TRUE(tvu::sound::parseJson(text.data(), text.size(), root)) << text;
    return root;
  }
  static std::vector<std::string> assetNames(const tvu::sound::Json& settings) {
    std::vector<std::string> names;
    if (const tvu::sound::Json* assets = settings.get("assets")) {
      for (const tvu::sound::Json& entry : assets->elements) names.push_back(entry.str("name", ""));
    }
    return names;
  }

  // Another program writes the folder's settings file, and the session looks.
  void writeOutside(const std::string& text) {
    put(folder_ + "/settings.tavloproj", text);
    session->takeOutsideChanges();
  }

  std::string folder_;
  TVUViewHandle* pane_ = nullptr;
  std::uint32_t generation_ = 0;
};

// Each writer's change, then a name typed into the pane: the saved file holds both.
TEST_F(SettingsPaneWriters, TheNextPaneEditKeepsWhatOtherWritersStored) {
  struct Route {
    const char* writer;
    std::function<void()> write;
    std::function<void(const tvu::sound::Json&)> kept;
  };
  const std::vector<Route> routes = {
      {"a mechanic added from the pane",
       [this] {
         ASSERT_TRUE(tavlo_test::addPack(tavlo_test::mechanicFixture("hop", "Hop", "", {{"hop.py", kScript}})));
         ASSERT_TRUE(view().addMechanic("hop")) << view().refusal;
       },
       [](const tvu::sound::Json& saved) {
         const std::vector<std::string> assets = assetNames(saved);
         EXPECT_NE(std::find(assets.begin(), assets.end(), "hop.py"), assets.end()) << "the new file's id is gone";
         const tvu::sound::Json* mechanics = saved.get("mechanics");
         ASSERT_NE(mechanics, nullptr);
         ASSERT_EQ(mechanics->elements.size(), 1u);
         EXPECT_EQ(mechanics->elements[0].str("id", ""), "hop");
       }},
      {"the assistant adding a file",
       [this] {
         TVUMcp* mcp = tvu_mcp_create(session->game(), "Maze");
         const std::string call =
             R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"write_file",)"
             R"("arguments":{"file":"enemy.py","text":"speed = 1\n"}}})";
         std::uint32_t length = 0;
         const char* reply = tvu_mcp_handle(mcp, call.c_str(), static_cast<std::uint32_t>(call.size()), &length);
         const std::string answer = reply != nullptr ? std::string(reply, length) : "<none>";
         tvu_mcp_destroy(mcp);
         ASSERT_EQ(file("enemy.py"), "speed = 1\n") << answer;
       },
       [](const tvu::sound::Json& saved) {
         const std::vector<std::string> assets = assetNames(saved);
         EXPECT_NE(std::find(assets.begin(), assets.end(), "enemy.py"), assets.end()) << "the new file's id is gone";
       }},
      {"another program's edit of the folder",
       [this] {
         writeOutside(R"({"title": "Maze", "creator": "Ada", "music": {"tempo": 90}})");
         ASSERT_NE(file("settings.tavloproj").find("Ada"), std::string::npos);
       },
       [](const tvu::sound::Json& saved) {
         EXPECT_EQ(saved.str("creator", ""), "Ada");
         const tvu::sound::Json* music = saved.get("music");
         ASSERT_NE(music, nullptr) << "a key the pane does not model is gone";
         EXPECT_EQ(music->num("tempo", 0), 90);
       }},
  };
  int round = 0;
  for (const Route& route : routes) {
    SCOPED_TRACE(route.writer);
    closePane();
    ASSERT_NO_FATAL_FAILURE(openWithPane("Maze " + std::to_string(++round)));
    ASSERT_NO_FATAL_FAILURE(route.write());
    nameTheGame("Comet Run");
    const tvu::sound::Json saved = savedSettings();
    EXPECT_EQ(saved.str("title", ""), "Comet Run");
    route.kept(saved);
  }
}

// Both sides changed the same setting: the pane's edit, the newer, wins that
// setting alone; the rest of the other writer's change stays.
TEST_F(SettingsPaneWriters, ThePaneWinsOnlyTheSettingItChangedToo) {
  ASSERT_NO_FATAL_FAILURE(openWithPane());
  // The pane's edit is made before the other writer's text arrives, and copied back after.
  view().editingField = tvu::settings::kFieldName;
  view().fieldEnded("Comet Run", tvu::kFieldReturn);
  writeOutside(R"({"title": "Outside Name", "creator": "Ada"})");
  HostSettings::sync(pane_, session.get(), generation_);
  const tvu::sound::Json saved = savedSettings();
  EXPECT_EQ(saved.str("title", ""), "Comet Run");
  EXPECT_EQ(saved.str("creator", ""), "Ada");
  // The pane shows the merged settings, and its edit is still undoable.
  EXPECT_EQ(view().doc.creator, "Ada");
  ASSERT_TRUE(view().undo(false));
  EXPECT_EQ(view().doc.title, "Maze");
}

// Text another program left unreadable is not overwritten by the pane, which
// takes its edits onto the file once it reads again.
TEST_F(SettingsPaneWriters, AnUnreadableFileIsHeldBackUntilItReadsAgain) {
  ASSERT_NO_FATAL_FAILURE(openWithPane());
  writeOutside(R"({"title": "Maze", "creator": )");
  nameTheGame("Comet Run");
  EXPECT_EQ(file("settings.tavloproj"), R"({"title": "Maze", "creator": )");
  writeOutside(R"({"title": "Maze", "creator": "Ada"})");
  nameTheGame("Comet Run");
  const tvu::sound::Json saved = savedSettings();
  EXPECT_EQ(saved.str("title", ""), "Comet Run");
  EXPECT_EQ(saved.str("creator", ""), "Ada");
}

}  // namespace
