#pragma once
// The constructors of the values scripts make and hand to entities (value_constructors.cpp,
// shape_constructors.cpp, sprite_value.cpp, audio_constructors.cpp,
// gridmap_constructor.cpp). Each answers true with its result in `out`, or false
// with the message in `error`.

#include <cstdint>
#include <string>
#include <string_view>

#include "script/bridge/native_call.h"
#include "script/vm/object.h"

namespace tavlo_script {

class EngineHost;

// Whether the name is a constructor that construct_value makes.
bool is_value_constructor(std::string_view name);
// The value the constructor of that name makes from the call's arguments.
bool construct_value(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out, std::string* error);
bool make_color(EngineHost& host, const NativeArgs& args, Value* out, std::string* error);
// Vector2 ... Vector4i, by name.
bool make_vector(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out, std::string* error);
bool make_text(EngineHost& host, const NativeArgs& args, Value* out, std::string* error);
// Rect, Triangle, Circle, Line and Polyline, by name.
bool make_shape(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out, std::string* error);
bool make_grid_body(EngineHost& host, const NativeArgs& args, Value* out, std::string* error);
bool make_camera(EngineHost& host, const NativeArgs& args, Value* out, std::string* error);
// FloatBuffer and IntBuffer, by name.
bool make_buffer(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out, std::string* error);
bool make_mesh(EngineHost& host, const NativeArgs& args, Value* out, std::string* error);
// A zeroed engine value of the named type in the frame region; null with
// "frame budget exhausted" when the byte count does not fit a value or the frame.
EngineObj* new_value(EngineHost& host, std::string_view type, std::uint64_t bytes, std::string* error);

// Sprite; a chosen animation waits in the host until the value is assigned.
bool construct_sprite(EngineHost& host, const NativeArgs& args, Value* out, std::string* error);
// GridMap, from a tilemap file or from its size.
bool construct_gridmap(EngineHost& host, const NativeArgs& args, Value* out, std::string* error);
// The Sound and Music values. A keyword outside the row's list fails the call; a
// missing asset fails it too and marks the failure a value error.
bool construct_sound(EngineHost& host, const NativeArgs& args, Value* out, std::string* error);
bool construct_music(EngineHost& host, const NativeArgs& args, Value* out, std::string* error);

}  // namespace tavlo_script
