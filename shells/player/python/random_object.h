// The `random` singleton of the `tavlo` module over the games' shared generator.
// Its state outlives the module table; a game's boot and `seed` reset it.
#pragma once

#include "platform/python/python_api.h"

// The singleton, made on first use and kept for the process; null with the
// exception pending when CPython refused its type.
PyObject* randomObject();

// Puts the generator in its start state, for a new game.
void resetRandomGenerator();
