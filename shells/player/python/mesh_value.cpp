// The `Mesh` value: vertices from points or full vertices, indices, a picture and
// the primitive mode, copied into the entity's mesh component when it is spawned.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_values.h"
#include "shells/player/python/mesh_numbers.h"
#include "shells/player/python/number_buffers.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/record_types.h"

using tavlo_python::PyRef;

// A `FloatBuffer`'s items, or any sequence's items as floats.
bool meshFloatsArgument(PyObject* value, std::vector<float>* out) {
  std::span<const float> items;
  // A buffer's floats are copied in one block, without converting item by item.
  if (floatBufferItems(value, &items)) {
    out->assign(items.begin(), items.end());
    return true;
  }
  // A list or tuple comes back as itself and any other iterable is first gathered into a new list;
  // the message is for a value that cannot be iterated.
  PyRef sequence(PySequence_Fast(value, "Mesh needs a sequence of numbers"));
  if (!sequence) return false;
  const Py_ssize_t count = PySequence_Fast_GET_SIZE(sequence.get());
  // Sized first so each item converts straight into its slot. When an item fails, `out` is left
  // partly filled, so a caller must drop it, as makeMesh does.
  out->resize(static_cast<std::size_t>(count));
  for (Py_ssize_t i = 0; i < count; ++i) {
    if (!python_binding::float32Argument(PySequence_Fast_GET_ITEM(sequence.get(), i), &(*out)[std::size_t(i)])) {
      return false;
    }
  }
  return true;
}

// An `IntBuffer`'s items, or any sequence's items as integers.
bool meshIndicesArgument(PyObject* value, std::vector<std::int32_t>* out) {
  std::span<const std::int32_t> items;
  if (intBufferItems(value, &items)) {
    out->assign(items.begin(), items.end());
    return true;
  }
  PyRef sequence(PySequence_Fast(value, "Mesh needs a sequence of indices"));
  if (!sequence) return false;
  const Py_ssize_t count = PySequence_Fast_GET_SIZE(sequence.get());
  out->resize(static_cast<std::size_t>(count));
  for (Py_ssize_t i = 0; i < count; ++i) {
    if (!python_binding::low32Argument(PySequence_Fast_GET_ITEM(sequence.get(), i), &(*out)[std::size_t(i)])) {
      return false;
    }
  }
  return true;
}

namespace {

// Builds the mesh in a local value and hands it to a new object only at the end, so a failure on
// the way leaves nothing behind. The `$` makes every argument keyword-only.
PyObject* makeMesh(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"points", "vertices", "indices", "fill", "image", "mode", nullptr};
  PyObject* points = Py_None;
  PyObject* vertices = Py_None;
  PyObject* indices = Py_None;
  PyObject* fill = Py_None;
  PyObject* image = Py_None;
  PyObject* mode = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "|$OOOOOO:Mesh", const_cast<char**>(names), &points, &vertices,
                                   &indices, &fill, &image, &mode)) {
    return nullptr;
  }
  // Opaque white unless `fill` is given. Only points take this colour, but a bad `fill` is refused
  // with `vertices` too.
  TvRgba colour = {1, 1, 1, 1};
  if (fill != Py_None && !lenientColourArgument(fill, &colour)) return nullptr;
  MeshValue mesh;
  std::vector<float> floats;
  // When both are given, `vertices` wins and `points` is never read.
  if (vertices != Py_None) {
    if (!meshFloatsArgument(vertices, &floats)) return nullptr;
    // The division drops an incomplete last vertex: 17 floats make 2 vertices and the last float
    // is ignored.
    mesh.vertices.resize(floats.size() / kVertexFloats);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
      const float* v = &floats[i * kVertexFloats];
      mesh.vertices[i] = TvVertex{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    }
  } else if (points != Py_None) {
    if (!meshFloatsArgument(points, &floats)) return nullptr;
    mesh.vertices.resize(floats.size() / kPointFloats);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
      const float* point = &floats[i * kPointFloats];
      // A point carries only its position; the next two fields are zero and the fill colour takes
      // the last four.
      mesh.vertices[i] = TvVertex{point[0], point[1], 0, 0, colour[0], colour[1], colour[2], colour[3]};
    }
  } else {
    // Reached only when both are absent or None; an empty sequence passes and gives a mesh without
    // vertices.
    PyErr_SetString(PyExc_ValueError, "Mesh needs points= or vertices=");
    return nullptr;
  }
  // Without indices each vertex is used once, in order: 3 vertices give 0, 1, 2.
  if (indices == Py_None) {
    mesh.indices.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) mesh.indices[i] = static_cast<std::int32_t>(i);
  } else if (!meshIndicesArgument(indices, &mesh.indices)) {
    return nullptr;
  }
  if (image != Py_None) {
    std::string_view name;
    if (!textArgumentOf(image, &name)) return nullptr;
    Engine* engine = python_binding::currentEngine();
    if (!engine) return nullptr;
    // The picture is looked up now, so a bad name raises here and not at spawn; handle 0 means it
    // did not load.
    mesh.texture = engine->delegate->getTexture(name).handle;
    if (mesh.texture == 0) {
      // Copied to a string because `%s` needs a terminating NUL, which a string_view does not
      // promise.
      PyErr_Format(PyExc_ValueError, "Failed to load image '%s'", std::string(name).c_str());
      return nullptr;
    }
  }
  if (mode && PyLong_Check(mode)) {
    const long asked = PyLong_AsLong(mode);
    // An int too large for a long gives -1 with an exception pending. It is cleared, so the value
    // counts as an unknown mode, which like a non-int keeps the default.
    if (asked == -1 && PyErr_Occurred()) PyErr_Clear();
    if (asked == kTvMeshQuads) mesh.mode = kTvMeshQuads;
  }
  return newRecordObject(type, std::move(mesh));
}

PyTypeObject meshClass = recordTypeRecord<MeshValue>("tavlo.Mesh", makeMesh);

}  // namespace

// Null when the class could not be readied, so callers must check before using it.
PyTypeObject* meshType() { return tavlo_python::readyStaticType(meshClass) ? &meshClass : nullptr; }

const MeshValue* meshOf(PyObject* value) { return recordOf<MeshValue>(value, meshClass); }
