// The page's input events into the state each tick reads.
#include "shells/web/program/web_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "engine/host_input.h"
#include "shells/desktop/letterbox.h"
#include "shells/web/dom_keys.h"
#include "shells/web/web_gamepad.h"

namespace {

// The browser's MouseEvent.buttons bits: left, right, middle, back, forward.
constexpr std::uint32_t kDomLeft = 1;
constexpr std::uint32_t kDomRight = 2;
constexpr std::uint32_t kDomMiddle = 4;
constexpr std::uint32_t kDomBack = 8;
constexpr std::uint32_t kDomForward = 16;
// A wheel's pixel deltas in the size of one notch, as SDL counts them.
constexpr double kWheelPixelsPerNotch = 100.0;
constexpr std::string_view kFullScreenKey = "F11";

// The browser's bits are translated one by one into the engine's masks: 5, left and middle
// together, gives kMouseLeftMask and kMouseMiddleMask. Higher bits are dropped.
std::uint32_t maskOfDomButtons(unsigned short buttons) {
  std::uint32_t mask = 0;
  if (buttons & kDomLeft) mask |= kMouseLeftMask;
  if (buttons & kDomRight) mask |= kMouseRightMask;
  if (buttons & kDomMiddle) mask |= kMouseMiddleMask;
  if (buttons & kDomBack) mask |= kMouseX1Mask;
  if (buttons & kDomForward) mask |= kMouseX2Mask;
  return mask;
}

// One code point typed, not a named key ("Enter", "ArrowLeft") and not a shortcut.
bool typesText(const EmscriptenKeyboardEvent& event) {
  if (event.ctrlKey || event.metaKey) return false;
  const std::size_t length = std::strlen(event.key);
  if (length == 0 || length > 4) return false;
  const auto lead = static_cast<unsigned char>(event.key[0]);
  // The first byte of a UTF-8 character tells its length, and a named key fails the comparison:
  // "Home" has four bytes but "H" announces one. "é" starts with 0xC3, which announces two, and
  // has two.
  const std::size_t expected = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return expected == length && (lead >= 0x20 && lead != 0x7F);
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
  auto& input = *static_cast<WebInput*>(data);
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // The full screen key is handled on the press and returns early, so its press never reaches the
  // key slots or the text.
  if (down && kFullScreenKey == event->code) {
    EmscriptenFullscreenChangeEvent state;
    if (emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.isFullscreen) {
      emscripten_exit_fullscreen();
    } else {
      // The 1 lets Emscripten put the request off until an event handler in which the browser
      // permits it.
      emscripten_request_fullscreen(input.canvas(), 1);
    }
    return EM_TRUE;
  }
  const int key = keyOfDomCode(event->code);
  if (key != 0) input.setKey(key, down);
  // The repeats of a held key add no text; one press gives one character.
  if (down && !event->repeat && typesText(*event)) input.addText(event->key);
  // Keys the game reads stay in the game (no scrolling, no focus moves); shortcuts stay the browser's.
  return key != 0 && !event->ctrlKey && !event->metaKey ? EM_TRUE : EM_FALSE;
}

// Moves, presses and releases share this handler, because each event carries the full set of
// buttons held and the stored state is simply replaced.
EM_BOOL onMouse(int, const EmscriptenMouseEvent* event, void* data) {
  static_cast<WebInput*>(data)->setPointer(event->targetX, event->targetY, maskOfDomButtons(event->buttons));
  return EM_FALSE;
}

EM_BOOL onCrossing(int type, const EmscriptenMouseEvent* event, void* data) {
  auto& input = *static_cast<WebInput*>(data);
  input.setOverCanvas(type == EMSCRIPTEN_EVENT_MOUSEENTER);
  // The buttons are taken again as well, since they may have changed while the pointer was
  // elsewhere.
  input.setPointer(event->targetX, event->targetY, maskOfDomButtons(event->buttons));
  return EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void* data) {
  // Down the page is a negative notch, as a wheel turned towards the player is in SDL.
  double notches = -event->deltaY;
  // Only pixel deltas are scaled: 100 pixels down the page give -1 notch, while a delta of 3 lines
  // passes on as -3.
  if (event->deltaMode == DOM_DELTA_PIXEL) notches /= kWheelPixelsPerNotch;
  static_cast<WebInput*>(data)->addWheel(notches);
  return EM_TRUE;
}

// The list of fingers is built anew from each event and replaces the old one whole. Positions are
// stored as fractions of the canvas's CSS size: 200 across a width of 800 is 0.25.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
  auto& input = *static_cast<WebInput*>(data);
  double width = 0;
  double height = 0;
  emscripten_get_element_css_size(input.canvas(), &width, &height);
  std::vector<FingerSample> fingers;
  for (int i = 0; i < event->numTouches && fingers.size() < kTvMaxTouches; ++i) {
    const EmscriptenTouchPoint& point = event->touches[i];
    // Lifted fingers are still listed with the event that lifts them.
    if (point.isChanged && (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)) {
      continue;
    }
    // A canvas without a size has no fractions to give, and this avoids dividing by zero.
    if (width <= 0 || height <= 0) continue;
    fingers.push_back({point.identifier, static_cast<float>(point.targetX / width),
                       static_cast<float>(point.targetY / height), 1.0f});
  }
  input.setFingers(std::move(fingers));
  return EM_TRUE;
}

}  // namespace

