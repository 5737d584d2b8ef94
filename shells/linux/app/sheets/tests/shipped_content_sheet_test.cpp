// What a fresh install offers over a starter's window: the Asset Packs and
// Mechanics sheets list the packs and mechanics that ship in the resources,
// with their covers, and a mechanic added from the sheet runs in the game,
// its tunes listed for the inspector. Each sheet and the running window are
// pictured for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_list.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/project/game_handle.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/tunes.h"
#include "editor/settings/view/settings_view.h"
#include "shells/linux/app/sheets/project_settings_sheet.h"
#include "shells/linux/app/sheets/project_sheets.h"
#include "shells/linux/app/sheets/tests/sheet_fixture.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/resources/host_resources.h"
#include "test-support/test_paths.h"

namespace {

constexpr int kGameRunning = 1;

class ShippedContentSheet : public tavlo_sheets_test::SheetTest {
 protected:
  static std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A session of the starter's files with its pictures drawn as pixel art, as
  // a new project from it begins.
  std::shared_ptr<tavlo_host::HostSession> starter(const std::string& id) {
    tavlo_test::ZipWriter zip;
    const std::filesystem::path resources = TAVLO_RESOURCES_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(resources / "starters" / id)) {
      zip.add(entry.path().filename().string(), readText(entry.path()));
    }
    const std::string lists = readText(resources / "Starters.json");
    for (const tvu::art::StarterList& list : tvu::art::starterLists(lists.data(), lists.size())) {
      if (list.id != id) continue;
      std::vector<tvu::art::Image> images;
      EXPECT_TRUE(tvu::art::generate(list.roles, tvu::art::kPixel, "tavlo16", 1, &images));
      for (size_t i = 0; i < images.size() && i < list.roles.size(); ++i) {
        const std::vector<uint8_t> png = tvu::art::png(images[i]);
        zip.add(images[i].file, std::string(png.begin(), png.end()));
        zip.add(tvu::art::sidecarName(images[i].file), tvu::art::sidecarOf(list.roles[i]));
      }
    }
    return tavlo_host::HostSession::create(zip.finish(), std::nullopt, id, nullptr, loop);
  }
  // Whether the sheet's view drew a target of that name.
  static bool shows(tavlo_sheets::ProjectSettingsSheet& sheet, const std::string& key) {
    TVUViewHandle* view = sheet.view();
    tvu_view_access_build(view);
    for (std::uint32_t index = 0; index < tvu_view_access_count(view); ++index) {
      TVUAccessNode node{};
      if (tvu_view_access_node(view, index, &node) && node.key != nullptr && key == node.key) return true;
    }
    return false;
  }
  // The pane of the window showing a view of that kind; null when none does.
  static TVUViewHandle* paneView(tavlo_app::ProjectWindow& window, int32_t kind, TVUChromePane* info) {
    for (const tavlo_host::HostSession::Pane& pane : window.session().readPanes()) {
      if (pane.info.view_kind != kind || pane.info.visible == 0 || pane.view == nullptr) continue;
      *info = pane.info;
      return pane.view;
    }
    return nullptr;
  }
  // Clicks the middle of the pane's target named `key` with xdotool.
  bool clickPane(tavlo_app::ProjectWindow& window, int32_t kind, const std::string& key) {
    TVUChromePane info{};
    TVUViewHandle* view = paneView(window, kind, &info);
    if (view == nullptr) return false;
    tvu_view_access_build(view);
    for (std::uint32_t index = 0; index < tvu_view_access_count(view); ++index) {
      TVUAccessNode node{};
      if (!tvu_view_access_node(view, index, &node) || node.key == nullptr || key != node.key) continue;
      const int x = static_cast<int>(std::lround(info.x + node.x + node.w / 2));
      const int y = static_cast<int>(std::lround(info.y + node.y + node.h / 2));
      return xdotool("mousemove --sync --window " + xWindow(window.port().window()) + " " + std::to_string(x) + " " +
                     std::to_string(y) + " click 1");
    }
    return false;
  }
  // Whether the pane's accessible texts name `text`.
  static bool paneShows(tavlo_app::ProjectWindow& window, int32_t kind, const std::string& text) {
    TVUChromePane info{};
    TVUViewHandle* view = paneView(window, kind, &info);
    if (view == nullptr) return false;
    tvu_view_access_build(view);
    for (std::uint32_t index = 0; index < tvu_view_access_count(view); ++index) {
      TVUAccessNode node{};
      if (tvu_view_access_node(view, index, &node) && node.label != nullptr && text == node.label) return true;
    }
    return false;
  }
  // The window's next frame as a PNG.
  void windowPicture(tavlo_app::ProjectWindow& window, const std::string& file) {
    tavlo_render::Picture shot;
    window.port().beforePresent = [&](int width, int height) {
      shot = {system->device().readPixels(tavlo_gpu::kNoHandle, width, height), width, height};
    };
    window.view().forceFrame = true;
    ASSERT_TRUE(pumpUntil([&] { return !shot.bytes.empty(); }));
    window.port().beforePresent = nullptr;
    ASSERT_TRUE(tavlo_render::png::write(shot.bytes, shot.width, shot.height, file));
  }
};

