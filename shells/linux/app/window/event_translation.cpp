// The key table, the digit row, the modifier bits and the pointer kinds.
#include "shells/linux/app/window/event_translation.h"

#include <cmath>

#include "engine/host_input.h"
#include "script/values/utf8_form.h"

namespace tavlo_app {
namespace {

// The largest Unicode scalar; SDL marks keys without one with bit 30.
constexpr std::uint32_t kLastScalar = 0x10FFFF;
constexpr std::uint32_t kFirstPrintable = 0x20;
constexpr std::uint32_t kDelete = 0x7F;

bool isScalar(std::uint32_t value) { return value <= kLastScalar && (value < 0xD800 || value > 0xDFFF); }

}  // namespace

std::uint32_t tvuKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return TVU_KEY_RETURN;
    case SDLK_TAB: return TVU_KEY_TAB;
    case SDLK_SPACE: return TVU_KEY_SPACE;
    case SDLK_BACKSPACE: return TVU_KEY_BACKSPACE;
    case SDLK_ESCAPE: return TVU_KEY_ESCAPE;
    case SDLK_HOME: return TVU_KEY_HOME;
    case SDLK_END: return TVU_KEY_END;
    case SDLK_DELETE: return TVU_KEY_FORWARD_DELETE;
    case SDLK_PAGEUP: return TVU_KEY_PAGE_UP;
    case SDLK_PAGEDOWN: return TVU_KEY_PAGE_DOWN;
    case SDLK_LEFT: return TVU_KEY_LEFT;
    case SDLK_RIGHT: return TVU_KEY_RIGHT;
    case SDLK_UP: return TVU_KEY_UP;
    case SDLK_DOWN: return TVU_KEY_DOWN;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return TVU_KEY_CONTROL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK: return TVU_KEY_NONE;
    default: break;
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) return TVU_KEY_F1 + static_cast<std::uint32_t>(code - SDLK_F1);
  return TVU_KEY_CHARACTER;
}

std::uint32_t physicalKey(SDL_Scancode code) {
  // SDL numbers the digit row 1 to 9 and then 0, as the keys stand.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + static_cast<std::uint32_t>(code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return '0';
  return 0;
}

std::uint32_t tvuModifiers(std::uint16_t mod) {
  std::uint32_t bits = 0;
  if ((mod & KMOD_SHIFT) != 0) bits |= TVU_MOD_SHIFT;
  if ((mod & KMOD_ALT) != 0) bits |= TVU_MOD_OPTION;
  if ((mod & KMOD_CTRL) != 0) bits |= TVU_MOD_COMMAND;
  return bits;
}

std::uint32_t firstScalar(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t length = 0;
  const std::uint32_t scalar = tavlo_script::decode_utf8(text, 0, &length);
  return scalar == tavlo_script::kNotUtf8 ? 0 : scalar;
}

std::optional<TVUEvent> keyRecord(const SDL_KeyboardEvent& key, double time, float x, float y) {
  const std::uint32_t code = tvuKey(key.keysym.sym);
  if (code == TVU_KEY_NONE) return std::nullopt;
  // The window root counts a Control tap from one down and one up; a held key repeats.
  if (code == TVU_KEY_CONTROL && key.repeat != 0) return std::nullopt;
  TVUEvent record{};
  record.kind = key.type == SDL_KEYUP ? TVU_EVENT_KEY_UP : TVU_EVENT_KEY_DOWN;
  record.modifiers = tvuModifiers(key.keysym.mod);
  record.time = time;
  record.x = x;
  record.y = y;
  record.key = code;
  const auto sym = static_cast<std::uint32_t>(key.keysym.sym);
  if (code == TVU_KEY_CHARACTER && isScalar(sym)) record.character = sym;
  record.physical = physicalKey(key.keysym.scancode);
  // Desktop text keys: Ctrl with the arrows and the deletes works by word, which the
  // views read from the option bit; every other chord keeps Ctrl as the command key.
  const bool wordKey = code == TVU_KEY_LEFT || code == TVU_KEY_RIGHT || code == TVU_KEY_BACKSPACE ||
                       code == TVU_KEY_FORWARD_DELETE;
  if (wordKey && (record.modifiers & TVU_MOD_COMMAND) != 0) {
    record.modifiers = (record.modifiers & ~static_cast<std::uint32_t>(TVU_MOD_COMMAND)) | TVU_MOD_OPTION;
  }
  return record;
}

bool typesText(const TVUEvent& record) {
  if ((record.modifiers & (TVU_MOD_COMMAND | TVU_MOD_OPTION)) != 0) return false;
  if (record.key == TVU_KEY_SPACE) return true;
  return record.key == TVU_KEY_CHARACTER && record.character >= kFirstPrintable && record.character != kDelete;
}

std::optional<TVUEvent> pointerRecord(const SDL_Event& event, double time, bool focused, std::uint16_t mod) {
  TVUEvent record{};
  record.time = time;
  record.modifiers = tvuModifiers(mod);
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& button = event.button;
      if (button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      record.x = static_cast<float>(button.x);
      record.y = static_cast<float>(button.y);
      if (button.button == SDL_BUTTON_LEFT) {
        record.kind = event.type == SDL_MOUSEBUTTONDOWN ? TVU_EVENT_PRESS : TVU_EVENT_RELEASE;
        if (record.kind == TVU_EVENT_PRESS) record.clicks = button.clicks < 1 ? 1 : button.clicks;
        return record;
      }
      // The context press is the right button alone: Ctrl with the left button is a command-click.
      if (button.button == SDL_BUTTON_RIGHT && event.type == SDL_MOUSEBUTTONDOWN) {
        record.kind = TVU_EVENT_SECONDARY_PRESS;
        return record;
      }
      return std::nullopt;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& motion = event.motion;
      if (motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      record.x = static_cast<float>(motion.x);
      record.y = static_cast<float>(motion.y);
      if ((motion.state & SDL_BUTTON_LMASK) != 0) {
        record.kind = TVU_EVENT_DRAG;
        return record;
      }
      if (!focused) return std::nullopt;
      record.kind = TVU_EVENT_MOVE;
      return record;
    }
    case SDL_MOUSEWHEEL: {
      const SDL_MouseWheelEvent& wheel = event.wheel;
      if (wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      record.kind = TVU_EVENT_SCROLL;
      record.x = static_cast<float>(wheel.mouseX);
      record.y = static_cast<float>(wheel.mouseY);
      const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // SDL counts right as positive; the core, like a trackpad's content, counts left.
      record.dx = -tvWheelPoints(wheel.preciseX) * flip;
      record.dy = tvWheelPoints(wheel.preciseY) * flip;
      return record;
    }
    default: return std::nullopt;
  }
}

TVUEvent leaveRecord(double time, float x, float y) {
  TVUEvent record{};
  record.kind = TVU_EVENT_EXIT;
  record.time = time;
  record.x = x;
  record.y = y;
  return record;
}

}  // namespace tavlo_app
