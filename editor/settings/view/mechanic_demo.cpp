// The mechanic demo of page 5: a second game session, apart from the
// project's, that runs the mechanic's test scene with its files and those of
// every mechanic it requires, muted, fed by its scripted input at 30 frames a
// second of wall-clock time until the person clicks it to play.
#include <algorithm>
#include <cmath>

#include "editor/project/game_session.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

// Keeps the demo session in step with the page, the chosen mechanic and the clock. tickDemo drives
// it: it stops the demo off the page, starts one when the mechanic changes, runs it on the first
// tick and afterwards catches up with the frames that have fallen due, feeding applyDemoInputs
// before each. demoDraws latches the first visible picture, which placeDemo needs before it writes
// the demo into the view's frame. demoEvent moves control between script and person through
// demoFocused. stopDemo resets this state, and startDemo calls it first.
constexpr std::string_view kTestFolder = "test/";
constexpr std::string_view kTestMain = "test/main.py";
constexpr std::string_view kTestInputs = "test/inputs.json";
constexpr double kDemoClockStart = 1000;
constexpr double kFramesPerSecond = 30;
// A thirtieth of a second and a hair, so every tick surely passes a frame boundary.
constexpr double kDemoFrame = 0.033334333333333334;
// Bounds the work of one tickDemo call. Frames beyond it stay owed: after a one-second stall 30
// are due, which takes at least eight calls.
constexpr uint32_t kFramesPerCall = 4;
constexpr uint32_t kTicksPerFrame = 8;
constexpr uint32_t kTouchBegan = 0;
constexpr uint32_t kTouchMoved = 1;
constexpr uint32_t kTouchEnded = 2;
constexpr uint32_t kEscapeKey = 7;

}  // namespace

// Deleting needs the complete Session type, which this file includes; a delete through a merely
// declared type would not run its destructor properly.
void DemoDelete::operator()(game::Session* s) const { delete s; }

// Clearing demoMechanicId makes the next tickDemo on the page see a mismatch and start again, and
// startTime at -1 marks a session that has not run yet. The person's choices in wanted are left as
// they are.
void ProjectSettingsView::stopDemo() {
  demo.reset();
  drawn = false;
  demoMechanicId.clear();
  inputs.clear();
  keyNames.clear();
  lastTouches.clear();
  demoFocused = false;
  startTime = -1;
}

// Only prepares the session; tickDemo runs it. When the mechanic or its test scene can't be had,
// demo stays null and demoMechanicId empty, so tickDemo tries again on its next call.
void ProjectSettingsView::startDemo() {
  stopDemo();
  const packs::Mechanic* m = packs::findMechanic(mechanicId);
  if (m == nullptr || !m->hasArchive || m->asset(kTestMain) == nullptr) return;
  demo.reset(new game::Session());
  demoMechanicId = m->id;
  for (const packs::Asset& asset : m->assets) {
    if (!asset.name.starts_with(kTestFolder) || asset.name == kTestInputs) continue;
    // The folder prefix is cut off, so "test/main.py" is stored as "main.py". The input script is
    // left out because the view plays it, not the game.
    demo->setFile(std::string_view(asset.name).substr(kTestFolder.size()), asset.bytes.data(), asset.bytes.size());
  }
  // The mechanic's files and those of everything it requires, each mechanic once.
  std::vector<std::string> work = {m->id};
  std::vector<std::string> visited;
  while (!work.empty()) {
    const std::string id = work.back();
    work.pop_back();
    const packs::Mechanic* each = packs::findMechanic(id);
    // Guards against shared and circular requirements. If A requires B and C and both require D, D
    // is pushed twice but its files are set once; an id that can't be found is skipped.
    if (each == nullptr || std::find(visited.begin(), visited.end(), id) != visited.end()) continue;
    visited.push_back(id);
    for (const std::string& file : each->files) {
      if (const packs::Asset* asset = each->asset(file)) demo->setFile(file, asset->bytes.data(), asset->bytes.size());
    }
    work.insert(work.end(), each->requiresMechanics.begin(), each->requiresMechanics.end());
  }
  if (const packs::Asset* scripted = m->asset(kTestInputs)) {
    inputs = readDemoInputs(std::string_view(reinterpret_cast<const char*>(scripted->bytes.data()),
                                             scripted->bytes.size()),
                            &keyNames);
  }
  frameLimit = demoFrameLimit(m->testFrames, inputs);
  mouseX = 0;
  mouseY = 0;
  mouseLeft = false;
  // One scripted touch anywhere is enough to present the demo with a touch screen, and the flag is
  // set before the session first runs.
  if (std::any_of(inputs.begin(), inputs.end(), [](const DemoInput& input) { return input.hasTouches; })) {
    demo->touchScreen = 1;
  }
  // applied records what the running demo is taken to hold. Starting from the defaults means
  // tickDemo writes just the settings whose wanted value differs, also after a restart.
  applied.clear();
  for (const packs::MechanicSetting& setting : m->settings) applied.push_back(setting.defaultValue);
  // The audio thread reads the flag: the demo is never heard.
  demo->muted.exchange(1);
}

