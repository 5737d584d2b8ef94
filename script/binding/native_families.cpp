// The native families a route can name, and a call's way into a family's table.

#include <string>

#include "script/binding/native_family.h"

namespace tavlo_script {

NativeFamily family_of(NativeRoute::Kind kind) {
  switch (kind) {
    case NativeRoute::Kind::draw: return draw_natives();
    case NativeRoute::Kind::storage: return storage_natives();
    case NativeRoute::Kind::random: return random_natives();
    case NativeRoute::Kind::struct_: return struct_natives();
    default: return {};
  }
}

bool call_in_family(EngineHost& host, NativeFamily family, std::string_view name, const NativeArgs& args,
                    Value* out, std::string* error) {
  for (const NamedNative<FamilyHandler>& entry : family) {
    if (entry.name == name) return entry.handler(host, args, out, error);
  }
  *error = std::string(name) + " is not part of the engine yet";
  return false;
}

}  // namespace tavlo_script
