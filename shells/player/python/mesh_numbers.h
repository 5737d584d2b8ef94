// Reading a mesh's numbers, shared by the `Mesh` value and the mesh view: vertex
// floats from a `FloatBuffer` or any sequence, indices from an `IntBuffer` or any
// sequence. False with the exception pending.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/python/python_api.h"

bool meshFloatsArgument(PyObject* value, std::vector<float>* out);
bool meshIndicesArgument(PyObject* value, std::vector<std::int32_t>* out);
