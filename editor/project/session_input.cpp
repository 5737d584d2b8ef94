// The running game's input from the editor: the pieces the preview pane, the host
// and the game window report between ticks, the tick's input record made from
// them, the key translation and the separate game window's events.
#include <algorithm>
#include <cstring>

#include "editor/project/game_session.h"
#include "engine/host_input.h"

namespace tvu::game {
namespace {

// Input arriving between ticks is gathered in Session fields and turned into one TvInputData by
// inputs. That call consumes what it reads: latches, typed text, the wheel sum and ended touches
// are gone afterwards, so it belongs to exactly one tick. Latches exist so that a press released
// before the tick still reaches the game. windowInput converts window coordinates to scene
// coordinates and feeds the same key, text, mouse, wheel and touch methods, so the game window
// shares their state.
static_assert(sizeof(TVUGamepad) == 88);
static_assert(sizeof(TVUGamepadSeen) == 224);
// What the game read is the engine's own record, byte for byte.
static_assert(sizeof(TVUGamepadSeen) == sizeof(TvGamepadState));
// Equal sizes alone would let a shifted button array through, and gamepadSeen copies raw bytes.
static_assert(offsetof(TVUGamepadSeen, buttons) == offsetof(TvGamepadState, buttons));

constexpr uint32_t kMouseButtonsTaken = 3;  // left, right, middle
constexpr uint32_t kFirstPrintable = 32;
constexpr uint32_t kLastPrintable = 126;

// Special keys by editor key code, from TVU_KEY_LEFT on.
constexpr uint32_t kSpecialKeys[] = {50, 51, 52, 53, 49, 47, 46, 48, 45, 54, 55, 59, 56, 57};
// kSpecialKeys is indexed by key code minus this value, so its order must follow the editor's
// codes: TVU_KEY_LEFT gives 50, the next code 51.
constexpr uint32_t kFirstSpecialKey = TVU_KEY_LEFT;

// Letters and digits are computed as offsets from these starts: 'c' gives 3 and '7' gives 34.
constexpr uint32_t kGameKeyA = 1;
constexpr uint32_t kGameKeyNum0 = 27;
constexpr uint32_t kGameKeySpace = 45;

struct CharacterKey {
  uint32_t character;
  uint32_t game;
};
constexpr CharacterKey kPunctuationKeys[] = {{' ', kGameKeySpace}, {'-', 72},  {'=', 73},  {'[', 74}, {']', 75},
                                             {'\\', 76},           {';', 77},  {'\'', 78}, {'`', 79}, {',', 80},
                                             {'.', 81},            {'/', 82}};

bool isDigit(uint32_t c) { return c >= '0' && c <= '9'; }

float clampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

// Special keys are tried first, then the physical digit, then the character. The result 0 means no
// game key, and Session::key ignores it.
uint32_t engineKeyOf(const TVUEvent& event) {
  if (event.key >= kFirstSpecialKey && event.key < kFirstSpecialKey + std::size(kSpecialKeys)) {
    return kSpecialKeys[event.key - kFirstSpecialKey];
  }
  // Shifted digit keys still count as digits through the physical key.
  if (isDigit(event.physical)) return kGameKeyNum0 + (event.physical - '0');
  uint32_t c = event.character;
  // Folding to lower case gives a letter the same game key with or without Shift.
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  if (c >= 'a' && c <= 'z') return kGameKeyA + (c - 'a');
  if (isDigit(c)) return kGameKeyNum0 + (c - '0');
  for (const CharacterKey& key : kPunctuationKeys) {
    if (key.character == c) return key.game;
  }
  return 0;
}

// Clear bits release their keys too, so each call brings all four in line with the mask. The mask
// has no left or right side, so the left keys stand for both.
void modifiersToGame(Session& session, uint32_t modifiers) {
  session.key(kGameKeyLeftShift, (modifiers & TVU_MOD_SHIFT) != 0);
  session.key(kGameKeyLeftCtrl, (modifiers & TVU_MOD_CONTROL) != 0);
  session.key(kGameKeyLeftAlt, (modifiers & TVU_MOD_OPTION) != 0);
  session.key(kGameKeyLeftMeta, (modifiers & TVU_MOD_COMMAND) != 0);
}

void Session::key(uint32_t code, bool down) {
  if (code == 0 || code >= kTvKeySlots) return;
  // Only a change from up to down latches. A repeated down for a held key, followed by its
  // release, would otherwise show the key as held for an extra tick.
  if (down && !keyDown[code]) keyLatch[code] = 1;
  keyDown[code] = down ? 1 : 0;
}

void Session::text(const char* characters) {
  if (characters != nullptr) tvGatherTypedText(typed, characters);
}

void Session::mouse(float x, float y, uint32_t buttonSet, bool inside) {
  pointerX = x;
  pointerY = y;
  // Latches the buttons that are newly down, so it must run before buttons is overwritten: going
  // from 1 to 3 latches 2.
  buttonLatch |= buttonSet & ~buttons;
  buttons = buttonSet;
  pointerInside = inside ? 1 : 0;
}

void Session::wheel(float dy) { wheelSum += dy; }

void Session::touch(uint32_t touchId, uint32_t phase, float x, float y) {
  const auto id = static_cast<int32_t>(touchId);
  for (GameTouch& held : touches) {
    // An ended touch waits in the list for inputs, so an id used again before the tick gets a new
    // entry instead of reviving the old one.
    if (held.id != id || held.ended) continue;
    held.x = x;
    held.y = y;
    if (phase == kTouchEnded) held.ended = 1;
    return;
  }
  // A move or end for an id that is not held is dropped.
  if (phase != kTouchBegan) return;
  touches.push_back({id, x, y, 1, 0});
  // getConfig reports this flag as the engine's touch setting.
  touchScreen = 1;
}

void Session::gamepad(uint32_t index, const TVUGamepad* state) {
  if (index >= kGamepadCount) return;
  GamePad& pad = pads[index];
  if (state == nullptr || state->connected == 0) {
    // Disconnecting clears values and latches, so no button stays held.
    pad = GamePad{};
    return;
  }
  pad.connected = 1;
  pad.axes[0] = state->left_x;
  pad.axes[1] = state->left_y;
  pad.axes[2] = state->right_x;
  pad.axes[3] = state->right_y;
  for (uint32_t b = 0; b < kGamepadButtonCount; ++b) {
    const float value = clampUnit(state->buttons[b]);
    // The latch compares against the previous value, so it must come before the assignment below.
    if (value >= kGamepadHeld && pad.values[b] < kGamepadHeld) pad.padLatch[b] = 1;
    pad.values[b] = value;
  }
}

bool Session::gamepadSeen(uint32_t index, TVUGamepadSeen* out) const {
  if (index >= kGamepadCount || out == nullptr || !engine) return false;
  // This reads the engine's input record, not pads, which may already hold newer values.
  std::memcpy(out, &engine->input.gamepads[index], sizeof *out);
  return true;
}

TvInputData Session::inputs() {
  TvInputData input{};
  for (uint32_t k = 0; k < kTvKeySlots; ++k) {
    // A key pressed and released between ticks is down for this tick and up in the next, once the
    // latch is cleared.
    const bool down = keyDown[k] || keyLatch[k];
    input.keys[k].down = down ? 1 : 0;
    input.keys[k].value = down ? 1.0f : 0.0f;
  }
  std::memset(keyLatch, 0, sizeof keyLatch);

  tvHandOnTypedText(typed, input);
  typed.clear();

  input.mouseX = pointerX;
  input.mouseY = pointerY;
  // Movement is measured against lastInput, which is not updated here: from 100 to 120 gives 20.
  input.mouseDX = pointerX - lastInput.mouseX;
  input.mouseDY = pointerY - lastInput.mouseY;
  input.wheel = wheelSum;
  wheelSum = 0;
  for (uint32_t b = 0; b < kMouseButtonsTaken; ++b) {
    // The shift binds tighter than the mask, so this picks bit b: with no button held and a latch
    // of 2, only button 1 is down.
    const bool down = ((buttons | buttonLatch) >> b & 1u) != 0;
    input.mouseButtons[b].down = down ? 1 : 0;
    input.mouseButtons[b].value = down ? 1.0f : 0.0f;
  }
  buttonLatch = 0;
  input.mouseInside = pointerInside;

  const size_t sent = std::min<size_t>(touches.size(), kTvMaxTouches);
  for (size_t i = 0; i < sent; ++i) {
    GameTouch& held = touches[i];
    TvTouch& out = input.touches[i];
    out.id = held.id;
    out.x = held.x;
    out.y = held.y;
    out.started = held.began;
    out.ended = held.ended;
    // A touch reports started in one record only. One that begins and ends between ticks carries
    // both flags in the same record.
    held.began = 0;
  }
  input.touchCount = static_cast<uint8_t>(sent);
  std::erase_if(touches, [](const GameTouch& held) { return held.ended != 0; });

  for (uint32_t p = 0; p < kGamepadCount; ++p) {
    GamePad& pad = pads[p];
    if (!pad.connected) continue;
    TvGamepadState& out = input.gamepads[p];
    out.connected = 1;
    out.leftX = pad.axes[0];
    out.leftY = pad.axes[1];
    out.rightX = pad.axes[2];
    out.rightY = pad.axes[3];
    for (uint32_t b = 0; b < kGamepadButtonCount; ++b) {
      const bool latched = pad.padLatch[b] != 0;
      out.buttons[b].down = (pad.values[b] >= kGamepadHeld || latched) ? 1 : 0;
      // A press and release between ticks is seen as a full press.
      out.buttons[b].value = latched && pad.values[b] < kGamepadHeld ? 1.0f : pad.values[b];
      pad.padLatch[b] = 0;
    }
  }
  return input;
}

bool Session::windowInput(const TVUEvent& event, float x, float y, float width, float height) {
  // Written as negated comparisons so that a NaN size is refused along with zero and negative
  // ones, before the divisions below.
  if (!(width > 0) || !(height > 0) || event.kind > TVU_EVENT_DRAG_OUT) return false;
  const bool inside = x <= event.x && event.x < x + width && y <= event.y && event.y < y + height;
  // With a scene 800 wide shown 400 wide from x 100, an event at 300 maps to 800 * 200 / 400 =
  // 400. The result is not clamped, so a drag outside the picture gives positions beyond the
  // scene.
  const float sceneX = static_cast<float>(sceneWidth) * (event.x - x) / width;
  const float sceneY = static_cast<float>(sceneHeight) * (event.y - y) / height;
  const bool running = state == kRunning;
  const bool touchPointer = event.pointer == TVU_POINTER_TOUCH;
  switch (event.kind) {
    case TVU_EVENT_PRESS:
      if (!inside || !running) return false;
      if (touchPointer) {
        touch(event.touch_id, kTouchBegan, sceneX, sceneY);
      } else {
        windowButtons |= 1;
        mouse(sceneX, sceneY, windowButtons, true);
      }
      // Remembers that the press was taken, so its release is handled even outside the picture or
      // after the game stops running.
      windowPointerDown = 1;
      return true;
    case TVU_EVENT_DRAG:
    case TVU_EVENT_MOVE:
      if (!running) return false;
      if (touchPointer) {
        touch(event.touch_id, kTouchMoved, sceneX, sceneY);
      } else {
        mouse(sceneX, sceneY, windowButtons, inside);
      }
      return true;
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      if (!windowPointerDown) return false;
      windowPointerDown = 0;
      if (touchPointer) {
        touch(event.touch_id, kTouchEnded, sceneX, sceneY);
      } else {
        windowButtons &= ~1u;
        mouse(sceneX, sceneY, windowButtons, inside);
      }
      return true;
    case TVU_EVENT_SCROLL:
      if (!inside || !running) return false;
      wheel(event.dy);
      return true;
    case TVU_EVENT_KEY_DOWN:
    case TVU_EVENT_KEY_UP: {
      // These shortcuts come before the running check, so Command-R and Command-Return can start a
      // game that is not running.
      if (event.kind == TVU_EVENT_KEY_DOWN && (event.modifiers & TVU_MOD_COMMAND) != 0) {
        if (event.key == TVU_KEY_RETURN || event.character == 'r' || event.character == 'R') {
          run(clock);
          return true;
        }
        if (event.character == '.') {
          stop();
          return true;
        }
      }
      if (!running) return false;
      // Modifiers are passed on before the key lookup, so they reach the game even when the key
      // itself has no game key.
      modifiersToGame(*this, event.modifiers);
      const uint32_t gameKey = engineKeyOf(event);
      if (gameKey == 0) return false;
      key(gameKey, event.kind == TVU_EVENT_KEY_DOWN);
      // Control and Command chords press keys but type no text; Shift and Option do not prevent
      // typing.
      const bool chord = (event.modifiers & (TVU_MOD_CONTROL | TVU_MOD_COMMAND)) != 0;
      if (event.kind == TVU_EVENT_KEY_DOWN && !chord && event.character >= kFirstPrintable &&
          event.character <= kLastPrintable) {
        const char typedCharacter[2] = {static_cast<char>(event.character), '\0'};
        text(typedCharacter);
      }
      return true;
    }
    case TVU_EVENT_EXIT:
      // Buttons stay as they were, so leaving the window does not end a press.
      if (running) mouse(0, 0, windowButtons, false);
      return true;
    default:
      return false;
  }
}

void Session::setWindowed(bool on) {
  // Setting the current mode again does nothing, so held input is not released.
  if ((windowed != 0) == on) return;
  windowed = on ? 1 : 0;
  // Without this reset, the next move in the window would pass a stale button bit to mouse and
  // press it again after releaseAll.
  windowButtons = 0;
  windowPointerDown = 0;
  releaseAll();
  ++generation;
}

}  // namespace tvu::game
