// Components a script makes by assigning to an entity: a dict declares (once) and
// fills a component whose fields follow the dict's entries, a bool sets or clears
// a marker component. Their fields are found by name.

#include <string>
#include <vector>

#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/field_layout.h"

namespace tavlo_script {

namespace {

// The engine type a dict entry's value gives its field; anything that is no bool,
// int, entity or string is kept as a float.
TvValueType dynamic_field_type(const Value& value) {
  // The dict that first declares the component settles the type: an entry of 3 makes an Int field,
  // one of 3.0 a Float field. Later assignments do not change it.
  if (value.is_bool()) return TvValueType::Bool;
  if (value.is_int()) return TvValueType::Int;
  if (value.is_entity()) return TvValueType::Entity;
  if (as_string(value)) return TvValueType::Str;
  return TvValueType::Float;
}

// Visits the entries whose state is 1, in table order, and stops as soon as the visitor returns
// false.
template <typename Visit>
void for_each_entry(const DictObj& dict, Visit visit) {
  for (std::uint32_t i = 0; i < dict.used; ++i) {
    if (dict.entries[i].state == 1) {
      if (!visit(dict.entries[i])) return;
    }
  }
}

}  // namespace

bool EngineHost::build_dynamic_record(std::string_view name, const DictObj& dict, std::string* error) {
  TvSchema schema;
  schema.name = std::string(name);
  std::uint64_t stride = 0;
  bool named = true;
  for_each_entry(dict, [&](const DictEntry& entry) {
    const StringObj* key = as_string(entry.key);
    // The assignment doubles as the return value, so the first key that is no string both records
    // the failure and ends the walk.
    if (!key) return named = false;
    // Past the limit the rest is only checked, so a huge dict costs no memory.
    if (stride <= kComponentRowLimit) {
      const TvValueType type = dynamic_field_type(entry.value);
      // Fields are packed in dict order without padding: each offset is the sum of the sizes
      // before it, and the final sum is the row's stride.
      schema.fields.push_back(
          make_field_record(std::string_view(key->data(), key->length), type, static_cast<std::uint32_t>(stride)));
      stride += field_size(type);
    }
    return true;
  });
  if (!named) {
    *error = "component field names must be strings";
    return false;
  }
  if (stride > kComponentRowLimit) {
    *error = std::string(name) + " exceeds the engine's " + std::to_string(kComponentRowLimit) +
             "-byte component limit";
    return false;
  }
  // The record is created only after both checks have passed, so a rejected dict leaves no
  // half-declared component behind.
  TvComponentRecord& record = world_.components[dynamic_key(name)];
  record.schema = std::move(schema);
  record.storage.stride = stride;
  return true;
}

bool EngineHost::declare_dynamic(EntityId entity, std::string_view name, Value value, std::string* error) {
  if (!alive(entity)) {
    *error = "entity no longer exists";
    return false;
  }
  const TvEntityId id = engine_entity(entity);
  const std::uint64_t key = dynamic_key(name);

  // Sets share the dict object type but have no values to store, so they skip this branch and are
  // refused at the end.
  if (const DictObj* dict = as_dict(value); dict && !dict->is_set()) {
    if (!record_for_key(key) && !build_dynamic_record(name, *dict, error)) return false;
    // Looked up after the build, which may just have created the record; from here on it exists in
    // either case.
    TvComponentRecord& record = *record_for_key(key);
    // A component keeps the shape it was first declared with.
    bool fits = true;
    // All names are checked before the row is touched, so an unknown field leaves the entity's
    // present values as they were.
    for_each_entry(*dict, [&](const DictEntry& entry) {
      const std::string_view field = string_text(entry.key);
      for (const TvSchemaField& stored : record.schema.fields) {
        if (as_string(entry.key) && stored_text(stored.name, kTvFieldNameBytes) == field) return true;
      }
      std::string message(1, '\'');
      message += name;
      message += "' has no field '";
      message += field;
      message += '\'';
      *error = std::move(message);
      return fits = false;
    });
    if (!fits) return false;

    // Assigning a dict replaces the whole row. With fields hp and mp, assigning only hp sets mp
    // back to zero instead of keeping its old value.
    const std::vector<std::uint8_t> zeros(record.storage.stride, 0);
    if (std::uint8_t* row = record.storage.row(id)) {
      std::copy(zeros.begin(), zeros.end(), row);
    } else {
      record.storage.insert(id, zeros.data());
    }
    bool written = true;
    for_each_entry(*dict, [&](const DictEntry& entry) {
      // A field that cannot be set stops the assignment only if an error is pending; otherwise it
      // keeps its zero and the next entry follows.
      if (set_dynamic(entity, name, string_text(entry.key), entry.value) || pending_error_.empty()) return true;
      return written = false;
    });
    return written;
  }

  // A bool sets or clears a marker, and the first use creates a record without fields, even when
  // the value is false.
  if (value.is_bool()) {
    TvComponentRecord* record = record_for_key(key);
    if (!record) {
      record = &world_.components[key];
      record->schema.name = std::string(name);
    }
    // A component with fields is no marker: marking would share row 0 with another entity.
    if (record->storage.stride != 0) return false;
    record->storage.set_marker(id, value.b);
    return true;
  }
  return false;
}

// A stride of zero identifies a marker, whose presence is asked of the marker set; otherwise
// having the component means having a row.
bool EngineHost::has_dynamic(EntityId entity, std::string_view name) {
  if (!alive(entity)) return false;
  const TvComponentRecord* record = record_for_key(dynamic_key(name));
  if (!record) return false;
  const TvEntityId id = engine_entity(entity);
  return record->storage.stride == 0 ? record->storage.has_marker(id) : record->storage.has(id);
}

// The result says whether the name is a marker at all, and out says whether it is set on this
// entity, so callers must check the result first.
bool EngineHost::marker_value(EntityId entity, std::string_view name, bool* out) {
  const TvComponentRecord* record = record_for_key(dynamic_key(name));
  if (!record || record->storage.stride != 0) return false;
  *out = record->storage.has_marker(engine_entity(entity));
  return true;
}

bool EngineHost::dynamic_field(EntityId entity, std::string_view component, std::string_view field, FieldSlot* out) {
  TvComponentRecord* record = record_for_key(dynamic_key(component));
  if (!record) return false;
  std::uint8_t* row = record->storage.row(engine_entity(entity));
  if (!row) return false;
  for (const TvSchemaField& stored : record->schema.fields) {
    const std::string_view name = stored_text(stored.name, kTvFieldNameBytes);
    if (name != field) continue;
    const std::size_t start = static_cast<std::size_t>(row - record->storage.bytes.data()) + stored.offset;
    // The field has to end within the storage. The slot made below points straight into those
    // bytes, so it must be used before anything can resize them.
    if (start + field_size(stored.type) > record->storage.bytes.size()) return false;
    *out = FieldSlot{record->storage.bytes.data() + start, stored.type, name};
    return true;
  }
  return false;
}

// The conditions run from left to right: the entity must be alive before its row is looked up, and
// the slot is read only once it has been filled.
bool EngineHost::get_dynamic(EntityId entity, std::string_view component, std::string_view field, Value* out) {
  FieldSlot slot;
  return alive(entity) && dynamic_field(entity, component, field, &slot) && read_slot(slot, out);
}

// The slot carries the declared type, so the value is written as that type under the dynamic rule,
// whatever type the script passes.
bool EngineHost::set_dynamic(EntityId entity, std::string_view component, std::string_view field, Value value) {
  FieldSlot slot;
  return alive(entity) && dynamic_field(entity, component, field, &slot) &&
         write_slot(slot, value, WriteRule::dynamic);
}

}  // namespace tavlo_script
