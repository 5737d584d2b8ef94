// `FloatBuffer` and `IntBuffer`: growable arrays of 32-bit floats and integers that
// scripts fill cheaply and hand to meshes and `draw.polyline`. A buffer's items are
// freed with the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/python/python_api.h"

// The classes, readied on first use; null with the exception pending.
PyTypeObject* floatBufferType();
PyTypeObject* intBufferType();

// The items of a buffer of exactly that class; false for any other object. The span
// lives until the buffer next changes.
bool floatBufferItems(PyObject* value, std::span<const float>* items);
bool intBufferItems(PyObject* value, std::span<const std::int32_t>* items);

// The room of a buffer of either class, in items; 0 for any other object.
std::uint32_t bufferCapacity(PyObject* value);

// How many float item arrays are allocated now: each lives outside the interpreter's
// heap, where nothing else would notice one left behind.
std::size_t liveFloatBufferArrays();
