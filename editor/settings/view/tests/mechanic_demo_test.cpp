// The mechanic demo: its scripted input read from outside bytes, the words
// for its keys, and a demo over a fixture mechanic driven frame by frame with
// a clock the test holds: its picture's placement, focus and the keys that
// stay the view's, its end when the page is left, a failing scene and the
// demo settings that change nothing in the project.
#include <cmath>
#include <string>
#include <vector>

#include "editor/capi/tvu_packs.h"
#include "editor/project/document_views.h"
#include "editor/project/game_session.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/view/tests/settings_view_fixture.h"
#include "test-support/zip_writer.h"

namespace tvu::settings {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

void addMechanic(const std::string& manifest, const Files& files) {
  tavlo_test::ZipWriter zip;
  for (const auto& [name, text] : files) {
    tavlo_test::ZipWriterEntry entry;
    entry.name = name;
    entry.data.assign(text.begin(), text.end());
    zip.add(std::move(entry));
  }
  const std::vector<uint8_t> archive = zip.finish();
  ASSERT_TRUE(tvu_packs_add(manifest.data(), static_cast<uint32_t>(manifest.size()), archive.data(),
                            static_cast<uint32_t>(archive.size())))
      << manifest;
}

TEST(DemoInputs, RecordsAreReadSafelyAndSetTheFrameLimit) {
  std::vector<std::string> names;
  const std::vector<DemoInput> inputs = readDemoInputs(
      R"([{"frame": 5, "keys": {"left": true, "nokey": true, "z": 0}},
          {"keys": {"right": true}},
          {"frame": 0, "keys": {"up": true}},
          {"frame": 1e999, "keys": {"down": true}},
          "not a record",
          {"frame": 12.9, "mouse": {"x": 3, "left": true}, "touches": [{"x": 1, "y": 2}, {"x": 5}]}])",
      &names);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].frame, 5u);
  ASSERT_EQ(inputs[0].keys.size(), 2u);  // the name without a code is left out
  EXPECT_TRUE(inputs[0].keys[0].down);
  EXPECT_FALSE(inputs[0].keys[1].down);  // 0 releases
  EXPECT_EQ(inputs[1].frame, 12u);
  EXPECT_TRUE(inputs[1].hasMouse && inputs[1].hasX && !inputs[1].hasY && inputs[1].left);
  ASSERT_EQ(inputs[1].touches.size(), 1u);  // a touch without "y" is skipped
  EXPECT_EQ(names, (std::vector<std::string>{"left", "mouse"}));
  EXPECT_EQ(demoFrameLimit(0, inputs), 42u);
  EXPECT_EQ(demoFrameLimit(7, inputs), 7u);
  EXPECT_EQ(demoFrameLimit(0, {}), 30u);
  // The largest frame there can be still leaves a limit inside 32 bits.
  const std::vector<DemoInput> late = readDemoInputs(R"([{"frame": 9e15}])", nullptr);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].frame, kLastDemoFrame);
  EXPECT_EQ(demoFrameLimit(0, late), kLastDemoFrame + kDemoFramesAfter);
  for (const char* bad : {"", "{}", "[", "3", R"({"frame": 1})"}) EXPECT_TRUE(readDemoInputs(bad, nullptr).empty());
}

TEST(DemoInputs, KeyWordsGroupTheArrowsAndNameTheMouseLast) {
  EXPECT_EQ(demoKeysWords({"left", "right", "up", "z", "mouse"}), "\u2190 \u2192 \u2191 \u2193, Z and the mouse");
  EXPECT_EQ(demoKeysWords({"space", "x", "space"}), "Space and X");
  EXPECT_EQ(demoKeysWords({"down"}), "\u2191 \u2193");
  EXPECT_EQ(demoKeysWords({}), "");
}

constexpr const char* kScene =
    "n = 0\n"
    "def update():\n"
    "    global n\n"
    "    n += 1\n"
    "    draw.rect(0, 0, 10, 5, fill=Color(1, 0, 0))\n";

