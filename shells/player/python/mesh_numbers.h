// Reading a mesh's numbers, shared by the `Mesh` value and the mesh view: vertex
// floats from a `FloatBuffer` or any sequence, indices from an `IntBuffer` or any
// sequence. False with the exception pending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/python/python_api.h"

// Floats a vertex takes in a mesh's vertex list, and a point in its point list.
inline constexpr std::size_t kVertexFloats = 8;
inline constexpr std::size_t kPointFloats = 2;

bool meshFloatsArgument(PyObject* value, std::vector<float>* out);
bool meshIndicesArgument(PyObject* value, std::vector<std::int32_t>* out);
