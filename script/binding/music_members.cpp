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
#include "script/binding/member_natives.h"
#include "script/binding/native_family.h"

namespace tavlo_script {

namespace {

// The ticks a second that frames_to_beat counts in: the scripts' frame rate.
constexpr int kBeatTicksPerSecond = 30;

// The int a beat or bar is sought at: an int clamped to the engine's range, 0 for anything else.
int seek_target(const Value& value) {
  if (!value.is_int()) return 0;
  return static_cast<int>(std::clamp<std::int64_t>(value.i, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// The record's own members, with or without a decoder.
using Music = MemberAccess<TvMusicData>;

bool write_music_loop(Music& m, const Value& value) {
  m.record.loop = m.host.vm().truthy(value) ? 1 : 0;
  return true;
}
bool read_music_time(Music& m, Value* out) {
  TvMusicDecoder* decoder = m.host.services().music_decoder(m.id);
  const int rate = decoder ? decoder->sampleRate() : 0;
  *out = Value::number(static_cast<double>(m.record.position) / (rate != 0 ? rate : kAudioSampleRate));
  return true;
}

// A record member assigned without a decoder is no decoder member: finished and
// time are only read, so their assignment goes on to the decoder's members.
constexpr MemberRow<Music> kMusicMembers[] = {
    {"volume", read_float_field<Music, &TvMusicData::volume>, write_float_field<Music, &TvMusicData::volume>},
    {"pan", read_float_field<Music, &TvMusicData::pan>, write_float_field<Music, &TvMusicData::pan>},
    {"loop", read_flag_field<Music, &TvMusicData::loop>, write_music_loop},
    {"finished", read_flag_field<Music, &TvMusicData::finished>, nullptr},
    {"time", read_music_time, nullptr},
};

// The members the entity's music decoder answers.
using Decoder = TvMusicDecoder;

bool read_beat(Decoder& d, Value* out) {
  *out = Value::integer(d.beat());
  return true;
}
bool write_beat(Decoder& d, const Value& value) {
  d.seekBeat(seek_target(value));
  return true;
}
bool read_bar(Decoder& d, Value* out) {
  *out = Value::integer(d.bar());
  return true;
}
bool write_bar(Decoder& d, const Value& value) {
  d.seekBar(seek_target(value));
  return true;
}
bool read_bpm(Decoder& d, Value* out) {
  *out = Value::integer(d.bpm());
  return true;
}
bool read_beats_per_bar(Decoder& d, Value* out) {
  *out = Value::integer(d.beatsPerBar());
  return true;
}
bool read_frames_to_beat(Decoder& d, Value* out) {
  *out = Value::integer(d.framesToBeat(kBeatTicksPerSecond));
  return true;
}
bool read_phase(Decoder& d, Value* out) {
  *out = Value::from_float32(d.phase());
  return true;
}
bool read_tempo(Decoder& d, Value* out) {
  *out = Value::from_float32(d.tempo());
  return true;
}
bool write_tempo(Decoder& d, const Value& value) {
  d.setTempo(to_float32(value.as_number()));
  return true;
}
bool read_music_duration(Decoder& d, Value* out) {
  *out = Value::from_float32(d.duration());
  return true;
}

constexpr MemberRow<Decoder> kDecoderMembers[] = {
    {"beat", read_beat, write_beat},
    {"bar", read_bar, write_bar},
    {"bpm", read_bpm, nullptr},
    {"beats_per_bar", read_beats_per_bar, nullptr},
    {"frames_to_beat", read_frames_to_beat, nullptr},
    {"phase", read_phase, nullptr},
    {"tempo", read_tempo, write_tempo},
    {"duration", read_music_duration, nullptr},
};

}  // namespace

bool read_music_member(EngineHost& host, TvEntityId id, std::string_view member, Value* out) {
  const auto found = host.world().musics.find(id);
  if (found == host.world().musics.end()) {
    host.warn_missing("music");
    *out = Value{};
    return true;
  }
  if (const MemberRow<Music>* row = member_row(kMusicMembers, member)) {
    Music access{host, id, found->second, nullptr};
    return row->read(access, out);
  }
  TvMusicDecoder* decoder = host.services().music_decoder(id);
  if (!decoder) {
    host.vm().warn("music does not exist or is not playing, so '" + std::string(member) + "' is None");
    *out = Value{};
    return true;
  }
  const MemberRow<Decoder>* row = member_row(kDecoderMembers, member);
  return row && row->read(*decoder, out);
}

bool write_music_member(EngineHost& host, TvEntityId id, std::string_view member, const Value& value) {
  const auto found = host.world().musics.find(id);
  if (found == host.world().musics.end()) {
    host.warn_missing("music");
    return true;
  }
  if (const MemberRow<Music>* row = member_row(kMusicMembers, member); row && row->write) {
    Music access{host, id, found->second, nullptr};
    return row->write(access, value);
  }
  TvMusicDecoder* decoder = host.services().music_decoder(id);
  if (!decoder) {
    host.vm().warn("music does not exist or is not playing, so '" + std::string(member) + "' was not set");
    return true;
  }
  const MemberRow<Decoder>* row = member_row(kDecoderMembers, member);
  return row && row->write && row->write(*decoder, value);
}

}  // namespace tavlo_script