// Scans the whole list, so several entries for one frame all take effect, in list order. Past
// frameLimit nothing more is sent.
void ProjectSettingsView::applyDemoInputs(uint32_t frame) {
  if (!demo || frame > frameLimit) return;
  for (const DemoInput& input : inputs) {
    if (input.frame != frame) continue;
    for (const DemoKey& key : input.keys) demo->key(key.code, key.down);
    if (input.hasMouse) {
      // An entry may give only some of the mouse's fields; those it omits keep their last value,
      // and the full state is sent each time.
      if (input.hasX) mouseX = input.x;
      if (input.hasY) mouseY = input.y;
      if (input.hasLeft) mouseLeft = input.left;
      demo->mouse(mouseX, mouseY, mouseLeft ? 1u : 0u, true);
    }
    if (input.hasTouches) {
      // Touch ids are positions plus one. If the last entry had two touches and this one has one,
      // id 1 moves and id 2 ends where it last was. An empty list ends them all.
      for (size_t i = 0; i < input.touches.size(); ++i) {
        const auto [x, y] = input.touches[i];
        demo->touch(static_cast<uint32_t>(i + 1), i < lastTouches.size() ? kTouchMoved : kTouchBegan, x, y);
      }
      for (size_t i = input.touches.size(); i < lastTouches.size(); ++i) {
        demo->touch(static_cast<uint32_t>(i + 1), kTouchEnded, lastTouches[i].first, lastTouches[i].second);
      }
      lastTouches = input.touches;
    }
  }
}

void ProjectSettingsView::tickDemo(double now) {
  if (page != kPageMechanic) {
    if (demo) stopDemo();
    return;
  }
  // Compared on each call, so picking another mechanic replaces the demo without a separate
  // notification.
  if (demoMechanicId != mechanicId) startDemo();
  if (!demo) return;
  game::Session& d = *demo;
  if (startTime < 0) {
    startTime = now;
    demoClock = kDemoClockStart;
    d.run(demoClock);
    framesDone = 0;
    applyDemoInputs(1);
    d.tick(demoClock);
  }
  for (uint32_t n = 0; n < kFramesPerCall && d.state == game::kRunning; ++n) {
    // Frames are counted from the start, not added up per call, so rounding never accumulates:
    // half a second in, 15 are due.
    const double due = std::floor((now - startTime) * kFramesPerSecond);
    if (static_cast<double>(framesDone) >= due) break;
    ++framesDone;
    if (!demoFocused) applyDemoInputs(d.frame + 2);
    const uint32_t before = d.frame;
    // A tick may not advance the frame, so the clock is pushed on until it does, up to the limit.
    // framesDone has already counted this frame, so one that never comes is not owed again.
    for (uint32_t attempt = 0; attempt < kTicksPerFrame && d.frame == before && d.state == game::kRunning; ++attempt) {
      demoClock += kDemoFrame;
      d.tick(demoClock);
    }
  }
  // The demo settings the person chose, written into the running demo until it takes them.
  const packs::Mechanic* m = packs::findMechanic(demoMechanicId);
  if (m == nullptr || d.state != game::kRunning) return;
  // The three lists can differ in length, as wanted may still be empty, so only indices present in
  // all of them are touched.
  const size_t count = std::min({wanted.size(), applied.size(), m->settings.size()});
  for (size_t j = 0; j < count; ++j) {
    if (wanted[j] == applied[j]) continue;  // a NaN on either side is never equal: tried again
    std::string error;
    const bool isSwitch = m->settings[j].kind == "switch";
    // applied is updated only on success, so a write that is refused is repeated on the next call.
    if (d.setGlobal(m->module + "." + m->settings[j].name, wanted[j], isSwitch, &error)) applied[j] = wanted[j];
  }
}

