// Keys, typed text and compositions through the chrome view into the real window
// root and the arena's code pane: which keys travel as records, which as typed
// text, the desktop's word keys, keyboard navigation and the menu keys.
#include <gtest/gtest.h>

#include <string>

#include "shells/linux/app/window/tests/app_fixture.h"

namespace {

using tavlo_app_test::ChromeViewSession;
using tavlo_app_test::editingEvent;
using tavlo_app_test::keyEvent;
using tavlo_app_test::textEvent;

class ChromeInput : public ChromeViewSession {
 protected:
  void SetUp() override {
    ChromeViewSession::SetUp();
    if (HasFatalFailure()) return;
    focusCode();
    if (HasFatalFailure()) return;
    ASSERT_NE(input().focused, 0u) << "the focused code pane takes text";
  }
  // The code pane's text replaced by `text`, the caret at its end.
  void replaceCode(const std::string& text) {
    tap(SDLK_a, KMOD_LCTRL);
    tap(SDLK_BACKSPACE);
    view->handleEvent(textEvent(text), 1.0);
    ASSERT_EQ(codeText(), text);
  }
};

TEST_F(ChromeInput, TypingKeysArriveAsTextAndOtherKeysAsRecords) {
  replaceCode("ab");
  session->typed = false;
  EXPECT_TRUE(view->handleEvent(keyEvent(SDLK_SPACE), 1.0));
  EXPECT_EQ(codeText(), "ab") << "Space in a pane that takes text sends no record";
  EXPECT_FALSE(session->typed);
  view->handleEvent(textEvent(" "), 1.0);
  EXPECT_EQ(codeText(), "ab ");
  EXPECT_TRUE(session->typed);
  EXPECT_EQ(input().selection_start, 3u);

  view->handleEvent(keyEvent(SDLK_LEFT), 1.0);
  EXPECT_EQ(input().selection_start, 2u) << "the arrow reaches the pane as a key record";
  EXPECT_TRUE(view->forceFrame);
}

TEST_F(ChromeInput, CtrlChordsAreCommandsAndTheirTypedTextIsDropped) {
  replaceCode("hello");
  view->handleEvent(keyEvent(SDLK_a, KMOD_LCTRL), 1.0);
  EXPECT_EQ(input().selection_start, 0u);
  EXPECT_EQ(input().selection_length, 5u) << "Ctrl+A selects everything";
  // Were SDL's text for the chord typed, it would replace the selection.
  view->handleEvent(textEvent("a"), 1.0);
  EXPECT_EQ(codeText(), "hello");
  view->handleEvent(textEvent("x"), 1.0);
  EXPECT_EQ(codeText(), "x") << "only the one text after the chord is dropped";
}

TEST_F(ChromeInput, DesktopWordKeysInACodePane) {
  replaceCode("alpha beta\ngamma delta");
  tap(SDLK_LEFT, KMOD_LCTRL);
  EXPECT_EQ(input().selection_start, 17u) << "Ctrl+Left moves one word left";
  EXPECT_EQ(input().selection_length, 0u);
  tap(SDLK_BACKSPACE, KMOD_LCTRL);
  EXPECT_EQ(codeText(), "alpha beta\ndelta") << "Ctrl+Backspace deletes the word before the caret";
  tap(SDLK_END);
  EXPECT_EQ(input().selection_start, 16u);
  tap(SDLK_HOME);
  EXPECT_EQ(input().selection_start, 11u) << "Home goes to the line's start";
  tap(SDLK_END);
  tap(SDLK_HOME, KMOD_LCTRL);
  EXPECT_EQ(input().selection_start, 0u) << "Ctrl+Home goes to the file's start";
  tap(SDLK_RIGHT, KMOD_LCTRL);
  EXPECT_EQ(input().selection_start, 6u) << "Ctrl+Right moves to the next word";
  tap(SDLK_DELETE, KMOD_LCTRL);
  EXPECT_EQ(codeText(), "alpha \ndelta") << "Ctrl+Delete deletes the word after the caret";
}

TEST_F(ChromeInput, ACompositionIsMarkedThenCommittedAsTyping) {
  replaceCode("x");
  session->typed = false;
  view->handleEvent(editingEvent("\xE3\x81\xAB\xE3\x81\xBB", 2, 0), 1.0);  // "にほ"
  EXPECT_NE(input().marking, 0u);
  EXPECT_EQ(input().marked_length, 2u);
  EXPECT_EQ(input().selection_start - input().marked_start, 2u);
  EXPECT_EQ(codeText(), "x\xE3\x81\xAB\xE3\x81\xBB");
  EXPECT_FALSE(session->typed) << "composing is not typing yet";

  // SDL ends the composition with empty text and then types the result.
  view->handleEvent(editingEvent("", 0, 0), 1.0);
  view->handleEvent(textEvent("\xE6\x97\xA5\xE6\x9C\xAC"), 1.0);  // "日本"
  EXPECT_EQ(input().marking, 0u);
  EXPECT_EQ(codeText(), "x\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_TRUE(session->typed);

  // An empty composition while none is open changes nothing.
  session->typed = false;
  view->handleEvent(editingEvent("", 0, 0), 1.0);
  EXPECT_EQ(codeText(), "x\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST_F(ChromeInput, TextInputFollowsTheFocusedPaneAndItsCaret) {
  view->step(1.0);
  EXPECT_TRUE(port.textInput) << "SDL's text input is on for a code pane";
  ASSERT_FALSE(port.rects.empty());
  const SDL_Rect first = port.rects.back();
  const std::size_t seen = port.rects.size();
  view->step(1.0);
  EXPECT_EQ(port.rects.size(), seen) << "nothing moved";

  // The code pane goes below the console, then the divider between them moves.
  const auto* code = paneOfKind(TVU_VIEW_CODE);
  const auto* console = paneOfKind(TVU_VIEW_CONSOLE);
  ASSERT_NE(console, nullptr);
  TVULayout* layout = tvu_chrome_layout(session->chrome());
  ASSERT_NE(tvu_layout_dock(layout, code->id(), console->id(), 4), 0);
  relayout();
  view->step(2.0);
  const int y = port.rects.back().y;
  ASSERT_NE(tvu_layout_set_share(layout, paneOfKind(TVU_VIEW_CODE)->id(), 1, 0.3), 0);
  relayout();
  view->step(3.0);
  EXPECT_NE(port.rects.back().y, y) << "the input rectangle moves with the pane";
  EXPECT_NE(port.rects.back().y, first.y);

  // A pane that takes no text turns SDL's text input off.
  chrome_().focusPane(paneOfKind(TVU_VIEW_CONSOLE)->id());
  session->readPanes();
  view->step(4.0);
  EXPECT_FALSE(port.textInput);

  // A press in the code pane turns it on at once: keys SDL reads before the
  // next frame would otherwise come without their text.
  const auto* pane = paneOfKind(TVU_VIEW_CODE);
  SDL_Event press{};
  press.button.type = SDL_MOUSEBUTTONDOWN;
  press.button.state = SDL_PRESSED;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.clicks = 1;
  press.button.x = static_cast<int>(pane->info.x + pane->info.width / 2);
  press.button.y = static_cast<int>(pane->info.y + pane->info.height / 2);
  view->handleEvent(press, 5.0);
  EXPECT_EQ(view->focusedView(), codeView());
  EXPECT_TRUE(port.textInput) << "text input waits for the next frame";
}

class ChromeKeys : public ChromeViewSession {};

TEST_F(ChromeKeys, ACtrlTapEntersKeyboardNavigation) {
  ASSERT_EQ(tvu_chrome_access_has_keyboard(session->chrome()), 0);
  tap(SDLK_LCTRL, KMOD_LCTRL);
  EXPECT_EQ(tvu_chrome_access_has_keyboard(session->chrome()), 1);
  tap(SDLK_RCTRL, KMOD_RCTRL);
  EXPECT_EQ(tvu_chrome_access_has_keyboard(session->chrome()), 0) << "a second tap leaves it";
  // Ctrl used in a chord is no tap.
  view->handleEvent(keyEvent(SDLK_LCTRL, KMOD_LCTRL), 1.0);
  view->handleEvent(keyEvent(SDLK_c, KMOD_LCTRL), 1.0);
  view->handleEvent(keyEvent(SDLK_LCTRL, KMOD_NONE, SDL_KEYUP), 1.0);
  EXPECT_EQ(tvu_chrome_access_has_keyboard(session->chrome()), 0);
}

int topMenuIndex(const char* title) {
  int top = -1;
  for (int row = 0; row < tvu_menu_count(TVU_PLATFORM_WINDOWS); ++row) {
    TVUMenuEntry entry{};
    if (tvu_menu_entry(TVU_PLATFORM_WINDOWS, static_cast<std::uint32_t>(row), &entry) == 0) break;
    if (entry.kind != TVU_MENU_ROW_TOP) continue;
    ++top;
    if (std::string(entry.title) == title) return top;
  }
  return -1;
}

TEST_F(ChromeKeys, AltLetterAndF10OpenTheBarMenus) {
  const int file = topMenuIndex("File");
  ASSERT_GE(file, 0);
  view->handleEvent(keyEvent(SDLK_f, KMOD_LALT), 1.0);
  EXPECT_EQ(chrome_().barMenu, file) << "Alt+F opens the File menu";
  tap(SDLK_ESCAPE);
  EXPECT_EQ(chrome_().barMenu, -1);
  view->handleEvent(keyEvent(SDLK_F10), 1.0);
  EXPECT_EQ(chrome_().barMenu, 0) << "F10 opens the first bar menu";
}

TEST_F(ChromeKeys, CtrlSReachesTheHostAsFileSave) {
  std::vector<std::string> commands;
  session->onCommand = [&commands](const std::string& command, const auto&) { commands.push_back(command); };
  tap(SDLK_s, KMOD_LCTRL);
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back(), "file.save");
}

}  // namespace
