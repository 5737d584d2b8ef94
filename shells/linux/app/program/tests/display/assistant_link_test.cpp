// The assistant connection over the application's real project windows: a
// client's write reaches the front window's project, the window's tick shows
// the client on the toolbar, "ai.stop" stops it there, Undo takes its change
// back before the panes' own undo (from the menu and from Ctrl+Z in a code
// pane), a closed window is forgotten by every session, and the projects
// folder is among the projects a client can list.
#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "editor/chrome/chrome.h"
#include "shells/linux/app/mcp/endpoint_file.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/mcp_json.h"
#include "shells/linux/app/program/assistant_link.h"
#include "shells/linux/app/program/home_attach.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"
#include "shells/linux/host/folder_project.h"

namespace {

using tavlo_mcp::McpLiveHost;
using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;

class Assistant : public tavlo_program_test::Application {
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
  // A message from the client and the live host's answer to it.
  std::string send(const std::string& message) {
    std::optional<std::string> reply;
    live_->receive(std::make_shared<const tavlo_mcp::McpMessage>(tavlo_mcp::readMessage(message)), box_, [&reply](std::string text) { reply = std::move(text); });
    return reply.value_or("(no answer)");
  }
  static std::string call(int id, const std::string& tool, const std::string& arguments) {
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":")" + tool +
           R"(","arguments":)" + arguments + "}}";
  }
  void connect(const std::string& client) {
    live_->allow(client);
    send(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
         R"("capabilities":{},"clientInfo":{"name":")" +
         client + R"(","version":"1"}}})");
  }

  // A key pressed and let go on the window, as SDL delivers it.
  static void tap(AppWindowController& window, SDL_Keycode sym, std::uint16_t mod) {
    for (const std::uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.key.type = type;
      event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = sym;
      event.key.keysym.mod = mod;
      window.window().view().handleEvent(event, 1.0);
    }
  }
  static void type(AppWindowController& window, const char* text) {
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    window.window().view().handleEvent(event, 1.0);
  }
  static tvu::Chrome& chromeOf(AppWindowController& window) {
    return *reinterpret_cast<tvu::Chrome*>(window.session().chrome());
  }

  std::unique_ptr<McpLiveHost> live_;
  std::unique_ptr<tavlo_program::AssistantLink> link_;
  std::shared_ptr<McpLiveHost::SessionBox> box_ = std::make_shared<McpLiveHost::SessionBox>();
};

TEST_F(Assistant, AClientWorksInTheFrontWindowAndIsShownThere) {
  AppDelegate& app = start();
  link_ = std::make_unique<tavlo_program::AssistantLink>(app, *live_);
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& window = *app.projects()[0];
  const auto listed = live_->openProjects();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]->title(), "Game");

  connect("claude-code");
  const std::string wrote = send(call(1, "write_file", R"({"file":"enemy.py","text":"x = 1\n"})"));
  EXPECT_EQ(wrote.find("\"isError\":true"), std::string::npos) << wrote;
  EXPECT_EQ(window.session().fileText("enemy.py"), "x = 1\n");
  EXPECT_TRUE(window.session().edited()) << "the client's change is written like the person's";

  // The window's tick shows the client on the toolbar, connected: its call was answered.
  loop_.advance(tavlo_program::kWindowTickInterval);
  const auto shown = link_->windowFor(window);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(live_->aiLabel(*shown).state, 1u);
  window.perform("ai.stop");
  EXPECT_EQ(live_->aiLabel(*shown).state, 3u);
  EXPECT_EQ(said_.str().find("beep"), std::string::npos) << "the command is the connection's";

  // Undo takes the client's one-file change back first, without a question.
  window.perform("edit.undo");
  EXPECT_EQ(window.session().fileText("enemy.py"), std::nullopt);
  EXPECT_EQ(said_.str(), "") << "neither a question nor a beep";
  window.perform("ai.nonsense");
  EXPECT_NE(said_.str().find("tavlo scripted: beep"), std::string::npos) << "a command nobody has";

  // Once the window closes no session keeps it, and the object stands for nothing.
  window.perform("window.close");
  EXPECT_TRUE(live_->sessionsIn(*shown).empty());
  EXPECT_EQ(shown->title(), "");
  EXPECT_TRUE(live_->openProjects().empty());
}

TEST_F(Assistant, AProjectAClientOpensGoesBehindThePersonsWindow) {
  AppDelegate& app = start();
  link_ = std::make_unique<tavlo_program::AssistantLink>(app, *live_);
  app.openProject(path("Game.tavlo"));
  tavlo_mcp::McpHomeProject other;
  other.name = "Other";
  other.source = path("Other.tavlo");
  const auto opened = live_->opener(other);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->title(), "Other");
  EXPECT_FALSE(app.opensBehind);
  ASSERT_EQ(app.projects().size(), 2u);
  // Opening it again opens nothing new.
  EXPECT_EQ(live_->opener(other), nullptr);
  tavlo_mcp::McpHomeProject unsaved;
  unsaved.sourceKind = tavlo_mcp::McpHomeProject::SourceKind::Unsaved;
  unsaved.source = "unsaved:1234";
  EXPECT_EQ(live_->opener(unsaved), nullptr);
}

