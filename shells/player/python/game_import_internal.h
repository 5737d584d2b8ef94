// What the module table's files share: the game's `__import__`, whose `self` is the table.
#pragma once

#include "platform/python/python_api.h"

PyObject* gameImportFunction(PyObject* modules, PyObject* args, PyObject* keywords);
