// The members of an entity's music as scripts read and assign them through its
// music object (e.music.volume, e.music.beat ...). The record's own members work
// with or without a decoder; beats, bars, tempo and lengths come from the entity's
// music decoder, and without one they read as nil and ignore writes, with a warning.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio_format.h"
#include "engine/music_decoder.h"
#include "script/binding/engine_host.h"

namespace tavlo_script {

namespace {

// The ticks a second that frames_to_beat counts in: the scripts' frame rate.
constexpr int kScriptFramesPerSecond = 30;

// The int a beat or bar is sought at: an int clamped to the engine's range, 0 for anything else.
int seek_target(const Value& value) {
  if (!value.is_int()) return 0;
  return static_cast<int>(std::clamp<std::int64_t>(value.i, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool EngineHost::read_music_member(TvEntityId id, std::string_view member, Value* out) {
  const auto found = world_.musics.find(id);
  if (found == world_.musics.end()) {
    warn_missing("music");
    *out = Value{};
    return true;
  }
  const TvMusicData& music = found->second;
  TvMusicDecoder* decoder = services_.music_decoder(id);
  if (member == "volume") {
    *out = Value::from_float32(music.volume);
  } else if (member == "pan") {
    *out = Value::from_float32(music.pan);
  } else if (member == "loop") {
    *out = Value::boolean(music.loop != 0);
  } else if (member == "finished") {
    *out = Value::boolean(music.finished != 0);
  } else if (member == "time") {
    const int rate = decoder ? decoder->sampleRate() : 0;
    *out = Value::number(static_cast<double>(music.position) / (rate != 0 ? rate : kAudioSampleRate));
  } else if (!decoder) {
    vm_.warn("music does not exist or is not playing, so '" + std::string(member) + "' is None");
    *out = Value{};
  } else if (member == "beat") {
    *out = Value::integer(decoder->beat());
  } else if (member == "bar") {
    *out = Value::integer(decoder->bar());
  } else if (member == "bpm") {
    *out = Value::integer(decoder->bpm());
  } else if (member == "beats_per_bar") {
    *out = Value::integer(decoder->beatsPerBar());
  } else if (member == "frames_to_beat") {
    *out = Value::integer(decoder->framesToBeat(kScriptFramesPerSecond));
  } else if (member == "phase") {
    *out = Value::from_float32(decoder->phase());
  } else if (member == "tempo") {
    *out = Value::from_float32(decoder->tempo());
  } else if (member == "duration") {
    *out = Value::from_float32(decoder->duration());
  } else {
    return false;
  }
  return true;
}

bool EngineHost::write_music_member(TvEntityId id, std::string_view member, const Value& value) {
  const auto found = world_.musics.find(id);
  if (found == world_.musics.end()) {
    warn_missing("music");
    return true;
  }
  TvMusicData& music = found->second;
  if (member == "volume") {
    music.volume = to_float32(value.as_number());
    return true;
  }
  if (member == "pan") {
    music.pan = to_float32(value.as_number());
    return true;
  }
  if (member == "loop") {
    music.loop = vm_.truthy(value) ? 1 : 0;
    return true;
  }
  TvMusicDecoder* decoder = services_.music_decoder(id);
  if (!decoder) {
    vm_.warn("music does not exist or is not playing, so '" + std::string(member) + "' was not set");
    return true;
  }
  if (member == "beat") {
    decoder->seekBeat(seek_target(value));
  } else if (member == "bar") {
    decoder->seekBar(seek_target(value));
  } else if (member == "tempo") {
    decoder->setTempo(to_float32(value.as_number()));
  } else {
    return false;
  }
  return true;
}

}  // namespace tavlo_script
