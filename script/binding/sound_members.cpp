// The members of an entity's sound as scripts read and assign them through its
// sound object (e.sound.volume, e.sound.time ...). Times are seconds at the sound
// asset's rate; a missing sound reads as nil and ignores writes, with the
// once-per-frame warning.

#include <algorithm>

#include "script/binding/engine_host.h"
#include "script/binding/member_natives.h"
#include "script/binding/native_family.h"
#include "script/binding/sound_settings.h"

namespace tavlo_script {

namespace {

using Sound = MemberAccess<TvSoundData>;

const WavData* asset_of(Sound& s) { return s.host.services().sound(s.record.sound); }

bool write_pitch(Sound& s, const Value& value) {
  s.record.pitch = clamp_pitch(value.as_number());
  return true;
}
bool write_sound_loop(Sound& s, const Value& value) {
  s.record.loop = s.host.vm().truthy(value) ? 1 : 0;
  return true;
}
bool read_sound_time(Sound& s, Value* out) {
  *out = Value::number(s.record.position / sound_rate(asset_of(s)));
  return true;
}
bool write_time(Sound& s, const Value& value) {
  const WavData* asset = asset_of(s);
  const std::uint32_t frames = frames_for_seconds(value.as_number(), sound_rate(asset));
  // A position past the end stops at the end; a sound without frames keeps what was asked.
  const std::uint64_t length = sound_frames(asset);
  s.record.position = length == 0 ? frames : static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, length));
  s.record.fraction = 0.0f;
  s.record.finished = 0;
  return true;
}
bool read_delay(Sound& s, Value* out) {
  *out = Value::number(s.record.delay / sound_rate(asset_of(s)));
  return true;
}
bool write_delay(Sound& s, const Value& value) {
  s.record.delay = frames_for_seconds(value.as_number(), sound_rate(asset_of(s)));
  return true;
}
bool read_sound_duration(Sound& s, Value* out) {
  const WavData* asset = asset_of(s);
  *out = Value::number(static_cast<double>(sound_frames(asset)) / sound_rate(asset));
  return true;
}
// The length is the asset's: an assignment only warns.
bool write_duration(Sound& s, const Value&) {
  s.host.vm().warn("sound.duration is read only");
  return true;
}

constexpr MemberRow<Sound> kSoundMembers[] = {
    {"volume", read_float_field<Sound, &TvSoundData::volume>, write_float_field<Sound, &TvSoundData::volume>},
    {"pan", read_float_field<Sound, &TvSoundData::pan>, write_float_field<Sound, &TvSoundData::pan>},
    {"pitch", read_float_field<Sound, &TvSoundData::pitch>, write_pitch},
    {"loop", read_flag_field<Sound, &TvSoundData::loop>, write_sound_loop},
    {"finished", read_flag_field<Sound, &TvSoundData::finished>, nullptr},
    {"time", read_sound_time, write_time},
    {"delay", read_delay, write_delay},
    {"duration", read_sound_duration, write_duration},
};

}  // namespace

bool read_sound_member(EngineHost& host, TvEntityId id, std::string_view member, Value* out) {
  const auto found = host.world().sounds.find(id);
  if (found == host.world().sounds.end()) {
    host.warn_missing("sound");
    *out = Value{};
    return true;
  }
  const MemberRow<Sound>* row = member_row(kSoundMembers, member);
  if (!row || !row->read) return false;
  Sound access{host, id, found->second, nullptr};
  return row->read(access, out);
}

bool write_sound_member(EngineHost& host, TvEntityId id, std::string_view member, const Value& value) {
  const auto found = host.world().sounds.find(id);
  if (found == host.world().sounds.end()) {
    host.warn_missing("sound");
    return true;
  }
  const MemberRow<Sound>* row = member_row(kSoundMembers, member);
  if (!row || !row->write) return false;
  Sound access{host, id, found->second, nullptr};
  return row->write(access, value);
}

}  // namespace tavlo_script
