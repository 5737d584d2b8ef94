// File › Export › Windows and › Web in the application's real project window: the
// sheet's Build button is clicked on the display, the scripted save chooser names
// the ZIP's place, the ZIP written holds the runtime the build made, the game and
// the licences the build wrote, "Show in Folder" opens the folder that holds it,
// and the ZIP plays: the Windows one under Wine, the web one in headless Chromium
// (the players in test-support/export_players, which the runtimes' own tests use).
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>

#include "editor/capi/tvu_view.h"
#include "platform/files/whole_file.h"
#include "platform/zip/zip_archive.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/program/shell_flows.h"
#include "shells/linux/app/program/sheet_link.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"
#include "shells/linux/app/sheets/export_sheet.h"
#include "shells/linux/app/window/panels.h"
#include "shells/linux/host/resources/host_resources.h"

// After the fixture: X11's macros would clash with the test framework's names.
#include <SDL2/SDL_syswm.h>

namespace {

using tavlo_mcp::McpLiveHost;
using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;

class ExportWindow : public tavlo_program_test::Application {
 protected:
  void SetUp() override {
    Application::SetUp();
    if (HasFatalFailure()) return;
    live_ = std::make_unique<McpLiveHost>(
        loop_, path("mcp"),
        std::make_shared<tavlo_mcp::McpTokenSecretStore>(tavlo_secrets::SecretStore(path("secrets.json"))));
    live_->systemLog = [](const std::string&) {};
  }
  void TearDown() override {
    link_.reset();
    live_.reset();
    // The process's panels go back to the desktop's chooser.
    tavlo_app::Panels::shared().setAsker(tavlo_app::zenityPanelAsker(nullptr));
    Application::TearDown();
  }
  // The application as the program puts it together, its file choosers answered by the script.
  AppDelegate& startLinked(const std::string& answers) {
    AppDelegate& app = start(answers);
    tavlo_program::DesktopServices& services = *services_;
    tavlo_app::Panels::shared().setAsker(tavlo_app::scriptedPanelAsker(
        [&services] { return services.nextAnswer(); }, [&services](const std::string& line) { services.note(line); }));
    tavlo_program::installShellFlows(app);
    link_ = std::make_unique<tavlo_program::SheetLink>(app, *live_);
    return app;
  }
  // Clicks the middle of the sheet view's target named `key` on the display.
  bool click(tavlo_sheets::SheetWindow& sheet, const std::string& key) {
    if (!pumpUntil([&] { return !sheet.pane().unshownFrame; })) return false;
    TVUViewHandle* view = sheet.view();
    tvu_view_access_build(view);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sheet.sdlWindow(), &info) != SDL_TRUE) return false;
    for (std::uint32_t index = 0; index < tvu_view_access_count(view); ++index) {
      TVUAccessNode node{};
      if (!tvu_view_access_node(view, index, &node) || node.key == nullptr || key != node.key) continue;
      const std::string command = "xdotool mousemove --sync --window " + std::to_string(info.info.x11.window) + " " +
                                  std::to_string(std::lround(node.x + node.w / 2)) + " " +
                                  std::to_string(std::lround(node.y + node.h / 2)) + " click 1 >/dev/null 2>&1";
      return std::system(command.c_str()) == 0;
    }
    return false;
  }

  // Exports the opened project through the sheet `command` opens, its Build button
  // clicked and the chooser answering `written`; the sheet once the ZIP is written,
  // null (with the failure said) otherwise.
  tavlo_sheets::ExportSheet* exportFromTheMenu(const std::string& command, const std::string& written) {
    std::filesystem::create_directories(std::filesystem::path(written).parent_path());
    AppDelegate& app = startLinked("path " + written + "\n");
    app.openProject(path("Game.tavlo"));
    if (app.projects().size() != 1u) {
      ADD_FAILURE() << "the project did not open";
      return nullptr;
    }
    AppWindowController& window = *app.projects()[0];
    window.perform(command);
    const tavlo_sheets::ProjectSheets* sheets = link_->sheetsFor(&window);
    if (sheets == nullptr || sheets->exporting == nullptr) {
      ADD_FAILURE() << "the export sheet did not open";
      return nullptr;
    }
    tavlo_sheets::ExportSheet& sheet = *sheets->exporting;
    if (!click(sheet.window(), "export.build")) {
      ADD_FAILURE() << "the Build button was not clicked";
      return nullptr;
    }
    if (!pumpUntil([&] { return sheet.model().written.has_value(); })) {
      // What the sheet shows instead, for the person reading the failure.
      const std::string shown = pictureFile("export-sheet-unwritten.png");
      picture(sheet.window().window().port(), [&] { sheet.window().pane().unshownFrame = true; }, shown);
      ADD_FAILURE() << "no ZIP was written (the sheet is pictured in " << shown << "): " << said_.str();
      return nullptr;
    }
    EXPECT_EQ(*sheet.model().written, written);
    EXPECT_NE(said_.str().find("tavlo scripted: panel save"), std::string::npos) << said_.str();
    return &sheet;
  }
  // Runs one of the export players on `arguments`: its exit status (77: it has
  // nothing to play with) and what it printed, into `said`. Its pictures stay
  // beside the scratch folders for a person to look at.
  static int playExport(const std::string& player, const std::string& arguments, std::string& said) {
    const std::string output = pictureFile(player + ".txt");
    // The Linux player the Wine player runs beside it keeps the GL and SDL
    // libraries' allocations for the life of its process, as this program does.
    const std::string command = std::string("LSAN_OPTIONS=suppressions='") + TAVLO_LSAN_SUPPRESSIONS +
                                "' PYTHONDONTWRITEBYTECODE=1 '" + TAVLO_PYTHON + "' '" + TAVLO_EXPORT_PLAYERS + "/" +
                                player + "' " + arguments + " >'" + output + "' 2>&1";
    const int status = std::system(command.c_str());
    const auto printed = tavlo_files::readWholeFile(output);
    said = printed.has_value() ? std::string(printed->begin(), printed->end()) : "";
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string quoted(const std::string& value) { return "'" + value + "'"; }

  std::unique_ptr<McpLiveHost> live_;
  std::unique_ptr<tavlo_program::SheetLink> link_;
};

