// Declaring, writing and reading script components, and the `Component` view.
#include "shells/player/python/script_components.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component_store.h"
#include "platform/python/static_types.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/entity_object.h"
#include "shells/player/python/number_conversions.h"

using tavlo_python::PyRef;

namespace {

// What a script holds after reading a component with fields. It keeps the entity and the
// component's key but no row pointer, so every field access looks the row up again.
struct ComponentViewObject {
  PyObject_HEAD
  TvEntityId id;
  // The tvComponentKey of the component's name, under which World::components is searched.
  std::uint64_t key;
};

constexpr const char* kTooLongText = "strings in component have max 31 characters";

// The UTF-8 of a str of at most 31 bytes; false with the exception pending otherwise.
bool shortText(PyObject* value, std::string_view* text) {
  if (!textArgumentOf(value, text)) return false;
  // The limit counts UTF-8 bytes, not characters, and leaves room for a closing zero byte: 16
  // letters of two bytes each make 32 bytes and are refused. Field names in a declaration pass
  // through here as well as string values.
  if (text->size() >= kTvStrFieldBytes) {
    failWithStatus(PyExc_ValueError, kTooLongText);
    return false;
  }
  return true;
}

// The type of the field a dict entry's value declares; false with TypeError for other values.
bool fieldTypeOf(PyObject* value, TvValueType* type) {
  // Bool must be tested before int, because Python's bool is a subclass of int and True would
  // otherwise declare an Int field.
  if (PyBool_Check(value)) *type = TvValueType::Bool;
  else if (PyLong_Check(value)) *type = TvValueType::Int;
  else if (PyFloat_Check(value)) *type = TvValueType::Float;
  else if (PyUnicode_Check(value)) *type = TvValueType::Str;
  else if (entityIdOf(value)) *type = TvValueType::Entity;
  else {
    failWithStatus(PyExc_TypeError, "invalid value type in dict");
    return false;
  }
  return true;
}

// The field rule: the value must suit the field's type. -1 with the exception pending.
int writeField(std::uint8_t* row, const TvSchemaField& field, PyObject* value) {
  // Values are copied as bytes, so a field's offset in the row needs no particular alignment.
  std::uint8_t* at = row + field.offset;
  const bool isBool = PyBool_Check(value);
  // A `break` means the value's type does not suit the field and leads to the TypeError at the
  // end. A value of the right type that cannot be converted returns -1 with the converter's own
  // exception.
  switch (field.type) {
    case TvValueType::Int: {
      if (isBool || !PyLong_Check(value)) break;
      std::int32_t number = 0;
      if (!python_binding::low32Argument(value, &number)) return -1;
      std::memcpy(at, &number, sizeof number);
      return 0;
    }
    case TvValueType::Float: {
      // An int is accepted for a Float field, so 3 is stored as 3.0. The reverse is refused: a
      // field declared with 1 is an Int and later rejects 1.5, so a script wanting fractions
      // declares it with 1.0.
      if (isBool || !(PyLong_Check(value) || PyFloat_Check(value))) break;
      float number = 0;
      if (!python_binding::float32Argument(value, &number)) return -1;
      std::memcpy(at, &number, sizeof number);
      return 0;
    }
    case TvValueType::Str: {
      if (!PyUnicode_Check(value)) break;
      std::string_view text;
      if (!shortText(value, &text)) return -1;
      // Clears what an earlier, longer text left behind: "hi" written over "hello" would otherwise
      // read back as "hillo".
      std::memset(at, 0, kTvStrFieldBytes);
      std::memcpy(at, text.data(), text.size());
      return 0;
    }
    case TvValueType::Bool: {
      if (!isBool) break;
      // A flag takes 32 bits in the row, and readField reads back the same width.
      const std::int32_t flag = value == Py_True ? 1 : 0;
      std::memcpy(at, &flag, sizeof flag);
      return 0;
    }
    case TvValueType::Entity: {
      const std::optional<TvEntityId> id = entityIdOf(value);
      if (!id) break;
      std::memcpy(at, &*id, sizeof *id);
      return 0;
    }
  }
  return failWithStatus(PyExc_TypeError, "field type mismatch");
}

// The counterpart of writeField: each case must read the same width and type that writeField
// stores. Every result is a new object, so changing it in the script does not change the row.
PyObject* readField(const std::uint8_t* row, const TvSchemaField& field) {
  const std::uint8_t* at = row + field.offset;
  switch (field.type) {
    case TvValueType::Int: {
      std::int32_t number = 0;
      std::memcpy(&number, at, sizeof number);
      return PyLong_FromLong(number);
    }
    case TvValueType::Float: {
      float number = 0;
      std::memcpy(&number, at, sizeof number);
      return python_binding::float32Result(number).release();
    }
    case TvValueType::Str: {
      const char* text = reinterpret_cast<const char*>(at);
      // The length is bounded by the field, so a text without a closing zero byte does not run
      // into the next field.
      return python_binding::engineText(std::string_view(text, strnlen(text, kTvStrFieldBytes))).release();
    }
    case TvValueType::Bool: {
      std::int32_t flag = 0;
      std::memcpy(&flag, at, sizeof flag);
      return PyBool_FromLong(flag != 0);
    }
    case TvValueType::Entity: {
      TvEntityId id;
      std::memcpy(&id, at, sizeof id);
      return newEntity(id).release();
    }
  }
  Py_RETURN_NONE;
}

const TvSchemaField* fieldNamed(const TvSchema& schema, std::string_view name) {
  for (const TvSchemaField& field : schema.fields) {
    // A field name is read up to its first zero byte or to the end of its array, whichever comes
    // first.
    if (std::string_view(field.name, strnlen(field.name, kTvFieldNameBytes)) == name) return &field;
  }
  return nullptr;
}

TvComponentRecord* recordOf(World& world, std::uint64_t key) {
  // Uses find rather than the index operator, which would register a component just by asking for
  // it.
  const auto found = world.components.find(key);
  return found == world.components.end() ? nullptr : &found->second;
}

// Lays the dict's entries out as fields in its order, writing their values into one
// row; registers the component with the entity in it. Nothing is registered on failure.
int declare(World& world, std::uint64_t key, std::string_view name, TvEntityId id, PyObject* dict) {
  TvSchema schema;
  schema.name = std::string(name);
  // The values go into a scratch row of the largest allowed size, because the component's real
  // stride is known only after the last entry.
  std::vector<std::uint8_t> row(kTvComponentRowLimit, 0);
  std::uint32_t offset = 0;
  PyObject* entryKey = nullptr;
  PyObject* entryValue = nullptr;
  for (Py_ssize_t position = 0; PyDict_Next(dict, &position, &entryKey, &entryValue);) {
    if (!PyUnicode_Check(entryKey)) return failWithStatus(PyExc_TypeError, "dict keys must be strings");
    std::string_view fieldName;
    TvValueType type = TvValueType::Int;
    if (!shortText(entryKey, &fieldName) || !fieldTypeOf(entryValue, &type)) return -1;
    const TvSchemaField field = tvFieldRecord(fieldName, type, offset);
    // Checked before the write, so writeField stays inside the scratch row. A row that exactly
    // reaches the limit is accepted.
    if (offset + field.size > kTvComponentRowLimit) return failWithStatus(PyExc_ValueError, "component is too big, 256 bytes max");
    if (writeField(row.data(), field, entryValue) < 0) return -1;
    schema.fields.push_back(field);
    // Fields are packed one after another: each starts where the sizes of those before it end, so
    // the dict's order fixes the layout.
    offset += field.size;
  }
  // Reached only when every entry was accepted. The stride is set before the insert, which needs
  // to know how many bytes make up a row. An empty dict leaves a stride of 0, and the component
  // then reads as a tag.
  TvComponentRecord& record = world.components[key];
  record.schema = std::move(schema);
  record.storage.stride = offset;
  record.storage.insert(id, row.data());
  return 0;
}

// The entity's own zeroed row, taken (a freed one first) when it has none.
std::uint8_t* zeroedRow(TvComponentRecord& record, TvEntityId id) {
  if (!record.storage.has(id)) {
    const std::vector<std::uint8_t> zeros(record.storage.stride, 0);
    record.storage.insert(id, zeros.data());
  }
  std::uint8_t* row = record.storage.row(id);
  // Also clears a row the entity already had, so old field values do not survive a new assignment.
  if (row) std::memset(row, 0, record.storage.stride);
  return row;
}

// Zeroes the entity's row, then writes the dict's entries by field name. A name that
// is no field takes the component away from the entity again.
int writeDict(TvComponentRecord& record, TvEntityId id, PyObject* dict) {
  std::uint8_t* row = zeroedRow(record, id);
  PyObject* entryKey = nullptr;
  PyObject* entryValue = nullptr;
  for (Py_ssize_t position = 0; PyDict_Next(dict, &position, &entryKey, &entryValue);) {
    if (!PyUnicode_Check(entryKey)) return failWithStatus(PyExc_TypeError, "dict keys must be strings");
    std::string_view fieldName;
    // The length limit of declarations is not applied here; an overlong name just matches no
    // field.
    if (!textArgumentOf(entryKey, &fieldName)) return -1;
    const TvSchemaField* field = fieldNamed(record.schema, fieldName);
    // A tag has no fields, so assigning a non-empty dict to it ends here too.
    if (!field || !row) {
      record.storage.remove(id);
      return failWithStatus(PyExc_ValueError, "cannot create new fields after schema is complete");
    }
    if (writeField(row, *field, entryValue) < 0) return -1;
  }
  return 0;
}

// Sets or clears a tag. Which way depends on the stride: 0 means a component without fields, kept
// as markers, anything else means entities have rows.
int setFlag(World& world, std::uint64_t key, std::string_view name, TvEntityId id, bool on) {
  TvComponentRecord* record = recordOf(world, key);
  // False registers an unknown name as well, so a later read finds the component instead of
  // raising ValueError.
  if (!record) {
    record = &world.components[key];
    record->schema.name = std::string(name);
  }
  if (record->storage.stride == 0) {
    record->storage.set_marker(id, on);
  } else if (on) {
    // A component with fields gives the entity a row of its own: the marker row 0
    // belongs to another entity, which writes through a view would change.
    zeroedRow(*record, id);
  } else if (record->storage.has(id)) {
    record->storage.remove(id);
  }
  return 0;
}

// A view's component record and the entity's row; false with the exception pending.
bool viewRow(PyObject* self, Engine** engine, TvComponentRecord** record, std::uint8_t** row) {
  const auto* view = reinterpret_cast<ComponentViewObject*>(self);
  *engine = python_binding::currentEngine();
  // currentEngine has already set the exception when it returns null.
  if (!*engine) return false;
  *record = recordOf((*engine)->world, view->key);
  if (!*record) {
    failWithStatus(PyExc_ValueError, "component schema does not exist");
    return false;
  }
  *row = (*record)->storage.stride == 0 ? nullptr : (*record)->storage.row(view->id);
  // A view can outlive its component on the entity, so this is checked at every access. A stride
  // of 0 has no fields to view and is treated the same way.
  if (!*row) {
    failWithStatus(PyExc_ValueError, "component is not set on entity");
    return false;
  }
  return true;
}

// A missing field is the script's mistake, not worth stopping the game: it is logged.
const TvSchemaField* viewField(Engine& engine, const TvComponentRecord& record, PyObject* name) {
  std::string_view text;
  if (!textArgumentOf(name, &text)) {
    // A name that cannot be read as text is dropped without a log line; the caller then treats it
    // as a missing field.
    PyErr_Clear();
    return nullptr;
  }
  const TvSchemaField* field = fieldNamed(record.schema, text);
  if (!field) {
    engine.world.log(kTvLogError, "No field '" + std::string(text) + "' in component '" + record.schema.name + "'.",
                     TvEntityId{});
  }
  return field;
}

PyObject* viewGetAttribute(PyObject* self, PyObject* name) {
  // Names the class answers are served before the row is looked up, so they work even when the
  // component is not set on the entity.
  if (classAnswers(self, name)) return PyObject_GenericGetAttr(self, name);
  Engine* engine = nullptr;
  TvComponentRecord* record = nullptr;
  std::uint8_t* row = nullptr;
  if (!viewRow(self, &engine, &record, &row)) return nullptr;
  const TvSchemaField* field = viewField(*engine, *record, name);
  // A missing field reads as None, after viewField has logged it.
  if (!field) Py_RETURN_NONE;
  return readField(row, *field);
}

int viewSetAttribute(PyObject* self, PyObject* name, PyObject* value) {
  if (!value) {
    PyErr_Format(PyExc_AttributeError, "cannot delete field '%U' of a component", name);
    return -1;
  }
  Engine* engine = nullptr;
  TvComponentRecord* record = nullptr;
  std::uint8_t* row = nullptr;
  if (!viewRow(self, &engine, &record, &row)) return -1;
  const TvSchemaField* field = viewField(*engine, *record, name);
  // Writing to a missing field reports success and changes nothing, so the game runs on.
  return field ? writeField(row, *field, value) : 0;
}

PyTypeObject viewType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.Component", sizeof(ComponentViewObject));
  type.tp_getattro = viewGetAttribute;
  type.tp_setattro = viewSetAttribute;
  return type;
}();

}  // namespace

