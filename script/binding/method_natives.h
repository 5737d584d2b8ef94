#pragma once
// The methods scripts call on an entity, on its tweens and animations lists, its
// map, its mesh and its camera, and on the number buffers (entity_methods.cpp,
// map_methods.cpp, mesh_methods.cpp, camera_methods.cpp, buffer_methods.cpp).
// Each receiver has one table of names and handlers.

#include <cstdint>
#include <string>
#include <string_view>

#include "script/bridge/native_call.h"
#include "script/bridge/native_entry.h"

namespace tavlo_script {

class EngineHost;

// What a receiver's methods made of a call: done with `out` set, failed with
// `error` set, or not one of its names, so the dispatch goes on.
enum class MethodAnswer : std::uint8_t { done, failed, not_mine };

// has, tween, animate and cancel on the entity in args.self; "all" is the world
// queries' (not_mine). A dead entity only warns.
MethodAnswer call_entity_method(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out,
                                std::string* error);
// cancel on an entity's tweens or animations (`receiver`); other names fail without a message.
bool call_timeline_method(EngineHost& host, NativeRef ref, Receiver receiver, std::string_view name,
                          const NativeArgs& args, Value* out, std::string* error);
// The map, mesh and camera methods fail with "entity has no ..." before looking at
// the name when the entity lacks the component.
MethodAnswer call_map_method(EngineHost& host, NativeRef ref, std::string_view name, const NativeArgs& args, Value* out,
                             std::string* error);
MethodAnswer call_mesh_method(EngineHost& host, NativeRef ref, std::string_view name, const NativeArgs& args,
                              Value* out, std::string* error);
MethodAnswer call_camera_method(EngineHost& host, NativeRef ref, std::string_view name, const NativeArgs& args,
                                Value* out, std::string* error);
// append and clear on the FloatBuffer or IntBuffer in args.self; not_mine for any other value.
MethodAnswer call_buffer_method(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out,
                                std::string* error);

}  // namespace tavlo_script
