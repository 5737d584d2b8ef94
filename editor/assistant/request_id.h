// The id of a JSON-RPC request as the answer must carry it back.
#pragma once

#include <string>
#include <string_view>

#include "editor/base/json_tree.h"

namespace tvu::mcp {

// The id text of a parsed message (`root`, an object read from `message`): a
// number as the message wrote it, a text as a JSON string, anything else
// (absent included) "null". A number goes out in "%.15g" when that form reads
// back as the same value; otherwise the message's own digits, so a client can
// match an id such as 1234567890123456789 that a double cannot hold.
std::string requestId(std::string_view message, const JsonValue& root);

// The id text of the message's top-level member at `index` (0-based), read as
// `type` with the value `number`, as the answers of the assistant endpoint carry
// it: a number or a text exactly as the message wrote it, so that a client
// matches its answer byte for byte whatever its own JSON reader keeps of the
// value; anything else "null". `message` must have parsed as one object.
std::string requestIdAsSent(std::string_view message, uint32_t index, JsonType type, double number);

// The answer with the value of its top-level "id" member replaced by `id` (a
// JSON text); the answer unchanged when it is no object holding that member.
// Safe on any text: an answer that came from elsewhere is only walked.
std::string withRequestId(std::string_view answer, std::string_view id);

}  // namespace tvu::mcp
