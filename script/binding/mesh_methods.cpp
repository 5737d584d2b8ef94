// Methods on an entity's mesh: move, retexture or recolour one vertex, and count
// the vertices.

#include <string>

#include "script/binding/call_arguments.h"
#include "script/binding/engine_host.h"
#include "script/binding/method_table.h"

namespace tavlo_script {

namespace {

// set_vertex(i, x, y[, u, v[, r, g, b, a]]): how many arguments bring the texture
// coordinates and the colour.
constexpr std::uint32_t kArgumentsWithTexture = 5;
constexpr std::uint32_t kArgumentsWithColour = 9;

// What every mesh method works on: the entity's vertices and the call.
struct MeshCall {
  std::vector<TvVertex>& vertices;
  const NativeArgs& args;
  Value* out;
  std::string* error;
};

bool mesh_count(MeshCall& call) {
  *call.out = Value::integer(static_cast<std::int64_t>(call.vertices.size()));
  return true;
}

bool mesh_set_vertex(MeshCall& call) {
  const NativeArgs& args = call.args;
  const Value* index = argument(args, 0);
  if (!index || !index->is_int() || index->i < 0 || static_cast<std::uint64_t>(index->i) >= call.vertices.size()) {
    *call.error = "vertex index out of range";
    return false;
  }
  TvVertex& vertex = call.vertices[static_cast<std::size_t>(index->i)];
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
  return true;
}

constexpr NamedNative<bool (*)(MeshCall&)> kMeshMethods[] = {
    {"count", mesh_count},
    {"set_vertex", mesh_set_vertex},
};

}  // namespace

MethodAnswer call_mesh_method(EngineHost& host, NativeRef ref, std::string_view name, const NativeArgs& args,
                              Value* out, std::string* error) {
  return run_component_method(host.world(), ref, host.world().meshes, "mesh", kMeshMethods, name, out, error,
                              [&](TvMeshData& mesh) {
                                return MeshCall{mesh.vertices, args, out, error};
                              });
}

}  // namespace tavlo_script
