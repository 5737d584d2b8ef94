// The assistant's questions as the live host asks them: one sheet per client
// (and project), the answer clicked in the view reaching only the latest
// callback, a withdrawn ask never answering, a free centred window when the
// person's window already shows a sheet, and the window flashing while the
// person is elsewhere.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/sheets/ask_sheet.h"
#include "shells/linux/app/sheets/export_sheet.h"
#include "shells/linux/app/sheets/tests/sheet_fixture.h"

namespace {

using tavlo_sheets::McpAskSheets;

class AskSheetTest : public tavlo_sheets_test::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (HasFatalFailure()) return;
    host = std::make_unique<tavlo_mcp::McpLiveHost>(loop, path("data/Tavlo"), nullptr);
    asks = std::make_unique<McpAskSheets>(*context);
    asks->install(*host);
  }
  void TearDown() override {
    asks.reset();
    host.reset();
    SheetTest::TearDown();
  }
  // The person's Escape in a sheet's view, as SDL hands it over.
  bool escapeIn(tavlo_sheets::McpAskSheet& sheet) {
    SDL_Event escape{};
    escape.key.type = SDL_KEYDOWN;
    escape.key.state = SDL_PRESSED;
    escape.key.keysym.sym = SDLK_ESCAPE;
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    escape.key.windowID = sheet.window().window().id();
    return windows->route(escape);
  }
  // Focuses a window with xdotool and waits until the windows' focus order has it first.
  void focus(tavlo_app::ProjectWindow* window) {
    ASSERT_TRUE(xdotool("windowfocus --sync " + xWindow(window->port().window())));
    ASSERT_TRUE(pumpUntil([&] { return windows->lastFocused() == window; }));
  }
  static bool urgent(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return false;
    XWMHints* hints = XGetWMHints(info.info.x11.display, info.info.x11.window);
    const bool set = hints != nullptr && (hints->flags & XUrgencyHint) != 0;
    if (hints != nullptr) XFree(hints);
    return set;
  }

  std::unique_ptr<tavlo_mcp::McpLiveHost> host;
  std::unique_ptr<McpAskSheets> asks;
};

TEST_F(AskSheetTest, AskingTwiceGivesOneSheetAndOnlyTheLatestCallbackHearsTheAnswer) {
  auto* window = projectWindow(project("Maze"));
  ASSERT_NE(window, nullptr);
  focus(window);
  std::vector<std::string> heard;
  asks->ask("Claude", std::nullopt, [&](bool allowed, bool) { heard.push_back(allowed ? "first allowed" : "first"); });
  asks->ask("Claude", std::nullopt, [&](bool allowed, bool) { heard.push_back(allowed ? "second allowed" : "second"); });
  ASSERT_EQ(asks->open().size(), 1u);
  tavlo_sheets::McpAskSheet* sheet = asks->find("Claude");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->parent(), window) << "begun on the window the person used last";
  EXPECT_EQ(heightOf(sheet->window().sdlWindow()),
            static_cast<int>(std::ceil(tvu_view_sheet_height(sheet->view()))));
  ASSERT_TRUE(click(sheet->window(), "mcp-ask.allow"));
  ASSERT_TRUE(pollUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, std::vector<std::string>{"second allowed"});
  EXPECT_TRUE(asks->open().empty());
  EXPECT_EQ(window->sheet, nullptr);
}