// Once true it stays true until stopDemo, even if the demo fails later. edited() is called at the
// change because layoutDemo adds its target and text line only when drawn is set.
bool ProjectSettingsView::demoDraws() {
  if (drawn) return true;
  if (!demo || demo->state != game::kRunning) return false;
  const TVUGameFrame* picture = demo->gameFrame();
  if (picture == nullptr || picture->quad_count == 0) return false;
  drawn = true;
  edited();
  return true;
}

bool ProjectSettingsView::placeDemo() {
  // Cleared before any test, so each early return leaves no game placed.
  frame.game_handle = 0;
  frame.game_generation = 0;
  frame.game_x = frame.game_y = frame.game_w = frame.game_h = 0;
  frame.game_layer = 0;
  frame.game_flags = 0;
  if (page != kPageMechanic || !demo || demoRect[2] <= demoRect[0] || demo->sceneWidth == 0 || !demoDraws()) {
    return false;
  }
  const float top = demoRect[1] - scrollY;
  const float bottom = demoRect[3] - scrollY;
  // Only a whole picture is placed: a part under the header or past the card would show where it must not.
  if (top < headerBottom || bottom > card[3]) return false;
  frame.game_handle = demo->id;
  frame.game_generation = demo->generation;
  frame.game_x = demoRect[0];
  frame.game_y = top;
  frame.game_w = demoRect[2] - demoRect[0];
  frame.game_h = bottom - top;
  frame.game_layer = kLayerContent;
  return true;
}

// The demo is chosen only if placeDemo put it in this frame. Handle 0 means nothing was placed and
// must not match; otherwise the project's own session is returned.
game::Session* ProjectSettingsView::drawnGame() const {
  if (page == kPageMechanic && demo && frame.game_handle == demo->id && frame.game_handle != 0) return demo.get();
  return session;
}

// True means the event is used up; false lets the caller go on with it, even where the demo was
// also given it.
bool ProjectSettingsView::demoEvent(const TVUEvent& e) {
  if (!demo || !drawn || page != kPageMechanic || demoRect[2] <= demoRect[0]) return false;
  const float left = demoRect[0];
  const float top = demoRect[1] - scrollY;
  const float w = demoRect[2] - demoRect[0];
  const float h = demoRect[3] - demoRect[1];
  const bool inside = e.x >= left && e.x < left + w && e.y >= top && e.y < top + h;
  switch (e.kind) {
    case TVU_EVENT_PRESS:
      if (!inside) {
        if (demoFocused) {
          demoFocused = false;
          edited();
        }
        // A press elsewhere takes the focus from the demo but is still reported as unused, so it
        // can act on what it hit.
        return false;
      }
      if (!demoFocused) {
        demoFocused = true;
        focusId = 0;
        edited();
      }
      demo->windowInput(e, left, top, w, h);
      return true;
    case TVU_EVENT_DRAG:
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      if (!demoFocused) return false;
      demo->windowInput(e, left, top, w, h);
      // The demo hears of a release outside its area, so it can end a press that began inside, but
      // that release is not claimed. A drag is claimed wherever it goes.
      return e.kind == TVU_EVENT_DRAG || inside;
    case TVU_EVENT_KEY_DOWN:
    case TVU_EVENT_KEY_UP:
      if (!demoFocused) return false;
      if (e.kind == TVU_EVENT_KEY_DOWN && e.key == kEscapeKey) {
        demoFocused = false;
        edited();
        return true;
      }
      // Commands stay the view's: undo, redo and closing keep working while the demo plays.
      if ((e.modifiers & (TVU_MOD_COMMAND | TVU_MOD_CONTROL)) != 0) return false;
      demo->windowInput(e, left, top, w, h);
      return true;
    default:
      return false;
  }
}

std::string ProjectSettingsView::demoKeys() const { return demoKeysWords(keyNames); }

}  // namespace tvu::settings
