// The storage natives: scripts save, load, test, delete and clear the persistent
// values kept in the World, which the Engine writes out when it stops.

#include <string>
#include <utility>

#include "script/binding/engine_host.h"
#include "script/binding/data_natives.h"

namespace tavlo_script {

namespace {

bool stored_from(const Value& value, TvStoredValue* out) {
  if (value.is_bool()) {
    out->kind = TvStoredKind::Bool;
    out->boolValue = value.b;
  } else if (value.is_int()) {
    out->kind = TvStoredKind::Int;
    out->intValue = value.i;
  } else if (value.is_float()) {
    out->kind = TvStoredKind::Float;
    out->floatValue = value.f;
  } else if (const StringObj* text = as_string(value)) {
    out->kind = TvStoredKind::Text;
    out->text.assign(text->data(), text->length);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool EngineHost::call_storage(std::string_view name, const NativeArgs& args, Value* out, std::string* error) {
  const Value* key_value = positional_argument(args, 0);
  const std::string_view key = key_value ? string_text(*key_value) : std::string_view();
  if (name == "storage.save") {
    const Value* value = positional_argument(args, 1);
    TvStoredValue stored;
    if (!value || !stored_from(*value, &stored)) {
      *error = "storage.save: value must be int, float, str or bool";
      return false;
    }
    if (!world_.storageSave(key, std::move(stored), error)) return false;
    *out = Value{};
    return true;
  }
  if (name == "storage.load") {
    const auto found = world_.storage.find(std::string(key));
    if (found == world_.storage.end()) {
      const Value* fallback = positional_argument(args, 1);
      *out = fallback ? *fallback : Value{};
      return true;
    }
    const TvStoredValue& stored = found->second;
    switch (stored.kind) {
      case TvStoredKind::Int: *out = Value::integer(stored.intValue); return true;
      case TvStoredKind::Float: *out = Value::number(stored.floatValue); return true;
      case TvStoredKind::Bool: *out = Value::boolean(stored.boolValue); return true;
      case TvStoredKind::Text: return frame_string(vm_.heap(), stored.text, out, error);
    }
    *out = Value{};
    return true;
  }
  if (name == "storage.has") {
    *out = Value::boolean(world_.storage.contains(std::string(key)));
    return true;
  }
  if (name == "storage.delete") {
    world_.storageDelete(key);
    *out = Value{};
    return true;
  }
  if (name == "storage.clear") {
    world_.storageClear();
    *out = Value{};
    return true;
  }
  *error = std::string(name) + " is not part of the engine yet";
  return false;
}

}  // namespace tavlo_script
