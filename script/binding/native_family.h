#pragma once
// A family of natives as one table of names and the functions that serve them,
// so a native's name is written once, beside its handler: a call finds its
// handler by looking the name up, and the tests check every table against the
// interface table. Component members have one table per component kind, with a
// read and a write function each (no write function: the member is read-only).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/entity_id.h"
#include "script/bridge/native_call.h"
#include "script/bridge/native_routes.h"

namespace tavlo_script {

class EngineHost;

// A function of the engine's namespaces: true with `out` set, or false with the
// message in `error`.
using FamilyHandler = bool (*)(EngineHost& host, const NativeArgs& args, Value* out, std::string* error);

// Puts the message in `error` and returns false, as a failing handler does.
inline bool fail(std::string* error, std::string_view message) {
  *error = message;
  return false;
}

template <typename Handler>
struct NamedNative {
  std::string_view name;
  Handler handler;
};

// The handler of a name in a family's table; null when the family has no such name.
template <typename Handler, std::size_t N>
Handler handler_for(const NamedNative<Handler> (&table)[N], std::string_view name) {
  for (const NamedNative<Handler>& entry : table) {
    if (entry.name == name) return entry.handler;
  }
  return nullptr;
}

// What a member's functions work on: the host, the entity, the entity's record of
// the component, and where a failure's message goes.
template <typename Record>
struct MemberAccess {
  EngineHost& host;
  TvEntityId id;
  Record& record;
  std::string* error;
};

// One member of a component kind. `Access` carries what its functions need (a
// MemberAccess, mostly); a null read is a member only assigned, a null write one
// only read.
template <typename Access>
struct MemberRow {
  std::string_view name;
  bool (*read)(Access& access, Value* out);
  bool (*write)(Access& access, const Value& value);
};

// The members that are one field of the record as it stands: a float, or a byte
// that reads as a bool (written from the value's truth).
template <typename Access, auto field>
bool read_float_field(Access& access, Value* out) {
  *out = Value::from_float32(access.record.*field);
  return true;
}
template <typename Access, auto field>
bool write_float_field(Access& access, const Value& value) {
  access.record.*field = to_float32(value.as_number());
  return true;
}
template <typename Access, auto field>
bool read_flag_field(Access& access, Value* out) {
  *out = Value::boolean(access.record.*field != 0);
  return true;
}
template <typename Access, auto field>
bool write_flag_field(Access& access, const Value& value) {
  access.record.*field = value.is_truthy() ? 1 : 0;
  return true;
}

template <typename Access, std::size_t N>
const MemberRow<Access>* member_row(const MemberRow<Access> (&table)[N], std::string_view name) {
  for (const MemberRow<Access>& row : table) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

using NativeFamily = std::span<const NamedNative<FamilyHandler>>;

// The families' tables, each in its handlers' file.
NativeFamily draw_natives();
NativeFamily random_natives();
NativeFamily storage_natives();
NativeFamily struct_natives();
NativeFamily net_calls();

// The family a route names (draw, storage, random or struct); empty for the others.
NativeFamily family_of(NativeRoute::Kind kind);

// The handler of the name in the family answers; a name the family lacks fails
// with the name followed by " is not part of the engine yet".
bool call_in_family(EngineHost& host, NativeFamily family, std::string_view name, const NativeArgs& args,
                    Value* out, std::string* error);

// The networking front's operations; a name that is none of them fails with the
// name followed by " is not available". Failures inside the session show in
// net.error, never here.
bool call_net(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out, std::string* error);
// A net property, computed now; false (with no message) for a name that is none.
bool read_net(EngineHost& host, std::string_view name, Value* out, std::string* error);

// The math functions, which routes and names both reach by their op.
bool call_math(EngineHost& host, MathOp op, const NativeArgs& args, Value* out, std::string* error);
// math.pi, math.e, math.tau, math.inf and math.nan; false for any other name.
bool math_constant(std::string_view name, Value* out);

}  // namespace tavlo_script
