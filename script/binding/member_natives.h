#pragma once
// The members of an entity's builtin components that scripts read and assign
// (component_members.cpp, sound_members.cpp, music_members.cpp), each kind served
// from its own table of names.

#include <string>
#include <string_view>

#include "engine/entity_id.h"
#include "script/bridge/native_entry.h"
#include "script/values/value.h"

namespace tavlo_script {

class EngineHost;

// A member of an entity's camera, text, body, map, mesh, animation, sound or
// music. False when the member is not one of those (`error` may be empty); true
// with nil when the component is missing (warned once per frame).
bool read_component_member(EngineHost& host, EntityId entity, Receiver receiver, std::string_view member, Value* out,
                           std::string* error);
bool write_component_member(EngineHost& host, EntityId entity, Receiver receiver, std::string_view member,
                            const Value& value, std::string* error);
// A member of a live entity's sound or music. False when the member is not one of
// them; true with nil when the component is missing (warned once per frame) and,
// for the decoder's members, when the music has no decoder (warned).
bool read_sound_member(EngineHost& host, TvEntityId id, std::string_view member, Value* out);
bool write_sound_member(EngineHost& host, TvEntityId id, std::string_view member, const Value& value);
bool read_music_member(EngineHost& host, TvEntityId id, std::string_view member, Value* out);
bool write_music_member(EngineHost& host, TvEntityId id, std::string_view member, const Value& value);

}  // namespace tavlo_script
