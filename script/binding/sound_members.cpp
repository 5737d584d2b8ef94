// The members of an entity's sound as scripts read and assign them through its
// sound object (e.sound.volume, e.sound.time ...). Times are seconds at the sound
// asset's rate; a missing sound reads as nil and ignores writes, with the
// once-per-frame warning.

#include <algorithm>

#include "script/binding/engine_host.h"
#include "script/binding/sound_settings.h"

namespace tavlo_script {

bool EngineHost::read_sound_member(TvEntityId id, std::string_view member, Value* out) {
  const auto found = world_.sounds.find(id);
  if (found == world_.sounds.end()) {
    warn_missing("sound");
    *out = Value{};
    return true;
  }
  const TvSoundData& sound = found->second;
  if (member == "volume") {
    *out = Value::from_float32(sound.volume);
  } else if (member == "pan") {
    *out = Value::from_float32(sound.pan);
  } else if (member == "pitch") {
    *out = Value::from_float32(sound.pitch);
  } else if (member == "loop") {
    *out = Value::boolean(sound.loop != 0);
  } else if (member == "finished") {
    *out = Value::boolean(sound.finished != 0);
  } else if (member == "time" || member == "delay" || member == "duration") {
    const WavData* asset = services_.sound(sound.sound);
    const double rate = sound_rate(asset);
    const double frames = member == "time"    ? sound.position
                          : member == "delay" ? sound.delay
                                              : static_cast<double>(sound_frames(asset));
    *out = Value::number(frames / rate);
  } else {
    return false;
  }
  return true;
}

bool EngineHost::write_sound_member(TvEntityId id, std::string_view member, const Value& value) {
  const auto found = world_.sounds.find(id);
  if (found == world_.sounds.end()) {
    warn_missing("sound");
    return true;
  }
  TvSoundData& sound = found->second;
  if (member == "volume") {
    sound.volume = to_float32(value.as_number());
  } else if (member == "pan") {
    sound.pan = to_float32(value.as_number());
  } else if (member == "loop") {
    sound.loop = vm_.truthy(value) ? 1 : 0;
  } else if (member == "pitch") {
    sound.pitch = clamp_pitch(value.as_number());
  } else if (member == "time" || member == "delay") {
    const WavData* asset = services_.sound(sound.sound);
    const std::uint32_t frames = frames_for_seconds(value.as_number(), sound_rate(asset));
    if (member == "delay") {
      sound.delay = frames;
      return true;
    }
    // A position past the end stops at the end; a sound without frames keeps what was asked.
    const std::uint64_t length = sound_frames(asset);
    sound.position = length == 0 ? frames : static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, length));
    sound.fraction = 0.0f;
    sound.finished = 0;
  } else if (member == "duration") {
    vm_.warn("sound.duration is read only");
  } else {
    return false;
  }
  return true;
}

}  // namespace tavlo_script