// A project that has no place yet opens through the home window's flows, from
// the unsaved store; asked again, the client gets the same window.
TEST_F(Assistant, AClientOpensAnUnsavedProjectFromTheUnsavedStore) {
  AppDelegate& app = start();
  link_ = std::make_unique<tavlo_program::AssistantLink>(app, *live_);
  int status = 0;
  const auto home = tavlo_program::HomeAttachment::attach(app, tavlo_program::Arguments{}, places_.dataHome, status);
  ASSERT_NE(home, nullptr);
  app.openProject(path("Game.tavlo"));
  const tavlo_host::Bytes archive = bytes(read(path("Other.tavlo")));
  std::string id;
  {
    const auto draft = tavlo_host::HostSession::create(archive, std::nullopt, "Draft", defaults_.get(), loop_);
    ASSERT_NE(draft, nullptr);
    id = draft->projectId();
  }
  ASSERT_TRUE(shellPlaces_->unsaved().write(archive, id, "Draft"));

  tavlo_mcp::McpHomeProject unsaved;
  unsaved.name = "Draft";
  unsaved.sourceKind = tavlo_mcp::McpHomeProject::SourceKind::Unsaved;
  unsaved.source = "unsaved:" + id;
  const auto opened = live_->opener(unsaved);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->title(), "Draft");
  EXPECT_FALSE(app.projects().back()->session().url.has_value()) << "still a project without a place";
  EXPECT_FALSE(app.opensBehind);
  EXPECT_EQ(live_->opener(unsaved), opened);
  EXPECT_EQ(app.projects().size(), 2u);
  unsaved.source = "unsaved:NONE";
  EXPECT_EQ(live_->opener(unsaved), nullptr);
}

TEST_F(Assistant, ControlZInACodePaneTakesBackTheClientsChangeWhileNothingElseChanged) {
  AppDelegate& app = start();
  link_ = std::make_unique<tavlo_program::AssistantLink>(app, *live_);
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& window = *app.projects()[0];
  tvu::Chrome& chrome = chromeOf(window);
  chrome.ensureLayout();
  std::optional<std::uint32_t> code;
  for (const auto& pane : window.session().readPanes()) {
    if (pane.info.view_kind == TVU_VIEW_CODE) code = pane.info.id;
  }
  ASSERT_TRUE(code.has_value()) << "the project opens with a code pane";
  chrome.focusPane(*code);
  window.session().readPanes();
  const std::optional<std::string> main = window.session().fileText("main.py");
  ASSERT_TRUE(main.has_value());

  connect("claude-code");
  const std::string wrote = send(call(1, "write_file", R"({"file":"enemy.py","text":"x = 1\n"})"));
  ASSERT_EQ(wrote.find("\"isError\":true"), std::string::npos) << wrote;
  // The change reaches the window root's Undo before the window's next tick.
  loop_.advance(0);
  const auto shown = link_->windowFor(window);
  ASSERT_NE(shown, nullptr);
  const std::optional<std::string> title = live_->undoTitle(*shown);
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(std::string(chrome.hostUndoTitle), *title);

  // The person types in the code pane: Ctrl+Z takes back their typing, not the client's change.
  type(window, "a");
  window.session().syncEdits();
  EXPECT_TRUE(window.session().fileText("main.py") != main) << "the typing reached main.py";
  tap(window, SDLK_z, KMOD_LCTRL);
  window.session().syncEdits();
  EXPECT_TRUE(window.session().fileText("main.py") == main) << "the typing was taken back";
  EXPECT_EQ(window.session().fileText("enemy.py"), "x = 1\n");

  // With the files as the client left them, Ctrl+Z in the same pane takes its change back.
  tap(window, SDLK_z, KMOD_LCTRL);
  window.session().syncEdits();
  EXPECT_EQ(window.session().fileText("enemy.py"), std::nullopt);
  EXPECT_TRUE(window.session().fileText("main.py") == main);
  EXPECT_EQ(alerts(), std::vector<std::string>{}) << "a change of one file is taken back without a question";
  EXPECT_EQ(chrome.hostUndoTitle[0], 0) << "nothing of the client's is left to undo";
}

