// The Sound and Music values: a sound or music asset by name with its playback
// settings, laid out as the World's sound and music records so that assigning the
// value to an entity copies it in. Only these constructors refuse unknown keywords,
// and only they fail with a value error (an asset that does not exist).

#include <algorithm>
#include <cstring>
#include <string>

#include "script/binding/engine_host.h"
#include "script/binding/field_layout.h"
#include "script/binding/sound_settings.h"
#include "script/binding/value_natives.h"

namespace tavlo_script {

namespace {

// The longest delay a Sound value takes, in seconds.
constexpr double kLongestDelaySeconds = 3600.0;

// Whether every keyword of the call is in the comma-separated list.
bool keywords_known(const NativeArgs& args, std::string_view list) {
  for (std::uint32_t k = 0; k < args.keyword_count; ++k) {
    const std::string_view name = args.keyword_names[k];
    bool known = false;
    for (std::size_t start = 0; start <= list.size() && !known;) {
      const std::size_t comma = std::min(list.find(',', start), list.size());
      known = list.substr(start, comma - start) == name;
      start = comma + 1;
    }
    if (!known) return false;
  }
  return true;
}

// A new engine value of the type row holding the record's bytes.
template <typename Record>
bool record_value(Heap& heap, std::int32_t row, const Record& record, Value* out, std::string* error) {
  EngineObj* value = heap.new_engine_value(row, sizeof(Record), false);
  if (!value) {
    *error = kFrameBudgetExhausted;
    return false;
  }
  std::memcpy(value->data(), &record, sizeof record);
  *out = Value::object(value);
  return true;
}

}  // namespace

bool construct_sound(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  const std::int32_t row = host.registry().find("Sound");
  if (!keywords_known(args, host.registry().rows()[static_cast<std::size_t>(row)].keywords)) {
    *error = "extra keyword arguments given";
    return false;
  }
  const std::uint64_t name_id =
      host.services().intern(args.positional_count > 0 ? string_text(args.positional[0]) : "");
  const WavData* asset = host.services().sound(name_id);
  // A file that loaded holds a channel even with no samples: it plays as silence.
  if (!asset || asset->channels == 0) {
    *error = "Sound '" + std::string(host.services().resolve(name_id)) +
             "' not found. For sounds inside a sound bank, use 'bank/sound'.";
    host.mark_value_error();
    return false;
  }

  TvSoundData sound;
  sound.sound = static_cast<std::uint32_t>(name_id);
  sound.volume = 1.0f;
  sound.pitch = kNormalPitch;
  if (const Value* volume = args.keyword("volume")) sound.volume = to_float32(volume->as_number());
  if (const Value* pan = args.keyword("pan")) sound.pan = to_float32(pan->as_number());
  if (const Value* pitch = args.keyword("pitch")) sound.pitch = clamp_pitch(pitch->as_number());
  if (const Value* loop = args.keyword("loop")) sound.loop = host.vm().truthy(*loop) ? 1 : 0;
  if (const Value* delay = args.keyword("delay")) {
    sound.delay = frames_for_seconds(std::min(delay->as_number(), kLongestDelaySeconds), sound_rate(asset));
  }
  return record_value(host.vm().heap(), row, sound, out, error);
}

bool construct_music(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  const std::int32_t row = host.registry().find("Music");
  if (!keywords_known(args, host.registry().rows()[static_cast<std::size_t>(row)].keywords)) {
    *error = "extra keyword arguments given";
    return false;
  }
  const std::uint64_t name_id =
      host.services().intern(args.positional_count > 0 ? string_text(args.positional[0]) : "");
  const TvMusicInfo* asset = host.services().music(name_id);
  if (!asset || asset->kind == kTvMusicNone || asset->bytes.empty()) {
    *error = "Music '" + std::string(host.services().resolve(name_id)) +
             "' not found. Use the asset name without its extension (.ogg, .mid, .mod, .xm, .it, .s3m).";
    host.mark_value_error();
    return false;
  }

  TvMusicData music;
  music.music = static_cast<std::uint32_t>(name_id);
  music.volume = 1.0f;
  if (const Value* volume = args.keyword("volume")) music.volume = to_float32(volume->as_number());
  if (const Value* pan = args.keyword("pan")) music.pan = to_float32(pan->as_number());
  if (const Value* loop = args.keyword("loop")) music.loop = host.vm().truthy(*loop) ? 1 : 0;
  return record_value(host.vm().heap(), row, music, out, error);
}

}  // namespace tavlo_script