PyTypeObject* componentViewType() { return tavlo_python::readyStaticType(viewType) ? &viewType : nullptr; }

// Does not check that the entity has a component with fields: the script gets a view either way,
// and the ValueError comes when a field of it is used. A tag is answered at once with a bool.
PyObject* readScriptComponent(Engine& engine, TvEntityId id, PyObject* name) {
  std::string_view text;
  if (!textArgumentOf(name, &text)) return nullptr;
  const std::uint64_t key = tvComponentKey(text);
  TvComponentRecord* record = recordOf(engine.world, key);
  if (!record) {
    PyErr_SetString(PyExc_ValueError, "component schema does not exist");
    return nullptr;
  }
  if (record->storage.stride == 0) return PyBool_FromLong(record->storage.has(id));
  if (!componentViewType()) return nullptr;
  PyObject* view = PyType_GenericAlloc(&viewType, 0);
  // The allocated object is zeroed, so both fields must be filled in before the view is handed
  // out.
  if (!view) return nullptr;
  reinterpret_cast<ComponentViewObject*>(view)->id = id;
  reinterpret_cast<ComponentViewObject*>(view)->key = key;
  return view;
}

// Chooses the action by the value's type. None and deletion come first, then flags, then dicts;
// anything else is a TypeError.
int assignScriptComponent(Engine& engine, TvEntityId id, PyObject* name, PyObject* value) {
  std::string_view text;
  if (!textArgumentOf(name, &text)) return -1;
  World& world = engine.world;
  const std::uint64_t key = tvComponentKey(text);
  TvComponentRecord* record = recordOf(world, key);
  if (!value || value == Py_None) {
    // Removing a component that was not set, or whose name is unknown, succeeds without doing
    // anything.
    if (record && record->storage.has(id)) record->storage.remove(id);
    return 0;
  }
  if (PyBool_Check(value)) return setFlag(world, key, text, id, value == Py_True);
  if (!PyDict_Check(value)) return failWithStatus(PyExc_TypeError, "expected dict");
  // The first dict assigned under a name fixes its fields for all entities; later ones can only
  // fill them.
  return record ? writeDict(*record, id, value) : declare(world, key, text, id, value);
}