// The browser callbacks hold this object's address as their data, so it must not move or go away
// while they are registered. Keys are heard on the window, so the canvas does not need the focus.
void WebInput::listen(const char* canvas) {
  canvas_ = canvas;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_mouseenter_callback(canvas, this, EM_TRUE, onCrossing);
  emscripten_set_mouseleave_callback(canvas, this, EM_TRUE, onCrossing);
  // A button let go outside the canvas is still let go.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
  emscripten_set_wheel_callback(canvas, this, EM_TRUE, onWheel);
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
}

void WebInput::setKey(int key, bool down) {
  // Slot 0 stands for no key, and the upper bound keeps the write inside the array.
  if (key > 0 && key < kTvKeySlots) keys_[key] = down;
}

void WebInput::addText(const char* utf8) { events_.addText(utf8); }

// The position stays in CSS pixels until fill converts it, so it is scaled by the canvas size of
// the tick that reads it.
void WebInput::setPointer(double cssX, double cssY, std::uint32_t buttonMask) {
  pointerX_ = cssX;
  pointerY_ = cssY;
  buttons_ = buttonMask;
}

void WebInput::addWheel(double notches) { events_.addWheel(static_cast<float>(notches)); }

void WebInput::readGamepads(TvGamepadState (&pads)[kTvGamepads]) {
  // The sample has to be taken first, because the status calls below read from that snapshot. On
  // failure the pads stay as the caller left them.
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = std::min(emscripten_get_num_gamepads(), kTvGamepads);
  for (int index = 0; index < count; ++index) {
    EmscriptenGamepadEvent state;
    // A skipped pad leaves its slot alone and the others do not move up: the pad at index 1 stays
    // in pads[1] when index 0 is disconnected.
    if (emscripten_get_gamepad_status(index, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) continue;
    WebPadSample sample;
    // A device may report more buttons or axes than the standard layout has; the extra ones are
    // dropped.
    sample.buttonCount = std::min(state.numButtons, kStandardPadButtons);
    sample.axisCount = std::min(state.numAxes, kStandardPadAxes);
    for (int b = 0; b < sample.buttonCount; ++b) {
      sample.buttonValues[b] = state.analogButton[b];
      sample.buttonPressed[b] = state.digitalButton[b] != 0;
    }
    for (int a = 0; a < sample.axisCount; ++a) sample.axes[a] = state.axis[a];
    fillWebGamepad(pads[index], sample);
  }
}

// The record is cleared before previous is read, so the two must be different objects. Held keys,
// buttons and fingers are written again on each call, as they last until an event changes them.
void WebInput::fill(TvInputData& record, const TvInputData& previous, TvVector2i drawable, TvVector2i scene) {
  record = {};
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  // A drawable 1600 wide shown at 800 CSS pixels gives a factor of 2, so a pointer at 100 lands on
  // device pixel 200. An unknown size falls back to 1.
  const double toDeviceX = cssWidth > 0 ? drawable.x / cssWidth : 1.0;
  const double toDeviceY = cssHeight > 0 ? drawable.y / cssHeight : 1.0;
  const LetterboxViewport viewport = letterbox(drawable, scene);
  const TvVector2 pointer =
      windowToGame(viewport, static_cast<int>(pointerX_ * toDeviceX), static_cast<int>(pointerY_ * toDeviceY));
  fillMouse(record, previous, pointer, buttons_);
  // Both tests are needed: the pointer can be over the canvas and still be on the bars beside the
  // scene.
  record.mouseInside = overCanvas_ && tvPointerOverScene(pointer, scene) ? 1 : 0;
  events_.handOn(record);
  // Slot 0 is skipped because it means no key. A key has no partial travel, so its value is a full
  // 1.
  for (int key = 1; key < kTvKeySlots; ++key) {
    if (!keys_[key]) continue;
    record.keys[key].down = 1;
    record.keys[key].value = 1.0f;
  }
  fillTouches(record, previous, fingers_, drawable, viewport);
  readGamepads(record.gamepads);
}
