// Building queries and walking them.
#include "shells/player/python/entity_queries.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/component_records.h"
#include "engine/component_store.h"
#include "platform/python/static_types.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/entity_object.h"
#include "shells/player/python/number_conversions.h"

using tavlo_python::PyRef;

namespace {

// The most matches a `QueryIter` holds as a list; more are walked live.
constexpr std::size_t kMostListedMatches = 1024;
// Built-in components the World keeps in maps: a query naming one can list its matches.
constexpr std::uint32_t kMapKeptBuiltins =
    kTvBuiltinCamera | kTvBuiltinSound | kTvBuiltinMusic | kTvBuiltinMap | kTvBuiltinText;

struct BuiltinName {
  const char* name;
  std::uint32_t bit;
};
// A name not listed here is treated as a script component by `buildQuery` and `has`.
constexpr BuiltinName kBuiltins[] = {{"sprite", kTvBuiltinSprite}, {"body", kTvBuiltinBody},
                                     {"camera", kTvBuiltinCamera}, {"sound", kTvBuiltinSound},
                                     {"music", kTvBuiltinMusic},   {"map", kTvBuiltinMap},
                                     {"text", kTvBuiltinText}};

// Walks the matches listed at the call (each re-checked at its step), or, with
// `live`, asks the World for the next match after the last one at every step.
struct QueryIterObject {
  PyObject_HEAD
  TvEntityQuery query;
  bool live;
  // Once set it stays set, so a finished iterator doesn't start again when new matches appear.
  bool done;
  std::uint32_t count;   // listed matches
  std::uint32_t cursor;  // the next listed match to look at
  TvEntityId last;       // live mode: the match yielded last
  // Stored inside the object, so the ids need no separate allocation or release.
  TvEntityId listed[kMostListedMatches];
};

struct EntityQueryIterObject {
  PyObject_HEAD
  TvEntityQuery query;
  TvEntityId root;
  TvEntityId cursor;  // the match yielded last; index 0 before the first
  // Holds only until the first match is yielded.
  bool includeSelf;
  bool done;
};

// Null without an exception ends the Python loop; null with one, as when there is no engine,
// raises it.
PyObject* queryNext(PyObject* self) {
  auto* iter = reinterpret_cast<QueryIterObject*>(self);
  if (iter->done) return nullptr;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const World& world = engine->world;
  if (iter->live) {
    // `last` starts zero-filled, so the first step passes index 0, meaning nothing has been
    // yielded yet.
    const TvEntityId next = world.queryIterNext(iter->query, iter->last);
    if (next.index == 0) {
      iter->done = true;
      return nullptr;
    }
    iter->last = next;
    return newEntity(next).release();
  }
  while (iter->cursor < iter->count) {
    // The cursor moves on before the checks, so a skipped entry isn't looked at twice.
    const TvEntityId id = iter->listed[iter->cursor++];
    // Skipped when destroyed, reused or changed since the call.
    if (world.isAlive(id) && world.entityMatchesQuery(id, iter->query)) return newEntity(id).release();
  }
  iter->done = true;
  return nullptr;
}

// Keeps no list: the root, the last match and the query are handed to the World again at every
// step, and the cursor is what carries the walk forward.
PyObject* descendantNext(PyObject* self) {
  auto* iter = reinterpret_cast<EntityQueryIterObject*>(self);
  if (iter->done) return nullptr;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const TvEntityId next =
      engine->world.queryDescendantIterNext(iter->query, iter->root, iter->cursor, iter->includeSelf);
  if (next.index == 0) {
    iter->done = true;
    return nullptr;
  }
  iter->cursor = next;
  // The root can be offered only at the start; from here on the walk continues from the cursor.
  iter->includeSelf = false;
  return newEntity(next).release();
}

PyTypeObject queryIterType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.QueryIter", sizeof(QueryIterObject));
  type.tp_iter = PyObject_SelfIter;
  type.tp_iternext = queryNext;
  return type;
}();

PyTypeObject entityQueryIterType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.EntityQueryIter", sizeof(EntityQueryIterObject));
  type.tp_iter = PyObject_SelfIter;
  type.tp_iternext = descendantNext;
  return type;
}();

void warn(World& world, const std::string& message) { world.log(kTvLogWarning, message, TvEntityId{}); }

}  // namespace

// 0 means not a built-in, and callers test the result as a condition, so no table entry may have a
// zero bit.
std::uint32_t builtinComponentBit(std::string_view name) {
  for (const BuiltinName& builtin : kBuiltins) {
    if (name == builtin.name) return builtin.bit;
  }
  return 0;
}

