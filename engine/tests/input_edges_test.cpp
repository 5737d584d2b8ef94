// The Engine completes each tick's input record with edges against the previous tick.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing/test_delegate.h"

namespace {

// Every tick in a test goes through the same Engine, so each raw record is judged against the one
// passed just before it. GoogleTest builds a new fixture per test, so a test's first tick has no
// earlier record behind it.
class InputEdges : public ::testing::Test {
 protected:
  // Runs one tick with this raw record and returns the completed one.
  const TvInputData& tick(const TvInputData& raw) {
    // The raw record is taken by const reference, so a test can keep one, change a few fields and
    // pass it again.
    engine.update(raw, nullptr);
    // This refers to the engine's own record, not a copy, so check a result before the next tick
    // changes it.
    return engine.input;
  }

  TestDelegate host;
  // Declared after host because it takes host's address; members are destroyed in reverse order,
  // so host also outlives it.
  Engine engine{&host};
};

struct Edge {
  int pressed, released, frames;
};

// Gathers the three derived fields into one value, so a single expectation checks them together
// and a failure prints all of them through operator<<.
Edge edge(const TvButtonState& b) { return {b.pressed, b.released, b.frames}; }
bool operator==(const Edge& a, const Edge& b) {
  return a.pressed == b.pressed && a.released == b.released && a.frames == b.frames;
}
std::ostream& operator<<(std::ostream& o, const Edge& e) {
  return o << "{pressed " << e.pressed << ", released " << e.released << ", frames " << e.frames << "}";
}

TvTouch touch(std::int32_t id, float x, float y, bool started) {
  TvTouch t{};
  t.id = id;
  t.x = x;
  t.y = y;
  t.started = started ? 1 : 0;
  return t;
}

TEST_F(InputEdges, AKeyHeldThreeTicksThenReleased) {
  TvInputData raw{};
  raw.keys[32].down = 1;
  // The press tick itself counts as frame 0, so three held ticks read 0, 1, 2. The release tick
  // sets released and puts frames back to 0, and released lasts for that one tick.
  EXPECT_EQ(edge(tick(raw).keys[32]), (Edge{1, 0, 0}));
  EXPECT_EQ(edge(tick(raw).keys[32]), (Edge{0, 0, 1}));
  EXPECT_EQ(edge(tick(raw).keys[32]), (Edge{0, 0, 2}));
  raw.keys[32].down = 0;
  EXPECT_EQ(edge(tick(raw).keys[32]), (Edge{0, 1, 0}));
  EXPECT_EQ(edge(tick(raw).keys[32]), (Edge{0, 0, 0}));
  EXPECT_EQ(edge(engine.input.keys[33]), (Edge{0, 0, 0}));
}

TEST_F(InputEdges, KeysAlreadyDownOnTheFirstTickReadPressed) {
  TvInputData raw{};
  raw.keys[255].down = 1;
  raw.keys[0].down = 7;  // any non-zero byte is down
  EXPECT_EQ(edge(tick(raw).keys[255]), (Edge{1, 0, 0}));
  // Reads the record left by the tick above; another call to tick would already turn this into {0,
  // 0, 1}.
  EXPECT_EQ(edge(engine.input.keys[0]), (Edge{1, 0, 0}));
  EXPECT_EQ(edge(tick(raw).keys[0]), (Edge{0, 0, 1}));
}

TEST_F(InputEdges, APressPositionStaysWhileHeldAndFollowsThePointerAfter) {
  TvInputData raw{};
  raw.mouseX = 10;
  raw.mouseY = 20;
  raw.mouseButtons[0].down = 1;
  tick(raw);
  raw.mouseX = 50;
  raw.mouseY = 60;
  const TvInputData& dragged = tick(raw);
  EXPECT_EQ(dragged.pressX[0], 10.0f);
  EXPECT_EQ(dragged.pressY[0], 20.0f);
  EXPECT_EQ(edge(dragged.mouseButtons[0]), (Edge{0, 0, 1}));
  EXPECT_EQ(dragged.pressX[4], 50.0f);  // buttons that are up follow the pointer

  raw.mouseButtons[0].down = 0;
  raw.mouseX = 70;
  const TvInputData& released = tick(raw);
  EXPECT_EQ(edge(released.mouseButtons[0]), (Edge{0, 1, 0}));
  // The release tick no longer holds the press position 10, 20: x is the new 70, and y is 60
  // because mouseY has not changed since the drag.
  EXPECT_EQ(released.pressX[0], 70.0f);
  EXPECT_EQ(released.pressY[0], 60.0f);
}

TEST_F(InputEdges, TouchesContinueByIdAndRestartWhenStartedAgain) {
  TvInputData raw{};
  raw.touchCount = 2;
  raw.touches[0] = touch(5, 1, 2, true);
  raw.touches[1] = touch(9, 30, 40, true);
  tick(raw);
  raw.touches[0] = touch(9, 31, 41, false);  // the list order may change
  raw.touches[1] = touch(5, 3, 4, false);
  tick(raw);
  raw.touches[0].x = 32;
  const TvInputData& third = tick(raw);
  // Id 9 began in slot 1 at 30, 40 and now sits in slot 0, so matching by slot would give id 5's
  // start of 1, 2. Its frames run 0, 1, 2 over the three ticks.
  EXPECT_EQ(third.touches[0].startX, 30.0f);
  EXPECT_EQ(third.touches[0].startY, 40.0f);
  EXPECT_EQ(third.touches[0].frames, 2);
  EXPECT_EQ(third.touches[1].startX, 1.0f);
  EXPECT_EQ(third.touches[1].frames, 2);

  // The same id comes back as a new contact.
  raw.touchCount = 1;
  // Id 9 was still in the previous record, so the id alone would continue it from 30, 40; the
  // started flag is what resets its start and frames.
  raw.touches[0] = touch(9, 100, 110, true);
  const TvInputData& again = tick(raw);
  EXPECT_EQ(again.touches[0].startX, 100.0f);
  EXPECT_EQ(again.touches[0].startY, 110.0f);
  EXPECT_EQ(again.touches[0].frames, 0);
}

TEST_F(InputEdges, CountsBeyondTheRecordAreCut) {
  TvInputData raw{};
  raw.touchCount = 12;
  raw.textLength = 200;
  // Stops at kTvMaxTouches so that only the counts overstate the data, not the writes into the
  // array.
  for (int i = 0; i < kTvMaxTouches; ++i) raw.touches[i] = touch(i, float(i), 0, true);
  const TvInputData& done = tick(raw);
  EXPECT_EQ(done.touchCount, 10);
  EXPECT_EQ(done.textLength, 31);
  EXPECT_EQ(done.touches[9].startX, 9.0f);
  // The next tick compares against the cut record, never past its end.
  raw.touchCount = 11;
  raw.touches[9].started = 0;
  // Touch 9 is in the last slot kept, and with started cleared it must be found in the previous
  // record to reach frame 1.
  EXPECT_EQ(tick(raw).touches[9].frames, 1);
}

TEST_F(InputEdges, PadButtonsHaveEdgesInEverySlot) {
  TvInputData raw{};
  raw.gamepads[0].connected = 1;
  raw.gamepads[0].buttons[16].down = 1;
  raw.gamepads[3].buttons[0].down = 1;  // not connected: edges all the same
  tick(raw);
  const TvInputData& held = tick(raw);
  EXPECT_EQ(edge(held.gamepads[0].buttons[16]), (Edge{0, 0, 1}));
  EXPECT_EQ(edge(held.gamepads[3].buttons[0]), (Edge{0, 0, 1}));
  raw.gamepads[3].buttons[0].down = 0;
  EXPECT_EQ(edge(tick(raw).gamepads[3].buttons[0]), (Edge{0, 1, 0}));
  EXPECT_EQ(edge(engine.input.gamepads[2].buttons[5]), (Edge{0, 0, 0}));
}

}  // namespace
