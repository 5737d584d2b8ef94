// What the preview does with pointer, touch, wheel and keys while the game runs
// or is paused: forwarded to the game, used to pick, step or scrub, or left to
// the view's own handling.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editor/panes/tests/preview_fixture.h"
#include "editor/project/game_input.h"
#include "editor/project/game_session.h"

namespace {

using tvu::game::kPaused;
using tvu::game::kRunning;
using tvu_panes_test::keyEvent;
using tvu_panes_test::pointerEvent;
using tvu_panes_test::PreviewStage;
using tvu_panes_test::wheelEvent;

// Game pixels of a point on the hero (a 16-pixel sprite at 40, 30).
constexpr float kHeroX = 44;
// Both coordinates lie 4 pixels past the sprite's position, which is inside a 16-pixel sprite
// whether that position is its corner or its centre.
constexpr float kHeroY = 34;
constexpr uint32_t kTouchId = 5;
// Ticks run before each case acts, so that the paused cases have recorded frames to step and scrub
// through.
constexpr uint32_t kRecorded = 20;

// One row of the table. The loop brings a fresh stage to the wanted state, calls act once,
// compares its result with handled, and then lets check read the session and pane. A check may
// send further events, such as the release that ends a press.
struct InputCase {
  const char* what;
  uint32_t state;  // running or paused, after kRecorded ticks
  float width;
  std::function<bool(PreviewStage&)> act;  // what the person does; whether the pane handled it
  bool handled;
  std::function<void(PreviewStage&)> check;
};

// Returns null when no touch has the id. The pointer leads into the session's own list, so the
// checks look the touch up again after each event.
const tvu::game::GameTouch* touchOf(const tvu::game::Session& s) {
  for (const tvu::game::GameTouch& t : s.touches) {
    if (t.id == static_cast<int32_t>(kTouchId)) return &t;
  }
  return nullptr;
}

bool send(PreviewStage& s, const TVUEvent& e) { return s.pane.handleEvent(e); }

// history() reports both ends of the recording; only the first is needed here.
uint32_t firstRecorded(PreviewStage& s) {
  uint32_t first = 0, last = 0;
  s.session.history(&first, &last);
  return first;
}

// The middle of the strip's height, asked of the pane each time because it depends on the layout.
float stripY(PreviewStage& s) {
  float r[4];
  s.pane.stripRect(r);
  return (r[1] + r[3]) / 2;
}

TEST(PreviewInput, EventsReachTheGameOrThePaneAsTheStateSays) {
  const InputCase cases[] = {
      {"a mouse press inside the picture", kRunning, 700,
       [](PreviewStage& s) { return send(s, pointerEvent(TVU_EVENT_PRESS, s.viewX(kHeroX), s.viewY(kHeroY))); }, true,
       [](PreviewStage& s) {
         EXPECT_EQ(s.session.buttons, 1u);
         // viewX() turned game pixel 44 into a view point, and the pane must turn it back into 44
         // for the game.
         EXPECT_FLOAT_EQ(s.session.pointerX, kHeroX);
         EXPECT_FLOAT_EQ(s.session.pointerY, kHeroY);
         EXPECT_EQ(s.session.pointerInside, 1);
         // Set by a press inside the picture and held until the release.
         EXPECT_TRUE(s.pane.pointerInGame);
         EXPECT_TRUE(send(s, pointerEvent(TVU_EVENT_RELEASE, s.viewX(kHeroX), s.viewY(kHeroY))));
         EXPECT_EQ(s.session.buttons, 0u);
         EXPECT_FALSE(s.pane.pointerInGame);
       }},
      {"a touch begins, moves and ends", kRunning, 700,
       [](PreviewStage& s) {
         return send(s, pointerEvent(TVU_EVENT_PRESS, s.viewX(10), s.viewY(10), TVU_POINTER_TOUCH, kTouchId));
       },
       true,
       [](PreviewStage& s) {
         const tvu::game::GameTouch* t = touchOf(s.session);
         ASSERT_NE(t, nullptr);
         // No tick runs between the events and the checks, so the began and ended marks can still
         // be read. For the same reason the finished touch is still in the list after its release.
         EXPECT_EQ(t->began, 1);
         EXPECT_FLOAT_EQ(t->x, 10);
         EXPECT_TRUE(send(s, pointerEvent(TVU_EVENT_DRAG, s.viewX(20), s.viewY(12), TVU_POINTER_TOUCH, kTouchId)));
         EXPECT_FLOAT_EQ(touchOf(s.session)->x, 20);
         EXPECT_FLOAT_EQ(touchOf(s.session)->y, 12);
         EXPECT_TRUE(send(s, pointerEvent(TVU_EVENT_RELEASE, s.viewX(20), s.viewY(12), TVU_POINTER_TOUCH, kTouchId)));
         EXPECT_EQ(touchOf(s.session)->ended, 1);
       }},
      {"typing e-acute sends no text", kRunning, 700,
       [](PreviewStage& s) {
         // The result is dropped and true returned, so this case tests only the typed text, not
         // whether the pane handled the key.
         send(s, keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 0xE9));
         return true;
       },
       true, [](PreviewStage& s) { EXPECT_EQ(s.session.typed, ""); }},
      {"Control and a send the key without text", kRunning, 700,
       [](PreviewStage& s) { return send(s, keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'a', TVU_MOD_CONTROL)); },
       true,
       [](PreviewStage& s) {
         EXPECT_EQ(s.session.typed, "");
         // The code is worked out from the same key without its modifier, since Control must not
         // change which key the game sees. The nonzero check comes before the code is used as an
         // index.
         const uint32_t code = tvu::game::engineKeyOf(keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'a'));
         ASSERT_NE(code, 0u);
         EXPECT_EQ(s.session.keyDown[code], 1);
         EXPECT_EQ(s.session.keyDown[tvu::game::kGameKeyLeftCtrl], 1);
       }},
      {"a plain a sends the key and its text", kRunning, 700,
       [](PreviewStage& s) { return send(s, keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'a')); }, true,
       [](PreviewStage& s) { EXPECT_EQ(s.session.typed, "a"); }},
      {"a wheel outside the picture is left to the base", kRunning, 700,
       [](PreviewStage& s) { return send(s, wheelEvent(5, 460, 3)); }, false,
       [](PreviewStage& s) { EXPECT_FLOAT_EQ(s.session.wheelSum, 0); }},
      {"a wheel over the picture goes to the game", kRunning, 700,
       [](PreviewStage& s) { return send(s, wheelEvent(s.viewX(100), s.viewY(100), 3)); }, true,
       [](PreviewStage& s) { EXPECT_FLOAT_EQ(s.session.wheelSum, 3); }},
      {"a wheel while paused is left to the base", kPaused, 700,
       [](PreviewStage& s) { return send(s, wheelEvent(s.viewX(100), s.viewY(100), 3)); }, false,
       [](PreviewStage& s) { EXPECT_FLOAT_EQ(s.session.wheelSum, 0); }},
      {"paused, a press inside picks what is under it", kPaused, 700,
       [](PreviewStage& s) { return send(s, pointerEvent(TVU_EVENT_PRESS, s.viewX(kHeroX), s.viewY(kHeroY))); }, true,
       [](PreviewStage& s) {
         const World* world = s.session.shownWorld();
         ASSERT_NE(world, nullptr);
         const uint64_t hero = tvu::game::keyOf(world->getEntityNamed("hero"));
         // Without this check, a missing hero with key 0 would match a session where nothing is
         // picked.
         EXPECT_NE(hero, 0u);
         EXPECT_EQ(s.session.pickedEntity, hero);
         EXPECT_EQ(s.session.buttons, 0u);  // nothing reached the game
       }},
      {"paused, Right on the frame before the last goes live", kPaused, 700,
       [](PreviewStage& s) {
         // Starts one frame behind the newest. Stepping right from there reaches the newest frame,
         // which is shown as live, -1, and not by its number.
         s.session.showFrame(s.session.frame - 1);
         return send(s, keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_RIGHT, 0));
       },
       true, [](PreviewStage& s) { EXPECT_EQ(s.session.shownFrame, -1); }},
      {"paused, Left steps back one recorded frame", kPaused, 700,
       [](PreviewStage& s) { return send(s, keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_LEFT, 0)); }, true,
       [](PreviewStage& s) { EXPECT_EQ(s.session.shownFrame, static_cast<int32_t>(s.session.frame) - 1); }},
      {"paused, Left on the first recorded frame changes nothing", kPaused, 700,
       [](PreviewStage& s) {
         // Already at the oldest recorded frame, so Left has nowhere to go, yet the key still
         // counts as handled.
         s.session.showFrame(firstRecorded(s));
         return send(s, keyEvent(TVU_EVENT_KEY_DOWN, TVU_KEY_LEFT, 0));
       },
       true, [](PreviewStage& s) { EXPECT_EQ(s.session.shownFrame, static_cast<int32_t>(firstRecorded(s))); }},
      {"a strip press at the far left shows the first recorded frame", kPaused, 700,
       [](PreviewStage& s) { return send(s, pointerEvent(TVU_EVENT_PRESS, 13, stripY(s))); }, true,
       [](PreviewStage& s) {
         // Point 13 is close to the strip's left end, so it maps to the oldest frame. The press
         // also starts a scrub, which lasts until the release.
         EXPECT_EQ(s.session.shownFrame, static_cast<int32_t>(firstRecorded(s)));
         EXPECT_TRUE(s.pane.scrubbing);
         EXPECT_TRUE(send(s, pointerEvent(TVU_EVENT_RELEASE, 13, stripY(s))));
         EXPECT_FALSE(s.pane.scrubbing);
       }},
      {"a strip press at the far right goes live", kPaused, 700,
       [](PreviewStage& s) {
         // Moves away from live first; otherwise shownFrame could be -1 without the press having
         // done anything. Point 686 is 14 short of the pane's right edge.
         s.session.showFrame(firstRecorded(s));
         return send(s, pointerEvent(TVU_EVENT_PRESS, 686, stripY(s)));
       },
       true, [](PreviewStage& s) { EXPECT_EQ(s.session.shownFrame, -1); }},
      {"a strip with no room for its track goes live", kPaused, 100,
       [](PreviewStage& s) {
         // In a pane only 100 wide the track has no length to map a point onto, so the press must
         // give live instead of a frame. Starting at the oldest frame makes that change visible.
         s.session.showFrame(firstRecorded(s));
         return send(s, pointerEvent(TVU_EVENT_PRESS, 30, stripY(s)));
       },
       true, [](PreviewStage& s) { EXPECT_EQ(s.session.shownFrame, -1); }},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Preferences outlive a stage, so they are reset to keep one case from affecting the next.
    tvu::prefs::reset();
    auto s = std::make_unique<PreviewStage>();
    s->stage(c.width, 500);
    s->start();
    s->step(kRecorded);
    // Pausing comes after the ticks, because step() advances only a running game.
    if (c.state == kPaused) s->session.setPaused(true);
    // Lays out the picture and the strip in their final state; viewX(), viewY() and stripY() read
    // that layout when the case acts.
    s->build();
    // An assertion that fails inside start() leaves only that helper, so the state is checked
    // again here before the case acts.
    ASSERT_EQ(s->session.state, c.state);
    EXPECT_EQ(c.act(*s), c.handled);
    c.check(*s);
  }
  // Leaves default preferences for the tests that run afterwards.
  tvu::prefs::reset();
}

}  // namespace
