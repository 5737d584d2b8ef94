// The attributes of an `Entity`: its transform, layer, visibility, name, parent, tint
// and flip, read from and written to the World slot its index names; then the
// component attributes; every other name is a script component.
#include <cstring>
#include <string>
#include <string_view>

#include "engine/component_records.h"
#include "engine/world.h"
#include "shells/windows/python/argument_conversions.h"
#include "shells/windows/python/component_rows.h"
#include "shells/windows/python/component_views.h"
#include "shells/windows/python/entity_object.h"
#include "shells/windows/python/entity_parts.h"
#include "shells/windows/python/number_conversions.h"
#include "shells/windows/python/script_components.h"
#include "shells/windows/python/vector_classes.h"

using tavlo_python::PyRef;

namespace {

// Routes reads and writes of an entity's attributes. A name is first matched against a fixed table
// of built-in rows, then against what the class itself answers; only after that is the entity
// resolved to its engine and World slot. Built-in rows go straight to the World's arrays and
// methods, and the remaining names go to the component functions, with script components last.
// Reads return a new reference or null, writes return 0 or -1, following the interpreter's
// convention for attribute slots.
enum class Row { x, y, rotation, scale, layer, visible, isVisible, name, parent, color, flip };

struct RowName {
  const char* name;
  Row row;
};
constexpr RowName kRows[] = {
    {"x", Row::x},         {"y", Row::y},       {"rotation", Row::rotation},    {"scale", Row::scale},
    {"layer", Row::layer}, {"visible", Row::visible}, {"is_visible", Row::isVisible}, {"name", Row::name},
    {"parent", Row::parent}, {"color", Row::color}, {"flip", Row::flip},
};

// A layer is one byte.
constexpr long kHighestLayer = 255;

// A linear search of the table; no value means the name is not a built-in row and the caller must
// try the other kinds.
std::optional<Row> rowOf(PyObject* name) {
  // The comparison below is defined only for str objects, so anything else is turned away first.
  if (!PyUnicode_Check(name)) return std::nullopt;
  for (const RowName& row : kRows) {
    if (PyUnicode_CompareWithASCIIString(name, row.name) == 0) return row.row;
  }
  return std::nullopt;
}

// Names the class itself answers: its methods and the runtime's own attributes.
bool classAnswers(PyObject* self, PyObject* name) { return _PyType_Lookup(Py_TYPE(self), name) != nullptr; }

// The caller must have resolved `id` to a slot already, since the index is used here without a
// check. Each case hands its new reference over to the interpreter.
PyObject* readRow(World& world, TvEntityId id, Row row) {
  const TvTransform& transform = world.transforms[id.index];
  const TvSpriteData& sprite = world.sprites[id.index];
  switch (row) {
    case Row::x: return python_binding::float32Result(transform.x).release();
    case Row::y: return python_binding::float32Result(transform.y).release();
    case Row::rotation: return python_binding::float32Result(transform.rotation).release();
    case Row::scale: {
      // The script gets a new vector holding copies of the two numbers, so changing that vector
      // does not reach the transform; the scale has to be assigned back.
      const float scale[] = {transform.sx, transform.sy};
      return newFloatVector(VectorClass::Vector2, scale).release();
    }
    case Row::layer: return PyLong_FromLong(world.layers[id.index]);
    case Row::visible: return PyBool_FromLong(world.isVisible(id));
    case Row::isVisible: return PyBool_FromLong(world.isWorldVisible(id));
    case Row::name: return python_binding::engineText(world.entityName(id)).release();
    case Row::parent: {
      const TvEntityId parent = world.parentOf(id);
      // Index 0 stands for no parent, so a root entity reads as None.
      if (parent.index == 0) Py_RETURN_NONE;
      return newEntity(parent).release();
    }
    case Row::color: {
      const float tint[] = {sprite.r, sprite.g, sprite.b, sprite.a};
      return newFloatVector(VectorClass::Color, tint).release();
    }
    // The "O" format takes its own references, so the borrowed True and False need no counting
    // here.
    case Row::flip: return Py_BuildValue("(OO)", sprite.flipX ? Py_True : Py_False, sprite.flipY ? Py_True : Py_False);
  }
  Py_RETURN_NONE;
}

// Returns -1 so that a setter can raise and leave in one statement.
int fail(PyObject* type, const char* message) {
  PyErr_SetString(type, message);
  return -1;
}

int writeParent(World& world, TvEntityId id, PyObject* value) {
  // Assigning None detaches the entity. A deletion does not get this far: the setter refuses it
  // before any row is written.
  if (value == Py_None) {
    world.unsetParent(id);
    return 0;
  }
  const std::optional<TvEntityId> parent = entityIdOf(value);
  if (!parent) return fail(PyExc_TypeError, "expected Entity");
  // A refused edit (a dead entity, an own ancestor) changes nothing: the hierarchy stays a tree.
  const TvParentOutcome outcome = world.setParent(id, *parent);
  if (outcome != TvParentOutcome::Done) return fail(PyExc_ValueError, tvParentOutcomeText(outcome));
  return 0;
}

// A tuple by its first two items' truth, anything else by its own (horizontal only).
// A truth test can run game code, which may grow the World: the sprite is looked up after.
int writeFlip(World& world, TvEntityId id, PyObject* value) {
  // The results are 0 or 1, or -1 when the truth test raised. (True, False) gives 1 and 0, an
  // empty tuple clears both, and plain True sets horizontal and clears vertical. A list is not a
  // tuple: [False, True] is non-empty, so it counts as plain True.
  int horizontal = 0;
  int vertical = 0;
  if (PyTuple_Check(value)) {
    const Py_ssize_t size = PyTuple_GET_SIZE(value);
    horizontal = size > 0 ? PyObject_IsTrue(PyTuple_GET_ITEM(value, 0)) : 0;
    // The second item is not tested once the first has raised, so no more game code runs with an
    // exception pending.
    vertical = size > 1 && horizontal >= 0 ? PyObject_IsTrue(PyTuple_GET_ITEM(value, 1)) : 0;
  } else {
    horizontal = PyObject_IsTrue(value);
  }
  if (horizontal < 0 || vertical < 0) return -1;
  // The index is compared with the capacity as it is after the truth tests; a slot outside it is
  // left out without an exception.
  if (id.index >= world.capacity) return 0;
  TvSpriteData& sprite = world.sprites[id.index];
  sprite.flipX = static_cast<std::uint8_t>(horizontal);
  sprite.flipY = static_cast<std::uint8_t>(vertical);
  return 0;
}

int writeRow(World& world, TvEntityId id, Row row, PyObject* value) {
  TvTransform& transform = world.transforms[id.index];
  TvSpriteData& sprite = world.sprites[id.index];
  // Turning or scaling moves the entity's children, not the entity itself.
  auto movedChildren = [&] {
    // An entity without children has nothing to report here, because its own position did not
    // change.
    if (world.numberOfChildrenOf(id) != 0) world.nearMoved(id);
  };
  switch (row) {
    case Row::x:
    case Row::y: {
      // Converted into a local first, so a refused value neither changes the position nor reports
      // a move.
      float position = 0;
      if (!python_binding::float32Argument(value, &position)) return -1;
      (row == Row::x ? transform.x : transform.y) = position;
      world.nearMoved(id);
      return 0;
    }
    case Row::rotation:
      if (!python_binding::float32Argument(value, &transform.rotation)) return -1;
      movedChildren();
      return 0;
    case Row::scale: {
      float sx = 0;
      float sy = 0;
      // Both numbers are read before either is stored, so a bad pair cannot leave half a scale.
      if (!floatPairArgument(value, &sx, &sy)) return -1;
      transform.sx = sx;
      transform.sy = sy;
      movedChildren();
      return 0;
    }
    case Row::layer: {
      std::int64_t layer = 0;
      if (!python_binding::smallIntArgument(value, &layer)) return -1;
      // Checked before the cast to one byte, where 256 would turn into 0. The same number given to
      // `world.spawn` is masked instead of refused.
      if (layer < 0 || layer > kHighestLayer) return fail(PyExc_ValueError, "Invalid layer");
      world.layers[id.index] = static_cast<std::uint8_t>(layer);
      return 0;
    }
    case Row::visible:
      // Only True itself shows the entity.
      world.setVisible(id, value == Py_True);
      return 0;
    case Row::isVisible: return fail(PyExc_ValueError, "read-only");
    case Row::name: {
      if (!PyUnicode_Check(value)) return fail(PyExc_TypeError, "expected String");
      std::string_view text;
      if (!textArgumentOf(value, &text)) return -1;
      world.setEntityName(id, text);
      return 0;
    }
    case Row::parent: return writeParent(world, id, value);
    case Row::color: {
      TvRgba tint{};
      // The four channels are stored only after the whole colour has been accepted.
      if (!strictColourArgument(value, &tint)) return -1;
      sprite.r = tint[0];
      sprite.g = tint[1];
      sprite.b = tint[2];
      sprite.a = tint[3];
      return 0;
    }
    case Row::flip: return writeFlip(world, id, value);
  }
  return 0;
}

}  // namespace

