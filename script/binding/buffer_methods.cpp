// Methods on the packed buffers scripts fill for meshes: append one item while
// there is room, or empty the buffer.

#include <string>

#include "script/binding/buffer_layout.h"
#include "script/binding/call_arguments.h"
#include "script/binding/engine_host.h"

namespace tavlo_script {

EngineHost::MethodAnswer EngineHost::call_buffer_method(std::string_view name, const NativeArgs& args, Value* out,
                                                        std::string* error) {
  const bool floats = engine_value_of(args.self, vm_.engine_type(VM::float_buffer)) != nullptr;
  BufferView buffer;
  if (!buffer.open(static_cast<EngineObj*>(object_of(args.self, ObjectKind::engine))) ||
      (!floats && !engine_value_of(args.self, vm_.engine_type(VM::int_buffer)))) {
    return MethodAnswer::not_mine;
  }
  *out = Value{};
  if (name == "clear") {
    buffer.set_count(0);
    return MethodAnswer::done;
  }
  if (name != "append") return MethodAnswer::not_mine;
  if (buffer.count >= buffer.capacity) {
    *error = floats ? "FloatBuffer is full" : "IntBuffer is full";
    return MethodAnswer::failed;
  }
  const Value* item = argument(args, 0);
  if (floats) {
    buffer.set_item(buffer.count, item ? to_float32(item->as_number()) : 0.0f);
  } else {
    // The low 32 bits, as two's complement.
    buffer.set_item(buffer.count, item && item->is_int() ? static_cast<std::int32_t>(static_cast<std::uint32_t>(item->i))
                                                         : std::int32_t{0});
  }
  buffer.set_count(buffer.count + 1);
  return MethodAnswer::done;
}

}  // namespace tavlo_script