TEST_F(ShippedContentSheet, PacksAndMechanicsShowAndAMechanicAddedFromTheSheetRunsWithItsTunes) {
  // The application's resources are the build's, as an installed editor has them.
  tavlo_host::HostResources::setRoots({TAVLO_SHARE_DIR, "", ""});
  tavlo_host::HostGame::loadPacks();
  ASSERT_GE(tvu_packs_count(), 6u) << "the build's resources hold the shipped packs";
  ASSERT_GE(tvu_mechanics_count(), 12u);
  auto session = starter("StarterPlatformer");
  ASSERT_NE(session, nullptr);
  auto* window = projectWindow(session);
  ASSERT_NE(window, nullptr);
  tavlo_sheets::ProjectSheets sheets(*context, *window);

  ASSERT_TRUE(sheets.perform("file.asset-packs"));
  ASSERT_NE(sheets.settings, nullptr);
  sheets.settings->present();
  ASSERT_TRUE(pumpUntil([&] { return !sheets.settings->window().pane().unshownFrame; }));
  EXPECT_TRUE(shows(*sheets.settings, "packs.tavlo-characters"));
  picture(*window, sheets.settings->window(), pictureFile("asset-packs.png"));
  ASSERT_TRUE(click(sheets.settings->window(), "settings.done"));
  ASSERT_TRUE(pollUntil([&] { return sheets.settings == nullptr; }));

  ASSERT_TRUE(sheets.perform("file.mechanics"));
  ASSERT_NE(sheets.settings, nullptr);
  sheets.settings->present();
  ASSERT_TRUE(pumpUntil([&] { return !sheets.settings->window().pane().unshownFrame; }));
  EXPECT_TRUE(shows(*sheets.settings, "mechanics.platformer_move"));
  picture(*window, sheets.settings->window(), pictureFile("mechanics.png"));

  // Adding from the list's card copies the module into the project.
  ASSERT_TRUE(click(sheets.settings->window(), "mechanics.camera_follow.add"));
  ASSERT_TRUE(pollUntil([&] { return session->fileText("camera_follow.py").has_value(); }));
  EXPECT_NE(session->fileText("settings.tavloproj").value_or("").find("\"camera_follow\""), std::string::npos);
  picture(*window, sheets.settings->window(), pictureFile("mechanic-added.png"));
  ASSERT_TRUE(click(sheets.settings->window(), "settings.done"));
  ASSERT_TRUE(pollUntil([&] { return sheets.settings == nullptr; }));

  // The game runs with it, and the inspector's groups hold its tunes.
  tvu_game_run(session->game());
  ASSERT_TRUE(pumpUntil([&] {
    poll();
    return tvu_game_frame_number(session->game()) >= 30;
  }));
  EXPECT_EQ(tvu_game_state(session->game()), kGameRunning);
  EXPECT_EQ(tvu::sessionOf(session->game())->consoleRuns.back().problems, 0u);
  const std::vector<tvu::mechanics::TuneGroup> groups =
      tvu::mechanics::tuneGroups(*tvu::sessionOf(session->game()), false);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].id, "camera_follow");
  EXPECT_EQ(groups[0].tunes.size(), tvu::packs::findMechanic("camera_follow")->settings.size());
  // The Debug workspace shows the inspector beside the running game; its
  // Mechanics tab lists the added mechanic's tune rows.
  EXPECT_NE(tvu_chrome_perform(session->chrome(), "workspace.debug"), 0);
  windowPicture(*window, pictureFile("running-with-mechanic.png"));
  ASSERT_TRUE(pumpUntil([&] {
    poll();
    return clickPane(*window, TVU_VIEW_INSPECTOR, "inspector.tab.mechanics");
  }));
  ASSERT_TRUE(pumpUntil([&] {
    poll();
    return paneShows(*window, TVU_VIEW_INSPECTOR, "Dead zone width");
  }));
  windowPicture(*window, pictureFile("inspector-tunes.png"));
}

}  // namespace
