// The storage natives: scripts save, load, test, delete and clear the persistent
// values kept in the World, which the Engine writes out when it stops.

#include <string>
#include <utility>

#include "script/binding/engine_host.h"
#include "script/binding/native_family.h"
#include "script/binding/data_natives.h"

namespace tavlo_script {

namespace {

// The kind says which field holds the value. Ints and floats keep separate kinds, so a loaded
// number has the type it was saved with. Any other type returns false and leaves `out` untouched.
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
    // The length is passed along, so nothing here depends on a terminating zero.
    out->text.assign(text->data(), text->length);
  } else {
    return false;
  }
  return true;
}

// The key every storage native takes first; empty when it is missing or no text.
std::string_view key_of(const NativeArgs& args) {
  const Value* key_value = positional_argument(args, 0);
  return key_value ? string_text(*key_value) : std::string_view();
}

bool storage_save(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  const Value* value = positional_argument(args, 1);
  TvStoredValue stored;
  // A missing value is refused with the same message as an unsupported type, before the World is
  // touched.
  if (!value || !stored_from(*value, &stored)) {
    *error = "storage.save: value must be int, float, str or bool";
    return false;
  }
  // The World may refuse as well; it then gets `error` to fill, and the native fails.
  if (!host.world().storageSave(key_of(args), std::move(stored), error)) return false;
  *out = Value{};
  return true;
}

// An absent key is no error: the second argument comes back as it is, even if its type could not
// be saved, or nil without one.
bool storage_load(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  const auto found = host.world().storage.find(std::string(key_of(args)));
  if (found == host.world().storage.end()) {
    const Value* fallback = positional_argument(args, 1);
    *out = fallback ? *fallback : Value{};
    return true;
  }
  const TvStoredValue& stored = found->second;
  switch (stored.kind) {
    case TvStoredKind::Int: *out = Value::integer(stored.intValue); return true;
    case TvStoredKind::Float: *out = Value::number(stored.floatValue); return true;
    case TvStoredKind::Bool: *out = Value::boolean(stored.boolValue); return true;
    // Text needs a new string on the script heap, so this is the one kind whose load can fail.
    case TvStoredKind::Text: return frame_string(host.vm().heap(), stored.text, out, error);
  }
  *out = Value{};
  return true;
}

// Tests for the key, not the value, so a stored false or 0 still counts as present.
bool storage_has(EngineHost& host, const NativeArgs& args, Value* out, std::string*) {
  *out = Value::boolean(host.world().storage.contains(std::string(key_of(args))));
  return true;
}

// Answers nil either way, so a script is not told whether the key existed.
bool storage_delete(EngineHost& host, const NativeArgs& args, Value* out, std::string*) {
  host.world().storageDelete(key_of(args));
  *out = Value{};
  return true;
}

bool storage_clear(EngineHost& host, const NativeArgs&, Value* out, std::string*) {
  host.world().storageClear();
  *out = Value{};
  return true;
}

constexpr NamedNative<FamilyHandler> kStorageNatives[] = {
    {"storage.save", storage_save},     {"storage.load", storage_load},   {"storage.has", storage_has},
    {"storage.delete", storage_delete}, {"storage.clear", storage_clear},
};

}  // namespace

NativeFamily storage_natives() { return kStorageNatives; }

}  // namespace tavlo_script