TEST_F(ExportWindow, AWindowsExportFromTheMenuWritesAPlayableZipAndShowsItsFolder) {
  if (!tavlo_host::HostResources::runtime("Windows/TavloPlayer.exe")) {
    GTEST_SKIP() << "the Windows runtime was not built (./dev test builds it)";
  }
  const std::string written = path("out/Arena (Windows).zip");
  tavlo_sheets::ExportSheet* sheet = exportFromTheMenu("file.export-windows", written);
  ASSERT_NE(sheet, nullptr);

  const auto bytes = tavlo_files::readWholeFile(written, 256u << 20);
  ASSERT_TRUE(bytes.has_value());
  const auto zip = tavlo_zip::ZipArchive::open(*bytes);
  ASSERT_TRUE(zip.has_value()) << "the written file is no ZIP";
  const auto program = tavlo_files::readWholeFile(*tavlo_host::HostResources::runtime("Windows/TavloPlayer.exe"),
                                                  256u << 20);
  const auto licences = tavlo_files::readWholeFile(*tavlo_host::HostResources::url("export-licenses.txt"));
  ASSERT_TRUE(program.has_value() && licences.has_value());
  std::vector<std::string> names;
  for (const auto& entry : zip->entries()) names.push_back(entry.name);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0].substr(names[0].size() - 4), ".exe");
  EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()),
            (std::vector<std::string>{"game.tavlo", "SDL2.dll", "licenses.txt"}));
  EXPECT_EQ(zip->read(names[0]), program);
  EXPECT_EQ(zip->read("licenses.txt"), licences);
  EXPECT_TRUE(tavlo_zip::ZipArchive::open(*zip->read("game.tavlo")).has_value());

  sheet->act("reveal");
  EXPECT_NE(said_.str().find("tavlo scripted: open " + path("out")), std::string::npos) << said_.str();

  // A few ticks under Wine draw what the Linux player draws of the same game.
  std::string played;
  const std::string arguments = quoted(written) + " --player " + quoted(TAVLO_PLAYER) + " --ticks 30 --scratch " +
                                quoted(pictureFile("export-window-wine"));
  const int status = playExport("wine_play.py", arguments, played);
  if (status == 77) GTEST_SKIP() << played;
  EXPECT_EQ(status, 0) << played;
}

TEST_F(ExportWindow, AWebExportFromTheMenuPlaysInChromiumAsOnTheDesktop) {
  if (!tavlo_host::HostResources::runtime("WebFull/tavlo.js")) {
    GTEST_SKIP() << "the web runtime was not built (./dev test builds it)";
  }
  const std::string written = path("out/Arena (Web).zip");
  tavlo_sheets::ExportSheet* sheet = exportFromTheMenu("file.export-web", written);
  ASSERT_NE(sheet, nullptr);
  const auto bytes = tavlo_files::readWholeFile(written, 256u << 20);
  ASSERT_TRUE(bytes.has_value());
  const auto zip = tavlo_zip::ZipArchive::open(*bytes);
  ASSERT_TRUE(zip.has_value()) << "the written file is no ZIP";
  std::vector<std::string> names;
  for (const auto& entry : zip->entries()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"tavlo.js", "tavlo.wasm", "index.html", "game.tavlo", "licenses.txt"}));
  EXPECT_EQ(zip->read("tavlo.wasm"),
            tavlo_files::readWholeFile(*tavlo_host::HostResources::runtime("WebFull/tavlo.wasm"), 256u << 20));

  sheet->act("reveal");
  EXPECT_NE(said_.str().find("tavlo scripted: open " + path("out")), std::string::npos) << said_.str();

  // Served and played for a few ticks, each tick draws what tavlo-run draws of the
  // game the project was made from, and the mixer is heard (the arena sounds from
  // its first ticks).
  std::string played;
  const std::string arguments = quoted(written) + " " + quoted(TAVLO_DEMO_GAME) + " --tavlo-run " + quoted(TAVLO_RUN) +
                                " --ticks 30 --heard --scratch " + quoted(pictureFile("export-window-web"));
  const int status = playExport("web_play.py", arguments, played);
  if (status == 77) GTEST_SKIP() << played;
  EXPECT_EQ(status, 0) << played;
}

}  // namespace
