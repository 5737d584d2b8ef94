// How a native call finds its handler: the route of its row first, then a fixed
// order of tests on the receiver and the name; the log function; and the count of
// the engine's lists. Families not bound yet fail as unknown names do.

#include <cstdio>
#include <string>

#include "engine/music_decoder.h"
#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/method_natives.h"
#include "script/binding/native_family.h"
#include "script/binding/value_natives.h"
#include "script/binding/world_natives.h"

namespace tavlo_script {
namespace {

// Lets a failing path set its message and return false in one statement. The pointer is written
// without a test, so it must not be null.
bool dispatch_fail(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

}  // namespace

// Takes the route stored for the row when there is one, which spares the name tests, and otherwise
// hands over to the overload below that works by name. Both paths count once in native_calls_,
// since the overload does not count.
bool EngineHost::call_native(NativeRef ref, int row, const NativeArgs& args, Value* out, std::string* error) {
  ++native_calls_;
  const bool valid = row >= 0 && row < static_cast<int>(registry_.rows().size());
  // A call on an entity skips the route, so that the tests by name below can offer it to the
  // entity's methods.
  if (valid && !args.self.is_entity()) {
    const NativeRoute route = routes_[static_cast<std::size_t>(row)];
    const std::string_view routed = registry_.rows()[static_cast<std::size_t>(row)].name;
    switch (route.kind) {
      // A row without a route leaves the switch and goes on to the call by name; every other case
      // returns.
      case NativeRoute::Kind::none: break;
      case NativeRoute::Kind::world: return call_world(*this, static_cast<WorldOp>(route.op), args, out, error);
      case NativeRoute::Kind::math: return call_math(*this, static_cast<MathOp>(route.op), args, out, error);
      default:
        *out = Value{};  // a draw call gives None
        // A kind that family_of does not know yields an empty family, so the call fails there with
        // the routed name in the message.
        return call_in_family(*this, family_of(route.kind), routed, args, out, error);
    }
  }
  return call_native(row_name(row), ref, row, args, out, error);
}

// A row out of range gives an empty name instead of failing, so callers can compare the result
// without checking the row first.
std::string_view EngineHost::row_name(int row) const {
  if (row < 0 || row >= static_cast<int>(registry_.rows().size())) return {};
  return registry_.rows()[static_cast<std::size_t>(row)].name;
}

// The order of the tests decides which handler wins when more than one could take the name. World
// operations come first, then the receiver's methods, then the entity's, and last the global
// names.
bool EngineHost::call_native(std::string_view name, NativeRef ref, int row, const NativeArgs& args, Value* out,
                             std::string* error) {
  if (const int op = world_op_for_name(name); op >= 0)
    return call_world(*this, static_cast<WorldOp>(op), args, out, error);
  // A row out of range counts as global, which makes the receiver tests below fail and leaves the
  // choice to args.self and the name.
  const Receiver receiver = row >= 0 && row < static_cast<int>(registry_.rows().size())
                                ? registry_.rows()[static_cast<std::size_t>(row)].receiver
                                : Receiver::global;
  // A handler that knew the name answers; one that did not lets the tests go on.
  bool answer = false;
  // Sorts a method's answer into two questions: whether to stop, and with which result. With
  // not_mine the tests go on; done stops with true; any other answer stops with false, and the
  // handler's failure stands.
  auto answered = [&answer](MethodAnswer method) {
    answer = method == MethodAnswer::done;
    return method != MethodAnswer::not_mine;
  };
  if (receiver == Receiver::map && answered(call_map_method(*this, ref, name, args, out, error))) return answer;
  if (object_of(args.self, ObjectKind::engine) && answered(call_buffer_method(*this, name, args, out, error)))
    return answer;
  // Unlike the tests around it, this one has no way on: whatever the timeline handler returns is
  // the result of the call.
  if (receiver == Receiver::tweens || receiver == Receiver::animations) {
    return call_timeline_method(*this, ref, receiver, name, args, out, error);
  }
  if (receiver == Receiver::mesh && answered(call_mesh_method(*this, ref, name, args, out, error))) return answer;
  if (receiver == Receiver::camera && answered(call_camera_method(*this, ref, name, args, out, error))) return answer;
  if (args.self.is_entity()) {
    if (answered(call_entity_method(*this, name, args, out, error))) return answer;
    // Walks the descendants that match the query. Each step passes the last id found as the
    // cursor, the first step an empty id, and an index of 0 ends the walk.
    if (name == "all") {
      const TvEntityId entity = engine_entity(args.self.e);
      TvEntityQuery query;
      build_query(*this, args, 0, entity, &query);
      const Value* include = args.keyword("include_self");
      const bool include_self = include && vm_.truthy(*include);
      std::vector<TvEntityId> found;
      for (TvEntityId next = world_.queryDescendantIterNext(query, entity, TvEntityId{}, include_self);
           next.index != 0; next = world_.queryDescendantIterNext(query, entity, next, include_self)) {
        found.push_back(next);
      }
      return entity_tuple(*this, found, out, error);
    }
    // Ends the entity branch, so a call on an entity never reaches the constructors, families or
    // math names below.
    return dispatch_fail(error, std::string(name) + " is not an entity method yet");
  }
  if (name == "log") return log_value(args, out);
  if (name == "Sprite") return construct_sprite(*this, args, out, error);
  if (name == "Sound") return construct_sound(*this, args, out, error);
  if (name == "Music") return construct_music(*this, args, out, error);
  if (name == "GridMap") return construct_gridmap(*this, args, out, error);
  if (is_value_constructor(name)) return construct_value(*this, name, args, out, error);
  // The first matching prefix settles the call: a name its family lacks fails there and is not
  // tried as a math function.
  for (const FamilyPrefix& family : family_prefixes()) {
    if (name.starts_with(family.prefix)) {
      *out = Value{};  // a draw call gives None
      return call_in_family(*this, family_of(family.kind), name, args, out, error);
    }
  }
  if (!name.starts_with("net.")) {
    if (const int op = math_op_for_name(name); op >= 0)
      return call_math(*this, static_cast<MathOp>(op), args, out, error);
    return dispatch_fail(error, std::string(name) + " is not part of the engine yet");
  }
  // An unknown net name fails there with " is not available".
  return call_net(*this, name, args, out, error);
}

// Writes the first positional argument, as text, to both the engine's log and standard output.
// Without one it logs an empty text, and further arguments are ignored.
bool EngineHost::log_value(const NativeArgs& args, Value* out) {
  const std::string text = args.positional_count > 0 ? vm_.to_string(args.positional[0]) : std::string();
  world_.log(kTvLogScript, text, TvEntityId{});
  std::printf("Python VM says: %s\n\n\n", text.c_str());
  // Flushed at once, so that the text does not wait in the output buffer.
  std::fflush(stdout);
  *out = Value{};
  return true;
}

// False means that the row is no list whose length is known here, which differs from true with a
// count of 0.
bool EngineHost::native_count(NativeRef ref, int* out) {
  if (ref.row < 0 || ref.row >= static_cast<int>(registry_.rows().size())) return false;
  const NativeEntry& entry = registry_.rows()[static_cast<std::size_t>(ref.row)];
  if (entry.result_receiver == Receiver::channel) {
    // Without a decoder the list of channels is empty, not an error.
    TvMusicDecoder* decoder = services_.music_decoder(ref_entity(ref));
    *out = decoder ? decoder->channelCount() : 0;
    return true;
  }
  if (entry.name == "input.touches") {
    *out = services_.input().touchCount;
    return true;
  }
  // The count is the fixed number of slots, connected or not; a script learns about a single pad
  // from its connected member.
  if (entry.name == "input.gamepads") {
    *out = kTvGamepads;
    return true;
  }
  return false;
}

}  // namespace tavlo_script