// A file deleted outside while its pane shows it unedited is marked as soon
// as the folder's watch sees it, and the window's ticks, which keep the
// client's marks, keep that one too. As a person sees it: a picture.
TEST_F(Assistant, AFileDeletedOutsideStaysMarkedAsTheWindowTicks) {
  ASSERT_NO_FATAL_FAILURE(folderProject("Maze"));
  AppDelegate& app = start();
  link_ = std::make_unique<tavlo_program::AssistantLink>(app, *live_);
  app.openProject(path("Maze"));
  ASSERT_EQ(app.projects().size(), 1u) << said_.str();
  AppWindowController& window = *app.projects()[0];
  chromeOf(window).ensureLayout();
  std::optional<std::uint32_t> code;
  for (const auto& pane : window.session().readPanes()) {
    if (pane.info.view_kind == TVU_VIEW_CODE) code = pane.info.id;
  }
  ASSERT_TRUE(code.has_value()) << "the project opens with a code pane";
  window.session().reconcile(true);

  std::filesystem::remove(path("Maze/main.py"));
  ASSERT_TRUE(tavlo_host_test::waitFor([&] { return window.session().folder->caughtUp(); }));
  loop_.advance(tavlo_host::kWatchLatency);
  EXPECT_EQ(window.session().chips[*code], "Deleted on disk");
  for (int tick = 0; tick < 8; ++tick) this->tick();
  EXPECT_EQ(window.session().chips[*code], "Deleted on disk") << "a tick took the mark away";
  EXPECT_TRUE(picture(
      window.window().port(), [&] { window.window().view().forceFrame = true; },
      pictureFile("tavlo-deleted-on-disk.png")));
}

TEST_F(Assistant, AfterTheClientsChangeIsUndoneUndoGoesOnWithThePersonsTypingAndRedoBringsItBack) {
  AppDelegate& app = start();
  link_ = std::make_unique<tavlo_program::AssistantLink>(app, *live_);
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& window = *app.projects()[0];
  tvu::Chrome& chrome = chromeOf(window);
  chrome.ensureLayout();
  std::optional<std::uint32_t> code;
  for (const auto& pane : window.session().readPanes()) {
    if (pane.info.view_kind == TVU_VIEW_CODE) code = pane.info.id;
  }
  ASSERT_TRUE(code.has_value());
  chrome.focusPane(*code);
  window.session().readPanes();
  const std::optional<std::string> main = window.session().fileText("main.py");
  ASSERT_TRUE(main.has_value());

  // A comment typed at the end keeps the script sound for the client's write.
  tap(window, SDLK_END, KMOD_LCTRL);
  type(window, "#");
  window.session().syncEdits();
  const std::optional<std::string> typed = window.session().fileText("main.py");
  ASSERT_NE(typed, main);
  connect("claude-code");
  const std::string changed = *typed + "\nspeed = 2\n";
  const std::string read = send(call(1, "read_file", R"({"file":"main.py"})"));
  const size_t at = read.find("\"version\":\"");
  ASSERT_NE(at, std::string::npos) << read;
  const std::string version = read.substr(at + 11, read.find('"', at + 11) - at - 11);
  const std::string wrote = send(call(2, "write_file", R"({"file":"main.py","text":)" +
                                                          tavlo_mcp::jsonText(tvu::jsonString(changed)) +
                                                          R"(,"version":")" + version + R"("})"));
  ASSERT_EQ(wrote.find("\"isError\":true"), std::string::npos) << wrote;
  loop_.advance(0);
  ASSERT_EQ(window.session().fileText("main.py"), changed);

  // The first Ctrl+Z is "Undo Claude's Change"; the next reaches the person's typing.
  tap(window, SDLK_z, KMOD_LCTRL);
  window.session().syncEdits();
  ASSERT_EQ(window.session().fileText("main.py"), typed) << "the client's change was taken back";
  tap(window, SDLK_z, KMOD_LCTRL);
  window.session().syncEdits();
  EXPECT_EQ(window.session().fileText("main.py"), main) << "the second Undo takes back the typing";
  // Bringing things back is Redo's: the typing, then the client's change.
  tap(window, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
  window.session().syncEdits();
  EXPECT_EQ(window.session().fileText("main.py"), typed);
  tap(window, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
  window.session().syncEdits();
  EXPECT_EQ(window.session().fileText("main.py"), changed);
}

TEST_F(Assistant, AClientListsTheProjectsInTheApplicationsProjectsFolder) {
  AppDelegate& app = start();
  link_ = std::make_unique<tavlo_program::AssistantLink>(app, *live_);
  const std::string folder = shellPlaces_->projectsFolder().url;
  const std::string rocket = folder + "/Rocket.tavlo";
  std::filesystem::copy_file(path("Game.tavlo"), rocket);
  bool listed = false;
  for (const auto& project : live_->listHomeProjects()) {
    if (project.name != "Rocket") continue;
    listed = true;
    EXPECT_EQ(project.section, tavlo_mcp::McpHomeProject::Section::Folder);
    EXPECT_EQ(project.source, rocket);
    EXPECT_TRUE(project.reachable);
  }
  EXPECT_TRUE(listed) << "the projects folder " << folder << " is listed";
  link_.reset();
  EXPECT_EQ(live_->projectsFolder, nullptr) << "the link takes its places away when it goes";
}

}  // namespace
