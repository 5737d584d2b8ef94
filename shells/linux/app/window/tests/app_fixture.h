// The chrome view over a real host session (the arena sample in four panes, on a
// recording device) in a window of the test's own: its sizes, focus, frames
// shown or refused, and SDL's text input switch and rectangles written down.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shells/linux/app/window/chrome_view.h"
#include "shells/linux/host/tests/window_session.h"

namespace tavlo_app_test {

// A drawing surface without a GPU behind it: a test sets its pixel size and whether it refuses,
// then reads the counts.
class TestSurface final : public tavlo_gpu::Surface {
 public:
  bool makeCurrent(int& width, int& height) override {
    // Refused tries count too, and the size is written even then, so tries minus presented shows
    // the frames that were not shown.
    ++tries;
    width = pixelsWide;
    height = pixelsHigh;
    return !failing;
  }
  void present() override { ++presented; }
  int pixelsWide = 1280;
  int pixelsHigh = 800;
  bool failing = false;
  int tries = 0;
  int presented = 0;
};

// The window's size in points and its size in pixels are set apart, so a test can choose the
// scale: 2560 pixels over 1280 points gives 2.
class TestPort final : public tavlo_app::WindowPort {
 public:
  tavlo_gpu::Surface& surface() override { return drawn; }
  void size(int& w, int& h) const override {
    w = width;
    h = height;
  }
  // The same numbers that makeCurrent reports, so the two cannot disagree.
  void drawableSize(int& w, int& h) const override {
    w = drawn.pixelsWide;
    h = drawn.pixelsHigh;
  }
  bool focused() const override { return hasFocus; }
  bool shown() const override { return visible; }
  void setCursor(std::uint32_t cursor) override { cursors.push_back(cursor); }
  void setTextInput(bool on) override { textInput = on; }
  void setTextInputRect(const SDL_Rect& rect) override { rects.push_back(rect); }

  TestSurface drawn;
  int width = 1280;
  int height = 800;
  bool hasFocus = true;
  bool visible = true;
  bool textInput = false;
  std::vector<std::uint32_t> cursors;
  std::vector<SDL_Rect> rects;
};

// Zeroed first, so fields not set here, such as the scancode and the repeat count, read 0.
inline SDL_Event keyEvent(SDL_Keycode sym, std::uint16_t mod = KMOD_NONE, std::uint32_t type = SDL_KEYDOWN) {
  SDL_Event event{};
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  return event;
}

inline SDL_Event textEvent(const std::string& text) {
  SDL_Event event{};
  event.text.type = SDL_TEXTINPUT;
  // Copies one byte less than the array holds; the zeroed last byte ends the string, and longer
  // text is cut.
  std::strncpy(event.text.text, text.c_str(), sizeof event.text.text - 1);
  return event;
}

// An empty text stands for the end of a composition; start and length go through unchanged.
inline SDL_Event editingEvent(const std::string& text, int start, int length) {
  SDL_Event event{};
  event.edit.type = SDL_TEXTEDITING;
  std::strncpy(event.edit.text, text.c_str(), sizeof event.edit.text - 1);
  event.edit.start = start;
  event.edit.length = length;
  return event;
}

class ChromeViewSession : public tavlo_host_test::WindowSession {
 protected:
  void SetUp() override {
    WindowSession::SetUp();
    // A fatal failure in the base SetUp only returns from that call, so it is checked here before
    // a view is built on the session.
    if (HasFatalFailure()) return;
    view = std::make_unique<tavlo_app::ChromeView>(session, port);
  }
  void TearDown() override {
    // The view was built over the session, so it goes before the base takes that down.
    view.reset();
    WindowSession::TearDown();
  }

  // A key pressed and let go, as SDL delivers it.
  void tap(SDL_Keycode sym, std::uint16_t mod = KMOD_NONE) {
    view->handleEvent(keyEvent(sym, mod, SDL_KEYDOWN), 1.0);
    // The release carries the same modifiers as the press, even when the key is a modifier itself.
    view->handleEvent(keyEvent(sym, mod, SDL_KEYUP), 1.0);
  }
  // Looked up anew on each call, and null when no code pane is open.
  TVUViewHandle* codeView() {
    const auto* pane = paneOfKind(TVU_VIEW_CODE);
    return pane != nullptr ? pane->view : nullptr;
  }
  // A failed ASSERT here leaves only this helper, so a caller must check HasFatalFailure before it
  // goes on.
  void focusCode() {
    const auto* pane = paneOfKind(TVU_VIEW_CODE);
    ASSERT_NE(pane, nullptr);
    chrome_().focusPane(pane->id());
    // The pane list is read again after the focus change and before the view is asked for its
    // focus.
    session->readPanes();
    ASSERT_NE(view->focusedView(), nullptr);
    ASSERT_EQ(view->focusedView(), codeView());
  }
  std::string codeText() {
    char buffer[65536];
    // The range stops at 60000, so a longer text would come back cut.
    const std::uint32_t length = tvu_view_text_in_range(codeView(), 0, 60000, buffer, sizeof buffer);
    return std::string(buffer, length);
  }
  const TVUTextInput& input() { return *tvu_view_text_input(codeView()); }

  TestPort port;
  std::unique_ptr<tavlo_app::ChromeView> view;
};

}  // namespace tavlo_app_test
