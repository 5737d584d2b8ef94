// Reading and writing engine properties: time, screen, input, render effects, math
// constants, music channels and tile hits. Component members of entities are
// read elsewhere; what is not bound yet fails without a message.

#include <cmath>
#include <string>

#include "engine/music_decoder.h"
#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/member_natives.h"
#include "script/binding/native_family.h"

namespace tavlo_script {
namespace {

constexpr std::string_view kNetPrefix = "net.";
constexpr float kScriptFrameSeconds = 1.0f / 30.0f;
constexpr std::int64_t kScriptFramesPerSecond = 30;
constexpr int kKeyCodeLimit = 256;
// Paired by position with the array in effect_for, so a change of order or a new effect must be
// made in both.
constexpr std::string_view kEffectRows[] = {"render.bloom", "render.scanlines", "render.curvature",
                                            "render.vignette", "render.aberration"};

Value point(float x, float y) { return Value::vec2(x, y); }

// The effect an object's row names; null for a row that is no effect.
TvRenderEffect* effect_for(TvRenderFX& fx, std::string_view row_name) {
  // Same order as kEffectRows: render.curvature, at index 2, gives the third pointer. The pointers
  // lead into the caller's record, so writing through the result changes the live effect.
  TvRenderEffect* effects[] = {&fx.bloom, &fx.scanlines, &fx.curvature, &fx.vignette, &fx.aberration};
  for (std::size_t i = 0; i < std::size(kEffectRows); ++i) {
    if (kEffectRows[i] == row_name) return effects[i];
  }
  // Callers must test for null before they use the effect; both the read and the write turn it
  // into an error.
  return nullptr;
}

// Shared by mouse buttons, keys and gamepad buttons. A member it does not know reads as None with
// success, so this function never fails.
bool button_member(const TvButtonState& state, std::string_view member, Value* out) {
  if (member == "down") {
    *out = Value::boolean(state.down != 0);
  } else if (member == "pressed") {
    *out = Value::boolean(state.pressed != 0);
  } else if (member == "released") {
    *out = Value::boolean(state.released != 0);
  } else if (member == "value") {
    *out = Value::from_float32(state.value);
  } else if (member == "frames") {
    *out = Value::integer(state.frames);
  } else {
    *out = Value{};
  }
  return true;
}

// The receivers whose members live in an entity's component. Reads and writes both use it to
// decide whether the entity must be checked and the member functions called.
bool component_receiver(Receiver receiver) {
  switch (receiver) {
    case Receiver::sound:
    case Receiver::music:
    case Receiver::camera:
    case Receiver::text:
    case Receiver::body:
    case Receiver::map:
    case Receiver::mesh:
    case Receiver::animation: return true;
    default: return false;
  }
}

}  // namespace

// Two rows take part: row is the member being read, and ref.row is the object it is read from. The
// member's receiver picks the branch, and the fields of ref then say which channel, tile, touch or
// button is meant.
bool EngineHost::read_native(NativeRef ref, int row, Value* out, std::string* error) {
  ++native_calls_;
  // A row out of range fails without a message, as a member that is not bound does.
  if (row < 0 || row >= static_cast<int>(registry_.rows().size())) return false;
  const NativeEntry& entry = registry_.rows()[static_cast<std::size_t>(row)];
  const std::string_view member = entry.name;
  const std::string_view object = row_name(ref.row);
  if (component_receiver(entry.receiver)) {
    // A script can keep a reference after its entity has gone, so this is checked before any
    // component is looked up.
    if (!world_.isAlive(ref_entity(ref))) {
      *error = "entity no longer exists";
      return false;
    }
    return read_component_member(*this, script_entity(ref_entity(ref)), entry.receiver, member, out, error);
  }
  switch (entry.receiver) {
    // The entity in ref finds the decoder and ref.d is the channel's index. Without a decoder each
    // member reads as None, even a name that would otherwise fail.
    case Receiver::channel: {
      TvMusicDecoder* decoder = services_.music_decoder(ref_entity(ref));
      if (!decoder) {
        *out = Value{};
        return true;
      }
      if (member == "volume") {
        *out = Value::from_float32(decoder->channelVolume(ref.d));
        return true;
      }
      if (member == "index") {
        *out = Value::integer(ref.d);
        return true;
      }
      return false;
    }
    // The hit is carried in the reference itself, with the row in a, the column in c and the tag
    // in d, so nothing is looked up.
    case Receiver::tile_hit:
      if (member == "row") *out = Value::integer(ref.a);
      else if (member == "column") *out = Value::integer(ref.c);
      else if (member == "tag") *out = Value::integer(ref.d);
      else return false;
      return true;
    // The object's name picks the effect and the member's name its field.
    case Receiver::render_effect: {
      const TvRenderEffect* effect = effect_for(services_.render_effects(), object);
      if (!effect) {
        *error = "unknown render effect";
        return false;
      }
      if (member == "enabled") *out = Value::boolean(effect->enabled != 0);
      else if (member == "intensity") *out = Value::from_float32(effect->intensity);
      else return false;
      return true;
    }
    case Receiver::keyboard:
    case Receiver::mouse:
    case Receiver::touches:
    case Receiver::gamepads: return read_input_member(entry.receiver, ref, member, out, error);
    case Receiver::button: return read_button(ref, member, out);
    case Receiver::global:
      // The net properties are computed when read and may need frame memory.
      if (member.substr(0, kNetPrefix.size()) == kNetPrefix) return read_net(*this, member, out, error);
      return get_native(member, out);
    default: return false;
  }
}

// For touches and gamepads ref.a is the index, and a negative one means the list itself was read
// without an index. Such reads fall back to slot 0, except for the present member of touches.
bool EngineHost::read_input_member(Receiver receiver, NativeRef ref, std::string_view member, Value* out,
                                   std::string* error) {
  const TvInputData& input = services_.input();
  if (receiver == Receiver::keyboard) {
    if (member != "text") return false;
    // Each read makes a new string from the frame's text, and the length bounds the view, so no
    // terminator is needed. A null result means the frame's memory is used up.
    StringObj* text = vm_.heap().new_string(std::string_view(input.text, input.textLength), false);
    if (!text) {
      *error = kFrameBudgetExhausted;
      return false;
    }
    *out = Value::object(text);
    return true;
  }
  if (receiver == Receiver::mouse) {
    bool pointer = false, touch = false;
    // The mouse's own start_pos is that of press slot 0; the other buttons' positions are read
    // through read_button.
    if (member == "pos") *out = point(input.mouseX, input.mouseY);
    else if (member == "delta") *out = point(input.mouseDX, input.mouseDY);
    else if (member == "wheel") *out = Value::from_float32(input.wheel);
    else if (member == "start_pos") *out = point(input.pressX[0], input.pressY[0]);
    else if (member == "present") {
      // The call fills both flags, though only the pointer flag is wanted here.
      services_.input_kinds(&pointer, &touch);
      *out = Value::boolean(pointer);
    } else {
      return false;
    }
    return true;
  }
  if (receiver == Receiver::touches) {
    if (member == "count") {
      *out = Value::integer(input.touchCount);
      return true;
    }
    // On the list itself, present asks whether there is touch input at all, not whether a finger
    // is down. This must come before the index is folded to 0: with no touches, ref.a of -1 gives
    // the touch flag, while ref.a of 0 gives False.
    if (member == "present" && ref.a < 0) {
      bool pointer = false, touch = false;
      services_.input_kinds(&pointer, &touch);
      *out = Value::boolean(touch);
      return true;
    }
    const int index = ref.a < 0 ? 0 : ref.a;
    // Tested before the array limit, so that an index past the end reads as False here, not as
    // None.
    if (member == "present") {
      *out = Value::boolean(index < input.touchCount);
      return true;
    }
    // Keeps the index inside the touches array. Only the array's size is checked: an index at or
    // above touchCount but below the limit reads whatever its slot holds.
    if (index >= kTvMaxTouches) {
      *out = Value{};
      return true;
    }
    const TvTouch& t = input.touches[index];
    if (member == "id") *out = Value::integer(t.id);
    else if (member == "frames") *out = Value::integer(t.frames);
    else if (member == "pos") *out = point(t.x, t.y);
    else if (member == "delta") *out = point(t.dx, t.dy);
    else if (member == "start_pos") *out = point(t.startX, t.startY);
    else if (member == "pressure") *out = Value::from_float32(t.pressure);
    else if (member == "started") *out = Value::boolean(t.started != 0);
    else if (member == "ended") *out = Value::boolean(t.ended != 0);
    else return false;
    return true;
  }
  // Gamepads.
  if (ref.a >= kTvGamepads) {
    *out = Value::boolean(false);
    return true;
  }
  // A negative index means pad 0. Indexes from kTvGamepads upward have already returned False for
  // every member, the sticks included.
  const TvGamepadState& pad = input.gamepads[ref.a < 0 ? 0 : ref.a];
  if (member == "connected") *out = Value::boolean(pad.connected != 0);
  else if (member == "left_stick") *out = point(pad.leftX, pad.leftY);
  else if (member == "right_stick") *out = point(pad.rightX, pad.rightY);
  else return false;
  return true;
}

// The parent row in ref.b tells the device, ref.a is the button's place in the script's list, and
// ref.c is the pad. input_maps_ turns that place into the engine's own slot or code before the
// input arrays are read.
bool EngineHost::read_button(NativeRef ref, std::string_view member, Value* out) {
  const TvInputData& input = services_.input();
  const std::string_view parent = row_name(ref.b);
  if (parent == "input.mouse") {
    // A place out of range falls back to slot 0, whereas keys and gamepad buttons read as False in
    // that case.
    const int slot = ref.a >= 0 && ref.a < NativeRegistry::kMouseButtonCount ? input_maps_.mouse_buttons[ref.a] : 0;
    if (member == "start_pos") {
      *out = point(input.pressX[slot], input.pressY[slot]);
      return true;
    }
    return button_member(input.mouseButtons[slot], member, out);
  }
  if (parent == "input.keyboard") {
    const int code = ref.a >= 0 && ref.a < NativeRegistry::kKeyboardKeyCount ? input_maps_.key_codes[ref.a] : 0;
    // Valid codes run from 1 to 255. A place out of range was given code 0, so it ends here as
    // False before the key array is indexed.
    if (code < 1 || code >= kKeyCodeLimit) {
      *out = Value::boolean(false);
      return true;
    }
    // Keys have no press position, so they give the origin. The code is tested first, so a key
    // without a valid code gives False even for this member.
    if (member == "start_pos") {
      *out = point(0.0f, 0.0f);
      return true;
    }
    return button_member(input.keys[code], member, out);
  }
  if (parent == "input.gamepads") {
    const int pad = ref.c < 0 ? 0 : ref.c;
    // The -1 marks a place out of range and is caught by the test below, since 0 is a valid
    // button.
    const int button =
        ref.a >= 0 && ref.a < NativeRegistry::kGamepadButtonCount ? input_maps_.gamepad_buttons[ref.a] : -1;
    if (pad >= kTvGamepads || button < 0 || button >= kTvGamepadButtons) {
      *out = Value::boolean(false);
      return true;
    }
    if (member == "start_pos") {
      *out = point(0.0f, 0.0f);
      return true;
    }
    return button_member(input.gamepads[pad].buttons[button], member, out);
  }
  *out = Value::boolean(false);
  // A parent that is none of the three devices reads as False and does not fail.
  return true;
}

// Serves the global names. Script time is worked out from the frame counter, not from a clock: at
// frame 45, time.t is 45 / 30 = 1.5, and time.dt is 1/30 whatever the frame really took.
bool EngineHost::get_native(std::string_view name, Value* out) {
  if (name == "time.frame") {
    *out = Value::integer(static_cast<std::int32_t>(frame_));
  } else if (name == "time.t") {
    *out = Value::from_float32(static_cast<float>(frame_) / static_cast<float>(kScriptFramesPerSecond));
  } else if (name == "time.dt") {
    *out = Value::from_float32(kScriptFrameSeconds);
  } else if (name == "time.fps") {
    *out = Value::integer(kScriptFramesPerSecond);
  } else if (name == "screen.width" || name == "screen.height") {
    int width = 0, height = 0;
    services_.screen_size(&width, &height);
    *out = Value::integer(name == "screen.width" ? width : height);
  } else if (name == "render.enabled") {
    *out = Value::boolean(services_.render_effects().enabled != 0);
  } else if (name == "TRIANGLES" || name == "QUADS") {
    *out = Value::integer(name == "QUADS" ? 1 : 0);
  } else if (math_constant(name, out)) {
    return true;
  } else {
    // No message is set here; the caller passes the bare false on.
    return false;
  }
  return true;
}

// Follows the same order as read_native, but does not add to native_calls_. A receiver that no
// branch takes ends at the read-only message.
bool EngineHost::write_native(NativeRef ref, int row, Value value, std::string* error) {
  if (row < 0 || row >= static_cast<int>(registry_.rows().size())) return false;
  const NativeEntry& entry = registry_.rows()[static_cast<std::size_t>(row)];
  if (component_receiver(entry.receiver)) {
    if (!world_.isAlive(ref_entity(ref))) {
      *error = "entity no longer exists";
      return false;
    }
    return write_component_member(*this, script_entity(ref_entity(ref)), entry.receiver, entry.name, value, error);
  }
  if (entry.receiver == Receiver::channel) {
    TvMusicDecoder* decoder = services_.music_decoder(ref_entity(ref));
    // Writing to a channel without a decoder does nothing and succeeds. As this comes before the
    // name is tested, it holds for any member.
    if (!decoder) return true;
    if (entry.name != "volume") return false;
    decoder->setChannelVolume(ref.d, to_float32(value.as_number()));
    return true;
  }
  if (entry.receiver == Receiver::render_effect) {
    TvRenderEffect* effect = effect_for(services_.render_effects(), row_name(ref.row));
    if (!effect) {
      *error = "unknown render effect";
      return false;
    }
    if (entry.name == "intensity") {
      // Clamped to 0 through 1: 1.7 becomes 1 and -0.2 becomes 0. NaN is passed through
      // explicitly, because fmax would drop it and return 0.
      const float intensity = static_cast<float>(value.as_number());
      effect->intensity = std::isnan(intensity) ? intensity : std::fmin(std::fmax(intensity, 0.0f), 1.0f);
      return true;
    }
    if (entry.name == "enabled") {
      effect->enabled = vm_.truthy(value) ? 1 : 0;
      return true;
    }
    return false;
  }
  // The one global name that can be written.
  if (entry.receiver == Receiver::global && entry.name == "render.enabled") {
    services_.render_effects().enabled = vm_.truthy(value) ? 1 : 0;
    return true;
  }
  *error = std::string(entry.name) + " is read-only";
  // Also reached by tile hits and input members, which have no branch above.
  return false;
}

}  // namespace tavlo_script