class MechanicDemo : public SettingsViewTest {
 public:
  void SetUp() override {
    packs::resetLibrary();
    registerSettingsEdits();
  }
  void TearDown() override {
    SettingsViewTest::TearDown();
    packs::resetLibrary();
  }
  // Page 5 of the mechanic "hop", whose scene is `scene` and whose input is `inputs`.
  TVUViewHandle* demoView(const std::string& scene = kScene, const std::string& inputs = "[]") {
    addMechanic(R"({"kind": "mechanic", "id": "hop", "title": "Hop", "module": "hop",
                    "interface": {"settings": [{"name": "SPEED", "min": 0, "max": 1, "step": 0.25, "default": 0}]}})",
                {{"hop.py", "SPEED: tune(0, 1, step=0.25) = 0\n"}, {"test/main.py", scene}, {"test/inputs.json", inputs}});
    TVUViewHandle* v = make(TVU_VIEW_MECHANICS, 800, 900);
    attach(v, "{}");
    tvu_view_show_mechanic(v, "hop");
    return v;
  }
  // Frames built at 30 a second from the clock's start.
  void play(TVUViewHandle* v, uint32_t frames) {
    for (uint32_t i = 0; i < frames; ++i) {
      now_ += 1.0 / 30;
      tvu_view_frame(v, now_);
    }
  }
  double now_ = 50;
};

TEST_F(MechanicDemo, TheDemoPlaysMutedAndItsPictureIsPlacedOverItsArea) {
  TVUViewHandle* v = demoView();
  ProjectSettingsView& s = view(v);
  ASSERT_NE(s.demo, nullptr);
  EXPECT_EQ(s.demo->muted.load(), 1);
  EXPECT_EQ(s.frameLimit, 30u);
  play(v, 10);
  ASSERT_EQ(s.demo->state, game::kRunning) << s.demo->error.message;
  EXPECT_GE(s.demo->frame, 5u);
  EXPECT_TRUE(s.drawn);
  const TVUGameFrame* picture = s.demo->gameFrame();
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(picture->quad_count, 0u);
  const TVUFrame* f = tvu_view_frame(v, now_);
  const Target* area = find(v, "mechanic.demo");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(f->game_handle, s.demo->id);
  EXPECT_EQ(f->game_x, area->x0);
  EXPECT_EQ(f->game_y, area->y0 - s.scrollY);
  EXPECT_EQ(f->game_w, area->x1 - area->x0);
  EXPECT_EQ(s.drawnGame(), s.demo.get());
  EXPECT_EQ(label(v, "mechanic.demo.keys"), "Click the demo to play it.");

  // Four frames at most a call, never dropped: a long pause is caught up over later calls.
  const uint32_t before = s.demo->frame;
  now_ += 1;
  tvu_view_frame(v, now_);
  EXPECT_EQ(s.demo->frame, before + 4);

  // Leaving the page ends the demo and frees its game.
  s.goTo(kPageMechanics, "");
  tvu_view_frame(v, now_);
  EXPECT_EQ(s.demo, nullptr);
  EXPECT_EQ(s.drawnGame(), s.session);
  EXPECT_EQ(tvu_view_frame(v, now_)->game_handle, 0u);
}

TEST_F(MechanicDemo, ScriptedTouchesBeginMoveAndEnd) {
  TVUViewHandle* v = demoView(kScene, R"([{"frame": 2, "touches": [{"x": 1, "y": 2}, {"x": 30, "y": 40}]},
                                          {"frame": 3, "touches": [{"x": 5, "y": 6}]}])");
  ProjectSettingsView& s = view(v);
  s.startDemo();
  ASSERT_NE(s.demo, nullptr);
  EXPECT_EQ(s.demo->touchScreen, 1);
  s.applyDemoInputs(2);
  s.applyDemoInputs(3);
  const auto touch = [&](int32_t id) -> const game::GameTouch* {
    for (const game::GameTouch& t : s.demo->touches) {
      if (t.id == id) return &t;
    }
    return nullptr;
  };
  ASSERT_NE(touch(1), nullptr);
  EXPECT_EQ(touch(1)->x, 5);
  const game::GameTouch* second = touch(2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ended, 1);
  EXPECT_EQ(second->x, 30);
  EXPECT_EQ(second->y, 40);
}

