// The web shell's portable part: the page's clock in ticks, the browser's key codes
// and gamepads as the engine's input, the draw-list hash counted runs print, and
// when saves are written to the browser's stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "script/bridge/input_names.h"
#include "shells/web/dom_keys.h"
#include "shells/web/frame_hash.h"
#include "shells/web/web_save_schedule.h"
#include "shells/web/tick_clock.h"
#include "shells/web/web_gamepad.h"

namespace {

// One clock runs through all the rows, so each expected count depends on the time the earlier rows
// left over. At 1033.4 the carried 16.7 + 16.7 = 33.4 ms passes the 33.33 ms tick, giving one tick
// and leaving about 0.07. At 3000.0 four ticks run and the remainder is zeroed, so 3016.7 has only
// 16.7 ms and runs none. The step back to 2000.0 adds nothing but keeps the 6.67 ms carried from
// 3040.0.
TEST(TickClock, FrameTimesBecomeWholeTicksWithTheRestCarried) {
  struct Step {
    double now;
    int ticks;
  };
  // A 60 Hz display: ticks on every other frame; a stall catches up a few ticks and
  // then drops the rest; a clock that goes back runs nothing.
  const std::vector<Step> steps = {
      {1000.0, 1},   {1016.7, 0}, {1033.4, 1},  {1050.1, 0},  {1066.8, 1}, {1100.1, 1},
      {3000.0, kMaxCatchUpTicks}, {3016.7, 0},  {3040.0, 1},  {2000.0, 0}, {2034.0, 1},
  };
  TickClock clock;
  for (const Step& step : steps) EXPECT_EQ(clock.advance(step.now), step.ticks) << step.now;
}

TEST(TickClock, ASecondAtAnyFrameRateIsThirtyTicks) {
  for (const double hz : {30.0, 60.0, 75.0, 144.0}) {
    TickClock clock;
    int ticks = clock.advance(0) - 1;  // the first call's tick starts the count
    // Ten seconds of frames, so 750 calls at 75 Hz, where a frame of 13.33 ms never lines up with
    // a single tick.
    const int frames = static_cast<int>(hz * 10);
    // Each time is computed from the frame's number instead of being summed, so rounding does not
    // build up over the run.
    for (int frame = 1; frame <= frames; ++frame) ticks += clock.advance(frame * 1000.0 / hz);
    // The tolerance of one allows for rounding that leaves the last tick's time just short of a
    // whole tick when the count ends.
    EXPECT_NEAR(ticks, 300, 1) << hz << " Hz";
  }
}

// A store that was never written is due whatever the time, which is why the first save goes out at
// 200.0. By 10000.0 both intervals have long passed, so only the cleared waiting flags can hold
// the writes back there.
TEST(WebSaveSchedule, ASaveAfterAQuietStretchGoesToBothStoresAtOnceAndNothingElseIsWritten) {
  WebSaveSchedule saves;
  const SaveWrites none = saves.due(100.0);
  EXPECT_FALSE(none.localStorage || none.indexedDb) << "nothing saved, nothing written";
  saves.saved();
  const SaveWrites first = saves.due(200.0);
  EXPECT_TRUE(first.localStorage && first.indexedDb);
  const SaveWrites again = saves.due(10000.0);
  EXPECT_FALSE(again.localStorage || again.indexedDb) << "a save is written once";
  saves.saved();
  const SaveWrites later = saves.due(20000.0);
  EXPECT_TRUE(later.localStorage && later.indexedDb);
  // A page hidden or closed with nothing waiting writes nothing: an idle tab's state
  // is not written over what another tab saved since.
  const SaveWrites idle = saves.leaving();
  EXPECT_FALSE(idle.localStorage || idle.indexedDb);
}

TEST(WebSaveSchedule, SavesOnEveryTickAreWrittenAtEachStoresIntervalAndWhatWaitsWhenThePageLeaves) {
  WebSaveSchedule saves;
  int local = 0, indexed = 0;
  // Far enough in the past that the first write passes the interval checks below.
  double lastLocal = -1e9, lastIndexed = -1e9;
  // Ten seconds of a game saving on every tick.
  for (int tick = 0; tick < 300; ++tick) {
    const double now = 1000.0 + tick * kTickMilliseconds;
    saves.saved();
    const SaveWrites writes = saves.due(now);
    if (writes.localStorage) {
      // This is the same subtraction on the same doubles that the schedule makes, so the
      // comparison can be exact and needs no tolerance.
      EXPECT_GE(now - lastLocal, kLocalStorageIntervalMs) << now;
      lastLocal = now;
      ++local;
    }
    if (writes.indexedDb) {
      EXPECT_GE(now - lastIndexed, kIndexedDbIntervalMs) << now;
      lastIndexed = now;
      ++indexed;
    }
  }
  // Neither store falls further behind than its interval and a tick.
  EXPECT_NEAR(local, 10000.0 / kLocalStorageIntervalMs, 1);
  // 10000 / 2000 gives 5 writes here and 10000 / 500 gives 20 for localStorage, whose interval
  // stays at its minimum because no copy's duration is reported in this test.
  EXPECT_NEAR(indexed, 10000.0 / kIndexedDbIntervalMs, 1);
  // A save the intervals hold back is written to both when the page leaves, once.
  saves.saved();
  // Leaving takes no time and checks no interval: the last localStorage write was less than 500 ms
  // ago, yet the waiting save goes out.
  const SaveWrites leaving = saves.leaving();
  EXPECT_TRUE(leaving.localStorage && leaving.indexedDb);
  const SaveWrites after = saves.leaving();
  EXPECT_FALSE(after.localStorage || after.indexedDb);
}

// A copy of 100 ms sets the interval to 100 * 20 = 2000 ms, counted from the write at 0. A copy of
// 1 ms would give 20 ms, so the 500 ms minimum applies and the next write is due at 2500.
TEST(WebSaveSchedule, ASlowCopyKeepsTheNextOneFurtherOffAndAQuickOneBringsItBack) {
  WebSaveSchedule saves;
  saves.saved();
  ASSERT_TRUE(saves.due(0.0).localStorage);
  const double slow = 100.0;
  saves.localStorageTook(slow);
  saves.saved();
  // A refused write leaves the save waiting, so the next call needs no new saved().
  EXPECT_FALSE(saves.due(slow * kLocalStorageSpacing - 1.0).localStorage);
  EXPECT_TRUE(saves.due(slow * kLocalStorageSpacing).localStorage);
  saves.localStorageTook(1.0);
  saves.saved();
  EXPECT_FALSE(saves.due(slow * kLocalStorageSpacing + kLocalStorageIntervalMs - 1.0).localStorage);
  EXPECT_TRUE(saves.due(slow * kLocalStorageSpacing + kLocalStorageIntervalMs).localStorage);
}

TEST(DomKeys, CodesReachTheScriptsKeys) {
  struct Case {
    const char* code;
    const char* name;
  };
  const Case cases[] = {
      {"KeyA", "a"},           {"KeyZ", "z"},           {"Digit0", "num_0"},     {"Digit9", "num_9"},
      {"Numpad7", "keypad_7"}, {"NumpadEnter", "keypad_enter"}, {"F1", "f1"}, {"F12", "f12"},
      {"ArrowLeft", "left"},   {"ArrowDown", "down"},   {"Space", "space"},      {"ShiftRight", "right_shift"},
      {"ControlLeft", "left_ctrl"}, {"MetaRight", "right_meta"}, {"Backquote", "grave"}, {"Quote", "apostrophe"},
      {"Escape", "escape"},    {"PageDown", "page_down"},
  };
  for (const Case& c : cases) {
    const int key = keyOfDomCode(c.code);
    // Checked apart from the name's code, since two failed lookups that both gave 0 would compare
    // equal.
    EXPECT_NE(key, 0) << c.code;
    EXPECT_EQ(key, tavlo_script::key_code_for_name(c.name)) << c.code;
  }
  // Near misses: a prefix with nothing after it, one letter too many, the wrong case, a number
  // past F12, and a typed character in place of a key code.
  for (const char* unknown : {"", "Key", "KeyAA", "Keya", "Digit", "F0x", "F13", "IntlBackslash", "a"}) {
    EXPECT_EQ(keyOfDomCode(unknown), 0) << unknown;
  }
}

TEST(WebGamepad, TheStandardLayoutLandsOnTheEnginesButtons) {
  WebPadSample sample;
  sample.buttonCount = kStandardPadButtons;
  sample.axisCount = kStandardPadAxes;
  const double axes[] = {-1.0, 0.5, 2.0, -0.25};
  for (int a = 0; a < kStandardPadAxes; ++a) sample.axes[a] = axes[a];
  // The browser's buttons 0 (A), 4 (left shoulder), 9 (start), 13 (down) and 16 (guide).
  for (int b : {0, 4, 9, 13, 16}) {
    sample.buttonPressed[b] = true;
    sample.buttonValues[b] = 1.0;
  }
  sample.buttonValues[6] = 0.005;  // left trigger resting just above nothing
  // Neither trigger has buttonPressed set: a trigger's down state comes from its value alone, so
  // 0.6 is over the 0.01 threshold and 0.005 is not.
  sample.buttonValues[7] = 0.6;    // right trigger half down
  TvGamepadState pad;
  fillWebGamepad(pad, sample);
  EXPECT_EQ(pad.connected, 1);
  EXPECT_FLOAT_EQ(pad.leftX, -1.0f);
  EXPECT_FLOAT_EQ(pad.leftY, 0.5f);
  EXPECT_FLOAT_EQ(pad.rightX, 1.0f) << "held to the stick's range";
  EXPECT_FLOAT_EQ(pad.rightY, -0.25f);
  std::vector<int> down;
  for (int b = 0; b < kTvGamepadButtons; ++b) {
    if (pad.buttons[b].down) down.push_back(b);
  }
  // The codes the scripts use serve as indexes into pad.buttons, which ties the name table to the
  // order fillWebGamepad writes.
  const int a = tavlo_script::gamepad_code_for_name("a");
  const int lb = tavlo_script::gamepad_code_for_name("lb");
  const int start = tavlo_script::gamepad_code_for_name("start");
  const int padDown = tavlo_script::gamepad_code_for_name("down");
  const int guide = tavlo_script::gamepad_code_for_name("guide");
  const int rt = tavlo_script::gamepad_code_for_name("rt");
  const int lt = tavlo_script::gamepad_code_for_name("lt");
  // The left trigger is left out on purpose. The list is sorted because the loop above collects
  // indexes in ascending order.
  std::vector<int> expected = {a, lb, start, padDown, guide, rt};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(down, expected);
  EXPECT_FLOAT_EQ(pad.buttons[rt].value, 0.6f);
  EXPECT_FLOAT_EQ(pad.buttons[lt].value, 0.005f) << "a trigger's pressure is kept below its threshold";
  EXPECT_FLOAT_EQ(pad.buttons[start].value, 1.0f);
}

TEST(WebGamepad, APadWithFewerControlsFillsOnlyThoseItHas) {
  WebPadSample sample;
  sample.buttonCount = 2;
  sample.axisCount = 1;
  sample.axes[0] = 0.75;
  sample.axes[1] = 1.0;  // beyond the count: not read
  sample.buttonPressed[1] = true;
  sample.buttonPressed[9] = true;  // beyond the count
  TvGamepadState pad;
  // Index 6 is where the browser's button 9 lands, so the check on "start" below covers both the
  // clearing and the press beyond the count.
  pad.buttons[6].down = 1;  // whatever was there before is cleared
  fillWebGamepad(pad, sample);
  EXPECT_FLOAT_EQ(pad.leftX, 0.75f);
  EXPECT_FLOAT_EQ(pad.leftY, 0.0f);
  EXPECT_EQ(pad.buttons[tavlo_script::gamepad_code_for_name("b")].down, 1);
  EXPECT_EQ(pad.buttons[tavlo_script::gamepad_code_for_name("start")].down, 0);
}

TEST(FrameHash, EveryDrawnNumberCountsButTheHostsTextureNumbersDoNot) {
  TvQuad quads[2] = {};
  for (int q = 0; q < 2; ++q) {
    for (int v = 0; v < 4; ++v) quads[q].v[v] = {float(v), float(q), 0.5f, 0.25f, 1, 1, 1, 1};
  }
  TvRenderBatch batches[1] = {{7, 0, 2}};
  TvRenderFrame frame{};
  frame.view.m[0] = frame.view.m[5] = frame.view.m[10] = frame.view.m[15] = 1;
  frame.projection = frame.view;
  // The frame points at these arrays, so later edits to batches and quads reach the hash without
  // setting the frame up again.
  frame.batches = batches;
  frame.batchCount = 1;
  frame.quads = quads;
  frame.quadCount = 2;
  const std::uint64_t base = frameHash(frame);
  EXPECT_EQ(frameHash(frame), base);

  batches[0].texture = 8;
  EXPECT_EQ(frameHash(frame), base) << "each host numbers its own textures";
  batches[0].texture = 7;

  std::vector<std::uint64_t> changed;
  // Each undo must restore the exact starting value, or the check against base fails and later
  // changes would no longer be tested one at a time.
  const auto differs = [&](auto&& change, auto&& undo) {
    change();
    changed.push_back(frameHash(frame));
    undo();
    EXPECT_EQ(frameHash(frame), base);
  };
  differs([&] { quads[1].v[3].a = 0.5f; }, [&] { quads[1].v[3].a = 1; });
  // -0.0f equals 0 in a comparison but has a different sign bit, so the hash has to work on the
  // bits of the number.
  differs([&] { quads[0].v[0].x = -0.0f; }, [&] { quads[0].v[0].x = 0; });
  differs([&] { frame.view.m[12] = 3; }, [&] { frame.view.m[12] = 0; });
  differs([&] { frame.projection.m[0] = 2; }, [&] { frame.projection.m[0] = 1; });
  differs([&] { frame.fx.bloom.intensity = 0.75f; }, [&] { frame.fx.bloom.intensity = 0.5f; });
  differs([&] { frame.fx.vignette.enabled = 1; }, [&] { frame.fx.vignette.enabled = 0; });
  differs([&] { frame.flash[3] = 0.5f; }, [&] { frame.flash[3] = 0; });
  differs([&] { batches[0].quadCount = 1; }, [&] { batches[0].quadCount = 2; });
  differs([&] { frame.quadCount = 1; }, [&] { frame.quadCount = 2; });
  for (std::uint64_t hash : changed) EXPECT_NE(hash, base);
}

}  // namespace
