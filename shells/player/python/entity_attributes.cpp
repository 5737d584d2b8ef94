// The attributes of an `Entity`: its transform, layer, visibility, name, parent, tint
// and flip, read from and written to the World slot its index names; then the
// component attributes; every other name is a script component.
#include <cstring>
#include <string>
#include <string_view>

#include "engine/component_records.h"
#include "engine/world.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_rows.h"
#include "shells/player/python/component_views.h"
#include "shells/player/python/entity_object.h"
#include "shells/player/python/entity_parts.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/script_components.h"
#include "shells/player/python/vector_classes.h"

using tavlo_python::PyRef;

namespace {

// A layer is one byte.
constexpr long kHighestLayer = 255;

// Turning or scaling moves the entity's children, not the entity itself.
void movedChildren(World& world, TvEntityId id) {
  // A childless entity skips the notice, because turning or scaling leaves its own position as it
  // was.
  if (world.numberOfChildrenOf(id) != 0) world.nearMoved(id);
}

PyObject* readX(World& world, TvEntityId id) {
  return python_binding::float32Result(world.transforms[id.index].x).release();
}
PyObject* readY(World& world, TvEntityId id) {
  return python_binding::float32Result(world.transforms[id.index].y).release();
}

// Serves both axes: the member pointer picks the field to write. The value is converted into a
// local first, so a failed conversion leaves the transform as it was. The entity itself moves
// here, so the World is told even when there are no children, unlike after a turn or a change of
// scale.
int writePosition(World& world, TvEntityId id, PyObject* value, float TvTransform::*axis) {
  float position = 0;
  if (!python_binding::float32Argument(value, &position)) return -1;
  world.transforms[id.index].*axis = position;
  world.nearMoved(id);
  return 0;
}
int writeX(World& world, TvEntityId id, PyObject* value) { return writePosition(world, id, value, &TvTransform::x); }
int writeY(World& world, TvEntityId id, PyObject* value) { return writePosition(world, id, value, &TvTransform::y); }

PyObject* readRotation(World& world, TvEntityId id) {
  return python_binding::float32Result(world.transforms[id.index].rotation).release();
}
int writeRotation(World& world, TvEntityId id, PyObject* value) {
  if (!python_binding::float32Argument(value, &world.transforms[id.index].rotation)) return -1;
  movedChildren(world, id);
  return 0;
}

// The vector is built from a local array, so it is a snapshot: changing it afterwards doesn't
// scale the entity. A script has to assign `scale` again.
PyObject* readScale(World& world, TvEntityId id) {
  const TvTransform& transform = world.transforms[id.index];
  const float scale[] = {transform.sx, transform.sy};
  return newFloatVector(VectorClass::Vector2, scale).release();
}
int writeScale(World& world, TvEntityId id, PyObject* value) {
  float sx = 0;
  float sy = 0;
  // Both numbers are converted before either is stored, so a bad second number can't leave a
  // half-changed scale.
  if (!floatPairArgument(value, &sx, &sy)) return -1;
  world.transforms[id.index].sx = sx;
  world.transforms[id.index].sy = sy;
  movedChildren(world, id);
  return 0;
}

PyObject* readLayer(World& world, TvEntityId id) { return PyLong_FromLong(world.layers[id.index]); }
int writeLayer(World& world, TvEntityId id, PyObject* value) {
  // The wide integer lets the range test see the number as given. Narrowed first, 256 would become
  // layer 0 and -1 would become layer 255; here both raise ValueError.
  std::int64_t layer = 0;
  if (!python_binding::smallIntArgument(value, &layer)) return -1;
  if (layer < 0 || layer > kHighestLayer) return failWithStatus(PyExc_ValueError, "Invalid layer");
  world.layers[id.index] = static_cast<std::uint8_t>(layer);
  return 0;
}

PyObject* readVisible(World& world, TvEntityId id) { return PyBool_FromLong(world.isVisible(id)); }
// There is no type check and no error: 1 or a non-empty text hides the entity, whereas `flip` goes
// by truth.
int writeVisible(World& world, TvEntityId id, PyObject* value) {
  // Only True itself shows the entity.
  world.setVisible(id, value == Py_True);
  return 0;
}

// Asks the World a different question from `visible`, and its table row has no writer, so
// assigning to it raises ValueError.
PyObject* readIsVisible(World& world, TvEntityId id) { return PyBool_FromLong(world.isWorldVisible(id)); }

PyObject* readName(World& world, TvEntityId id) { return python_binding::engineText(world.entityName(id)).release(); }
int writeName(World& world, TvEntityId id, PyObject* value) {
  // Tested before the conversion so that a value of another type gets this TypeError.
  if (!PyUnicode_Check(value)) return failWithStatus(PyExc_TypeError, "expected String");
  std::string_view text;
  if (!textArgumentOf(value, &text)) return -1;
  world.setEntityName(id, text);
  return 0;
}

PyObject* readParent(World& world, TvEntityId id) {
  const TvEntityId parent = world.parentOf(id);
  // Index 0 stands for no parent, which a script sees as None.
  if (parent.index == 0) Py_RETURN_NONE;
  // Each read makes a fresh object, so scripts must compare parents with `==`; `is` would be false
  // even for the same parent.
  return newEntity(parent).release();
}
// None detaches the entity. Any other value must be an `Entity`; whether that entity can be the
// parent is left to `setParent`, whose refusal becomes a ValueError carrying the outcome's text.
int writeParent(World& world, TvEntityId id, PyObject* value) {
  if (value == Py_None) {
    world.unsetParent(id);
    return 0;
  }
  const std::optional<TvEntityId> parent = entityIdOf(value);
  if (!parent) return failWithStatus(PyExc_TypeError, "expected Entity");
  // A refused edit (a dead entity, an own ancestor) changes nothing: the hierarchy stays a tree.
  const TvParentOutcome outcome = world.setParent(id, *parent);
  if (outcome != TvParentOutcome::Done) return failWithStatus(PyExc_ValueError, tvParentOutcomeText(outcome));
  return 0;
}

PyObject* readColor(World& world, TvEntityId id) {
  const TvSpriteData& sprite = world.sprites[id.index];
  const float tint[] = {sprite.r, sprite.g, sprite.b, sprite.a};
  return newFloatVector(VectorClass::Color, tint).release();
}
int writeColor(World& world, TvEntityId id, PyObject* value) {
  TvRgba tint{};
  // All four channels land in a local first, so a refused colour leaves the sprite's tint whole.
  // The sprite is looked up after the conversion.
  if (!strictColourArgument(value, &tint)) return -1;
  TvSpriteData& sprite = world.sprites[id.index];
  sprite.r = tint[0];
  sprite.g = tint[1];
  sprite.b = tint[2];
  sprite.a = tint[3];
  return 0;
}

PyObject* readFlip(World& world, TvEntityId id) {
  const TvSpriteData& sprite = world.sprites[id.index];
  // The "O" format takes its own references to True and False, so none are added here.
  return Py_BuildValue("(OO)", sprite.flipX ? Py_True : Py_False, sprite.flipY ? Py_True : Py_False);
}
// A tuple by its first two items' truth, anything else by its own (horizontal only).
// A truth test can run game code, which may grow the World: the sprite is looked up after.
int writeFlip(World& world, TvEntityId id, PyObject* value) {
  // Both start at 0, so a missing item means no flip: () gives 0 and 0, (True,) gives 1 and 0,
  // (False, True) gives 0 and 1. A list such as [False, True] isn't a tuple; being non-empty it
  // counts as true and gives 1 and 0.
  int horizontal = 0;
  int vertical = 0;
  if (PyTuple_Check(value)) {
    const Py_ssize_t size = PyTuple_GET_SIZE(value);
    horizontal = size > 0 ? PyObject_IsTrue(PyTuple_GET_ITEM(value, 0)) : 0;
    // Skipped when the first test failed, because no more Python code may run while its exception
    // is pending.
    vertical = size > 1 && horizontal >= 0 ? PyObject_IsTrue(PyTuple_GET_ITEM(value, 1)) : 0;
  } else {
    horizontal = PyObject_IsTrue(value);
  }
  // A negative result is a failed truth test, with its exception already pending.
  if (horizontal < 0 || vertical < 0) return -1;
  // The slot was checked before the truth tests ran, so the index is tested again before it is
  // used on the table. A slot outside it drops the write without an error.
  if (id.index >= world.capacity) return 0;
  TvSpriteData& sprite = world.sprites[id.index];
  sprite.flipX = static_cast<std::uint8_t>(horizontal);
  sprite.flipY = static_cast<std::uint8_t>(vertical);
  return 0;
}

// The entity's own attributes, as the component members are tabled: an attribute
// without a write is read-only.
struct Attribute {
  const char* name;
  // Gives a new reference, or null with the exception pending. The caller has already checked that
  // the slot is in the table and the entity alive.
  PyObject* (*read)(World&, TvEntityId);
  // Gives 0, or -1 with the exception pending. The value is never null, because deletion is
  // refused before the call.
  int (*write)(World&, TvEntityId, PyObject*);
};
// These names are looked up before class members and components, so a script component called
// "name" or "layer" can't be reached as an attribute.
constexpr Attribute kAttributes[] = {
    {"x", readX, writeX},
    {"y", readY, writeY},
    {"rotation", readRotation, writeRotation},
    {"scale", readScale, writeScale},
    {"layer", readLayer, writeLayer},
    {"visible", readVisible, writeVisible},
    {"is_visible", readIsVisible, nullptr},
    {"name", readName, writeName},
    {"parent", readParent, writeParent},
    {"color", readColor, writeColor},
    {"flip", readFlip, writeFlip},
};

// The result points into the constant table and stays valid. Null means only that the name isn't
// one of these attributes; no exception is set.
const Attribute* attributeOf(PyObject* name) {
  if (!PyUnicode_Check(name)) return nullptr;
  for (const Attribute& attribute : kAttributes) {
    if (PyUnicode_CompareWithASCIIString(name, attribute.name) == 0) return &attribute;
  }
  return nullptr;
}

// An attribute's name for a warning; names are texts, whatever the slot is handed.
std::string nameText(PyObject* name) {
  // The UTF-8 conversion can fail, for instance on a lone surrogate. Its exception is then
  // cleared, or it would stay pending while the caller reports success.
  const char* text = PyUnicode_Check(name) ? PyUnicode_AsUTF8(name) : nullptr;
  if (!text) PyErr_Clear();
  return text ? text : "?";
}

}  // namespace

