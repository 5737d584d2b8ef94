// Methods on an entity's mesh: move, retexture or recolour one vertex, and count
// the vertices.

#include <string>

#include "script/binding/call_arguments.h"
#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"

namespace tavlo_script {

namespace {

// set_vertex(i, x, y[, u, v[, r, g, b, a]]): how many arguments bring the texture
// coordinates and the colour.
constexpr std::uint32_t kArgumentsWithTexture = 5;
constexpr std::uint32_t kArgumentsWithColour = 9;

}  // namespace

EngineHost::MethodAnswer EngineHost::call_mesh_method(NativeRef ref, std::string_view name, const NativeArgs& args,
                                                      Value* out, std::string* error) {
  const TvEntityId id = engine_entity(component_entity(ref));
  const auto found = world_.isAlive(id) ? world_.meshes.find(id) : world_.meshes.end();
  if (found == world_.meshes.end()) {
    *error = "entity has no mesh";
    return MethodAnswer::failed;
  }
  std::vector<TvVertex>& vertices = found->second.vertices;
  *out = Value{};

  if (name == "count") {
    *out = Value::integer(static_cast<std::int64_t>(vertices.size()));
    return MethodAnswer::done;
  }
  if (name != "set_vertex") return MethodAnswer::not_mine;

  const Value* index = argument(args, 0);
  if (!index || !index->is_int() || index->i < 0 || static_cast<std::uint64_t>(index->i) >= vertices.size()) {
    *error = "vertex index out of range";
    return MethodAnswer::failed;
  }
  TvVertex& vertex = vertices[static_cast<std::size_t>(index->i)];
  auto number = [&](std::uint32_t at) {
    const Value* value = argument(args, at);
    return value ? to_float32(value->as_number()) : 0.0f;
  };
  vertex.x = number(1);
  vertex.y = number(2);
  if (args.positional_count >= kArgumentsWithTexture) {
    vertex.u = number(3);
    vertex.v = number(4);
  }
  if (args.positional_count >= kArgumentsWithColour) {
    vertex.r = number(5);
    vertex.g = number(6);
    vertex.b = number(7);
    vertex.a = number(8);
  }
  return MethodAnswer::done;
}

}  // namespace tavlo_script
