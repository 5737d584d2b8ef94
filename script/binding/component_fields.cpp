// Declared script components: registering the module's definitions as World
// component records, and reading and writing their fields. The slot readers and
// writers here serve dynamic components too.

#include <cstring>
#include <string>
#include <vector>

#include "engine/utf8_cut.h"
#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/field_layout.h"

namespace tavlo_script {

namespace {

// An index past the name table gives an empty view instead of failing. Otherwise the view points
// into the module's own strings, so it must not outlive them.
std::string_view module_name(const Module& module, std::uint32_t index) {
  return index < module.names.size() ? std::string_view(module.names[index]) : std::string_view();
}

}  // namespace

// Builds one World record per definition and leaves in field_records_ the map from a declared
// field's number to its schema position, which declared_field follows later. A warning does not
// stop the loop: the remaining definitions are still registered, and the result is false if
// anything was skipped. A null warnings list drops the texts but not that result.
bool EngineHost::register_components(std::vector<std::string>* warnings) {
  bool clean = true;
  auto warn_about = [&](std::string text) {
    clean = false;
    if (warnings) warnings->push_back(std::move(text));
  };
  for (std::size_t c = 0; c < module_.components.size(); ++c) {
    const ComponentDef& def = module_.components[c];
    const std::string_view name = module_name(module_, def.name);
    const std::uint64_t key = dynamic_key(name);
    component_keys_[c] = key;

    TvSchema schema;
    schema.name = std::string(name);
    std::vector<int>& records = field_records_[c];
    // Fields start at -1, meaning not stored. Skipped fields keep it and later ones close the gap:
    // if the second of three fields has no engine type, the positions are 0, -1, 1.
    records.assign(def.fields.size(), -1);
    std::uint64_t stride = 0;
    for (std::size_t f = 0; f < def.fields.size(); ++f) {
      const ComponentFieldDef& field = def.fields[f];
      const std::string_view field_name = module_name(module_, field.name);
      TvValueType type;
      if (!engine_field_type(field.type, &type)) {
        warn_about(std::string(name) + "." + std::string(field_name) + " : " +
                   std::string(field_type_name(field.type)));
        continue;
      }
      records[f] = static_cast<int>(schema.fields.size());
      // The field's offset is the stride before its own size is added, so fields lie end to end in
      // declaration order with no padding added here.
      schema.fields.push_back(make_field_record(field_name, type, static_cast<std::uint32_t>(stride)));
      stride += field_size(type);
    }
    if (stride > kComponentRowLimit) {
      warn_about(std::string(name) + " : exceeds the engine's " + std::to_string(kComponentRowLimit) + "-byte limit");
      // Resetting the positions makes declared_field refuse every field of this component, since
      // no record is made for it here.
      records.assign(def.fields.size(), -1);
      continue;
    }
    TvComponentRecord& record = world_.components[key];
    // Starting from an empty record drops any schema and rows already held under this key, which
    // would not fit the new offsets and stride.
    record = TvComponentRecord{};
    record.schema = std::move(schema);
    record.storage.stride = stride;
  }
  return clean;
}

// Uses find so that a lookup never creates an empty record, as indexing the map would.
TvComponentRecord* EngineHost::record_for_key(std::uint64_t key) {
  auto found = world_.components.find(key);
  return found == world_.components.end() ? nullptr : &found->second;
}

TvComponentRecord* EngineHost::record_for_component(std::uint16_t component) {
  std::uint64_t key = 0;
  return schema_key(component, &key) ? record_for_key(key) : nullptr;
}

// Goes from field number to schema position, then to the entity's row and the field's bytes; out
// is written only when every step succeeds. The slot points directly into the record's storage, so
// use it before rows are added or removed.
bool EngineHost::declared_field(EntityId entity, std::uint16_t component, std::uint8_t field, FieldSlot* out) {
  if (component >= field_records_.size() || field >= field_records_[component].size()) return false;
  const int position = field_records_[component][field];
  TvComponentRecord* record = record_for_component(component);
  if (position < 0 || !record || static_cast<std::size_t>(position) >= record->schema.fields.size()) return false;
  const TvSchemaField& stored = record->schema.fields[static_cast<std::size_t>(position)];
  // The record may have been made by something else under the same key; its field must match.
  TvValueType type;
  const FieldType declared = module_.components[component].fields[field].type;
  if (!engine_field_type(declared, &type) || type != stored.type) return false;
  std::uint8_t* row = record->storage.row(engine_entity(entity));
  if (!row) return false;
  // The row pointer becomes an offset from the start of the storage so the field's end can be
  // checked against its size: a row at 24 with a four-byte field at offset 8 needs at least 36
  // bytes.
  const std::size_t start = static_cast<std::size_t>(row - record->storage.bytes.data()) + stored.offset;
  if (start + field_size(stored.type) > record->storage.bytes.size()) return false;
  *out = FieldSlot{record->storage.bytes.data() + start, stored.type,
                   stored_text(stored.name, kTvFieldNameBytes)};
  return true;
}

// Values are copied out with memcpy because a slot's bytes need not be aligned for their type.
bool EngineHost::read_slot(const FieldSlot& slot, Value* out) {
  switch (slot.type) {
    case TvValueType::Int: {
      std::int32_t v;
      std::memcpy(&v, slot.bytes, sizeof v);
      *out = Value::integer(v);
      return true;
    }
    case TvValueType::Float: {
      float v;
      std::memcpy(&v, slot.bytes, sizeof v);
      *out = Value::from_float32(v);
      return true;
    }
    case TvValueType::Bool: {
      std::int32_t v;
      std::memcpy(&v, slot.bytes, sizeof v);
      *out = Value::boolean(v != 0);
      return true;
    }
    case TvValueType::Str: {
      StringObj* string = vm_.heap().new_string(stored_text(slot.bytes, kStrFieldBytes), false);
      // Without a string from the heap the read fails and out keeps its old value.
      if (!string) return false;
      *out = Value::object(string);
      return true;
    }
    case TvValueType::Entity: {
      std::uint64_t bits;
      std::memcpy(&bits, slot.bytes, sizeof bits);
      *out = Value::entity(script_entity(TvEntityId::fromBits(bits)));
      return true;
    }
  }
  return false;
}

// The declared rule refuses a non-numeric value for an int or float field; the other rule does
// not. Bool and string fields take any value under both rules.
bool EngineHost::write_slot(const FieldSlot& slot, const Value& value, WriteRule rule) {
  const bool declared = rule == WriteRule::declared;
  switch (slot.type) {
    case TvValueType::Int: {
      std::int32_t v = 0;
      // Under the non-declared rule, a value that is neither int nor float skips both branches, so
      // the field is set to 0.
      if (declared ? value.is_numeric() : (value.is_int() || value.is_float())) {
        std::string what = "an int component field";
        if (!declared) what.assign("'").append(slot.name).append("' (an int field)");
        // A failed conversion returns before the copy, so the field keeps its old number.
        if (!to_engine_int(value, what, &v)) return false;
      } else if (declared) {
        return false;
      }
      std::memcpy(slot.bytes, &v, sizeof v);
      return true;
    }
    case TvValueType::Float: {
      if (declared && !value.is_numeric()) return false;
      const float v = to_float32(value.as_number());
      std::memcpy(slot.bytes, &v, sizeof v);
      return true;
    }
    case TvValueType::Bool: {
      const std::int32_t v = value.is_truthy() ? 1 : 0;
      std::memcpy(slot.bytes, &v, sizeof v);
      return true;
    }
    case TvValueType::Str:
      // Text too long for the fixed-size field is cut to fit, not refused.
      tvCopyUtf8Cut(reinterpret_cast<char*>(slot.bytes), kStrFieldBytes, string_text(value));
      return true;
    case TvValueType::Entity: {
      // Both rules refuse anything but an entity, leaving the stored id as it was.
      if (!value.is_entity()) return false;
      const std::uint64_t bits = engine_entity(value.e).bits();
      std::memcpy(slot.bytes, &bits, sizeof bits);
      return true;
    }
  }
  return false;
}

// Reading never adds a row: an entity without the component gives false, whereas set_field would
// give it one.
bool EngineHost::get_field(EntityId entity, std::uint16_t component, std::uint8_t field, Value* out) {
  FieldSlot slot;
  return alive(entity) && declared_field(entity, component, field, &slot) && read_slot(slot, out);
}

bool EngineHost::set_field(EntityId entity, std::uint16_t component, std::uint8_t field, Value value) {
  if (!alive(entity)) return false;
  // Writing one field of a component the entity lacks gives it the component, other fields zero.
  if (TvComponentRecord* record = record_for_component(component)) {
    const TvEntityId id = engine_entity(entity);
    if (!record->storage.has(id)) {
      const std::vector<std::uint8_t> zeros(record->storage.stride, 0);
      record->storage.insert(id, zeros.data());
    }
  }
  // The slot is looked up only after the insert, because declared_field fails without a row and
  // adding one may move the storage.
  FieldSlot slot;
  return declared_field(entity, component, field, &slot) && write_slot(slot, value, WriteRule::declared);
}

}  // namespace tavlo_script
