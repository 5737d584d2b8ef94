// Input read from SDL's state and events while xdotool drives the X server's pointer
// and keyboard.

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/host_input.h"
#include "shells/desktop/input_read.h"
#include "shells/desktop/main_loop.h"
#include "shells/desktop/tests/display/display_fixture.h"
#include "shells/desktop/tests/display/x11_window.h"

namespace {

constexpr int kKeyRight = 51;
constexpr int kKeyA = 1;
// Generous for a loaded machine: each wait ends as soon as the record shows the event.
constexpr std::uint32_t kSettleMs = 30000;

class InputDisplay : public PlayerDisplay {
 protected:
  void SetUp() override {
    PlayerDisplay::SetUp();
    if (HasFatalFailure()) return;
    windowId_ = x11WindowId(window.window);
    ASSERT_FALSE(windowId_.empty()) << SDL_GetError();
    ASSERT_TRUE(xdotool("windowfocus --sync " + windowId_));
  }

  void TearDown() override {
    xdotool("keyup Right F1 KP_5 a shift");
    PlayerDisplay::TearDown();
  }

  static bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
  }

  // Reads the record until `done` holds or the X server had long enough.
  bool readUntil(const std::function<bool(const TvInputData&)>& done) {
    const std::uint32_t start = SDL_GetTicks();
    do {
      drainEvents(pads_, events_);
      previous_ = record;
      readPlayerInput(record, previous_, window.window, {320, 180}, pads_, events_);
      typed += std::string(record.text, record.textLength);
      wheel += record.wheel;
      if (done(record)) return true;
      SDL_Delay(10);
    } while (SDL_GetTicks() - start < kSettleMs);
    return false;
  }

  TvInputData record{};
  std::string windowId_;
  std::string typed;  // the text of every record read
  float wheel = 0;    // the wheel of every record read

 private:
  TvInputData previous_{};
  GamepadSlots pads_;
  EventInput events_;
};

TEST_F(InputDisplay, ThePointerIsReadInGamePixels) {
  ASSERT_TRUE(xdotool("mousemove --sync --window " + windowId_ + " 80 120"));
  EXPECT_TRUE(readUntil([](const TvInputData& r) { return r.mouseX == 0 && r.mouseY == 0; }))
      << record.mouseX << "," << record.mouseY;
  ASSERT_TRUE(xdotool("mousemove --sync --window " + windowId_ + " 719 479"));
  EXPECT_TRUE(readUntil([](const TvInputData& r) { return r.mouseX == 319.5f && r.mouseY == 179.5f; }))
      << record.mouseX << "," << record.mouseY;
}

TEST_F(InputDisplay, HeldKeysReadAsDownOnlyWhenTheEngineKnowsThem) {
  ASSERT_TRUE(xdotool("keydown F1 KP_5 Right"));
  ASSERT_TRUE(readUntil([](const TvInputData& r) { return r.keys[kKeyRight].down == 1; }));
  for (int key = 0; key < kTvKeySlots; ++key) EXPECT_EQ(record.keys[key].down, key == kKeyRight ? 1 : 0) << key;
  EXPECT_EQ(record.keys[kKeyRight].value, 1.0f);

  ASSERT_TRUE(xdotool("keyup Right F1 KP_5"));
  ASSERT_TRUE(xdotool("keydown a"));
  EXPECT_TRUE(readUntil([](const TvInputData& r) { return r.keys[kKeyA].down == 1 && r.keys[kKeyRight].down == 0; }));
}

// What arrives as events reaches the record as the editor's preview hands it on:
// the typed text as typed, the wheel in its scroll points, the pointer over the
// game's picture (not its bars, not outside the window).
TEST_F(InputDisplay, TypedTextTheWheelAndWhetherThePointerIsOverTheGameReachTheRecord) {
  // Away from the window's middle, where the pointer starts: a move that moves nothing never syncs.
  ASSERT_TRUE(xdotool("mousemove --sync --window " + windowId_ + " 480 360"));
  EXPECT_TRUE(readUntil([](const TvInputData& r) { return r.mouseInside == 1; }));
  ASSERT_TRUE(xdotool("mousemove --sync --window " + windowId_ + " 40 300"));
  EXPECT_TRUE(readUntil([](const TvInputData& r) { return r.mouseInside == 0 && r.mouseX < 0; }))
      << "a letterbox bar is no game: " << record.mouseX;
  ASSERT_TRUE(xdotool("mousemove --sync --window " + windowId_ + " 400 300"));
  ASSERT_TRUE(readUntil([](const TvInputData& r) { return r.mouseInside == 1; }));
  ASSERT_TRUE(xdotool("mousemove --sync 1200 1000"));
  EXPECT_TRUE(readUntil([](const TvInputData& r) { return r.mouseInside == 0; })) << "the pointer left the window";

  ASSERT_TRUE(xdotool("type --delay 0 'Hi, Bo!'"));
  EXPECT_TRUE(readUntil([this](const TvInputData&) { return typed == "Hi, Bo!"; })) << typed;
  ASSERT_TRUE(xdotool("mousemove --sync --window " + windowId_ + " 400 300"));
  // Buttons 4 and 5 are the wheel's notches away from and towards the player.
  ASSERT_TRUE(xdotool("click --repeat 3 --delay 0 4 click 5"));
  EXPECT_TRUE(readUntil([this](const TvInputData&) { return wheel == 2 * kTvWheelPointsPerNotch; })) << wheel;
}

}  // namespace