TEST_F(AskSheetTest, TwoProjectsGiveTwoSheetsAndAWithdrawnAskNeverAnswers) {
  auto* window = projectWindow(project("Maze"));
  ASSERT_NE(window, nullptr);
  focus(window);
  std::vector<std::string> heard;
  // As the live host asks: one sheet per client and project.
  host->askOpen("Claude", "Maze", [&](tavlo_mcp::McpAnswer, bool) { heard.push_back("maze"); });
  host->askOpen("Claude", "Pong", [&](tavlo_mcp::McpAnswer, bool) { heard.push_back("pong"); });
  ASSERT_EQ(asks->open().size(), 2u);
  ASSERT_NE(asks->find("Claude\nMaze"), nullptr);
  ASSERT_NE(asks->find("Claude\nPong"), nullptr);

  int answered = 0;
  asks->ask("Cursor", std::nullopt, [&](bool, bool) { ++answered; });
  tavlo_sheets::McpAskSheet* cursor = asks->find("Cursor");
  ASSERT_NE(cursor, nullptr);
  // The person's answer is waiting in the view when the ask is withdrawn.
  ASSERT_TRUE(escapeIn(*cursor));
  asks->cancel("Cursor", std::nullopt);
  EXPECT_EQ(asks->find("Cursor"), nullptr);
  for (int step = 0; step < 5; ++step) poll();
  EXPECT_EQ(answered, 0);
  EXPECT_TRUE(heard.empty());
  // The live host withdraws its asks when it stops: the sheets go, and the waits end unanswered.
  host->withdrawAsks();
  EXPECT_TRUE(asks->open().empty());
  EXPECT_EQ(heard, (std::vector<std::string>{"maze", "pong"}));
}

TEST_F(AskSheetTest, AWindowAlreadyShowingASheetGetsTheAskAsAFreeCentredWindow) {
  auto* window = projectWindow(project("Maze"));
  ASSERT_NE(window, nullptr);
  focus(window);
  auto exporting =
      tavlo_sheets::ExportSheet::make(*context, window->session().shared_from_this(), parentOf(window), 0);
  ASSERT_NE(exporting, nullptr);
  asks->ask("Claude", std::nullopt, [](bool, bool) {});
  tavlo_sheets::McpAskSheet* sheet = asks->find("Claude");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->parent(), nullptr);
  EXPECT_EQ(SDL_GetWindowFlags(sheet->window().sdlWindow()) & SDL_WINDOW_BORDERLESS, 0u) << "a decorated window";
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(pumpUntil([&] {
    SDL_GetWindowPosition(sheet->window().sdlWindow(), &x, &y);
    return x > 0;
  }));
  SDL_GetWindowSize(sheet->window().sdlWindow(), &width, &height);
  SDL_Rect screen{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
  EXPECT_NEAR(x + width / 2, screen.w / 2, 2);
  EXPECT_NEAR(y + height / 2, screen.h / 2, 2);
  EXPECT_EQ(window->sheet, &exporting->window().window()) << "the export sheet stays";
}

TEST_F(AskSheetTest, WithNoTavloWindowFocusedTheWindowFlashesUntilAnswered) {
  auto* window = projectWindow(project("Maze"));
  ASSERT_NE(window, nullptr);
  // The person is in another program: the keys go to the window under the
  // pointer, and the pointer is on none of Tavlo's.
  ASSERT_TRUE(xdotool("mousemove 1279 1023"));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_EQ(SDL_GetWindowWMInfo(window->port().window(), &info), SDL_TRUE);
  XSetInputFocus(info.info.x11.display, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(info.info.x11.display, False);
  ASSERT_TRUE(pumpUntil([] { return SDL_GetKeyboardFocus() == nullptr; })) << "a Tavlo window kept the keys";
  bool answered = false;
  asks->ask("Claude", std::nullopt, [&](bool, bool) { answered = true; });
  tavlo_sheets::McpAskSheet* sheet = asks->find("Claude");
  ASSERT_NE(sheet, nullptr);
  SDL_Window* flashing = sheet->flashing();
  ASSERT_NE(flashing, nullptr);
  EXPECT_TRUE(urgent(flashing));
  for (int step = 0; step < 3; ++step) poll();
  EXPECT_TRUE(urgent(flashing)) << "the flash lasts while the ask waits";
  // Answered without a press that would give the window focus (which ends a flash by itself).
  ASSERT_TRUE(escapeIn(*sheet));
  poll();
  ASSERT_TRUE(answered);
  EXPECT_FALSE(urgent(flashing)) << "the flash ends with the ask";
}

}  // namespace