PyObject* entityGetAttribute(PyObject* self, PyObject* name) {
  const Attribute* attribute = attributeOf(name);
  // Names the class answers need neither an engine nor a living entity, so a method can still be
  // fetched from a destroyed entity and makes its own check when called.
  if (!attribute && classAnswers(self, name)) return PyObject_GenericGetAttr(self, name);
  Engine* engine = nullptr;
  TvEntityId id;
  if (!entitySlot(self, &engine, &id)) return nullptr;
  // Liveness is tested before any table is read. The script gets None and a logged warning, not an
  // exception.
  if (!engine->world.isAlive(id)) {
    warnGone(*engine, "reading '" + nameText(name) + "' on");
    Py_RETURN_NONE;
  }
  if (attribute) return attribute->read(engine->world, id);
  // The order decides who answers: the sprite row, then the component views, and the script
  // components take whatever name is left.
  if (readsSpriteRow(name)) return readSpriteRow(engine->world, id);
  if (readsComponentView(name)) return readComponentView(*engine, id, name);
  return readScriptComponent(*engine, id, name);
}

// Python calls this for deletion too, with a null value, so each path below must cope with null or
// be guarded from it.
int entitySetAttribute(PyObject* self, PyObject* name, PyObject* value) {
  const Attribute* attribute = attributeOf(name);
  if (!attribute && classAnswers(self, name)) return PyObject_GenericSetAttr(self, name, value);
  Engine* engine = nullptr;
  TvEntityId id;
  if (!entitySlot(self, &engine, &id)) return -1;
  if (!engine->world.isAlive(id)) {
    // Builds "setting 'x' on" or "deleting 'x' from", which `warnGone` completes. The 0 returned
    // after it means the script carries on as if the edit had worked.
    warnGone(*engine, (value ? "setting '" : "deleting '") + nameText(name) + (value ? "' on" : "' from"));
    return 0;
  }
  // Component rows and script components receive the null value of a deletion and handle it
  // themselves.
  if (!attribute && isComponentRow(name)) return assignComponentRow(*engine, id, name, value);
  if (!attribute) return assignScriptComponent(*engine, id, name, value);
  // Tested before deletion, so `del entity.is_visible` raises ValueError while `del entity.x`
  // raises AttributeError.
  if (!attribute->write) return failWithStatus(PyExc_ValueError, "read-only");
  // The writers convert the value without testing it for null, so a deletion has to stop here.
  if (!value) {
    PyErr_Format(PyExc_AttributeError, "cannot delete attribute '%U' of 'Entity' object", name);
    return -1;
  }
  return attribute->write(engine->world, id, value);
}