// Built-in rows win over class attributes of the same name.
PyObject* entityGetAttribute(PyObject* self, PyObject* name) {
  const std::optional<Row> row = rowOf(name);
  // Methods are answered before the entity is resolved, so looking one up does not depend on the
  // state of its slot.
  if (!row && classAnswers(self, name)) return PyObject_GenericGetAttr(self, name);
  Engine* engine = nullptr;
  TvEntityId id;
  if (!entitySlot(self, &engine, &id)) return nullptr;
  if (row) return readRow(engine->world, id, *row);
  if (readsSpriteRow(name)) return readSpriteRow(engine->world, id);
  if (readsComponentView(name)) return readComponentView(*engine, id, name);
  return readScriptComponent(*engine, id, name);
}

// The interpreter uses this one slot for assignment and for deletion; a null `value` means `del`.
int entitySetAttribute(PyObject* self, PyObject* name, PyObject* value) {
  const std::optional<Row> row = rowOf(name);
  if (!row && classAnswers(self, name)) return PyObject_GenericSetAttr(self, name, value);
  Engine* engine = nullptr;
  TvEntityId id;
  if (!entitySlot(self, &engine, &id)) return -1;
  // Deletions of components pass through here and the next line as a null `value`, so both
  // functions receive it.
  if (!row && isComponentRow(name)) return assignComponentRow(*engine, id, name, value);
  if (!row) return assignScriptComponent(*engine, id, name, value);
  if (!value) {
    // Deleting the read-only row raises the same error as assigning to it; the other rows get the
    // usual AttributeError for a deletion.
    if (*row == Row::isVisible) return fail(PyExc_ValueError, "read-only");
    PyErr_Format(PyExc_AttributeError, "cannot delete attribute '%U' of 'Entity' object", name);
    return -1;
  }
  return writeRow(engine->world, id, *row, value);
}
