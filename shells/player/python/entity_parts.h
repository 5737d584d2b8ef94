// The pieces of the `Entity` class that live in their own files: its attribute
// slots and its methods. Included by the entity files only.
#pragma once

#include "platform/python/python_api.h"

// The attribute rows, then script components (entity_attributes.cpp).
PyObject* entityGetAttribute(PyObject* self, PyObject* name);
int entitySetAttribute(PyObject* self, PyObject* name, PyObject* value);

// `has`, `all`, `tween` and `animate`, ending in a null entry.
extern PyMethodDef entityMethods[];
