// The sheets over the application's real windows: a sheet command reaches the
// window's sheets before the shell's own handlers, any other goes on to them,
// a closed window's sheets go with it, and the live host asks its questions in
// sheets until the link goes.
#include <memory>
#include <string>

#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/program/shell_flows.h"
#include "shells/linux/app/program/sheet_link.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"

namespace {

using tavlo_mcp::McpLiveHost;
using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;

class Sheets : public tavlo_program_test::Application {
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
    Application::TearDown();
  }
  // The application with the shell's flows and then the sheets, as the program puts them.
  AppDelegate& startLinked() {
    AppDelegate& app = start();
    tavlo_program::installShellFlows(app);
    link_ = std::make_unique<tavlo_program::SheetLink>(app, *live_);
    return app;
  }

  std::unique_ptr<McpLiveHost> live_;
  std::unique_ptr<tavlo_program::SheetLink> link_;
};

TEST_F(Sheets, SheetCommandsComeFirstAndTheSheetsGoWithTheirWindow) {
  AppDelegate& app = startLinked();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& window = *app.projects()[0];
  const AppWindowController* const shown = &window;

  window.perform("file.export-web");
  const tavlo_sheets::ProjectSheets* sheets = link_->sheetsFor(shown);
  ASSERT_NE(sheets, nullptr);
  EXPECT_NE(sheets->exporting, nullptr) << "the export sheet opened";
  EXPECT_EQ(said_.str(), "") << "neither a beep nor a shell handler answered it";

  // Not a sheet's: the shell's own handler carries it out.
  window.perform("file.show-in-finder");
  EXPECT_EQ(said_.str().rfind("tavlo scripted: open ", 0), 0u) << said_.str();
  window.perform("file.nonsense");
  EXPECT_NE(said_.str().find("tavlo scripted: beep"), std::string::npos) << "a command nobody has";

  // The sheet closes with the window, before the window itself goes.
  window.perform("window.close");
  EXPECT_EQ(link_->sheetsFor(shown), nullptr);
  loop_.advance(0);
  EXPECT_TRUE(app.projects().empty());
}

TEST_F(Sheets, TheLiveHostAsksInASheetUntilTheLinkGoes) {
  AppDelegate& app = startLinked();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  int answers = 0;
  live_->asker("claude-code", [&answers](bool) { ++answers; });
  ASSERT_NE(link_->asks().find(tavlo_sheets::askKey("claude-code", std::nullopt)), nullptr);
  live_->cancelAsk("claude-code");
  EXPECT_TRUE(link_->asks().open().empty());
  // The withdrawn sheet is freed on the loop's next turn.
  loop_.advance(0);

  live_->asker("other-client", [&answers](bool) { ++answers; });
  EXPECT_EQ(link_->asks().open().size(), 1u);
  // Gone with its sheets, freed at once: later questions reach nothing, and nobody was answered.
  link_.reset();
  live_->asker("late-client", [&answers](bool) { ++answers; });
  EXPECT_EQ(answers, 0);
}

}  // namespace
