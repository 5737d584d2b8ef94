// The `input` object of the `tavlo` module: the mouse, the keyboard, touches and four
// game controllers, each attribute read from this tick's input record of the running
// engine at the moment of the read.
#pragma once

#include "platform/python/python_api.h"

// Makes every input object the first time (they live for the process); false with
// the exception pending when one could not be made. Each boot calls it.
bool startInputObjects();

// The `input` object (borrowed); null before startInputObjects succeeded.
PyObject* inputObject();

// The classes the module names: the key and controller `Button`, `Input` and `Mouse`;
// readied on first use, null with the exception pending.
PyTypeObject* buttonType();
PyTypeObject* inputType();
PyTypeObject* mouseType();