TEST_F(MechanicDemo, APressPlaysTheDemoWhileTheViewKeepsItsCommands) {
  TVUViewHandle* v = demoView(kScene, R"([{"frame": 1, "keys": {"left": true, "right": true, "up": true, "z": true},
                                           "mouse": {"x": 1, "y": 1}}])");
  ProjectSettingsView& s = view(v);
  play(v, 6);
  ASSERT_TRUE(s.drawn);
  EXPECT_EQ(label(v, "mechanic.demo.keys"), "Try it: \u2190 \u2192 \u2191 \u2193, Z and the mouse");
  ASSERT_TRUE(s.commit(s.doc.setText(Field::creator, "Ada")));
  const Target* area = find(v, "mechanic.demo");
  ASSERT_NE(area, nullptr);
  s.setScroll(0);
  send(v, TVU_EVENT_PRESS, area->x0 + 5, area->y0 + 5);
  EXPECT_TRUE(s.demoFocused);
  key(v, TVU_KEY_CHARACTER, TVU_MOD_CONTROL, 'z');
  EXPECT_EQ(s.doc.creator, "");
  key(v, TVU_KEY_ESCAPE);
  EXPECT_FALSE(s.demoFocused);
  EXPECT_EQ(s.page, kPageMechanic);  // that Escape was the demo's
  // A press outside lets go of the demo without being taken.
  send(v, TVU_EVENT_PRESS, area->x0 + 5, area->y0 + 5);
  ASSERT_TRUE(s.demoFocused);
  send(v, TVU_EVENT_PRESS, area->x1 + 20, area->y0 + 5);
  EXPECT_FALSE(s.demoFocused);
}

TEST_F(MechanicDemo, AFailingSceneSaysWhyAfterItsFirstPictureAndRestarts) {
  const std::string failing = std::string(kScene) + "    if n > 3:\n        x = [1][5]\n";
  TVUViewHandle* v = demoView(failing);
  ProjectSettingsView& s = view(v);
  play(v, 12);
  ASSERT_EQ(s.demo->state, game::kFailed);
  ASSERT_TRUE(s.drawn);
  const std::string words = itemWords(v);
  EXPECT_NE(words.find("The demo stopped: "), std::string::npos) << words;
  ASSERT_NE(find(v, "mechanic.demo.restart"), nullptr);
  const uint32_t frameBefore = s.demo->frame;
  play(v, 5);
  EXPECT_EQ(s.demo->frame, frameBefore);  // never restarted on its own
  press(v, "mechanic.demo.restart");
  EXPECT_FALSE(s.drawn);
  play(v, 2);
  EXPECT_EQ(s.demo->state, game::kRunning);

  // A scene that never draws shows no words at all when it fails.
  TVUViewHandle* broken = demoView("def update(:\n");
  play(broken, 3);
  EXPECT_EQ(find(broken, "mechanic.demo.restart"), nullptr);
  EXPECT_EQ(find(broken, "mechanic.demo.keys"), nullptr);
}

TEST_F(MechanicDemo, ASettingDraggedOnItsStepsChangesOnlyTheDemo) {
  TVUViewHandle* v = demoView();
  ProjectSettingsView& s = view(v);
  play(v, 4);
  const std::string settingsBefore = storedFile(*s.session);
  const uint64_t filesBefore = s.session->filesGeneration;
  const Target* slider = find(v, "mechanic.setting.SPEED");
  ASSERT_NE(slider, nullptr);
  float start = 0;
  float end = 0;
  s.sliderTrack(*slider, &start, &end);
  s.setScroll(slider->y0 - 200);  // in sight, where a pointer reaches it
  const float shown = (slider->y0 + slider->y1) / 2 - s.scrollY;
  send(v, TVU_EVENT_PRESS, start + (end - start) * 0.6f, shown);
  send(v, TVU_EVENT_RELEASE, start + (end - start) * 0.6f, shown);
  ASSERT_EQ(s.wanted.size(), 1u);
  EXPECT_EQ(s.wanted[0], 0.5);
  play(v, 1);
  double speed = -1;
  ASSERT_TRUE(s.demo->globalNumber("hop.SPEED", &speed));
  EXPECT_EQ(speed, 0.5);
  EXPECT_EQ(s.session->filesGeneration, filesBefore);
  EXPECT_EQ(storedFile(*s.session), settingsBefore);
}

}  // namespace
}  // namespace tvu::settings
