// Methods on the packed buffers scripts fill for meshes: append one item while
// there is room, or empty the buffer.

#include <string>

#include "script/binding/buffer_layout.h"
#include "script/binding/call_arguments.h"
#include "script/binding/engine_host.h"
#include "script/binding/method_table.h"

namespace tavlo_script {

namespace {

// What every buffer method works on: the buffer, its item kind and the call.
struct BufferCall {
  BufferView& buffer;
  bool floats;  // a FloatBuffer; else an IntBuffer
  const NativeArgs& args;
  std::string* error;
};

bool buffer_clear(BufferCall& call) {
  call.buffer.set_count(0);
  return true;
}

bool buffer_append(BufferCall& call) {
  BufferView& buffer = call.buffer;
  if (buffer.count >= buffer.capacity) {
    *call.error = call.floats ? "FloatBuffer is full" : "IntBuffer is full";
    return false;
  }
  const Value* item = argument(call.args, 0);
  if (call.floats) {
    buffer.set_item(buffer.count, item ? to_float32(item->as_number()) : 0.0f);
  } else {
    // The low 32 bits, as two's complement.
    buffer.set_item(buffer.count, item && item->is_int() ? static_cast<std::int32_t>(static_cast<std::uint32_t>(item->i))
                                                         : std::int32_t{0});
  }
  buffer.set_count(buffer.count + 1);
  return true;
}

constexpr NamedNative<bool (*)(BufferCall&)> kBufferMethods[] = {
    {"clear", buffer_clear},
    {"append", buffer_append},
};

}  // namespace

MethodAnswer call_buffer_method(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out,
                                std::string* error) {
  const bool floats = engine_value_of(args.self, host.vm().engine_type(VM::float_buffer)) != nullptr;
  BufferView buffer;
  if (!buffer.open(static_cast<EngineObj*>(object_of(args.self, ObjectKind::engine))) ||
      (!floats && !engine_value_of(args.self, host.vm().engine_type(VM::int_buffer)))) {
    return MethodAnswer::not_mine;
  }
  return run_method(kBufferMethods, name, out, [&] { return BufferCall{buffer, floats, args, error}; });
}

}  // namespace tavlo_script