// Reads names from position `first` on, so a caller can keep leading arguments for itself. On
// false the exception is pending and the query may be half filled, so it must not be used.
// Built-ins become bits, where a repeated name changes nothing; script components become keys in a
// bounded list.
bool buildQuery(World& world, PyObject* args, Py_ssize_t first, PyObject* without, TvEntityQuery* query) {
  *query = TvEntityQuery{};
  for (Py_ssize_t i = first; i < PyTuple_GET_SIZE(args); ++i) {
    std::string_view name;
    if (!textArgumentOf(PyTuple_GET_ITEM(args, i), &name)) return false;
    if (const std::uint32_t bit = builtinComponentBit(name)) {
      query->withBuiltins |= bit;
      continue;
    }
    const std::uint64_t key = tvComponentKey(name);
    // An unknown name still joins the query, so that it matches nothing.
    if (!world.components.contains(key)) {
      warn(world, "Component '" + std::string(name) + "' does not exist but is required by query");
    }
    if (query->withCount < kTvQueryMaxKeys) query->with[query->withCount++] = key;
  }
  // An absent `without`, or one that isn't a tuple, excludes nothing and is no error.
  if (!without || !PyTuple_Check(without)) return true;
  for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(without); ++i) {
    std::string_view name;
    if (!textArgumentOf(PyTuple_GET_ITEM(without, i), &name)) return false;
    if (const std::uint32_t bit = builtinComponentBit(name)) {
      query->withoutBuiltins |= bit;
      continue;
    }
    const std::uint64_t key = tvComponentKey(name);
    if (!world.components.contains(key)) {
      warn(world, "Component '" + std::string(name) + "' is optional for query, but does not exist");
      // No entity can have a component the World doesn't know, so excluding it changes nothing and
      // the key is left out. A required unknown name is kept above for the opposite reason.
      continue;
    }
    if (query->withoutCount < kTvQueryMaxKeys) query->without[query->withoutCount++] = key;
  }
  return true;
}

// Chooses between a list made now and a live walk. The allocation is zero-filled, which is what
// leaves `done`, `cursor` and `last` at their starting values.
PyRef newQueryIter(World& world, const TvEntityQuery& query) {
  if (!tavlo_python::readyStaticType(queryIterType)) return PyRef();
  PyRef made(PyType_GenericAlloc(&queryIterType, 0));
  if (!made) return made;
  auto* iter = reinterpret_cast<QueryIterObject*>(made.get());
  iter->query = query;
  iter->live = true;
  // A query for "sprite" or "body" alone skips the listing and stays live. Naming a script
  // component, or a built-in kept in a map such as "camera", gets the matches collected first.
  if (query.withCount > 0 || (query.withBuiltins & kMapKeptBuiltins) != 0) {
    std::vector<TvEntityId> matches;
    world.queryAll(query, matches);
    // 1024 matches still fit the list; with 1025 the collected matches are dropped and the
    // iterator stays live.
    if (matches.size() <= kMostListedMatches) {
      iter->live = false;
      iter->count = static_cast<std::uint32_t>(matches.size());
      std::copy(matches.begin(), matches.end(), iter->listed);
    }
  }
  return made;
}

PyRef newPickedQueryIter(const TvEntityQuery& query, std::span<const TvEntityId> picked) {
  if (!tavlo_python::readyStaticType(queryIterType)) return PyRef();
  PyRef made(PyType_GenericAlloc(&queryIterType, 0));
  if (!made) return made;
  auto* iter = reinterpret_cast<QueryIterObject*>(made.get());
  // The query is kept because `queryNext` tests each pick against it again. `live` stays false
  // from the zero-filled allocation, so the picks are walked as a list.
  iter->query = query;
  // The topmost picks are the last ones: they are kept, and come first.
  const std::size_t kept = std::min(picked.size(), kMostListedMatches);
  // Picks a, b, c are stored as c, b, a. Of 1500 picks, the ones at 1499 down to 476 are kept, in
  // that order.
  std::reverse_copy(picked.end() - static_cast<std::ptrdiff_t>(kept), picked.end(), iter->listed);
  iter->count = static_cast<std::uint32_t>(kept);
  return made;
}

// The cursor is left at index 0 by the zero-filled allocation, which marks a walk that hasn't
// begun.
PyRef newEntityQueryIter(const TvEntityQuery& query, TvEntityId root, bool includeSelf) {
  if (!tavlo_python::readyStaticType(entityQueryIterType)) return PyRef();
  PyRef made(PyType_GenericAlloc(&entityQueryIterType, 0));
  if (!made) return made;
  auto* iter = reinterpret_cast<EntityQueryIterObject*>(made.get());
  iter->query = query;
  iter->root = root;
  iter->includeSelf = includeSelf;
  return made;
}
