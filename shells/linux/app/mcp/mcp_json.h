// The JSON the assistant connection writes: compact, object keys sorted by
// their bytes, "/" written plainly, over the editor's heap JSON value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/base/heap_json.h"

namespace tavlo_mcp {

using JsonValue = tvu::sound::Json;

// JSON-RPC's code for a request that is not a valid one.
inline constexpr int64_t kInvalidRequest = -32600;

// The object's member under `key` when it has that type, else null.
inline const JsonValue* member(const JsonValue& object, std::string_view key, tvu::JsonType type) {
  const JsonValue* found = object.type == tvu::JsonType::Object ? object.get(key) : nullptr;
  return found && found->type == type ? found : nullptr;
}

// "{}" when the value cannot be written (a number that is not finite).
std::string jsonText(const JsonValue& value);

// {"error":{"code":C,"message":M},"id":ID,"jsonrpc":"2.0"}; a null id pointer writes null.
std::string jsonRpcError(const JsonValue* id, int64_t code, std::string_view message);

}  // namespace tavlo_mcp
