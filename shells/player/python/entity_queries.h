// Entity queries of Python games: a query built from component names (built-in
// names as bits, script components by key), and the two iterators that walk its
// matches: `QueryIter` over the whole World and `EntityQueryIter` over one entity's
// subtree. Both can be walked once.
#pragma once

#include <span>

#include "engine/engine.h"
#include "engine/entity_query.h"
#include "platform/python/python_api.h"

// The bit of a built-in component name ("sprite" 1 … "text" 64); 0 for other names.
std::uint32_t builtinComponentBit(std::string_view name);

// A query from the names args[first…] and `without` (null, or anything but a tuple,
// means none). Unknown names are logged as warnings. False with the exception pending
// when a name is no str.
bool buildQuery(World& world, PyObject* args, Py_ssize_t first, PyObject* without, TvEntityQuery* query);

// A new `QueryIter` over the World's matches of `query`.
tavlo_python::PyRef newQueryIter(World& world, const TvEntityQuery& query);

// A new `QueryIter` over the last 1024 of `picked`, last first, each checked against
// `query` at its step.
tavlo_python::PyRef newPickedQueryIter(const TvEntityQuery& query, std::span<const TvEntityId> picked);

// A new `EntityQueryIter` over the matches in root's subtree (root first with includeSelf).
tavlo_python::PyRef newEntityQueryIter(const TvEntityQuery& query, TvEntityId root, bool includeSelf);
