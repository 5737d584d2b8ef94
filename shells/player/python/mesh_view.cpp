// The mesh view (its class is also named `Mesh`): changing an attached mesh's
// vertices, points, indices and visibility, one vertex at a time with `set_vertex`,
// and reading its mode and vertex count.
#include <algorithm>
#include <cstring>
#include <vector>

#include "shells/player/python/component_views.h"
#include "shells/player/python/mesh_numbers.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/view_object.h"

using tavlo_python::PyRef;

namespace {

// set_vertex(i, x, y[, u, v[, r, g, b, a]])
constexpr Py_ssize_t kFewestVertexArguments = 3;
constexpr Py_ssize_t kMostVertexArguments = 9;
constexpr Py_ssize_t kArgumentsWithUv = 5;

// The entity's mesh, or null with RuntimeError "entity has no mesh".
TvMeshData* meshOrFail(TvEntityId id) {
  // With no engine running, currentEngine has already set its own RuntimeError, so returning null
  // is enough. The pointer handed back points into the world's mesh table and must not be kept
  // across code that could change that table.
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const auto found = engine->world.meshes.find(id);
  if (found != engine->world.meshes.end()) return &found->second;
  PyErr_SetString(PyExc_RuntimeError, "entity has no mesh");
  return nullptr;
}

PyObject* readMesh(PyObject* self, PyObject* name) {
  // Only "mode" is answered here. Other names, including the methods set_vertex and count, go
  // through the generic lookup and so need no mesh.
  if (!named(viewAttributeName(name), "mode")) return PyObject_GenericGetAttr(self, name);
  const TvMeshData* mesh = meshOrFail(viewEntity(self));
  return mesh ? PyLong_FromLong(mesh->mode) : nullptr;
}

int writeMesh(PyObject* self, PyObject* name, PyObject* value) {
  const char* text = viewAttributeName(name);
  const bool known = named(text, "vertices") || named(text, "points") || named(text, "indices") || named(text, "visible");
  // Python signals `del view.name` by passing a null value, so a deletion is refused in the same
  // way as an unknown name.
  if (!value || !known) return refuseAttribute(self, name);
  const TvEntityId id = viewEntity(self);
  // Checking before the conversion lets a missing mesh be reported ahead of a bad value.
  if (!meshOrFail(id)) return -1;
  // The conversions may run game code: the mesh is looked up again after them.
  if (named(text, "visible")) {
    // The result is 1, 0 or -1 for an error, so after the check below it fits the one-byte flag.
    const int truth = PyObject_IsTrue(value);
    if (truth < 0) return -1;
    TvMeshData* mesh = meshOrFail(id);
    if (!mesh) return -1;
    mesh->visible = static_cast<std::uint8_t>(truth);
    return 0;
  }
  if (named(text, "indices")) {
    std::vector<std::int32_t> indices;
    if (!meshIndicesArgument(value, &indices)) return -1;
    TvMeshData* mesh = meshOrFail(id);
    if (!mesh) return -1;
    mesh->indices.assign(indices.begin(), indices.end());
    return 0;
  }
  std::vector<float> floats;
  if (!meshFloatsArgument(value, &floats)) return -1;
  TvMeshData* mesh = meshOrFail(id);
  if (!mesh) return -1;
  if (named(text, "vertices")) {
    // The new vertex count comes from the floats given, and a trailing group too short for a whole
    // vertex is dropped by the division. An empty list leaves no vertices, and the loop then never
    // indexes into floats.
    mesh->vertices.resize(floats.size() / kVertexFloats);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
      const float* v = &floats[i * kVertexFloats];
      mesh->vertices[i] = TvVertex{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    }
    return 0;
  }
  // Points move existing vertices and never add or remove any. With 4 vertices and 3 points the
  // first three move and the fourth stays; with 6 points the last two are ignored.
  const std::size_t moved = std::min(mesh->vertices.size(), floats.size() / kPointFloats);
  for (std::size_t i = 0; i < moved; ++i) {
    mesh->vertices[i].x = floats[i * kPointFloats];
    mesh->vertices[i].y = floats[i * kPointFloats + 1];
  }
  return 0;
}

PyObject* setVertex(PyObject* self, PyObject* const* args, Py_ssize_t count) {
  const TvEntityId id = viewEntity(self);
  if (!meshOrFail(id)) return nullptr;
  if (count < kFewestVertexArguments || count > kMostVertexArguments) {
    PyErr_Format(PyExc_TypeError, "set_vertex takes 3 to 9 arguments (%zd given)", count);
    return nullptr;
  }
  std::int64_t index = 0;
  if (!python_binding::smallIntArgument(args[0], &index)) return nullptr;
  // Argument i lands in numbers[i - 1]: x and y in 0 and 1, u and v in 2 and 3, the colour in 4 to
  // 7. Every given argument is converted before the vertex is touched, so a bad one leaves it
  // unchanged.
  float numbers[kMostVertexArguments - 1] = {};
  for (Py_ssize_t i = 1; i < count; ++i) {
    if (!python_binding::float32Argument(args[i], &numbers[i - 1])) return nullptr;
  }
  TvMeshData* mesh = meshOrFail(id);
  if (!mesh) return nullptr;
  // Negative indices don't count from the end: with 4 vertices only 0 to 3 pass. The sign test
  // must come first, because the cast would turn -1 into a huge number.
  if (index < 0 || static_cast<std::uint64_t>(index) >= mesh->vertices.size()) {
    PyErr_SetString(PyExc_IndexError, "vertex index out of range");
    return nullptr;
  }
  TvVertex& vertex = mesh->vertices[static_cast<std::size_t>(index)];
  vertex.x = numbers[0];
  vertex.y = numbers[1];
  // A fourth argument alone is converted but not stored, since u and v are written only as a pair.
  if (count >= kArgumentsWithUv) {
    vertex.u = numbers[2];
    vertex.v = numbers[3];
  }
  // The colour only with all four channels: fewer are ignored.
  if (count == kMostVertexArguments) {
    vertex.r = numbers[4];
    vertex.g = numbers[5];
    vertex.b = numbers[6];
    vertex.a = numbers[7];
  }
  Py_RETURN_NONE;
}

PyObject* vertexCount(PyObject* self, PyObject*) {
  const TvMeshData* mesh = meshOrFail(viewEntity(self));
  return mesh ? PyLong_FromSize_t(mesh->vertices.size()) : nullptr;
}

// METH_FASTCALL passes an argument array and a count, which is not the PyCFunction signature. The
// cast goes through a plain function pointer, and the flag tells the interpreter how to call it.
PyMethodDef meshMethods[] = {
    {"set_vertex", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(setVertex)), METH_FASTCALL, nullptr},
    {"count", vertexCount, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject meshViewClass = [] {
  PyTypeObject type = viewTypeRecord("tavlo.Mesh", readMesh, writeMesh);
  type.tp_methods = meshMethods;
  return type;
}();

}  // namespace

PyRef newMeshView(TvEntityId id) { return newViewObject(meshViewClass, id); }
